#include "payroll/core/calc/shipped_tables.h"

#include <QFile>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <iterator>

TMonthlyTaxTable SalaryTaxTable;
TMonthlyTaxBands SalaryTaxBands;
TBonusTaxTable BonusTaxTable;
THealthGradeTable HealthGradeTable;

namespace {

// Reads the file into image when it holds exactly sizeof(T) bytes.
template <typename T>
bool ReadImage(const QString& path, T& image) {
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly) || file.size() != static_cast<qint64>(sizeof(T)))
        return false;
    return file.read(reinterpret_cast<char*>(&image), sizeof(T)) == static_cast<qint64>(sizeof(T));
}

constexpr double MilliPercentPerWhole = 100000;

bool IsSoundRate(double fraction) {
    const double milliPercent = fraction * MilliPercentPerWhole;
    return fraction >= 0 && fraction <= 1 && std::abs(milliPercent - std::round(milliPercent)) < 1e-6;
}

bool IsSoundRateMilliPercent(int32_t rate) {
    return rate >= 0 && rate <= MilliPercentPerWhole;
}

bool IsSound(const TMonthlyTaxTable& table) {
    const double rates[] = {table.KouRate[1], table.KouRate[2], table.KouRate[3], table.KouRate[4],
                            table.OtsuRateBelowFirstRow, table.OtsuRateAboveRowNMinus3,
                            table.OtsuRateAboveRowNMinus1};
    return table.RowCount >= 4 && table.RowCount <= table.Rows.size() &&
           std::all_of(std::begin(rates), std::end(rates), IsSoundRate);
}

// Bands 1..count of a column: each of them not empty, with a sound rate, starting where the one before ends.
template <typename Band, int N>
bool AreSoundBands(const Array1<Band, N>& bands, int count) {
    if (count < 0 || count > N) return false;
    for (int i = 1; i <= count; ++i) {
        const Band& band = bands[i];
        if (band.LowerBound >= band.UpperBound || !IsSoundRateMilliPercent(band.RateMilliPercent)) return false;
        if (i > 1 && band.LowerBound != bands[i - 1].UpperBound) return false;
    }
    return true;
}

bool IsSound(const TMonthlyTaxBands& table) {
    return AreSoundBands(table.KouBands, table.KouBandCount) && AreSoundBands(table.OtsuBands, table.OtsuBandCount);
}

bool IsSound(const TBonusTaxTable& table) {
    if (table.KouRowCount < 1 || table.KouRowCount > table.KouRows.size() || table.OtsuRowCount < 1 ||
        table.OtsuRowCount > table.OtsuRows.size())
        return false;
    for (int k = 1; k <= table.KouRowCount; ++k)
        if (!IsSoundRate(table.KouRows[k].Rate)) return false;
    for (int j = 1; j <= table.OtsuRowCount; ++j)
        if (!IsSoundRate(table.OtsuRows[j].Rate)) return false;
    return true;
}

bool IsSound(const THealthGradeTable& table) {
    return table.GradeCount >= 1 && table.GradeCount <= table.Grades.size() && table.PensionGradeMin >= 1 &&
           table.PensionGradeMin <= table.PensionGradeMax && table.PensionGradeMax <= table.GradeCount;
}

// A row count (or pension grade) outside the layout would make the look-ups read past the rows, and the tax
// is formed exactly from whole thousandths of a percent, so such a file is refused.
template <typename T>
bool ReadTable(const QString& path, T& table) {
    T image;
    if (!ReadImage(path, image) || !IsSound(image))
        return false;
    std::memcpy(&table, &image, sizeof(T));
    return true;
}

}  // namespace

bool ReadShippedTable(const QString& path, TMonthlyTaxTable& table) { return ReadTable(path, table); }
bool ReadShippedTable(const QString& path, TMonthlyTaxBands& table) { return ReadTable(path, table); }
bool ReadShippedTable(const QString& path, TBonusTaxTable& table) { return ReadTable(path, table); }
bool ReadShippedTable(const QString& path, THealthGradeTable& table) { return ReadTable(path, table); }

int PensionGrade(const THealthGradeTable& table, int grade) {
    return std::clamp(grade, table.PensionGradeMin, table.PensionGradeMax);
}

int RateInMilliPercent(double fraction) {
    return static_cast<int>(std::lround(fraction * MilliPercentPerWhole));
}
