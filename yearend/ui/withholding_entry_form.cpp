/*
 * Runs the dialog in which one employee's withholding record is viewed, typed and recalculated,
 * one slot at a time. The factories make each field and give it a kind tag (amount, count or date
 * part) and a typed limit. WatchInputs hooks every input control into eventFilter, which sends
 * focus-in, focus-out and key presses to handlers that scroll, restrict typing, check dates and
 * reformat numbers. Moving to another slot and closing both save the shown record through
 * TrySaveRecord and stay put when it fails. ShowSharedFields and StoreSharedFields copy between
 * the widgets and either record format, and btAutoCalcClick saves, totals, calculates and reloads
 * the slot.
 */
#include "yearend/ui/withholding_entry_form.h"

#include "platform/core/cp932.h"
#include "platform/ui/input_method.h"
#include "platform/ui/message_dlg.h"
#include "shared/core/entry.h"
#include "shared/ui/checked_entry.h"
#include "shared/ui/fm_calc.h"
#include "shared/ui/fm_notice.h"
#include "shared/ui/named_controls.h"
#include "shared/core/period_data.h"
#include "shared/core/year_file.h"
#include "yearend/core/entry_texts.h"
#include "platform/core/era.h"
#include "yearend/core/postal_code.h"
#include "yearend/core/withholding_records.h"
#include "yearend/core/withholding_settings.h"
#include "yearend/core/yearend_calc.h"
#include "yearend/ui/small_forms.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QFocusEvent>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QVBoxLayout>
#include <QPushButton>
#include <QScreen>
#include <QScrollArea>
#include <QShowEvent>
#include <QStyle>
#include <QTimer>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <utility>
#include <vector>

namespace {

constexpr int DigitFilterLength = 9;  // fields up to this many characters take digits only
constexpr int NameCharacters = 8;     // of a name or department of 16 bytes
constexpr QSize WindowFrame(16, 40);  // a window's title bar and borders, about

// Exactly one character that is not a control code: anything below 0x20, or DEL, is rejected, so
// Enter, Tab and Backspace never count as typed.
bool IsTypedCharacter(const QString& text) {
    return text.size() == 1 && text.at(0).unicode() >= 0x20 && text.at(0).unicode() != 0x7F;
}

bool IsAsciiDigit(QChar c) {
    return c >= QLatin1Char('0') && c <= QLatin1Char('9');
}

// The typed limit of a field (its Delphi MaxLength); an amount shows more characters than can be typed.
int TypedLimit(const QLineEdit* field) {
    // Reads the property that NewEdit stores, because ShowText may widen maxLength past it. A
    // field that lacks the property gives 0.
    return field->property("BaseMaxLength").toInt();
}

}  // namespace

TWithholdingEntryForm::TWithholdingEntryForm(QWidget* parent) : QDialog(parent) {
    setWindowTitle(QStringLiteral("源泉徴収データの入力"));
}

// Factories.

QLineEdit* TWithholdingEntryForm::NewEdit(const char* name, int maxLength, int tag) {
    // maxLength is also copied to BaseMaxLength, since ShowText later widens maxLength. A tag of 0
    // leaves the field untagged, and untagged fields get no calculator, no numeric exit handling
    // and no closed input method from WatchInputs.
    auto* edit = new QLineEdit(this);
    edit->setObjectName(QString::fromLatin1(name));
    edit->setMaxLength(maxLength);
    edit->setProperty("BaseMaxLength", maxLength);
    if (tag != 0) SetEditTag(edit, tag);
    return edit;
}

QLineEdit* TWithholdingEntryForm::NewAmount(const char* name) {
    // Amounts are typed up to AmountTypedLength characters but shown formatted. ShowAmount passes
    // their tag divided by 10 to FormatAmount.
    QLineEdit* edit = NewEdit(name, AmountTypedLength, AmountTag);
    edit->setAlignment(Qt::AlignRight);
    edit->setFixedWidth(96);
    return edit;
}

QLineEdit* TWithholdingEntryForm::NewCount(const char* name) {
    // One typed character, so a count runs from 0 to 9.
    QLineEdit* edit = NewEdit(name, 1, CountTag);
    edit->setAlignment(Qt::AlignRight);
    edit->setFixedWidth(28);
    return edit;
}

QLineEdit* TWithholdingEntryForm::NewDatePart(const char* name) {
    QLineEdit* edit = NewEdit(name, 2, DatePartTag);
    edit->setAlignment(Qt::AlignRight);
    edit->setFixedWidth(32);
    return edit;
}

QCheckBox* TWithholdingEntryForm::NewCheck(const char* name, const QString& caption) {
    auto* box = new QCheckBox(caption, this);
    box->setObjectName(QString::fromLatin1(name));
    return box;
}

QComboBox* TWithholdingEntryForm::NewList(const char* name, const QStringList& items) {
    auto* box = new QComboBox(this);
    box->setObjectName(QString::fromLatin1(name));
    box->addItems(items);
    return box;
}

// InputItemEnter reads this property and closes the input method whenever one of these fields
// gains focus.
void TWithholdingEntryForm::CloseImeOn(std::initializer_list<QWidget*> fields) {
    for (QWidget* field : fields) field->setProperty("ImeClosed", true);
}

void TWithholdingEntryForm::ClipWhileTyping(QLineEdit* field) {
    // textChanged also fires for setText, so a text shown from the record is clipped as well as a
    // typed one.
    connect(field, &QLineEdit::textChanged, this, [field] { ClipEditToMaxBytes(field); });
}

