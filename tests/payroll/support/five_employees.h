#pragma once
// A month of five employees of the three pay types and one on leave, for the tests of the salary, of the main
// window and for the benchmark: the employees' records, what is entered in their grid columns, and their pay
// worked out by hand.
//
// The month: employment insurance 0.55 %, 21 scheduled days of 168 hours; the salary layout enters
// 固定手当１, 変動手当１, 固定控除１, 変動控除１ and その他１ besides its defaults; 固定手当１ is neither taxable
// nor in the social-insurance base, 固定控除１ lowers the taxable amount.

#include "payroll/core/calc/salary_calc.h"
#include "payroll/support/pay_forms.h"

#include <QList>
#include <QString>

namespace five_employees {

constexpr int ActiveCount = 5;  // slots 1..5
constexpr int OnLeaveSlot = 6;

// The month's rates and scheduled time (PeriodHeader), the free items' flags (Settings) and the salary
// layout with the rows the month enters, made live; the editing buffers hold that layout, for a test that
// stores it in the settings file.
void PrepareMonth();

// The six employees in Employees[1..6]: the five active ones, the hand-entered health premium of the fifth,
// and the one on leave with the amounts of an earlier month.
void HireEmployees();

// A cell as the user types it into an employee's grid column. The hourly employee's 遅刻早退時間 is one his
// layout does not enter: the grid does not take it, a direct commit stores it without counting it.
struct TTypedCell {
    int Slot;
    QString Label;
    QString Text;
};
QList<TTypedCell> TypedCells();

// The typed cells of slot's column as the grid commit reads them.
QList<TSalaryGridEntry> ColumnEntries(int slot);

// The pay of each slot worked out by hand (2026 monthly tax table).
struct THandComputedPay {
    int Slot;
    Amounts Payments;
    Amounts Deductions;
};
QList<THandComputedPay> HandComputedPay();

}  // namespace five_employees
