/*
 * A dialog with two groups of check boxes, one box for each position 1..DaichoPositionCount in
 * each group, laid out six to a column. Each showing started by the program runs FormShow, which
 * fills the captions and the ticks from the settings file. OK builds a selection from the ticks,
 * checks it with DaichoSelectionError, stores it and then accepts. Cancel only rejects, so nothing
 * is written. The reset button only unticks the boxes.
 */
#include "payroll_print/ui/fm_prn_item.h"

#include "payroll_print/core/daicho_rows.h"
#include "platform/core/ini_file.h"
#include "platform/ui/message_dlg.h"
#include "shared/core/common_settings.h"
#include "shared/core/settings_folder.h"
#include "shared/ui/named_controls.h"

#include <QCheckBox>
#include <QGroupBox>
#include <QShowEvent>

TfmPrnItem* fmPrnItem = nullptr;

namespace {

// Boxes fill each column from top to bottom, six to a column. The three left edges give room for
// 18 positions.
constexpr int BoxesAColumn = 6;
constexpr int ColumnLeft[] = {16, 178, 336};

}  // namespace

TfmPrnItem::TfmPrnItem(QWidget* parent) : QDialog(parent) {
    setObjectName(QStringLiteral("fmPrnItem"));
    setWindowTitle(QStringLiteral("給与台帳/月別一覧の印刷項目"));
    setWindowFlags(Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint | Qt::WindowSystemMenuHint | Qt::WindowCloseButtonHint);
    QFont font(QStringLiteral("ＭＳ Ｐゴシック"));
    font.setPixelSize(15);
    setFont(font);
    setFixedSize(499, 408);

    gbAdd = new QGroupBox(QStringLiteral("印刷項目に追加する勤怠項目"), this);
    gbAdd->setObjectName(QStringLiteral("gbAdd"));
    gbAdd->setGeometry(8, 8, 480, 170);
    gbDel = new QGroupBox(QStringLiteral("印刷項目から削除する支給/控除/その他項目    "), this);
    gbDel->setObjectName(QStringLiteral("gbDel"));
    gbDel->setGeometry(8, 192, 480, 170);
    cbAddItem = MakeBoxes(gbAdd, "cbAddItem");
    cbDelItem = MakeBoxes(gbDel, "cbDelItem");

    sbDefault = NamedButton(this, "sbDefault", QStringLiteral("初期状態"));
    bbOk = NamedButton(this, "bbOk", QStringLiteral("Ｏ Ｋ"));
    bbCancel = NamedButton(this, "bbCancel", QStringLiteral("キャンセル"));
    sbDefault->move(72, 375);
    bbOk->move(208, 375);
    bbCancel->move(320, 375);
    connect(sbDefault, &QPushButton::clicked, this, &TfmPrnItem::sbDefaultClick);
    connect(bbOk, &QPushButton::clicked, this, &TfmPrnItem::bbOkClick);
    connect(bbCancel, &QPushButton::clicked, this, &TfmPrnItem::reject);
}

QList<QCheckBox*> TfmPrnItem::MakeBoxes(QGroupBox* box, const char* namePrefix) {
    QList<QCheckBox*> boxes;
    for (int k = 1; k <= DaichoPositionCount; ++k) {
        auto* check = new QCheckBox(box);
        check->setObjectName(QString::fromLatin1(namePrefix) + QString::number(k));
        // Example: k = 8 gives column 1 and row 1, so the box sits at (178, 48).
        const int column = (k - 1) / BoxesAColumn;
        const int row = (k - 1) % BoxesAColumn;
        check->setGeometry(ColumnLeft[column], 24 + 24 * row, 120, 17);
        boxes << check;
    }
    return boxes;
}

int TfmPrnItem::ShowModal() {
    return exec() == QDialog::Accepted ? mrOk : mrCancel;
}

void TfmPrnItem::showEvent(QShowEvent* event) {
    QDialog::showEvent(event);
    // Only a showing caused by the program reloads the boxes. A window-system restore is
    // spontaneous, so unsaved ticks survive un-minimising.
    if (!event->spontaneous()) FormShow();
}

void TfmPrnItem::FormShow() {
    for (int k = 1; k <= DaichoPositionCount; ++k) {
        QCheckBox* add = cbAddItem[k - 1];
        add->setText(DaichoAddCaption(k));
        // An add position with an empty caption is hidden. The delete boxes are never hidden here.
        add->setVisible(!add->text().isEmpty());
        cbDelItem[k - 1]->setText(DaichoDelCaption(k));
    }
    // The ticks come from the stored settings each time, so ticks left by an earlier cancelled
    // showing do not return.
    const TDaichoSelection selection = ReadDaichoSelection(TIniFile(IniFilePath));
    for (int k = 1; k <= DaichoPositionCount; ++k) {
        // The selection arrays are indexed from 1, while the box lists start at 0.
        cbAddItem[k - 1]->setChecked(selection.Add[k]);
        cbDelItem[k - 1]->setChecked(selection.Del[k]);
    }
}

void TfmPrnItem::sbDefaultClick() {
    if (MessageDlg(DaichoResetQuestion, mtConfirmation, mbYesNo) != mrYes) return;
    // Unticks both groups in one pass over the joined lists.
    for (QCheckBox* box : cbAddItem + cbDelItem) box->setChecked(false);
}

void TfmPrnItem::bbOkClick() {
    TDaichoSelection selection;
    for (int k = 1; k <= DaichoPositionCount; ++k) {
        selection.Add[k] = cbAddItem[k - 1]->isChecked();
        selection.Del[k] = cbDelItem[k - 1]->isChecked();
    }
    // A non-empty message from the check keeps the window open, and nothing is saved.
    if (const QString error = DaichoSelectionError(selection); !error.isEmpty()) {
        MessageDlg(error, mtError, mbOK);
        return;
    }
    TIniFile ini(IniFilePath);
    // If the write fails, the settings file's failure text is shown and the dialog stays open, so
    // the user can try again or cancel.
    if (!StoreDaichoSelection(ini, selection)) {
        MessageDlg(SettingsWriteFailureText(ini), mtError, mbOK);
        return;
    }
    // Ending with Accepted makes ShowModal return mrOk.
    done(QDialog::Accepted);
}
