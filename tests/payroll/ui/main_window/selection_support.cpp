/*
 * Answers the period selection window and the common settings window from inside a test. Each
 * function polls every 10 ms until the window exists and is visible, then stops and disposes of
 * its timer and acts on the window as a user would. For the selection window it also waits until
 * the first-run hint has been handled.
 */
#include "selection_support.h"

#include "payroll/ui/periods/fm_sel_data.h"
#include "payroll/ui/settings/fm_config.h"

#include <QLineEdit>
#include <QListWidget>
#include <QTimer>

void ConfirmPeriodSelectionWhenShown(const QString& days, const QString& hours, int period) {
    auto* poll = new QTimer;
    QObject::connect(poll, &QTimer::timeout, [poll, days, hours, period] {
        // As a user would: only once the window is shown and its activation has run (the first-run hint).
        if (!fmSelData || !fmSelData->isVisible()) return;
        if (!fmSelData->InitialSetupDone && fmSelData->FirstRunHintPending) return;
        poll->stop();
        poll->deleteLater();
        // Rows are zero-based, so period 3 selects row 2; period 0 keeps the row that the window
        // opened on.
        if (period > 0) fmSelData->ListBox->setCurrentRow(period - 1);
        fmSelData->edNissu->setText(days);
        fmSelData->edJikan->setText(hours);
        fmSelData->bbOkClick();
    });
    poll->start(10);
}

void CancelSettingsWhenShown() {
    auto* poll = new QTimer;
    QObject::connect(poll, &QTimer::timeout, [poll] {
        if (!fmConfig || !fmConfig->isVisible()) return;
        poll->stop();
        poll->deleteLater();
        fmConfig->btCancelClick();
    });
    poll->start(10);
}
