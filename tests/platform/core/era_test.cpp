#include "platform/core/era.h"

#include <gtest/gtest.h>

namespace {

struct EraCase {
    QDate date;
    const char16_t* name;
    int year;
};

class EraTest : public ::testing::TestWithParam<EraCase> {};

TEST_P(EraTest, NameAndYearOfTheDate) {
    EXPECT_EQ(EraName(GetParam().date), QString::fromUtf16(GetParam().name));
    EXPECT_EQ(EraYear(GetParam().date), GetParam().year);
}

INSTANTIATE_TEST_SUITE_P(EraChanges, EraTest, ::testing::Values(
    EraCase{QDate(1868, 9, 7), u"", 0},
    EraCase{QDate(1868, 9, 8), u"明治", 1},
    EraCase{QDate(1912, 7, 29), u"明治", 45},
    EraCase{QDate(1912, 7, 30), u"大正", 1},
    EraCase{QDate(1926, 12, 24), u"大正", 15},
    EraCase{QDate(1926, 12, 25), u"昭和", 1},
    EraCase{QDate(1989, 1, 7), u"昭和", 64},
    EraCase{QDate(1989, 1, 8), u"平成", 1},
    EraCase{QDate(2019, 4, 30), u"平成", 31},
    EraCase{QDate(2019, 5, 1), u"令和", 1},
    EraCase{QDate(2026, 12, 31), u"令和", 8},
    EraCase{QDate(), u"", 0}));

// The eras of the records by their index: the names of the lists, their first days, the Gregorian year of an era
// year and the last year an entry form accepts.
TEST(EraIndexTest, NamesYearsAndLastYears) {
    EXPECT_EQ(EraNamesByIndex(), QStringList({QString(), QStringLiteral("明治"), QStringLiteral("大正"),
                                              QStringLiteral("昭和"), QStringLiteral("平成")}));
    const QStringList withNewEra = EraNamesByIndex(QStringLiteral("新元"));
    ASSERT_EQ(withNewEra.size(), eiNewEra + 1);
    EXPECT_EQ(withNewEra[eiNewEra], QStringLiteral("新元"));

    struct Case {
        int era;
        QDate firstDay;
        QDate lastDay;
        int lastYear;  // LastEraYear
    };
    const Case cases[] = {
        {eiMeiji, QDate(1868, 9, 8), QDate(1912, 7, 29), 45},
        {eiTaisho, QDate(1912, 7, 30), QDate(1926, 12, 24), 15},
        {eiShowa, QDate(1926, 12, 25), QDate(1989, 1, 7), 64},
        {eiHeisei, QDate(1989, 1, 8), QDate(2019, 4, 30), 31},
        {eiNewEra, QDate(2019, 5, 1), QDate(), 99},  // no end
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.era);
        EXPECT_EQ(EraFirstDay(c.era), c.firstDay);
        EXPECT_EQ(EraLastDay(c.era), c.lastDay);
        EXPECT_EQ(EraToYear(c.era, 1), c.firstDay.year());
        EXPECT_EQ(LastEraYear(c.era), c.lastYear);
        EXPECT_EQ(EraName(c.firstDay), EraNamesByIndex(QStringLiteral("令和")).at(c.era));
        EXPECT_EQ(EraYear(c.firstDay), 1);
    }
    // An era's last year is the first of the next.
    for (int era = eiMeiji; era < eiNewEra; ++era) {
        EXPECT_EQ(EraToYear(era, LastEraYear(era)), EraToYear(era + 1, 1)) << era;
    }
    for (int era : {-1, int(eiNone), eiNewEra + 1}) {
        EXPECT_FALSE(EraLastDay(era).isValid());
        EXPECT_EQ(EraToYear(era, 8), 8);
        EXPECT_EQ(LastEraYear(era), 99);
    }
}

// Years as the data hold them: 2019 is 平成31 whole, its months from May shown in the new era's year 1.
TEST(HeldEraYearTest, Heisei31IsFollowedByTheNewEraOnly) {
    const QString heisei = QStringLiteral("平成");
    const QString reiwa = QStringLiteral("令和");
    struct Case {
        TEraYear held;
        int month;
        TEraYear shown;
        TEraYear next;
        TEraYear previous;
    };
    const Case cases[] = {
        {{heisei, 31}, 4, {heisei, 31}, {reiwa, 2}, {heisei, 30}},
        {{heisei, 31}, 5, {reiwa, 1}, {reiwa, 2}, {heisei, 30}},
        {{heisei, 31}, 0, {heisei, 31}, {reiwa, 2}, {heisei, 30}},  // a bonus without a month
        {{reiwa, 2}, 5, {reiwa, 2}, {reiwa, 3}, {heisei, 31}},
        {{reiwa, 31}, 5, {reiwa, 31}, {reiwa, 32}, {reiwa, 30}},
        {{reiwa, 32}, 1, {reiwa, 32}, {reiwa, 33}, {reiwa, 31}},
        {{heisei, 2}, 5, {heisei, 2}, {heisei, 3}, {heisei, 1}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.held.Era.toStdString() << c.held.Year << " month " << c.month);
        EXPECT_EQ(ShownEraYearOfMonth(c.held, c.month, heisei, reiwa), c.shown);
        EXPECT_EQ(NextHeldYear(c.held, heisei, reiwa), c.next);
        EXPECT_EQ(PreviousHeldYear(c.held, heisei, reiwa), c.previous);
    }
    // Before 2019 both names are 平成, and 平成2 follows 平成1.
    EXPECT_EQ(PreviousHeldYear({heisei, 2}, heisei, heisei), (TEraYear{heisei, 1}));
}

