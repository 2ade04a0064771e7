/*
 * Dialog for editing the company address lines and the phone number on the withholding header,
 * with the company name shown read-only from the period header. When the program shows the dialog,
 * FormShow reloads the fields from the headers. Key presses on the three edits go through
 * eventFilter: Ctrl+Delete is handled first and Enter moves the focus. Each change is clipped by
 * ClipEditToMaxBytes. bbOkClick writes the trimmed texts back to WithholdingHeader and closes the
 * dialog with mrOk. Cancel leaves the headers untouched.
 */
#include "yearend/ui/fm_corp_info.h"

#include "platform/ui/message_dlg.h"
#include "shared/ui/checked_entry.h"
#include "shared/ui/named_controls.h"
#include "shared/ui/numeric_edit.h"
#include "shared/core/period_data.h"
#include "yearend/core/withholding_records.h"
#include "yearend/ui/small_forms.h"

#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>

TfmCorpInfo* fmCorpInfo = nullptr;

namespace {

constexpr int AddressBytes = 44;
constexpr int PhoneBytes = 14;

QLabel* caption(QWidget* parent, const QString& text, int top) {
    auto* label = new QLabel(text, parent);
    label->setGeometry(16, top, 64, 24);
    return label;
}

QLineEdit* field(QWidget* parent, const char* name, const QRect& place, int maxBytes) {
    auto* edit = new QLineEdit(parent);
    edit->setObjectName(QString::fromLatin1(name));
    edit->setGeometry(place);
    // The same figure is given to setMaxLength as the limit on the number of characters.
    edit->setMaxLength(maxBytes);
    return edit;
}

}  // namespace

TfmCorpInfo::TfmCorpInfo(QWidget* parent) : QDialog(parent) {
    setObjectName(QStringLiteral("fmCorpInfo"));
    setWindowTitle(QStringLiteral("会社情報の設定"));
    setFixedSize(473, 182);

    caption(this, QStringLiteral("名 称"), 14);
    pnSyamei = new QLabel(this);
    pnSyamei->setObjectName(QStringLiteral("pnSyamei"));
    pnSyamei->setGeometry(88, 12, 370, 26);
    pnSyamei->setFrameShape(QFrame::Panel);
    pnSyamei->setFrameShadow(QFrame::Sunken);
    // Without auto-fill the label does not paint its background, and the grey palette would not
    // show.
    pnSyamei->setAutoFillBackground(true);
    QPalette grey = pnSyamei->palette();
    grey.setColor(QPalette::Window, QColor(0xDD, 0xDD, 0xDD));
    pnSyamei->setPalette(grey);

    caption(this, QStringLiteral("住 所"), 48);
    edJusyo1 = field(this, "edJusyo1", QRect(88, 46, 370, 24), AddressBytes);
    edJusyo2 = field(this, "edJusyo2", QRect(88, 76, 370, 24), AddressBytes);
    caption(this, QStringLiteral("電話番号"), 108);
    edTelNo = field(this, "edTelNo", QRect(88, 106, 150, 24), PhoneBytes);
    // The input method is switched off, so the phone number is typed directly without conversion.
    edTelNo->setAttribute(Qt::WA_InputMethodEnabled, false);

    bbOk = NamedButton(this, "bbOk", QStringLiteral("Ｏ Ｋ"));
    bbOk->setGeometry(272, 144, 88, 28);
    bbCancel = NamedButton(this, "bbCancel", QStringLiteral("キャンセル"));
    bbCancel->setGeometry(370, 144, 88, 28);

    for (QLineEdit* field : {edJusyo1, edJusyo2, edTelNo}) {
        field->installEventFilter(this);
        connect(field, &QLineEdit::textChanged, this, [this, field] { InputItemChange(field); });
    }
    connect(bbOk, &QPushButton::clicked, this, &TfmCorpInfo::bbOkClick);
    connect(bbCancel, &QPushButton::clicked, this, &TfmCorpInfo::reject);
}

void TfmCorpInfo::showEvent(QShowEvent* event) {
    QDialog::showEvent(event);
    // A spontaneous show, one that comes from the window system, skips the reload, so text typed
    // but not yet saved is kept.
    if (event->spontaneous()) return;
    CentreOverOwner(this);
    FormShow();
}

void TfmCorpInfo::FormShow() {
    pnSyamei->setText(PeriodHeader.CompanyName.text());
    edJusyo1->setText(WithholdingHeader.Address1.text());
    edJusyo2->setText(WithholdingHeader.Address2.text());
    edTelNo->setText(WithholdingHeader.Phone.text());
    edJusyo1->setFocus();
}

void TfmCorpInfo::bbOkClick() {
    // The texts are clipped once more and written back into the edits before the trimmed values
    // are stored in the header.
    for (QLineEdit* field : {edJusyo1, edJusyo2, edTelNo}) field->setText(ClipEditText(field));
    WithholdingHeader.Address1.setText(edJusyo1->text().trimmed());
    WithholdingHeader.Address2.setText(edJusyo2->text().trimmed());
    WithholdingHeader.Phone.setText(edTelNo->text().trimmed());
    done(mrOk);
}

bool TfmCorpInfo::InputItemKeyPress(const QKeyEvent* key) {
    if (!IsEnterKey(key)) return false;
    focusNextChild();
    return true;
}

bool TfmCorpInfo::InputItemKeyDown(QLineEdit* field, const QKeyEvent* key) {
    return ClearOnCtrlDelete(field, key);
}

void TfmCorpInfo::InputItemChange(QLineEdit* field) {
    ClipEditToMaxBytes(field);
}

bool TfmCorpInfo::eventFilter(QObject* watched, QEvent* event) {
    if (event->type() == QEvent::KeyPress) {
        auto* key = static_cast<QKeyEvent*>(event);
        // This cast holds only because the filter is installed on the three QLineEdit fields
        // alone.
        auto* field = static_cast<QLineEdit*>(watched);
        // Returning true consumes the key, so the edit never sees a Ctrl+Delete or Enter that was
        // handled here.
        if (InputItemKeyDown(field, key) || InputItemKeyPress(key)) return true;
    }
    return QDialog::eventFilter(watched, event);
}
