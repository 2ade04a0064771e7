/*
 * Checks the helpers behind the yearly data files and the employee records: where each period's
 * block sits in a year file, how item keys take their current labels, how yearly file names are
 * built and read back, which years hold legacy data, when an employee counts as active, and how
 * fixed-size byte strings and packed number arrays keep their contents. Most of these helpers read
 * the global selection and settings, so the tests set those globals before calling them.
 */
#include "shared/core/period_data.h"
#include "shared/core/program_data.h"

#include <gtest/gtest.h>

#include <cstring>

namespace {

// The fixture resets every global these helpers read. DataFolder is assigned after
// SetUpProgramData, which derives DataFolder from the settings file's path, so the short folder
// set here wins.
class PeriodDataTest : public ::testing::Test {
protected:
    void SetUp() override {
        Settings = TCommonSettings();
        SetUpProgramData();
        DataFolder = QStringLiteral("/data/");
        CurrentSel = TCurrentSelection();
    }
};

}  // namespace

// Period 0 starts right after a 128-byte header, and each block takes 118800 bytes: 128 + 14 ×
// 118800 = 1663328. For 20000 periods the offset would pass 2^31 − 1, so the call throws instead.
TEST(YearFileOffsets, PeriodBlocksFollowTheHeader) {
    EXPECT_EQ(YearFilePeriodOffset(0), 128);
    EXPECT_EQ(YearFilePeriodOffset(14), 1663328);
    EXPECT_EQ(YearFilePeriodOffset(15), 1782128);
    EXPECT_THROW(YearFilePeriodOffset(20000), std::overflow_error);
}

