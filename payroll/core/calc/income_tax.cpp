#include "payroll/core/calc/income_tax.h"

#include "payroll/core/calc/salary_calc.h"
#include "shared/core/rounding.h"

#include <algorithm>

namespace {

constexpr int KouColumnDependants = 7;  // 甲欄 has columns for 0 to 7 dependants

bool IsLoaded(const TMonthlyTaxTable& table) {
    return table.RowCount >= 4 && table.RowCount <= table.Rows.size();
}

bool IsLoaded(const TBonusTaxTable& table) {
    return table.KouRowCount >= 1 && table.KouRowCount <= table.KouRows.size() && table.OtsuRowCount >= 1 &&
           table.OtsuRowCount <= table.OtsuRows.size();
}

// The bonus rate for the previous month's pay; the last row in use is the fallback, its bounds unread.
double BonusRate(const TBonusTaxTable& table, int previousMonth, bool otsu, int d) {
    if (otsu) {
        for (int j = 1; j < table.OtsuRowCount; ++j) {
            if (previousMonth < table.OtsuRows[j].Upper) return table.OtsuRows[j].Rate;
        }
        return table.OtsuRows[table.OtsuRowCount].Rate;
    }
    for (int k = 1; k < table.KouRowCount; ++k) {
        const TBonusKouBounds& bounds = table.KouRows[k].Bounds[d];
        if (bounds.Lower <= previousMonth && previousMonth < bounds.Upper) return table.KouRows[k].Rate;
    }
    return table.KouRows[table.KouRowCount].Rate;
}

// The tax of a formula band: the tax at the band's lower bound plus the excess at the band's rate.
int BandTax(int amount, const TMonthlyTaxRow& from, double rate, int taxAtLower) {
    return AddYen(RoundDeduction(static_cast<double>(amount) - from.LowerBound, rate), taxAtLower);
}

// The tax before the reductions for dependants; d is the 甲欄 column (0..7). Above the lower bounds of the
// last four rows 甲欄 has a band from each of them, 乙欄 one from row N − 3 and one from row N − 1. Exactly
// at those bounds the rows themselves give the tax.
int TaxBeforeReductions(const TMonthlyTaxTable& table, int amount, bool otsu, int d) {
    const int n = table.RowCount;
    const TMonthlyTaxRow& row1 = table.Rows[n - 3];
    const TMonthlyTaxRow& row2 = table.Rows[n - 2];
    const TMonthlyTaxRow& row3 = table.Rows[n - 1];
    const TMonthlyTaxRow& row4 = table.Rows[n];
    auto kou = [&](const TMonthlyTaxRow& from, int band) {
        return BandTax(amount, from, table.KouRate[band], from.KouTax[d]);
    };
    auto otsuFromRow1 = [&] { return BandTax(amount, row1, table.OtsuRateAboveRowNMinus3, row1.OtsuTax); };
    auto otsuFromRow3 = [&] { return BandTax(amount, row3, table.OtsuRateAboveRowNMinus1, row3.OtsuTax); };

    if (amount < table.Rows[1].LowerBound) return otsu ? RoundDeduction(amount, table.OtsuRateBelowFirstRow) : 0;
    if (row1.LowerBound < amount && amount < row2.LowerBound) return otsu ? otsuFromRow1() : kou(row1, 1);
    if (row2.LowerBound < amount && amount < row3.LowerBound) return otsu ? otsuFromRow1() : kou(row2, 2);
    if (row3.LowerBound < amount && amount < row4.LowerBound) return otsu ? otsuFromRow3() : kou(row3, 3);
    if (amount > row4.LowerBound) return otsu ? otsuFromRow3() : kou(row4, 4);
    for (int r = 1; r <= n; ++r) {
        const TMonthlyTaxRow& row = table.Rows[r];
        if (row.LowerBound <= amount && amount < row.UpperBound) return otsu ? row.OtsuTax : row.KouTax[d];
    }
    return 0;
}

}  // namespace

int CalcMonthlyIncomeTax(const TMonthlyTaxTable& table, int amount, int column, int dependants) {
    if (!IsLoaded(table)) return 0;
    const bool otsu = column != 0;
    // A negative count (damaged data) counts as none, so no column before the table is read.
    dependants = std::max(dependants, 0);
    int tax = TaxBeforeReductions(table, amount, otsu, std::min(dependants, KouColumnDependants));
    if (otsu) {
        tax = SubtractYen(tax, MultiplyYen(dependants, table.OtsuReductionPerDependant));
    } else if (dependants > KouColumnDependants) {
        tax = SubtractYen(tax, MultiplyYen(dependants - KouColumnDependants, table.KouReductionPerDependant));
    }
    return std::max(tax, 0);
}

int CalcMonthlyIncomeTax(int amount, int column, int dependants) {
    return CalcMonthlyIncomeTax(SalaryTaxTable, amount, column, dependants);
}

int CalcBonusIncomeTax(const TBonusTaxTable& table, int previousMonth, int amount, int column, int dependants) {
    if (!IsLoaded(table) || amount < 0) return 0;
    // A negative count (damaged data) counts as none, so no column before the table is read.
    const int d = std::clamp(dependants, 0, KouColumnDependants);
    return RoundDeduction(amount, BonusRate(table, previousMonth, column != 0, d));
}

int CalcBonusIncomeTax(int previousMonth, int amount, int column, int dependants) {
    return CalcBonusIncomeTax(BonusTaxTable, previousMonth, amount, column, dependants);
}
