#pragma once
// The four binary tables shipped in the program folder: the monthly income-tax table with its further bands
// above the table, the bonus income-tax table and the health-insurance grade table. Each file is one raw image
// of its record, read whole at start-up and never written by the program; data/make_tables.cpp writes them at
// build time.

#include "shared/core/records.h"

#include <QString>

#include <cstddef>
#include <cstdint>

// Names of the shipped files in the program folder.
inline constexpr char SalaryTaxTableFileName[] = "税額表(給与).dat";
inline constexpr char SalaryTaxBandsFileName[] = "税額表(給与・高額).dat";  // the bands above the table file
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

// The upper bound of a band without upper limit: the band holds every amount from its lower bound on.
inline constexpr int32_t NoUpperBound = INT32_MAX;

// One formula band of the monthly table above the lower bound of the table file's last row: for an amount
// in [LowerBound, UpperBound) the tax at LowerBound plus the excess at the rate.
struct TMonthlyKouBand {
    int32_t LowerBound;        // inclusive
    int32_t UpperBound;        // exclusive; NoUpperBound for none
    int32_t RateMilliPercent;  // thousandths of a percent (45.945 % is 45945)
    int32_t KouTax[8];         // 甲欄 tax at LowerBound, index = dependants 0..7
};
struct TMonthlyOtsuBand {
    int32_t LowerBound;
    int32_t UpperBound;
    int32_t RateMilliPercent;
    int32_t OtsuTax;           // 乙欄 tax at LowerBound
};

// "税額表(給与・高額).dat": the monthly table's bands that hold amounts above the lower bound of the last row
// of "税額表(給与).dat" (the 基礎控除 steps and the top rates, which that file's layout has no room for), each
// column's bands ascending and joined end to start. The reductions per dependant are the table file's.
struct TMonthlyTaxBands {
    int32_t KouBandCount;                        // 0..16
    Array1<TMonthlyKouBand, 16> KouBands;
    int32_t OtsuBandCount;                       // 0..16
    Array1<TMonthlyOtsuBand, 16> OtsuBands;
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

static_assert(sizeof(TMonthlyKouBand) == 44);
static_assert(sizeof(TMonthlyOtsuBand) == 16);
static_assert(sizeof(TMonthlyTaxBands) == 968);
static_assert(offsetof(TMonthlyTaxBands, OtsuBandCount) == 708);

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

// The loaded tables of the running program. SalaryTaxBands holds no band when its file was not shipped.
extern TMonthlyTaxTable SalaryTaxTable;
extern TMonthlyTaxBands SalaryTaxBands;
extern TBonusTaxTable BonusTaxTable;
extern THealthGradeTable HealthGradeTable;

// Reads a shipped table file whole. True only when the file exists, is exactly the size of the table,
// its row and band counts (and pension grades) lie within the rows of the layout, its rates are whole
// thousandths of a percent from 0 to 100 % and the bands of each column ascend joined end to start;
// otherwise the table is left unchanged.
bool ReadShippedTable(const QString& path, TMonthlyTaxTable& table);
bool ReadShippedTable(const QString& path, TMonthlyTaxBands& table);
bool ReadShippedTable(const QString& path, TBonusTaxTable& table);
bool ReadShippedTable(const QString& path, THealthGradeTable& table);

// True when a table holds what ReadShippedTable accepts from a file; a table that was never read (all zero)
// does not.
bool IsSoundTable(const TMonthlyTaxTable& table);
bool IsSoundTable(const TMonthlyTaxBands& table);
bool IsSoundTable(const TBonusTaxTable& table);
bool IsSoundTable(const THealthGradeTable& table);

// The tables that a start reads from the program folder. The salary and the bonus tax tables and the grade
// table are required: without one of them the program does not start. Without the further bands of the salary
// table it runs, and the income tax above the table file goes to hand entry.
inline constexpr int RequiredTableCount = 3;
struct TShippedTablesLoad {
    int TablesLoaded = 0;  // the required tables read (0..3)
    QString DamagedFile;   // full name of a file there that could not be read; the files after it were not read
};
// Reads the shipped tables of programFolder (ending in "/") into the tables of the running program, in the order
// salary table, its further bands, bonus table, grade table; a missing file is only not counted. SalaryTaxBands
// holds no band unless its file was read.
TShippedTablesLoad LoadShippedTables(const QString& programFolder);

// A rate of the tax table files, a fraction (0.2042), in thousandths of a percent (20420). The files hold
// whole thousandths only (ReadShippedTable refuses others), so the conversion is exact.
int RateInMilliPercent(double fraction);

// The grade whose standard amount the welfare pension and the pension fund use for health grade g:
// g held within PensionGradeMin..PensionGradeMax.
int PensionGrade(const THealthGradeTable& table, int grade);
