/*
 * Builds the main grid's content without a widget. GridEmployeeSlots picks the columns: slots in
 * use with an active employee, in slot order. GridItemRows picks the rows from the live layouts.
 * BuildMainGrid combines the two, reading each cell through ItemValueOfLabel and formatting it by
 * its row. SetRowTables copies the rows' per-form flags into the tables that NextEditableRow
 * walks. A typed cell passes GridKeyAccepted key by key, then CommittedCellText when it is left,
 * and the remaining paid leave is recomputed from the previous period's figure.
 */
#include "payroll/core/main_window/main_grid.h"

#include "payroll/core/calc/item_values.h"
#include "payroll/core/periods/period_selection.h"
#include "shared/core/entry.h"

#include <algorithm>

namespace {

// Tags handed to CheckNumericEntry, chosen by GridCellTag: money rows, attendance day counts, and
// every other attendance row.
constexpr int AmountTag = 90;
constexpr int DayCountTag = 52;
constexpr int HoursTag = 62;

// For row r, pay forms 1..PayFormCount are checked in turn. A form whose key starts with 'F' does
// not enter the row, and key ends as that of the last form that does: if forms 1 and 3 enter it,
// the label comes from form 3's key.
template <std::size_t Rows>
void AddLayoutRows(QList<TGridItemRow>& rows, TItemGroup group, const TLayoutKeys<Rows>& layout) {
    for (std::size_t r = 0; r < Rows; ++r) {
        TGridItemRow row;
        row.Group = group;
        QString key;
        bool entered = false;
        for (int form = 1; form <= PayFormCount; ++form) {
            const QString& formKey = layout[form][r];
            row.Enabled[form] = !formKey.startsWith(QLatin1Char('F'));
            if (row.Enabled[form]) {
                key = formKey;
                entered = true;
            }
        }
        // mid(1) drops the prefix letter; if no form entered the row, key is empty and so is the
        // label.
        row.Label = ItemKeyToLabel(key).mid(1);
        // A row that no pay form enters, or whose key names nothing, gets no grid row.
        if (entered && !row.Label.isEmpty()) rows.append(row);
    }
}

}  // namespace

// Example: with slots 2 and 5 active, column 1 gives 2, column 2 gives 5, and column 0 or 3 gives
// NoGridEmployee. The slot list is rebuilt on every call.
int GridColToEmployee(int c) {
    const QList<int> employeeSlots = GridEmployeeSlots();
    return c >= 1 && c <= employeeSlots.size() ? employeeSlots[c - 1] : NoGridEmployee;
}

QList<int> GridEmployeeSlots() {
    QList<int> employeeSlots;
    for (int slot = 1; slot <= SlotCount; ++slot) {
        if (IsSlotInUseAndActive(slot)) employeeSlots.append(slot);
    }
    return employeeSlots;
}

int GridColumnPayType(int c) {
    const int slot = GridColToEmployee(c);
    // NoGridEmployee lies past the last slot, so it is answered with 0 before Employees is
    // indexed.
    return slot == NoGridEmployee ? 0 : Employees[slot].PayType;
}

void TGridRowTables::EnableEveryRow() {
    // Starts at row 1, so row 0, the names row, keeps its constructed value false.
    for (int row = 1; row < GridRowTableSize; ++row) {
        for (int payType = 0; payType < GridPayTypeCount; ++payType) RowEnabled[row][payType] = true;
    }
}

bool TGridRowTables::Enabled(int row, int payType) const {
    // Any row or pay type outside the arrays reads as not enabled rather than indexing past them.
    if (row < 0 || row >= GridRowTableSize || payType < 0 || payType >= GridPayTypeCount) return false;
    return RowEnabled[row][payType];
}

TItemGroup TGridRowTables::Group(int row) const {
    return row >= 0 && row < GridRowTableSize ? RowGroup[row] : TItemGroup{};
}

bool TGridRowTables::IsAttendance(int row) const {
    return Group(row) == igKintai;
}

QList<TGridItemRow> GridItemRows(bool bonusPeriod) {
    QList<TGridItemRow> rows;
    // Attendance rows are left out of bonus periods; the money groups are always added, in this
    // order.
    if (!bonusPeriod) AddLayoutRows(rows, igKintai, KintaiLayout);
    AddLayoutRows(rows, igSikyu, SikyuLayout);
    AddLayoutRows(rows, igKoujo, KoujoLayout);
    AddLayoutRows(rows, igSonota, SonotaLayout);
    return rows;
}

void SetRowTables(TGridRowTables& tables, const QList<TGridItemRow>& rows) {
    // Only forms 1..PayFormCount are cleared, so pay types 0 and 4 keep what EnableEveryRow set.
    // Rows past rows.size() end with no group and no input.
    for (int r = 1; r < GridRowTableSize; ++r) {
        tables.RowGroup[r] = TItemGroup{};
        for (int form = 1; form <= PayFormCount; ++form) tables.RowEnabled[r][form] = false;
    }
    // Rows beyond GridRowTableSize - 1 get no table entry.
    for (int r = 1; r <= rows.size() && r < GridRowTableSize; ++r) {
        const TGridItemRow& row = rows[r - 1];
        tables.RowGroup[r] = row.Group;
        for (int form = 1; form <= PayFormCount; ++form) tables.RowEnabled[r][form] = row.Enabled[form];
    }
}

