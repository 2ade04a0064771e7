/*
 * Asks for the era and era year of a new yearly file. Each showing refills the era list and
 * empties the year. OK passes the pair to NewYearFileRefusal and closes with mrOk only when no
 * refusal text comes back, leaving the entry in Gengo and Year.
 */
#include "payroll/ui/periods/fm_inp_dlg.h"

#include "payroll/core/periods/period_selection.h"
#include "platform/ui/message_dlg.h"
#include "shared/core/period_data.h"
#include "shared/ui/checked_entry.h"

#include <QComboBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QShowEvent>
#include <QVBoxLayout>

TfmInpDlg* fmInpDlg = nullptr;

TfmInpDlg::TfmInpDlg(QWidget* parent) : QDialog(parent) {
    setWindowTitle(QStringLiteral("データファイル作成"));
    setObjectName(QStringLiteral("fmInpDlg"));

    cbGengo = new QComboBox(this);
    cbGengo->setObjectName(QStringLiteral("cbGengo"));
    edYear = new QLineEdit(this);
    edYear->setObjectName(QStringLiteral("edYear"));
    edYear->setMaxLength(2);  // the file name holds the era year in two digits
    // With the input method off, only direct key presses reach the digit filter, so no composed
    // text gets in.
    edYear->setAttribute(Qt::WA_InputMethodEnabled, false);
    edYear->installEventFilter(this);
    bbOk = new QPushButton(QStringLiteral("ＯＫ"), this);
    bbOk->setObjectName(QStringLiteral("bbOk"));
    bbOk->setDefault(true);
    bbCancel = new QPushButton(QStringLiteral("ｷｬﾝｾﾙ"), this);
    bbCancel->setObjectName(QStringLiteral("bbCancel"));

    auto* fields = new QHBoxLayout;
    fields->addWidget(cbGengo);
    fields->addWidget(edYear);
    fields->addWidget(new QLabel(QStringLiteral("年"), this));
    fields->addStretch();
    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(bbOk);
    buttons->addWidget(bbCancel);
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(fields);
    layout->addLayout(buttons);
    setFixedSize(sizeHint());

    connect(bbOk, &QPushButton::clicked, this, &TfmInpDlg::bbOkClick);
    connect(bbCancel, &QPushButton::clicked, this, &TfmInpDlg::reject);
}

int TfmInpDlg::ShowModal() {
    // exec returns the code passed to done; anything but mrOk is reported as mrCancel.
    return exec() == mrOk ? mrOk : mrCancel;
}

void TfmInpDlg::showEvent(QShowEvent* event) {
    QDialog::showEvent(event);
    // Spontaneous show events, such as restoring a minimised window, leave the entry as it is.
    if (!event->spontaneous()) FormShow();
}

void TfmInpDlg::FormShow() {
    cbGengo->clear();
    // When the two era names differ, EraNames[1] is listed first and preselected; when they are
    // equal, only one entry is listed.
    if (EraNames[1] != EraNames[0]) cbGengo->addItem(EraNames[1]);
    cbGengo->addItem(EraNames[0]);
    cbGengo->setCurrentIndex(0);
    edYear->clear();
    edYear->setFocus();
}

void TfmInpDlg::bbOkClick() {
    Gengo = cbGengo->currentText();
    const QString yearText = edYear->text().trimmed();
    // An empty year becomes 0, which is left to NewYearFileRefusal to judge.
    Year = yearText.isEmpty() ? 0 : yearText.toInt();
    const QString refusal = NewYearFileRefusal(Gengo, Year);
    if (!refusal.isEmpty()) {
        MessageDlg(refusal, mtError, mbOK);
        // On a refusal the dialog stays open with focus back on the year for correction.
        edYear->setFocus();
        return;
    }
    done(mrOk);
}

void TfmInpDlg::reject() {
    // Esc and the cancel button both give mrCancel, the code ShowModal checks.
    done(mrCancel);
}

bool TfmInpDlg::eventFilter(QObject* watched, QEvent* event) {
    // Only digits and BackSpace are typed into the year.
    const auto digit = [](QChar c) { return c >= QLatin1Char('0') && c <= QLatin1Char('9'); };
    if (watched == edYear && FilterCheckedEntry(edYear, event, digit)) return true;
    return QDialog::eventFilter(watched, event);
}
