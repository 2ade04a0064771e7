// The health-insurance rate list and the 子ども・子育て支援金 that the health rate includes from its first
// premium month on.

#include "payroll/core/settings/health_rate_list.h"

#include "payroll/core/calc/shipped_tables.h"
#include "platform/core/cp932.h"
#include "shared/core/period_data.h"
#include "shared/core/program_data.h"

#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <cstring>

namespace {

QString ShippedList() {
    return QStringLiteral(TAVENOR_TEST_PROGRAM_DIR) + QString::fromUtf8(HealthRateListFileName);
}

QString WriteList(const QTemporaryDir& dir, const QString& text) {
    const QString path = dir.filePath(QStringLiteral("rates.dat"));
    QFile file(path);
    EXPECT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(cp932::encode(text));
    return path;
}

TEST(HealthRateList, TheShippedListHoldsThePrefecturesAndTheLevy) {
    const THealthRateList list = ReadHealthRateList(ShippedList());
    ASSERT_TRUE(list.Found);
    ASSERT_EQ(list.Lines.size(), 47);
    EXPECT_EQ(list.Lines[12].Text, QStringLiteral("東京都     9.85"));
    EXPECT_DOUBLE_EQ(list.Lines[12].Rate, 9.85);
    ASSERT_TRUE(list.Levy.has_value());
    EXPECT_DOUBLE_EQ(list.Levy->Rate, 0.23);
    EXPECT_EQ(list.Levy->FromYear, 2026);
    EXPECT_EQ(list.Levy->FromMonth, 4);
}

TEST(HealthRateList, AMissingFileIsEmptyAndLinesWithoutARateAreLeftOut) {
    QTemporaryDir dir;
    const THealthRateList missing = ReadHealthRateList(dir.filePath(QStringLiteral("none.dat")));
    EXPECT_FALSE(missing.Found);
    EXPECT_TRUE(missing.Lines.isEmpty());
    EXPECT_FALSE(missing.Levy.has_value());

    // A list of the earlier layout: prefectures only, a blank line and a broken one.
    const THealthRateList older = ReadHealthRateList(
        WriteList(dir, QStringLiteral("神奈川県  10.19\r\n\r\n大阪府    xx.xx\r\n東京都     9.87\r\n")));
    EXPECT_TRUE(older.Found);
    ASSERT_EQ(older.Lines.size(), 2);
    EXPECT_EQ(older.Lines[0].Text, QStringLiteral("神奈川県  10.19"));
    EXPECT_EQ(older.Lines[1].Text, QStringLiteral("東京都     9.87"));
    EXPECT_FALSE(older.Levy.has_value());
}

// Rates that are no finite number or are negative are not listed; a levy whose first month is no month of a
// year of four digits is not taken.
TEST(HealthRateList, ImpossibleRatesAndLevyMonthsAreRefused) {
    QTemporaryDir dir;
    const THealthRateList rates = ReadHealthRateList(WriteList(
        dir, QStringLiteral("大阪府      nan\r\n京都府      inf\r\n兵庫県     -inf\r\n奈良県    -1.00\r\n"
                            "東京都     9.87\r\n")));
    ASSERT_EQ(rates.Lines.size(), 1);
    EXPECT_EQ(rates.Lines[0].Text, QStringLiteral("東京都     9.87"));

    const struct {
        const char* line;
        bool taken;
    } levies[] = {
        {"子育て支援 0.23 2026-04", true},
        {"子育て支援 0.23 2026-12", true},
        {"子育て支援 0.23 2026-13", false},
        {"子育て支援 0.23 2026-00", false},
        {"子育て支援 0.23 2147483647-04", false},
        {"子育て支援 0.23 -2026-04", false},
        {"子育て支援  nan 2026-04", false},
        {"子育て支援 -0.2 2026-04", false},
    };
    for (const auto& c : levies) {
        const THealthRateList list = ReadHealthRateList(WriteList(dir, QString::fromUtf8(c.line) + QStringLiteral("\r\n")));
        EXPECT_EQ(list.Levy.has_value(), c.taken) << c.line;
    }
}

TEST(HealthRateList, TheLevyFromItsFirstPremiumMonthOn) {
    THealthRateList list;
    list.Levy = TChildSupportLevy{0.23, 2026, 4};
    struct Case {
        int year;
        int month;
        double levy;
    };
    const Case cases[] = {
        {2026, 3, 0}, {2026, 4, 0.23}, {2026, 5, 0.23}, {2027, 1, 0.23}, {2025, 12, 0},
        {2026, 0, 0},     // a bonus without a payment month in the year the levy begins
        {2027, 0, 0.23},  // and in a later year
        {9999, 12, 0.23},
    };
    for (const Case& c : cases) {
        EXPECT_DOUBLE_EQ(IncludedLevyRate(list, {c.year, c.month}), c.levy) << c.year << "-" << c.month;
    }
    EXPECT_DOUBLE_EQ(IncludedLevyRate(THealthRateList(), {2026, 5}), 0);  // a list without the levy line
}

TEST(HealthRateList, PickerHalfRatesAndLines) {
    const THealthRateLine kanagawa{QStringLiteral("神奈川県  10.19"), 10.19};
    EXPECT_DOUBLE_EQ(PickerHalfRate(kanagawa, 0), 5.095);
    EXPECT_EQ(PickerLineText(kanagawa, 0), QStringLiteral("神奈川県  10.19%"));

    const THealthRateLine tokyo{QStringLiteral("東京都     9.85"), 9.85};
    EXPECT_NEAR(PickerHalfRate(tokyo, 0.23), 5.04, 1e-12);
    EXPECT_EQ(PickerLineText(tokyo, 0.23), QStringLiteral("東京都    10.08%（子ども・子育て支援金 0.23% を含む）"));
    EXPECT_EQ(LevyIncludedText(0.23), QStringLiteral("子ども・子育て支援金 0.23% を含む"));
}

TEST(HealthRateList, PremiumMonthOfTheOpenPeriodAndTheLevyItIncludes) {
    SetUpProgramData();
    std::memset(&YearHeader, 0, sizeof YearHeader);
    YearHeader.BonusMonth[1] = 7;
    struct Case {
        const char* era;
        int year;
        int period;
        int calendarYear;
        int month;
        double levy;
    };
    const Case cases[] = {
        {"令和", 8, 3, 2026, 3, 0},
        {"令和", 8, 5, 2026, 5, 0.23},
        {"令和", 8, 13, 2026, 7, 0.23},
        {"令和", 8, 14, 2026, 0, 0},
        {"平成", 31, 6, 2019, 6, 0},
    };
    THealthRateList list;
    list.Levy = TChildSupportLevy{0.23, 2026, 4};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.period);
        CurrentSel.Era = QString::fromUtf8(c.era);
        CurrentSel.Year = c.year;
        CurrentSel.Period = c.period;
        const TPremiumMonth month = OpenPeriodPremiumMonth();
        EXPECT_EQ(month.Year, c.calendarYear);
        EXPECT_EQ(month.Month, c.month);
        EXPECT_EQ(month.Bonus, c.period > 12);
        EXPECT_DOUBLE_EQ(IncludedLevyRate(list, month), c.levy);
    }
    CurrentSel = TCurrentSelection();
}

}  // namespace
