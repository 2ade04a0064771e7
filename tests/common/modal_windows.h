#pragma once
// Acting on a modal window in tests: the test queues the action, then opens the window with exec().

#include <QApplication>
#include <QElapsedTimer>
#include <QTimer>
#include <QWidget>

#include <gtest/gtest.h>

#include <functional>

// Processes events until done() holds, at most ms milliseconds.
inline void WaitUntil(const std::function<bool()>& done, int ms = 3000) {
    QElapsedTimer clock;
    clock.start();
    while (!done() && clock.elapsed() < ms) QApplication::processEvents(QEventLoop::AllEvents, 10);
}

// Runs action on the modal window of type T as soon as it is open.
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