void TWithholdingEntryForm::CreateCommonControls() {
    // The name, the department and the status keep their widths whatever they show, and so does the form.
    auto panel = [this](const char* name) {
        auto* label = new QLabel(this);
        label->setObjectName(QString::fromLatin1(name));
        label->setFrameShape(QFrame::Panel);
        label->setFrameShadow(QFrame::Sunken);
        // The text width is NameCharacters repeats of a single character. Adding the frame on both
        // sides, the margins and 4 spare pixels gives the fixed width, never less than 140.
        const int longest = label->fontMetrics().horizontalAdvance(QString(NameCharacters, QChar(0x6F22)));
        label->setFixedWidth(std::max(140, longest + 2 * label->frameWidth() + 2 * label->margin() + 4));
        return label;
    };
    pnSimei = panel("pnSimei");
    pnBusyo = panel("pnBusyo");
    lbStatus = new QLabel(this);
    lbStatus->setObjectName(QStringLiteral("lbStatus"));
    // The status label is fixed to the widest of the four status texts, so changing the status
    // never moves the layout.
    int widestStatus = 0;
    for (const QString& status : {EntryStatusText(true, wsUnprocessed), EntryStatusText(false, wsUnprocessed),
                                  EntryStatusText(false, wsCalculated), EntryStatusText(false, wsNotAdjusted)}) {
        widestStatus = std::max(widestStatus, lbStatus->fontMetrics().horizontalAdvance(status));
    }
    lbStatus->setFixedWidth(widestStatus + 4);

    edYubinNo = NewEdit("edYubinNo", 8);
    edJukyuNo = NewEdit("edJukyuNo", 8);
    edSiharai = NewAmount("edSiharai");
    edChousyu = NewAmount("edChousyu");
    edChousyu->setToolTip(QStringLiteral("給与処理で徴収した税額"));
    edSyoKouGak = NewAmount("edSyoKouGak");
    edKouGakKei = NewAmount("edKouGakKei");
    edGensenGak = NewAmount("edGensenGak");
    edHaiTokGak = NewAmount("edHaiTokGak");
    edSyahoGaku = NewAmount("edSyahoGaku");
    edSeihoGaku = NewAmount("edSeihoGaku");
    edJisinGaku = NewAmount("edJisinGaku");
    edJutakGaku = NewAmount("edJutakGaku");
    edHaiSyotok = NewAmount("edHaiSyotok");
    edSeimeiN = NewAmount("edSeimeiN");
    edSeimeiO = NewAmount("edSeimeiO");
    edKaigoiryo = NewAmount("edKaigoiryo");
    edNenkinN = NewAmount("edNenkinN");
    edNenkinO = NewAmount("edNenkinO");
    edChoSonGak = NewAmount("edChoSonGak");
    const char* fuyoNames[7] = {"edFuyoKazu1", "edFuyoKazu2", "edFuyoKazu3", "edFuyoKazu4",
                                "edFuyoKazu5", "edFuyoKazu6", "edFuyoKazu7"};
    // Indices 0 to 6 follow the dependant counts in ShowSharedFields and StoreSharedFields, and
    // indices 1, 4 and 6 are painted as secondary-payer fields.
    for (int i = 0; i < 7; ++i) edFuyoKazu[i] = NewCount(fuyoNames[i]);
    const char* syouNames[3] = {"edSyouKazu1", "edSyouKazu2", "edSyouKazu3"};
    for (int i = 0; i < 3; ++i) edSyouKazu[i] = NewCount(syouNames[i]);
    edUnder16 = NewCount("edUnder16");

    const char* taisyouNames[11] = {"cbTaisyou1", "cbTaisyou2", "cbTaisyou3", "cbTaisyou4", "cbTaisyou5", "cbTaisyou6",
                                    "cbTaisyou7", "cbTaisyou8", "cbTaisyou9", "cbTaisyou10", "cbTaisyou11"};
    const QString taisyouCaptions[11] = {
        QStringLiteral("未成年者"), QStringLiteral("乙欄"),     QStringLiteral("特別"),     QStringLiteral("その他"),
        QStringLiteral("一般"),     QStringLiteral("特別"),     QStringLiteral("寡夫"),     QStringLiteral("勤労学生"),
        QStringLiteral("死亡退職"), QStringLiteral("災害者"),   QStringLiteral("外国人"),
    };
    for (int i = 0; i < 11; ++i) cbTaisyou[i] = NewCheck(taisyouNames[i], taisyouCaptions[i]);
    cbTaisyou[1]->setEnabled(false);  // 乙欄 follows the employee's tax column
    cbSyusyoku = NewCheck("cbSyusyoku", QStringLiteral("就職"));
    cbTaisyoku = NewCheck("cbTaisyoku", QStringLiteral("退職"));
    edSyuTaiY = NewDatePart("edSyuTaiY");
    edSyuTaiM = NewDatePart("edSyuTaiM");
    edSyuTaiD = NewDatePart("edSyuTaiD");
    cbGengou = NewList("cbGengou", EraNamesByIndex());
    edSeinenY = NewDatePart("edSeinenY");
    edSeinenM = NewDatePart("edSeinenM");
    edSeinenD = NewDatePart("edSeinenD");

    sbBackData = NamedButton(this, "sbBackData", QStringLiteral("前のデータ"));
    sbNextData = NamedButton(this, "sbNextData", QStringLiteral("次のデータ"));
    btAutoCalc = NamedButton(this, "btAutoCalc", QStringLiteral("自動計算"));
    sbManual = NamedButton(this, "sbManual", QStringLiteral("修正ON/OFF"));
    sbCalculator = NamedButton(this, "sbCalculator", QStringLiteral("電卓起動"));
    btCancel = NamedButton(this, "btCancel", QStringLiteral("戻　る"));
    // Clicking these buttons does not take the focus. The field being edited keeps it, and
    // LastInputEdit still names that field when sbManualClick or sbCalculatorClick runs.
    for (QPushButton* tool : {sbBackData, sbNextData, sbManual, sbCalculator}) tool->setFocusPolicy(Qt::NoFocus);
    // Both buttons start disabled. InputItemEnter enables them to match the field that gains
    // focus.
    sbManual->setEnabled(false);
    sbCalculator->setEnabled(false);
    // The tag is the slot step: -1 and +1 save and move, while 0 (from FormShow) only reloads.
    connect(sbBackData, &QPushButton::clicked, this, [this] { sbBackNextDataClick(-1); });
    connect(sbNextData, &QPushButton::clicked, this, [this] { sbBackNextDataClick(+1); });
    connect(btAutoCalc, &QPushButton::clicked, this, &TWithholdingEntryForm::btAutoCalcClick);
    connect(sbManual, &QPushButton::clicked, this, &TWithholdingEntryForm::sbManualClick);
    connect(sbCalculator, &QPushButton::clicked, this, &TWithholdingEntryForm::sbCalculatorClick);
    // reject leads to done, which saves the shown record before closing.
    connect(btCancel, &QPushButton::clicked, this, &TWithholdingEntryForm::reject);

    // These two boxes exclude each other: cbHonSyogaiClick unchecks the other one when either is
    // checked.
    for (QCheckBox* box : {cbTaisyou[2], cbTaisyou[3]}) {
        connect(box, &QCheckBox::clicked, this, [this, box] { cbHonSyogaiClick(box); });
    }
    for (QCheckBox* box : {cbTaisyou[4], cbTaisyou[5], cbTaisyou[6]}) {
        connect(box, &QCheckBox::clicked, this, [this, box] { cbKafuClick(box); });
    }
    // Hired and retired exclude each other, and they decide whether the hire/retire date can be
    // typed.
    for (QCheckBox* box : {cbSyusyoku, cbTaisyoku}) {
        connect(box, &QCheckBox::clicked, this, [this, box] { cbSyuTaisyokuClick(box); });
    }
    for (QLineEdit* inner : {edFuyoKazu[2], edSyouKazu[0]}) {
        connect(inner, &QLineEdit::textEdited, this, [this, inner] { InnerCountEdited(inner); });
    }
    // The postal code and recipient number take no input method.
    CloseImeOn({edYubinNo, edJukyuNo});
}

