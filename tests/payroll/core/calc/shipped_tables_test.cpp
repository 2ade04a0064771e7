// The shipped tables written by the build: their layouts, and that the program's own look-ups give the 2026
// figures of the project's CSV files.

#include "common/test_files.h"
#include "payroll/core/calc/income_tax.h"
#include "payroll/core/calc/shipped_tables.h"
#include "payroll/support/pay_forms.h"
#include "payroll/support/tax_table_support.h"
#include "platform/core/cp932.h"
#include "shared/core/common_settings.h"

#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <algorithm>
#include <climits>
#include <cstddef>
#include <functional>
#include <optional>

namespace {

// The build's folder and the name are joined by plain concatenation, so the folder must end with a
// separator.
QString ProgramFile(const char* name) { return QStringLiteral(TAVENOR_TEST_PROGRAM_DIR) + QString::fromUtf8(name); }

class ShippedTables : public ::testing::Test {
protected:
    static void SetUpTestSuite() {
        // HasuuKou is set before any look-up, and the four tables are read once into static
        // members shared by every ShippedTables test.
        Settings.HasuuKou = 0;  // the deduction rounding truncates, as the law does
        ASSERT_TRUE(ReadShippedTable(ProgramFile(SalaryTaxTableFileName), monthly));
        ASSERT_TRUE(ReadShippedTable(ProgramFile(SalaryTaxBandsFileName), bands));
        ASSERT_TRUE(ReadShippedTable(ProgramFile(BonusTaxTableFileName), bonus));
        ASSERT_TRUE(ReadShippedTable(ProgramFile(HealthGradeTableFileName), grades));
    }
    // The program's monthly tax on the shipped files.
    static std::optional<int> tax(int amount, int column, int dependants) {
        // Both the table file and the further bands are passed, so amounts above the last row are
        // taken from the bands.
        return CalcMonthlyIncomeTax(monthly, bands, amount, column, dependants);
    }
    static TMonthlyTaxTable monthly;
    static TMonthlyTaxBands bands;
    static TBonusTaxTable bonus;
    static THealthGradeTable grades;
    // MonthlyTaxLaw gives the reference figures that the program's look-ups are compared with.
    const MonthlyTaxLaw law;
};
TMonthlyTaxTable ShippedTables::monthly;
TMonthlyTaxBands ShippedTables::bands;
TBonusTaxTable ShippedTables::bonus;
THealthGradeTable ShippedTables::grades;


TEST(ShippedTableFiles, HaveTheSizesOfTheirRecords) {
    // These are the sizes of the raw records the reader expects; the rate list is a text file and
    // is only checked to exist.
    EXPECT_EQ(QFileInfo(ProgramFile(SalaryTaxTableFileName)).size(), 16788);
    EXPECT_EQ(QFileInfo(ProgramFile(SalaryTaxBandsFileName)).size(), 968);
    EXPECT_EQ(QFileInfo(ProgramFile(BonusTaxTableFileName)).size(), 1856);
    EXPECT_EQ(QFileInfo(ProgramFile(HealthGradeTableFileName)).size(), 972);
    EXPECT_TRUE(QFileInfo::exists(ProgramFile(HealthRateListFileName)));
}

// A copy of the monthly table changed by edit, written into dir.
QString WriteVariant(const QTemporaryDir& dir, const QString& name, const QByteArray& bytes) {
    // Writes the bytes as given and returns the path, so each case reads a file of its own.
    const QString path = dir.filePath(name);
    writeFile(path, bytes);
    return path;
}

TEST(ShippedTableFiles, ReaderTakesOnlyAWholeFileOfTheExactSizeAndSoundCounts) {
    const QString original = ProgramFile(SalaryTaxTableFileName);
    const QByteArray image = readFile(original);
    QTemporaryDir dir;
    QByteArray tooManyRows = image;
    // The row count is the file's first four bytes, a native int32; 381 is more rows than the
    // reader accepts.
    const int32_t rows = 381;
    tooManyRows.replace(0, 4, QByteArray(reinterpret_cast<const char*>(&rows), 4));

    struct Case {
        const char* what;
        QString path;
        bool accepted;
    } cases[] = {
        {"the shipped file", original, true},
        {"one byte short", WriteVariant(dir, "short.dat", image.left(image.size() - 1)), false},
        {"one byte over", WriteVariant(dir, "long.dat", image + '\0'), false},
        {"381 rows", WriteVariant(dir, "rows.dat", tooManyRows), false},
        {"missing", dir.filePath("missing.dat"), false},
    };
    for (const Case& c : cases) {
        TMonthlyTaxTable table{};
        // −1 is a sentinel: an accepted file sets RowCount to 235 (231 rows and 4 formula rows),
        // and a refused one must leave it as it is.
        table.RowCount = -1;
        EXPECT_EQ(ReadShippedTable(c.path, table), c.accepted) << c.what;
        EXPECT_EQ(table.RowCount, c.accepted ? 235 : -1) << c.what << ": a refused file leaves the table alone";
    }

    THealthGradeTable grades{};
    // The bonus file, read as a grade table, is refused.
    EXPECT_FALSE(ReadShippedTable(ProgramFile(BonusTaxTableFileName), grades)) << "another table's file";
}

// The tax is formed from whole thousandths of a percent, so a file with any other rate is refused.
TEST(ShippedTableFiles, ReaderRefusesRatesThatAreNoWholeThousandthsOfAPercent) {
    QTemporaryDir dir;
    const QByteArray image = readFile(ProgramFile(SalaryTaxTableFileName));
    auto withKouRate = [&](const char* name, double rate) {
        QByteArray bytes = image;
        // Overwrites the double at KouRate's offset, which works because the file is the struct's
        // raw bytes.
        bytes.replace(offsetof(TMonthlyTaxTable, KouRate), sizeof rate,
                      QByteArray(reinterpret_cast<const char*>(&rate), sizeof rate));
        return WriteVariant(dir, name, bytes);
    };
    TMonthlyTaxTable monthly{};
    // 0.45945 is 45,945 thousandths of a percent and is accepted; 0.459451 needs a finer unit, and
    // rates below 0 or above 100 % are refused as well.
    EXPECT_TRUE(ReadShippedTable(withKouRate("whole.dat", 0.45945), monthly));
    EXPECT_FALSE(ReadShippedTable(withKouRate("finer.dat", 0.459451), monthly));
    EXPECT_FALSE(ReadShippedTable(withKouRate("negative.dat", -0.2042), monthly));
    EXPECT_FALSE(ReadShippedTable(withKouRate("over.dat", 1.5), monthly));

    QByteArray bonusImage = readFile(ProgramFile(BonusTaxTableFileName));
    const double finer = 0.040841;
    // The bonus table is checked the same way: 0.040841 written at the start of the third stored
    // 甲欄 row makes the file refused.
    bonusImage.replace(offsetof(TBonusTaxTable, KouRows) + 2 * sizeof(TBonusKouRow), sizeof finer,
                       QByteArray(reinterpret_cast<const char*>(&finer), sizeof finer));
    TBonusTaxTable bonus{};
    EXPECT_FALSE(ReadShippedTable(WriteVariant(dir, "bonus.dat", bonusImage), bonus));
}

// The further bands: a whole file of the exact size, counts within the layout, each column's bands
// ascending and joined end to start, rates from 0 to 100 %.
TEST(ShippedTableFiles, ReaderOfTheFurtherBandsRefusesADamagedFile) {
    const QString original = ProgramFile(SalaryTaxBandsFileName);
    const QByteArray image = readFile(original);
    TMonthlyTaxBands shipped{};
    ASSERT_TRUE(ReadShippedTable(original, shipped));
    // Copies the shipped bands, edits the copy and returns its raw bytes as a file image.
    auto variant = [&](const std::function<void(TMonthlyTaxBands&)>& edit) {
        TMonthlyTaxBands bands = shipped;
        edit(bands);
        return QByteArray(reinterpret_cast<const char*>(&bands), sizeof bands);
    };
    QTemporaryDir dir;
    struct Case {
        const char* what;
        QByteArray bytes;
        bool accepted;
    } cases[] = {
        {"the shipped file", image, true},
        {"no bands at all", variant([](TMonthlyTaxBands& b) { b.KouBandCount = b.OtsuBandCount = 0; }), true},
        {"one byte short", image.left(image.size() - 1), false},
        {"17 甲欄 bands", variant([](TMonthlyTaxBands& b) { b.KouBandCount = 17; }), false},
        {"a negative count", variant([](TMonthlyTaxBands& b) { b.OtsuBandCount = -1; }), false},
        {"a gap between bands", variant([](TMonthlyTaxBands& b) { b.KouBands[3].LowerBound += 1; }), false},
        {"an empty band",
         variant([](TMonthlyTaxBands& b) { b.OtsuBands[1].UpperBound = b.OtsuBands[1].LowerBound; }), false},
        {"a rate over 100 %", variant([](TMonthlyTaxBands& b) { b.KouBands[2].RateMilliPercent = 100001; }), false},
        {"a negative rate", variant([](TMonthlyTaxBands& b) { b.OtsuBands[1].RateMilliPercent = -1; }), false},
    };
    // Counts of 0 are accepted. Each damaged case breaks one rule: a count the layout cannot hold,
    // a lower bound 1 yen above the previous upper, a band with no width, or 100,001 thousandths
    // (100.001 %) or −1.
    for (const Case& c : cases) {
        TMonthlyTaxBands bands{};
        // −5 is a sentinel that a refused file must leave, while an accepted one must come back
        // byte for byte as written.
        bands.KouBandCount = -5;
        EXPECT_EQ(ReadShippedTable(WriteVariant(dir, QStringLiteral("bands.dat"), c.bytes), bands), c.accepted) << c.what;
        if (c.accepted) {
            EXPECT_EQ(QByteArray(reinterpret_cast<const char*>(&bands), sizeof bands), c.bytes) << c.what;
        } else {
            EXPECT_EQ(bands.KouBandCount, -5) << c.what << ": a refused file leaves the bands alone";
        }
    }
}

TEST_F(ShippedTables, MonthlyRowsAscendContiguouslyIntoFourFormulaRows) {
    const QList<QHash<QString, QString>> csv = ReadDataCsv(QStringLiteral("withholding-monthly-2026.csv"));
    ASSERT_EQ(csv.size(), 231);
    // 231 rows from the CSV plus 4 formula rows.
    ASSERT_EQ(monthly.RowCount, 231 + 4);
    EXPECT_EQ(monthly.Rows[1].LowerBound, 105000);
    for (int r = 1; r <= monthly.RowCount; ++r) {
        EXPECT_LT(monthly.Rows[r].LowerBound, monthly.Rows[r].UpperBound) << "row " << r;
        if (r < monthly.RowCount) {
            EXPECT_EQ(monthly.Rows[r].UpperBound, monthly.Rows[r + 1].LowerBound) << "row " << r;
        }
    }
    // The last four rows start at these bounds, and the last one runs to INT32_MAX.
    const int formulaBounds[4] = {740000, 790000, 960000, 1710000};
    for (int i = 0; i < 4; ++i)
        EXPECT_EQ(monthly.Rows[monthly.RowCount - 3 + i].LowerBound, formulaBounds[i]);
    EXPECT_EQ(monthly.Rows[monthly.RowCount].UpperBound, INT32_MAX);
    // Rows past RowCount stay zeroed.
    for (int r = monthly.RowCount + 1; r <= monthly.Rows.size(); ++r)
        EXPECT_EQ(monthly.Rows[r].LowerBound, 0) << "unused row " << r;

    // The rates are fractions: 0.03063 is 3.063 %.
    EXPECT_DOUBLE_EQ(monthly.OtsuRateBelowFirstRow, 0.03063);
    EXPECT_DOUBLE_EQ(monthly.KouRate[1], 0.2042);
    EXPECT_DOUBLE_EQ(monthly.KouRate[2], 0.23483);
    EXPECT_DOUBLE_EQ(monthly.KouRate[3], 0.33693);
    EXPECT_DOUBLE_EQ(monthly.KouRate[4], 0.4084);
    EXPECT_DOUBLE_EQ(monthly.OtsuRateAboveRowNMinus3, 0.4084);
    EXPECT_DOUBLE_EQ(monthly.OtsuRateAboveRowNMinus1, 0.4084);
    EXPECT_EQ(monthly.KouReductionPerDependant, 1610);
}

TEST_F(ShippedTables, MonthlyTaxGivesEveryFigureOfTheTable) {
    const QList<QHash<QString, QString>> csv = ReadDataCsv(QStringLiteral("withholding-monthly-2026.csv"));
    for (const QHash<QString, QString>& row : csv) {
        const int lower = CsvAmount(row[QStringLiteral("lower")]);
        const int upper = CsvAmount(row[QStringLiteral("upper")]);
        // Each row from L to U is tried at L, (L + U) / 2 and U − 1, for 0 to 7 dependants in 甲欄
        // and for 乙欄 without dependants.
        for (int amount : {lower, (lower + upper) / 2, upper - 1}) {
            for (int d = 0; d <= 7; ++d)
                ASSERT_EQ(tax(amount, Kou, d), CsvAmount(row[QStringLiteral("kou%1").arg(d)]))
                    << "甲欄 " << amount << " with " << d << " dependants";
            ASSERT_EQ(tax(amount, Otsu, 0), CsvAmount(row[QStringLiteral("otsu")])) << "乙欄 " << amount;
        }
    }
}

// The bands of the further file: every 2026 band that holds amounts above the table file's last row, as the
// CSV states it.
TEST_F(ShippedTables, FurtherBandsAreTheBandsAboveTheTableFile) {
    struct Expected {
        int lower;
        int rate;
    };
    const Expected kou[] = {{1710000, 40840}, {2130000, 40840}, {2170000, 40840},
                            {2210000, 40840}, {2250000, 40840}, {3500000, 45945}};
    ASSERT_EQ(bands.KouBandCount, 6);
    for (int i = 1; i <= 6; ++i) {
        EXPECT_EQ(bands.KouBands[i].LowerBound, kou[i - 1].lower);
        EXPECT_EQ(bands.KouBands[i].RateMilliPercent, kou[i - 1].rate);
        EXPECT_EQ(bands.KouBands[i].UpperBound, i < 6 ? kou[i].lower : INT32_MAX);
    }
    EXPECT_EQ(bands.KouBands[2].KouTax[0], 549440);
    EXPECT_EQ(bands.KouBands[6].KouTax[7], 1080000);
    ASSERT_EQ(bands.OtsuBandCount, 1);
    EXPECT_EQ(bands.OtsuBands[1].LowerBound, 1710000);
    EXPECT_EQ(bands.OtsuBands[1].UpperBound, INT32_MAX);
    EXPECT_EQ(bands.OtsuBands[1].RateMilliPercent, 45945);
    EXPECT_EQ(bands.OtsuBands[1].OtsuTax, 655400);
}

// The monthly tax against the 2026 figures of data/ from 0 to 4,000,000 yen: every amount within 2,000 yen of
// each bound of the table and its bands, and every seventh amount across the whole range, 甲欄 with 0 to 10
// dependants and 乙欄 with 0 to 3 (each declared dependant 1,610 yen less).
TEST_F(ShippedTables, MonthlyTaxIsTheLawsForEveryAmountUpToFourMillion) {
    // 105,000 is the first row and 740,000 the first formula row; the bands CSV adds each band's
    // lower bound and every upper bound except an open one.
    QList<int> bounds = {105000, 740000};
    for (const QHash<QString, QString>& row : ReadDataCsv(QStringLiteral("withholding-monthly-2026-bands.csv"))) {
        bounds.append(CsvAmount(row[QStringLiteral("lower")]));
        if (row[QStringLiteral("upper")] != QLatin1String("open"))
            bounds.append(CsvAmount(row[QStringLiteral("upper")]));
    }
    QList<int> amounts;
    // Each bound contributes up to 4,001 amounts, none below −1,000, so negative amounts are tried
    // too.
    for (int bound : bounds)
        for (int amount = std::max(bound - 2000, -1000); amount <= bound + 2000; ++amount)
            amounts.append(amount);
    for (int amount = 0; amount <= 4000000; amount += 7)
        amounts.append(amount);
    // The steps of 7 end at 3,999,996, so 4,000,000 is added by hand.
    amounts.append(4000000);
    // Amounts whose exact product lies a hair below a whole yen (single precision made them one yen high).
    amounts.append({102873, 763619, 761119, 1000003, 2129999});

    int compared = 0;
    for (int amount : amounts) {
        for (int d = 0; d <= 10; ++d)
            ASSERT_EQ(tax(amount, Kou, d), law.tax(amount, Kou, d)) << "甲欄 " << amount << " with " << d << " dependants";
        for (int d = 0; d <= 3; ++d)
            ASSERT_EQ(tax(amount, Otsu, d), law.tax(amount, Otsu, d)) << "乙欄 " << amount << " with " << d << " dependants";
        ++compared;
    }
    // About 571,429 stepped amounts plus the windows of two bounds give fewer than 600,000, so
    // this count fails if the bands CSV was read empty.
    EXPECT_GT(compared, 600000);
}

TEST_F(ShippedTables, MonthlyTaxOnTheBoundsAndForManyDependants) {
    struct Case {
        int amount;
        int column;
        int dependants;
        int tax;
    } cases[] = {
        {104999, Kou, 0, 0},
        {100000, Otsu, 0, 3063},
        {740000, Kou, 0, 71680},
        {790000, Kou, 2, 68960},
        {960000, Kou, 7, 76540},
        {1710000, Kou, 0, 374520},
        {790000, Otsu, 0, 279620},
        {960000, Otsu, 0, 349048},
        {600000, Kou, 9, law.tax(600000, Kou, 7) - 2 * 1610},
        {800000, Kou, 10, law.tax(800000, Kou, 7) - 3 * 1610},
        {390000, Kou, 8, 0},    // 300 less 1,610 stops at zero
        {-5000, Otsu, 0, 0},
    };
    // Above 7 dependants each further one takes 1,610 more off the 7-dependant tax (9 take 2 ×
    // 1,610, 10 take 3 × 1,610). Below the first row 甲欄 gives 0 but 乙欄 gives 3.063 %, e.g. 100,000
    // → 3,063.
    for (const Case& c : cases)
        EXPECT_EQ(tax(c.amount, c.column, c.dependants), c.tax)
            << c.amount << " column " << c.column << " dependants " << c.dependants;
    // Holds because the 7-dependant tax at 600,000 exceeds 3,220, so the floor at 0 cannot hide
    // the subtraction.
    EXPECT_GT(law.tax(600000, Kou, 7), 2 * 1610);
}

// Both columns' reductions per dependant are 1,610 yen in 2026, in data/ and in the shipped file; 乙欄 takes
// it for each declared dependant, at every amount, never below 0.
TEST_F(ShippedTables, ReductionsPerDependantAreThoseOf2026) {
    // The bands CSV states the same 1,610 for each column and band.
    for (const QHash<QString, QString>& row : ReadDataCsv(QStringLiteral("withholding-monthly-2026-bands.csv")))
        EXPECT_EQ(row[QStringLiteral("reduction_per_dependant")], QStringLiteral("1610"))
            << row[QStringLiteral("column")].toStdString() << " band from " << row[QStringLiteral("lower")].toStdString();
    EXPECT_EQ(monthly.KouReductionPerDependant, 1610);
    EXPECT_EQ(monthly.OtsuReductionPerDependant, 1610);
    struct Case {
        int amount;
        int dependants;
        int tax;
    } cases[] = {
        {50000, 1, 0},                  // 1,531 less 1,610
        {100000, 1, 1453},              // 3,063 less 1,610
        {300000, 2, 53600 - 3220},
        {900000, 3, 324544 - 4830},     // 259,200 + 160,000 × 40.84 %
        {2500000, 1, 1018365 - 1610},
    };
    // The 乙欄 tax less 1,610 per dependant, floored at 0: 50,000 gives 1,531 and so 0; 100,000
    // gives 3,063 − 1,610 = 1,453.
    for (const Case& c : cases)
        EXPECT_EQ(tax(c.amount, Otsu, c.dependants), c.tax) << c.amount << " with " << c.dependants;
}

TEST_F(ShippedTables, BonusBoundsSelectEveryRowOfTheRateTable) {
    const QList<QHash<QString, QString>> kou = ReadDataCsv(QStringLiteral("withholding-bonus-2026.csv"));
    ASSERT_EQ(kou.size(), 21);
    ASSERT_EQ(bonus.KouRowCount, 21);
    // Each dependant column's upper bound is the next row's lower bound; an empty lower reads as 0
    // and an empty upper as 20,000,000.
    for (int k = 1; k <= 21; ++k) {
        const QHash<QString, QString>& row = kou[k - 1];
        EXPECT_DOUBLE_EQ(bonus.KouRows[k].Rate, CsvRateFraction(row[QStringLiteral("rate_percent")]));
        for (int d = 0; d <= 7; ++d) {
            const TBonusKouBounds& bounds = bonus.KouRows[k].Bounds[d];
            if (k < 21) {
                EXPECT_EQ(bounds.Upper, bonus.KouRows[k + 1].Bounds[d].Lower) << "row " << k << " d" << d;
            }
            const int lower = CsvAmount(row[QStringLiteral("d%1_lower").arg(d)], 0);
            const int upper = CsvAmount(row[QStringLiteral("d%1_upper").arg(d)], 20000000);
            // The column for 7 dependants also serves 8 and 10.
            const QList<int> dependantCounts = d == 7 ? QList<int>{7, 8, 10} : QList<int>{d};
            const double rate = bonus.KouRows[k].Rate;  // a copy: the row is packed
            for (int previous : {lower, upper - 1})
                for (int dependants : dependantCounts)
                    EXPECT_EQ(BonusTaxRate(bonus, previous, Kou, dependants), rate)
                        << "row " << k << " previous " << previous << " dependants " << dependants;
        }
    }
    // Pay of −1 still takes the first row's rate of 0 %.
    EXPECT_EQ(BonusTaxRate(bonus, -1, Kou, 0), 0.0) << "no lower limit to the 0% row";

    const QList<QHash<QString, QString>> otsu = ReadDataCsv(QStringLiteral("withholding-bonus-2026-otsu.csv"));
    ASSERT_EQ(otsu.size(), 5);
    ASSERT_EQ(bonus.OtsuRowCount, 5);
    for (int j = 1; j <= 5; ++j) {
        const QHash<QString, QString>& row = otsu[j - 1];
        const int lower = CsvAmount(row[QStringLiteral("lower")], 0);
        const int upper = CsvAmount(row[QStringLiteral("upper")], 20000000);
        // 乙欄 rows are tried with 3 dependants and still give each row's rate.
        for (int previous : {lower, upper - 1})
            EXPECT_DOUBLE_EQ(BonusTaxRate(bonus, previous, Otsu, 3),
                             CsvRateFraction(row[QStringLiteral("rate_percent")]))
                << "乙欄 row " << j << " previous " << previous;
    }
}

// The bonus tax at every rate of the table against the exact product of the rate in data/, truncated: every
// amount up to 400,000 yen and every 97th up to 20,000,000, 甲欄 at a previous month's pay of each row and
// dependant count, 乙欄 of each row.
TEST_F(ShippedTables, BonusTaxIsTheExactProductAtEveryRate) {
    struct RateCase {
        int column;
        int dependants;
        int previousMonth;
        // 64 bits keep amount × rate exact for bonuses up to 20,000,000.
        int64_t rate;  // thousandths of a percent
    };
    QList<RateCase> rates;
    for (const QHash<QString, QString>& row : ReadDataCsv(QStringLiteral("withholding-bonus-2026.csv"))) {
        for (int d = 0; d <= 7; ++d) {
            const int upper = CsvAmount(row[QStringLiteral("d%1_upper").arg(d)], INT32_MAX);
            // The previous month's pay is the row's lower bound, or its upper bound − 1 when the
            // lower is empty; an empty upper reads as INT32_MAX.
            const int previous = CsvAmount(row[QStringLiteral("d%1_lower").arg(d)], upper - 1);
            rates.append({Kou, d, previous, CsvRateMilliPercent(row[QStringLiteral("rate_percent")])});
        }
    }
    for (const QHash<QString, QString>& row : ReadDataCsv(QStringLiteral("withholding-bonus-2026-otsu.csv"))) {
        const int upper = CsvAmount(row[QStringLiteral("upper")], INT32_MAX);
        const int previous = CsvAmount(row[QStringLiteral("lower")], upper - 1);
        rates.append({Otsu, 0, previous, CsvRateMilliPercent(row[QStringLiteral("rate_percent")])});
    }
    // 21 甲欄 rows with 8 dependant columns each, plus 5 乙欄 rows: 173 cases.
    ASSERT_EQ(rates.size(), 21 * 8 + 5);
    QList<int> amounts;
    // Every amount up to 400,000, then every 97th.
    for (int amount = 0; amount <= 400000; ++amount)
        amounts.append(amount);
    for (int amount = 400001; amount <= 20000000; amount += 97)
        amounts.append(amount);

    for (const RateCase& r : rates) {
        // Each dependant column of a 甲欄 row takes the same rate: the dense pass runs once per rate row.
        const QList<int> tried = r.column == Otsu || r.dependants == 0 ? amounts : QList<int>{211190, 999999};
        for (int amount : tried) {
            // Integer division of the exact product by 100,000 truncates, which for these
            // non-negative amounts is the floor.
            ASSERT_EQ(CalcBonusIncomeTax(bonus, r.previousMonth, amount, r.column, r.dependants), amount * r.rate / 100000)
                << (r.column == Kou ? "甲欄 " : "乙欄 ") << r.dependants << " dependants, previous month "
                << r.previousMonth << ", bonus " << amount;
        }
    }
    EXPECT_EQ(CalcBonusIncomeTax(bonus, 300000, 211190, Kou, 2), 8624) << "211,190 × 4.084 % = 8,624.9996";
}

TEST_F(ShippedTables, HealthGradesOnEveryBound) {
    const QList<QHash<QString, QString>> csv = ReadDataCsv(QStringLiteral("health-grades.csv"));
    ASSERT_EQ(csv.size(), 50);
    ASSERT_EQ(grades.GradeCount, 50);
    EXPECT_EQ(grades.PensionGradeMin, 4);
    EXPECT_EQ(grades.PensionGradeMax, 35);
    for (int g = 1; g <= 50; ++g) {
        const QHash<QString, QString>& row = csv[g - 1];
        const int lower = CsvAmount(row[QStringLiteral("lower")]);
        EXPECT_EQ(grades.Grades[g].LowerBound, lower);
        EXPECT_EQ(grades.Grades[g].UpperBound, CsvAmount(row[QStringLiteral("upper")], INT32_MAX));
        EXPECT_EQ(grades.Grades[g].StandardAmount, CsvAmount(row[QStringLiteral("standard")]));
        // A grade's lower bound selects that grade and one yen below selects the grade before;
        // below the first grade the result is 0.
        EXPECT_EQ(GradeOfRemuneration(grades, lower), g);
        EXPECT_EQ(GradeOfRemuneration(grades, lower - 1), g - 1);
    }
    // 63,000 is a bound, so 62,999 stays in grade 1; amounts far above the last lower bound stay
    // in grade 50.
    EXPECT_EQ(GradeOfRemuneration(grades, 63000), 2);
    EXPECT_EQ(GradeOfRemuneration(grades, 62999), 1);
    EXPECT_EQ(GradeOfRemuneration(grades, 5000000), 50);
    // Grades past GradeCount stay zeroed.
    for (int g = grades.GradeCount + 1; g <= grades.Grades.size(); ++g)
        EXPECT_EQ(grades.Grades[g].StandardAmount, 0) << "unused grade " << g;
}

TEST_F(ShippedTables, PensionUsesTheGradesFourToThirtyFive) {
    struct Case {
        int grade;
        int pensionGrade;
        int standard;
    } cases[] = {{1, 4, 88000}, {3, 4, 88000}, {4, 4, 88000}, {20, 20, 260000}, {35, 35, 650000}, {50, 35, 650000}};
    for (const Case& c : cases) {
        // PensionGrade clamps the health grade into PensionGradeMin to PensionGradeMax: 1 and 3
        // give 4 (88,000), and 50 gives 35 (650,000).
        EXPECT_EQ(PensionGrade(grades, c.grade), c.pensionGrade) << c.grade;
        EXPECT_EQ(grades.Grades[PensionGrade(grades, c.grade)].StandardAmount, c.standard) << c.grade;
    }
}

TEST(HealthRateList, HoldsThe47PrefecturesInFixedColumnsAndTheChildSupportLevy) {
    QFile file(ProgramFile(HealthRateListFileName));
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    const QByteArray bytes = file.readAll();
    // Splitting on LF leaves an empty last piece only when the file ends with a line break; each
    // line is then checked for its CR, so the lines end in CRLF.
    QList<QByteArray> lines = bytes.split('\n');
    ASSERT_TRUE(lines.last().isEmpty()) << "the last line ends in a line break";
    lines.removeLast();

    QList<QHash<QString, QString>> prefectures;
    for (const QHash<QString, QString>& row : ReadDataCsv(QStringLiteral("kyokai-kenpo-rates-2026.csv")))
        if (row[QStringLiteral("kind")] == QLatin1String("health"))
            prefectures.append(row);
    ASSERT_EQ(prefectures.size(), 47);
    // 47 prefectures plus one levy line.
    ASSERT_EQ(lines.size(), 48);
    for (int i = 0; i < 47; ++i) {
        QByteArray line = lines[i];
        if (line.endsWith('\r'))
            line.chop(1);
        else
            ADD_FAILURE() << "line " << i + 1 << " lacks its CR";
        // Each line is 15 bytes: a name in 10 CP932 bytes padded with spaces, then the rate in 5.
        ASSERT_EQ(line.size(), 15) << "line " << i + 1;
        EXPECT_EQ(cp932::decode(line.left(10)).trimmed(), prefectures[i][QStringLiteral("name")]);
        EXPECT_EQ(line.mid(10, 5).trimmed().toDouble(), prefectures[i][QStringLiteral("rate_percent")].toDouble());
    }
    // The name's column is padded so the rate ends at the same byte on every line.
    EXPECT_EQ(cp932::decode(lines[13]), QStringLiteral("神奈川県   9.92\r"));
    EXPECT_EQ(cp932::decode(lines[0]), QStringLiteral("北海道    10.28\r"));
    // The levy collected with the health premium, with its first premium month.
    EXPECT_EQ(cp932::decode(lines[47]), QStringLiteral("子育て支援 0.23 2026-04\r"));
}

}  // namespace
