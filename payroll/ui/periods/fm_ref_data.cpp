/*
 * Lets the user pick a saved month to reference. FormShow empties the period records and lists the
 * reference entries. With no entries it warns and starts a short single-shot timer that closes the
 * window once exec has shown it, kept invisible by zero opacity meanwhile. Otherwise it preselects
 * an entry and asks the user to choose. OK loads the chosen entry, and every close goes through
 * done, which turns anything but mrOk into mrCancel.
 */
#include "payroll/ui/periods/fm_ref_data.h"

#include "payroll/core/periods/period_selection.h"
#include "platform/ui/message_dlg.h"
#include "shared/core/period_data.h"
#include "shared/core/year_file.h"

#include <QHBoxLayout>
#include <QListWidget>
#include <QPushButton>
#include <QShowEvent>
#include <QVBoxLayout>

TfmRefData* fmRefData = nullptr;

namespace {

constexpr int CloseDelay = 50;  // milliseconds before the window closes itself when there is nothing to offer

}  // namespace

TfmRefData::TfmRefData(QWidget* parent) : QDialog(parent) {
    setWindowTitle(QStringLiteral("参照するデータの選択"));
    setObjectName(QStringLiteral("fmRefData"));

    ListBox = new QListWidget(this);
    ListBox->setObjectName(QStringLiteral("ListBox"));
    bbOk = new QPushButton(QStringLiteral("ＯＫ"), this);
    bbOk->setObjectName(QStringLiteral("bbOk"));
    bbOk->setDefault(true);
    bbCancel = new QPushButton(QStringLiteral("ｷｬﾝｾﾙ"), this);
    bbCancel->setObjectName(QStringLiteral("bbCancel"));

    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(bbOk);
    buttons->addWidget(bbCancel);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(ListBox);
    layout->addLayout(buttons);
    resize(300, 320);

    Timer1.setSingleShot(true);
    Timer1.setInterval(CloseDelay);
    connect(&Timer1, &QTimer::timeout, this, &TfmRefData::Timer1Timer);
    connect(bbOk, &QPushButton::clicked, this, &TfmRefData::bbOkClick);
    connect(bbCancel, &QPushButton::clicked, this, &TfmRefData::reject);
    connect(ListBox, &QListWidget::itemDoubleClicked, this, &TfmRefData::bbOkClick);
}

int TfmRefData::ShowModal() {
    FormShow();
    // FormShow runs before exec, so its messages appear before the window; the timer it starts
    // fires inside exec's event loop.
    return exec() == mrOk ? mrOk : mrCancel;
}

void TfmRefData::FormShow() {
    ClearPeriodRecords();
    ListBox->clear();
    // Opacity is restored because an earlier showing with no entries left it at zero.
    setWindowOpacity(1.0);
    const QStringList entries = ReferenceEntries();
    if (entries.isEmpty()) {
        MessageDlg(QStringLiteral("選択された月の前月のデータが無いので、基本情報と\r社員名簿情報を引き継ぐ事が出来ませんでした。"
                                  "\r\r基本情報と社員名簿情報の設定を行って下さい。"),
                   mtWarning, mbOK);
        // The window cannot close itself before exec has shown it, so the timer closes it after
        // CloseDelay milliseconds.
        Timer1.start();
        return;
    }
    ListBox->addItems(entries);
    // ReferencePreselection picks the starting row from the entries and the current era, year and
    // period.
    ListBox->setCurrentRow(ReferencePreselection(entries, CurrentSel.Era, CurrentSel.Year, CurrentSel.Period));
    if (NewerDataExists) {
        MessageDlg(QStringLiteral("選択された月の前月のデータと、前月データより新しい\rデータの両方が存在します。"
                                  "\r\r参照するデータをリストから選択して下さい。"),
                   mtWarning, mbOK);
    } else {
        MessageDlg(QStringLiteral("選択された月の前月のデータが無いので、基本情報と\r社員名簿情報を引き継ぐ事が出来ませんでした。"
                                  "\r\r参照するデータをリストから選択して下さい。"),
                   mtWarning, mbOK);
    }
}

void TfmRefData::showEvent(QShowEvent* event) {
    QDialog::showEvent(event);
    FormActivate();
}

void TfmRefData::FormActivate() {
    // While the window is about to close itself it stays out of sight.
    if (Timer1.isActive()) setWindowOpacity(0.0);
}

void TfmRefData::Timer1Timer() {
    done(mrCancel);
}

void TfmRefData::bbOkClick() {
    QListWidgetItem* item = ListBox->currentItem();
    // With nothing selected, OK and double-click do nothing.
    if (item == nullptr) return;
    bool hasCompanyData = false;
    try {
        hasCompanyData = LoadReferenceEntry(item->text());
    } catch (const YearFileError& error) {
        MessageDlg(error.text(), mtError, mbOK);
        return;
    }
    if (!hasCompanyData) {
        // An entry without company data closes with mrCancel, which also brings done's warning.
        done(mrCancel);
        return;
    }
    MessageDlg(QStringLiteral("参照したデータと保険料率等が違う可能性があるので、\r基本情報と社員名簿情報の設定を確認して下さい。"),
               mtWarning, mbOK);
    done(mrOk);
}

void TfmRefData::reject() {
    done(mrCancel);
}

void TfmRefData::done(int result) {
    // The timer is stopped so a pending self-close cannot fire after another close.
    Timer1.stop();
    if (result != mrOk) {
        result = mrCancel;
        // With an empty list FormShow has already warned, so no second warning is shown.
        if (ListBox->count() > 0) {
            MessageDlg(QStringLiteral("参照しない場合、全て新規入力となります。\r基本情報と社員名簿情報の設定を行って下さい。"),
                       mtWarning, mbOK);
        }
    }
    QDialog::done(result);
}
