/*
 * Edits three year-end options: the 種別 text, the cut guide lines and the 100-yen rounding. The
 * dialog refills its controls from WithholdingSettings each time the program shows it. OK builds a
 * copy of the settings from the controls, writes that copy to the settings file and only then
 * replaces WithholdingSettings. Cancel rejects and changes nothing. Enter in any of the three
 * input controls moves focus to the next control.
 */
#include "yearend/ui/fm_option.h"

#include "platform/core/ini_file.h"
#include "platform/ui/message_dlg.h"
#include "shared/ui/checked_entry.h"
#include "shared/ui/named_controls.h"
#include "shared/ui/numeric_edit.h"
#include "shared/core/period_data.h"
#include "shared/core/saved_file.h"
#include "shared/core/settings_folder.h"
#include "yearend/core/withholding_settings.h"
#include "yearend/ui/small_forms.h"

#include <QCheckBox>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>

// Set by the program's on-demand window maker; null until the window is first made.
TfmOption* fmOption = nullptr;

namespace {

constexpr int SyubetuBytes = 12;

}  // namespace

TfmOption::TfmOption(QWidget* parent) : QDialog(parent) {
    setObjectName(QStringLiteral("fmOption"));
    setWindowTitle(QStringLiteral("動作環境設定"));
    setFixedSize(294, 132);

    auto* label = new QLabel(QStringLiteral("種 別"), this);
    label->setGeometry(16, 14, 40, 22);
    edSyubetu = new QLineEdit(this);
    edSyubetu->setObjectName(QStringLiteral("edSyubetu"));
    edSyubetu->setGeometry(64, 12, 120, 24);
    // setMaxLength counts characters; edSyubetuChange also clips the text after each change.
    edSyubetu->setMaxLength(SyubetuBytes);
    cbPrnLine = new QCheckBox(QStringLiteral("切り分けの補助線を印刷する"), this);
    cbPrnLine->setObjectName(QStringLiteral("cbPrnLine"));
    cbPrnLine->setGeometry(16, 42, 270, 22);
    cbHasuuCut = new QCheckBox(QStringLiteral("源泉徴収税額の100円未満切り捨て"), this);
    cbHasuuCut->setObjectName(QStringLiteral("cbHasuuCut"));
    cbHasuuCut->setGeometry(16, 66, 270, 22);
    btSysSave = NamedButton(this, "btSysSave", QStringLiteral("Ｏ Ｋ"));
    btSysSave->setGeometry(100, 98, 88, 28);
    btCancel = NamedButton(this, "btCancel", QStringLiteral("キャンセル"));
    btCancel->setGeometry(196, 98, 88, 28);

    // Only the three input controls are filtered, so Enter on the buttons keeps the dialog's own
    // handling.
    for (QWidget* control : {static_cast<QWidget*>(edSyubetu), static_cast<QWidget*>(cbPrnLine),
                             static_cast<QWidget*>(cbHasuuCut)}) {
        control->installEventFilter(this);
    }
    connect(edSyubetu, &QLineEdit::textChanged, this, &TfmOption::edSyubetuChange);
    connect(btSysSave, &QPushButton::clicked, this, &TfmOption::btSysSaveClick);
    connect(btCancel, &QPushButton::clicked, this, &TfmOption::reject);
}

void TfmOption::showEvent(QShowEvent* event) {
    QDialog::showEvent(event);
    // Spontaneous show events come from the window system, for example when the window is
    // restored. Skipping them keeps the user's unsaved edits from being overwritten by the stored
    // settings.
    if (event->spontaneous()) return;
    CentreOverOwner(this);
    FormShow();
}

void TfmOption::FormShow() {
    edSyubetu->setText(WithholdingSettings.Syubetu);
    cbPrnLine->setChecked(WithholdingSettings.PrintLine);
    cbHasuuCut->setChecked(WithholdingSettings.HasuuCut);
    edSyubetu->setFocus();
}

void TfmOption::btSysSaveClick() {
    // The clipped text is written back into the control first, so the value stored below is the
    // text the control now shows.
    edSyubetu->setText(ClipEditText(edSyubetu));
    TWithholdingSettings chosen = WithholdingSettings;
    chosen.Syubetu = edSyubetu->text();
    chosen.PrintLine = cbPrnLine->isChecked();
    chosen.HasuuCut = cbHasuuCut->isChecked();
    // The window shows no control for the other options: they go back as they were read.
    chosen.YubinDat = KnownYubinLookup(chosen.YubinDat);
    // The settings file first: when it cannot be written, the options stay as the file holds them.
    TIniFile ini(IniFilePath);
    if (!StoreWithholdingSettings(ini, chosen)) {
        MessageDlg(SettingsWriteFailureText(ini, CannotWriteFileText(IniFilePath, QString())), mtError, mbOK);
        return;
    }
    // Memory changes only after the file write succeeds, so a failed write leaves both exactly as
    // they were.
    WithholdingSettings = chosen;
    done(mrOk);
}

bool TfmOption::OptionKeyPress(const QKeyEvent* key) {
    if (!IsEnterKey(key)) return false;
    focusNextChild();
    return true;
}

void TfmOption::edSyubetuChange() {
    ClipEditToMaxBytes(edSyubetu);
}

bool TfmOption::eventFilter(QObject* watched, QEvent* event) {
    // Keys that OptionKeyPress does not take fall through to the base filter unchanged.
    if (event->type() == QEvent::KeyPress && OptionKeyPress(static_cast<QKeyEvent*>(event))) return true;
    return QDialog::eventFilter(watched, event);
}
