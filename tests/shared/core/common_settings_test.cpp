/*
 * Checks how the common settings are loaded from and stored to the INI file through TIniFile:
 * defaults for missing keys, the flag strings, quoted labels, numeric keys and their range checks,
 * and the month and bonus rounding modes. Each test writes its own file in a temporary directory,
 * in CP932 with CR LF. It reads the file back through Load, which starts from a record with
 * planted values, so any field the loader left untouched would show. The store tests compare the
 * whole written file byte for byte and load it back, showing which keys a store writes and which
 * it leaves alone.
 */
#include "common/test_files.h"
#include "platform/core/cp932.h"
#include "platform/core/ini_file.h"
#include "shared/core/common_settings.h"
#include "shared/core/period_data.h"

#include <QFile>
#include <QTemporaryDir>

#include <array>

#include <gtest/gtest.h>

namespace {

class CommonSettingsTest : public ::testing::Test {
protected:
    // Stops the test at once if the temporary directory cannot be made, since every path below
    // lies in it.
    void SetUp() override {
        ASSERT_TRUE(dir.isValid());
        path = dir.filePath(QStringLiteral("Tavenor.ini"));
    }

    // Writes the lines as the settings file, in CP932 with CR LF line ends.
    void WriteIni(const QStringList& lines) {
        writeFile(path, cp932::encode(lines.join(QStringLiteral("\r\n")) + QStringLiteral("\r\n")));
    }

    TCommonSettings Load() {
        TCommonSettings settings;
        settings.CorpName = QStringLiteral("前回の値");  // a load overwrites every field, with defaults too
        settings.HasuuSik = 9;
        settings.Kazei[12] = true;
        settings.AutoSelect = false;
        LoadCommonSettings(TIniFile(path), settings);
        return settings;
    }

    QTemporaryDir dir;
    QString path;
};

// Flags are indexed from 1 and the text puts flag 1 first, so 111111000000 means flags 1 to 6 are
// set.
QString Flags(const Array1<bool, FreeItemCount>& flags) {
    QString text;
    for (int i = 1; i <= FreeItemCount; ++i) text += flags[i] ? u'1' : u'0';
    return text;
}

}  // namespace

TEST_F(CommonSettingsTest, MissingFileGivesTheDefaults) {
    const TCommonSettings s = Load();
    EXPECT_EQ(s.CorpName, QStringLiteral("Nil"));
    EXPECT_EQ(s.ItemLabels[1], QStringLiteral("所定労働日数"));
    // Labels 11 and 21 share the same default text.
    EXPECT_EQ(s.ItemLabels[11], QStringLiteral("休日普通残業"));
    EXPECT_EQ(s.ItemLabels[16], QStringLiteral("基本給"));
    EXPECT_EQ(s.ItemLabels[21], QStringLiteral("休日普通残業"));
    EXPECT_EQ(s.ItemLabels[27], QStringLiteral("固定手当１"));
    EXPECT_EQ(s.ItemLabels[41], QStringLiteral("その他３"));
    EXPECT_EQ(s.TokuSyoyo, QStringLiteral("特別賞与"));
    EXPECT_EQ(Flags(s.Kazei), QStringLiteral("111111000000"));
    EXPECT_EQ(Flags(s.Syaho), QStringLiteral("111111000000"));
    EXPECT_EQ(s.HasuuSik, 1);
    EXPECT_EQ(s.HasuuGen, 0);
    EXPECT_EQ(s.HasuuKou, 0);
    EXPECT_EQ(s.FormType, 3);
    EXPECT_EQ(s.TimeStyle, 1);
    EXPECT_EQ(s.PrAdjustV, 0.0);
    EXPECT_EQ(s.PrAdjustH, 0.0);
    EXPECT_TRUE(s.AutoSelect && s.InputOverN && s.PrnRuikei && s.Use2kSatu && s.Jitudou);
}

TEST_F(CommonSettingsTest, EmptyFileGivesTheDefaults) {
    WriteIni({QStringLiteral("[Option]")});
    const TCommonSettings s = Load();
    // A section with no keys must match a default-constructed record, label for label.
    const TCommonSettings defaults;
    for (int n = 1; n <= ItemLabelCount; ++n) EXPECT_EQ(s.ItemLabels[n], defaults.ItemLabels[n]) << n;
    EXPECT_EQ(s.CorpName, QStringLiteral("Nil"));
    EXPECT_EQ(s.HasuuSik, 1);
    EXPECT_EQ(Flags(s.Kazei), QStringLiteral("111111000000"));
    EXPECT_TRUE(s.AutoSelect);
}

