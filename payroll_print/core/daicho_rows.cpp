#include "payroll_print/core/daicho_rows.h"

#include "platform/core/ini_file.h"
#include "shared/core/entry.h"
#include "shared/core/item_layout.h"

#include <span>

// Until LoadDaichoFlags fills these, every flag is false: no attendance row is printed and no
// optional row is removed.
Array1<bool, DaichoPositionCount> DaichoAddFlags{};
Array1<bool, DaichoPositionCount> DaichoDelFlags{};

namespace {

const QString Option = QStringLiteral("Option");
const QString AddKey = QStringLiteral("DaichoAdd");
const QString DelKey = QStringLiteral("DaichoDel");
// This is the value read when a key is missing, so every flag starts clear.
const QString NoFlags = QStringLiteral("000000000000000");

// The attendance position that names no item.
constexpr int EmptyAddPosition = 15;
// Display label of the item of DaichoDel position k: 固定手当１ (position 1) to その他３ (the last).
constexpr int FirstDelLabel = FixedAllowance1Label - 1;

// "1" at position k sets flag k; any other character, or none, clears it.
Array1<bool, DaichoPositionCount> FlagsOf(const QString& text) {
    Array1<bool, DaichoPositionCount> flags{};
    // For example, "101" sets flags 1 and 3, clears 2, and clears 4..15 because they lie past the
    // end of the text.
    for (int k = 1; k <= DaichoPositionCount; ++k) flags[k] = k <= text.size() && text[k - 1] == QLatin1Char('1');
    return flags;
}

QString TextOf(const Array1<bool, DaichoPositionCount>& flags) {
    QString text;
    // The result always holds DaichoPositionCount characters; flags 1 and 3 alone give
    // "101000000000000".
    for (int k = 1; k <= DaichoPositionCount; ++k) text += flags[k] ? QLatin1Char('1') : QLatin1Char('0');
    return text;
}

// Counts the set flags from first to last inclusive.
int CountSet(const Array1<bool, DaichoPositionCount>& flags, int first = 1, int last = DaichoPositionCount) {
    int count = 0;
    for (int k = first; k <= last; ++k) count += flags[k] ? 1 : 0;
    return count;
}

// A row taken from the default salary item layout.
struct TItemRowDef {
    TItemGroup Group;
    // The row index inside the layout group; the deduction table skips rows 7 and 13 of the
    // layout.
    int LayoutRow;
    TDaichoSource Source;
    // The index into the payment or deduction amounts.
    int Slot;
    // 0 for a row that is always printed; otherwise the row's position in DaichoDel.
    int DelPosition;
};

// Lines 17..34: the payment rows.
const TItemRowDef PaymentRows[] = {
    {igSikyu, 0, TDaichoSource::Payment, psBasicPay, 0},
    {igSikyu, 1, TDaichoSource::Payment, psPositionAllowance, 0},
    {igSikyu, 2, TDaichoSource::Payment, psFamilyAllowance, 0},
    {igSikyu, 3, TDaichoSource::Payment, psFixedAllowance1, 1},
    {igSikyu, 4, TDaichoSource::Payment, psFixedAllowance1 + 1, 2},
    {igSikyu, 5, TDaichoSource::Payment, psFixedAllowance1 + 2, 3},
    {igSikyu, 6, TDaichoSource::Payment, psNormalOvertimePay, 0},
    {igSikyu, 7, TDaichoSource::Payment, psNightOvertimePay, 0},
    {igSikyu, 8, TDaichoSource::Payment, psHolidayOvertimePay, 0},
    {igSikyu, 9, TDaichoSource::Payment, psHolidayNightOvertimePay, 0},
    {igSikyu, 10, TDaichoSource::Payment, psTaxFreeCommute, 0},
    {igSikyu, 11, TDaichoSource::Payment, psTaxableCommute, 0},
    {igSikyu, 12, TDaichoSource::Payment, psAbsenceDeduction, 0},
    {igSikyu, 13, TDaichoSource::Payment, psLatenessDeduction, 0},
    {igSikyu, 14, TDaichoSource::Payment, psVariableAllowance1, 4},
    {igSikyu, 15, TDaichoSource::Payment, psVariableAllowance1 + 1, 5},
    {igSikyu, 16, TDaichoSource::Payment, psVariableAllowance1 + 2, 6},
    {igSikyu, 17, TDaichoSource::Payment, psTaxableTotal, 0},
};

// Lines 36..50: the deduction rows (the empty rows of the layout left out).
const TItemRowDef DeductionRows[] = {
    {igKoujo, 0, TDaichoSource::Deduction, dsHealth, 0},
    {igKoujo, 1, TDaichoSource::Deduction, dsCare, 0},
    {igKoujo, 2, TDaichoSource::Deduction, dsPension, 0},
    {igKoujo, 3, TDaichoSource::Deduction, dsPensionFund, 0},
    {igKoujo, 4, TDaichoSource::Deduction, dsEmployment, 0},
    {igKoujo, 5, TDaichoSource::Deduction, dsSocialTotal, 0},
    {igKoujo, 6, TDaichoSource::Deduction, dsAfterSocial, 0},
    {igKoujo, 8, TDaichoSource::Deduction, dsIncomeTax, 0},
    {igKoujo, 9, TDaichoSource::Deduction, dsResidentTax, 0},
    {igKoujo, 10, TDaichoSource::Deduction, dsFixedDeduction1, 7},
    {igKoujo, 11, TDaichoSource::Deduction, dsFixedDeduction1 + 1, 8},
    {igKoujo, 12, TDaichoSource::Deduction, dsFixedDeduction1 + 2, 9},
    {igKoujo, 14, TDaichoSource::Deduction, dsVariableDeduction1, 10},
    {igKoujo, 15, TDaichoSource::Deduction, dsVariableDeduction1 + 1, 11},
    {igKoujo, 16, TDaichoSource::Deduction, dsVariableDeduction1 + 2, 12},
};

// Lines 53..55: その他１..３, from their copy in the deduction record.
const TItemRowDef OtherRows[] = {
    {igSonota, 0, TDaichoSource::Deduction, dsOther1, 13},
    {igSonota, 1, TDaichoSource::Deduction, dsOther1 + 1, 14},
    {igSonota, 2, TDaichoSource::Deduction, dsOther1 + 2, 15},
};

// The current display name of a key of the default layout, without its prefix.
QString LabelOfKey(const QString& key) {
    return ItemKeyToLabel(key).mid(1);
}

void AppendItemRows(QList<TDaichoRow>& rows, std::span<const TItemRowDef> defs) {
    for (const TItemRowDef& def : defs) {
        TDaichoRow row;
        // The line number comes from the current row count, so the order of the Append calls fixes
        // the lines. After the 15 attendance rows, the first payment row gets 2 + 15 = 17.
        row.Line = DaichoFirstLine + static_cast<int>(rows.size());
        row.Label = LabelOfKey(DefaultItemKey(TLayoutKind::Salary, def.Group, def.LayoutRow));
        row.Source = def.Source;
        row.Slot = def.Slot;
        row.DelPosition = def.DelPosition;
        rows << row;
    }
}

void AppendTotalRow(QList<TDaichoRow>& rows, const QString& label, TDaichoSource source, int slot, bool boxed) {
    TDaichoRow row;
    row.Line = DaichoFirstLine + static_cast<int>(rows.size());
    row.Label = label;
    row.Source = source;
    row.Slot = slot;
    // Every total row is bold; only the two 合計 rows passed boxed = true get a frame.
    row.Bold = true;
    row.Boxed = boxed;
    rows << row;
}

bool IsPrinted(const TDaichoRow& row) {
    // AddPosition is tested first. An attendance row prints only when it was added, and position
    // 15 never prints. A row with a DelPosition prints unless it was removed. Every other row,
    // including the totals, always prints.
    if (row.AddPosition > 0) return row.AddPosition != EmptyAddPosition && DaichoAddFlags[row.AddPosition];
    if (row.DelPosition > 0) return !DaichoDelFlags[row.DelPosition];
    return true;
}

// The line of 社保算定合計: 15 attendance, 18 payment, 1 total and 15 deduction rows, then 控除項目合計, put
// it at 2 + 49 + 1 = 52.
constexpr int SocialBaseLine = 52;

}  // namespace

