/*
 * Tests the item layout module by loading, editing, storing and resetting the salary and bonus
 * layouts against a settings file in a temporary directory. Each test starts from a fresh settings
 * object and an empty directory, so a load with no file gives the built-in defaults. A use string
 * holds one character per row of a group, and the live layout tables show "F" in place of a row
 * whose character for that pay form is '0'. Storing writes keys under a name section and use
 * strings under one section per pay form, with the section prefix chosen by the layout kind.
 */
#include "shared/core/item_layout.h"

#include "common/qstring_printer.h"
#include "common/test_files.h"
#include "platform/core/cp932.h"
#include "platform/core/ini_file.h"
#include "shared/core/period_data.h"

#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace {

// Points the global IniFilePath at a file in its own temporary directory, and resets the global
// Settings around each test so item labels set by one test cannot reach the next.
class ItemLayoutTest : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(dir.isValid());
        // The file is only named here; it exists only once a test writes it, so loads before that
        // fall back to defaults.
        IniFilePath = dir.filePath(QStringLiteral("Tavenor.ini"));
        Settings = TCommonSettings();
    }
    void TearDown() override { Settings = TCommonSettings(); }

    // The text is encoded to CP932 bytes before writing, so the Japanese keys in it are stored in
    // that encoding.
    void writeIni(const QString& text) { writeFile(IniFilePath, cp932::encode(text)); }

    QTemporaryDir dir;
};

// One expected use string per layout kind, group and pay form, written as '0' and '1' characters
// in row order.
struct UseCase {
    bool bonus;
    TItemGroup group;
    int payForm;
    const char* use;
};

TEST_F(ItemLayoutTest, FreshSettingsFileGivesTheDefaultUseStrings) {
    const UseCase cases[] = {
        {false, igKintai, 1, "1111111111111111"},   {false, igKintai, 2, "0111110111111111"},
        {false, igKintai, 3, "0111110111110011"},   {false, igSikyu, 1, "111000111111110001"},
        {false, igSikyu, 2, "111000111111110001"},  {false, igSikyu, 3, "111000111111100001"},
        {false, igKoujo, 1, "111111111100010001"},  {false, igKoujo, 2, "111111111100010001"},
        {false, igKoujo, 3, "111111111100010001"},  {false, igSonota, 1, "000"},
        {false, igSonota, 3, "000"},                {true, igSikyu, 1, "111000100011111111"},
        {true, igSikyu, 2, "111000100011111111"},   {true, igSikyu, 3, "111000100011111111"},
        {true, igKoujo, 2, "111111111100010001"},   {true, igSonota, 3, "000"},
    };
    for (const UseCase& c : cases) {
        // Names the layout kind, group and pay form in any failure, since each table row runs in
        // the same loop.
        SCOPED_TRACE(testing::Message() << (c.bonus ? "bonus " : "salary ") << c.group << " form " << c.payForm);
        LoadItemLayout(c.bonus);
        EXPECT_EQ(UseString(c.group, c.payForm), QString::fromLatin1(c.use));
    }
}

TEST_F(ItemLayoutTest, FreshSettingsFileGivesTheDefaultKeys) {
    LoadItemLayout(false);
    EXPECT_EQ(KintaiItems[0].Key, QStringLiteral("F所定労働日数"));
    // Row 14 of the default attendance layout is an empty row, whose key is the bare "F".
    EXPECT_EQ(KintaiItems[14].Key, QStringLiteral("F"));
    EXPECT_EQ(KintaiItems[15].Key, QStringLiteral("V有休残日数"));
    EXPECT_EQ(SikyuItems[3].Key, QStringLiteral("F固定手当１"));
    EXPECT_EQ(SikyuItems[17].Key, QStringLiteral("F課税支給合計"));
    EXPECT_EQ(KoujoItems[9].Key, QStringLiteral("F住民税"));
    EXPECT_EQ(SonotaItems[2].Key, QStringLiteral("Vその他３"));

    LoadItemLayout(true);
    EXPECT_EQ(SikyuItems[0].Key, QStringLiteral("V賞与"));
    EXPECT_EQ(SikyuItems[1].Key, QStringLiteral("V役員報酬"));
    EXPECT_EQ(SikyuItems[11].Key, QStringLiteral("F課税支給合計"));
    // Unlike the salary layout, deduction row 9 of the bonus layout is empty.
    EXPECT_EQ(KoujoItems[9].Key, QStringLiteral("F"));
    // The bonus layout has no attendance: the salary attendance buffer stays.
    EXPECT_EQ(KintaiItems[0].Key, QStringLiteral("F所定労働日数"));
}

