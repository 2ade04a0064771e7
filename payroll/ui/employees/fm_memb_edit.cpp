/*
 * Edits one employee record in a two-tab dialog: basic data and payment account on one tab, and
 * pay, deductions and insurance premiums on the other. EditSlot picks the record: a negative slot
 * starts a new one from NewMemberDefaults plus the stored template, and a positive slot loads
 * Employees[slot]. EditBuffer holds the record shown and EditOriginal its state as loaded, so
 * moving to another record is refused while they differ. LoadRecord copies the record into the
 * controls, and StoreRecord copies them back, the amounts through AmountFields' byte offsets. An
 * event filter on the inputs tracks the last field, reformats numbers on leaving and filters keys;
 * OK checks, stores and closes, and ExecuteMembEdit logs it.
 */
#include "payroll/ui/employees/fm_memb_edit.h"

#include "payroll/core/calc/shipped_tables.h"
#include "payroll/core/employees/employee_logic.h"
#include "payroll/ui/employees/fm_kenho_hyo.h"
#include "platform/ui/input_method.h"
#include "platform/ui/message_dlg.h"
#include "shared/core/entry.h"
#include "shared/core/system_log.h"
#include "shared/ui/checked_entry.h"
#include "shared/ui/fm_calc.h"
#include "shared/ui/fm_notice.h"
#include "shared/ui/form_rows.h"
#include "shared/ui/named_controls.h"
#include "shared/ui/windows_on_demand.h"
#include "shared/ui/write_system_log.h"

#include <QCheckBox>
#include <QComboBox>
#include <QFocusEvent>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QShowEvent>
#include <QTabWidget>
#include <QVBoxLayout>

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <cstring>
#include <tuple>

TfmMembEdit* fmMembEdit = nullptr;

namespace {

// Digits that a numeric field takes by its Tag: 70 and 90 are amounts of six and seven digits, 50 the
// transfer fee of four, 20 counts and dates of two.
int DigitsOfTag(int tag) {
    switch (tag) {
    case 90: return 7;
    case 70: return 6;
    case 50: return 4;
    default: return 2;
    }
}

// The Integer at a byte offset of the record.
int32_t IntAt(const TEmployeeRecord& record, size_t offset) {
    int32_t value;
    // memcpy reads the field without any alignment or aliasing assumption about the offset, which
    // comes from offsetof in AmountFields.
    std::memcpy(&value, reinterpret_cast<const char*>(&record) + offset, sizeof value);
    return value;
}

void SetIntAt(TEmployeeRecord& record, size_t offset, int32_t value) {
    std::memcpy(reinterpret_cast<char*>(&record) + offset, &value, sizeof value);
}

QString TwoDigits(int value) {
    // Pads to a width of two with a space: 5 gives " 5" and 12 gives "12"; a value above 99 gives
    // more characters, which ShowText allows for.
    return QString::asprintf("%2d", value);
}

bool IsAsciiDigit(QChar c) {
    return c >= QLatin1Char('0') && c <= QLatin1Char('9');
}

QComboBox* DropDownList(const char* name, const QStringList& items) {
    auto* box = new QComboBox;
    box->setObjectName(QString::fromLatin1(name));
    box->addItems(items);
    return box;
}

}  // namespace

TfmMembEdit::TfmMembEdit(QWidget* parent) : QDialog(parent) {
    setObjectName(QStringLiteral("fmMembEdit"));
    setWindowTitle(QStringLiteral("社員情報の編集"));

    pcEdit = new QTabWidget(this);
    pcEdit->setObjectName(QStringLiteral("pcEdit"));
    BuildBasicPage();
    BuildPayPage();
    connect(pcEdit, &QTabWidget::currentChanged, this, &TfmMembEdit::UpdateAutoSetButton);

    sbBack = NamedButton(this, "sbBack", QStringLiteral("前データ"));
    sbNext = NamedButton(this, "sbNext", QStringLiteral("次データ"));
    sbNewBase = NamedButton(this, "sbNewBase", QStringLiteral("基本に設定"));
    sbCalculator = NamedButton(this, "sbCalculator", QStringLiteral("電卓起動"));
    bbOk = NamedButton(this, "bbOk", QStringLiteral("ＯＫ"));
    bbCancel = NamedButton(this, "bbCancel", QStringLiteral("キャンセル"));
    // sbAutoSet was already created by BuildPayPage. These buttons take no focus, so clicking one
    // leaves the focus in the field that the calculator and FocusLastInput work with.
    for (QPushButton* tool : {sbBack, sbNext, sbNewBase, sbCalculator, sbAutoSet}) tool->setFocusPolicy(Qt::NoFocus);
    // InputEnter enables it once a numeric field of more than two characters gets the focus.
    sbCalculator->setEnabled(false);
    // The argument is the step in slots: -1 goes back and +1 goes forward, while 0, as FormShow
    // uses it, reloads the current slot without moving.
    connect(sbBack, &QPushButton::clicked, this, [this] { sbBackNextDataClick(-1); });
    connect(sbNext, &QPushButton::clicked, this, [this] { sbBackNextDataClick(+1); });
    connect(sbNewBase, &QPushButton::clicked, this, &TfmMembEdit::sbNewBaseClick);
    connect(sbCalculator, &QPushButton::clicked, this, &TfmMembEdit::sbCalculatorClick);
    connect(bbOk, &QPushButton::clicked, this, &TfmMembEdit::bbOkClick);
    connect(bbCancel, &QPushButton::clicked, this, &TfmMembEdit::bbCancelClick);

    auto* buttons = new QHBoxLayout;
    for (QPushButton* button : {sbBack, sbNext, sbNewBase, sbCalculator}) buttons->addWidget(button);
    buttons->addStretch();
    buttons->addWidget(bbOk);
    buttons->addWidget(bbCancel);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(pcEdit);
    layout->addLayout(buttons);

    // Must follow the page builds, because it hooks the controls those create and finds them among
    // the dialog's children.
    WatchInputs();
    // Going from unchecked to checked emits toggled, so cbHideClick switches the My Number field
    // to password echo from the start.
    cbHide->setChecked(true);
}

