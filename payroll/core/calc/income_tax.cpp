#include "payroll/core/calc/income_tax.h"

#include "payroll/core/calc/salary_calc.h"
#include "shared/core/rounding.h"

#include <algorithm>

namespace {

constexpr int KouColumnDependants = 7;  // 甲欄 has columns for 0 to 7 dependants

// The tax of a formula band: the tax at the band's lower bound plus the excess at the band's rate.
int BandTax(int amount, int lowerBound, int rateMilliPercent, int taxAtLower) {
    return AddYen(RoundDeduction(static_cast<long long>(amount) - lowerBound, rateMilliPercent), taxAtLower);
}

// The band of bands 1..count that holds the amount; none when no band does.
template <typename Band, int N>
const Band* BandHolding(const Array1<Band, N>& bands, int count, int amount) {
    for (int i = 1; i <= count; ++i) {
        const Band& band = bands[i];
        const bool belowUpper = amount < band.UpperBound || band.UpperBound == NoUpperBound;
        if (band.LowerBound <= amount && belowUpper) return &band;
    }
    return nullptr;
}

// Above the lower bound of the table's last row: the band of the column that holds the amount.
std::optional<int> TaxFromBands(const TMonthlyTaxBands& bands, int amount, bool otsu, int d) {
    if (otsu) {
        const TMonthlyOtsuBand* band = BandHolding(bands.OtsuBands, bands.OtsuBandCount, amount);
        if (band == nullptr) return std::nullopt;
        return BandTax(amount, band->LowerBound, band->RateMilliPercent, band->OtsuTax);
    }
    const TMonthlyKouBand* band = BandHolding(bands.KouBands, bands.KouBandCount, amount);
    if (band == nullptr) return std::nullopt;
    return BandTax(amount, band->LowerBound, band->RateMilliPercent, band->KouTax[d]);
}

// The tax before the reductions for dependants; d is the 甲欄 column (0..7). Between the lower bounds of the
// last four rows 甲欄 has a band from each of them, 乙欄 one from row N − 3 and one from row N − 1; exactly at
// those bounds the rows themselves give the tax, and above the last one the further bands.
std::optional<int> TaxBeforeReductions(const TMonthlyTaxTable& table, const TMonthlyTaxBands& bands, int amount,
                                       bool otsu, int d) {
    const int n = table.RowCount;
    const TMonthlyTaxRow& row1 = table.Rows[n - 3];
    const TMonthlyTaxRow& row2 = table.Rows[n - 2];
    const TMonthlyTaxRow& row3 = table.Rows[n - 1];
    const TMonthlyTaxRow& row4 = table.Rows[n];
    auto formula = [&](const TMonthlyTaxRow& from, double rate, int taxAtLower) {
        return BandTax(amount, from.LowerBound, RateInMilliPercent(rate), taxAtLower);
    };
    auto kou = [&](const TMonthlyTaxRow& from, int i) { return formula(from, table.KouRate[i], from.KouTax[d]); };
    auto otsuFromRow1 = [&] { return formula(row1, table.OtsuRateAboveRowNMinus3, row1.OtsuTax); };
    auto otsuFromRow3 = [&] { return formula(row3, table.OtsuRateAboveRowNMinus1, row3.OtsuTax); };

    if (amount < table.Rows[1].LowerBound) {
        return otsu ? RoundDeduction(amount, RateInMilliPercent(table.OtsuRateBelowFirstRow)) : 0;
    }
    if (row1.LowerBound < amount && amount < row2.LowerBound) return otsu ? otsuFromRow1() : kou(row1, 1);
    if (row2.LowerBound < amount && amount < row3.LowerBound) return otsu ? otsuFromRow1() : kou(row2, 2);
    if (row3.LowerBound < amount && amount < row4.LowerBound) return otsu ? otsuFromRow3() : kou(row3, 3);
    if (amount > row4.LowerBound) return TaxFromBands(bands, amount, otsu, d);
    for (int r = 1; r <= n; ++r) {
        const TMonthlyTaxRow& row = table.Rows[r];
        if (row.LowerBound <= amount && amount < row.UpperBound) return otsu ? row.OtsuTax : row.KouTax[d];
    }
    return 0;
}

}  // namespace

std::optional<int> CalcMonthlyIncomeTax(const TMonthlyTaxTable& table, const TMonthlyTaxBands& bands, int amount,
                                        int column, int dependants) {
    if (!IsSoundTable(table)) return 0;
    const bool otsu = column != 0;
    // A negative count (damaged data) counts as none, so no column before the table is read.
    dependants = std::max(dependants, 0);
    std::optional<int> tax = TaxBeforeReductions(table, bands, amount, otsu, std::min(dependants, KouColumnDependants));
    if (!tax) return std::nullopt;
    if (otsu) {
        tax = SubtractYen(*tax, MultiplyYen(dependants, table.OtsuReductionPerDependant));
    } else if (dependants > KouColumnDependants) {
        tax = SubtractYen(*tax, MultiplyYen(dependants - KouColumnDependants, table.KouReductionPerDependant));
    }
    return std::max(*tax, 0);
}

std::optional<int> CalcMonthlyIncomeTax(int amount, int column, int dependants) {
    return CalcMonthlyIncomeTax(SalaryTaxTable, SalaryTaxBands, amount, column, dependants);
}

double BonusTaxRate(const TBonusTaxTable& table, int previousMonth, int column, int dependants) {
    // The last row in use is the fallback, its bounds unread.
    if (column != 0) {
        for (int j = 1; j < table.OtsuRowCount; ++j) {
            if (previousMonth < table.OtsuRows[j].Upper) return table.OtsuRows[j].Rate;
        }
        return table.OtsuRows[table.OtsuRowCount].Rate;
    }
    // A negative count (damaged data) counts as none, so no column before the table is read.
    const int d = std::clamp(dependants, 0, KouColumnDependants);
    for (int k = 1; k < table.KouRowCount; ++k) {
        const TBonusKouBounds& bounds = table.KouRows[k].Bounds[d];
        if (bounds.Lower <= previousMonth && previousMonth < bounds.Upper) return table.KouRows[k].Rate;
    }
    return table.KouRows[table.KouRowCount].Rate;
}

int CalcBonusIncomeTax(const TBonusTaxTable& table, int previousMonth, int amount, int column, int dependants) {
    if (!IsSoundTable(table) || amount < 0) return 0;
    return RoundDeduction(amount, RateInMilliPercent(BonusTaxRate(table, previousMonth, column, dependants)));
}

int CalcBonusIncomeTax(int previousMonth, int amount, int column, int dependants) {
    return CalcBonusIncomeTax(BonusTaxTable, previousMonth, amount, column, dependants);
}
