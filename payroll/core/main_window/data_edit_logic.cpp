/*
 * Builds the detail entry form of one employee slot and stores it back. DetailRows lays out rows
 * from the four layout tables, indexed by the employee's pay type. ShowValue then fills each row's
 * text and manual flag from the process-wide Attendance, Payments and Deductions arrays. Per-row
 * helpers handle flag toggling, exit tags, reformatting, calculator rounding and the memo limits.
 * StoreDetailEntries parses into copies and assigns them only after every row is parsed;
 * StoreAndRecalc extends this to the recalculation, so a thrown error leaves the slot's records as
 * they were. Navigation walks slots 1..SlotCount, skipping any that are not in use and active.
 */
#include "payroll/core/main_window/data_edit_logic.h"

#include "payroll/core/calc/bonus_calc.h"
#include "payroll/core/calc/item_values.h"
#include "payroll/core/main_window/main_grid.h"
#include "payroll/core/main_window/main_window_logic.h"
#include "payroll/core/periods/period_selection.h"
#include "payroll/core/calc/salary_calc.h"
#include "platform/core/cp932.h"
#include "shared/core/entry.h"
#include "shared/core/rounding.h"

#include <QStringList>


namespace {

constexpr int DayCountTag = 52;
constexpr int SevenDigitAmountTag = 90;

constexpr int MemoLines = 5;
constexpr int MemoCharacters = 170;
// The memo limit is tied to the remarks field's capacity, so the two cannot drift apart.
constexpr int RemarksBytes = ShortString<175>::Capacity;

QString Utf8(const char* text) {
    return QString::fromUtf8(text);
}

// The three totals among the amounts: the largest figures of the form, checked with ten digits.
bool IsTotalLabel(const QString& label) {
    return label == Utf8("課税支給合計") || label == Utf8("社会保険料計") || label == Utf8("社保控除後計");
}

bool IsActiveSlot(int slot) {
    return IsSlotInUseAndActive(slot);
}

QString AttendanceText(const QString& label, double value) {
    // Labels of time items are shown in the hours style, all other attendance as six characters
    // with two decimals.
    return IsTimeItemLabel(label) ? FormatHours(value) : FormatFixed(6, 2, value);
}

QString AmountText(double value) {
    return FormatAmount(DetailAmountWidth, value);
}

template <std::size_t Rows>
void AddGroupRows(TDetailRows& rows, TItemGroup group, const TLayoutKeys<Rows>& layout, int payForm) {
    for (std::size_t r = 0; r < Rows; ++r) {
        TDetailRow row;
        row.Group = group;
        // A pay type outside 1..PayFormCount gives the key "F" for every row, so each group still
        // gets Rows rows, all of them Fixed.
        const QString key = payForm >= 1 && payForm <= PayFormCount ? layout[payForm][r] : QStringLiteral("F");
        row.Label = ItemKeyToLabel(key).mid(1);
        // Fixed depends only on the key's first letter, not on the label.
        row.Fixed = key.startsWith(QLatin1Char('F'));
        rows.append(row);
    }
}

void ShowValue(TDetailRow& row, int slot) {
    // Hidden rows keep an empty Text and Manual false.
    if (!row.Visible()) return;
    const double value = ItemValueOfLabel(row.Group, row.Label, slot);
    row.Text = row.IsAttendance() ? AttendanceText(row.Label, value) : AmountText(value);
    switch (row.Group) {
    case igSikyu: {
        const int flag = SikyuFlagIndex(row.Label);
        row.Manual = flag > 0 && Payments[slot].Manual[flag];
        const QString caption = BasicPayCaption(Employees[slot].PayType);
        // The caption replaces the label only after the value has been looked up under the
        // original label; an empty caption keeps the label.
        if (row.Label == ItemLabel(BasicPayLabel) && !caption.isEmpty()) row.Label = caption;
        break;
    }
    case igKoujo: {
        const int flag = KoujoFlagIndex(row.Label);
        row.Manual = flag > 0 && Deductions[slot].Manual[flag];
        break;
    }
    case igKintai:
    case igSonota:
        break;
    }
}

}  // namespace

TDetailRows DetailRows(int slot) {
    TDetailRows rows;
    const int payForm = Employees[slot].PayType;
    AddGroupRows(rows, igKintai, KintaiLayout, payForm);
    AddGroupRows(rows, igSikyu, SikyuLayout, payForm);
    AddGroupRows(rows, igKoujo, KoujoLayout, payForm);
    AddGroupRows(rows, igSonota, SonotaLayout, payForm);
    // Values are filled only after all four groups are laid out.
    for (TDetailRow& row : rows) ShowValue(row, slot);
    return rows;
}

