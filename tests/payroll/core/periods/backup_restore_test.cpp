// Backup and restore of the data files and the settings file, without the window: which files go, that they
// arrive whole, and that a restore which fails part-way leaves every file as it was.

#include "payroll/core/periods/backup_restore.h"

#include "common/test_files.h"
#include "platform/core/cp932.h"

#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QMap>
#include <QTemporaryDir>

#include <functional>

#include <gtest/gtest.h>

namespace {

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
        writeFile(iniFilePath, cp932::encode(QStringLiteral("[Option]\r\nCorpName=テスト\r\n")));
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
    ASSERT_EQ(BackupData(dataFolder, iniFilePath, backupFolder).Outcome, TCopyOutcome::Done);
    const QMap<QString, QByteArray> backup = contentsOf(backupFolder);
    EXPECT_EQ(backup.keys(), (QStringList{"Tavenor.ini", "システムログ.dat", "令和07年給与･賞与.dat", "令和08年給与･賞与.dat"}));
    const QMap<QString, QByteArray> saved = contentsOf(settingsFolder);

    // The data change after the backup; the restore brings back what was saved.
    writeFile(dataFolder + QStringLiteral("令和07年給与･賞与.dat"), pattern(9));
    writeFile(iniFilePath, cp932::encode(QStringLiteral("[Option]\r\nCorpName=別の会社\r\n[Window]\r\nState=wsNormal\r\n")));
    ASSERT_TRUE(QFile::remove(dataFolder + QStringLiteral("令和08年給与･賞与.dat")));
    writeFile(backupFolder + QStringLiteral("/yubinno.dat"), "1500001\r\n");

    EXPECT_EQ(RestoreData(backupFolder, dataFolder, iniFilePath).Outcome, TCopyOutcome::Done);
    QMap<QString, QByteArray> expected = saved;
    expected.insert(QStringLiteral("Data/yubinno.dat"), "1500001\r\n");  // taken by a restore, never by a backup
    EXPECT_EQ(contentsOf(settingsFolder), expected);
}

TEST_F(BackupRestoreTest, BackupReplacesAnOlderBackupOnlyWhenEveryCopyIsComplete) {
    writeFile(backupFolder + QStringLiteral("/令和07年給与･賞与.dat"), "older");
    ASSERT_EQ(BackupData(dataFolder, iniFilePath, backupFolder).Outcome, TCopyOutcome::Done);
    EXPECT_EQ(contentsOf(backupFolder).value(QStringLiteral("令和07年給与･賞与.dat")), pattern(1));

    // An older backup whose settings file cannot be replaced (a folder stands in the way of its new copy):
    // the backup fails and the older backup stays whole, without copies of the new files beside it.
    writeFile(dataFolder + QStringLiteral("令和07年給与･賞与.dat"), pattern(5));
    ASSERT_TRUE(QDir().mkpath(backupFolder + QStringLiteral("/Tavenor.ini.staged/中身")));
    const QMap<QString, QByteArray> older = contentsOf(backupFolder);
    const TCopyResult failed = BackupData(dataFolder, iniFilePath, backupFolder);
    EXPECT_EQ(failed.Outcome, TCopyOutcome::NothingChanged);
    EXPECT_TRUE(failed.NotRemoved.isEmpty());
    EXPECT_EQ(contentsOf(backupFolder), older);
}

// On a fresh installation nothing has been stored in the settings file yet: the backup still works and holds
// an empty settings file, which makes the folder one that a restore takes.
TEST_F(BackupRestoreTest, BackupWithoutASettingsFileHoldsAnEmptyOne) {
    ASSERT_TRUE(QFile::remove(iniFilePath));
    writeFile(backupFolder + QStringLiteral("/令和07年給与･賞与.dat"), pattern(8));
    writeFile(backupFolder + QStringLiteral("/Tavenor.ini"), "[Option]\r\nCorpName=前の会社\r\n");
    ASSERT_EQ(BackupData(dataFolder, iniFilePath, backupFolder).Outcome, TCopyOutcome::Done);
    const QMap<QString, QByteArray> backup = contentsOf(backupFolder);
    EXPECT_EQ(backup.value(QStringLiteral("令和07年給与･賞与.dat")), pattern(1));
    EXPECT_EQ(backup.value(QStringLiteral("Tavenor.ini")), QByteArray(""));
    EXPECT_FALSE(QFile::exists(iniFilePath));
    EXPECT_EQ(RestoreRefusal(backupFolder, QStringLiteral("Tavenor.ini")), QString());
}

// A backup that would hold no yearly data is a failure, not a backup of the settings file alone.
TEST_F(BackupRestoreTest, BackupOfAMissingOrEmptyDataFolderFails) {
    const QString emptyData = root_.path() + QStringLiteral("/空/");
    ASSERT_TRUE(QDir().mkpath(emptyData));
    writeFile(emptyData + QStringLiteral("システムログ.dat"), "log\r\n");
    const struct {
        const char* what;
        QString dataFolder;
    } cases[] = {
        {"missing", root_.path() + QStringLiteral("/無い/")},
        {"a file", iniFilePath + QLatin1Char('/')},
        {"no yearly file", emptyData},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(BackupData(c.dataFolder, iniFilePath, backupFolder).Outcome, TCopyOutcome::NothingChanged) << c.what;
        EXPECT_TRUE(contentsOf(backupFolder).isEmpty()) << c.what;
    }
}

