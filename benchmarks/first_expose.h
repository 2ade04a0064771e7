#pragma once
// For the start-up benchmark's children: ends the program at the first Expose event of one of its windows (or,
// with DialogsOnly, of a dialog's window), after printing "exposed" on standard output, which the benchmark waits
// for. The window system sends that event once the window is on the screen, and the toolkit answers it with the
// window's first paint: the moment measured is the window shown, before its contents are drawn.

#include <QApplication>
#include <QDialog>
#include <QEvent>
#include <QObject>
#include <QWidget>
#include <QWindow>

#include <cstdio>
#include <cstdlib>

// What a child prints at its first Expose event.
inline constexpr const char* ExposedLine = "exposed\n";

class EndAtFirstExpose : public QObject {
public:
    enum TWhich { AnyWindow, DialogsOnly };
    explicit EndAtFirstExpose(TWhich which = AnyWindow) : which_(which) {}

protected:
    bool eventFilter(QObject* watched, QEvent* event) override {
        if (event->type() == QEvent::Expose && watched->isWindowType() && static_cast<QWindow*>(watched)->isExposed() &&
            (which_ == AnyWindow || IsDialogWindow(static_cast<QWindow*>(watched)))) {
            std::fputs(ExposedLine, stdout);
            std::fflush(stdout);
            std::_Exit(0);
        }
        return false;
    }

private:
    static bool IsDialogWindow(const QWindow* window) {
        for (QWidget* widget : QApplication::topLevelWidgets()) {
            if (widget->windowHandle() == window) return qobject_cast<QDialog*>(widget) != nullptr;
        }
        return false;
    }

    TWhich which_;
};