TEST_F(ItemLayoutTest, LiveSalaryLayoutLeavesOutTheRowsAPayFormDoesNotUse) {
    LoadItemLayout(false);
    EXPECT_EQ(KintaiLayout[1][0], QStringLiteral("F所定労働日数"));
    EXPECT_EQ(KintaiLayout[1][6], QStringLiteral("F所定労働時間"));
    // Attendance form 2 is "0111110111111111": rows 0 and 6 are '0', so both show "F". Form 3 is
    // "0111110111110011", which also turns off rows 12 and 13.
    for (int row : {0, 6}) {
        EXPECT_EQ(KintaiLayout[2][row], QStringLiteral("F")) << row;
        EXPECT_EQ(KintaiLayout[3][row], QStringLiteral("F")) << row;
    }
    EXPECT_EQ(KintaiLayout[2][12], QStringLiteral("V遅刻早退回数"));
    EXPECT_EQ(KintaiLayout[3][12], QStringLiteral("F"));
    EXPECT_EQ(KintaiLayout[3][13], QStringLiteral("F"));
    // Allowance form 2 is "111000111111110001" with row 13 '1', while form 3 is
    // "111000111111100001" with row 13 '0'.
    EXPECT_EQ(SikyuLayout[2][13], QStringLiteral("F遅刻早退控除"));
    EXPECT_EQ(SikyuLayout[3][13], QStringLiteral("F"));
    EXPECT_EQ(SikyuLayout[1][3], QStringLiteral("F"));  // 固定手当１ is not used by default
    EXPECT_EQ(KoujoLayout[3][8], QStringLiteral("F所得税"));
    for (int row = 0; row < SonotaRowCount; ++row) EXPECT_EQ(SonotaLayout[1][row], QStringLiteral("F"));
}

TEST_F(ItemLayoutTest, LiveBonusLayoutHasNoAttendance) {
    LoadItemLayout(false);
    // The salary load runs first, so the attendance checks prove that a bonus load clears a layout
    // already filled, not merely one left empty.
    LoadItemLayout(true);
    for (int f = 1; f <= PayFormCount; ++f) {
        for (int row = 0; row < KintaiRowCount; ++row) EXPECT_EQ(KintaiLayout[f][row], QStringLiteral("F"));
        EXPECT_EQ(SikyuLayout[f][0], QStringLiteral("V賞与"));
        EXPECT_EQ(SikyuLayout[f][7], QStringLiteral("F"));  // 変動手当１ not used
    }
}

// A stored use string is padded with '0' when short and cut when long. An empty value gives all
// '0', while a missing key gives the default; a stored key is kept even when empty or not a known
// item.
TEST_F(ItemLayoutTest, StoredUseStringsAndKeysAreReadAsTheyStand) {
    writeIni(QStringLiteral("[KyuyoKeitai1]\r\nSikyu=1\r\nKoujo=\r\nSonota=1x1\r\n"
                               "[KyuyoKeitai2]\r\nKintai=0000000000000000111\r\n"
                               "[KyuyoItemName]\r\nSikyu05=V未登録の項目\r\nKoujo07=\r\n"));
    LoadItemLayout(false);
    EXPECT_EQ(UseString(igSikyu, 1), QStringLiteral("100000000000000000"));  // a short string: rest not used
    EXPECT_EQ(UseString(igKoujo, 1), QStringLiteral("000000000000000000"));
    EXPECT_EQ(UseString(igSonota, 1), QStringLiteral("101"));
    EXPECT_EQ(UseString(igKintai, 2), QStringLiteral("0000000000000000"));   // extra characters ignored
    EXPECT_EQ(UseString(igSikyu, 2), QStringLiteral("111000111111110001"));  // missing key: default
    EXPECT_EQ(SikyuItems[5].Key, QStringLiteral("V未登録の項目"));
    EXPECT_EQ(KoujoItems[7].Key, QString());
    // The stored allowance string "1" keeps only row 0 for form 1.
    EXPECT_EQ(SikyuLayout[1][0], QStringLiteral("F基本給"));
    EXPECT_EQ(SikyuLayout[1][1], QStringLiteral("F"));
}

