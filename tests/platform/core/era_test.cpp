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
