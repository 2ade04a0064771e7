/*
 * Loads the four binary tables shipped in the program folder into the program's global tables and
 * checks that each holds usable values. A file is read whole into a local image only when its size
 * matches the record exactly. The image is then run through the IsSoundTable overload for its
 * type, and only after that is it copied over the global, so a refused file leaves the old table
 * as it was. LoadShippedTables reads the files in a fixed order and stops at the first damaged
 * one. PensionGrade and RateInMilliPercent depend on the ranges these checks enforce.
 */
#include "payroll/core/calc/shipped_tables.h"

#include <QFile>
#include <QFileInfo>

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

// Thousandths of a percent in a whole: a fraction of 0.2042 is 20420 and a fraction of 1 is
// 100000.
constexpr double MilliPercentPerWhole = 100000;

// The 1e-6 tolerance absorbs binary rounding of decimal fractions: 0.45945 * 100000 lands within a
// hair of 45945 and passes, while 0.123456 gives 12345.6 and fails.
bool IsSoundRate(double fraction) {
    const double milliPercent = fraction * MilliPercentPerWhole;
    return fraction >= 0 && fraction <= 1 && std::abs(milliPercent - std::round(milliPercent)) < 1e-6;
}

bool IsSoundRateMilliPercent(int32_t rate) {
    return rate >= 0 && rate <= MilliPercentPerWhole;
}

// A row count (or pension grade) outside the layout would make the look-ups read past the rows, and the tax
// is formed exactly from whole thousandths of a percent, so such a file is refused.
template <typename T>
bool ReadTable(const QString& path, T& table) {
    // A local copy is validated first so that the caller's table is only overwritten by a sound
    // image.
    T image;
    if (!ReadImage(path, image) || !IsSoundTable(image))
        return false;
    std::memcpy(&table, &image, sizeof(T));
    return true;
}

// Bands 1..count of a column: each of them not empty, with a sound rate, starting where the one before ends.
template <typename Band, int N>
bool AreSoundBands(const Array1<Band, N>& bands, int count) {
    // A count of 0 is accepted, which is how a bands file without bands, or the reset
    // SalaryTaxBands, stays sound.
    if (count < 0 || count > N) return false;
    for (int i = 1; i <= count; ++i) {
        const Band& band = bands[i];
        if (band.LowerBound >= band.UpperBound || !IsSoundRateMilliPercent(band.RateMilliPercent)) return false;
        // Each band must start exactly at the previous band's UpperBound, so the bands of a column
        // leave no gap and do not overlap.
        if (i > 1 && band.LowerBound != bands[i - 1].UpperBound) return false;
    }
    return true;
}

}  // namespace

bool IsSoundTable(const TMonthlyTaxTable& table) {
    const double rates[] = {table.KouRate[1], table.KouRate[2], table.KouRate[3], table.KouRate[4],
                            table.OtsuRateBelowFirstRow, table.OtsuRateAboveRowNMinus3,
                            table.OtsuRateAboveRowNMinus1};
    // At least four rows are needed because rows N − 3 .. N are the formula rows. The reductions
    // per dependant are not checked.
    return table.RowCount >= 4 && table.RowCount <= table.Rows.size() &&
           std::all_of(std::begin(rates), std::end(rates), IsSoundRate);
}

bool IsSoundTable(const TMonthlyTaxBands& table) {
    return AreSoundBands(table.KouBands, table.KouBandCount) && AreSoundBands(table.OtsuBands, table.OtsuBandCount);
}

bool IsSoundTable(const TBonusTaxTable& table) {
    // Each column needs at least one row, because its last row in use is the fallback.
    if (table.KouRowCount < 1 || table.KouRowCount > table.KouRows.size() || table.OtsuRowCount < 1 ||
        table.OtsuRowCount > table.OtsuRows.size())
        return false;
    for (int k = 1; k <= table.KouRowCount; ++k)
        if (!IsSoundRate(table.KouRows[k].Rate)) return false;
    for (int j = 1; j <= table.OtsuRowCount; ++j)
        if (!IsSoundRate(table.OtsuRows[j].Rate)) return false;
    return true;
}

bool IsSoundTable(const THealthGradeTable& table) {
    // Keeping PensionGradeMin <= PensionGradeMax, both within 1..GradeCount, is what lets
    // PensionGrade's clamp stay inside the grades in use.
    return table.GradeCount >= 1 && table.GradeCount <= table.Grades.size() && table.PensionGradeMin >= 1 &&
           table.PensionGradeMin <= table.PensionGradeMax && table.PensionGradeMax <= table.GradeCount;
}

bool ReadShippedTable(const QString& path, TMonthlyTaxTable& table) { return ReadTable(path, table); }
bool ReadShippedTable(const QString& path, TMonthlyTaxBands& table) { return ReadTable(path, table); }
bool ReadShippedTable(const QString& path, TBonusTaxTable& table) { return ReadTable(path, table); }
bool ReadShippedTable(const QString& path, THealthGradeTable& table) { return ReadTable(path, table); }

TShippedTablesLoad LoadShippedTables(const QString& programFolder) {
    TShippedTablesLoad load;
    // The bands are cleared first because ReadShippedTable leaves its target untouched on failure.
    // A missing or damaged bands file therefore leaves no bands rather than stale ones.
    SalaryTaxBands = {};
    // required: one of the tables without which the program does not start.
    auto read = [&](const char* fileName, auto& table, bool required) {
        const QString path = programFolder + QString::fromUtf8(fileName);
        // A missing file is not an error: it returns true, so the next file is still read, but it
        // is not counted.
        if (!QFileInfo::exists(path)) return true;
        if (!ReadShippedTable(path, table)) {
            load.DamagedFile = path;
            return false;
        }
        if (required) ++load.TablesLoaded;
        return true;
    };
    // The && chain stops at the first damaged file, so DamagedFile names it and the files after it
    // keep their previous contents.
    read(SalaryTaxTableFileName, SalaryTaxTable, true) && read(SalaryTaxBandsFileName, SalaryTaxBands, false) &&
        read(BonusTaxTableFileName, BonusTaxTable, true) && read(HealthGradeTableFileName, HealthGradeTable, true);
    return load;
}

int PensionGrade(const THealthGradeTable& table, int grade) {
    // std::clamp needs its bounds in order, which a sound table guarantees. For example, with
    // grades 1..50 and pension grades 4..35, grade 2 gives 4 and grade 40 gives 35.
    return std::clamp(grade, table.PensionGradeMin, table.PensionGradeMax);
}

int RateInMilliPercent(double fraction) {
    // Rounding, not truncation, is needed because 0.2042 * 100000 can come out as 20419.999…,
    // which lround turns into 20420.
    return static_cast<int>(std::lround(fraction * MilliPercentPerWhole));
}