QLineEdit* TfmMembEdit::NewEdit(const char* name, int maxLength, int tag) {
    auto* edit = new QLineEdit;
    edit->setObjectName(QString::fromLatin1(name));
    edit->setMaxLength(maxLength);
    // The base limit is kept as a property because ShowText and InputEnter widen maxLength for
    // formatted amounts, and the base is restored from it.
    edit->setProperty("BaseMaxLength", maxLength);
    // A zero tag marks a plain text field; a nonzero EditTag is what InputEnter and the focus-out
    // handling treat as numeric.
    if (tag != 0) SetEditTag(edit, tag);
    return edit;
}

QLineEdit* TfmMembEdit::NewNumericEdit(const char* name, int tag) {
    QLineEdit* edit = NewEdit(name, DigitsOfTag(tag), tag);
    edit->setAlignment(Qt::AlignRight);
    // Tag 20 fields hold two digits and get the narrow width.
    edit->setFixedWidth(tag == 20 ? 36 : 96);
    // While typing, a text shorter than three characters no longer holds separators: back to the digits.
    if (tag != 20) {
        connect(edit, &QLineEdit::textChanged, this, [edit](const QString& text) {
            if (text.size() < 3) edit->setMaxLength(edit->property("BaseMaxLength").toInt());
        });
    }
    return edit;
}

void TfmMembEdit::BuildBasicPage() {
    tsKihon = new QWidget;
    tsKihon->setObjectName(QStringLiteral("tsKihon"));
    pcEdit->addTab(tsKihon, QStringLiteral("基本情報/振込先"));

    edSyaCod = NewEdit("edSyaCod", 10);
    edSimei = NewEdit("edSimei", 16);
    edSimeiF = NewEdit("edSimeiF", 12);
    RequestHalfWidthKatakana(edSimeiF);
    edBusyo = NewEdit("edBusyo", 16);
    cbBirthG = DropDownList("cbBirthG", BirthGNames());
    edBirthY = NewNumericEdit("edBirthY", 20);
    edBirthM = NewNumericEdit("edBirthM", 20);
    edBirthD = NewNumericEdit("edBirthD", 20);
    cbKubun = DropDownList("cbKubun", KubunNames());
    // Editable so that a category outside the list can be typed; NoInsert keeps typed text out of
    // the item list, and WatchInputs further clips it in bytes.
    cbKubun->setEditable(true);
    cbKubun->setInsertPolicy(QComboBox::NoInsert);
    cbKubun->lineEdit()->setMaxLength(10);
    cbKeitai = DropDownList("cbKeitai", KeitaiNames());
    cbSyugyo = DropDownList("cbSyugyo", SyugyoNames());
    rbZeigaku0 = Radio("rbZeigaku0", QStringLiteral("甲欄"));
    rbZeigaku1 = Radio("rbZeigaku1", QStringLiteral("乙欄"));
    edFuyou = NewNumericEdit("edFuyou", 20);
    edSinzoku = NewNumericEdit("edSinzoku", 20);
    // Has a tag but is made with NewEdit, so it keeps 12 characters and left alignment; InputEnter
    // and the focus-out handling skip it by name.
    edMyNo = NewEdit("edMyNo", 12, 20);
    edMyNo->setStyleSheet(QStringLiteral("lineedit-password-character: 42"));  // "*"
    cbHide = Check("cbHide", QStringLiteral("隠す"));

    auto* basic = new QGroupBox(QStringLiteral("基本情報"));
    auto* grid = new QGridLayout(basic);
    grid->addWidget(Caption(QStringLiteral("社員コード")), 0, 0);
    grid->addWidget(edSyaCod, 0, 1);
    grid->addWidget(Caption(QStringLiteral("氏名")), 1, 0);
    grid->addWidget(edSimei, 1, 1);
    grid->addWidget(Caption(QStringLiteral("ﾌﾘｶﾞﾅ")), 1, 2);
    grid->addWidget(edSimeiF, 1, 3);
    grid->addWidget(Caption(QStringLiteral("部署")), 2, 0);
    grid->addWidget(edBusyo, 2, 1);
    grid->addWidget(Caption(QStringLiteral("生年月日")), 3, 0);
    grid->addWidget(Row({cbBirthG, edBirthY, Caption(QStringLiteral("年")), edBirthM, Caption(QStringLiteral("月")),
                         edBirthD, Caption(QStringLiteral("日"))}),
                    3, 1, 1, 3);
    grid->addWidget(Caption(QStringLiteral("社員区分")), 4, 0);
    grid->addWidget(cbKubun, 4, 1);
    grid->addWidget(Caption(QStringLiteral("支給形態")), 5, 0);
    grid->addWidget(cbKeitai, 5, 1);
    grid->addWidget(Caption(QStringLiteral("就業形態")), 5, 2);
    grid->addWidget(cbSyugyo, 5, 3);
    grid->addWidget(Caption(QStringLiteral("税額表")), 6, 0);
    grid->addWidget(Row({rbZeigaku0, rbZeigaku1}), 6, 1);
    grid->addWidget(Caption(QStringLiteral("扶養人数")), 7, 0);
    grid->addWidget(edFuyou, 7, 1);
    grid->addWidget(Caption(QStringLiteral("扶養親族等の数")), 7, 2);
    grid->addWidget(edSinzoku, 7, 3);
    grid->addWidget(Caption(QStringLiteral("マイナンバー")), 8, 0);
    grid->addWidget(Row({edMyNo, cbHide}), 8, 1, 1, 3);

    rbFurikomi = Radio("rbFurikomi", QStringLiteral("振込"));
    rbGenkin = Radio("rbGenkin", QStringLiteral("現金"));
    edKinyu = NewEdit("edKinyu", 24);
    edKinyuF = NewEdit("edKinyuF", 16);
    edSiten = NewEdit("edSiten", 24);
    edSitenF = NewEdit("edSitenF", 16);
    rbFutuu = Radio("rbFutuu", QStringLiteral("普通"));
    rbTouza = Radio("rbTouza", QStringLiteral("当座"));
    rbChochi = Radio("rbChochi", QStringLiteral("貯蓄"));
    edKouzaNo = NewEdit("edKouzaNo", 7);
    edTesuryo = NewNumericEdit("edTesuryo", 50);

    auto* payment = new QGroupBox(QStringLiteral("振込先"));
    auto* paymentLayout = new QVBoxLayout(payment);
    paymentLayout->addWidget(Row({Caption(QStringLiteral("支給方法")), rbFurikomi, rbGenkin}));
    gbBank = new QGroupBox;
    gbBank->setObjectName(QStringLiteral("gbBank"));
    auto* bank = new QGridLayout(gbBank);
    bank->addWidget(Caption(QStringLiteral("金融機関名")), 0, 0);
    bank->addWidget(edKinyu, 0, 1);
    bank->addWidget(Caption(QStringLiteral("ﾌﾘｶﾞﾅ")), 0, 2);
    bank->addWidget(edKinyuF, 0, 3);
    bank->addWidget(Caption(QStringLiteral("支店名")), 1, 0);
    bank->addWidget(edSiten, 1, 1);
    bank->addWidget(Caption(QStringLiteral("ﾌﾘｶﾞﾅ")), 1, 2);
    bank->addWidget(edSitenF, 1, 3);
    bank->addWidget(Caption(QStringLiteral("口座種別")), 2, 0);
    bank->addWidget(Row({rbFutuu, rbTouza, rbChochi}), 2, 1);
    bank->addWidget(Caption(QStringLiteral("口座番号")), 3, 0);
    bank->addWidget(edKouzaNo, 3, 1);
    bank->addWidget(Caption(QStringLiteral("振込手数料")), 4, 0);
    bank->addWidget(edTesuryo, 4, 1);
    paymentLayout->addWidget(gbBank);

    auto* page = new QVBoxLayout(tsKihon);
    page->addWidget(basic);
    page->addWidget(payment);
    page->addStretch();
}

