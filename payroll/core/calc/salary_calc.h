#pragma once
// The salary calculation of a month: pay by pay type, allowances, overtime, commuting, absence and
// lateness reductions, the pay totals, the premiums, resident tax, the free deductions and the income tax,
// for one employee slot of the open period. Works on the process-wide records (Employees, Attendance,
// Payments, Deductions, PeriodHeader, CurrentSel, Settings), the live payslip layout and the salary
// income-tax table read at start-up.
//
// Every routine that changes records computes into copies and stores them only when nothing failed: a sum
// or a rounding outside the signed 32-bit range raises ERangeError (shared/rounding.h), and the records are
// then as they were before the call. The caller shows the error's text().

#include "shared/core/item_layout.h"
#include "shared/core/period_data.h"

#include <QList>
#include <QString>
#include <QStringList>

#include <functional>

// Whole-yen arithmetic: a result outside the signed 32-bit range raises ERangeError.
int AddYen(int a, int b);
int SubtractYen(int a, int b);
int MultiplyYen(int a, int b);

// The rows of the live layout for one pay form (1 月給, 2 日給, 3 時間給), each turned into its label without its
// prefix letter; empty rows name nothing, and another pay form has no rows. Made once for a calculation, or once
// for a pass over the slots.
struct TPayFormRows {
    explicit TPayFormRows(int payForm);
    QStringList Payments;    // the 18 payment rows
    QStringList Deductions;  // the 18 deduction rows
    QStringList Others;      // the rows of その他

    // Whether the layout holds a payment (a deduction) of that label.
    bool HasPayment(const QString& name) const { return Payments.contains(name); }
    bool HasDeduction(const QString& name) const { return Deductions.contains(name); }
};

// The variable item (0..2) of the group whose current label is label (変動手当１-３ among the payments,
// 変動控除１-３ among the deductions, その他１-３ among the other items) when the pay form's rows use it; -1 when
// label is no such item or the rows do not use it. An allowance and a deduction may share a label: the group
// tells them apart.
int VariableAmountItem(const TPayFormRows& rows, TItemGroup group, const QString& label);

// The salary calculation of one employee into his payment and deduction records (the open period's
// header, selection, settings, layout and tax table give the rest). In the years no longer calculated
// nothing changes; an employee who is not active (休職, 退職, a free slot) gets both records zeroed, manual
// flags included. Amounts whose manual flag is set are kept and counted. Returns whether the income tax
// was determined: False when the shipped tables do not reach the employee's 社保控除後計, and the tax is
// then 0 for the user to enter by hand; True otherwise, a manual 所得税 or one outside the layout included.
bool CalcSalary(const TEmployeeRecord& employee, const TAttendanceRecord& attendance, TPaymentRecord& payment,
                TDeductionRecord& deduction);

// One item row of an employee's grid column: the row's group, its label and the number read from its cell.
struct TSalaryGridEntry {
    TItemGroup Group = igKintai;
    QString Label;
    double Value = 0;
};

// The grid commit of a month, columnEntries(slot) giving each slot's column, for slots 1..100: a free slot has
// its attendance, payment and deduction records zeroed, an inactive one its payment and deduction records;
// otherwise the scheduled days and hours come from the period header, the entries are stored by group and
// label (attendance unrounded, the variable amounts and その他 of the employee's layout truncated to yen, the
// others of the kind set to 0), and the salary is calculated. The entries of a free or inactive slot are not
// used. The layout's rows are turned into labels once for the pass. When a slot fails (an error raised by
// columnEntries or by a calculation), no record has changed. Returns the slots whose income tax was not
// determined (CalcSalary).
QList<int> CommitSalaryColumns(const std::function<QList<TSalaryGridEntry>(int slot)>& columnEntries);

// Sets the manual-entry flag of 所得税 in the deduction records of the slots (employees whose income tax
// the calculation did not determine, once the user agrees to enter it by hand).
void SetIncomeTaxManual(const QList<int>& employeeSlots);

// The warning on the employees of the slots whose monthly income tax the shipped tables do not reach (the file
// of the further bands is missing), naming the file and each employee by code and name, the first
// IncomeTaxBeyondTablesListedNames of them and then how many more; the caller adds its question.
QString IncomeTaxBeyondTablesText(const QList<int>& employeeSlots);
inline constexpr int IncomeTaxBeyondTablesListedNames = 20;

// The warning at the start when the file of the further bands is not in the program folder (ending in "/").
QString MissingSalaryTaxBandsText(const QString& programFolder);

// A grid row of a variable item (変動手当, 変動控除, その他) of the employee's layout stored into the item of
// its group with its label, truncated to yen; その他 goes into the payment and the deduction record alike.
// Other rows are left alone.
void StoreVariableAmount(const TSalaryGridEntry& entry, const TPayFormRows& rows, TPaymentRecord& payment,
                         TDeductionRecord& deduction);

// Keeps the attendance, payment and deduction records of the open period for a pass over several slots:
// unless Commit() was called, leaving the scope (an error thrown by a slot) puts them all back.
class TPeriodAmountsRollback {
public:
    TPeriodAmountsRollback();
    ~TPeriodAmountsRollback();
    TPeriodAmountsRollback(const TPeriodAmountsRollback&) = delete;
    TPeriodAmountsRollback& operator=(const TPeriodAmountsRollback&) = delete;

    void Commit() { committed_ = true; }

private:
    Array1<TAttendanceRecord, SlotCount> attendance_;
    Array1<TPaymentRecord, SlotCount> payments_;
    Array1<TDeductionRecord, SlotCount> deductions_;
    bool committed_ = false;
};
