#include "form_support.h"

#include "shared/ui/fm_notice.h"

#include <QElapsedTimer>
#include <QFocusEvent>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>

void CatchNotice(QString& text) {
    // Polled by a timer, not waited for: the year-end notice lets pending events run while it is being shown,
    // and a wait inside them would keep it from ever becoming the modal window.
    auto* poll = new QTimer;
    QElapsedTimer clock;
    clock.start();
    QObject::connect(poll, &QTimer::timeout, [poll, clock, &text] {
        auto* notice = qobject_cast<TfmNotice*>(QApplication::activeModalWidget());
        if (notice == nullptr && clock.elapsed() < 3000) return;
        poll->stop();
        poll->deleteLater();
        if (notice == nullptr) {
            ADD_FAILURE() << "the notice did not open";
            return;
        }
        text = notice->pnMessage->text();
        notice->Timer1Timer();
    });
    poll->start(10);
}

void SendKey(QWidget* target, int key, const QString& text, Qt::KeyboardModifiers modifiers) {
    QKeyEvent press(QEvent::KeyPress, key, modifiers, text);
    QApplication::sendEvent(target, &press);
}

void SendFocus(QWidget* target, QEvent::Type type) {
    QFocusEvent focus(type, Qt::TabFocusReason);
    QApplication::sendEvent(target, &focus);
}

void TypeInto(QLineEdit* field, const QString& text) {
    SendFocus(field, QEvent::FocusIn);
    field->setText(text);
    SendFocus(field, QEvent::FocusOut);
}

void ShowActive(QWidget* window) {
    window->show();
    window->activateWindow();
    QApplication::setActiveWindow(window);
    WaitUntil([window] { return window->isActiveWindow(); }, 1000);
}
