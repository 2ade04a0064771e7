#pragma once
// Answers modal windows in tests: an action runs on the window as soon as it is the active modal window, from
// within the window's own message loop, while the code under test waits in its exec(). Windows that open one
// another modally can each be answered this way.

#include <QApplication>
#include <QDeadlineTimer>
#include <QElapsedTimer>
#include <QTimer>
#include <QWidget>

#include <gtest/gtest.h>

#include <functional>

// Processes events until done() holds, at most ms milliseconds; whether it holds.
inline bool WaitUntil(const std::function<bool()>& done, int ms = 5000) {
    QElapsedTimer clock;
    clock.start();
    while (!done() && clock.elapsed() < ms) QApplication::processEvents(QEventLoop::AllEvents, 10);
    return done();
}

// Runs action on the modal window of type T once it is open; the caller then starts what opens it. A window
// that does not open within ms milliseconds fails the test, and whatever modal window is open instead is
// closed.
template <typename T>
void WhenModal(std::function<void(T*)> action, int ms = 10000) {
    auto* poll = new QTimer;
    const QDeadlineTimer deadline(ms);
    QObject::connect(poll, &QTimer::timeout, [poll, action, deadline] {
        T* window = qobject_cast<T*>(QApplication::activeModalWidget());
        if (window == nullptr && !deadline.hasExpired()) return;
        poll->stop();
        poll->deleteLater();
        if (window == nullptr) {
            ADD_FAILURE() << "the modal window did not open";
            if (QWidget* other = QApplication::activeModalWidget()) other->close();
            return;
        }
        action(window);
    });
    poll->start(10);
}

// Runs action on every visible top-level window of type T, each time poll fires (every 50 ms), for as long as
// poll lives: for windows that the code under test may open at any time and more than once.
template <typename T>
void WheneverVisible(QTimer& poll, std::function<void(T*)> action) {
    QObject::connect(&poll, &QTimer::timeout, [action] {
        for (QWidget* widget : QApplication::topLevelWidgets()) {
            if (auto* window = qobject_cast<T*>(widget); window && window->isVisible()) action(window);
        }
    });
    poll.start(50);
}