TEST_F(CommonSettingsTest, FlagStringsSetOnlyTheirOnes) {
    struct Case { const char* text; const char* flags; };
    // A key that is present replaces every flag. Only a '1' sets one; any other character or a
    // missing position leaves it off, and characters past the last flag are dropped. So "1" gives
    // 100000000000, not the defaults, and an empty value clears them all.
    const Case cases[] = {
        {"1", "100000000000"},
        {"", "000000000000"},
        {"000000111111", "000000111111"},
        {"1x1 1Y101010", "101010101010"},
        {"1111111111110", "111111111111"},
    };
    for (const Case& c : cases) {
        WriteIni({QStringLiteral("[Option]"), QStringLiteral("Kazei=") + QString::fromUtf8(c.text),
                  QStringLiteral("Syaho=") + QString::fromUtf8(c.text)});
        const TCommonSettings s = Load();
        EXPECT_EQ(Flags(s.Kazei), QString::fromUtf8(c.flags)) << c.text;
        EXPECT_EQ(Flags(s.Syaho), QString::fromUtf8(c.flags)) << c.text;
    }
}

// Quotes keep leading and trailing blanks, an unquoted value is trimmed, and "" gives an empty
// label. inKihon is in the file, yet label 16 keeps its default, and label 3, absent from the
// file, keeps its own.
TEST_F(CommonSettingsTest, LabelsKeepQuotedBlanksAndBasicPayIsFixed) {
    WriteIni({
        QStringLiteral("[Option]"),
        QStringLiteral("inSyoNisu=\"  所定日数\""),
        QStringLiteral("inSyuNisu=  出勤 "),
        QStringLiteral("inKihon=\"給料\""),
        QStringLiteral("FixTeate1=\"住宅手当  \""),
        QStringLiteral("Sonota3=\"\""),
        QStringLiteral("TokuSyoyo=決算賞与"),
    });
    const TCommonSettings s = Load();
    EXPECT_EQ(s.ItemLabels[1], QStringLiteral("  所定日数"));
    EXPECT_EQ(s.ItemLabels[2], QStringLiteral("出勤"));
    EXPECT_EQ(s.ItemLabels[3], QStringLiteral("有休日数"));
    EXPECT_EQ(s.ItemLabels[16], QStringLiteral("基本給"));
    EXPECT_EQ(s.ItemLabels[27], QStringLiteral("住宅手当  "));
    EXPECT_EQ(s.ItemLabels[41], QString());
    EXPECT_EQ(s.TokuSyoyo, QStringLiteral("決算賞与"));
}

// Section and key names match regardless of case, so hasuusik=2 under [option] is read, while
// HasuuSik=0 under [Window] is not. The print corrections are stored in tenths of a millimetre:
// -15 gives -1.5 and 3 gives 0.3.
TEST_F(CommonSettingsTest, NumbersAndOptionsAreRead) {
    WriteIni({
        QStringLiteral("[Window]"),
        QStringLiteral("HasuuSik=0"),
        QStringLiteral("[option]"),
        QStringLiteral("hasuusik=2"),
        QStringLiteral("HasuuGen=2"),
        QStringLiteral("HasuuKou=2"),
        QStringLiteral("FormType=5"),
        QStringLiteral("TimeStyle=0"),
        QStringLiteral("PrAdjustV=-15"),
        QStringLiteral("PrAdjustH=3"),
        QStringLiteral("AutoSelect=0"),
        QStringLiteral("InputOverN=0"),
        QStringLiteral("PrnRuikei=0"),
        QStringLiteral("Use2kSatu=0"),
        QStringLiteral("Jitudou=0"),
        QStringLiteral("CorpName=株式会社テスト"),
    });
    const TCommonSettings s = Load();
    EXPECT_EQ(s.HasuuSik, 2);
    EXPECT_EQ(s.HasuuGen, 2);
    EXPECT_EQ(s.HasuuKou, 2);
    EXPECT_EQ(s.FormType, 5);
    EXPECT_EQ(s.TimeStyle, 0);
    EXPECT_DOUBLE_EQ(s.PrAdjustV, -1.5);
    EXPECT_DOUBLE_EQ(s.PrAdjustH, 0.3);
    EXPECT_FALSE(s.AutoSelect || s.InputOverN || s.PrnRuikei || s.Use2kSatu || s.Jitudou);
    EXPECT_EQ(s.CorpName, QStringLiteral("株式会社テスト"));
}