void TWithholdingEntryForm::CreateAddressFields(int furiganaLength) {
    edJusyo1 = NewEdit("edJusyo1", 32);
    edJusyo2 = NewEdit("edJusyo2", 32);
    edYakusyoku = NewEdit("edYakusyoku", 16);
    // The kana field's length comes from the caller. Unlike the three text fields below, it is not
    // clipped while typing.
    edFurigana = NewEdit("edFurigana", furiganaLength);
    RequestHalfWidthKatakana(edFurigana);
    for (QLineEdit* text : {edJusyo1, edJusyo2, edYakusyoku}) ClipWhileTyping(text);
}

void TWithholdingEntryForm::WatchInputs() {
    // Only the children that exist at the time of the call are watched, so every control must be
    // made before this runs. Tagged edits and every combo box also get their input method closed
    // on entry.
    for (QWidget* control : findChildren<QWidget*>()) {
        if (qobject_cast<QLineEdit*>(control) || qobject_cast<QComboBox*>(control) ||
            qobject_cast<QCheckBox*>(control)) {
            control->installEventFilter(this);
            if (EditTag(control) != 0 || qobject_cast<QComboBox*>(control)) control->setProperty("ImeClosed", true);
        }
    }
}

// Showing values.

void TWithholdingEntryForm::ShowText(QLineEdit* field, const QString& text) {
    // QLineEdit::setText cuts text longer than maxLength, so maxLength is first raised to the
    // text's length. A later, shorter text lowers it back to the typed limit. For example, a
    // 12-character amount in a field with a typed limit of 9 sets maxLength to 12.
    field->setMaxLength(std::max(TypedLimit(field), static_cast<int>(text.size())));
    field->setText(text);
}

void TWithholdingEntryForm::ShowAmount(QLineEdit* field, int value) {
    ShowText(field, FormatAmount(EditTag(field) / 10, value));
}

void TWithholdingEntryForm::StoreAmounts(std::initializer_list<TEnteredAmount> amounts) {
    for (const TEnteredAmount& amount : amounts) {
        // The parsed value is copied bytewise into the target, so the target need not be an
        // aligned int32_t. A parse failure propagates to the caller.
        const int32_t value = ParseIntTrimmed(amount.Field->text());
        std::memcpy(amount.Target, &value, sizeof value);
    }
}

void TWithholdingEntryForm::ShowCount(QLineEdit* field, int value) {
    ShowText(field, CountText(value));
}

void TWithholdingEntryForm::ShowDatePart(QLineEdit* field, int value, bool shown) {
    // A part is shown right-aligned in two places, for example 5 becomes " 5". Zero, or a date not
    // shown, gives an empty field.
    ShowText(field, shown && value > 0 ? QString::asprintf("%2d", value) : QString());
}

void TWithholdingEntryForm::PaintBackground(QWidget* field, const QColor& colour) {
    QPalette palette = field->palette();
    palette.setColor(QPalette::Base, colour);
    palette.setColor(QPalette::Window, colour);
    field->setPalette(palette);
    // Without auto-fill a label does not paint its Window colour, and the legends would show no
    // colour.
    field->setAutoFillBackground(true);
}

QColor TWithholdingEntryForm::AutoItemColour() {
    return QColor(204, 221, 221);
}

QColor TWithholdingEntryForm::SecondaryPayerColour() {
    return QColor(187, 187, 187);
}

QLabel* TWithholdingEntryForm::Legend(const QString& text, const QColor& colour) {
    auto* label = new QLabel(text);
    PaintBackground(label, colour);
    return label;
}

void TWithholdingEntryForm::PaintSecondaryPayerFields() {
    // These are the secondary payer's dependant counts, matched by the second legend.
    for (QLineEdit* secondary : {edFuyoKazu[1], edFuyoKazu[4], edFuyoKazu[6]}) {
        PaintBackground(secondary, SecondaryPayerColour());
    }
}

