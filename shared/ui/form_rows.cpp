/*
 * Builds small layout pieces without a parent; they are reparented when added to a layout or group
 * box. Row lines widgets up in a zero-margin horizontal layout, and Rows wraps caption-field pairs
 * in a group box's grid.
 */
#include "shared/ui/form_rows.h"

#include <QCheckBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QRadioButton>

QRadioButton* Radio(const char* name, const QString& caption) {
    auto* button = new QRadioButton(caption);
    // The name's bytes are read as Latin-1.
    button->setObjectName(QString::fromLatin1(name));
    return button;
}

QCheckBox* Check(const QString& name, const QString& caption) {
    auto* box = new QCheckBox(caption);
    box->setObjectName(name);
    return box;
}

QLabel* Caption(const QString& text) {
    return new QLabel(text);
}

QWidget* Row(std::initializer_list<QWidget*> widgets) {
    auto* row = new QWidget;
    auto* layout = new QHBoxLayout(row);
    layout->setContentsMargins(0, 0, 0, 0);
    for (QWidget* widget : widgets) layout->addWidget(widget);
    // The trailing stretch takes the spare width, so the widgets keep their preferred sizes on the
    // left.
    layout->addStretch();
    return row;
}

void AddCaptionRows(QGridLayout* grid, std::initializer_list<std::pair<QString, QWidget*>> rows) {
    int row = 0;
    for (const auto& [caption, field] : rows) {
        grid->addWidget(Caption(caption), row, 0);
        grid->addWidget(field, row++, 1);
    }
}

QGroupBox* Rows(const QString& title, std::initializer_list<std::pair<QString, QWidget*>> rows) {
    auto* box = new QGroupBox(title);
    AddCaptionRows(new QGridLayout(box), rows);
    return box;
}