// Only keys whose item has a new label in Settings.ItemLabels change, and the leading letter is
// kept. A bare F and a lowercase f come back as given.
TEST_F(PeriodDataTest, ItemKeyToLabelUsesTheCurrentLabels) {
    Settings.ItemLabels[1] = QStringLiteral("所定日数");
    Settings.ItemLabels[27] = QStringLiteral("住宅手当");
    struct Case { const char* key; const char* label; };
    const Case cases[] = {
        {"F所定労働日数", "F所定日数"},
        {"F固定手当１", "F住宅手当"},
        {"V出勤日数", "V出勤日数"},
        {"F健康保険料", "F健康保険料"},
        {"V賞与", "V賞与"},
        {"F", "F"},
        {"V基本給", "V基本給"},
        {"f所定労働日数", "f所定労働日数"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(ItemKeyToLabel(QString::fromUtf8(c.key)), QString::fromUtf8(c.label)) << c.key;
    }
}

// The year before 令和2 (2020) is 平成31 (2019), so the name crosses eras. The year is written with
// two digits, as in 07.
TEST_F(PeriodDataTest, PrevYearDataFileNameCrossesIntoHeisei31) {
    struct Case { const char* era; int year; const char* expected; };
    const Case cases[] = {
        {"令和", 2, "/data/平成31年給与･賞与.dat"},
        {"令和", 8, "/data/令和07年給与･賞与.dat"},
        {"平成", 25, "/data/平成24年給与･賞与.dat"},
    };
    for (const Case& c : cases) {
        CurrentSel.Era = QString::fromUtf8(c.era);
        CurrentSel.Year = c.year;
        EXPECT_EQ(PrevYearDataFileName(), QString::fromUtf8(c.expected)) << c.era << c.year;
    }
}

// Legacy data is 平成 years 16 to 24 inclusive. The test checks both edges and the same year number
// under the other era.
TEST_F(PeriodDataTest, LegacyYearsArePlainHeisei16To24) {
    struct Case { const char* era; int year; bool legacy; };
    const Case cases[] = {
        {"平成", 16, true}, {"平成", 24, true}, {"平成", 25, false},
        {"平成", 15, false}, {"令和", 16, false},
    };
    for (const Case& c : cases) {
        CurrentSel.Era = QString::fromUtf8(c.era);
        CurrentSel.Year = c.year;
        EXPECT_EQ(IsLegacyYearData(), c.legacy) << c.era << c.year;
    }
}

// Zeroing the array gives every slot status 0. Status 1 makes slot 1 active even with an empty Id,
// while slot 2 has an Id but status 2 and is not active.
TEST_F(PeriodDataTest, ActiveMeansStatusOneEvenWithoutId) {
    std::memset(static_cast<void*>(&Employees), 0, sizeof Employees);
    Employees[1].Status = 1;
    Employees[2].Id.setText(QStringLiteral("260101_120000"));
    Employees[2].Status = 2;
    EXPECT_TRUE(IsEmployeeActive(1));
    EXPECT_FALSE(IsEmployeeActive(2));
    EXPECT_FALSE(IsEmployeeActive(3));
}

// The capacity counts bytes of the double-byte encoding. 田 would need bytes 5 and 6, so it is left
// out and the length stays 4 rather than holding half a character.
TEST(ShortStringTest, CutsAtCapacityWithoutSplittingADoubleByteCharacter) {
    ShortString<5> s{};
    s.setText(QStringLiteral("ab山田"));  // 2 + 2 + 2 bytes: the second kanji does not fit
    EXPECT_EQ(s.length, 4);
    EXPECT_EQ(s.text(), QStringLiteral("ab山"));
    s.setText(QStringLiteral("ﾌﾘｶﾞﾅｱ"));  // six half-width characters, one byte each
    // Half-width kana take one byte each, so five of the six fit.
    EXPECT_EQ(s.text(), QStringLiteral("ﾌﾘｶﾞﾅ"));
    s.setText(QStringLiteral("髙"));
    // raw() returns the stored bytes, here the two bytes of one character.
    EXPECT_EQ(s.raw(), QByteArray("\xFB\xFC", 2));
}

// One builder and one reading of the yearly file's name: what is built reads back as its era and year, and
// nothing else reads as a yearly file.
TEST(YearDataFileNameTest, NamesAreBuiltAndReadInOnePlace) {
    // The year is padded with a zero to two digits, both in the file name and in the list entry.
    EXPECT_EQ(YearDataFileName(QStringLiteral("令和"), 8), QStringLiteral("令和08年給与･賞与.dat"));
    EXPECT_EQ(YearEntry(QStringLiteral("平成"), 31), QStringLiteral("平成31年"));
    const struct {
        const char* name;
        std::optional<TEraYear> year;
    } cases[] = {
        {"令和08年給与･賞与.dat", TEraYear{QStringLiteral("令和"), 8}},
        {"平成31年給与･賞与.DAT", TEraYear{QStringLiteral("平成"), 31}},
        {"令和8年給与･賞与.dat", std::nullopt},
        {"令和0８年給与･賞与.dat", std::nullopt},
        {"令和08X給与･賞与.dat", std::nullopt},
        {"令和08年給与･賞与のコピー.dat", std::nullopt},
        {"年給与･賞与.dat", std::nullopt},
        {"システムログ.dat", std::nullopt},
        {"源泉徴収(令和08年).dat", std::nullopt},
        {"令和08年給与･賞与.dat.saving", std::nullopt},
    };
    // A name reads as a yearly file only in the exact form: two half-width digits, 年 and the fixed
    // tail. The extension matches in either case, and any other prefix, inserted text or suffix
    // gives no year.
    for (const auto& c : cases) {
        const QString name = QString::fromUtf8(c.name);
        EXPECT_EQ(YearOfDataFileName(name), c.year) << c.name;
        EXPECT_EQ(IsYearDataFileName(name), c.year.has_value()) << c.name;
    }
    // A list entry that starts with the year.
    EXPECT_EQ(YearOfEntry(QStringLiteral("平成31年 5月分給与")), (TEraYear{QStringLiteral("平成"), 31}));
    // A single-digit year does not read as an entry's year.
    EXPECT_EQ(YearOfEntry(QStringLiteral("平成3年")), std::nullopt);
}

// Numbers in packed records sit at any address: they are read and written by value, so that no reference
// to a misaligned double or integer is ever formed (a build with -fsanitize=undefined checks this).
TEST(ArrayOfNumbersTest, ItemsAtAnOddAddressKeepTheirValues) {
#pragma pack(push, 1)
    // With 1-byte packing, hours starts at byte 1 and amounts at byte 25, so none of these numbers
    // is aligned.
    struct Packed {
        char lead;
        Array1<double, 3> hours;
        Array1<int32_t, 2> amounts;
    };
#pragma pack(pop)
    // 1 + 24 + 8 = 33, which shows that no padding was added.
    static_assert(sizeof(Packed) == 1 + 3 * 8 + 2 * 4);
    Packed record{};
    // Array1 indexes from 1, so hours[2] is the second double, at byte 1 + 8, which the memcpy
    // below reads.
    record.hours[2] = 1.5;
    // Compound assignment reads the element, changes it and writes the value back.
    record.hours[2] += 1;
    record.amounts[1] = 300000;
    record.amounts[1] -= 1;
    record.amounts[2] = record.amounts[1];
    // A copy of the whole record must carry the values. hours[1] stays 0 from the
    // value-initialised record.
    const Packed copy = record;
    EXPECT_EQ(copy.hours[2], 2.5);
    EXPECT_EQ(copy.hours[1], 0.0);
    EXPECT_EQ(copy.amounts[2], 299999);
    double stored;
    std::memcpy(&stored, reinterpret_cast<const char*>(&record) + 1 + 8, sizeof stored);
    EXPECT_EQ(stored, 2.5);
}