// Puts the fields and the legend row into a scroll area above the button row. It then sizes the
// window to show everything when the screen allows it.
void TWithholdingEntryForm::LayOutFields(QLayout* fields) {
    auto* legends = new QHBoxLayout;
    legends->addWidget(Legend(QStringLiteral("支給実績や自動計算により値がセットされる項目、｢修正ON/OFF｣により入力可能"),
                              AutoItemColour()));
    legends->addWidget(Legend(QStringLiteral("従たる給与の支払者の項目"), SecondaryPayerColour()));
    legends->addStretch();
    auto* content = new QWidget;
    auto* contentLayout = new QVBoxLayout(content);
    contentLayout->addLayout(fields);
    contentLayout->addLayout(legends);
    contentLayout->addStretch();

    sbFields = new QScrollArea(this);
    sbFields->setObjectName(QStringLiteral("sbFields"));
    sbFields->setFrameShape(QFrame::NoFrame);
    sbFields->setWidgetResizable(true);
    sbFields->setWidget(content);

    auto* buttons = new QHBoxLayout;
    for (QPushButton* button : {sbBackData, sbNextData, btAutoCalc, sbManual, sbCalculator}) buttons->addWidget(button);
    buttons->addStretch();
    buttons->addWidget(btCancel);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(sbFields, 1);
    layout->addLayout(buttons);

    // The whole of the fields, with room for the scroll bars, within the screen's free area less the window's
    // title bar and borders.
    const int scrollBar = style()->pixelMetric(QStyle::PM_ScrollBarExtent);
    const QMargins margins = layout->contentsMargins();
    QSize whole = content->sizeHint() + QSize(scrollBar + margins.left() + margins.right(),
                                              scrollBar + margins.top() + margins.bottom() + layout->spacing() +
                                                  buttons->sizeHint().height());
    // For example, a needed size of 950×1250 on a free area of 1920×1040 is bounded to 950×1000.
    // The height is cut, and the scroll area scrolls.
    if (const QScreen* screen = this->screen()) whole = whole.boundedTo(screen->availableGeometry().size() - WindowFrame);
    resize(whole);
}

void TWithholdingEntryForm::ChainTabOrder(const std::vector<QWidget*>& order) {
    // Links each widget to the next. An empty or single-entry list sets nothing.
    for (size_t i = 1; i < order.size(); ++i) setTabOrder(order[i - 1], order[i]);
}

void TWithholdingEntryForm::ShowAutoItem(QLineEdit* field, bool manual) {
    QPalette palette = field->palette();
    // A manually editable auto item shows red, editable text. An automatic one shows black,
    // read-only text.
    palette.setColor(QPalette::Text, manual ? QColor(Qt::red) : QColor(Qt::black));
    field->setPalette(palette);
    field->setReadOnly(!manual);
}

void TWithholdingEntryForm::ShowEmployee(int slot, bool otsuRule, uint8_t status) {
    pnSimei->setText(Employees[slot].Name.text());
    pnBusyo->setText(Employees[slot].Department.text());
    lbStatus->setText(EntryStatusText(otsuRule, status));
}

void TWithholdingEntryForm::UpdateNavigationButtons() {
    // Back works from slot 2 upwards. Next needs a slot from 1 to SlotCount-1 whose following slot
    // is in use, so slot SlotCount never goes forward.
    sbBackData->setEnabled(EditSlot > 1);
    sbNextData->setEnabled(EditSlot >= 1 && EditSlot <= SlotCount - 1 && IsSlotInUse(EditSlot + 1));
}

void TWithholdingEntryForm::FocusLater(QWidget* field) {
    // Not during the focus change that is running now: the field gets the focus when that change is done.
    QTimer::singleShot(0, field, [field] { field->setFocus(); });
}

int TWithholdingEntryForm::PartValue(const QLineEdit* part) {
    // Text that does not parse, including an empty field, reads as 0.
    try {
        return ParseIntStripped(part->text());
    } catch (const EConvertError&) {
        return 0;
    }
}

uint8_t TWithholdingEntryForm::ListIndex(const QComboBox* list) {
    // No selection (-1) is stored as 0.
    return static_cast<uint8_t>(std::max(0, list->currentIndex()));
}

void TWithholdingEntryForm::ShowListIndex(QComboBox* list, int index) {
    // An index past the list's end shows no selection.
    list->setCurrentIndex(index < list->count() ? index : -1);
}

// Showing, moving and closing.

void TWithholdingEntryForm::showEvent(QShowEvent* event) {
    QDialog::showEvent(event);
    if (!event->spontaneous()) FormShow();  // not when the window comes back from being minimised
}

void TWithholdingEntryForm::FormShow() {
    // Drops any select-all left pending from the last showing before the current slot is reloaded.
    SelectAllTimer.stop();
    sbBackNextDataClick(0);
}

void TWithholdingEntryForm::sbBackNextDataClick(int tag) {
    if (tag != 0) {
        // The record is saved before EditSlot changes. A refused date or a bad number keeps the
        // form on the same slot.
        if (!TrySaveRecord()) return;
        EditSlot += tag;
    }
    UpdateNavigationButtons();
    LoadRecord(EditSlot);
    // The optional callback is told the slot now shown, including after a plain reload.
    if (SelectListLine) SelectListLine(EditSlot);
}

bool TWithholdingEntryForm::TrySaveRecord() {
    // Dates are checked before SaveRecord runs. A refusal has already been shown and its part
    // entered.
    if (!DatesAccepted()) return false;
    try {
        SaveRecord(EditSlot);
        return true;
    } catch (const EConvertError& error) {
        MessageDlg(error.text(), mtError, mbOK);
        return false;
    }
}

void TWithholdingEntryForm::reject() {
    done(mrCancel);
}

void TWithholdingEntryForm::done(int result) {
    // Every way of closing keeps the shown record; a field that cannot be stored keeps the form open.
    SelectAllTimer.stop();
    if (!TrySaveRecord()) return;
    // This runs only once the record has been kept. Any failure returns above and leaves the
    // dialog open.
    PayFile.Clear();
    QDialog::done(result);
}

// 自動計算.