// The label of a held year's year-end is the year of its December: 平成31 and a file of the new era's year 1 are
// both 令和元年分; the slip's title sets a year in figures between blanks.
TEST(HeldEraYearTest, TheYearEndLabelIsTheYearOfDecember) {
    const QString heisei = QStringLiteral("平成");
    const QString reiwa = QStringLiteral("令和");
    const struct {
        TEraYear held;
        const char* label;
        const char* spaced;
    } cases[] = {
        {{heisei, 31}, "令和元年分", "令和元年分"},
        {{reiwa, 1}, "令和元年分", "令和元年分"},
        {{heisei, 30}, "平成30年分", "平成 30 年分"},
        {{heisei, 1}, "平成元年分", "平成元年分"},
        {{reiwa, 2}, "令和2年分", "令和 2 年分"},
        {{reiwa, 31}, "令和31年分", "令和 31 年分"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.label);
        EXPECT_EQ(YearEndLabel(c.held, heisei, reiwa), QString::fromUtf8(c.label));
        EXPECT_EQ(YearEndLabel(c.held, heisei, reiwa, true), QString::fromUtf8(c.spaced));
    }
}

TEST(HeldEraYearTest, ACalendarYearIsHeldInTheEraOfItsFile) {
    const QString heisei = QStringLiteral("平成");
    const QString reiwa = QStringLiteral("令和");
    EXPECT_EQ(HeldYearOfCalendarYear(2018, heisei, reiwa), (TEraYear{heisei, 30}));
    EXPECT_EQ(HeldYearOfCalendarYear(2019, heisei, reiwa), (TEraYear{heisei, 31}));
    EXPECT_EQ(HeldYearOfCalendarYear(2020, heisei, reiwa), (TEraYear{reiwa, 2}));
    EXPECT_EQ(HeldYearOfCalendarYear(2026, heisei, reiwa), (TEraYear{reiwa, 8}));
    // Before the new era has a name of its own, every year is 平成's.
    EXPECT_EQ(HeldYearOfCalendarYear(2020, heisei, heisei), (TEraYear{heisei, 32}));
}

// A typed date belongs to the era its day lies in: the days around the changes of era, and a month (day 0) that
// keeps its era while one of its days lies in it.
TEST(TypedDayTest, TheEraAndYearTheDayLiesIn) {
    const struct {
        int era, year, month, day;
        TIndexedEraYear lies;
    } cases[] = {
        {eiHeisei, 31, 4, 30, {eiHeisei, 31}},
        {eiHeisei, 31, 5, 1, {eiNewEra, 1}},
        {eiHeisei, 31, 6, 30, {eiNewEra, 1}},
        {eiHeisei, 31, 12, 31, {eiNewEra, 1}},
        {eiHeisei, 31, 4, 0, {eiHeisei, 31}},
        {eiHeisei, 31, 5, 0, {eiNewEra, 1}},
        {eiHeisei, 35, 3, 1, {eiNewEra, 5}},
        {eiNewEra, 1, 4, 30, {eiHeisei, 31}},
        {eiNewEra, 1, 1, 0, {eiHeisei, 31}},
        {eiNewEra, 1, 5, 1, {eiNewEra, 1}},
        {eiNewEra, 8, 2, 28, {eiNewEra, 8}},
        {eiHeisei, 1, 1, 7, {eiShowa, 64}},
        {eiHeisei, 1, 1, 8, {eiHeisei, 1}},
        {eiHeisei, 1, 1, 0, {eiHeisei, 1}},   // 8 January on
        {eiShowa, 64, 1, 0, {eiShowa, 64}},   // up to 7 January
        {eiShowa, 64, 1, 8, {eiHeisei, 1}},
        {eiShowa, 64, 2, 0, {eiHeisei, 1}},
        {eiMeiji, 45, 7, 29, {eiMeiji, 45}},
        {eiMeiji, 45, 7, 30, {eiTaisho, 1}},
        {eiMeiji, 45, 8, 0, {eiTaisho, 1}},
        {eiTaisho, 15, 12, 25, {eiShowa, 1}},
        {eiTaisho, 15, 12, 24, {eiTaisho, 15}},
        {eiMeiji, 1, 9, 8, {eiMeiji, 1}},
        {eiMeiji, 1, 9, 0, {eiMeiji, 1}},
        {eiMeiji, 1, 9, 7, {}},  // before 明治
        {eiMeiji, 1, 8, 0, {}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << c.era << " " << c.year << "/" << c.month << "/" << c.day);
        const TIndexedEraYear lies = EraYearOfTypedDay(c.era, c.year, c.month, c.day);
        EXPECT_EQ(lies.Era, c.lies.Era);
        EXPECT_EQ(lies.Year, c.lies.Year);
    }
}

// An era name becomes part of file names: only one or two letters (four CP932 bytes at most) are plain.
TEST(PlainEraName, LettersOfFourBytesAtMost) {
    const struct {
        const char* name;
        bool plain;
    } cases[] = {
        {"令和", true}, {"新", true}, {"AB", true}, {"ｱｲｳｴ", true},
        {"", false}, {"新元号", false}, {"ABCDE", false}, {"..", false}, {".", false}, {"a/b", false},
        {"a\\b", false}, {"../../../outside/x", false}, {"新\x01", false}, {"新\t", false}, {"新 ", false},
        {"R1", false}, {"a:b", false}, {"😀", false},
    };
    for (const auto& c : cases) EXPECT_EQ(IsPlainEraName(QString::fromUtf8(c.name)), c.plain) << c.name;
}

}  // namespace