TEST_F(BackupRestoreTest, RestoreThatFailsPartWayChangesNoFile) {
    ASSERT_EQ(BackupData(dataFolder, iniFilePath, backupFolder).Outcome, TCopyOutcome::Done);
    writeFile(dataFolder + QStringLiteral("令和07年給与･賞与.dat"), pattern(7));
    writeFile(iniFilePath, cp932::encode(QStringLiteral("[Option]\r\nCorpName=今の会社\r\n")));
    writeFile(backupFolder + QStringLiteral("/令和09年給与･賞与.dat"), pattern(4));

    struct Case {
        const char* what;
        QString obstacle;  // a folder that makes one copy fail
    };
    const Case cases[] = {
        // The last data file cannot be put beside its original: the copies before it were made already.
        {"a copy fails", dataFolder + QStringLiteral("令和09年給与･賞与.dat.staged")},
        // A folder stands where a restored file is to go.
        {"a folder in the way", dataFolder + QStringLiteral("令和09年給与･賞与.dat")},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        ASSERT_TRUE(QDir().mkpath(c.obstacle));
        const QMap<QString, QByteArray> before = contentsOf(settingsFolder);
        EXPECT_EQ(RestoreData(backupFolder, dataFolder, iniFilePath).Outcome, TCopyOutcome::NothingChanged);
        EXPECT_EQ(contentsOf(settingsFolder), before);
        EXPECT_EQ(QDir(dataFolder).entryList(QDir::AllEntries | QDir::NoDotAndDotDot).size(), 7);
        ASSERT_TRUE(QDir(c.obstacle).removeRecursively());
    }
}

// What would restore data that the program cannot open is refused before anything is copied.
TEST_F(BackupRestoreTest, RestoreRefusesWhatHoldsNoBackupOrDamagedFiles) {
    const QString noBackup = QStringLiteral("該当するデータが存在しないので続行できません。");
    const QString yearFile = backupFolder + QStringLiteral("/令和07年給与･賞与.dat");
    const QString settingsFile = backupFolder + QStringLiteral("/Tavenor.ini");
    const struct {
        const char* what;
        std::function<void()> spoil;
        QString refusal;
    } cases[] = {
        {"no settings file", [&] { QFile::remove(settingsFile); }, noBackup},
        {"only the settings file",
         [&] {
             for (const QString& name : QDir(backupFolder).entryList(QStringList{QStringLiteral("*.dat")})) {
                 QFile::remove(backupFolder + QLatin1Char('/') + name);
             }
         },
         noBackup},
        {"a yearly file of 100 bytes", [&] { writeFile(yearFile, pattern(1, 100)); },
         QStringLiteral("ファイル[%1]が壊れているので復元できません。").arg(yearFile)},
        {"a yearly file one byte too long", [&] { writeFile(yearFile, pattern(1, 1782129)); },
         QStringLiteral("ファイル[%1]が壊れているので復元できません。").arg(yearFile)},
        {"a settings file of binary garbage", [&] { writeFile(settingsFile, pattern(6, 300)); },
         QStringLiteral("ファイル[%1]が壊れているので復元できません。").arg(settingsFile)},
        {"a settings file with a NUL", [&] { writeFile(settingsFile, QByteArray("[Option]\r\nA=1\0\r\n", 16)); },
         QStringLiteral("ファイル[%1]が壊れているので復元できません。").arg(settingsFile)},
    };
    writeFile(dataFolder + QStringLiteral("令和07年給与･賞与.dat"), pattern(7));
    const QMap<QString, QByteArray> before = contentsOf(settingsFolder);
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        QDir(backupFolder).removeRecursively();
        ASSERT_TRUE(QDir().mkpath(backupFolder));
        ASSERT_EQ(BackupData(dataFolder, iniFilePath, backupFolder).Outcome, TCopyOutcome::Done);
        writeFile(backupFolder + QStringLiteral("/システムログ.dat"), "restored log\r\n");
        c.spoil();
        EXPECT_EQ(RestoreRefusal(backupFolder, QStringLiteral("Tavenor.ini")), c.refusal);
        const TCopyResult result = RestoreData(backupFolder, dataFolder, iniFilePath);
        EXPECT_EQ(result.Outcome, TCopyOutcome::NothingChanged);
        EXPECT_EQ(result.Refusal, c.refusal);
        EXPECT_EQ(contentsOf(settingsFolder), before);
    }
}

TEST_F(BackupRestoreTest, RestoreThatFailsWhileReplacingPutsTheOriginalsBack) {
    ASSERT_EQ(BackupData(dataFolder, iniFilePath, backupFolder).Outcome, TCopyOutcome::Done);
    writeFile(dataFolder + QStringLiteral("令和07年給与･賞与.dat"), pattern(7));
    writeFile(backupFolder + QStringLiteral("/令和09年給与･賞与.dat"), pattern(4));  // new to the data folder
    writeFile(iniFilePath, cp932::encode(QStringLiteral("[Option]\r\nCorpName=今の会社\r\n")));
    // The settings file, replaced last, cannot be put aside: the data files replaced before it go back.
    const QString obstacle = iniFilePath + QStringLiteral(".replaced");
    ASSERT_TRUE(QDir().mkpath(obstacle + QStringLiteral("/中身")));
    const QMap<QString, QByteArray> before = contentsOf(settingsFolder);

    EXPECT_EQ(RestoreData(backupFolder, dataFolder, iniFilePath).Outcome, TCopyOutcome::NothingChanged);
    EXPECT_EQ(contentsOf(settingsFolder), before);
    EXPECT_EQ(QDir(dataFolder).entryList(QDir::AllEntries | QDir::NoDotAndDotDot).size(), 6);
}