void TfmMembEdit::BuildPayPage() {
    tsSikyu = new QWidget;
    tsSikyu->setObjectName(QStringLiteral("tsSikyu"));
    pcEdit->addTab(tsSikyu, QStringLiteral("支給/控除/保険料"));

    auto label = [](const char* name) {
        auto* l = new QLabel;
        l->setObjectName(QString::fromLatin1(name));
        return l;
    };
    lbKihon = label("lbKihon");
    lbYakuTea = label("lbYakuTea");
    lbFamiTea = label("lbFamiTea");
    lbFutuTea = label("lbFutuTea");
    lbSinTea = label("lbSinTea");
    lbKyFuTea = label("lbKyFuTea");
    lbKySnTea = label("lbKySnTea");
    lbTuukin0 = label("lbTuukin0");
    lbTuukin1 = label("lbTuukin1");
    lbKekKojo = label("lbKekKojo");
    lbChiKojo = label("lbChiKojo");
    lbYukyu = label("lbYukyu");
    lbYukyu->setText(QStringLiteral("有休時支給額"));
    const char* teateNames[3] = {"lbFixTeate1", "lbFixTeate2", "lbFixTeate3"};
    const char* koujoNames[3] = {"lbFixKoujo1", "lbFixKoujo2", "lbFixKoujo3"};
    const char* teateEdits[3] = {"edTeate1", "edTeate2", "edTeate3"};
    const char* koujoEdits[3] = {"edKoujo1", "edKoujo2", "edKoujo3"};
    const char* chinginEdits[5] = {"edChingin1", "edChingin2", "edChingin3", "edChingin4", "edChingin5"};
    for (int i = 0; i < 3; ++i) {
        lbFixTeate[i] = label(teateNames[i]);
        lbFixKoujo[i] = label(koujoNames[i]);
    }

    // Tag 90 fields are seven-digit amounts, tag 70 fields six-digit amounts.
    for (int i = 0; i < 5; ++i) edChingin[i] = NewNumericEdit(chinginEdits[i], 90);
    edYakuin = NewNumericEdit("edYakuin", 90);
    edFamily = NewNumericEdit("edFamily", 90);
    edKoutuhi0 = NewNumericEdit("edKoutuhi0", 90);
    edKoutuhi1 = NewNumericEdit("edKoutuhi1", 90);
    for (int i = 0; i < 3; ++i) edTeate[i] = NewNumericEdit(teateEdits[i], 70);
    edYukyu = NewNumericEdit("edYukyu", 90);
    edKekkin = NewNumericEdit("edKekkin", 70);
    edChisou = NewNumericEdit("edChisou", 70);
    edJuumin6 = NewNumericEdit("edJuumin6", 70);
    edJuumin = NewNumericEdit("edJuumin", 70);
    for (int i = 0; i < 3; ++i) edKoujo[i] = NewNumericEdit(koujoEdits[i], 70);

    auto* pay = new QGroupBox(QStringLiteral("支給"));
    auto* payGrid = new QGridLayout(pay);
    // Grid rows follow this order; ApplyItemLabels sets most captions from Settings.ItemLabels on
    // every show.
    const std::pair<QLabel*, QLineEdit*> payRows[] = {
        {lbKihon, edChingin[0]},   {lbYakuTea, edYakuin},     {lbFamiTea, edFamily},     {lbFutuTea, edChingin[1]},
        {lbSinTea, edChingin[2]},  {lbKyFuTea, edChingin[3]}, {lbKySnTea, edChingin[4]}, {lbTuukin0, edKoutuhi0},
        {lbTuukin1, edKoutuhi1},   {lbFixTeate[0], edTeate[0]}, {lbFixTeate[1], edTeate[1]},
        {lbFixTeate[2], edTeate[2]}, {lbYukyu, edYukyu},
    };
    int row = 0;
    for (const auto& [caption, edit] : payRows) {
        payGrid->addWidget(caption, row, 0);
        payGrid->addWidget(edit, row++, 1);
    }

    auto* deduction = new QGroupBox(QStringLiteral("控除"));
    auto* deductionGrid = new QGridLayout(deduction);
    const std::pair<QLabel*, QLineEdit*> deductionRows[] = {
        {lbKekKojo, edKekkin},
        {lbChiKojo, edChisou},
        {Caption(QStringLiteral("住民税(6月)")), edJuumin6},
        {Caption(QStringLiteral("住民税(以外)")), edJuumin},
        {lbFixKoujo[0], edKoujo[0]},
        {lbFixKoujo[1], edKoujo[1]},
        {lbFixKoujo[2], edKoujo[2]},
    };
    row = 0;
    for (const auto& [caption, edit] : deductionRows) {
        deductionGrid->addWidget(caption, row, 0);
        deductionGrid->addWidget(edit, row++, 1);
    }

    cbKoyou = Check("cbKoyou", QStringLiteral("雇用保険対象者"));
    cbKenkou = Check("cbKenkou", QStringLiteral("健康保険対象者"));
    edKenhoRyo = NewNumericEdit("edKenhoRyo", 70);
    cbKaigo = Check("cbKaigo", QStringLiteral("介護保険料を徴収"));
    edKaigoRyo = NewNumericEdit("edKaigoRyo", 70);
    cbNenHoken = Check("cbNenHoken", QStringLiteral("厚生年金対象者"));
    edKoseiRyo = NewNumericEdit("edKoseiRyo", 70);
    cbNenKikin = Check("cbNenKikin", QStringLiteral("厚生年金基金加入"));
    edKakekin = NewNumericEdit("edKakekin", 70);
    // Created without a parent; the insurance grid reparents it when the button is added below.
    sbAutoSet = NamedButton(nullptr, "sbAutoSet", QStringLiteral("等級表から入力"));
    connect(sbAutoSet, &QPushButton::clicked, this, &TfmMembEdit::sbAutoSetClick);

    auto* insurance = new QGroupBox(QStringLiteral("保険"));
    auto* insuranceGrid = new QGridLayout(insurance);
    insuranceGrid->addWidget(cbKoyou, 0, 0);
    const std::tuple<QCheckBox*, QString, QLineEdit*> insuranceRows[] = {
        {cbKenkou, QStringLiteral("健康保険料"), edKenhoRyo},
        {cbKaigo, QStringLiteral("介護保険料"), edKaigoRyo},
        {cbNenHoken, QStringLiteral("厚生年金保険料"), edKoseiRyo},
        {cbNenKikin, QStringLiteral("掛け金"), edKakekin},
    };
    row = 1;
    for (const auto& [box, caption, edit] : insuranceRows) {
        insuranceGrid->addWidget(box, row, 0);
        insuranceGrid->addWidget(Caption(caption), row, 1);
        insuranceGrid->addWidget(edit, row++, 2);
    }
    // The button spans all three columns under the last insurance row.
    insuranceGrid->addWidget(sbAutoSet, row, 0, 1, 3);

    auto* right = new QVBoxLayout;
    right->addWidget(deduction);
    right->addWidget(insurance);
    right->addStretch();
    auto* page = new QHBoxLayout(tsSikyu);
    page->addWidget(pay);
    page->addLayout(right);
}

