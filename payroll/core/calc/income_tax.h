#pragma once
// The income tax withheld from a monthly salary and from a bonus, looked up in the salary and the bonus
// income-tax tables.

#include "payroll/core/calc/shipped_tables.h"

#include <optional>

// The tax on amount (社保控除後計) for column 0 甲欄 or 1 乙欄 and the employee's 扶養親族等の数: up to the
// lower bound of the table's last row the table row that holds the amount, or above the lower bounds of
// the last four rows the tax at that bound plus the excess at the band's rate; above the last row's lower
// bound the band of the column in bands that holds the amount, likewise. The excess times the rate is
// formed exactly and rounded by the deduction mode. 甲欄 less the reduction for each dependant beyond seven,
// 乙欄 less the reduction for each dependant; never below 0.
// Nothing (std::nullopt) when the shipped tables cannot give the tax: no band of bands holds the amount
// (bands not shipped). A table without rows in use (never loaded) gives 0. Raises ERangeError when a
// result leaves the 32-bit range.
std::optional<int> CalcMonthlyIncomeTax(const TMonthlyTaxTable& table, const TMonthlyTaxBands& bands, int amount,
                                        int column, int dependants);

// The same on the table and the bands read at start-up (SalaryTaxTable, SalaryTaxBands). They stay in
// memory for the run, so moving or deleting their files afterwards changes nothing.
std::optional<int> CalcMonthlyIncomeTax(int amount, int column, int dependants);

// The rate that the bonus table gives for the previous month's pay P (社保控除後計 of that month), for column
// 0 甲欄 or 1 乙欄 and the employee's 扶養親族等の数: 甲欄 the first row whose bounds for the dependants (seven
// or more: the column for seven; a negative count: none) hold P, 乙欄 the first row whose upper bound lies
// above P; when none does, the last row in use. The table must be loaded.
double BonusTaxRate(const TBonusTaxTable& table, int previousMonth, int column, int dependants);

// The tax on a bonus amount (社保控除後計) at BonusTaxRate for the previous month's pay: amount × rate
// formed exactly and rounded by the deduction mode; there is no reduction for dependants. A negative amount gives 0, and so
// does a table without rows in use (never loaded).
int CalcBonusIncomeTax(const TBonusTaxTable& table, int previousMonth, int amount, int column, int dependants);

// The same on the table read at start-up (BonusTaxTable); moving or deleting its file afterwards changes
// nothing.
int CalcBonusIncomeTax(int previousMonth, int amount, int column, int dependants);
