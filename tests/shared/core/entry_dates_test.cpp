#include "shared/core/entry_dates.h"

#include "platform/core/era.h"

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

// A date typed with its era: the era year must be one the era reached, and the day one the era held.
TEST(DateRefusalTest, RefusesAnEraYearOrADayOutsideTheEra) {
    struct Case {
        int era, year, month, day;
        TDatePart part;
    };
    const Case cases[] = {
        {eiHeisei, 60, 1, 1, TDatePart::Year},   // 平成 ended in its year 31
        {eiHeisei, 32, 1, 1, TDatePart::Year},
        {eiHeisei, 0, 1, 1, TDatePart::Year},
        {eiMeiji, 46, 1, 1, TDatePart::Year},
        {eiTaisho, 16, 1, 1, TDatePart::Year},
        {eiShowa, 65, 1, 1, TDatePart::Year},
        {eiNone, 50, 1, 1, TDatePart::Year},     // no era
        {eiNewEra + 1, 5, 1, 1, TDatePart::Year},
        {eiNewEra, 100, 1, 1, TDatePart::Year},  // two digits
        {eiHeisei, 31, 13, 1, TDatePart::Month}, // then the month and the day of the Gregorian year
        {eiHeisei, 4, 2, 30, TDatePart::Day},
        {eiHeisei, 31, 4, 30, TDatePart::None},  // 平成's last day
        {eiHeisei, 31, 5, 1, TDatePart::Month},  // 令和元年: 平成 held no day of May 2019
        {eiHeisei, 31, 12, 31, TDatePart::Month},
        {eiShowa, 64, 1, 7, TDatePart::None},    // 昭和's last day
        {eiShowa, 64, 1, 8, TDatePart::Day},     // 平成元年 in a month 昭和 held days of
        {eiHeisei, 1, 1, 7, TDatePart::Day},     // 昭和64年
        {eiHeisei, 1, 1, 8, TDatePart::None},
        {eiTaisho, 1, 7, 29, TDatePart::Day},
        {eiTaisho, 1, 6, 30, TDatePart::Month},
        {eiTaisho, 15, 12, 24, TDatePart::None},
        {eiNewEra, 1, 4, 30, TDatePart::Month},  // 平成31年
        {eiNewEra, 1, 5, 1, TDatePart::None},
        {eiNewEra, 99, 12, 31, TDatePart::None}, // the new era has no end
        {eiNewEra, 12, 2, 29, TDatePart::Day},   // 2030 is no leap year
    };
    for (const Case& c : cases) {
        const TDateRefusal refusal = EraDateRefusal(QStringLiteral("生年月日の"), c.era, c.year, c.month, c.day);
        EXPECT_EQ(refusal.Part, c.part) << c.era << " " << c.year << "/" << c.month << "/" << c.day;
    }
}

// A date that its era never held says so: up to the era's last day, or from its first day (year 1 as 元年). A
// refusal for another reason says nothing of the era.
TEST(DateRefusalTest, ADateTheEraNeverHeldNamesTheErasDays) {
    const struct {
        int era, year, month, day;
        const char* message;
    } cases[] = {
        {eiHeisei, 60, 1, 1, "生年月日の年の入力に誤りがあります。\r平成は平成31年4月30日までです。"},
        {eiHeisei, 31, 5, 1, "生年月日の月の入力に誤りがあります。\r平成は平成31年4月30日までです。"},
        {eiShowa, 64, 1, 8, "生年月日の日の入力に誤りがあります。\r昭和は昭和64年1月7日までです。"},
        {eiMeiji, 46, 1, 1, "生年月日の年の入力に誤りがあります。\r明治は明治45年7月29日までです。"},
        {eiHeisei, 1, 1, 7, "生年月日の日の入力に誤りがあります。\r平成は平成元年1月8日からです。"},
        {eiNewEra, 1, 4, 30, "生年月日の月の入力に誤りがあります。\r令和は令和元年5月1日からです。"},
        {eiMeiji, 1, 9, 7, "生年月日の日の入力に誤りがあります。\r明治は明治元年9月8日からです。"},
        {eiNone, 50, 1, 1, "生年月日の年の入力に誤りがあります。"},    // no era chosen
        {eiHeisei, 0, 1, 1, "生年月日の年の入力に誤りがあります。"},
        {eiNewEra, 100, 1, 1, "生年月日の年の入力に誤りがあります。"},  // the new era has no end
        {eiHeisei, 4, 2, 30, "生年月日の日の入力に誤りがあります。"},   // no day of the calendar
        {eiHeisei, 31, 13, 1, "生年月日の月の入力に誤りがあります。"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(EraDateRefusal(QStringLiteral("生年月日の"), c.era, c.year, c.month, c.day).Message,
                  QString::fromUtf8(c.message))
            << c.era << " " << c.year << "/" << c.month << "/" << c.day;
    }
}

}  // namespace