void TWithholdingEntryForm::btAutoCalcClick() {
    // The referenced flag is set after the first warning, so later clicks skip it while the flag
    // stays set.
    bool& warned = AutoCalcWarningShown();
    if (!warned) {
        MessageDlg(AutoCalcWarningText(OpenDataCalendarYear()), mtWarning, mbOK);
        warned = true;
    }
    // Fills an empty persons count from its inner count before the checks, so the save and the
    // calculation see it.
    for (QLineEdit* inner : {edFuyoKazu[2], edSyouKazu[0]}) CopyInnerCount(inner);
    // The order is: check every date, save the slot, total its payroll results, calculate the
    // adjustment, then reload to show the results. Any failure shows its message and stops, and
    // the record keeps what the last finished step wrote.
    if (!CheckAllDates() || !TrySaveRecord()) return;
    try {
        TotalPayrollResults(EditSlot);
    } catch (const YearFileError& error) {
        MessageDlg(error.text(), mtError, mbOK);
        return;
    }
    try {
        CalcAdjustment(EditSlot);
    } catch (const YearEndAmountError& error) {
        MessageDlg(error.text(), mtError, mbOK);
        return;
    }
    LoadRecord(EditSlot);
    ShowYearEndNotice(this, QStringLiteral("源泉徴収税額等の計算完了"));
}

// 修正ON/OFF and the calculator.

void TWithholdingEntryForm::sbManualClick() {
    QLineEdit* edit = LastInputEdit;
    if (edit == nullptr) return;
    // A field that is not an auto item has no manual flag to switch.
    const int item = GetAutoItemNo(edit);
    if (item == 0) return;
    Bool8& flag = ManualFlag(item);
    // The flag lives in the record data. The field turns red and editable when it is on, and black
    // and read-only when it is off. The calculator follows that state.
    flag = !flag;
    ShowAutoItem(edit, flag);
    edit->setCursorPosition(0);
    sbCalculator->setEnabled(!edit->isReadOnly());
    if (!edit->isReadOnly()) edit->setFocus();
}

void TWithholdingEntryForm::sbCalculatorClick() {
    QLineEdit* edit = LastInputEdit;
    double value = 0;
    // The fraction is dropped, so 1234.56 becomes 1234. Nothing is written when the calculator is
    // cancelled or no field was used, but focus still returns to the last field.
    if (RunCalculator(this, value, YearEndCalculator) && edit != nullptr) ShowText(edit, FormatAmount(EditTag(edit) / 10, std::trunc(value)));
    if (edit != nullptr) edit->setFocus();
}

// Check boxes.

void TWithholdingEntryForm::cbHonSyogaiClick(QCheckBox* clicked) {
    // Unchecking changes nothing else, so at most one of the two boxes is checked.
    if (!clicked->isChecked()) return;
    (clicked == cbTaisyou[2] ? cbTaisyou[3] : cbTaisyou[2])->setChecked(false);
}

void TWithholdingEntryForm::cbSyuTaisyokuClick(QCheckBox* clicked) {
    // The date parts are enabled only while one box is checked, and unchecking both clears them.
    // Checking one fills the year with CurrentSel.Year.
    if (clicked->isChecked()) (clicked == cbSyusyoku ? cbTaisyoku : cbSyusyoku)->setChecked(false);
    const bool dated = cbSyusyoku->isChecked() || cbTaisyoku->isChecked();
    for (QLineEdit* part : {edSyuTaiY, edSyuTaiM, edSyuTaiD}) {
        part->setEnabled(dated);
        if (!dated) part->clear();
    }
    if (dated) ShowText(edSyuTaiY, QString::asprintf("%2d", CurrentSel.Year));
}

void TWithholdingEntryForm::InnerCountEdited(QLineEdit* /*inner*/) {}

// Maps each inner count to the count of persons it belongs to: dependant index 2 to index 3, and
// disabled index 0 to index 1.
QLineEdit* TWithholdingEntryForm::PersonsOf(const QLineEdit* inner) const {
    if (inner == edFuyoKazu[2]) return edFuyoKazu[3];
    if (inner == edSyouKazu[0]) return edSyouKazu[1];
    return nullptr;
}

void TWithholdingEntryForm::CopyInnerCount(QLineEdit* inner) {
    QLineEdit* persons = PersonsOf(inner);
    // Copies only when the inner count has a value and the persons count is empty, so a typed
    // persons count is never overwritten.
    if (persons != nullptr && !inner->text().trimmed().isEmpty() && persons->text().trimmed().isEmpty()) {
        persons->setText(inner->text());
    }
}

// The postal code.

void TWithholdingEntryForm::edYubinNoExit() {
    edYubinNo->setText(FormatPostalCode(edYubinNo->text()));
}

void TWithholdingEntryForm::LookupYubinNo() {
    // Looks up an address only when a postal code was typed and address 1 is still empty, so a
    // typed address is never replaced.
    if (!edJusyo1->text().isEmpty() || edYubinNo->text().isEmpty()) return;
    // Look-up 1 asks the input method's postal-code dictionary, which this host does not offer.
    if (WithholdingSettings.YubinDat != ylYubinFile) return;
    const QString address = LookupPostalAddress(PostalCodeFilePath(), PostalLookupKey(edYubinNo->text()));
    // When the lookup finds nothing, address 1 stays empty.
    if (!address.isEmpty()) edJusyo1->setText(address);
}

// Dates.

int TWithholdingEntryForm::EraOf(const TDateGroup& date, int year) {
    // A group with an era list uses the list's index. The hire/retire date has no list, so the
    // group derives the era from the year.
    return date.Era != nullptr ? date.Era->currentIndex() : date.EraOfYear(year);
}

bool TWithholdingEntryForm::CheckDatePart(const TDateGroup& date, QLineEdit* part) {
    const int value = PartValue(part);
    // Normalises the part before anything else: "05" becomes " 5", and unparsable text or 0
    // becomes empty.
    part->setText(value != 0 ? QString::asprintf("%2d", value) : QString());
    // A hire/retire date while neither box is checked is not checked further.
    if (!IsDateInUse(date)) return true;

    const int year = PartValue(date.Year);
    const int month = PartValue(date.Month);
    const int day = PartValue(date.Day);
    const int era = EraOf(date, year);
    if (part == date.Year && year != 0) {
        // A year with no era chosen is cleared, and focus moves to the era list.
        if (era < 1) {
            date.Year->clear();
            FocusLater(date.Era);
        } else if (IsYearPastEra(era, year)) {
            return !RefuseDate(date, EraDateRefusal(date.Name, era, year, 1, 1));
        }
    } else if (part == date.Month && month != 0) {
        if (date.Year->text().isEmpty()) {
            date.Month->clear();
            FocusLater(date.Year);
        } else {
            // Every month has a 1st; whether the month lies in the era is the month's own check.
            return !RefuseDate(date, DateRefusal(date.Name, EraToYear(era, year), month, 1)) &&
                   PlaceInEra(date, TDatePart::Month);
        }
    } else if (part == date.Day && day != 0) {
        if (date.Month->text().isEmpty()) {
            date.Day->clear();
            FocusLater(date.Month);
        } else {
            return !RefuseDate(date, DateRefusal(date.Name, EraToYear(era, year), month, day)) &&
                   PlaceInEra(date, TDatePart::Day);
        }
    }
    return true;
}