// The start reads the rounding modes of both kinds of period with the record's one set of defaults: a bonus
// period's key falls back on the month's mode, and a period choice puts one kind in force without the file.
TEST_F(CommonSettingsTest, RoundingModesOfMonthsAndBonusesAreReadOnce) {
    // Month modes: HasuuSik and HasuuKou take their defaults 1 and 0, and HasuuGen takes 2 from
    // the file. Bonus modes: HasuuSikS and HasuuKouS give 2, and the missing HasuuGenS falls back
    // on the month's 2.
    WriteIni({QStringLiteral("[Option]"), QStringLiteral("HasuuGen=2"), QStringLiteral("HasuuSikS=2"),
              QStringLiteral("HasuuKouS=2")});
    TCommonSettings s = Load();
    EXPECT_EQ((std::array{s.MonthRounding.HasuuSik, s.MonthRounding.HasuuGen, s.MonthRounding.HasuuKou}),
              (std::array{1, 2, 0}));
    EXPECT_EQ((std::array{s.BonusRounding.HasuuSik, s.BonusRounding.HasuuGen, s.BonusRounding.HasuuKou}),
              (std::array{2, 2, 2}));
    EXPECT_EQ((std::array{s.HasuuSik, s.HasuuGen, s.HasuuKou}), (std::array{1, 2, 0}));  // a month's at the start

    writeFile(path, QByteArray());  // what the file holds later counts for nothing
    // The true call puts the bonus set in force and the false call the month set, both copied from
    // what the load kept in the record.
    PutRoundingInForce(s, true);
    EXPECT_EQ((std::array{s.HasuuSik, s.HasuuGen, s.HasuuKou}), (std::array{2, 2, 2}));
    PutRoundingInForce(s, false);
    EXPECT_EQ((std::array{s.HasuuSik, s.HasuuGen, s.HasuuKou}), (std::array{1, 2, 0}));
}

// The print keys are read once, here, and checked here: a form type that is none of the list and a correction
// beyond an A4 sheet's long side (a value a print could never have written) read as their defaults.
TEST_F(CommonSettingsTest, PrintKeysOutsideTheirRangeGiveTheDefaults) {
    const struct {
        const char* formType;
        const char* correction;  // tenths of a millimetre, both keys
        int loadedFormType;
        double loadedCorrection;
    } cases[] = {
        {"7", "2970", 7, 297.0},
        {"0", "-2970", 0, -297.0},
        {"8", "2971", 3, 0},
        {"-1", "-2971", 3, 0},
        {"5", "-2147483648", 5, 0},
        {"5", "2147483647", 5, 0},
        {"5", "1e300", 5, 0},
        {"x", "nan", 3, 0},
    };
    // FormType 0 to 7 is kept; anything else, text included, becomes 3. A correction up to ±2970
    // tenths, that is ±297 mm, is kept; beyond that, at the int extremes, past any int or not a
    // number at all, it becomes 0.
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << c.formType << " " << c.correction);
        WriteIni({QStringLiteral("[Option]"), QStringLiteral("FormType=") + QString::fromUtf8(c.formType),
                  QStringLiteral("PrAdjustV=") + QString::fromUtf8(c.correction),
                  QStringLiteral("PrAdjustH=") + QString::fromUtf8(c.correction)});
        const TCommonSettings s = Load();
        EXPECT_EQ(s.FormType, c.loadedFormType);
        EXPECT_DOUBLE_EQ(s.PrAdjustV, c.loadedCorrection);
        EXPECT_DOUBLE_EQ(s.PrAdjustH, c.loadedCorrection);
    }
}

