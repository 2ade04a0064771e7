/*
 * Gives the shared main window its first-activation and closing flow. The show event and each
 * activation queue FormActivate until it has begun; BeginFirstActivation sets the flag that makes
 * later queued runs return early. Closing asks FormCloseQuery first, then runs FormClose and emits
 * closed().
 */
#include "shared/ui/main_window_steps.h"

#include "platform/ui/message_dlg.h"
#include "shared/core/year_file.h"

#include <QApplication>
#include <QCloseEvent>
#include <QTimer>

void TMainWindowBase::BringToFront() {
    // Clearing only the minimised bit keeps a maximised state.
    if (isMinimized()) setWindowState(windowState() & ~Qt::WindowMinimized);
    show();
    raise();
    activateWindow();
}

bool TMainWindowBase::BeginFirstActivation() {
    // A show and an activation can each queue a run, so a second FormActivate gets false here.
    if (FirstActivationDone || activationStarted_) return false;
    activationStarted_ = true;
    return true;
}

void TMainWindowBase::showEvent(QShowEvent* event) {
    QMainWindow::showEvent(event);
    queueFirstActivation();
}

void TMainWindowBase::changeEvent(QEvent* event) {
    QMainWindow::changeEvent(event);
    if (event->type() == QEvent::ActivationChange && isActiveWindow()) queueFirstActivation();
}

void TMainWindowBase::queueFirstActivation() {
    // Run after the event that showed or activated the window, since the steps open modal windows.
    if (!FirstActivationDone && !activationStarted_) QTimer::singleShot(0, this, &TMainWindowBase::FormActivate);
}

void TMainWindowBase::closeEvent(QCloseEvent* event) {
    if (!FormCloseQuery()) {
        event->ignore();
        return;
    }
    FormClose();
    event->accept();
    emit closed();
}

int AskSaveChangedData(bool ask, bool& changed, const std::function<bool()>& dataChanged) {
    try {
        changed = dataChanged();
    } catch (const YearFileError& e) {
        // Without the file to compare with, the data in memory are offered for saving.
        MessageDlg(e.text(), mtError, mbOK);
        changed = true;
    }
    if (!ask || !changed) return mrNo;
    QApplication::beep();
    return MessageDlg(QStringLiteral("データが変更されています。保存しますか？"), mtWarning, mbYesNoCancel);
}
