/*
 * Checks GetPaydayParts, which reads the open selection (the era, year and period in CurrentSel)
 * and the payday settings in PeriodHeader. It gives the payday's era year, month and day as
 * two-character texts, padded on the left with a space. The fixture copies the global selection,
 * header and both era names and writes them back after each test, so the cases can overwrite them
 * freely.
 */
#include "shared/core/payday.h"

#include "shared/core/period_data.h"
#include "shared/core/program_data.h"

#include <QDate>

#include <gtest/gtest.h>

namespace {

// The open data restored after each test.
class PaydayTest : public ::testing::Test {
protected:
    // These copies are taken before the test body runs, and TearDown writes them back so that
    // later tests in the same process see the data as it was.
    void SetUp() override {
        savedSel_ = CurrentSel;
        savedHeader_ = PeriodHeader;
        savedEras_[0] = EraNames[0];
        savedEras_[1] = EraNames[1];
    }
    void TearDown() override {
        CurrentSel = savedSel_;
        PeriodHeader = savedHeader_;
        EraNames[0] = savedEras_[0];
        EraNames[1] = savedEras_[1];
    }

private:
    TCurrentSelection savedSel_;
    TPeriodHeader savedHeader_{};
    QString savedEras_[2];
};

// One payday case holds the inputs that go into CurrentSel and PeriodHeader and the three expected
// texts.
struct PaydayCase {
    int era;  // index into EraNames
    int year;
    int period;
    int payday;
    int nextMonth;
    const char* y;
    const char* m;
    const char* d;
};

TEST_F(PaydayTest, PaydayPartsOfTheOpenMonth) {
    // A today in 2026 with an empty new-era setting makes EraNames[1] the built-in new era, so
    // index 1 counts year 1 as 2019.
    SetUpProgramData({QDate(2026, 5, 1), QString(), QString()});
    const PaydayCase cases[] = {
        {0, 28, 1, 31, 1, "28", " 2", "29"},   // 2016
        {1, 2, 1, 31, 1, " 2", " 2", "29"},    // 2020
        {1, 3, 1, 31, 1, " 3", " 2", "28"},    // 2021
        {0, 31, 2, 31, 0, "31", " 2", "28"},   // 2019
        {1, 82, 2, 31, 0, "82", " 2", "28"},   // 2100 is no leap year
        {1, 81, 12, 31, 1, "82", " 1", "31"},  // into the next calendar year
        {0, 31, 12, 25, 1, " 2", " 1", "25"},  // 平成31 is followed by the new era's year 2
        {1, 31, 12, 25, 1, "32", " 1", "25"},  // 令和31 by 令和32
        {1, 7, 12, 31, 1, " 8", " 1", "31"},
        {1, 7, 3, 0, 0, " 7", " 3", " 1"},
        {1, 7, 4, 31, 0, " 7", " 4", "30"},
        {1, 7, 5, 31, 0, " 7", " 5", "31"},
        {1, 7, 3, 31, 1, " 7", " 4", "30"},
        {1, 7, 10, 31, 1, " 7", "11", "30"},
        {1, 8, 2, 30, 0, " 8", " 2", "30"},    // only 31 means the month end
        {1, 7, 6, 15, 0, " 7", " 6", "15"},
    };
    for (const PaydayCase& c : cases) {
        CurrentSel.Era = EraNames[c.era];
        CurrentSel.Year = c.year;
        CurrentSel.Period = c.period;
        // Payday 31 means the last day of the month. 令和2 period 1 with the next month gives
        // February 2020, a leap year, so the day is 29. 令和82 is 2100, which gives 28.
        PeriodHeader.Payday = c.payday;
        // With PaydayNextMonth set, the month moves one on. From period 12 this moves into January
        // of the next era year, and after 平成31 that is the new era's year 2.
        PeriodHeader.PaydayNextMonth = c.nextMonth;
        QString y, m, d;
        GetPaydayParts(y, m, d);
        // The trace labels any failing expectation below with the case that caused it.
        SCOPED_TRACE(testing::Message() << c.year << " period " << c.period << " payday " << c.payday);
        EXPECT_EQ(y, QString::fromUtf8(c.y));
        EXPECT_EQ(m, QString::fromUtf8(c.m));
        EXPECT_EQ(d, QString::fromUtf8(c.d));
    }
}

TEST_F(PaydayTest, PaydayBeforeTheNewEraCountsFromHeisei) {
    // Before 2019 both era names are the same, and every year counts from 1988.
    SetUpProgramData({QDate(2018, 12, 31), QString(), QString()});
    CurrentSel.Era = EraNames[0];
    CurrentSel.Year = 24;  // 2012
    CurrentSel.Period = 2;
    // 2012 is a leap year, so the end of February is 29. Counted from the new era, year 24 would
    // be 2042 and would give 28.
    PeriodHeader.Payday = 31;
    PeriodHeader.PaydayNextMonth = 0;
    QString y, m, d;
    GetPaydayParts(y, m, d);
    EXPECT_EQ(d, QStringLiteral("29"));
}

}  // namespace