bool TWithholdingEntryForm::PlaceInEra(const TDateGroup& date, TDatePart part) {
    const int year = PartValue(date.Year);
    const int era = EraOf(date, year);
    if (era < eiMeiji || era > eiNewEra) return true;  // no era chosen: nothing to place
    const int month = PartValue(date.Month);
    const int day = part == TDatePart::Day ? PartValue(date.Day) : 0;
    // Finds the era and year in which the typed month or day actually falls. A date in its own era
    // needs no change.
    const TIndexedEraYear lies = EraYearOfTypedDay(era, year, month, day);
    if (lies.Era == era) return true;
    // Another era is accepted only if the group can show it: with a list, an index inside the
    // list; without one, the era the group gives that year. The era and year are then rewritten to
    // it, and otherwise the date is refused.
    const bool held = lies.Era != eiNone && (date.Era != nullptr ? lies.Era < date.Era->count()
                                                                 : date.EraOfYear(lies.Year) == lies.Era);
    // The era's own check names the part that leaves it (a month without a day of the era, else the day).
    if (!held) return !RefuseDate(date, EraDateRefusal(date.Name, era, year, month, day > 0 ? day : 1));
    if (date.Era != nullptr) date.Era->setCurrentIndex(lies.Era);
    date.Year->setText(QString::asprintf("%2d", lies.Year));
    return true;
}

bool TWithholdingEntryForm::IsDateInUse(const TDateGroup& date) const {
    // The birth date, which has the era list, is always checked. The hire/retire date is checked
    // only while hired or retired is checked.
    return date.Era != nullptr || cbSyusyoku->isChecked() || cbTaisyoku->isChecked();
}

bool TWithholdingEntryForm::RefuseDate(const TDateGroup& date, const TDateRefusal& refusal) {
    // ShowDateRefusal returns the part to enter, or null when there is nothing to refuse. A year
    // past its era always sends the entry to the year.
    QLineEdit* refused = ShowDateRefusal(refusal, date.Month, date.Day);
    if (refused == nullptr) return false;
    if (refusal.Part == TDatePart::Year) refused = date.Year;  // a year past its era's last
    // Not during the focus change that is running now: the part is entered when that change is done.
    QTimer::singleShot(0, refused, [refused] { EnterSelected(refused); });
    return true;
}

bool TWithholdingEntryForm::CheckAllDates() {
    // Checks year, month and day of each group in turn and stops at the first refusal.
    for (const TDateGroup& date : DateGroups()) {
        for (QLineEdit* part : {date.Year, date.Month, date.Day}) {
            if (!CheckDatePart(date, part)) return false;
        }
    }
    return true;
}

// This is the save-time check. Unlike CheckAllDates, it clears nothing. A group without a year is
// skipped, a missing month skips the day check, and a missing day is checked as the 1st.
bool TWithholdingEntryForm::DatesAccepted() {
    for (const TDateGroup& date : DateGroups()) {
        // A month without a year and a day without a month are emptied when their part is left.
        const int year = PartValue(date.Year);
        const int month = PartValue(date.Month);
        const int day = PartValue(date.Day);
        if (!IsDateInUse(date) || date.Year->text().isEmpty()) continue;
        const int era = EraOf(date, year);
        if (IsYearPastEra(era, year)) {
            RefuseDate(date, EraDateRefusal(date.Name, era, year, 1, 1));
            return false;
        }
        if (month == 0) continue;
        const TDateRefusal refusal = DateRefusal(date.Name, EraToYear(era, year), month, day != 0 ? day : 1);
        if (RefuseDate(date, refusal)) return false;
        if (!PlaceInEra(date, day != 0 ? TDatePart::Day : TDatePart::Month)) return false;
    }
    return true;
}

TWithholdingEntryForm::TDateGroup TWithholdingEntryForm::SeinenDate() const {
    return {.Name = QStringLiteral("生年月日の"), .Era = cbGengou, .Year = edSeinenY, .Month = edSeinenM, .Day = edSeinenD};
}

// Input handling of the fields.

bool TWithholdingEntryForm::eventFilter(QObject* watched, QEvent* event) {
    // Returns true only for a key that a handler consumed. Every other event continues to QDialog.
    auto* control = qobject_cast<QWidget*>(watched);
    if (control != nullptr) {
        switch (event->type()) {
        case QEvent::FocusIn: InputItemEnter(control); break;
        case QEvent::FocusOut: {
            // Only leaving the field counts, not another window or a pop-up taking the focus for a while.
            const Qt::FocusReason reason = static_cast<QFocusEvent*>(event)->reason();
            auto* edit = qobject_cast<QLineEdit*>(control);
            if (edit != nullptr && reason != Qt::ActiveWindowFocusReason && reason != Qt::PopupFocusReason) {
                InputItemExit(edit);
            }
            break;
        }
        case QEvent::KeyPress:
            if (InputItemKeyPress(control, static_cast<QKeyEvent*>(event))) return true;
            break;
        default: break;
        }
    }
    return QDialog::eventFilter(watched, event);
}