void TfmMembEdit::WatchInputs() {
    for (QWidget* control : findChildren<QWidget*>()) {
        // The editable combo's inner line edit is not watched; the combo itself is, and the
        // Backspace rule in InputKeyPress tests for it.
        if (qobject_cast<QLineEdit*>(control) && control->parentWidget() == cbKubun) continue;
        if (qobject_cast<QLineEdit*>(control) || qobject_cast<QComboBox*>(control) ||
            qobject_cast<QCheckBox*>(control) || qobject_cast<QRadioButton*>(control)) {
            control->installEventFilter(this);
        }
    }
    // Every text field counts its limit in the record's bytes: a double-byte character takes two.
    for (QLineEdit* edit : {edSyaCod, edSimei, edSimeiF, edBusyo, edKinyu, edKinyuF, edSiten, edSitenF}) {
        connect(edit, &QLineEdit::textChanged, this, [edit] { ClipEditToMaxBytes(edit); });
    }
    connect(cbKubun, &QComboBox::editTextChanged, this, [this] { ClipComboToMaxBytes(cbKubun); });
    connect(cbKeitai, &QComboBox::currentIndexChanged, this, &TfmMembEdit::cbKeitaiChange);
    connect(cbKenkou, &QCheckBox::toggled, this, &TfmMembEdit::cbKenkouClick);
    connect(cbKaigo, &QCheckBox::toggled, this, &TfmMembEdit::cbKaigoClick);
    connect(cbNenHoken, &QCheckBox::toggled, this, [this] { edKoseiRyo->setEnabled(cbNenHoken->isChecked()); });
    connect(cbNenKikin, &QCheckBox::toggled, this, [this] { edKakekin->setEnabled(cbNenKikin->isChecked()); });
    connect(rbFurikomi, &QRadioButton::toggled, this, &TfmMembEdit::rbFurikomiClick);
    connect(cbHide, &QCheckBox::toggled, this, &TfmMembEdit::cbHideClick);
}

// Pairs each amount field with the byte offset of its 32-bit Integer in TEmployeeRecord.
// LoadRecord and StoreRecord walk the same list, so a field added here is both shown and stored.
// The three fixed allowances and the three fixed deductions are consecutive Integers: edTeate[2]
// maps to FixedAllowance + 2 * 4 = FixedAllowance + 8.
std::vector<std::pair<QLineEdit*, size_t>> TfmMembEdit::AmountFields() const {
    std::vector<std::pair<QLineEdit*, size_t>> fields = {
        {edChingin[0], offsetof(TEmployeeRecord, BasicPay)},
        {edChingin[1], offsetof(TEmployeeRecord, NormalOvertimeRate)},
        {edChingin[2], offsetof(TEmployeeRecord, NightOvertimeRate)},
        {edChingin[3], offsetof(TEmployeeRecord, HolidayOvertimeRate)},
        {edChingin[4], offsetof(TEmployeeRecord, HolidayNightOvertimeRate)},
        {edKoutuhi0, offsetof(TEmployeeRecord, TaxFreeCommute)},
        {edKoutuhi1, offsetof(TEmployeeRecord, TaxableCommute)},
        {edJuumin6, offsetof(TEmployeeRecord, ResidentTaxJune)},
        {edJuumin, offsetof(TEmployeeRecord, ResidentTax)},
        {edYakuin, offsetof(TEmployeeRecord, PositionAllowance)},
        {edFamily, offsetof(TEmployeeRecord, FamilyAllowance)},
        {edYukyu, offsetof(TEmployeeRecord, PaidLeavePay)},
        {edKekkin, offsetof(TEmployeeRecord, AbsenceDeduction)},
        {edChisou, offsetof(TEmployeeRecord, LatenessDeduction)},
        {edKenhoRyo, offsetof(TEmployeeRecord, HealthPremium)},
        {edKaigoRyo, offsetof(TEmployeeRecord, CarePremium)},
        {edKoseiRyo, offsetof(TEmployeeRecord, PensionPremium)},
        {edKakekin, offsetof(TEmployeeRecord, PensionFundContribution)},
        {edTesuryo, offsetof(TEmployeeRecord, TransferFee)},
    };
    for (int i = 0; i < 3; ++i) {
        fields.emplace_back(edTeate[i], offsetof(TEmployeeRecord, FixedAllowance) + i * sizeof(int32_t));
        fields.emplace_back(edKoujo[i], offsetof(TEmployeeRecord, FixedDeduction) + i * sizeof(int32_t));
    }
    return fields;
}

