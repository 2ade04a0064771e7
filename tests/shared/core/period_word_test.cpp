/*
 * Checks PeriodWord, which turns a period number into its word. Month periods fill %1 in the
 * pattern with the month in the chosen digit style. Periods 13 and 14 give fixed bonus names,
 * whatever the pattern or style.
 */
#include "shared/core/period_word.h"

#include "common/qstring_printer.h"

#include <gtest/gtest.h>

TEST(PeriodWord, MonthsByTheirPatternAndDigitsBonusesByName) {
    struct Case {
        int period;
        const char* pattern;
        TMonthDigits digits;
        const char* word;
    };
    // HalfWidth writes plain digits. FullWidthBelowTen writes months below ten in full-width
    // digits. TwoDigits pads the month with a zero.
    const Case cases[] = {
        {5, "%1月分給与", TMonthDigits::HalfWidth, "5月分給与"},
        {12, "%1月分給与", TMonthDigits::HalfWidth, "12月分給与"},
        {4, "%1月給与", TMonthDigits::FullWidthBelowTen, "４月給与"},
        {10, "%1月給与", TMonthDigits::FullWidthBelowTen, "10月給与"},
        {4, "%1月", TMonthDigits::TwoDigits, "04月"},
        {11, "%1月", TMonthDigits::TwoDigits, "11月"},
        {13, "%1月分給与", TMonthDigits::TwoDigits, "夏期賞与"},
        {14, "%1月分給与", TMonthDigits::FullWidthBelowTen, "冬期賞与"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(PeriodWord(c.period, QString::fromUtf8(c.pattern), c.digits), QString::fromUtf8(c.word)) << c.period;
    }
}

TEST(PeriodWord, TheThirdBonusIsNamedByTheSettings) {
    // Period 15 takes its name from Settings.TokuSyoyo unless a name is passed as the fourth
    // argument. Settings is shared by later tests, so the setting is put back at the end.
    const QString saved = Settings.TokuSyoyo;
    Settings.TokuSyoyo = QStringLiteral("決算賞与");
    EXPECT_EQ(PeriodWord(15, QStringLiteral("%1月分給与")), QStringLiteral("決算賞与"));
    EXPECT_EQ(PeriodWord(15, QStringLiteral("%1月"), TMonthDigits::HalfWidth, QStringLiteral("特別賞与")),
              QStringLiteral("特別賞与"));
    Settings.TokuSyoyo = saved;
}
