/*
 * Tests CalcMonthlyIncomeTax against the monthly table and bands files as shipped. Before each
 * test, ReadShippedTable reads them from the test program folder into the fixture's own table and
 * bands. The cases cover 甲欄 and 乙欄 figures across table rows, formula rows and further bands. They
 * also check that band products are truncated, that amounts the shipped data do not reach get no
 * figure, and how Settings.HasuuKou rounds. The rest cover the 乙欄 reduction for each dependant,
 * range errors on damaged inputs, and that the global tables keep working once their files are
 * moved or removed.
 */
#include "payroll/core/calc/income_tax.h"

#include "payroll/support/pay_forms.h"
#include "shared/core/common_settings.h"
#include "shared/core/rounding.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <limits>
#include <optional>

namespace {

// The file name is appended straight to the program folder macro; no separator is added here.
QString ShippedTablePath() {
    return QStringLiteral(TAVENOR_TEST_PROGRAM_DIR) + QString::fromUtf8(SalaryTaxTableFileName);
}

QString ShippedBandsPath() {
    return QStringLiteral(TAVENOR_TEST_PROGRAM_DIR) + QString::fromUtf8(SalaryTaxBandsFileName);
}

// The 2026 table as the build ships it: table rows from 105,000 to 740,000 yen, formula rows from 740,000,
// 790,000, 960,000 and 1,710,000, and the further bands above 1,710,000.
class MonthlyTaxTest : public ::testing::Test {
protected:
    // Settings is reset because the rounding test changes HasuuKou and the tax reads its rounding
    // mode from Settings. A failed read stops the test before any figure is compared.
    void SetUp() override {
        Settings = TCommonSettings();
        ASSERT_TRUE(ReadShippedTable(ShippedTablePath(), table));
        ASSERT_TRUE(ReadShippedTable(ShippedBandsPath(), bands));
    }
    // Yields std::nullopt where the shipped data reach no figure for the amount, so each case
    // compares an optional against a plain expected yen value.
    std::optional<int> tax(int amount, int column, int dependants) const {
        return CalcMonthlyIncomeTax(table, bands, amount, column, dependants);
    }
    // These are the fixture's own copies, not the globals SalaryTaxTable and SalaryTaxBands. A
    // test may damage or trim them, as the range and missing-band tests do, without affecting
    // other tests.
    TMonthlyTaxTable table;
    TMonthlyTaxBands bands;
};

// One figure to check: monthly amount, column (Kou or Otsu), dependant count and expected tax. The
// why text only labels a failure.
struct TaxCase {
    int amount;
    int column;
    int dependants;
    int tax;
    const char* why;
};

// By default each formula product is truncated: 800,000 甲欄 0 is 81,890 + 10,000 × 23.483 % =
// 84,238.3, giving 84,238. Past seven dependants, 甲欄 takes the 7-dependant figure less 1,610 for
// each extra one: 8 dependants at 800,000 give 38,968 − 1,610 = 37,358.
TEST_F(MonthlyTaxTest, FiguresOfThe2026Table) {
    const TaxCase cases[] = {
        // 甲欄
        {-5000, Kou, 0, 0, "a negative amount"},
        {104999, Kou, 0, 0, "below the first row"},
        {105000, Kou, 0, 170, "the first row's lower bound"},
        {300000, Kou, 0, 7930, "a table row"},
        {300000, Kou, 2, 4700, "a table row, 2 dependants"},
        {300000, Kou, 5, 0, "a table row, 5 dependants"},
        {301999, Kou, 0, 7930, "just below the row's upper bound"},
        {302000, Kou, 0, 8060, "the next row's lower bound"},
        {739999, Kou, 0, 71380, "the last table row"},
        {740000, Kou, 0, 71680, "exactly at the first formula bound: its row"},
        {750000, Kou, 0, 73722, "71,680 + 10,000 × 20.42 %"},
        {750000, Kou, 3, 54332, "52,290 + 10,000 × 20.42 %"},
        {790000, Kou, 0, 81890, "exactly at the second formula bound"},
        {800000, Kou, 0, 84238, "81,890 + 10,000 × 23.483 % (2,348.3)"},
        {800000, Kou, 7, 38968, "36,620 + 2,348"},
        {800000, Kou, 8, 37358, "the 7-dependant column less one reduction"},
        {800000, Kou, 9, 35748, "the 7-dependant column less two reductions"},
        {960000, Kou, 0, 121820, "exactly at the third formula bound"},
        {1000000, Kou, 0, 135297, "121,820 + 40,000 × 33.693 % (13,477.2)"},
        {1710000, Kou, 0, 374520, "exactly at the last formula bound"},
        {2000000, Kou, 0, 492956, "374,520 + 290,000 × 40.84 %"},
        {2000000, Kou, 4, 467076, "348,640 + 118,436"},
        {2129999, Kou, 0, 546047, "the last amount before the first step of the 基礎控除 phase-out"},
        {2130000, Kou, 0, 549440, "the band from 2,130,000"},
        {2130000, Kou, 7, 504170, "the band from 2,130,000, 7 dependants"},
        {2500000, Kou, 0, 716870, "614,770 + 250,000 × 40.84 %"},
        {3500000, Kou, 0, 1125270, "exactly at the top band"},
        {4000000, Kou, 0, 1354995, "1,125,270 + 500,000 × 45.945 % (229,725)"},
        {4000000, Kou, 10, 1080000 + 229725 - 3 * 1610, "the 7-dependant column less three reductions"},
        {300000, Kou, 9, 0, "two reductions below zero give 0"},
        // 乙欄
        {-5000, Otsu, 0, 0, "a negative amount"},
        {100000, Otsu, 0, 3063, "below the first row: 3.063 %"},
        {104999, Otsu, 0, 3216, "3,216.119 truncated"},
        {105000, Otsu, 0, 3800, "the first row"},
        {300000, Otsu, 0, 53600, "a table row"},
        {300000, Otsu, 6, 53600 - 6 * 1610, "1,610 off for each declared dependant"},
        {740000, Otsu, 0, 259200, "exactly at the first formula bound"},
        {750000, Otsu, 0, 263284, "259,200 + 10,000 × 40.84 %"},
        {790000, Otsu, 0, 279620, "the second formula row"},
        {800000, Otsu, 0, 283704, "still the band from the first formula row"},
        {960000, Otsu, 0, 349048, "exactly at the third formula bound"},
        {1000000, Otsu, 0, 365384, "349,048 + 40,000 × 40.84 %"},
        {1709999, Otsu, 0, 655347, "349,048 + 749,999 × 40.84 % (306,299.59)"},
        {1710000, Otsu, 0, 655400, "exactly at the last bound: the row"},
        {1710001, Otsu, 0, 655400, "above it the band at 45.945 % (0.45945)"},
        {2000000, Otsu, 0, 788640, "655,400 + 290,000 × 45.945 % (133,240.5)"},
        {2500000, Otsu, 0, 1018365, "655,400 + 790,000 × 45.945 % (362,965.5)"},
    };
    // The trace names the amount, column, dependants and reason, so a failing case in the list can
    // be told apart.
    for (const TaxCase& c : cases) {
        SCOPED_TRACE(testing::Message() << c.amount << (c.column == Kou ? " 甲欄 " : " 乙欄 ") << c.dependants << ": "
                                        << c.why);
        EXPECT_EQ(tax(c.amount, c.column, c.dependants), c.tax);
    }
}

// The products of the bands are exact: single precision made these one yen high.
TEST_F(MonthlyTaxTest, ProductsAHairBelowAWholeYenAreTruncated) {
    EXPECT_EQ(tax(763619, Kou, 0), 76502);     // 71,680 + 23,619 × 20.42 % = 76,502.9998
    EXPECT_EQ(tax(763619, Kou, 7), 31232);     // 26,410 + 4,822.9998
    EXPECT_EQ(tax(102873, Otsu, 0), 3150);     // 102,873 × 3.063 % = 3,150.99999
    EXPECT_EQ(tax(761119, Otsu, 0), 267824);   // 259,200 + 21,119 × 40.84 % = 267,824.9996
}

// Where the shipped data do not reach an amount, there is no figure, not a made-up one.
TEST_F(MonthlyTaxTest, AmountsBeyondTheShippedBandsHaveNoTax) {
    // A bands value with no bands at all. Above the table file's last formula bound of 1,710,000
    // there is then nothing to compute from.
    const TMonthlyTaxBands none{};
    struct Case {
        int amount;
        int column;
        std::optional<int> withoutBands;
    } cases[] = {
        {1709999, Kou, 374517},  // 121,820 + 749,999 × 33.693 % (252,697.16)
        {1710000, Kou, 374520},
        {1710001, Kou, std::nullopt},
        {4000000, Kou, std::nullopt},
        {1710000, Otsu, 655400},
        {1710001, Otsu, std::nullopt},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(CalcMonthlyIncomeTax(table, none, c.amount, c.column, 0), c.withoutBands) << c.amount;
        // Dependants never decide whether a figure exists: with 9 dependants there must be a
        // figure exactly where there is one with none.
        EXPECT_EQ(CalcMonthlyIncomeTax(table, none, c.amount, c.column, 9).has_value(), c.withoutBands.has_value());
    }

    // Bands that start above the table file's last row leave the amounts between without a figure.
    TMonthlyTaxBands later = bands;
    // Drops the first 甲欄 band by shifting each later band down one place; the bands are counted
    // from 1. This leaves 1,710,001 to 2,129,999 with no band covering them.
    later.KouBandCount -= 1;
    for (int i = 1; i <= later.KouBandCount; ++i) later.KouBands[i] = bands.KouBands[i + 1];
    ASSERT_EQ(later.KouBands[1].LowerBound, 2130000);
    EXPECT_EQ(CalcMonthlyIncomeTax(table, later, 1710001, Kou, 0), std::nullopt);
    EXPECT_EQ(CalcMonthlyIncomeTax(table, later, 2129999, Kou, 0), std::nullopt);
    EXPECT_EQ(CalcMonthlyIncomeTax(table, later, 2130000, Kou, 0), 549440);
    // Only the 甲欄 bands were trimmed, so 乙欄 above 1,710,000 still has its band and figure.
    EXPECT_EQ(CalcMonthlyIncomeTax(table, later, 2000000, Otsu, 0), 788640);
}

TEST_F(MonthlyTaxTest, FormulaPartsAreRoundedByTheDeductionMode) {
    // As the expectations show, mode 1 raises any fraction: 2,348.3 becomes 2,349, so the tax is
    // 84,239. Whole products are left as they are.
    Settings.HasuuKou = 1;
    EXPECT_EQ(tax(800000, Kou, 0), 84239);    // 2,348.3 rounded up
    EXPECT_EQ(tax(104999, Otsu, 0), 3217);    // 3,216.119 rounded up
    EXPECT_EQ(tax(750000, Kou, 0), 73722);    // whole products stay
    EXPECT_EQ(tax(2000000, Otsu, 0), 788641); // 133,240.5 rounded up
    // Mode 2 rounds to the nearest yen with halves going up: 2,348.3 stays 2,348, and 133,240.5
    // becomes 133,241.
    Settings.HasuuKou = 2;
    EXPECT_EQ(tax(800000, Kou, 0), 84238);
    EXPECT_EQ(tax(1000000, Kou, 0), 135297);
    EXPECT_EQ(tax(2000000, Otsu, 0), 788641); // 133,240.5: the half goes up
    EXPECT_EQ(tax(763619, Kou, 0), 76503);    // 76,502.9998 rounds to the whole yen
}

// 乙欄 takes 1,610 yen off for each dependant declared on 従たる給与についての扶養控除等申告書, wherever the
// tax comes from: below the rows, a row, a formula band or a further band.
TEST_F(MonthlyTaxTest, OtsuTakesTheReductionForEveryDependantAndNeverGoesBelowZero) {
    // The reduction comes from the table file, not from code, so this check pins the shipped value
    // the cases below depend on.
    EXPECT_EQ(table.OtsuReductionPerDependant, 1610);
    const TaxCase cases[] = {
        {100000, Otsu, 1, 3063 - 1610, "below the first row"},
        {100000, Otsu, 2, 0, "3,063 less 3,220 stops at 0"},
        {105000, Otsu, 3, 0, "3,800 less 4,830 stops at 0"},
        {300000, Otsu, 1, 51990, "a table row"},
        {300000, Otsu, 3, 48770, "a table row"},
        {750000, Otsu, 2, 263284 - 3220, "the band from the first formula row"},
        {1710000, Otsu, 1, 655400 - 1610, "exactly at the last bound"},
        {2500000, Otsu, 3, 1018365 - 4830, "the further band"},
        {300000, Kou, 3, 3080, "甲欄 takes no 乙欄 reduction"},
    };
    for (const TaxCase& c : cases) {
        SCOPED_TRACE(testing::Message() << c.amount << (c.column == Kou ? " 甲欄 " : " 乙欄 ") << c.dependants << ": "
                                        << c.why);
        EXPECT_EQ(tax(c.amount, c.column, c.dependants), c.tax);
    }
}

// Each damage is checked on its own path: dependants, the table rows, the further bands and a
// table never loaded.
TEST_F(MonthlyTaxTest, DamagedInputsAreHeldInRange) {
    // A negative count of dependants counts as none; a result beyond the 32-bit range is an error.
    EXPECT_EQ(tax(300000, Kou, -3), 7930);
    EXPECT_EQ(tax(std::numeric_limits<int>::max(), Kou, 0), 986178556);
    // A dependant count this large makes the reduction fall outside the int range; that must throw
    // rather than wrap.
    EXPECT_THROW(tax(300000, Kou, std::numeric_limits<int>::max()), ERangeError);
    // A base tax raised to the int maximum leaves no room for the formula part added to it. The
    // result must end in ERangeError, not in a wrapped figure.
    table.Rows[table.RowCount - 1].KouTax[0] = std::numeric_limits<int>::max();
    EXPECT_THROW(tax(1000000, Kou, 0), ERangeError);
    bands.KouBands[1].KouTax[0] = std::numeric_limits<int>::max();
    EXPECT_THROW(tax(2000000, Kou, 0), ERangeError);
    // An empty table gives 0 here, not std::nullopt.
    EXPECT_EQ(CalcMonthlyIncomeTax(TMonthlyTaxTable{}, bands, 300000, Kou, 0), 0);  // no table loaded
}

// Reads copies into the globals, then moves the table file and deletes the bands file. The
// global-table overload must still give figures from a table row, a formula band and a further
// band, which shows the data are held in memory after the read.
TEST_F(MonthlyTaxTest, TheTableReadAtStartUpStaysWhenItsFileIsMoved) {
    QTemporaryDir programFolder;
    ASSERT_TRUE(programFolder.isValid());
    const QString path = programFolder.filePath(QString::fromUtf8(SalaryTaxTableFileName));
    ASSERT_TRUE(QFile::copy(ShippedTablePath(), path));
    ASSERT_TRUE(ReadShippedTable(path, SalaryTaxTable));
    const QString bandsPath = programFolder.filePath(QString::fromUtf8(SalaryTaxBandsFileName));
    ASSERT_TRUE(QFile::copy(ShippedBandsPath(), bandsPath));
    ASSERT_TRUE(ReadShippedTable(bandsPath, SalaryTaxBands));
    ASSERT_TRUE(QFile::rename(path, programFolder.filePath(QStringLiteral("moved.dat"))));
    ASSERT_TRUE(QFile::remove(bandsPath));
    EXPECT_EQ(CalcMonthlyIncomeTax(300000, Kou, 0), 7930);
    EXPECT_EQ(CalcMonthlyIncomeTax(750000, Otsu, 0), 263284);
    EXPECT_EQ(CalcMonthlyIncomeTax(2500000, Otsu, 0), 1018365);
}

}  // namespace
