#pragma once
// The three binary tables shipped in the program folder: the monthly and the bonus income-tax tables and
// the health-insurance grade table. Each file is one raw image of its record, read whole at start-up and
// never written by the program; data/make_tables.cpp writes them at build time.

#include "shared/core/records.h"

#include <QString>

#include <cstddef>
#include <cstdint>

// Names of the shipped files in the program folder.
inline constexpr char SalaryTaxTableFileName[] = "税額表(給与).dat";
inline constexpr char BonusTaxTableFileName[] = "税額表(賞与).dat";
inline constexpr char HealthGradeTableFileName[] = "健康保険料額表.dat";
inline constexpr char HealthRateListFileName[] = "健康保険料率.dat";  // text, read by the rate picker
// The name of the rate list's line of the 子ども・子育て支援金 (after the prefectures).
inline constexpr char ChildSupportLevyName[] = "子育て支援";

#pragma pack(push, 1)

// One row of the monthly table: the tax for an amount after social insurance in [LowerBound, UpperBound).
// In the four formula rows at the end the taxes are those at LowerBound.
struct TMonthlyTaxRow {
    int32_t LowerBound;   // inclusive
    int32_t UpperBound;   // exclusive
    int32_t KouTax[8];    // 甲欄, index = dependants 0..7
    int32_t OtsuTax;      // 乙欄
};

// "税額表(給与).dat". Rows N − 3 .. N are the formula rows; above their lower bounds the tax grows at
// the rates below.
struct TMonthlyTaxTable {
    int32_t RowCount;                          // N, 4..380
    Array1<TMonthlyTaxRow, 380> Rows;          // rows after N are unused
    Array1<double, 4> KouRate;                 // [1] above row N − 3 .. [4] above row N (fractions)
    double OtsuRateBelowFirstRow;
    double OtsuRateAboveRowNMinus3;
    double OtsuRateAboveRowNMinus1;
    int32_t KouReductionPerDependant;          // for each dependant beyond seven
    int32_t OtsuReductionPerDependant;         // for each dependant
};

// One 甲欄 row of the bonus table: the rate for a previous month's amount in [Lower, Upper) by dependants.
struct TBonusKouBounds {
    int32_t Lower;   // inclusive
    int32_t Upper;   // exclusive
};
struct TBonusKouRow {
    double Rate;                    // fraction
    TBonusKouBounds Bounds[8];      // index = dependants 0..7 (7 = seven or more)
};

// One 乙欄 row of the bonus table: the rate for a previous month's amount below Upper.
struct TBonusOtsuRow {
    double Rate;
    int32_t Upper;   // exclusive
};

// "税額表(賞与).dat". The last row in use of each column is the fallback; its bounds are not consulted.
struct TBonusTaxTable {
    int32_t KouRowCount;                 // A, 1..24
    Array1<TBonusKouRow, 24> KouRows;
    int32_t OtsuRowCount;                // B, 1..10
    Array1<TBonusOtsuRow, 10> OtsuRows;
};

// One grade of the health-insurance grade table.
struct THealthGrade {
    int32_t LowerBound;      // monthly remuneration from (inclusive)
    int32_t UpperBound;      // below (exclusive)
    int32_t StandardAmount;  // standard monthly remuneration
};

// "健康保険料額表.dat". Grades are picked by number; the welfare pension and the pension fund use the
// grades PensionGradeMin..PensionGradeMax only.
struct THealthGradeTable {
    int32_t GradeCount;        // 1..80
    int32_t PensionGradeMin;
    int32_t PensionGradeMax;
    Array1<THealthGrade, 80> Grades;
};

#pragma pack(pop)

static_assert(sizeof(TMonthlyTaxRow) == 44);
static_assert(offsetof(TMonthlyTaxRow, KouTax) == 8);
static_assert(offsetof(TMonthlyTaxRow, OtsuTax) == 40);
static_assert(sizeof(TMonthlyTaxTable) == 16788);
static_assert(offsetof(TMonthlyTaxTable, Rows) == 4);
static_assert(offsetof(TMonthlyTaxTable, KouRate) == 16724);
static_assert(offsetof(TMonthlyTaxTable, OtsuRateBelowFirstRow) == 16756);
static_assert(offsetof(TMonthlyTaxTable, OtsuRateAboveRowNMinus3) == 16764);
static_assert(offsetof(TMonthlyTaxTable, OtsuRateAboveRowNMinus1) == 16772);
static_assert(offsetof(TMonthlyTaxTable, KouReductionPerDependant) == 16780);
static_assert(offsetof(TMonthlyTaxTable, OtsuReductionPerDependant) == 16784);

static_assert(sizeof(TBonusKouRow) == 72);
static_assert(offsetof(TBonusKouRow, Bounds) == 8);
static_assert(sizeof(TBonusOtsuRow) == 12);
static_assert(sizeof(TBonusTaxTable) == 1856);
static_assert(offsetof(TBonusTaxTable, KouRows) == 4);
static_assert(offsetof(TBonusTaxTable, OtsuRowCount) == 1732);
static_assert(offsetof(TBonusTaxTable, OtsuRows) == 1736);

static_assert(sizeof(THealthGrade) == 12);
static_assert(sizeof(THealthGradeTable) == 972);
static_assert(offsetof(THealthGradeTable, PensionGradeMin) == 4);
static_assert(offsetof(THealthGradeTable, PensionGradeMax) == 8);
static_assert(offsetof(THealthGradeTable, Grades) == 12);

// The loaded tables of the running program.
extern TMonthlyTaxTable SalaryTaxTable;
extern TBonusTaxTable BonusTaxTable;
extern THealthGradeTable HealthGradeTable;

// Reads a shipped table file whole. True only when the file exists, is exactly the size of the table
// and its row counts (and pension grades) lie within the rows of the layout; otherwise the table is left
// unchanged.
bool ReadShippedTable(const QString& path, TMonthlyTaxTable& table);
bool ReadShippedTable(const QString& path, TBonusTaxTable& table);
bool ReadShippedTable(const QString& path, THealthGradeTable& table);

// The grade whose standard amount the welfare pension and the pension fund use for health grade g:
// g held within PensionGradeMin..PensionGradeMax.
int PensionGrade(const THealthGradeTable& table, int grade);
