// The year-end options in [Option] of the shared settings file.

#include "yearend/core/withholding_settings.h"

#include "platform/core/cp932.h"
#include "platform/core/ini_file.h"

#include "common/test_files.h"

#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace {

// Each test gets its own fixture object and so its own temporary directory, so the settings file
// at path does not exist until a test writes it.
class WithholdingSettingsTest : public ::testing::Test {
protected:
    // Declared before path because path is initialised from dir, and members are initialised in
    // declaration order.
    QTemporaryDir dir;
    QString path = dir.filePath(QStringLiteral("Tavenor.ini"));
};

TEST_F(WithholdingSettingsTest, AFileWithoutTheKeysGivesTheDefaults) {
    TWithholdingSettings settings;
    // Non-default values go in first so the checks below prove the load writes each default rather
    // than keeping what the struct held.
    settings.Syubetu = QStringLiteral("x");
    settings.PrintLine = false;
    settings.YubinDat = 2;
    // Loading a file that does not exist yet gives the defaults.
    LoadWithholdingSettings(TIniFile(path), settings);
    EXPECT_EQ(settings.Syubetu, QStringLiteral("給与･賞与"));
    EXPECT_TRUE(settings.PrintLine);
    EXPECT_TRUE(settings.HasuuCut);
    EXPECT_TRUE(settings.AutoSelect);
    EXPECT_TRUE(settings.InputOverN);
    EXPECT_EQ(settings.YubinDat, 0);
    EXPECT_EQ(settings.PrAdjustH, 0);
    EXPECT_EQ(settings.PrAdjustV, 0);

    TIniFile ini(path);
    // Storing the loaded defaults writes [Option] in CP932 with CRLF line ends. The expected bytes
    // hold no PrAdjustH or PrAdjustV line, so with both at 0 those keys are not written.
    ASSERT_TRUE(StoreWithholdingSettings(ini, settings));
    EXPECT_EQ(readFile(path), cp932::encode(QStringLiteral("[Option]\r\nSyubetu=給与･賞与\r\nYubinDat=0\r\n"
                                                           "AutoSelect=1\r\nInputOverN=1\r\nPrintLine=1\r\n"
                                                           "HasuuCut=1\r\n")));
}

TEST_F(WithholdingSettingsTest, StoredValuesAndCorrectionsInTenths) {
    TIniFile ini(path);
    ini.WriteString(QStringLiteral("Option"), QStringLiteral("Syubetu"), QStringLiteral("給与"));
    ini.WriteInteger(QStringLiteral("Option"), QStringLiteral("PrAdjustH"), -15);
    ini.WriteInteger(QStringLiteral("Option"), QStringLiteral("PrAdjustV"), 7);
    ini.WriteInteger(QStringLiteral("Option"), QStringLiteral("HasuuCut"), 0);
    ini.WriteInteger(QStringLiteral("Option"), QStringLiteral("AutoSelect"), 0);
    ini.WriteInteger(QStringLiteral("Option"), QStringLiteral("YubinDat"), 2);
    TWithholdingSettings settings;
    LoadWithholdingSettings(ini, settings);
    EXPECT_EQ(settings.Syubetu, QStringLiteral("給与"));
    // The stored integers are tenths: -15 reads as -1.5 and 7 as 0.7.
    EXPECT_DOUBLE_EQ(settings.PrAdjustH, -1.5);
    EXPECT_DOUBLE_EQ(settings.PrAdjustV, 0.7);
    EXPECT_FALSE(settings.HasuuCut);
    EXPECT_FALSE(settings.AutoSelect);
    EXPECT_EQ(settings.YubinDat, 2);
}

// The corrections are the payroll program's keys and are held to the same range: one beyond an A4 sheet's long
// side reads as 0.
TEST_F(WithholdingSettingsTest, CorrectionsBeyondASheetReadAsZero) {
    TIniFile ini(path);
    ini.WriteString(QStringLiteral("Option"), QStringLiteral("PrAdjustV"), QStringLiteral("-2147483648"));
    // 2970 tenths is 297.0, exactly the long side, so it is kept. The smallest 32-bit integer lies
    // beyond the range and reads as 0.
    ini.WriteString(QStringLiteral("Option"), QStringLiteral("PrAdjustH"), QStringLiteral("2970"));
    TWithholdingSettings settings;
    LoadWithholdingSettings(ini, settings);
    EXPECT_EQ(settings.PrAdjustV, 0);
    EXPECT_DOUBLE_EQ(settings.PrAdjustH, 297.0);
}

TEST_F(WithholdingSettingsTest, OnlyKnownLookupsAreKept) {
    // Each pair is the stored value and what KnownYubinLookup gives: 0, 1 and 2 pass through,
    // while 3 and -1 become 0.
    const int cases[][2] = {{0, 0}, {1, 1}, {2, 2}, {3, 0}, {-1, 0}};
    for (const auto& c : cases) EXPECT_EQ(KnownYubinLookup(c[0]), c[1]) << c[0];
}

}  // namespace
