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

#include <climits>

namespace {

QString ProgramFile(const char* name) { return QStringLiteral(TAVENOR_TEST_PROGRAM_DIR) + QString::fromUtf8(name); }

class ShippedTables : public ::testing::Test {
protected:
    static void SetUpTestSuite() {
        Settings.HasuuKou = 0;  // the deduction rounding truncates, as the law does
        ASSERT_TRUE(ReadShippedTable(ProgramFile(SalaryTaxTableFileName), monthly));
        ASSERT_TRUE(ReadShippedTable(ProgramFile(BonusTaxTableFileName), bonus));
        ASSERT_TRUE(ReadShippedTable(ProgramFile(HealthGradeTableFileName), grades));
    }
    static TMonthlyTaxTable monthly;
    static TBonusTaxTable bonus;
    static THealthGradeTable grades;
    const MonthlyTaxLaw law;
};
TMonthlyTaxTable ShippedTables::monthly;
TBonusTaxTable ShippedTables::bonus;
THealthGradeTable ShippedTables::grades;


TEST(ShippedTableFiles, HaveTheSizesOfTheirRecords) {
    EXPECT_EQ(QFileInfo(ProgramFile(SalaryTaxTableFileName)).size(), 16788);
    EXPECT_EQ(QFileInfo(ProgramFile(BonusTaxTableFileName)).size(), 1856);
    EXPECT_EQ(QFileInfo(ProgramFile(HealthGradeTableFileName)).size(), 972);
    EXPECT_TRUE(QFileInfo::exists(ProgramFile(HealthRateListFileName)));
}

// A copy of the monthly table changed by edit, written into dir.
QString WriteVariant(const QTemporaryDir& dir, const QString& name, const QByteArray& bytes) {
    const QString path = dir.filePath(name);
    writeFile(path, bytes);
    return path;
}

TEST(ShippedTableFiles, ReaderTakesOnlyAWholeFileOfTheExactSizeAndSoundCounts) {
    const QString original = ProgramFile(SalaryTaxTableFileName);
    const QByteArray image = readFile(original);
    QTemporaryDir dir;
    QByteArray tooManyRows = image;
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
        table.RowCount = -1;
        EXPECT_EQ(ReadShippedTable(c.path, table), c.accepted) << c.what;
        EXPECT_EQ(table.RowCount, c.accepted ? 235 : -1) << c.what << ": a refused file leaves the table alone";
    }

    THealthGradeTable grades{};
    EXPECT_FALSE(ReadShippedTable(ProgramFile(BonusTaxTableFileName), grades)) << "another table's file";
}

TEST_F(ShippedTables, MonthlyRowsAscendContiguouslyIntoFourFormulaRows) {
    const QList<QHash<QString, QString>> csv = ReadDataCsv(QStringLiteral("withholding-monthly-2026.csv"));
    ASSERT_EQ(csv.size(), 231);
    ASSERT_EQ(monthly.RowCount, 231 + 4);
    EXPECT_EQ(monthly.Rows[1].LowerBound, 105000);
    for (int r = 1; r <= monthly.RowCount; ++r) {
        EXPECT_LT(monthly.Rows[r].LowerBound, monthly.Rows[r].UpperBound) << "row " << r;
        if (r < monthly.RowCount) {
            EXPECT_EQ(monthly.Rows[r].UpperBound, monthly.Rows[r + 1].LowerBound) << "row " << r;
        }
    }
    const int formulaBounds[4] = {740000, 790000, 960000, 1710000};
    for (int i = 0; i < 4; ++i)
        EXPECT_EQ(monthly.Rows[monthly.RowCount - 3 + i].LowerBound, formulaBounds[i]);
    EXPECT_EQ(monthly.Rows[monthly.RowCount].UpperBound, INT32_MAX);
    for (int r = monthly.RowCount + 1; r <= monthly.Rows.size(); ++r)
        EXPECT_EQ(monthly.Rows[r].LowerBound, 0) << "unused row " << r;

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
        for (int amount : {lower, (lower + upper) / 2, upper - 1}) {
            for (int d = 0; d <= 7; ++d)
                ASSERT_EQ(CalcMonthlyIncomeTax(monthly, amount, Kou, d), CsvAmount(row[QStringLiteral("kou%1").arg(d)]))
                    << "甲欄 " << amount << " with " << d << " dependants";
            ASSERT_EQ(CalcMonthlyIncomeTax(monthly, amount, Otsu, 0), CsvAmount(row[QStringLiteral("otsu")]))
                << "乙欄 " << amount;
        }
    }
}

