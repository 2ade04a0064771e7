#pragma once
// What the detail entry form computes without any widget: its four columns laid out from the live payslip
// layout of the employee's pay form, where each row's value lives in the period records, the manual-entry
// flags of the computed items, the check and the format of a field that is left, the calculator's value in a
// field, the remaining paid leave, the limits of the memo, the totals, moving between employees, and storing
// the form into the records with the employee's recalculation.

#include "shared/core/item_layout.h"
#include "shared/core/period_data.h"

#include <QList>
#include <QString>

#include <optional>

// One row of the form: a label and an edit field.
struct TDetailRow {
    TItemGroup Group = igKintai;
    QString Label;           // the caption; empty: the row is hidden and stores nothing
    bool Fixed = false;      // a fixed or computed item (key "F..."): read-only unless entered by hand
    bool Manual = false;     // its manual-entry flag is set: red, and editable although fixed
    QString Text;            // the field's text

    bool Visible() const { return !Label.isEmpty(); }
    bool IsAttendance() const { return Group == igKintai; }
    // Other items are always entered; a fixed item only while its manual flag is set.
    bool Editable() const { return Group == igSonota || !Fixed || Manual; }
};

// The rows in the form's order: attendance 1-16, payments 1-18, deductions 1-18, other items 1-3.
using TDetailRows = QList<TDetailRow>;

// Tags of the edit fields (digits × 10 + decimals) and their byte limits.
constexpr int AttendanceEditTag = 62;
constexpr int AmountEditTag = 100;
constexpr int AttendanceMaxLength = 6;
constexpr int AmountMaxLength = 7;
// Width of the amounts shown in the form and its totals.
constexpr int DetailAmountWidth = 10;

// The rows of the employee in slot: labels from the live layout of his pay form (the basic pay row captioned
// 基本給, 日給計 or 時給計 by his pay type), values from his records, manual flags from his payment and
// deduction records. A row whose key names no record item shows 0.
TDetailRows DetailRows(int slot);

// The manual-entry flag of a payment or deduction label (flag k belongs to amount slot k - 1); 0 = none.
int SikyuFlagIndex(const QString& label);
int KoujoFlagIndex(const QString& label);

// Switches the manual-entry flag of the item labelled so in the slot's payment record for a payment row, in
// its deduction record for a deduction row (an allowance and a deduction may bear the same label). False when
// the row's item has no flag (nothing changes).
bool ToggleManualFlag(int slot, TItemGroup group, const QString& label);

// True when the row's item can be switched to manual entry: the fixed payment and deduction rows other than
// 課税支給合計, 社会保険料計 and 社保控除後計.
bool ManualSwitchAllowed(const TDetailRow& row);

// The Tag by which a field is checked when it is left: attendance 52 for the day counts (所定労働日数 ..
// 特別休暇日数), else 62; amounts 100 for 課税支給合計, 社会保険料計 and 社保控除後計, else 90 (seven digits).
int ExitValidationTag(const TDetailRow& row);

// A field that is left is checked by the Tag with CheckNumericEntry: a refused entry has a message and
// changes nothing stored.

// The text of a checked field in the row's format: hours by the time style, other attendance "%6.2f",
// amounts with separators in ten characters. Raises EConvertError when the text is no number.
QString ReformattedText(const TDetailRow& row, const QString& checkedText);

// The calculator's value in the row's format: attendance as hours or "%6.2f"; amounts rounded by the mode
// of deductions, of absence and lateness reductions, or of payments, other items truncated, in ten
// characters. Raises ERangeError when the amount leaves the 32-bit range.
QString CalculatorText(const TDetailRow& row, double value);

// The memo as the form keeps it: at most five lines (no line break after the fifth), 170 characters, and
// as many characters as the record's remarks hold (175 bytes with CR LF between lines), so that what the
// form shows is what is stored. Lines are separated by "\n".
QString LimitRemarks(const QString& memo);
// The memo of an employee's remarks, and his remarks of a memo.
QString MemoOfRemarks(const TEmployeeRecord& employee);
void StoreRemarks(const QString& memo, TEmployeeRecord& employee);

// Writes the visible rows by their labels and the memo into the records: attendance through ParseNumber,
// amounts through ParseIntTrimmed, other items into the payment and the deduction record alike. All or
// nothing: raises EConvertError on a text that is no number, and the records are then as they were.
void StoreDetailEntries(const TDetailRows& rows, const QString& memo, TEmployeeRecord& employee,
                        TAttendanceRecord& attendance, TPaymentRecord& payment, TDeductionRecord& deduction);

// The form's entries into the slot's records (StoreDetailEntries on the process-wide records).
void StoreMonthData(int slot, const TDetailRows& rows, const QString& memo);

// The form's entries into the slot's records, then the employee's salary calculation (a month) or bonus
// calculation (a bonus period). Returns whether the income tax was determined automatically (CalcSalary,
// CalcBonus). All or nothing: an entry that is no number (EConvertError), an amount beyond the 32-bit range
// (ERangeError) or another yearly file that cannot be read (YearFileError) is raised, and the slot's records
// are then as they were.
bool StoreAndRecalc(int slot, const TDetailRows& rows, const QString& memo);

// 支給合計, 控除合計, the sum of the three other items and the net pay of the slot, as the totals show them.
struct TDetailTotals {
    QString Payments;
    QString Deductions;
    QString Others;
    QString NetPay;
};
TDetailTotals DetailTotals(int slot);

// Moving between employees: the next active employee from slot in the direction step (-1 or 1); slot itself
// when there is none.
int StepToActiveSlot(int slot, int step);
// 前データ: an active employee in a lower slot; 次データ: one in use and active in a higher slot.
bool HasActiveSlotBelow(int slot);
bool HasActiveSlotAbove(int slot);