TDaichoSelection ReadDaichoSelection(const TIniFile& ini) {
    TDaichoSelection selection;
    selection.Add = FlagsOf(ini.ReadString(Option, AddKey, NoFlags));
    selection.Del = FlagsOf(ini.ReadString(Option, DelKey, NoFlags));
    // Position 15 is forced off whatever the file holds.
    selection.Add[EmptyAddPosition] = false;
    return selection;
}

bool StoreDaichoSelection(TIniFile& ini, const TDaichoSelection& selection) {
    Array1<bool, DaichoPositionCount> add = selection.Add;
    // The copy leaves the caller's selection unchanged while position 15 is written as "0".
    add[EmptyAddPosition] = false;
    // The && stops at the first failed write, so DelKey is not attempted when AddKey cannot be
    // written.
    return ini.WriteString(Option, AddKey, TextOf(add)) && ini.WriteString(Option, DelKey, TextOf(selection.Del));
}

void LoadDaichoFlags(const TIniFile& ini) {
    const TDaichoSelection selection = ReadDaichoSelection(ini);
    DaichoAddFlags = selection.Add;
    DaichoDelFlags = selection.Del;
}

QString DaichoSelectionError(const TDaichoSelection& selection) {
    // Only the added positions 1..14 are counted. Adding items 1, 2 and 3 while removing rows 5
    // and 6 gives 2 < 3, so the selection is refused.
    if (CountSet(selection.Del) < CountSet(selection.Add, 1, EmptyAddPosition - 1)) {
        return QStringLiteral("追加する勤怠項目が多すぎます。\r追加項目数≦削除項目数にして下さい。");
    }
    return {};
}

