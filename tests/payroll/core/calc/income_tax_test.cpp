#include "payroll/core/calc/income_tax.h"

#include "shared/core/common_settings.h"
#include "shared/core/rounding.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <limits>

namespace {

constexpr int Kou = 0;
constexpr int Otsu = 1;

QString ShippedTablePath() {
    return QStringLiteral(TAVENOR_TEST_PROGRAM_DIR) + QString::fromUtf8(SalaryTaxTableFileName);
}

// The 2026 table as the build ships it: table rows from 105,000 to 740,000 yen, formula rows from 740,000,
// 790,000, 960,000 and 1,710,000.
class MonthlyTaxTest : public ::testing::Test {
protected:
    void SetUp() override {
        Settings = TCommonSettings();
        ASSERT_TRUE(ReadShippedTable(ShippedTablePath(), table));
    }
    TMonthlyTaxTable table;
};

struct TaxCase {
    int amount;
    int column;
    int dependants;
    int tax;
    const char* why;
};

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
        {300000, Kou, 9, 0, "two reductions below zero give 0"},
        // 乙欄
        {-5000, Otsu, 0, 0, "a negative amount"},
        {100000, Otsu, 0, 3063, "below the first row: 3.063 %"},
        {104999, Otsu, 0, 3216, "3,216.119 truncated"},
        {105000, Otsu, 0, 3800, "the first row"},
        {300000, Otsu, 0, 53600, "a table row"},
        {300000, Otsu, 6, 53600, "no reduction for dependants in 2026"},
        {740000, Otsu, 0, 259200, "exactly at the first formula bound"},
        {750000, Otsu, 0, 263284, "259,200 + 10,000 × 40.84 %"},
        {790000, Otsu, 0, 279620, "the second formula row"},
        {800000, Otsu, 0, 283704, "still the band from the first formula row"},
        {960000, Otsu, 0, 349048, "exactly at the third formula bound"},
        {1000000, Otsu, 0, 365384, "349,048 + 40,000 × 40.84 %"},
        {1710000, Otsu, 0, 655400, "exactly at the last bound: the row, not the formula (655,348)"},
        {1710001, Otsu, 0, 655348, "above it the band from the third formula row"},
        {2000000, Otsu, 0, 773784, "349,048 + 1,040,000 × 40.84 %"},
    };
    for (const TaxCase& c : cases) {
        SCOPED_TRACE(testing::Message() << c.amount << (c.column == Kou ? " 甲欄 " : " 乙欄 ") << c.dependants << ": "
                                        << c.why);
        EXPECT_EQ(CalcMonthlyIncomeTax(table, c.amount, c.column, c.dependants), c.tax);
    }
}

TEST_F(MonthlyTaxTest, FormulaPartsAreRoundedByTheDeductionMode) {
    Settings.HasuuKou = 1;
    EXPECT_EQ(CalcMonthlyIncomeTax(table, 800000, Kou, 0), 84239);   // 2,348.3 rounded up
    EXPECT_EQ(CalcMonthlyIncomeTax(table, 104999, Otsu, 0), 3217);   // 3,216.119 rounded up
    EXPECT_EQ(CalcMonthlyIncomeTax(table, 750000, Kou, 0), 73722);   // whole products stay
    Settings.HasuuKou = 2;
    EXPECT_EQ(CalcMonthlyIncomeTax(table, 800000, Kou, 0), 84238);
    EXPECT_EQ(CalcMonthlyIncomeTax(table, 1000000, Kou, 0), 135297);
}

TEST_F(MonthlyTaxTest, OtsuTakesTheReductionForEveryDependantAndNeverGoesBelowZero) {
    table.OtsuReductionPerDependant = 1000;
    EXPECT_EQ(CalcMonthlyIncomeTax(table, 300000, Otsu, 3), 50600);
    EXPECT_EQ(CalcMonthlyIncomeTax(table, 100000, Otsu, 4), 0);
    EXPECT_EQ(CalcMonthlyIncomeTax(table, 300000, Kou, 3), 3080);  // 甲欄 takes no 乙欄 reduction
}

TEST_F(MonthlyTaxTest, DamagedInputsAreHeldInRange) {
    // A negative count of dependants counts as none; a result beyond the 32-bit range is an error.
    EXPECT_EQ(CalcMonthlyIncomeTax(table, 300000, Kou, -3), 7930);
    EXPECT_EQ(CalcMonthlyIncomeTax(table, std::numeric_limits<int>::max(), Kou, 0), 876708472);
    EXPECT_THROW(CalcMonthlyIncomeTax(table, 300000, Kou, std::numeric_limits<int>::max()), ERangeError);
    table.Rows[table.RowCount].KouTax[0] = std::numeric_limits<int>::max();
    EXPECT_THROW(CalcMonthlyIncomeTax(table, 2000000, Kou, 0), ERangeError);
    EXPECT_EQ(CalcMonthlyIncomeTax(TMonthlyTaxTable{}, 300000, Kou, 0), 0);  // no table loaded
}

TEST_F(MonthlyTaxTest, TheTableReadAtStartUpStaysWhenItsFileIsMoved) {
    QTemporaryDir programFolder;
    ASSERT_TRUE(programFolder.isValid());
    const QString path = programFolder.filePath(QString::fromUtf8(SalaryTaxTableFileName));
    ASSERT_TRUE(QFile::copy(ShippedTablePath(), path));
    ASSERT_TRUE(ReadShippedTable(path, SalaryTaxTable));
    ASSERT_TRUE(QFile::rename(path, programFolder.filePath(QStringLiteral("moved.dat"))));
    EXPECT_EQ(CalcMonthlyIncomeTax(300000, Kou, 0), 7930);
    EXPECT_EQ(CalcMonthlyIncomeTax(750000, Otsu, 0), 263284);
}

}  // namespace