TEST_F(ItemLayoutTest, StoreWritesEveryRowAndUseStringOfItsOwnLayout) {
    LoadItemLayout(false);
    // Use is indexed by pay form, so this turns on allowance row 3 for form 2 alone; the stored
    // form 2 string then has '1' at index 3.
    SikyuItems[3].Use[2] = true;
    TIniFile ini(IniFilePath);
    ASSERT_TRUE(StoreItemLayout(ini, TLayoutKind::Salary));
    // The salary name section holds one key for every row of all four groups.
    EXPECT_EQ(iniKeys(ini.FileName(), QStringLiteral("KyuyoItemName")).size(), LayoutRowCount);
    EXPECT_EQ(ini.ReadString(QStringLiteral("KyuyoItemName"), QStringLiteral("Kintai14"), {}), QStringLiteral("F"));
    EXPECT_EQ(ini.ReadString(QStringLiteral("KyuyoItemName"), QStringLiteral("Sonota02"), {}), QStringLiteral("Vその他３"));
    EXPECT_EQ(ini.ReadString(QStringLiteral("KyuyoKeitai2"), QStringLiteral("Sikyu"), {}),
              QStringLiteral("111100111111110001"));
    EXPECT_EQ(ini.ReadString(QStringLiteral("KyuyoKeitai3"), QStringLiteral("Kintai"), {}),
              QStringLiteral("0111110111110011"));
    EXPECT_TRUE(iniKeys(ini.FileName(), QStringLiteral("SyoyoItemName")).isEmpty());

    LoadItemLayout(true);
    ASSERT_TRUE(StoreItemLayout(ini, TLayoutKind::Bonus));
    const QStringList bonusKeys = iniKeys(ini.FileName(), QStringLiteral("SyoyoItemName"));
    // The bonus name section holds no attendance rows, so its key count is the sum of the other
    // three groups.
    EXPECT_EQ(bonusKeys.size(), SikyuRowCount + KoujoRowCount + SonotaRowCount);
    EXPECT_FALSE(bonusKeys.contains(QStringLiteral("Kintai00")));
    EXPECT_FALSE(iniKeys(ini.FileName(), QStringLiteral("SyoyoKeitai1")).contains(QStringLiteral("Kintai"), Qt::CaseInsensitive));
    EXPECT_EQ(ini.ReadString(QStringLiteral("SyoyoKeitai1"), QStringLiteral("Sikyu"), {}),
              QStringLiteral("111000100011111111"));

    // What was stored reads back as it was edited.
    LoadItemLayout(false);
    EXPECT_TRUE(SikyuItems[3].Use[2]);
    EXPECT_FALSE(SikyuItems[3].Use[1]);
}

// Reset discards what the loaded file held and brings back both the default keys and the default
// use strings.
TEST_F(ItemLayoutTest, ResetGivesTheDefaultsBack) {
    writeIni(QStringLiteral("[SyoyoItemName]\r\nSikyu00=F\r\n[SyoyoKeitai3]\r\nKoujo=0\r\n"));
    LoadItemLayout(true);
    ResetItemLayout(TLayoutKind::Bonus);
    EXPECT_EQ(SikyuItems[0].Key, QStringLiteral("V賞与"));
    EXPECT_EQ(UseString(igKoujo, 3), QStringLiteral("111111111100010001"));
}

// Label numbers index Settings.ItemLabels; the key is given as edited and the saved value as it
// should reach the file.
struct KeyCase {
    const char* what;
    std::vector<std::pair<int, const char*>> labels;  // display labels changed before saving
    TItemGroup group;
    const char* key;
    const char* saved;
};

