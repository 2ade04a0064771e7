/*
 * Builds the health rate picker: a list holding one text per line of HealthRateList, with OK and
 * Cancel buttons. Each time the program shows the window, FormShow works out the levy rate for the
 * open period's premium month and refills the list. A click on a row enables OK. OK or a double
 * click stores the row's half rate in HalfRate and closes with mrOk; Cancel, Escape and the close
 * box close with mrCancel.
 */
#include "payroll/ui/settings/fm_ken_ritu.h"

#include "payroll/core/settings/health_rate_list.h"
#include "platform/ui/message_dlg.h"
#include "shared/core/period_data.h"
#include "shared/ui/named_controls.h"

#include <QHBoxLayout>
#include <QListWidget>
#include <QPushButton>
#include <QShowEvent>
#include <QVBoxLayout>

TfmKenRitu* fmKenRitu = nullptr;

TfmKenRitu::TfmKenRitu(QWidget* parent) : QDialog(parent) {
    setObjectName(QStringLiteral("fmKenRitu"));
    setWindowTitle(QStringLiteral("健康保険料率選択"));

    QFont listFont(QStringLiteral("ＭＳ ゴシック"));
    listFont.setPixelSize(13);
    ListBox = new QListWidget(this);
    ListBox->setObjectName(QStringLiteral("ListBox"));
    ListBox->setFont(listFont);
    ListBox->setMinimumSize(420, 300);
    connect(ListBox, &QListWidget::itemClicked, this, &TfmKenRitu::ListBoxClick);
    // A double click goes straight to btOkClick, which checks the row itself, so it works even
    // while OK is still disabled.
    connect(ListBox, &QListWidget::itemDoubleClicked, this, &TfmKenRitu::btOkClick);

    btOk = NamedButton(this, "btOk", QStringLiteral("Ｏ Ｋ"));
    btCancel = NamedButton(this, "btCancel", QStringLiteral("キャンセル"));
    connect(btOk, &QPushButton::clicked, this, &TfmKenRitu::btOkClick);
    connect(btCancel, &QPushButton::clicked, this, &TfmKenRitu::btCancelClick);

    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(btOk);
    buttons->addWidget(btCancel);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(ListBox);
    layout->addLayout(buttons);

    // OK stays off until a row is clicked.
    btOk->setEnabled(false);
}

int TfmKenRitu::ShowModal() {
    return exec();
}

void TfmKenRitu::showEvent(QShowEvent* event) {
    QDialog::showEvent(event);
    if (!event->spontaneous()) FormShow();  // not when the window comes back from being minimised
}

void TfmKenRitu::FormShow() {
    // The lines say whether the rate of the open period includes the 子ども・子育て支援金.
    LevyRate = IncludedLevyRate(HealthRateList, OpenPeriodPremiumMonth());
    ListBox->clear();
    for (const THealthRateLine& line : HealthRateList.Lines) ListBox->addItem(PickerLineText(line, LevyRate));
    // When HealthRateList.Found is false, the list is disabled, so no row can be picked and OK
    // stays off.
    ListBox->setEnabled(HealthRateList.Found);
    // clear() drops the previous selection, so an enabled OK from an earlier showing is turned off
    // again.
    btOk->setEnabled(false);
}

void TfmKenRitu::ListBoxClick() {
    btOk->setEnabled(ListBox->currentRow() >= 0);
}

void TfmKenRitu::btOkClick() {
    const int row = ListBox->currentRow();
    // This returns without closing when no row is current, or when the row lies beyond the rate
    // lines.
    if (row < 0 || row >= HealthRateList.Lines.size()) return;
    MessageDlg(QStringLiteral("選択した健康保険料率の半分の値がセットされます。"), mtInformation, mbOK);
    HalfRate = PickerHalfRate(HealthRateList.Lines[row], LevyRate);
    done(mrOk);
}

void TfmKenRitu::btCancelClick() {
    done(mrCancel);
}

// Escape and the close box take the same path as Cancel.
void TfmKenRitu::reject() {
    btCancelClick();
}
