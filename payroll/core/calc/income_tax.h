#pragma once
// The income tax withheld from a monthly salary and from a bonus, looked up in the salary and the bonus
// income-tax tables.

#include "payroll/core/calc/shipped_tables.h"

// The tax on amount (社保控除後計) for column 0 甲欄 or 1 乙欄 and the employee's 扶養親族等の数:
// the table row that holds the amount, or above the lower bounds of the last four rows the tax at that
// bound plus the excess at the band's rate (rounded by the deduction mode); 甲欄 less the reduction for
// each dependant beyond seven, 乙欄 less the reduction for each dependant; never below 0.
// A table without rows in use (never loaded) gives 0. Raises ERangeError when a result leaves the 32-bit
// range.
int CalcMonthlyIncomeTax(const TMonthlyTaxTable& table, int amount, int column, int dependants);

// The same on the table read at start-up (SalaryTaxTable). The table stays in memory for the run, so
// moving or deleting its file afterwards changes nothing.
int CalcMonthlyIncomeTax(int amount, int column, int dependants);

// The tax on a bonus amount (社保控除後計) at the rate that the bonus table gives for the previous month's
// pay P (社保控除後計 of that month), for column 0 甲欄 or 1 乙欄 and the employee's 扶養親族等の数:
// 甲欄 the first row whose bounds for the dependants (seven or more: the column for seven) hold P, 乙欄 the
// first row whose upper bound lies above P; when none does, the last row in use. amount × rate is rounded
// by the deduction mode; there is no reduction for dependants. A negative amount gives 0, and so does a
// table without rows in use (never loaded).
int CalcBonusIncomeTax(const TBonusTaxTable& table, int previousMonth, int amount, int column, int dependants);

// The same on the table read at start-up (BonusTaxTable); moving or deleting its file afterwards changes
// nothing.
int CalcBonusIncomeTax(int previousMonth, int amount, int column, int dependants);
