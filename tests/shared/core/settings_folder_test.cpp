/*
 * Checks PrepareSettingsFolder, which makes the settings folder under the home directory, sets
 * SettingsFolder and IniFilePath, and checks that the folder and the settings file can be written.
 * On failure it returns false and adds the messages to show, the last of which carries a code. The
 * code works on the real home directory, so the fixture removes the whole folder tree before and
 * after each test.
 */
#include "shared/core/settings_folder.h"

#include "common/test_files.h"
#include "shared/core/period_data.h"

#include <QDir>
#include <QFile>

#include <gtest/gtest.h>

#include <functional>

namespace {

class SettingsFolderTest : public ::testing::Test {
protected:
    // TearDown runs the same removal, so nothing a test made is left in the home directory.
    void SetUp() override { QDir(QDir::homePath() + QStringLiteral("/Korvane")).removeRecursively(); }
    void TearDown() override { SetUp(); }
};

const QByteArray SettingsFileBytes = "[Option]\r\n";

}  // namespace

// A first start makes the folder but not the settings file, and the Write.chk probe does not
// remain.
TEST_F(SettingsFolderTest, CreatesTheFolderAndLeavesNoProbe) {
    QStringList messages;
    EXPECT_TRUE(PrepareSettingsFolder(messages));
    EXPECT_EQ(SettingsFolder, QDir::homePath() + QStringLiteral("/Korvane/TavenorHome/"));
    EXPECT_EQ(IniFilePath, SettingsFolder + QStringLiteral("Tavenor.ini"));
    EXPECT_TRUE(QDir(SettingsFolder).exists());
    EXPECT_FALSE(QFile::exists(SettingsFolder + QStringLiteral("Write.chk")));
    EXPECT_FALSE(QFile::exists(IniFilePath));
    EXPECT_TRUE(messages.isEmpty());
}

// A settings file that only its owner may read cannot be written, so both messages come back with
// code 0 and no probe is left.
TEST_F(SettingsFolderTest, ReadOnlySettingsFileShowsBothMessagesWithCodeZero) {
    // SettingsFolderPath() gives the path before PrepareSettingsFolder has set SettingsFolder, so
    // the file can be put in place first.
    QDir().mkpath(SettingsFolderPath());
    writeFile(SettingsFolderPath() + QStringLiteral("Tavenor.ini"), SettingsFileBytes);
    QFile::setPermissions(SettingsFolderPath() + QStringLiteral("Tavenor.ini"), QFileDevice::ReadOwner);
    QStringList messages;
    EXPECT_FALSE(PrepareSettingsFolder(messages));
    EXPECT_EQ(messages, (QStringList{QStringLiteral("設定ファイルに書き込み出来ません。"),
                                          QStringLiteral("プログラム起動不可[0]")}));
    EXPECT_FALSE(QFile::exists(SettingsFolder + QStringLiteral("Write.chk")));
}

// A settings file that is no file to write refuses the start as a read-only one does.
TEST_F(SettingsFolderTest, SettingsFileThatIsAFolderOrABrokenLinkIsRefused) {
    const QString iniFile = SettingsFolderPath() + QStringLiteral("Tavenor.ini");
    const struct {
        const char* what;
        std::function<bool()> make;
    } cases[] = {
        {"a folder", [&] { return QDir().mkpath(iniFile); }},
        {"a link to nowhere", [&] { return QFile::link(SettingsFolderPath() + QStringLiteral("無い.ini"), iniFile); }},
        {"a link to a folder", [&] { return QFile::link(SettingsFolderPath(), iniFile); }},
    };
    // Each case starts from an emptied and recreated folder, so what one case made cannot change
    // the next.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        QDir(SettingsFolderPath()).removeRecursively();
        ASSERT_TRUE(QDir().mkpath(SettingsFolderPath()));
        ASSERT_TRUE(c.make());
        QStringList messages;
        EXPECT_FALSE(PrepareSettingsFolder(messages));
        EXPECT_EQ(messages, (QStringList{QStringLiteral("設定ファイルに書き込み出来ません。"),
                                         QStringLiteral("プログラム起動不可[0]")}));
    }
    // A link to a settings file that exists is a settings file.
    QDir(SettingsFolderPath()).removeRecursively();
    ASSERT_TRUE(QDir().mkpath(SettingsFolderPath()));
    writeFile(SettingsFolderPath() + QStringLiteral("本物.ini"), SettingsFileBytes);
    // A link to a real file is followed and accepted.
    ASSERT_TRUE(QFile::link(SettingsFolderPath() + QStringLiteral("本物.ini"), iniFile));
    QStringList messages;
    EXPECT_TRUE(PrepareSettingsFolder(messages));
    EXPECT_TRUE(messages.isEmpty());
}

// Only the code message comes when the folder itself cannot be made. The fixture's removal clears
// folders, so this test removes the plain file itself at the end.
TEST_F(SettingsFolderTest, UncreatableFolderShowsOnlyTheCodeMessage) {
    // A plain file where the folder should be: the folder cannot be made, the path does not exist.
    writeFile(QDir::homePath() + QStringLiteral("/Korvane"), SettingsFileBytes);
    QStringList messages;
    EXPECT_FALSE(PrepareSettingsFolder(messages));
    EXPECT_EQ(messages, QStringList{QStringLiteral("プログラム起動不可[3]")});
    QFile::remove(QDir::homePath() + QStringLiteral("/Korvane"));
}
