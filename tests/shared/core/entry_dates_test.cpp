#include "shared/core/entry_dates.h"

#include <gtest/gtest.h>

namespace {

TEST(DateRefusalTest, RefusesAMonthOutsideTheYearAndADayTheMonthDoesNotHave) {
    struct Case {
        int year, month, day;
        TDatePart part;
        const char* refusal;  // empty: a date
    };
    const Case cases[] = {
        {2026, 13, 40, TDatePart::Month, "生年月日の月の入力に誤りがあります。"},
        {2026, 0, 1, TDatePart::Month, "生年月日の月の入力に誤りがあります。"},
        {2026, 4, 31, TDatePart::Day, "生年月日の日の入力に誤りがあります。"},
        {2026, 2, 29, TDatePart::Day, "生年月日の日の入力に誤りがあります。"},
        {2024, 2, 29, TDatePart::None, ""},
        {1900, 2, 29, TDatePart::Day, "生年月日の日の入力に誤りがあります。"},  // a hundredth year is no leap year
        {2000, 2, 29, TDatePart::None, ""},
        {2026, 12, 31, TDatePart::None, ""},
        {2026, 1, 0, TDatePart::Day, "生年月日の日の入力に誤りがあります。"},
    };
    for (const Case& c : cases) {
        const TDateRefusal refusal = DateRefusal(QStringLiteral("生年月日の"), c.year, c.month, c.day);
        EXPECT_EQ(refusal.Part, c.part) << c.year << "/" << c.month << "/" << c.day;
        EXPECT_EQ(refusal.Message, QString::fromUtf8(c.refusal)) << c.year << "/" << c.month << "/" << c.day;
    }
    // The name stands before 月 and 日 as the field reads it.
    EXPECT_EQ(DateRefusal(QStringLiteral("支給"), 2026, 13, 1).Message, QStringLiteral("支給月の入力に誤りがあります。"));
    EXPECT_EQ(DateRefusal(QStringLiteral("支給"), 2026, 6, 31).Message, QStringLiteral("支給日の入力に誤りがあります。"));
}

}  // namespace