double GridItemValue(const TGridItemRow& row, int slot) {
    return ItemValueOfLabel(row.Group, row.Label, slot);
}

QString GridCellText(const TGridItemRow& row, double value) {
    if (row.Group != igKintai) return FormatAmount(7, value);
    if (IsTimeItemLabel(row.Label)) return FormatHours(value);
    return FormatFixed(6, 2, value);
}

TMainGridContent BuildMainGrid(bool bonusPeriod) {
    TMainGridContent content;
    content.Rows = GridItemRows(bonusPeriod);
    content.Slots = GridEmployeeSlots();
    // Columns follow Slots and each column holds one text per row, giving Cells[c - 1][r - 1].
    for (int slot : content.Slots) {
        QStringList column;
        for (const TGridItemRow& row : content.Rows) column.append(GridCellText(row, GridItemValue(row, slot)));
        content.Cells.append(column);
    }
    return content;
}

int GridCellTag(bool attendanceRow, const QString& label) {
    if (!attendanceRow) return AmountTag;
    // Only labels numbered WorkDaysLabel..SpecialLeaveDaysLabel count as day counts; every other
    // attendance label gets the hours tag.
    for (int n = WorkDaysLabel; n <= SpecialLeaveDaysLabel; ++n) {
        if (ItemLabel(n) == label) return DayCountTag;
    }
    return HoursTag;
}

TCheckedText CommittedCellText(const QString& text, bool attendanceRow, const QString& label) {
    double value = 0;
    try {
        const TCheckedText checked = CheckNumericEntry(text, GridCellTag(attendanceRow, label));
        // A refusal from the check is passed on unchanged; an empty checked text stays value 0.
        if (!checked.Message.isEmpty()) return checked;
        if (!checked.Text.isEmpty()) value = ParseHoursMinutes(checked.Text);
    } catch (const EConvertError& e) {
        return {QString(), e.text()};
    }
    if (!attendanceRow) return {FormatAmount(7, value), QString()};
    if (IsTimeItemLabel(label)) return {FormatHours(value), QString()};
    return {FormatFixed(6, 2, value), QString()};
}

bool GridKeyAccepted(QChar key, bool attendanceRow, const QString& label) {
    // Only ASCII digits pass: full-width digits are digits to isDigit but lie above 0x80.
    if (key.isDigit() && key.unicode() < 0x80) return true;
    if (key == QLatin1Char('-')) return true;
    if (!attendanceRow) return false;
    if (key == QLatin1Char('.')) return true;
    return key == QLatin1Char(':') && IsTimeItemLabel(label);
}

// Item rows are 1..rowCount-1. At most itemRows steps are taken, so the loop stops after one full
// turn. Example: rowCount 5 and row 4 try 1, 2, 3, 4; reaching row itself returns it. With
// rowCount 1 or less, row comes back untouched.
int NextEditableRow(const TGridRowTables& tables, int rowCount, int row, int payType) {
    const int itemRows = rowCount - 1;
    if (itemRows < 1) return row;
    int next = row;
    for (int step = 0; step < itemRows; ++step) {
        next = next >= itemRows ? 1 : next + 1;
        if (tables.Enabled(next, payType)) return next;
    }
    return row;
}

bool IsPaidLeaveDaysLabel(const QString& label) {
    return ItemLabel(PaidLeaveDaysLabel) == label;
}

bool IsPaidLeaveLeftLabel(const QString& label) {
    return ItemLabel(PaidLeaveLeftLabel) == label;
}

TCheckedText PaidLeaveLeftText(double previousLeft, const QString& takenText) {
    double taken = 0;
    QString message;
    try {
        // Blank or whitespace-only text is 0 days. On a conversion error taken stays 0, so the
        // result is previousLeft with the message attached. Example: 10 and "3.5" give 6.5 with
        // two decimals.
        if (!takenText.trimmed().isEmpty()) taken = ParseNumber(takenText);
    } catch (const EConvertError& e) {
        message = e.text();
    }
    return {FormatFixed(6, 2, previousLeft - taken), message};
}

std::optional<TCheckedText> PaidLeaveLeftAfterEntry(int slot, const QString& takenText) {
    // Reads the period before the open one; NoPaidLeaveLeft marks a month without a figure.
    const double previousLeft = ReadPrevPaidLeaveLeft(CurrentSel.Period - 1, Employees[slot].Id.text());
    if (previousLeft == NoPaidLeaveLeft) return std::nullopt;
    return PaidLeaveLeftText(previousLeft, takenText);
}

double GridCellValue(const QString& text) {
    // all_of is true on an empty text, so empty and all-space texts both give 0 without parsing.
    const bool blank = std::all_of(text.begin(), text.end(), [](QChar c) { return c.isSpace(); });
    return blank ? 0 : ParseNumber(text);
}