QString DaichoAddCaption(int k) {
    // Position 15 and any value outside 1..14 give an empty caption.
    if (k < 1 || k >= EmptyAddPosition) return {};
    return LabelOfKey(DefaultItemKey(TLayoutKind::Salary, igKintai, k - 1));
}

QString DaichoDelCaption(int k) {
    if (k < 1 || k > DaichoPositionCount) return {};
    return LabelOfKey(LabelledItemKey(FirstDelLabel + k));
}

QList<TDaichoRow> DaichoRows() {
    QList<TDaichoRow> rows;
    for (int k = 1; k <= DaichoPositionCount; ++k) {
        const QString key = DefaultItemKey(TLayoutKind::Salary, igKintai, k - 1);
        TDaichoRow row;
        row.Line = DaichoFirstLine + k - 1;
        row.Label = DaichoAddCaption(k);
        row.Source = TDaichoSource::Attendance;
        // The attendance value is read from slot k − 1 of the attendance figures.
        row.Slot = k - 1;
        row.AddPosition = k;
        // An hours row stays one whatever its display name: the test is made on the item's key.
        row.Hours = IsHoursItemKey(key);
        rows << row;
    }
    AppendItemRows(rows, PaymentRows);
    AppendTotalRow(rows, QStringLiteral("支給項目合計"), TDaichoSource::Payment, psTotal, true);
    AppendItemRows(rows, DeductionRows);
    AppendTotalRow(rows, QStringLiteral("控除項目合計"), TDaichoSource::Deduction, dsTotal, true);
    AppendTotalRow(rows, QStringLiteral("社保算定合計"), TDaichoSource::Deduction, dsSocialBase, false);
    AppendItemRows(rows, OtherRows);
    AppendTotalRow(rows, QStringLiteral("差引支給額"), TDaichoSource::NetPay, 0, false);
    return rows;
}

