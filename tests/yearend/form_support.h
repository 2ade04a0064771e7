#pragma once
// Driving the year-end windows in tests: modal windows answered as they open, keys and focus changes sent
// to a control, and a window made the active one so that focus moves as it does for a user.

#include <QApplication>
#include <QTimer>
#include <QWidget>

#include <gtest/gtest.h>

#include <functional>

class QLineEdit;

// Processes events until done() holds or ms have passed.
void WaitUntil(const std::function<bool()>& done, int ms = 3000);

// Runs action on the modal window of type T as soon as it is open (the caller then opens it with exec()).
template <typename T>
void WhenModal(std::function<void(T*)> action) {
    QTimer::singleShot(0, [action] {
        T* window = nullptr;
        WaitUntil([&] { return (window = qobject_cast<T*>(QApplication::activeModalWidget())) != nullptr; });
        if (window == nullptr) {
            ADD_FAILURE() << "the modal window did not open";
            if (QWidget* other = QApplication::activeModalWidget()) other->close();
            return;
        }
        action(window);
    });
}

// Takes the text of the next notice and closes it at once.
void CatchNotice(QString& text);

void SendKey(QWidget* target, int key, const QString& text = QString(), Qt::KeyboardModifiers modifiers = Qt::NoModifier);
void SendFocus(QWidget* target, QEvent::Type type);

// Types the text into the field as a user does: entering it, replacing its text, leaving it.
void TypeInto(QLineEdit* field, const QString& text);

// Shows the window and makes it the active one.
void ShowActive(QWidget* window);