int SikyuFlagIndex(const QString& label) {
    const int slot = PaymentSlotOfLabel(label);
    const bool flagged = (slot >= psBasicPay && slot <= psTaxableCommute) || slot == psAbsenceDeduction ||
                         slot == psLatenessDeduction;
    // The flag index is slot + 1, so that 0 is left free to mean "no flag".
    return flagged ? slot + 1 : 0;
}

int KoujoFlagIndex(const QString& label) {
    const int slot = DeductionSlotOfLabel(label);
    // Deduction flags cover the slots from dsHealth up to, but not including,
    // dsVariableDeduction1.
    return slot >= dsHealth && slot < dsVariableDeduction1 ? slot + 1 : 0;
}

bool ToggleManualFlag(int slot, TItemGroup group, const QString& label) {
    // The group decides which record is toggled, because the same label may exist both as a
    // payment and as a deduction.
    if (const int flag = group == igSikyu ? SikyuFlagIndex(label) : 0; flag > 0) {
        Payments[slot].Manual[flag] = !Payments[slot].Manual[flag];
        return true;
    }
    if (const int flag = group == igKoujo ? KoujoFlagIndex(label) : 0; flag > 0) {
        Deductions[slot].Manual[flag] = !Deductions[slot].Manual[flag];
        return true;
    }
    return false;
}

bool ManualSwitchAllowed(const TDetailRow& row) {
    // Rows that are not Fixed are editable anyway, so only Fixed rows are offered the switch.
    return (row.Group == igSikyu || row.Group == igKoujo) && row.Fixed && !IsTotalLabel(row.Label);
}

int ExitValidationTag(const TDetailRow& row) {
    if (row.IsAttendance()) {
        // The day counts are the labels from FirstAttendanceLabel through SpecialLeaveDaysLabel,
        // inclusive.
        for (int n = FirstAttendanceLabel; n <= SpecialLeaveDaysLabel; ++n) {
            if (row.Label == ItemLabel(n)) return DayCountTag;
        }
        return AttendanceEditTag;
    }
    return IsTotalLabel(row.Label) ? AmountEditTag : SevenDigitAmountTag;
}

QString ReformattedText(const TDetailRow& row, const QString& checkedText) {
    // An empty attendance field becomes 0 instead of being passed to ParseNumber.
    if (row.IsAttendance()) return AttendanceText(row.Label, checkedText.isEmpty() ? 0 : ParseNumber(checkedText));
    return AmountText(ParseIntTrimmed(checkedText));
}

QString CalculatorText(const TDetailRow& row, double value) {
    if (row.IsAttendance()) return AttendanceText(row.Label, value);
    int mode = 0;  // other items are truncated
    if (row.Group == igKoujo) {
        mode = Settings.HasuuKou;
    } else if (row.Group == igSikyu) {
        const bool reduction =
            row.Label == ItemLabel(AbsenceDeductionLabel) || row.Label == ItemLabel(LatenessDeductionLabel);
        // Absence and lateness reductions use HasuuGen; every other payment uses HasuuSik.
        mode = reduction ? Settings.HasuuGen : Settings.HasuuSik;
    }
    return AmountText(RoundByMode(mode, static_cast<float>(value)));
}

QString LimitRemarks(const QString& memo) {
    QStringList lines = memo.split(QLatin1Char('\n'));
    // Lines after the fifth are dropped, and the kept lines are rejoined with "\n".
    if (lines.size() > MemoLines) lines = lines.mid(0, MemoLines);
    const QString text = lines.join(QLatin1Char('\n'));

    // Characters and bytes as the record stores them, a line break as CR LF.
    int characters = 0;
    int bytes = 0;
    qsizetype end = 0;
    while (end < text.size()) {
        // A high surrogate followed by another unit is taken together with it as one character, so
        // a pair is never cut in half.
        const qsizetype size = text.at(end).isHighSurrogate() && end + 1 < text.size() ? 2 : 1;
        const QString character = text.mid(end, size);
        // A line break counts as two bytes and two characters because it is stored as CR LF. For
        // example, "ab\ncd" counts six characters and six bytes, and a double-byte character
        // counts as one character and two bytes.
        const int width = character == QStringLiteral("\n") ? 2 : cp932::byteLength(character);
        const int count = character == QStringLiteral("\n") ? 2 : 1;
        // The loop stops at the first character that would exceed either limit; nothing after it
        // is kept.
        if (characters + count > MemoCharacters || bytes + width > RemarksBytes) break;
        characters += count;
        bytes += width;
        end += size;
    }
    return text.left(end);
}

QString MemoOfRemarks(const TEmployeeRecord& employee) {
    // Converts CR LF back to "\n", the form LimitRemarks counts in.
    return employee.Remarks.text().replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
}

