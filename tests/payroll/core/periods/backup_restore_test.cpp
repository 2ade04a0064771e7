// Backup and restore of the data files and the settings file, without the window: which files go, that they
// arrive whole, and that a restore which fails part-way leaves every file as it was.

#include "payroll/core/periods/backup_restore.h"

#include "platform/core/cp932.h"

#include "common/test_files.h"

#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QMap>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace {

// Every file under folder with its bytes, by its path inside the folder.
QMap<QString, QByteArray> contentsOf(const QString& folder) {
    QMap<QString, QByteArray> contents;
    QDirIterator it(folder, QDir::Files | QDir::Hidden | QDir::NoDotAndDotDot, QDirIterator::Subdirectories);
    while (it.hasNext()) {
        const QString path = it.next();
        QFile file(path);
        EXPECT_TRUE(file.open(QIODevice::ReadOnly));
        contents.insert(QDir(folder).relativeFilePath(path), file.readAll());
    }
    return contents;
}

// Bytes that differ from file to file, as large as a yearly file.
QByteArray pattern(int seed, int size = 1782128) {
    QByteArray bytes(size, '\0');
    for (int i = 0; i < size; ++i) bytes[i] = static_cast<char>((i * 31 + seed) % 251);
    return bytes;
}

class BackupRestoreTest : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(root_.isValid());
        ASSERT_TRUE(QDir().mkpath(dataFolder));
        ASSERT_TRUE(QDir().mkpath(backupFolder));
        writeFile(iniFilePath, "[Option]\r\nCorpName=テスト\r\n");
        writeFile(dataFolder + QStringLiteral("令和07年給与･賞与.dat"), pattern(1));
        writeFile(dataFolder + QStringLiteral("令和08年給与･賞与.dat"), pattern(2));
        writeFile(dataFolder + QStringLiteral("システムログ.dat"), "2026/01/05 09:00  Pelmoraを起動\r\n");
        writeFile(dataFolder + QStringLiteral("源泉徴収(令和07年).dat"), pattern(3, 4000));
        writeFile(dataFolder + QStringLiteral("YubinNo.dat"), "1000001\r\n");
        writeFile(dataFolder + QStringLiteral("社員一覧.csv"), "a,b\r\n");
    }

    QTemporaryDir root_;
    const QString settingsFolder = root_.path() + QStringLiteral("/TavenorHome/");
    const QString dataFolder = settingsFolder + QStringLiteral("Data/");
    const QString iniFilePath = settingsFolder + QStringLiteral("Tavenor.ini");
    const QString backupFolder = root_.path() + QStringLiteral("/USB/バックアップ");
};

}  // namespace

TEST(BackupFileNames, NamesAreMatchedAsWindowsMatchesThem) {
    EXPECT_TRUE(IsDatFileName(QStringLiteral("令和07年給与･賞与.DAT")));
    EXPECT_FALSE(IsDatFileName(QStringLiteral("令和07年給与･賞与.dat.bak")));
    EXPECT_TRUE(IsWithholdingFileName(QStringLiteral("源泉徴収(令和07年).dat")));
    EXPECT_TRUE(IsWithholdingFileName(QStringLiteral("源泉徴収.dat")));
    EXPECT_FALSE(IsWithholdingFileName(QStringLiteral("源泉.dat")));
    EXPECT_FALSE(IsWithholdingFileName(QStringLiteral("旧源泉徴収.dat")));
}

TEST_F(BackupRestoreTest, BackupLeavesOutWithholdingAndPostalDataAndRestoreTakesThePostalData) {
    writeFile(dataFolder + QStringLiteral("古い給与.DAT"), "x");
    ASSERT_TRUE(QDir().mkpath(dataFolder + QStringLiteral("フォルダ.dat")));
    EXPECT_EQ(BackupFileNames(dataFolder),
              (QStringList{"システムログ.dat", "令和07年給与･賞与.dat", "令和08年給与･賞与.dat", "古い給与.DAT"}));
    EXPECT_EQ(RestoreFileNames(dataFolder), (QStringList{"YubinNo.dat", "システムログ.dat", "令和07年給与･賞与.dat",
                                                         "令和08年給与･賞与.dat", "古い給与.DAT"}));
    writeFile(backupFolder + QStringLiteral("/tavenor.INI"), "");
    EXPECT_EQ(SettingsFileIn(backupFolder, QStringLiteral("Tavenor.ini")), QStringLiteral("tavenor.INI"));
    EXPECT_EQ(SettingsFileIn(dataFolder, QStringLiteral("Tavenor.ini")), QString());
}

