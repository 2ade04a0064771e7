#pragma once
// The year totals of one employee slot from the yearly pay data file (CurrentSel): taxable pay, social
// insurance and income tax over the fifteen periods, for the employee in the slot of the December block.

#include "shared/records.h"

#include <QString>

struct TPayrollTotals {
    int Pay = 0;              // 課税支給合計
    int SocialInsurance = 0;  // 社会保険料計
    int IncomeTax = 0;        // 所得税
};

// Sums every slot of every period block whose employee ID equals id (length and bytes), whatever the
// header's data flags say. Raises YearFileError when the file cannot be read.
TPayrollTotals SumPayrollResults(const QString& path, const ShortString<14>& id);

// Items 1, 6 and 7 of the slot's current or old record from the totals of Employees[slot], each unless typed
// by hand. Raises YearFileError when the pay data cannot be read.
void TotalPayrollResults(int slot);
void TotalPayrollResultsOld(int slot);
