#pragma once
// The grid of items by employees in the main window, without its widget: which employees get a column, which
// entered items of the live payslip layout get a row and for which pay types a row takes input, the text of a
// cell, the check of a typed cell, the keys a cell takes, where Enter moves, and the remaining paid leave.
//
// Grid coordinates: column 0 holds the item labels, columns 1..100 the employees; row 0 holds the employees'
// names, rows 1..n the items.

#include "shared/core/entry.h"
#include "shared/core/item_layout.h"
#include "shared/core/period_data.h"

#include <QChar>
#include <QList>
#include <QString>
#include <QStringList>

#include <optional>

constexpr int GridEmployeeColumns = SlotCount;        // columns 1..100
constexpr int NoGridEmployee = SlotCount + 1;         // the slot of a column without employee
constexpr int GridRowTableSize = LayoutRowCount + 1;  // row 0 and every item row that one layout can give
constexpr int GridPayTypeCount = 5;                   // 0 no employee, 1 月給, 2 日給, 3 時間給, 4 unused

// The slot (1..100) of the c-th slot in use whose employee is active (在職), or NoGridEmployee.
int GridColToEmployee(int c);
// The slots that have a column, in column order: column c shows element c - 1.
QList<int> GridEmployeeSlots();

// The pay type of the employee in column c (1 月給, 2 日給, 3 時間給), 0 for a column without employee.
int GridColumnPayType(int c);

// Which rows take input for which pay type, and the item group of each row.
struct TGridRowTables {
    bool RowEnabled[GridRowTableSize][GridPayTypeCount] = {};
    TItemGroup RowGroup[GridRowTableSize] = {};  // 0 for a row without item

    // At window creation: every item row takes input for every pay type.
    void EnableEveryRow();
    // False (or no group) outside the tables.
    bool Enabled(int row, int payType) const;
    TItemGroup Group(int row) const;
    // The row holds attendance rather than yen.
    bool IsAttendance(int row) const;
};

// One item row of the grid.
struct TGridItemRow {
    QString Label;                          // the item's display label, without the prefix letter
    TItemGroup Group = igKintai;
    Array1<bool, PayFormCount> Enabled{};   // pay forms 1..3 whose layout enters the item
};

// The rows of the live layout that some pay form enters (a key not beginning with "F"), in the order
// attendance (months only), payments, deductions, other items; a row takes the label of the last pay form
// that enters it.
QList<TGridItemRow> GridItemRows(bool bonusPeriod);

// Rows 1..n of the tables from the item rows; every earlier entry of pay types 1..3 and every attendance flag
// is reset first, while pay types 0 and 4 keep their creation value.
void SetRowTables(TGridRowTables& tables, const QList<TGridItemRow>& rows);

// The record value that a row shows for slot, by its group and label (ItemValueOfLabel). The rows are the
// entered items: attendance, 変動手当１-３, 変動控除１-３, その他１-３, and in a bonus period 賞与 and 役員報酬.
double GridItemValue(const TGridItemRow& row, int slot);

// A value in a row's format: hours (IsTimeItemLabel) by the time style, other attendance with two
// decimals in six characters, amounts with thousands separators in seven.
QString GridCellText(const TGridItemRow& row, double value);

// What the grid shows for the open period.
struct TMainGridContent {
    QList<TGridItemRow> Rows;    // row r is Rows[r - 1]
    QList<int> Slots;            // column c shows Slots[c - 1]
    QList<QStringList> Cells;    // cell (c, r) is Cells[c - 1][r - 1]
};
TMainGridContent BuildMainGrid(bool bonusPeriod);

// The Tag by which a typed cell is checked: 90 in a money row; in an attendance row 52 for the day counts
// (labels 2..6), else 62.
int GridCellTag(bool attendanceRow, const QString& label);

// The text that a typed cell keeps once it is left: checked by the row's Tag, read as a number or
// hours:minutes (empty is 0) and written in the row's format. A wrong entry (text that is no number
// included) gives no text and the message that refuses it: the cell keeps what it held before.
TCheckedText CommittedCellText(const QString& text, bool attendanceRow, const QString& label);

// True when a typed character may go into a cell of the row: digits and "-" everywhere, "." in attendance
// rows, ":" in attendance rows of hours (IsTimeItemLabel).
bool GridKeyAccepted(QChar key, bool attendanceRow, const QString& label);

// The next row below row that takes input for the pay type, wrapping from the last row (rowCount - 1) to
// row 1; row itself when no other row does.
int NextEditableRow(const TGridRowTables& tables, int rowCount, int row, int payType);

// Labels of 有休日数 and 有休残日数.
bool IsPaidLeaveDaysLabel(const QString& label);
bool IsPaidLeaveLeftLabel(const QString& label);

// The remaining paid leave after the days taken this period (the text of the 有休日数 cell, empty is 0),
// in the format of the days rows. Taken days that are no number count as 0 and bring their message to show.
TCheckedText PaidLeaveLeftText(double previousLeft, const QString& takenText);

// The remaining paid leave of the employee in slot once his 有休日数 of the open period is takenText: the
// figure of the month before (ReadPrevPaidLeaveLeft) less the days taken, as PaidLeaveLeftText gives it.
// Nothing when the month before has no figure for him. Raises YearFileError when that month's file cannot be
// read.
std::optional<TCheckedText> PaidLeaveLeftAfterEntry(int slot, const QString& takenText);

// The number in a committed cell for the recalculation: 0 when empty. Raises EConvertError on a text that is
// no number.
double GridCellValue(const QString& text);