TEST_F(BackupRestoreTest, BackupThenRestoreBringsEveryFileBackByteForByte) {
    ASSERT_TRUE(BackupData(dataFolder, iniFilePath, backupFolder));
    const QMap<QString, QByteArray> backup = contentsOf(backupFolder);
    EXPECT_EQ(backup.keys(), (QStringList{"Tavenor.ini", "システムログ.dat", "令和07年給与･賞与.dat", "令和08年給与･賞与.dat"}));
    const QMap<QString, QByteArray> saved = contentsOf(settingsFolder);

    // The data change after the backup; the restore brings back what was saved.
    writeFile(dataFolder + QStringLiteral("令和07年給与･賞与.dat"), pattern(9));
    writeFile(iniFilePath, "[Option]\r\nCorpName=別の会社\r\n[Window]\r\nState=wsNormal\r\n");
    ASSERT_TRUE(QFile::remove(dataFolder + QStringLiteral("令和08年給与･賞与.dat")));
    writeFile(backupFolder + QStringLiteral("/yubinno.dat"), "1500001\r\n");

    EXPECT_EQ(RestoreData(backupFolder, dataFolder, iniFilePath), TRestoreResult::Restored);
    QMap<QString, QByteArray> expected = saved;
    expected.insert(QStringLiteral("Data/yubinno.dat"), "1500001\r\n");  // taken by a restore, never by a backup
    EXPECT_EQ(contentsOf(settingsFolder), expected);
}

TEST_F(BackupRestoreTest, BackupReplacesOlderFilesAndStopsAtTheFirstFailedCopy) {
    writeFile(backupFolder + QStringLiteral("/令和07年給与･賞与.dat"), "older");
    ASSERT_TRUE(BackupData(dataFolder, iniFilePath, backupFolder));
    EXPECT_EQ(contentsOf(backupFolder).value(QStringLiteral("令和07年給与･賞与.dat")), pattern(1));

    // A folder where the second file is to go: the copy fails, the first file stays copied.
    const QString second = root_.path() + QStringLiteral("/second");
    ASSERT_TRUE(QDir().mkpath(second + QStringLiteral("/令和07年給与･賞与.dat")));
    EXPECT_FALSE(BackupData(dataFolder, iniFilePath, second));
    EXPECT_EQ(contentsOf(second).keys(), QStringList{"システムログ.dat"});
}

TEST_F(BackupRestoreTest, RestoreThatFailsPartWayChangesNoFile) {
    ASSERT_TRUE(BackupData(dataFolder, iniFilePath, backupFolder));
    writeFile(dataFolder + QStringLiteral("令和07年給与･賞与.dat"), pattern(7));
    writeFile(iniFilePath, "[Option]\r\nCorpName=今の会社\r\n");
    writeFile(backupFolder + QStringLiteral("/令和09年給与･賞与.dat"), pattern(4));

    struct Case {
        const char* what;
        QString obstacle;  // a folder that makes one copy fail
    };
    const Case cases[] = {
        // The last data file cannot be put beside its original: the copies before it were made already.
        {"a copy fails", dataFolder + QStringLiteral("令和09年給与･賞与.dat.restore")},
        // A folder stands where a restored file is to go.
        {"a folder in the way", dataFolder + QStringLiteral("令和09年給与･賞与.dat")},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        ASSERT_TRUE(QDir().mkpath(c.obstacle));
        const QMap<QString, QByteArray> before = contentsOf(settingsFolder);
        EXPECT_EQ(RestoreData(backupFolder, dataFolder, iniFilePath), TRestoreResult::NothingChanged);
        EXPECT_EQ(contentsOf(settingsFolder), before);
        EXPECT_EQ(QDir(dataFolder).entryList(QDir::AllEntries | QDir::NoDotAndDotDot).size(), 7);
        ASSERT_TRUE(QDir(c.obstacle).removeRecursively());
    }
}

TEST_F(BackupRestoreTest, RestoreWithoutTheSettingsFileChangesNothing) {
    ASSERT_TRUE(BackupData(dataFolder, iniFilePath, backupFolder));
    ASSERT_TRUE(QFile::remove(backupFolder + QStringLiteral("/Tavenor.ini")));
    writeFile(dataFolder + QStringLiteral("令和07年給与･賞与.dat"), pattern(7));
    const QMap<QString, QByteArray> before = contentsOf(settingsFolder);
    EXPECT_EQ(RestoreData(backupFolder, dataFolder, iniFilePath), TRestoreResult::NothingChanged);
    EXPECT_EQ(contentsOf(settingsFolder), before);
}

TEST_F(BackupRestoreTest, RestoreThatFailsWhileReplacingPutsTheOriginalsBack) {
    ASSERT_TRUE(BackupData(dataFolder, iniFilePath, backupFolder));
    writeFile(dataFolder + QStringLiteral("令和07年給与･賞与.dat"), pattern(7));
    writeFile(backupFolder + QStringLiteral("/令和09年給与･賞与.dat"), pattern(4));  // new to the data folder
    writeFile(iniFilePath, "[Option]\r\nCorpName=今の会社\r\n");
    // The settings file, replaced last, cannot be put aside: the data files replaced before it go back.
    const QString obstacle = iniFilePath + QStringLiteral(".restore-old");
    ASSERT_TRUE(QDir().mkpath(obstacle + QStringLiteral("/中身")));
    const QMap<QString, QByteArray> before = contentsOf(settingsFolder);

    EXPECT_EQ(RestoreData(backupFolder, dataFolder, iniFilePath), TRestoreResult::NothingChanged);
    EXPECT_EQ(contentsOf(settingsFolder), before);
    EXPECT_EQ(QDir(dataFolder).entryList(QDir::AllEntries | QDir::NoDotAndDotDot).size(), 6);
}
