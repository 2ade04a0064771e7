#pragma once
// Controls made with the object names that the windows' code and tests look them up by.

#include <QPushButton>
#include <QString>

// A push button that Enter does not press unless it has the focus.
inline QPushButton* NamedButton(QWidget* parent, const char* name, const QString& caption) {
    auto* button = new QPushButton(caption, parent);
    button->setObjectName(QString::fromLatin1(name));
    button->setAutoDefault(false);
    return button;
}