// The first case shows that label 27 belongs to the item whose fixed key is F固定手当１. A key naming a
// label is mapped back to that item's fixed key only within the key's own group, and never for
// attendance.
TEST_F(ItemLayoutTest, KeysAreSavedUnderTheFixedKeyOfTheirItem) {
    const KeyCase cases[] = {
        {"renamed fixed allowance", {{27, "住宅手当"}}, igSikyu, "F住宅手当", "F固定手当１"},
        {"renamed variable allowance", {{31, "出張手当"}}, igSikyu, "V出張手当", "V変動手当２"},
        {"renamed fixed deduction", {{35, "社宅費"}}, igKoujo, "F社宅費", "F固定控除３"},
        {"renamed variable deduction", {{36, "旅行積立"}}, igKoujo, "V旅行積立", "V変動控除１"},
        {"renamed other item", {{39, "立替金"}}, igSonota, "V立替金", "Vその他１"},
        {"allowance name among deductions", {{27, "住宅手当"}}, igKoujo, "F住宅手当", "F住宅手当"},
        {"fixed key of a renamed item", {{27, "住宅手当"}}, igSikyu, "F固定手当１", "F固定手当１"},
        {"key of an unlabelled item", {}, igSikyu, "F課税支給合計", "F課税支給合計"},
        {"empty row", {}, igKoujo, "F", "F"},
        {"attendance is never renamed", {{27, "住宅手当"}}, igKintai, "F住宅手当", "F住宅手当"},
        {"label part of an unrenamed item", {}, igSikyu, "V固定手当１", "F固定手当１"},
        // Names swapped between two items must not swap the rows on saving.
        {"swapped names, first", {{27, "固定手当２"}, {28, "固定手当１"}}, igSikyu, "F固定手当１", "F固定手当１"},
        {"swapped names, second", {{27, "固定手当２"}, {28, "固定手当１"}}, igSikyu, "F固定手当２", "F固定手当２"},
        {"renamed to another item's fixed name", {{17, "職務手当"}, {27, "役職手当"}}, igSikyu, "F役職手当",
         "F役職手当"},
    };
    for (const KeyCase& c : cases) {
        SCOPED_TRACE(c.what);
        // Each case starts from fresh settings, so labels set by earlier cases do not carry over.
        Settings = TCommonSettings();
        for (const auto& [n, label] : c.labels) Settings.ItemLabels[n] = QString::fromUtf8(label);
        EXPECT_EQ(NormalisedItemKey(c.group, QString::fromUtf8(c.key)), QString::fromUtf8(c.saved));
    }
}

TEST_F(ItemLayoutTest, RenamedLabelIsStoredUnderItsFixedKey) {
    Settings.ItemLabels[27] = QStringLiteral("住宅手当");
    LoadItemLayout(false);
    // Row 3 already holds F固定手当１ by default, so after mapping both rows store the same key;
    // duplicates are written as they stand.
    SikyuItems[0].Key = QStringLiteral("F住宅手当");
    TIniFile ini(IniFilePath);
    ASSERT_TRUE(StoreItemLayout(ini, TLayoutKind::Salary));
    EXPECT_EQ(ini.ReadString(QStringLiteral("KyuyoItemName"), QStringLiteral("Sikyu00"), {}),
              QStringLiteral("F固定手当１"));
    EXPECT_EQ(ini.ReadString(QStringLiteral("KyuyoItemName"), QStringLiteral("Sikyu03"), {}),
              QStringLiteral("F固定手当１"));
}

// A taken snapshot holds keys, use flags and use strings. Restoring it after edits and a bonus
// load brings all of them back.
TEST_F(ItemLayoutTest, TakenBuffersComeBackUnchanged) {
    LoadItemLayout(false);
    const TItemLayoutBuffers before = TakeItemLayoutBuffers();
    SikyuItems[0].Key = QStringLiteral("F");
    KintaiItems[5].Use[3] = false;
    LoadItemLayout(true);
    RestoreItemLayoutBuffers(before);
    EXPECT_EQ(SikyuItems[0].Key, QStringLiteral("F基本給"));
    EXPECT_TRUE(KintaiItems[5].Use[3]);
    EXPECT_EQ(UseString(igSikyu, 3), QStringLiteral("111000111111100001"));
}

}  // namespace