QList<TDaichoRow> PrintedDaichoRows() {
    QList<TDaichoRow> printed;
    int lastAttendance = -1;
    int lastOther = -1;
    for (const TDaichoRow& row : DaichoRows()) {
        // Hidden rows are skipped before any index is recorded, so the rules land on rows that are
        // actually shown.
        if (!IsPrinted(row)) continue;
        if (row.Source == TDaichoSource::Attendance) lastAttendance = static_cast<int>(printed.size());
        // DelPositions 13..15 belong only to the その他 rows.
        if (row.DelPosition >= 13) lastOther = static_cast<int>(printed.size());
        printed << row;
        // printed.last() is the row just appended. 社保算定合計 has no position, so it is always shown
        // and always takes its rule.
        if (row.Line == SocialBaseLine) printed.last().RuleBelow = true;
    }
    // The last shown attendance row is known only after the loop; when no attendance row was
    // added, no rule is drawn.
    if (lastAttendance >= 0) printed[lastAttendance].RuleBelow = true;
    if (lastOther >= 0) printed[lastOther].RuleBelow = true;
    return printed;
}

qint64 TPayFigures::NetPay() const {
    // For example, payments 300000, deductions 50000 and その他 amounts of 1000, 0 and 0 give 251000.
    return Payments[psTotal] - Deductions[dsTotal] + Deductions[dsOther1] + Deductions[dsOther1 + 1] +
           Deductions[dsOther1 + 2];
}

void TPayFigures::AddAmounts(const TPayFigures& other) {
    // Attendance values are left as they were.
    for (size_t i = 0; i < Payments.size(); ++i) Payments[i] += other.Payments[i];
    for (size_t i = 0; i < Deductions.size(); ++i) Deductions[i] += other.Deductions[i];
}

TPayFigures PayFiguresOf(const TAttendanceRecord& attendance, const TPaymentRecord& payment,
                         const TDeductionRecord& deduction) {
    TPayFigures figures;
    for (size_t i = 0; i < figures.Attendance.size(); ++i) figures.Attendance[i] = attendance.Value[i];
    for (size_t i = 0; i < figures.Payments.size(); ++i) figures.Payments[i] = payment.Amount[i];
    for (size_t i = 0; i < figures.Deductions.size(); ++i) figures.Deductions[i] = deduction.Amount[i];
    return figures;
}

qint64 DaichoRowAmount(const TDaichoRow& row, const TPayFigures& figures) {
    switch (row.Source) {
    case TDaichoSource::Payment: return figures.Payments[row.Slot];
    case TDaichoSource::Deduction: return figures.Deductions[row.Slot];
    case TDaichoSource::NetPay: return figures.NetPay();
    // Attendance rows fall through to 0; their values are read through AttendanceValueText
    // instead.
    case TDaichoSource::Attendance: break;
    }
    return 0;
}

QString AttendanceValueText(const TDaichoRow& row, const TPayFigures& figures) {
    // A slot beyond the attendance array reads as 0.
    const double value = row.Slot < static_cast<int>(figures.Attendance.size()) ? figures.Attendance[row.Slot] : 0;
    // Hours rows go through FormatHours; all other attendance values use FormatFixed with width 6
    // and 2 decimals.
    return row.Hours ? FormatHours(value) : FormatFixed(6, 2, value);
}

QString PrintedValueText(const TDaichoRow& row, const TPayFigures& figures, int amountWidth) {
    if (row.Source == TDaichoSource::Attendance) return AttendanceValueText(row, figures);
    return FormatAmount(amountWidth, static_cast<double>(DaichoRowAmount(row, figures)));
}

QStringList PrintedColumnTexts(const QList<TDaichoRow>& rows, const TPayFigures& figures, int amountWidth,
                               bool withAttendance) {
    QStringList texts;
    for (const TDaichoRow& row : rows) {
        // A blank text is still appended, so the column keeps exactly one text per row.
        const bool empty = row.Source == TDaichoSource::Attendance && !withAttendance;
        texts << (empty ? QString() : PrintedValueText(row, figures, amountWidth));
    }
    return texts;
}

QString CsvValueText(const TDaichoRow& row, const TPayFigures& figures) {
    if (row.Source == TDaichoSource::Attendance) return AttendanceValueText(row, figures);
    // The amount is written without separators or padding.
    return QString::number(DaichoRowAmount(row, figures));
}