QString TfmMembEdit::GetMemberKubunName(int slot) {
    // The :: prefix calls the free function of the same name, not this member again.
    return ::GetMemberKubunName(slot);
}

bool TfmMembEdit::AddMemberRecord(const TEmployeeRecord& record) {
    return ::AddMemberRecord(record);
}

// Showing and loading.

void TfmMembEdit::showEvent(QShowEvent* event) {
    QDialog::showEvent(event);
    if (!event->spontaneous()) FormShow();  // not when the window comes back from being minimised
}

void TfmMembEdit::FormShow() {
    // Stops a select-all still pending from an earlier show.
    SelectAllTimer.stop();
    ApplyItemLabels();
    // A new record starts from the defaults and template; sbBackNextDataClick(0) then shows
    // EditBuffer without moving.
    if (EditSlot < 0) LoadNewDefaults();
    sbBackNextDataClick(0);
    // cbHide keeps its state between shows, so the echo mode is set again to match it.
    cbHideClick();
    pcEdit->setCurrentWidget(tsKihon);
    UpdateAutoSetButton();
    edSimei->setFocus();
}

void TfmMembEdit::ApplyItemLabels() {
    const std::pair<QLabel*, int> labels[] = {
        {lbKihon, 16},   {lbYakuTea, 17}, {lbFamiTea, 18},     {lbFutuTea, 19},     {lbSinTea, 20},
        {lbKyFuTea, 21}, {lbKySnTea, 22}, {lbTuukin0, 23},     {lbTuukin1, 24},     {lbKekKojo, 25},
        {lbChiKojo, 26}, {lbFixTeate[0], 27}, {lbFixTeate[1], 28}, {lbFixTeate[2], 29},
        {lbFixKoujo[0], 33}, {lbFixKoujo[1], 34}, {lbFixKoujo[2], 35},
    };
    // The numbers index Settings.ItemLabels, so a changed label appears the next time the dialog
    // is shown.
    for (const auto& [label, n] : labels) label->setText(Settings.ItemLabels[n]);
}

void TfmMembEdit::LoadNewDefaults() {
    EditBuffer = NewMemberDefaults();
    QString error;
    // On a failed read the error is shown, and editing goes on with EditBuffer as ReadNewBase left
    // it.
    if (!ReadNewBase(EditBuffer, error)) MessageDlg(error, mtError, mbOK);
}

void TfmMembEdit::ShowText(QLineEdit* field, const QString& text) {
    // A formatted amount may be longer than the digits the field takes; the field must still show it whole.
    field->setMaxLength(std::max(field->property("BaseMaxLength").toInt(), static_cast<int>(text.size())));
    field->setText(text);
}

void TfmMembEdit::ShowAmount(QLineEdit* field, double value) {
    // The tens digit of the tag goes to FormatAmount: 70 gives 7, 90 gives 9, 50 gives 5 and 20
    // gives 2.
    ShowText(field, FormatAmount(EditTag(field) / 10, value));
}

void TfmMembEdit::LoadRecord(int slot) {
    // Slot 0 or a negative slot keeps EditBuffer as already set, such as the new-record defaults.
    if (slot > 0) EditBuffer = Employees[slot];
    TEmployeeRecord& record = EditBuffer;
    const int kubunIndex = ShownCategoryIndex(record);
    // This snapshot is what sbBackNextDataClick compares the stored controls against before it
    // allows a move.
    EditOriginal = EditBuffer;

    edSyaCod->setText(record.Code.text());
    edSimei->setText(record.Name.text());
    edSimeiF->setText(record.Kana.text());
    edBusyo->setText(record.Department.text());
    // BirthYear 0 means no date, so the era box and the three fields are left empty.
    if (record.BirthYear != 0) {
        // Era numbers are 1-based and the combo index 0-based, so era 1 is item 0.
        cbBirthG->setCurrentIndex(record.BirthEra - 1);
        ShowText(edBirthY, TwoDigits(record.BirthYear));
        ShowText(edBirthM, TwoDigits(record.BirthMonth));
        ShowText(edBirthD, TwoDigits(record.BirthDay));
    } else {
        cbBirthG->setCurrentIndex(-1);
        edBirthY->clear();
        edBirthM->clear();
        edBirthD->clear();
    }
    // The index is set first and the free text second, so a category that is not a list item still
    // shows.
    cbKubun->setCurrentIndex(kubunIndex);
    cbKubun->setEditText(record.CategoryText.text());
    cbKeitai->setCurrentIndex(record.PayType - 1);
    cbSyugyo->setCurrentIndex(record.Status - 1);
    rbZeigaku0->setChecked(record.TaxColumn == 0);
    rbZeigaku1->setChecked(record.TaxColumn != 0);
    // Only 1 means cash; any other value shows transfer.
    rbGenkin->setChecked(record.PayInCash == 1);
    rbFurikomi->setChecked(record.PayInCash != 1);
    ShowText(edFuyou, TwoDigits(record.Dependants));
    ShowText(edSinzoku, TwoDigits(record.TaxDependants));
    for (const auto& [edit, offset] : AmountFields()) ShowAmount(edit, IntAt(record, offset));
    cbKoyou->setChecked(record.EmploymentInsured);
    cbKenkou->setChecked(record.HealthInsured);
    cbKaigo->setChecked(record.CareInsured);
    cbNenHoken->setChecked(record.PensionInsured);
    cbNenKikin->setChecked(record.PensionFundMember);
    edKinyu->setText(record.BankName.text());
    edKinyuF->setText(record.BankKana.text());
    edSiten->setText(record.BranchName.text());
    edSitenF->setText(record.BranchKana.text());
    // Type 1 checks rbTouza, 2 checks rbChochi, and every other value checks rbFutuu.
    rbTouza->setChecked(record.AccountType == 1);
    rbChochi->setChecked(record.AccountType == 2);
    rbFutuu->setChecked(record.AccountType != 1 && record.AccountType != 2);
    edKouzaNo->setText(record.AccountNumber.text());
    edMyNo->setText(MyNumberText(record.MyNumber));

    // The setChecked calls above emit nothing when a state is unchanged, so the dependent enables
    // are applied here directly.
    cbKeitaiChange();
    cbKenkouClick();
    edKoseiRyo->setEnabled(cbNenHoken->isChecked());
    edKakekin->setEnabled(cbNenKikin->isChecked());
    rbFurikomiClick();
}

