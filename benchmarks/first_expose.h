#pragma once
// For the start-up benchmark's children: ends the program at the first expose of one of its windows (or, with
// DialogsOnly, of a dialog's window), after printing "mapped" on standard output, which the benchmark waits for.

#include <QApplication>
#include <QDialog>
#include <QEvent>
#include <QObject>
#include <QWidget>
#include <QWindow>

#include <cstdio>
#include <cstdlib>

class EndAtFirstExpose : public QObject {
public:
    enum TWhich { AnyWindow, DialogsOnly };
    explicit EndAtFirstExpose(TWhich which = AnyWindow) : which_(which) {}

protected:
    bool eventFilter(QObject* watched, QEvent* event) override {
        if (event->type() == QEvent::Expose && watched->isWindowType() && static_cast<QWindow*>(watched)->isExposed() &&
            (which_ == AnyWindow || IsDialogWindow(static_cast<QWindow*>(watched)))) {
            std::fputs("mapped\n", stdout);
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