TEST_F(CommonSettingsTest, StartUpLoadFillsSettingsFromTheSettingsFile) {
    WriteIni({QStringLiteral("[Option]"), QStringLiteral("inYakuTea=\"役付手当\"")});
    // IniFilePath and Settings are globals; the test loads into them as the start does and resets
    // Settings at the end, so later tests see the defaults.
    IniFilePath = path;
    Settings = TCommonSettings();
    LoadCommonSettings(TIniFile(IniFilePath), Settings);
    EXPECT_EQ(Settings.ItemLabels[17], QStringLiteral("役付手当"));
    // ItemKeyToLabel reads the global Settings: with label 17 loaded as 役付手当, the item key keeps
    // its F prefix and takes that current label.
    EXPECT_EQ(ItemKeyToLabel(QStringLiteral("F役職手当")), QStringLiteral("F役付手当"));
    Settings = TCommonSettings();
}

TEST_F(CommonSettingsTest, StoreWritesTheConfirmedKeysAndLoadsBack) {
    TCommonSettings stored;
    stored.CorpName = QStringLiteral("株式会社テスト");
    stored.ItemLabels[1] = QStringLiteral("  所定日数 ");
    stored.ItemLabels[17] = QStringLiteral("役付手当");
    stored.ItemLabels[27] = QStringLiteral("住宅手当");
    stored.ItemLabels[39] = QStringLiteral("立替金");
    stored.TokuSyoyo = QStringLiteral("決算賞与");
    stored.Kazei[2] = false;
    stored.Kazei[7] = true;
    stored.Syaho[12] = true;
    stored.TimeStyle = 0;
    stored.HasuuSik = 2;
    stored.HasuuGen = 2;
    stored.HasuuKou = 0;
    stored.PrnRuikei = false;
    stored.Jitudou = false;
    stored.FormType = 6;  // the print dialog's keys are not the settings window's
    stored.PrAdjustV = 1.5;
    stored.AutoSelect = false;

    TIniFile ini(path);
    // DefJikanD comes from the third argument, not from the record.
    ASSERT_TRUE(StoreCommonSettings(ini, stored, 7.5));

    // The expected bytes fix the order of the keys, which labels are quoted, DefJikanD with two
    // decimals and the flags as strings (Kazei[2] off and Kazei[7] on give 101111100000). They
    // also fix what is left out: FormType, PrAdjustV, PrAdjustH, AutoSelect and InputOverN are not
    // written.
    const QString expected = QStringLiteral(
        "[Option]\r\n"
        "DefJikanD=7.50\r\n"
        "CorpName=株式会社テスト\r\n"
        "FixTeate1=\"住宅手当\"\r\n"
        "FixTeate2=\"固定手当２\"\r\n"
        "FixTeate3=\"固定手当３\"\r\n"
        "VarTeate1=\"変動手当１\"\r\n"
        "VarTeate2=\"変動手当２\"\r\n"
        "VarTeate3=\"変動手当３\"\r\n"
        "FixKoujo1=\"固定控除１\"\r\n"
        "FixKoujo2=\"固定控除２\"\r\n"
        "FixKoujo3=\"固定控除３\"\r\n"
        "VarKoujo1=\"変動控除１\"\r\n"
        "VarKoujo2=\"変動控除２\"\r\n"
        "VarKoujo3=\"変動控除３\"\r\n"
        "Sonota1=\"立替金\"\r\n"
        "Sonota2=\"その他２\"\r\n"
        "Sonota3=\"その他３\"\r\n"
        "TokuSyoyo=決算賞与\r\n"
        "Kazei=101111100000\r\n"
        "Syaho=111111000001\r\n"
        "inSyoNisu=\"  所定日数 \"\r\n"
        "inSyuNisu=\"出勤日数\"\r\n"
        "inYukNisu=\"有休日数\"\r\n"
        "inKekNisu=\"欠勤日数\"\r\n"
        "inKyuNisu=\"休日出勤日数\"\r\n"
        "inTokNisu=\"特別休暇日数\"\r\n"
        "inSyoJikn=\"所定労働時間\"\r\n"
        "inJitJikn=\"実働時間\"\r\n"
        "inFutZan=\"普通残業時間\"\r\n"
        "inSinZan=\"深夜残業時間\"\r\n"
        "inKyuZanF=\"休日普通残業\"\r\n"
        "inKyuZanS=\"休日深夜残業\"\r\n"
        "inCikoSuu=\"遅刻早退回数\"\r\n"
        "inCikoJik=\"遅刻早退時間\"\r\n"
        "inYukZan=\"有休残日数\"\r\n"
        "inKihon=\"基本給\"\r\n"
        "inYakuTea=\"役付手当\"\r\n"
        "inFamiTea=\"家族手当\"\r\n"
        "inFutuTea=\"普通残業手当\"\r\n"
        "inSinTea=\"深夜残業手当\"\r\n"
        "inKyFuTea=\"休日普通残業\"\r\n"
        "inKySnTea=\"休日深夜残業\"\r\n"
        "inTuukin0=\"非課税通勤費\"\r\n"
        "inTuukin1=\"課税通勤費\"\r\n"
        "inKekKojo=\"欠勤控除\"\r\n"
        "inChiKojo=\"遅刻早退控除\"\r\n"
        "TimeStyle=0\r\n"
        "HasuuSik=2\r\n"
        "HasuuGen=2\r\n"
        "HasuuKou=0\r\n"
        "PrnRuikei=0\r\n"
        "Use2kSatu=1\r\n"
        "Jitudou=0\r\n");
    EXPECT_EQ(readFile(path), cp932::encode(expected));
    // The two-decimal text 7.50 reads back as 7.5 through ReadFloat.
    EXPECT_DOUBLE_EQ(ini.ReadFloat(QStringLiteral("Option"), QStringLiteral("DefJikanD"), 0), 7.5);

    // Keys the store never wrote come back as defaults, not as stored: FormType 3, PrAdjustV 0 and
    // AutoSelect true.
    const TCommonSettings loaded = Load();
    for (int n = 1; n <= ItemLabelCount; ++n) EXPECT_EQ(loaded.ItemLabels[n], stored.ItemLabels[n]) << n;
    EXPECT_EQ(loaded.CorpName, stored.CorpName);
    EXPECT_EQ(loaded.TokuSyoyo, stored.TokuSyoyo);
    EXPECT_EQ(Flags(loaded.Kazei), Flags(stored.Kazei));
    EXPECT_EQ(Flags(loaded.Syaho), Flags(stored.Syaho));
    EXPECT_EQ(loaded.TimeStyle, 0);
    EXPECT_EQ(loaded.HasuuSik, 2);
    EXPECT_EQ(loaded.HasuuGen, 2);
    EXPECT_EQ(loaded.HasuuKou, 0);
    EXPECT_FALSE(loaded.PrnRuikei);
    EXPECT_TRUE(loaded.Use2kSatu);
    EXPECT_FALSE(loaded.Jitudou);
    EXPECT_EQ(loaded.FormType, 3);
    EXPECT_EQ(loaded.PrAdjustV, 0.0);
    EXPECT_TRUE(loaded.AutoSelect);
}