// Every amount outside the table rows up to the exactness limits that the README states: 甲欄 to 763,618,
// 乙欄 to 102,872 and, but for isolated amounts one yen over (below), to 761,118.
TEST_F(ShippedTables, MonthlyTaxFollowsTheLawForEveryAmountUpToTheLimits) {
    for (int amount = -1000; amount <= 763618; ++amount) {
        if (amount == 105000)
            amount = 740000;
        for (int d = 0; d <= 7; ++d)
            ASSERT_EQ(CalcMonthlyIncomeTax(monthly, amount, Kou, d), law.tax(amount, Kou, d))
                << "甲欄 " << amount << " with " << d << " dependants";
        if (amount != 102873 && amount <= 761118) {
            ASSERT_EQ(CalcMonthlyIncomeTax(monthly, amount, Otsu, 0), law.tax(amount, Otsu, 0)) << "乙欄 " << amount;
        }
    }
}

// The formula takes its product through single precision before truncating it: where the exact product
// lies a few hundred-thousandths below a whole yen, that rounds it up.
TEST_F(ShippedTables, FirstAmountsWhereSinglePrecisionRoundsTheProductUp) {
    struct Case {
        int amount;
        int column;
        int law;
    } cases[] = {
        {763619, Kou, 76502},    // 71,680 + 23,619 × 20.42% = 76,502.9998
        {102873, Otsu, 3150},    // 102,873 × 3.063% = 3,150.99999
        {761119, Otsu, 267824},  // 259,200 + 21,119 × 40.84% = 267,824.9996
    };
    for (const Case& c : cases) {
        EXPECT_EQ(law.tax(c.amount, c.column, 0), c.law) << c.amount;
        EXPECT_EQ(CalcMonthlyIncomeTax(monthly, c.amount, c.column, 0), c.law + 1) << c.amount;
    }
    for (int d = 1; d <= 7; ++d)
        EXPECT_EQ(CalcMonthlyIncomeTax(monthly, 763619, Kou, d), law.tax(763619, Kou, d) + 1) << d;
}

// Beyond the exactness limits the formula bands stay at most one yen over the law, up to where the layout
// can no longer follow it: 甲欄 from 2,130,000 (基礎控除 steps, 45.945% from 3,500,000), 乙欄 from 1,710,001.
TEST_F(ShippedTables, FormulaBandsStayWithinOneYenUpToTheLayoutLimits) {
    struct Case {
        int column;
        int firstOff;
        int offBy;
    } cases[] = {{Kou, 2130000, -3392}, {Otsu, 1710001, -52}};
    for (const Case& c : cases) {
        int amount = 740000;
        int over = 0;
        for (; amount < 4000000; ++amount) {
            const int difference = CalcMonthlyIncomeTax(monthly, amount, c.column, 0) - law.tax(amount, c.column, 0);
            if (difference != 0 && difference != 1)
                break;
            over += difference;
        }
        EXPECT_EQ(amount, c.firstOff) << "column " << c.column;
        EXPECT_EQ(CalcMonthlyIncomeTax(monthly, amount, c.column, 0) - law.tax(amount, c.column, 0), c.offBy);
        EXPECT_GT(over, 0);
    }
    EXPECT_EQ(CalcMonthlyIncomeTax(monthly, 1710000, Otsu, 0), 655400) << "the bound itself takes its row";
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
    for (const Case& c : cases)
        EXPECT_EQ(CalcMonthlyIncomeTax(monthly, c.amount, c.column, c.dependants), c.tax)
            << c.amount << " column " << c.column << " dependants " << c.dependants;
    EXPECT_GT(law.tax(600000, Kou, 7), 2 * 1610);
}

// The 2026 乙欄 reduction per dependant could not be confirmed; the file carries what data/ states.
TEST_F(ShippedTables, OtsuReductionPerDependantIsTheOneOfTheData) {
    const QList<QHash<QString, QString>> bands = ReadDataCsv(QStringLiteral("withholding-monthly-2026-bands.csv"));
    const QString stated = bands.last()[QStringLiteral("reduction_per_dependant")];
    EXPECT_EQ(monthly.OtsuReductionPerDependant, stated.isEmpty() ? 0 : CsvAmount(stated));
    for (int amount : {50000, 300000, 900000})
        EXPECT_EQ(CalcMonthlyIncomeTax(monthly, amount, Otsu, 2), law.tax(amount, Otsu, 2)) << amount;
}