void TfmMembEdit::StoreRecord(TEmployeeRecord& record) {
    // A record without an Id is new: it is zeroed so that fields with no control start empty, and
    // it gets an Id from the current time.
    if (record.Id.isEmpty()) {
        std::memset(&record, 0, sizeof record);
        record.Id.setText(NewEmployeeId(QDateTime::currentDateTime()));
    }
    record.Code.setText(TrimmedEntry(edSyaCod->text()));
    record.Name.setText(TrimmedEntry(edSimei->text()));
    record.Kana.setText(TrimmedEntry(edSimeiF->text()));
    record.Department.setText(TrimmedEntry(edBusyo->text()));

    // No era chosen (index -1) is passed on as 0.
    StoreBirthDate(record, cbBirthG->currentIndex() + 1, ParseIntStripped(edBirthY->text()),
                   ParseIntStripped(edBirthM->text()), ParseIntStripped(edBirthD->text()));
    StoreCategory(record, cbKubun->currentText());
    record.PayType = static_cast<uint8_t>(cbKeitai->currentIndex() + 1);
    record.Status = static_cast<uint8_t>(cbSyugyo->currentIndex() + 1);
    record.TaxColumn = rbZeigaku0->isChecked() ? 0 : 1;
    record.PayInCash = rbGenkin->isChecked() ? 1 : 0;
    record.Dependants = ParseIntStripped(edFuyou->text());
    record.TaxDependants = ParseIntStripped(edSinzoku->text());
    // Callers catch EConvertError around StoreRecord and pass it a copy or a scratch record, so a
    // store that stops midway never leaves EditBuffer half-written.
    for (const auto& [edit, offset] : AmountFields()) SetIntAt(record, offset, ParseIntTrimmed(edit->text()));
    // The reserved areas are zeroed on every store.
    std::memset(record.Reserved176, 0, sizeof record.Reserved176);

    record.EmploymentInsured = cbKoyou->isChecked();
    record.HealthInsured = cbKenkou->isChecked();
    record.CareInsured = cbKaigo->isChecked();
    record.PensionInsured = cbNenHoken->isChecked();
    record.PensionFundMember = cbNenKikin->isChecked();
    record.BankName.setText(edKinyu->text());
    record.BankKana.setText(edKinyuF->text());
    record.BranchName.setText(edSiten->text());
    record.BranchKana.setText(edSitenF->text());
    record.AccountType = rbTouza->isChecked() ? 1 : rbChochi->isChecked() ? 2 : 0;
    record.AccountNumber.setText(edKouzaNo->text());
    // The grade comes from dialog state rather than a control: it is set on load and by the grade
    // table dialog.
    record.HealthGrade = static_cast<uint16_t>(SelGrade);
    record.MyNumber = ParseMyNumber(edMyNo->text());
    std::memset(record.Reserved532, 0, sizeof record.Reserved532);
}

// Moving between records.

void TfmMembEdit::sbBackNextDataClick(int tag) {
    // Before a move, the controls are stored into a copy and compared byte for byte with the
    // record as loaded; any difference blocks the move, so that unsaved edits are not dropped by
    // loading another record.
    if (tag != 0) {
        TEmployeeRecord shown = EditBuffer;
        try {
            StoreRecord(shown);
        } catch (const EConvertError& error) {
            MessageDlg(error.text(), mtError, mbOK);
            return;
        }
        EditBuffer = shown;
        if (std::memcmp(&EditBuffer, &EditOriginal, sizeof EditBuffer) != 0) {
            MessageDlg(QStringLiteral("データ内容に変更がある場合は出来ません。"), mtWarning, mbOK);
            return;
        }
        // Moves by one slot; the buttons and the PageUp/PageDown keys only act where
        // UpdateNavigationButtons enabled the matching button.
        EditSlot += tag;
    }
    UpdateNavigationButtons();
    LoadRecord(EditSlot);
    // The grade that the grade dialog preselects follows the loaded record.
    SelGrade = EditBuffer.HealthGrade;
    // Only a real move restores the focus; on show, FormShow sets it.
    if (tag != 0) FocusLastInput();
}

void TfmMembEdit::UpdateNavigationButtons() {
    // Back needs a slot above 1, and Next needs a valid slot whose successor is in use; a new
    // record (EditSlot < 0) enables neither. With SlotCount 100 and slot 100, Next stays off, and
    // slot 101 is never tested.
    sbBack->setEnabled(EditSlot > 1);
    sbNext->setEnabled(EditSlot >= 1 && EditSlot <= SlotCount - 1 && IsSlotInUse(EditSlot + 1));
}

void TfmMembEdit::FocusLastInput() {
    if (LastFocusedInput != nullptr && LastFocusedInput->isEnabled()) {
        LastFocusedInput->setFocus();
    } else {
        edSimei->setFocus();
    }
}

// OK and cancel.

void TfmMembEdit::bbOkClick() {
    // Name, My Number and code are checked before anything is stored, and the first failing field
    // gets the focus on the basic tab.
    const TMemberCheck check = CheckMemberEntry(edSimei->text(), edMyNo->text(), edSyaCod->text(), EditBuffer.Id);
    if (check.Field != TMemberField::None) {
        MessageDlg(check.Message, mtError, mbOK);
        QWidget* field = check.Field == TMemberField::Name       ? edSimei
                         : check.Field == TMemberField::MyNumber ? edMyNo
                                                                 : edSyaCod;
        pcEdit->setCurrentWidget(tsKihon);
        field->setFocus();
        return;
    }
    // Stored into a copy, so that a refused entry leaves EditBuffer as it was.
    TEmployeeRecord stored = EditBuffer;
    try {
        if (!BirthDateAccepted()) return;
        StoreRecord(stored);
    } catch (const EConvertError& error) {
        MessageDlg(error.text(), mtError, mbOK);
        return;
    }
    if (EditSlot < 0) {
        // A negative slot appends a new record; when that fails, the dialog stays open with the
        // entry intact.
        if (!::AddMemberRecord(stored)) {
            // Every slot is in use: the entry stays on the screen rather than being lost.
            MessageDlg(QStringLiteral("社員情報の登録上限に達したので中断します。"), mtWarning, mbOK);
            return;
        }
    } else {
        // An existing record is overwritten at its own slot.
        Employees[EditSlot] = stored;
    }
    // EditBuffer holds the saved record once the dialog closes.
    EditBuffer = stored;
    done(mrOk);
}

