#pragma once
// Whether a window is usable on a 1366 x 768 screen: it is no larger than what such a screen leaves a window
// (a task bar of 40 pixels and the window's own title bar of 30 taken off) or it is maximised, and every one of
// its push and tool buttons lies wholly in view, not cut by the window's edge or by a box that scrolls (fields
// and check boxes may lie in such a box).

#include <QApplication>
#include <QPushButton>
#include <QSize>
#include <QToolButton>
#include <QWidget>

#include <gtest/gtest.h>

inline const QSize SmallScreenWindowArea(1366, 768 - 40 - 30);

inline ::testing::AssertionResult FitsSmallScreen(QWidget* window) {
    QApplication::processEvents();
    const QString name = window->objectName().isEmpty() ? QString::fromLatin1(window->metaObject()->className())
                                                         : window->objectName();
    const bool tooLarge =
        window->width() > SmallScreenWindowArea.width() || window->height() > SmallScreenWindowArea.height();
    if (tooLarge && !window->isMaximized()) {
        return ::testing::AssertionFailure() << name.toStdString() << " is " << window->width() << " x "
                                             << window->height();
    }
    for (QAbstractButton* button : window->findChildren<QAbstractButton*>()) {
        const bool command = qobject_cast<QPushButton*>(button) || qobject_cast<QToolButton*>(button);
        if (!command || !button->isVisibleTo(window) || button->window() != window) continue;
        // The part of the button that its parents, up to the window, leave in view.
        QRect shown = button->rect();
        for (QWidget* w = button; w != window; w = w->parentWidget()) {
            shown = QRect(w->mapToParent(shown.topLeft()), shown.size()).intersected(w->parentWidget()->rect());
        }
        if (shown.size() != button->size()) {
            return ::testing::AssertionFailure() << name.toStdString() << ": the button "
                                                 << button->objectName().toStdString() << " \""
                                                 << button->text().toStdString() << "\" is cut";
        }
    }
    return ::testing::AssertionSuccess();
}