TEST_F(ShippedTables, BonusBoundsSelectEveryRowOfTheRateTable) {
    const QList<QHash<QString, QString>> kou = ReadDataCsv(QStringLiteral("withholding-bonus-2026.csv"));
    ASSERT_EQ(kou.size(), 21);
    ASSERT_EQ(bonus.KouRowCount, 21);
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
            const QList<int> dependantCounts = d == 7 ? QList<int>{7, 8, 10} : QList<int>{d};
            const double rate = bonus.KouRows[k].Rate;  // a copy: the row is packed
            for (int previous : {lower, upper - 1})
                for (int dependants : dependantCounts)
                    EXPECT_EQ(BonusTaxRate(bonus, previous, Kou, dependants), rate)
                        << "row " << k << " previous " << previous << " dependants " << dependants;
        }
    }
    EXPECT_EQ(BonusTaxRate(bonus, -1, Kou, 0), 0.0) << "no lower limit to the 0% row";

    const QList<QHash<QString, QString>> otsu = ReadDataCsv(QStringLiteral("withholding-bonus-2026-otsu.csv"));
    ASSERT_EQ(otsu.size(), 5);
    ASSERT_EQ(bonus.OtsuRowCount, 5);
    for (int j = 1; j <= 5; ++j) {
        const QHash<QString, QString>& row = otsu[j - 1];
        const int lower = CsvAmount(row[QStringLiteral("lower")], 0);
        const int upper = CsvAmount(row[QStringLiteral("upper")], 20000000);
        for (int previous : {lower, upper - 1})
            EXPECT_DOUBLE_EQ(BonusTaxRate(bonus, previous, Otsu, 3),
                             CsvRateFraction(row[QStringLiteral("rate_percent")]))
                << "乙欄 row " << j << " previous " << previous;
    }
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
        EXPECT_EQ(GradeOfRemuneration(grades, lower), g);
        EXPECT_EQ(GradeOfRemuneration(grades, lower - 1), g - 1);
    }
    EXPECT_EQ(GradeOfRemuneration(grades, 63000), 2);
    EXPECT_EQ(GradeOfRemuneration(grades, 62999), 1);
    EXPECT_EQ(GradeOfRemuneration(grades, 5000000), 50);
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
        EXPECT_EQ(PensionGrade(grades, c.grade), c.pensionGrade) << c.grade;
        EXPECT_EQ(grades.Grades[PensionGrade(grades, c.grade)].StandardAmount, c.standard) << c.grade;
    }
}

TEST(HealthRateList, HoldsThe47PrefecturesInFixedColumnsAndTheChildSupportLevy) {
    QFile file(ProgramFile(HealthRateListFileName));
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    const QByteArray bytes = file.readAll();
    QList<QByteArray> lines = bytes.split('\n');
    ASSERT_TRUE(lines.last().isEmpty()) << "the last line ends in a line break";
    lines.removeLast();

    QList<QHash<QString, QString>> prefectures;
    for (const QHash<QString, QString>& row : ReadDataCsv(QStringLiteral("kyokai-kenpo-rates-2026.csv")))
        if (row[QStringLiteral("kind")] == QLatin1String("health"))
            prefectures.append(row);
    ASSERT_EQ(prefectures.size(), 47);
    ASSERT_EQ(lines.size(), 48);
    for (int i = 0; i < 47; ++i) {
        QByteArray line = lines[i];
        if (line.endsWith('\r'))
            line.chop(1);
        else
            ADD_FAILURE() << "line " << i + 1 << " lacks its CR";
        ASSERT_EQ(line.size(), 15) << "line " << i + 1;
        EXPECT_EQ(cp932::decode(line.left(10)).trimmed(), prefectures[i][QStringLiteral("name")]);
        EXPECT_EQ(line.mid(10, 5).trimmed().toDouble(), prefectures[i][QStringLiteral("rate_percent")].toDouble());
    }
    EXPECT_EQ(cp932::decode(lines[13]), QStringLiteral("神奈川県   9.92\r"));
    EXPECT_EQ(cp932::decode(lines[0]), QStringLiteral("北海道    10.28\r"));
    // The levy collected with the health premium, with its first premium month.
    EXPECT_EQ(cp932::decode(lines[47]), QStringLiteral("子育て支援 0.23 2026-04\r"));
}

}  // namespace