TEST_F(CommonSettingsTest, StoreReplacesTheKeysInPlace) {
    // An extra key in [Option] and the whole [Window] section must survive the store.
    WriteIni({QStringLiteral("[Option]"), QStringLiteral("ListFile=abc"), QStringLiteral("HasuuSik=1"),
              QStringLiteral("[Window]"), QStringLiteral("State=wsNormal")});
    TCommonSettings stored;
    stored.HasuuSik = 2;
    TIniFile ini(path);
    ASSERT_TRUE(StoreCommonSettings(ini, stored, 8));
    EXPECT_EQ(ini.ReadString(QStringLiteral("Option"), QStringLiteral("ListFile"), QString()), QStringLiteral("abc"));
    EXPECT_EQ(ini.ReadString(QStringLiteral("Window"), QStringLiteral("State"), QString()), QStringLiteral("wsNormal"));
    EXPECT_EQ(ini.ReadString(QStringLiteral("Option"), QStringLiteral("DefJikanD"), QString()), QStringLiteral("8.00"));
    // The old HasuuSik line is replaced rather than repeated, so a single key of that name
    // remains.
    EXPECT_EQ(iniKeys(ini.FileName(), QStringLiteral("Option")).filter(QStringLiteral("HasuuSik")).size(), 1);
    EXPECT_EQ(Load().HasuuSik, 2);
}

TEST_F(CommonSettingsTest, StoreReportsAFileThatCannotBeWritten) {
    // The path lies in a directory that does not exist, and the store must report that it failed.
    TIniFile ini(dir.filePath(QStringLiteral("missing/Tavenor.ini")));
    EXPECT_FALSE(StoreCommonSettings(ini, TCommonSettings(), 8));
}