bool TfmMembEdit::BirthDateAccepted() {
    const TDateRefusal refusal =
        BirthDateRefusal(cbBirthG->currentIndex() + 1, ParseIntStripped(edBirthY->text()),
                         ParseIntStripped(edBirthM->text()), ParseIntStripped(edBirthD->text()));
    // Part None means the date is accepted; otherwise the refused part gets the focus.
    if (refusal.Part == TDatePart::None) return true;
    MessageDlg(refusal.Message, mtError, mbOK);
    pcEdit->setCurrentWidget(tsKihon);
    BirthDatePart(refusal.Part)->setFocus();
    return false;
}

QWidget* TfmMembEdit::BirthDatePart(TDatePart part) const {
    switch (part) {
    // With no era chosen, the era box takes the focus instead of the year field.
    case TDatePart::Year: return cbBirthG->currentIndex() < 0 ? static_cast<QWidget*>(cbBirthG) : edBirthY;
    case TDatePart::Month: return edBirthM;
    // Covers the day and any other part.
    default: return edBirthD;
    }
}

void TfmMembEdit::bbCancelClick() {
    done(mrCancel);
}

void TfmMembEdit::reject() {
    bbCancelClick();
}

// Every way out stops the select-all timer. Moving the focus to edSimei first gives a numeric
// field that still has the focus its focus-out reformatting before the dialog closes.
void TfmMembEdit::done(int result) {
    SelectAllTimer.stop();
    edSimei->setFocus();
    QDialog::done(result);
}

// The template, the grade table and the calculator.

void TfmMembEdit::sbNewBaseClick() {
    // Yes stores the current entry as the template for new records. No, after a second
    // confirmation, deletes the template. Cancel does nothing.
    const int answer = MessageDlg(
        QStringLiteral("現在の入力内容を新規作成時の基本に設定します。\r( ｢いいえ｣を選択すると基本設定を解除します)"),
        mtConfirmation, mbYesNoCancel);
    QString error;
    if (answer == mrYes) {
        TEmployeeRecord base;
        std::memset(&base, 0, sizeof base);
        try {
            if (!BirthDateAccepted()) return;
            StoreRecord(base);
        } catch (const EConvertError& convertError) {
            MessageDlg(convertError.text(), mtError, mbOK);
            return;
        }
        if (WriteNewBase(base, error)) {
            ShowNotice(this, QStringLiteral("新規作成時の基本にしました。"));
        } else {
            MessageDlg(error, mtError, mbOK);
        }
    } else if (answer == mrNo &&
               MessageDlg(QStringLiteral("新規作成時の基本設定を解除します。"), mtConfirmation, mbYesNo) == mrYes) {
        if (DeleteNewBase(error)) {
            // Only a new record is reloaded, and it now shows the plain defaults.
            if (EditSlot < 0) {
                LoadNewDefaults();
                LoadRecord(EditSlot);
            }
            ShowNotice(this, QStringLiteral("基本に設定を解除しました。"));
        } else {
            MessageDlg(error, mtError, mbOK);
        }
    }
    FocusLastInput();
}

void TfmMembEdit::sbAutoSetClick() {
    FocusLastInput();
    // After a Yes, GradeConfirmPending stays false, so later clicks open the table without asking
    // again.
    if (GradeConfirmPending) {
        if (MessageDlg(QStringLiteral("健康保険等級表から健康･介護･厚生年金保険料と\r厚生年金基金の掛け金をセットします。"),
                       mtConfirmation, mbYesNo) != mrYes) {
            return;
        }
        GradeConfirmPending = false;
    }
    // The table dialog preselects the current grade; on OK its choice becomes SelGrade, and the
    // four premium fields are filled from it.
    Created(fmKenhoHyo)->SelGrade = SelGrade;
    if (fmKenhoHyo->exec() != mrOk) return;
    SelGrade = fmKenhoHyo->SelGrade;
    SetPremiumsOfGrade(SelGrade);
}

void TfmMembEdit::SetPremiumsOfGrade(int grade) {
    // Grade 0 (none), or one beyond the table, leaves the premium fields as they are.
    if (grade < 1 || grade > HealthGradeTable.GradeCount) return;
    const TMonthlyPremiums premiums = PremiumsOfGrade(HealthGradeTable, grade, PeriodHeader);
    ShowAmount(edKenhoRyo, premiums.Health);
    ShowAmount(edKaigoRyo, premiums.Care);
    ShowAmount(edKoseiRyo, premiums.Pension);
    ShowAmount(edKakekin, premiums.PensionFund);
}

void TfmMembEdit::sbCalculatorClick() {
    double value = 0;
    // The result is cut toward zero before it goes into the last numeric field entered: 1234.9
    // shows as 1234 and -2.5 as -2.
    if (RunCalculator(this, value) && LastNumericEdit != nullptr) ShowAmount(LastNumericEdit, std::trunc(value));
    if (LastNumericEdit != nullptr) LastNumericEdit->setFocus();
}

void TfmMembEdit::UpdateAutoSetButton() {
    // Runs on every tab change and on show, so the button works only while the pay tab is current.
    sbAutoSet->setEnabled(pcEdit->currentWidget() == tsSikyu);
}

// Rules of the pay type, the insurance switches and the payment method.

void TfmMembEdit::cbKeitaiChange() {
    // Pay type index 0, 1 or 2 picks the caption of the first pay field, and -1 leaves it
    // unchanged; 1 and 2 (day or hour) also enable the paid-leave amount.
    static const char* const captions[] = {"基本給", "日給", "時給"};
    const int index = cbKeitai->currentIndex();
    if (index >= 0 && index < 3) lbKihon->setText(QString::fromUtf8(captions[index]));
    const bool byDayOrHour = index == 1 || index == 2;
    lbYukyu->setEnabled(byDayOrHour);
    edYukyu->setEnabled(byDayOrHour);
}

