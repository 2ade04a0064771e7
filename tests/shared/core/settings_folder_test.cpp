#include "shared/core/settings_folder.h"

#include "common/scripted_messages.h"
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

void writeFile(const QString& path) {
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write("[Option]\r\n");
}

}  // namespace

TEST_F(SettingsFolderTest, CreatesTheFolderAndLeavesNoProbe) {
    ScriptedMessages boxes;
    EXPECT_TRUE(PrepareSettingsFolder());
    EXPECT_EQ(SettingsFolder, QDir::homePath() + QStringLiteral("/Korvane/TavenorHome/"));
    EXPECT_EQ(IniFilePath, SettingsFolder + QStringLiteral("Tavenor.ini"));
    EXPECT_TRUE(QDir(SettingsFolder).exists());
    EXPECT_FALSE(QFile::exists(SettingsFolder + QStringLiteral("Write.chk")));
    EXPECT_FALSE(QFile::exists(IniFilePath));
    EXPECT_TRUE(boxes.texts().isEmpty());
}

TEST_F(SettingsFolderTest, ReadOnlySettingsFileShowsBothMessagesWithCodeZero) {
    QDir().mkpath(SettingsFolderPath());
    writeFile(SettingsFolderPath() + QStringLiteral("Tavenor.ini"));
    QFile::setPermissions(SettingsFolderPath() + QStringLiteral("Tavenor.ini"), QFileDevice::ReadOwner);
    ScriptedMessages boxes{mrOk, mrOk};
    EXPECT_FALSE(PrepareSettingsFolder());
    EXPECT_EQ(boxes.texts(), (QStringList{QStringLiteral("設定ファイルに書き込み出来ません。"),
                                          QStringLiteral("プログラム起動不可[0]")}));
    EXPECT_FALSE(QFile::exists(SettingsFolder + QStringLiteral("Write.chk")));
}

TEST_F(SettingsFolderTest, UncreatableFolderShowsOnlyTheCodeMessage) {
    // A plain file where the folder should be: the folder cannot be made, the path does not exist.
    writeFile(QDir::homePath() + QStringLiteral("/Korvane"));
    ScriptedMessages boxes{mrOk};
    EXPECT_FALSE(PrepareSettingsFolder());
    EXPECT_EQ(boxes.texts(), QStringList{QStringLiteral("プログラム起動不可[3]")});
    QFile::remove(QDir::homePath() + QStringLiteral("/Korvane"));
}
