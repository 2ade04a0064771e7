#include "shared/core/settings_folder.h"

#include "common/test_files.h"
#include "shared/core/period_data.h"

#include <QDir>
#include <QFile>

#include <gtest/gtest.h>

namespace {

class SettingsFolderTest : public ::testing::Test {
protected:
    void SetUp() override { QDir(QDir::homePath() + QStringLiteral("/Korvane")).removeRecursively(); }
    void TearDown() override { SetUp(); }
};

const QByteArray SettingsFileBytes = "[Option]\r\n";

}  // namespace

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

TEST_F(SettingsFolderTest, ReadOnlySettingsFileShowsBothMessagesWithCodeZero) {
    QDir().mkpath(SettingsFolderPath());
    writeFile(SettingsFolderPath() + QStringLiteral("Tavenor.ini"), SettingsFileBytes);
    QFile::setPermissions(SettingsFolderPath() + QStringLiteral("Tavenor.ini"), QFileDevice::ReadOwner);
    QStringList messages;
    EXPECT_FALSE(PrepareSettingsFolder(messages));
    EXPECT_EQ(messages, (QStringList{QStringLiteral("設定ファイルに書き込み出来ません。"),
                                          QStringLiteral("プログラム起動不可[0]")}));
    EXPECT_FALSE(QFile::exists(SettingsFolder + QStringLiteral("Write.chk")));
}

TEST_F(SettingsFolderTest, UncreatableFolderShowsOnlyTheCodeMessage) {
    // A plain file where the folder should be: the folder cannot be made, the path does not exist.
    writeFile(QDir::homePath() + QStringLiteral("/Korvane"), SettingsFileBytes);
    QStringList messages;
    EXPECT_FALSE(PrepareSettingsFolder(messages));
    EXPECT_EQ(messages, QStringList{QStringLiteral("プログラム起動不可[3]")});
    QFile::remove(QDir::homePath() + QStringLiteral("/Korvane"));
}
