#include "payroll/ui/periods/fm_inp_dlg.h"

#include "payroll/core/periods/period_selection.h"
#include "platform/ui/message_dlg.h"
#include "shared/core/period_data.h"

#include <QApplication>
#include <QComboBox>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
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
    return exec() == mrOk ? mrOk : mrCancel;
}

void TfmInpDlg::showEvent(QShowEvent* event) {
    QDialog::showEvent(event);
    if (!event->spontaneous()) FormShow();
}

void TfmInpDlg::FormShow() {
    cbGengo->clear();
    if (EraNames[1] != EraNames[0]) cbGengo->addItem(EraNames[1]);
    cbGengo->addItem(EraNames[0]);
    cbGengo->setCurrentIndex(0);
    edYear->clear();
    edYear->setFocus();
}

void TfmInpDlg::bbOkClick() {
    Gengo = cbGengo->currentText();
    const QString yearText = edYear->text().trimmed();
    Year = yearText.isEmpty() ? 0 : yearText.toInt();
    const QString refusal = NewYearFileRefusal(Gengo, Year);
    if (!refusal.isEmpty()) {
        MessageDlg(refusal, mtError, mbOK);
        edYear->setFocus();
        return;
    }
    done(mrOk);
}

void TfmInpDlg::reject() {
    done(mrCancel);
}

bool TfmInpDlg::eventFilter(QObject* watched, QEvent* event) {
    if (watched == edYear && event->type() == QEvent::KeyPress) {
        const QString typed = static_cast<QKeyEvent*>(event)->text();
        // Only digits and BackSpace are typed into the year; control keys keep their work.
        const bool printable = typed.size() == 1 && typed.at(0).unicode() >= 0x20 && typed.at(0).unicode() != 0x7F;
        if (printable && !(typed.at(0) >= QLatin1Char('0') && typed.at(0) <= QLatin1Char('9'))) {
            QApplication::beep();
            return true;
        }
    }
    return QDialog::eventFilter(watched, event);
}
