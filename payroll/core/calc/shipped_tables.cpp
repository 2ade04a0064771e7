#include "payroll/core/calc/shipped_tables.h"

#include <QFile>

#include <algorithm>
#include <cstring>

TMonthlyTaxTable SalaryTaxTable;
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

bool HasValidCounts(const TMonthlyTaxTable& table) {
    return table.RowCount >= 4 && table.RowCount <= table.Rows.size();
}

bool HasValidCounts(const TBonusTaxTable& table) {
    return table.KouRowCount >= 1 && table.KouRowCount <= table.KouRows.size() && table.OtsuRowCount >= 1 &&
           table.OtsuRowCount <= table.OtsuRows.size();
}

bool HasValidCounts(const THealthGradeTable& table) {
    return table.GradeCount >= 1 && table.GradeCount <= table.Grades.size() && table.PensionGradeMin >= 1 &&
           table.PensionGradeMin <= table.PensionGradeMax && table.PensionGradeMax <= table.GradeCount;
}

// A row count (or pension grade) outside the layout would make the look-ups read past the rows, so such a
// file is refused.
template <typename T>
bool ReadTable(const QString& path, T& table) {
    T image;
    if (!ReadImage(path, image) || !HasValidCounts(image))
        return false;
    std::memcpy(&table, &image, sizeof(T));
    return true;
}

}  // namespace

bool ReadShippedTable(const QString& path, TMonthlyTaxTable& table) { return ReadTable(path, table); }
bool ReadShippedTable(const QString& path, TBonusTaxTable& table) { return ReadTable(path, table); }
bool ReadShippedTable(const QString& path, THealthGradeTable& table) { return ReadTable(path, table); }

int PensionGrade(const THealthGradeTable& table, int grade) {
    return std::clamp(grade, table.PensionGradeMin, table.PensionGradeMax);
}