void TWithholdingEntryForm::InputItemEnter(QWidget* control) {
    // Scrolls the field into view, because focus may arrive from keys that leave the visible part.
    sbFields->ensureWidgetVisible(control);
    if (control->property("ImeClosed").toBool()) CloseInputMethod(control);
    const int item = GetAutoItemNo(control);
    sbManual->setEnabled(item != 0);
    auto* edit = qobject_cast<QLineEdit*>(control);
    if (edit == nullptr || EditTag(edit) == 0) {
        sbCalculator->setEnabled(false);
        return;
    }
    LastInputEdit = edit;
    // A read-only auto item gets neither select-all nor the calculator. Date parts never get the
    // calculator.
    const bool lockedAutoItem = item != 0 && edit->isReadOnly();
    if (WithholdingSettings.AutoSelect && !lockedAutoItem) SelectAllTimer.start(edit);
    sbCalculator->setEnabled(EditTag(edit) != DatePartTag && !lockedAutoItem);
}

void TWithholdingEntryForm::InputItemExit(QLineEdit* edit) {
    // The postal code is reformatted on leaving it, even when read-only. Any other read-only field
    // is left as it is.
    if (edit == edYubinNo) {
        edYubinNoExit();
    } else if (edit->isReadOnly()) {
        return;
    } else if (EditTag(edit) == DatePartTag) {
        DateItemExit(edit);
    } else if (EditTag(edit) == AmountTag || EditTag(edit) == CountTag) {
        NumericItemExit(edit);
    }
}

void TWithholdingEntryForm::NumericItemExit(QLineEdit* edit) {
    QString text;
    // A value that fails validation is reported, and the field is cleared, since text stays empty.
    try {
        text = ValidateNumericEdit(edit);
    } catch (const EConvertError& error) {
        MessageDlg(error.text(), mtError, mbOK);
    }
    ShowText(edit, text);
    const int value = PartValue(edit);
    // A zero or empty count keeps its validated text. Any other value is reformatted and may fill
    // its persons count.
    if (EditTag(edit) == CountTag && value == 0) return;
    ShowText(edit, FormatAmount(EditTag(edit) / 10, value));
    CopyInnerCount(edit);
}

bool TWithholdingEntryForm::InputItemKeyPress(QWidget* control, QKeyEvent* key) {
    const int code = key->key();
    auto* edit = qobject_cast<QLineEdit*>(control);
    // Ctrl+Delete clears the field. Every other Ctrl combination goes to the control unchanged.
    if (edit != nullptr && ClearOnCtrlDelete(edit, key)) return true;
    if (key->modifiers() & Qt::ControlModifier) return false;
    if (IsEnterKey(key)) {
        // Moving the focus first runs the postal code's exit formatting, so the lookup receives
        // the formatted code.
        focusNextChild();
        if (control == edYubinNo) LookupYubinNo();
        return true;
    }
    switch (code) {
    case Qt::Key_Down: focusNextChild(); return true;
    case Qt::Key_Up: focusPreviousChild(); return true;
    case Qt::Key_PageDown:
        // PageDown goes to the previous slot and PageUp to the next. Both keys are consumed even
        // when the move is not possible.
        if (sbBackData->isEnabled()) sbBackNextDataClick(-1);
        return true;
    case Qt::Key_PageUp:
        if (sbNextData->isEnabled()) sbBackNextDataClick(+1);
        return true;
    default: break;
    }
    if (edit != nullptr && edit->isReadOnly()) return false;
    // Fields with a typed limit of up to 9, and every combo box, take digits only. The postal code
    // also accepts '-'. Any other typed character beeps and is dropped, while the 32-byte address
    // fields are not filtered.
    const bool digitsOnly =
        (edit != nullptr && TypedLimit(edit) <= DigitFilterLength) || qobject_cast<QComboBox*>(control) != nullptr;
    if (!digitsOnly || !IsTypedCharacter(key->text())) return false;
    const QChar typed = key->text().at(0);
    if (!IsAsciiDigit(typed) && !(edit == edYubinNo && typed == QLatin1Char('-'))) {
        QApplication::beep();
        return true;
    }
    // A digit typed into a combo box goes on to the combo.
    if (edit == nullptr) return false;
    if (IsAsciiDigit(typed) && WithholdingSettings.InputOverN && OverwriteKeyInput(edit, key->text())) return true;
    // A shown amount is longer than what can be typed: typing stops at the typed limit.
    return edit->text().size() - edit->selectedText().size() >= TypedLimit(edit);
}

// Record to form and back: the fields of both formats.

namespace {

// An amount field and the record's amount, in the order the fields are stored.
template <class Record>
std::vector<std::pair<QLineEdit*, int32_t Record::*>> SharedAmounts(const TWithholdingEntryForm& form) {
    // Member pointers let the same list serve both record formats. ShowSharedFields and
    // StoreSharedFields both walk it in this order.
    return {
        {form.edSiharai, &Record::PayTotal},
        {form.edSyoKouGak, &Record::PayAfterDeduction},
        {form.edKouGakKei, &Record::DeductionTotal},
        {form.edGensenGak, &Record::AnnualTax},
        {form.edChousyu, &Record::TaxWithheld},
        {form.edHaiTokGak, &Record::SpouseDeduction},
        {form.edSyahoGaku, &Record::SocialInsurance},
        {form.edSeihoGaku, &Record::LifeInsuranceDeduction},
        {form.edJisinGaku, &Record::EarthquakeInsuranceDeduction},
        {form.edJutakGaku, &Record::HousingLoanCredit},
        {form.edHaiSyotok, &Record::SpouseIncome},
        {form.edSeimeiN, &Record::NewLifeInsurance},
        {form.edSeimeiO, &Record::OldLifeInsurance},
        {form.edKaigoiryo, &Record::CareMedicalInsurance},
        {form.edNenkinN, &Record::NewPensionInsurance},
        {form.edNenkinO, &Record::OldPensionInsurance},
        {form.edChoSonGak, &Record::OldLongTermInsurance},
    };
}

// A count or a part of a date as the record keeps it: one byte.
uint8_t FieldByte(const QLineEdit* field) {
    // A parse failure throws, and TrySaveRecord reports it. Count fields take 1 typed character
    // and date parts take 2, so typed values fit in one byte.
    return static_cast<uint8_t>(ParseIntStripped(field->text()));
}

}  // namespace

