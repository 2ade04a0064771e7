/*
 * Shows a modal box with the icon and buttons asked for and maps the standard button pressed back
 * to the Windows-style results. When a test hook is set, the hook gets the request, caption
 * included, and its answer is returned without showing a window.
 */
#include "platform/ui/message_dlg.h"

#include <QApplication>
#include <QMessageBox>

namespace {

MessageHook& hook() {
    static MessageHook h;
    return h;
}

QMessageBox::Icon iconOf(TMsgDlgType type) {
    switch (type) {
    case mtWarning: return QMessageBox::Warning;
    case mtError: return QMessageBox::Critical;
    case mtInformation: return QMessageBox::Information;
    case mtConfirmation: return QMessageBox::Question;
    }
    return QMessageBox::NoIcon;
}

}  // namespace

void SetMessageHook(MessageHook h) {
    hook() = std::move(h);
}

int MessageDlg(const QString& text, TMsgDlgType type, TMsgDlgButtons buttons, const QString& caption) {
    QString title = caption.isEmpty() ? QApplication::applicationName() : caption;
    if (hook()) {
        return hook()(MessageRequest{text, type, buttons, title});
    }
    // Both "\r\n" and a lone "\r" become "\n"; "\r\n" goes first so that it makes one break, not
    // two.
    QMessageBox box(iconOf(type), title, QString(text).replace(QLatin1String("\r\n"), QLatin1String("\n")).replace(QLatin1Char('\r'), QLatin1Char('\n')));
    struct Choice { TMsgDlgBtn button; QMessageBox::StandardButton standard; int result; };
    const Choice choices[] = {
        {mbYes, QMessageBox::Yes, mrYes},
        {mbNo, QMessageBox::No, mrNo},
        {mbOK, QMessageBox::Ok, mrOk},
        {mbCancel, QMessageBox::Cancel, mrCancel},
    };
    for (const Choice& c : choices) {
        if (buttons & c.button) box.addButton(c.standard);
    }
    int pressed = box.exec();
    for (const Choice& c : choices) {
        if (pressed == c.standard) return c.result;
    }
    // A pressed value that matches none of the added buttons answers mrCancel when Cancel was
    // offered, and mrNone otherwise.
    return (buttons & mbCancel) ? mrCancel : mrNone;
}
