#include "shared/ui/main_window_steps.h"

#include "platform/ui/message_dlg.h"

#include <QApplication>
#include <QWidget>

void BringWindowToFront(QWidget* window) {
    if (window->isMinimized()) window->setWindowState(window->windowState() & ~Qt::WindowMinimized);
    window->show();
    window->raise();
    window->activateWindow();
}

int AskSaveChangedData() {
    QApplication::beep();
    return MessageDlg(QStringLiteral("データが変更されています。保存しますか？"), mtWarning, mbYesNoCancel);
}