template <class Record>
void TWithholdingEntryForm::ShowSharedFields(const Record& r) {
    // Fields with ClipWhileTyping are also clipped here, because setText emits textChanged.
    edYubinNo->setText(r.PostalCode.text());
    edJusyo1->setText(r.Address1.text());
    edJusyo2->setText(r.Address2.text());
    edJukyuNo->setText(r.RecipientNumber.text());
    edYakusyoku->setText(r.Title.text());
    edFurigana->setText(r.Kana.text());
    for (const auto& [field, amount] : SharedAmounts<Record>(*this)) {
        int32_t value;
        // The amount is read bytewise, so its member need not be aligned.
        std::memcpy(&value, &(r.*amount), sizeof value);
        ShowAmount(field, value);
    }

    const uint8_t counts[7] = {r.Dependants.Specific, r.Dependants.SpecificJuu, r.Dependants.ElderlyLivingTogether,
                               r.Dependants.Elderly,  r.Dependants.ElderlyJuu,  r.Dependants.Other,
                               r.Dependants.OtherJuu};
    for (int i = 0; i < 7; ++i) ShowCount(edFuyoKazu[i], counts[i]);
    ShowCount(edSyouKazu[0], r.Disabled.SpecialLivingTogether);
    ShowCount(edSyouKazu[1], r.Disabled.Special);
    ShowCount(edSyouKazu[2], r.Disabled.Other);

    const Bool8 flags[11] = {r.Person.Minor,        r.Person.Otsu,         r.Person.DisabledSpecial,
                             r.Person.DisabledOther, r.Person.WidowGeneral, r.Person.WidowSpecial,
                             r.Person.Widower,       r.Person.WorkingStudent, r.Person.DeathRetirement,
                             r.Person.DisasterVictim, r.Person.Foreigner};
    for (int i = 0; i < 11; ++i) cbTaisyou[i]->setChecked(flags[i]);
    cbSyusyoku->setChecked(r.MidYearHired);
    cbTaisyoku->setChecked(r.MidYearRetired);
    // The hire/retire date is shown and editable only while either flag is set.
    const bool dated = r.MidYearHired || r.MidYearRetired;
    ShowDatePart(edSyuTaiY, r.HireRetireDate.Year, dated);
    ShowDatePart(edSyuTaiM, r.HireRetireDate.Month, dated);
    ShowDatePart(edSyuTaiD, r.HireRetireDate.Day, dated);
    for (QLineEdit* part : {edSyuTaiY, edSyuTaiM, edSyuTaiD}) part->setEnabled(dated);
    ShowListIndex(cbGengou, r.BirthDate.Era);
    // Year, month and day are shown only for an era index from eiMeiji to eiHeisei.
    const bool born = r.BirthDate.Era >= eiMeiji && r.BirthDate.Era <= eiHeisei;
    ShowDatePart(edSeinenY, r.BirthDate.Year, born);
    ShowDatePart(edSeinenM, r.BirthDate.Month, born);
    ShowDatePart(edSeinenD, r.BirthDate.Day, born);
}

template <class Record>
void TWithholdingEntryForm::StoreSharedFields(Record& r) const {
    // Each text is clipped to its field's byte limit before it goes into the record.
    r.PostalCode.setText(ClipEditText(edYubinNo));
    r.Address1.setText(ClipEditText(edJusyo1));
    r.Address2.setText(ClipEditText(edJusyo2));
    r.RecipientNumber.setText(ClipEditText(edJukyuNo));
    r.Title.setText(ClipEditText(edYakusyoku));
    r.Kana.setText(ClipEditText(edFurigana));
    // Amounts are stored one by one, so one that fails to parse stops the store with the earlier
    // ones already written.
    for (const auto& [field, amount] : SharedAmounts<Record>(*this)) StoreAmounts({{field, &(r.*amount)}});

    uint8_t* counts[7] = {&r.Dependants.Specific, &r.Dependants.SpecificJuu, &r.Dependants.ElderlyLivingTogether,
                          &r.Dependants.Elderly,  &r.Dependants.ElderlyJuu,  &r.Dependants.Other,
                          &r.Dependants.OtherJuu};
    for (int i = 0; i < 7; ++i) *counts[i] = FieldByte(edFuyoKazu[i]);
    r.Disabled.SpecialLivingTogether = FieldByte(edSyouKazu[0]);
    r.Disabled.Special = FieldByte(edSyouKazu[1]);
    r.Disabled.Other = FieldByte(edSyouKazu[2]);
    r.DependantsUnder16 = FieldByte(edUnder16);

    Bool8* flags[11] = {&r.Person.Minor,        &r.Person.Otsu,         &r.Person.DisabledSpecial,
                        &r.Person.DisabledOther, &r.Person.WidowGeneral, &r.Person.WidowSpecial,
                        &r.Person.Widower,       &r.Person.WorkingStudent, &r.Person.DeathRetirement,
                        &r.Person.DisasterVictim, &r.Person.Foreigner};
    for (int i = 0; i < 11; ++i) *flags[i] = cbTaisyou[i]->isChecked();
    r.MidYearHired = cbSyusyoku->isChecked();
    r.MidYearRetired = cbTaisyoku->isChecked();
    r.HireRetireDate = {FieldByte(edSyuTaiY), FieldByte(edSyuTaiM), FieldByte(edSyuTaiD)};
    // With no era selected, the era is stored as 0.
    r.BirthDate = {ListIndex(cbGengou), FieldByte(edSeinenY), FieldByte(edSeinenM), FieldByte(edSeinenD)};
}

// The templates are defined in this file, so each record format is instantiated here for other
// files to link against.
template void TWithholdingEntryForm::ShowSharedFields(const TWithholdingRecord&);
template void TWithholdingEntryForm::ShowSharedFields(const TWithholdingRecordOld&);
template void TWithholdingEntryForm::StoreSharedFields(TWithholdingRecord&) const;
template void TWithholdingEntryForm::StoreSharedFields(TWithholdingRecordOld&) const;
