/*
 * Drives Qt widgets from tests by sending synthetic key and focus events straight to a control,
 * then pumping the event loop until a condition holds or a time limit passes. TypeInto wraps a
 * text change in a focus-in and a focus-out, so a form's enter and leave handlers run around it.
 * ShowActive returns once the window is active, or after one second.
 */
#include "form_support.h"

#include "shared/fm_notice.h"

#include <QElapsedTimer>
#include <QFocusEvent>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>

void WaitUntil(const std::function<bool()>& done, int ms) {
    QElapsedTimer clock;
    clock.start();
    while (!done() && clock.elapsed() < ms) QApplication::processEvents(QEventLoop::AllEvents, 10);
}

void CatchNotice(QString& text) {
    WhenModal<TfmNotice>([&text](TfmNotice* notice) {
        text = notice->pnMessage->text();
        notice->Timer1Timer();
    });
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
