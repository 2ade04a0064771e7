#pragma once
// For the start-up benchmark's children: ends the program at the first expose of one of its windows, after
// printing "mapped" on standard output, which the benchmark waits for.

#include <QEvent>
#include <QObject>
#include <QWindow>

#include <cstdio>
#include <cstdlib>

class EndAtFirstExpose : public QObject {
protected:
    bool eventFilter(QObject* watched, QEvent* event) override {
        if (event->type() == QEvent::Expose && watched->isWindowType() && static_cast<QWindow*>(watched)->isExposed()) {
            std::fputs("mapped\n", stdout);
            std::fflush(stdout);
            std::_Exit(0);
        }
        return false;
    }
};