void TfmMembEdit::cbKenkouClick() {
    const bool health = cbKenkou->isChecked();
    // Care cannot stay on without health. Unchecking care emits toggled and runs cbKaigoClick; the
    // direct call below covers the case where care was already off.
    if (!health) cbKaigo->setChecked(false);
    edKenhoRyo->setEnabled(health);
    cbKaigo->setEnabled(health);
    cbKaigoClick();
}

void TfmMembEdit::cbKaigoClick() {
    // The care amount needs both boxes checked.
    edKaigoRyo->setEnabled(cbKenkou->isChecked() && cbKaigo->isChecked());
}

void TfmMembEdit::rbFurikomiClick() {
    // Paying in cash disables the whole bank group.
    gbBank->setEnabled(rbFurikomi->isChecked());
}

void TfmMembEdit::cbHideClick() {
    edMyNo->setEchoMode(cbHide->isChecked() ? QLineEdit::Password : QLineEdit::Normal);
}

// Input handling of the fields.

bool TfmMembEdit::eventFilter(QObject* watched, QEvent* event) {
    auto* control = qobject_cast<QWidget*>(watched);
    if (control != nullptr) {
        switch (event->type()) {
        case QEvent::FocusIn: InputEnter(control); break;
        case QEvent::FocusOut: {
            // Only leaving the field counts, not another window or a pop-up taking the focus for a while.
            const Qt::FocusReason reason = static_cast<QFocusEvent*>(event)->reason();
            auto* edit = qobject_cast<QLineEdit*>(control);
            // edMyNo and text fields with tag 0 are not reformatted.
            if (edit != nullptr && edit != edMyNo && EditTag(edit) != 0 && reason != Qt::ActiveWindowFocusReason &&
                reason != Qt::PopupFocusReason) {
                NumericEditExit(edit);
            }
            break;
        }
        case QEvent::KeyPress:
            if (InputKeyPress(control, static_cast<QKeyEvent*>(event))) return true;
            break;
        default:
            // Pastes by the menu or the mouse, dropped text and the input method's text.
            if (QLineEdit* digits = DigitsOnlyEdit(control);
                digits != nullptr && FilterCheckedEntry(digits, event, IsAsciiDigit, Settings.InputOverN)) {
                return true;
            }
            break;
        }
    }
    return QDialog::eventFilter(watched, event);
}

void TfmMembEdit::InputEnter(QWidget* control) {
    // My Number never becomes the last input or the calculator's target, and it leaves the
    // calculator button as it was.
    if (control == edMyNo) return;
    LastFocusedInput = control;
    auto* edit = qobject_cast<QLineEdit*>(control);
    if (edit == nullptr || EditTag(edit) == 0) {
        sbCalculator->setEnabled(false);
        return;
    }
    LastNumericEdit = edit;
    const int tag = EditTag(edit);
    const int length = static_cast<int>(edit->text().size());
    // A shown amount of 7 or 9 characters (six digits with one separator, or seven with two) fixes
    // the limit at that length; the textChanged hook in NewNumericEdit restores the base limit
    // once the text drops below three characters.
    if ((tag == 70 || tag == 90) && (length == 7 || length == 9)) edit->setMaxLength(length);
    if (Settings.AutoSelect) SelectAllTimer.start(edit);
    // Two-character fields such as tag 20 counts get no calculator.
    sbCalculator->setEnabled(edit->maxLength() > 2);
}

void TfmMembEdit::NumericEditExit(QLineEdit* field) {
    int value = 0;
    try {
        // On a conversion error the message is shown, and the field is reset to 0.
        value = ParseIntTrimmed(ValidateNumericEdit(field));
    } catch (const EConvertError& error) {
        MessageDlg(error.text(), mtError, mbOK);
    }
    // The base limit is restored before formatting; ShowText widens it again if the formatted text
    // needs more room.
    field->setMaxLength(field->property("BaseMaxLength").toInt());
    ShowAmount(field, value);
}

bool TfmMembEdit::InputKeyPress(QWidget* control, QKeyEvent* key) {
    const int code = key->key();
    if (IsEnterKey(key)) {
        // Enter moves to the next field instead of pressing a button.
        focusNextChild();
        return true;
    }
    // PageDown goes back and PageUp goes forward, each only while the matching button is enabled.
    if (code == Qt::Key_PageDown && sbBack->isEnabled()) {
        sbBackNextDataClick(-1);
        return true;
    }
    if (code == Qt::Key_PageUp && sbNext->isEnabled()) {
        sbBackNextDataClick(+1);
        return true;
    }
    auto* edit = qobject_cast<QLineEdit*>(control);
    if (edit != nullptr && ClearOnCtrlDelete(edit, key)) return true;
    if (control == cbKubun && code == Qt::Key_Backspace) {
        MessageDlg(QStringLiteral("この項目ではBackSpaceキーは使用できません。\rDeleteキーで編集を行って下さい。"),
                   mtInformation, mbOK);
        return true;
    }
    // A key the filter does not consume returns false and reaches the field as usual.
    if (QLineEdit* digits = DigitsOnlyEdit(control)) return FilterCheckedEntry(digits, key, IsAsciiDigit, Settings.InputOverN);
    return false;
}

QLineEdit* TfmMembEdit::DigitsOnlyEdit(QWidget* control) const {
    auto* edit = qobject_cast<QLineEdit*>(control);
    // edMyNo and any field whose base limit is nine or less take digits only; longer fields, such
    // as the 10-character code or the names, take any text.
    if (edit == nullptr || (edit != edMyNo && edit->property("BaseMaxLength").toInt() > 9)) return nullptr;
    return edit;
}

// A negative slot adds a record and any other slot edits that one; only an OK result is logged, as
// added or updated.
int ExecuteMembEdit(int slot) {
    Created(fmMembEdit)->EditSlot = slot;
    const int result = fmMembEdit->exec();
    if (result == mrOk) WriteSystemLog(slot < 0 ? slMemberAdded : slMemberUpdated);
    return result;
}
