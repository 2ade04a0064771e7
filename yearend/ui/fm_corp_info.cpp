#include "yearend/ui/fm_corp_info.h"

#include "platform/ui/message_dlg.h"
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
    pnSyamei->setAutoFillBackground(true);
    QPalette grey = pnSyamei->palette();
    grey.setColor(QPalette::Window, QColor(0xDD, 0xDD, 0xDD));
    pnSyamei->setPalette(grey);

    caption(this, QStringLiteral("住 所"), 48);
    edJusyo1 = new QLineEdit(this);
    edJusyo1->setObjectName(QStringLiteral("edJusyo1"));
    edJusyo1->setGeometry(88, 46, 370, 24);
    edJusyo1->setMaxLength(AddressBytes);
    edJusyo2 = new QLineEdit(this);
    edJusyo2->setObjectName(QStringLiteral("edJusyo2"));
    edJusyo2->setGeometry(88, 76, 370, 24);
    edJusyo2->setMaxLength(AddressBytes);
    caption(this, QStringLiteral("電話番号"), 108);
    edTelNo = new QLineEdit(this);
    edTelNo->setObjectName(QStringLiteral("edTelNo"));
    edTelNo->setGeometry(88, 106, 150, 24);
    edTelNo->setMaxLength(PhoneBytes);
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
    if (event->spontaneous()) return;
    if (QWidget* owner = parentWidget()) {
        const QRect frame = owner->window()->frameGeometry();
        move(frame.left() + (frame.width() - width()) / 2, frame.top() + (frame.height() - height()) / 2);
    }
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
    for (QLineEdit* field : {edJusyo1, edJusyo2, edTelNo}) field->setText(ClipEditText(field));
    WithholdingHeader.Address1.setText(edJusyo1->text().trimmed());
    WithholdingHeader.Address2.setText(edJusyo2->text().trimmed());
    WithholdingHeader.Phone.setText(edTelNo->text().trimmed());
    done(mrOk);
}

bool TfmCorpInfo::InputItemKeyPress(int key) {
    if (key != Qt::Key_Return && key != Qt::Key_Enter) return false;
    focusNextChild();
    return true;
}

bool TfmCorpInfo::InputItemKeyDown(QLineEdit* field, int key, Qt::KeyboardModifiers modifiers) {
    if (key != Qt::Key_Delete || !(modifiers & Qt::ControlModifier)) return false;
    field->clear();
    return true;
}

void TfmCorpInfo::InputItemChange(QLineEdit* field) {
    ClipEditToMaxBytes(field);
}

bool TfmCorpInfo::eventFilter(QObject* watched, QEvent* event) {
    if (event->type() == QEvent::KeyPress) {
        auto* key = static_cast<QKeyEvent*>(event);
        auto* field = static_cast<QLineEdit*>(watched);
        if (InputItemKeyDown(field, key->key(), key->modifiers()) || InputItemKeyPress(key->key())) return true;
    }
    return QDialog::eventFilter(watched, event);
}