void StoreRemarks(const QString& memo, TEmployeeRecord& employee) {
    // The memo is copied first because replace changes the string it is called on.
    employee.Remarks.setText(QString(memo).replace(QLatin1Char('\n'), QStringLiteral("\r\n")));
}

void StoreDetailEntries(const TDetailRows& rows, const QString& memo, TEmployeeRecord& employee,
                        TAttendanceRecord& attendance, TPaymentRecord& payment, TDeductionRecord& deduction) {
    // The loop works on copies, so an EConvertError thrown partway through leaves the caller's
    // records unchanged.
    TAttendanceRecord newAttendance = attendance;
    TPaymentRecord newPayment = payment;
    TDeductionRecord newDeduction = deduction;
    for (const TDetailRow& row : rows) {
        if (!row.Visible()) continue;
        switch (row.Group) {
        case igKintai:
            if (const int slot = AttendanceSlotOfLabel(row.Label); slot >= 0) {
                newAttendance.Value[slot] = ParseNumber(row.Text);
            }
            break;
        case igSikyu:
            if (const int slot = PaymentSlotOfLabel(row.Label); slot >= 0) newPayment.Amount[slot] = ParseIntTrimmed(row.Text);
            break;
        case igKoujo:
            if (const int slot = DeductionSlotOfLabel(row.Label); slot >= 0) {
                newDeduction.Amount[slot] = ParseIntTrimmed(row.Text);
            }
            break;
        case igSonota:
            // その他 is kept with the payments and with the deductions alike.
            if (const int other = OtherItemOfLabel(row.Label); other >= 0) {
                const int amount = ParseIntTrimmed(row.Text);
                // The same amount goes to both records, at psOther1 + other and at dsOther1 +
                // other.
                newPayment.Amount[psOther1 + other] = amount;
                newDeduction.Amount[dsOther1 + other] = amount;
            }
            break;
        }
    }
    // Assignment comes only after every row has been parsed; the remarks are stored last.
    attendance = newAttendance;
    payment = newPayment;
    deduction = newDeduction;
    StoreRemarks(memo, employee);
}

void StoreMonthData(int slot, const TDetailRows& rows, const QString& memo) {
    StoreDetailEntries(rows, memo, Employees[slot], Attendance[slot], Payments[slot], Deductions[slot]);
}

bool StoreAndRecalc(int slot, const TDetailRows& rows, const QString& memo) {
    TEmployeeRecord employee = Employees[slot];
    TAttendanceRecord attendance = Attendance[slot];
    TPaymentRecord payment = Payments[slot];
    TDeductionRecord deduction = Deductions[slot];
    // Entries and calculation both act on local copies; the global records are replaced only after
    // the calculation returns.
    StoreDetailEntries(rows, memo, employee, attendance, payment, deduction);
    // CalcBonus is not given the attendance, but the entered attendance is still written back
    // below.
    const bool taxDetermined = IsBonusPeriod(CurrentSel.Period) ? CalcBonus(employee, payment, deduction)
                                                                 : CalcSalary(employee, attendance, payment, deduction);
    Employees[slot] = employee;
    Attendance[slot] = attendance;
    Payments[slot] = payment;
    Deductions[slot] = deduction;
    return taxDetermined;
}

TDetailTotals DetailTotals(int slot) {
    const long long payments = Payments[slot].Amount[psTotal];
    const long long deductions = Deductions[slot].Amount[dsTotal];
    long long others = 0;
    // The others are summed from Payments only; StoreDetailEntries keeps the same amounts in
    // Deductions.
    for (int i = 0; i < 3; ++i) others += Payments[slot].Amount[psOther1 + i];
    // For example, payments of 300,000, deductions of 50,000 and others of 2,000 give a net pay of
    // 252,000; long long keeps the sum from overflowing.
    const long long netPay = payments - deductions + others;
    return {AmountText(static_cast<double>(payments)), AmountText(static_cast<double>(deductions)),
            AmountText(static_cast<double>(others)), AmountText(static_cast<double>(netPay))};
}

int StepToActiveSlot(int slot, int step) {
    // The walk begins at slot + step, so slot itself is never returned as a found slot.
    for (int s = slot + step; s >= 1 && s <= SlotCount; s += step) {
        if (IsActiveSlot(s)) return s;
    }
    return slot;
}

bool HasActiveSlotBelow(int slot) {
    // A result equal to slot means no active slot lies in that direction.
    return StepToActiveSlot(slot, -1) != slot;
}

bool HasActiveSlotAbove(int slot) {
    return StepToActiveSlot(slot, 1) != slot;
}
