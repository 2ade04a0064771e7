// Backup and restore of the data files and the settings file, without the window: which files go, that they
// arrive whole, that a restore which fails part-way leaves every file as it was, and that a run stopped at any
// step (as by a kill) is finished by the next start or backup to one whole set.

#include "payroll/core/periods/backup_restore.h"

#include "common/full_disk.h"
#include "common/qstring_printer.h"
#include "common/test_files.h"
#include "shared/core/period_data.h"
#include "shared/core/program_data.h"
#include "shared/core/year_file.h"
#include "platform/core/cp932.h"

#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QFileInfo>
#include <QLockFile>
#include <QMap>
#include <QRandomGenerator>
#include <QScopedValueRollback>
#include <QTemporaryDir>

#include <sys/stat.h>

#include <chrono>
#include <cstring>
#include <functional>
#include <thread>

#include <gtest/gtest.h>

namespace {

// Bytes that differ from file to file, as large as a yearly file.
QByteArray pattern(int seed, int size = 1782128) {
    QByteArray bytes(size, '\0');
    for (int i = 0; i < size; ++i) bytes[i] = static_cast<char>((i * 31 + seed) % 251);
    return bytes;
}

// A yearly file as the program can have written it, told apart by its amounts: zero but for the payment and
// deduction records of each period, whose bytes differ from file to file.
QByteArray yearFile(int seed) {
    constexpr int amounts = 90400;  // the payment records' place in a period's block
    constexpr int amountsSize = 118800 - amounts;
    QByteArray image(1782128, '\0');
    for (int period = 1; period <= 15; ++period) {
        image.replace(YearFilePeriodOffset(period - 1) + amounts, amountsSize, pattern(seed * 16 + period, amountsSize));
    }
    return image;
}

class BackupRestoreTest : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(root_.isValid());
        ASSERT_TRUE(QDir().mkpath(dataFolder));
        ASSERT_TRUE(QDir().mkpath(backupFolder));
        SetUpProgramData();
        writeFile(iniFilePath, cp932::encode(QStringLiteral("[Option]\r\nCorpName=テスト\r\n")));
        writeFile(dataFolder + QStringLiteral("令和07年給与･賞与.dat"), yearFile(1));
        writeFile(dataFolder + QStringLiteral("令和08年給与･賞与.dat"), yearFile(2));
        writeFile(dataFolder + QStringLiteral("システムログ.dat"), "2026/01/05 09:00  Pelmoraを起動\r\n");
        writeFile(dataFolder + QStringLiteral("源泉徴収(令和07年).dat"), pattern(3, 150300));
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

TEST_F(BackupRestoreTest, BackupTakesTheWithholdingDataAndLeavesOutThePostalDataWhichRestoreTakes) {
    writeFile(dataFolder + QStringLiteral("古い給与.DAT"), "x");
    ASSERT_TRUE(QDir().mkpath(dataFolder + QStringLiteral("フォルダ.dat")));
    EXPECT_EQ(BackupFileNames(dataFolder), (QStringList{"システムログ.dat", "令和07年給与･賞与.dat", "令和08年給与･賞与.dat",
                                                        "古い給与.DAT", "源泉徴収(令和07年).dat"}));
    EXPECT_EQ(RestoreFileNames(dataFolder), (QStringList{"YubinNo.dat", "システムログ.dat", "令和07年給与･賞与.dat",
                                                         "令和08年給与･賞与.dat", "古い給与.DAT", "源泉徴収(令和07年).dat"}));
    writeFile(backupFolder + QStringLiteral("/tavenor.INI"), "");
    EXPECT_EQ(SettingsFileIn(backupFolder, QStringLiteral("Tavenor.ini")), QStringLiteral("tavenor.INI"));
    EXPECT_EQ(SettingsFileIn(dataFolder, QStringLiteral("Tavenor.ini")), QString());
}

TEST_F(BackupRestoreTest, BackupThenRestoreBringsEveryFileBackByteForByte) {
    ASSERT_EQ(BackupData(dataFolder, iniFilePath, backupFolder).Outcome, TCopyOutcome::Done);
    const QMap<QString, QByteArray> backup = contentsOf(backupFolder);
    EXPECT_EQ(backup.keys(), (QStringList{"Tavenor.ini", "システムログ.dat", "令和07年給与･賞与.dat", "令和08年給与･賞与.dat",
                                          "源泉徴収(令和07年).dat"}));
    const QMap<QString, QByteArray> saved = contentsOf(settingsFolder);

    // The data change after the backup; the restore brings back what was saved.
    writeFile(dataFolder + QStringLiteral("令和07年給与･賞与.dat"), yearFile(9));
    writeFile(dataFolder + QStringLiteral("源泉徴収(令和07年).dat"), pattern(10, 150300));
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
    EXPECT_EQ(contentsOf(backupFolder).value(QStringLiteral("令和07年給与･賞与.dat")), yearFile(1));

    // An older backup whose settings file cannot be replaced (a folder stands in the way of its new copy):
    // the backup fails and the older backup stays whole, without copies of the new files beside it.
    writeFile(dataFolder + QStringLiteral("令和07年給与･賞与.dat"), yearFile(5));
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
    writeFile(backupFolder + QStringLiteral("/令和07年給与･賞与.dat"), yearFile(8));
    writeFile(backupFolder + QStringLiteral("/Tavenor.ini"), "[Option]\r\nCorpName=前の会社\r\n");
    ASSERT_EQ(BackupData(dataFolder, iniFilePath, backupFolder).Outcome, TCopyOutcome::Done);
    const QMap<QString, QByteArray> backup = contentsOf(backupFolder);
    EXPECT_EQ(backup.value(QStringLiteral("令和07年給与･賞与.dat")), yearFile(1));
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
    writeFile(dataFolder + QStringLiteral("令和07年給与･賞与.dat"), yearFile(7));
    writeFile(iniFilePath, cp932::encode(QStringLiteral("[Option]\r\nCorpName=今の会社\r\n")));
    writeFile(backupFolder + QStringLiteral("/令和09年給与･賞与.dat"), yearFile(4));

    struct Case {
        const char* what;
        QString obstacle;  // a folder that makes one copy fail
        QString failure;   // the file and the cause named
    };
    const QString year9 = dataFolder + QStringLiteral("令和09年給与･賞与.dat");
    const Case cases[] = {
        // The last data file cannot be put beside its original: the copies before it were made already.
        {"a copy fails", year9 + QStringLiteral(".staged"),
         QStringLiteral("ファイル[%1.staged]に書き込めません。\rFile exists").arg(year9)},
        // A folder stands where a restored file is to go.
        {"a folder in the way", year9, QStringLiteral("ファイル[%1]に書き込めません。\rIs a directory").arg(year9)},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        ASSERT_TRUE(QDir().mkpath(c.obstacle));
        const QMap<QString, QByteArray> before = contentsOf(settingsFolder);
        const TCopyResult result = RestoreData(backupFolder, dataFolder, iniFilePath);
        EXPECT_EQ(result.Outcome, TCopyOutcome::NothingChanged);
        EXPECT_EQ(result.Failure, c.failure);
        EXPECT_EQ(contentsOf(settingsFolder), before);
        EXPECT_EQ(QDir(dataFolder).entryList(QDir::AllEntries | QDir::NoDotAndDotDot).size(), 7);
        ASSERT_TRUE(QDir(c.obstacle).removeRecursively());
    }
}

// A restore into a home folder whose disk fills up, or has no room for a new file, names the file it could not
// write and says that the disk is full; every file stays as it was and no copy is left.
TEST_F(BackupRestoreTest, RestoreOntoAFullDiskNamesTheFileAndTheCause) {
    ASSERT_EQ(BackupData(dataFolder, iniFilePath, backupFolder).Outcome, TCopyOutcome::Done);
    writeFile(dataFolder + QStringLiteral("令和08年給与･賞与.dat"), yearFile(7));
    const QMap<QString, QByteArray> before = contentsOf(settingsFolder);

    const struct {
        const char* disk;
        TDiskCalls calls;
        QString failedFile;
    } cases[] = {
        {"fills up at the third file", DiskWithRoomFor(2 * 1782128 + 1000), QStringLiteral("源泉徴収(令和07年).dat")},
        {"no new file can be made", DiskWithNoFreeInodes(), QStringLiteral("システムログ.dat")},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.disk);
        const QScopedValueRollback full(Disk, c.calls);
        const TCopyResult result = RestoreData(backupFolder, dataFolder, iniFilePath);
        EXPECT_EQ(result.Outcome, TCopyOutcome::NothingChanged);
        EXPECT_EQ(result.Failure, QStringLiteral("ファイル[%1%2.staged]に書き込めません。\r"
                                                 "ディスクの空き容量が足りません。")
                                      .arg(dataFolder, c.failedFile));
        EXPECT_TRUE(result.NotRemoved.isEmpty());
        EXPECT_EQ(contentsOf(settingsFolder), before);
    }
}

// A folder that holds no backup, or no yearly file that the program can open, is refused before anything is
// copied.
TEST_F(BackupRestoreTest, RestoreRefusesWhatHoldsNoBackupOrNoSoundYearlyFile) {
    const QString noBackup = QStringLiteral("該当するデータが存在しないので続行できません。");
    const QString year7 = backupFolder + QStringLiteral("/令和07年給与･賞与.dat");
    const QString year8 = backupFolder + QStringLiteral("/令和08年給与･賞与.dat");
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
        {"every yearly file damaged",
         [&] {
             writeFile(year7, pattern(1, 100));
             writeFile(year8, pattern(2, 1782129));
         },
         QStringLiteral("次のファイルが壊れているので復元できません。\r"
                        "ファイル[%1]：長さが100バイトで、正しい長さの1782128バイトと違います。\r"
                        "ファイル[%2]：長さが1782129バイトで、正しい長さの1782128バイトと違います。")
             .arg(year7, year8)},
    };
    writeFile(dataFolder + QStringLiteral("令和07年給与･賞与.dat"), yearFile(7));
    const QMap<QString, QByteArray> before = contentsOf(settingsFolder);
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        QDir(backupFolder).removeRecursively();
        ASSERT_TRUE(QDir().mkpath(backupFolder));
        ASSERT_EQ(BackupData(dataFolder, iniFilePath, backupFolder).Outcome, TCopyOutcome::Done);
        c.spoil();
        EXPECT_EQ(RestoreRefusal(backupFolder, QStringLiteral("Tavenor.ini")), c.refusal);
        const TCopyResult result = RestoreData(backupFolder, dataFolder, iniFilePath);
        EXPECT_EQ(result.Outcome, TCopyOutcome::NothingChanged);
        EXPECT_EQ(result.Refusal, c.refusal);
        EXPECT_EQ(contentsOf(settingsFolder), before);
    }
}

// The yearly file with the field at offset of May's period header changed to value.
template <typename T>
QByteArray withMayHeaderField(QByteArray image, size_t offset, T value) {
    std::memcpy(image.data() + YearFilePeriodOffset(4) + offset, &value, sizeof value);
    return image;
}

// The yearly file with the scheduled days of May changed to value.
QByteArray withMayDays(QByteArray image, int32_t value) {
    return withMayHeaderField(image, offsetof(TPeriodHeader, ScheduledDays), value);
}

// A damaged file of a backup is left out and named; every sound file is restored, and the data folder keeps
// its own file of the damaged one's name.
TEST_F(BackupRestoreTest, RestoreLeavesOutADamagedFileAndRestoresTheRest) {
    const QString settingsFile = backupFolder + QStringLiteral("/Tavenor.ini");
    const struct {
        const char* what;
        QString name;  // in the backup folder; its namesake in the settings folder stays
        QByteArray damaged;
        QString reason;
    } cases[] = {
        {"a yearly file of 100 bytes", QStringLiteral("令和07年給与･賞与.dat"), pattern(1, 100),
         QStringLiteral("長さが100バイトで、正しい長さの1782128バイトと違います。")},
        {"a yearly file that the program cannot have written", QStringLiteral("令和08年給与･賞与.dat"),
         withMayDays(yearFile(2), -1), QStringLiteral("5月分給与の所定労働日数が-1で、0から99の範囲にありません。")},
        // The value is named in full: rounded, it would read as 100, as if no more than the bound were wrong.
        {"a yearly file with a rate just above its range", QStringLiteral("令和08年給与･賞与.dat"),
         withMayHeaderField(yearFile(2), offsetof(TPeriodHeader, EmploymentRate), 100.0000001),
         QStringLiteral("5月分給与の雇用保険料率が100.0000001で、0以上100未満の範囲にありません。")},
        // 平成27 has the 500-byte records: a file of the 1,500-byte layout is no file of that year.
        {"a withholding file of the other layout", QStringLiteral("源泉徴収(平成27年).dat"), pattern(2, 150300),
         QStringLiteral("長さが150300バイトで、正しい長さの50300バイトと違います。")},
        {"a settings file ending in a DOS end-of-file byte", QStringLiteral("Tavenor.ini"),
         cp932::encode(QStringLiteral("[Option]\r\nCorpName=テスト\r\n\x1a")),
         QStringLiteral("28バイト目にテキストでない文字(0x1A)があります。")},
        {"a settings file with a NUL", QStringLiteral("Tavenor.ini"), QByteArray("[Option]\r\nA=1\0\r\n", 16),
         QStringLiteral("14バイト目にテキストでない文字(0x00)があります。")},
        {"a settings file of a lead byte alone", QStringLiteral("Tavenor.ini"), QByteArray("[Option]\r\nA=\x82\r\n"),
         QStringLiteral("シフトJISのテキストとして読めない文字があります。")},
    };
    writeFile(dataFolder + QStringLiteral("源泉徴収(平成27年).dat"), pattern(4, 50300));
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        QDir(backupFolder).removeRecursively();
        ASSERT_TRUE(QDir().mkpath(backupFolder));
        ASSERT_EQ(BackupData(dataFolder, iniFilePath, backupFolder).Outcome, TCopyOutcome::Done);
        const QMap<QString, QByteArray> backup = contentsOf(backupFolder);
        const QString spoilt = backupFolder + QLatin1Char('/') + c.name;
        writeFile(spoilt, c.damaged);
        // The data change after the backup.
        writeFile(dataFolder + QStringLiteral("令和07年給与･賞与.dat"), yearFile(7));
        writeFile(dataFolder + QStringLiteral("令和08年給与･賞与.dat"), yearFile(8));
        writeFile(dataFolder + QStringLiteral("源泉徴収(平成27年).dat"), pattern(9, 50300));
        writeFile(iniFilePath, cp932::encode(QStringLiteral("[Option]\r\nCorpName=今の会社\r\n")));
        const QMap<QString, QByteArray> now = contentsOf(settingsFolder);

        EXPECT_EQ(RestoreRefusal(backupFolder, QStringLiteral("Tavenor.ini")), QString());
        const TCopyResult result = RestoreData(backupFolder, dataFolder, iniFilePath);
        EXPECT_EQ(result.Outcome, TCopyOutcome::Done);
        EXPECT_EQ(result.LeftOut, QStringList(QStringLiteral("ファイル[%1]：%2").arg(spoilt, c.reason)));
        QMap<QString, QByteArray> expected;
        for (auto file = backup.cbegin(); file != backup.cend(); ++file) {
            const QString name = file.key() == QStringLiteral("Tavenor.ini") ? file.key() : QStringLiteral("Data/") + file.key();
            expected.insert(name, file.key() == c.name ? now.value(name) : file.value());
        }
        expected.insert(QStringLiteral("Data/YubinNo.dat"), now.value(QStringLiteral("Data/YubinNo.dat")));
        expected.insert(QStringLiteral("Data/社員一覧.csv"), now.value(QStringLiteral("Data/社員一覧.csv")));
        EXPECT_EQ(contentsOf(settingsFolder), expected);
    }
}

// A backup takes only what its restore takes back: a damaged data file is named and left out, and an earlier
// backup's copy of it stays; what it backed up restores whole.
TEST_F(BackupRestoreTest, BackupNamesADamagedDataFileAndLeavesItOut) {
    const struct {
        const char* what;
        QString name;
        QByteArray damaged;
        QByteArray older;  // an earlier backup's copy
        QString reason;
    } cases[] = {
        {"a withholding file one byte short", QStringLiteral("源泉徴収(令和07年).dat"), pattern(3, 150299),
         pattern(5, 150300), QStringLiteral("長さが150299バイトで、正しい長さの150300バイトと違います。")},
        {"a yearly file that the program cannot have written", QStringLiteral("令和08年給与･賞与.dat"),
         withMayDays(yearFile(2), 100), yearFile(6), QStringLiteral("5月分給与の所定労働日数が100で、0から99の範囲にありません。")},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        const QString damaged = dataFolder + c.name;
        const QByteArray sound = readFile(damaged);
        writeFile(backupFolder + QLatin1Char('/') + c.name, c.older);
        writeFile(damaged, c.damaged);

        const TCopyResult result = BackupData(dataFolder, iniFilePath, backupFolder);
        EXPECT_EQ(result.Outcome, TCopyOutcome::Done);
        EXPECT_EQ(result.LeftOut, QStringList(QStringLiteral("ファイル[%1]：%2").arg(damaged, c.reason)));
        EXPECT_EQ(readFile(backupFolder + QLatin1Char('/') + c.name), c.older);
        EXPECT_EQ(readFile(backupFolder + QStringLiteral("/令和07年給与･賞与.dat")), yearFile(1));

        const TCopyResult restored = RestoreData(backupFolder, dataFolder, iniFilePath);
        EXPECT_EQ(restored.Outcome, TCopyOutcome::Done);
        EXPECT_TRUE(restored.LeftOut.isEmpty());
        EXPECT_EQ(readFile(damaged), c.older);
        writeFile(damaged, sound);
    }
}

// A backup folder of bytes at random under a yearly file's name, beside a sound settings file: the restore is
// refused, naming the file and what is wrong with it, and no file changes.
TEST_F(BackupRestoreTest, RestoreRefusesAYearlyFileOfRandomBytes) {
    const QString randomFile = backupFolder + QStringLiteral("/令和08年給与･賞与.dat");
    QByteArray bytes(1782128, '\0');
    QRandomGenerator(8).fillRange(reinterpret_cast<quint32*>(bytes.data()), bytes.size() / 4);
    writeFile(randomFile, bytes);
    writeFile(backupFolder + QStringLiteral("/Tavenor.ini"), cp932::encode(QStringLiteral("[Option]\r\nCorpName=別の会社\r\n")));
    const QMap<QString, QByteArray> before = contentsOf(root_.path());

    const QString refusal = RestoreRefusal(backupFolder, QStringLiteral("Tavenor.ini"));
    const QString named = QStringLiteral("次のファイルが壊れているので復元できません。\rファイル[%1]：").arg(randomFile);
    EXPECT_TRUE(refusal.startsWith(named)) << refusal.toStdString();
    EXPECT_GT(refusal.size(), named.size());
    const TCopyResult result = RestoreData(backupFolder, dataFolder, iniFilePath);
    EXPECT_EQ(result.Outcome, TCopyOutcome::NothingChanged);
    EXPECT_EQ(result.Refusal, refusal);
    EXPECT_EQ(contentsOf(root_.path()), before);
}

// Without a sound settings file or a sound yearly file no backup can be restored: nothing is copied, and every
// damaged file is named.
TEST_F(BackupRestoreTest, BackupThatARestoreWouldRefuseIsNotMade) {
    const QString year7 = dataFolder + QStringLiteral("令和07年給与･賞与.dat");
    const QString year8 = dataFolder + QStringLiteral("令和08年給与･賞与.dat");
    const struct {
        const char* what;
        std::function<void()> spoil;
        QStringList named;
    } cases[] = {
        {"a settings file ending in a DOS end-of-file byte",
         [&] { writeFile(iniFilePath, cp932::encode(QStringLiteral("[Option]\r\nCorpName=テスト\r\n\x1a"))); },
         {QStringLiteral("ファイル[%1]：28バイト目にテキストでない文字(0x1A)があります。").arg(iniFilePath)}},
        {"every yearly file damaged",
         [&] {
             writeFile(year7, pattern(1, 1782127));
             QFile::remove(year8);
         },
         {QStringLiteral("ファイル[%1]：長さが1782127バイトで、正しい長さの1782128バイトと違います。").arg(year7)}},
    };
    writeFile(backupFolder + QStringLiteral("/令和07年給与･賞与.dat"), "older");
    const QMap<QString, QByteArray> older = contentsOf(backupFolder);
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        c.spoil();
        const TCopyResult result = BackupData(dataFolder, iniFilePath, backupFolder);
        EXPECT_EQ(result.Outcome, TCopyOutcome::NothingChanged);
        EXPECT_EQ(result.Refusal, QStringLiteral("次のファイルが壊れているのでバックアップできません。\r") + c.named.join('\r'));
        EXPECT_EQ(contentsOf(backupFolder), older);
        writeFile(iniFilePath, cp932::encode(QStringLiteral("[Option]\r\nCorpName=テスト\r\n")));
    }
}

// Copies keep their source's permission bits, whatever the umask: a private file stays private in the backup
// and after the restore, and no copy is more open than its source.
TEST_F(BackupRestoreTest, CopiesKeepTheirSourcesPermissionBits) {
    const QString yearFile = QStringLiteral("令和07年給与･賞与.dat");
    const struct {
        const char* what;
        QFileDevice::Permissions bits;
    } cases[] = {
        {"0600", QFileDevice::ReadOwner | QFileDevice::WriteOwner},
        {"0640", QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ReadGroup},
        {"0664, more than the umask lets a new file have",
         QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ReadGroup | QFileDevice::WriteGroup |
             QFileDevice::ReadOther},
    };
    const QFileDevice::Permissions modeBits = QFileDevice::Permissions::fromInt(0x7077);  // the owner, group and other bits
    const mode_t umaskBefore = ::umask(022);
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        ASSERT_TRUE(QFile::setPermissions(iniFilePath, c.bits));
        ASSERT_TRUE(QFile::setPermissions(dataFolder + yearFile, c.bits));
        ASSERT_EQ(BackupData(dataFolder, iniFilePath, backupFolder).Outcome, TCopyOutcome::Done);
        EXPECT_EQ(QFileInfo(backupFolder + QStringLiteral("/Tavenor.ini")).permissions() & modeBits, c.bits);
        EXPECT_EQ(QFileInfo(backupFolder + QLatin1Char('/') + yearFile).permissions() & modeBits, c.bits);

        // The restored files take the bits of the backup's copies, not those of the files they replace.
        const QFileDevice::Permissions open = QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ReadGroup |
                                             QFileDevice::ReadOther;
        ASSERT_TRUE(QFile::setPermissions(iniFilePath, open));
        ASSERT_TRUE(QFile::setPermissions(dataFolder + yearFile, open));
        ASSERT_EQ(RestoreData(backupFolder, dataFolder, iniFilePath).Outcome, TCopyOutcome::Done);
        EXPECT_EQ(QFileInfo(iniFilePath).permissions() & modeBits, c.bits);
        EXPECT_EQ(QFileInfo(dataFolder + yearFile).permissions() & modeBits, c.bits);
    }
    ::umask(umaskBefore);
}

TEST_F(BackupRestoreTest, RestoreThatFailsWhileReplacingPutsTheOriginalsBack) {
    ASSERT_EQ(BackupData(dataFolder, iniFilePath, backupFolder).Outcome, TCopyOutcome::Done);
    writeFile(dataFolder + QStringLiteral("令和07年給与･賞与.dat"), yearFile(7));
    writeFile(backupFolder + QStringLiteral("/令和09年給与･賞与.dat"), yearFile(4));  // new to the data folder
    writeFile(iniFilePath, cp932::encode(QStringLiteral("[Option]\r\nCorpName=今の会社\r\n")));
    // The settings file, replaced last, cannot be put aside: the data files replaced before it go back.
    const QString obstacle = iniFilePath + QStringLiteral(".replaced");
    ASSERT_TRUE(QDir().mkpath(obstacle + QStringLiteral("/中身")));
    const QMap<QString, QByteArray> before = contentsOf(settingsFolder);

    EXPECT_EQ(RestoreData(backupFolder, dataFolder, iniFilePath).Outcome, TCopyOutcome::NothingChanged);
    EXPECT_EQ(contentsOf(settingsFolder), before);
    EXPECT_EQ(QDir(dataFolder).entryList(QDir::AllEntries | QDir::NoDotAndDotDot).size(), 6);
}

// The settings file is put in place under the lock of its writers: a settings write that holds the lock (it
// has read the file and is about to write it) is waited for, so it cannot write the earlier settings back over
// the restored ones; then the restore goes on and puts every file in place.
TEST_F(BackupRestoreTest, RestoreWaitsForASettingsWriteInProgress) {
    ASSERT_EQ(BackupData(dataFolder, iniFilePath, backupFolder).Outcome, TCopyOutcome::Done);
    const QByteArray backedUp = readFile(iniFilePath);
    const QByteArray current = cp932::encode(QStringLiteral("[Option]\r\nCorpName=今の会社\r\n"));
    writeFile(iniFilePath, current);
    writeFile(dataFolder + QStringLiteral("令和07年給与･賞与.dat"), yearFile(7));

    QLockFile writer(iniFilePath + QStringLiteral(".lock"));
    ASSERT_TRUE(writer.tryLock(0));
    QByteArray settingsWhileLocked;
    std::thread otherProgram([&] {
        std::this_thread::sleep_for(std::chrono::milliseconds(100));
        settingsWhileLocked = readFileIfExists(iniFilePath);
        writer.unlock();
    });
    const TCopyResult result = RestoreData(backupFolder, dataFolder, iniFilePath);
    otherProgram.join();

    EXPECT_EQ(settingsWhileLocked, current);
    EXPECT_EQ(result.Outcome, TCopyOutcome::Done);
    EXPECT_EQ(readFile(iniFilePath), backedUp);
    EXPECT_EQ(readFile(dataFolder + QStringLiteral("令和07年給与･賞与.dat")), yearFile(1));
    EXPECT_FALSE(QFile::exists(iniFilePath + QStringLiteral(".lock")));
}

// A backup made before the withholding data were backed up holds none: it restores, and the withholding data
// of the data folder stay as they are.
TEST_F(BackupRestoreTest, BackupWithoutWithholdingDataStillRestores) {
    ASSERT_EQ(BackupData(dataFolder, iniFilePath, backupFolder).Outcome, TCopyOutcome::Done);
    ASSERT_TRUE(QFile::remove(backupFolder + QStringLiteral("/源泉徴収(令和07年).dat")));
    writeFile(dataFolder + QStringLiteral("源泉徴収(令和08年).dat"), pattern(11, 150300));
    writeFile(dataFolder + QStringLiteral("令和07年給与･賞与.dat"), yearFile(7));

    EXPECT_EQ(RestoreData(backupFolder, dataFolder, iniFilePath).Outcome, TCopyOutcome::Done);
    EXPECT_EQ(readFile(dataFolder + QStringLiteral("令和07年給与･賞与.dat")), yearFile(1));
    EXPECT_EQ(readFile(dataFolder + QStringLiteral("源泉徴収(令和07年).dat")), pattern(3, 150300));
    EXPECT_EQ(readFile(dataFolder + QStringLiteral("源泉徴収(令和08年).dat")), pattern(11, 150300));
}

// A link planted in the backup folder under the name of a backup's copy is removed, never written through.
TEST_F(BackupRestoreTest, BackupNeverWritesThroughALinkPlantedAsItsCopy) {
    const QString victim = root_.path() + QStringLiteral("/victim.txt");
    writeFile(victim, "keep me");
    ASSERT_TRUE(QFile::link(victim, backupFolder + QStringLiteral("/令和07年給与･賞与.dat.staged")));

    EXPECT_EQ(BackupData(dataFolder, iniFilePath, backupFolder).Outcome, TCopyOutcome::Done);
    EXPECT_EQ(readFile(victim), QByteArray("keep me"));
    EXPECT_EQ(readFile(backupFolder + QStringLiteral("/令和07年給与･賞与.dat")), yearFile(1));
    EXPECT_FALSE(QFileInfo(backupFolder + QStringLiteral("/令和07年給与･賞与.dat.staged")).isSymLink());
}

namespace {

struct Killed {};  // stands for the end of the program at a step of a run

// Runs run with the run's step `n` (0-based) stopping it as a kill would; false when run ended before.
bool StoppedAtStep(int n, const std::function<void()>& run) {
    int count = 0;
    BeforeCopyRunStep = [&count, n] {
        if (count++ == n) throw Killed{};
    };
    bool stopped = false;
    try {
        run();
    } catch (const Killed&) {
        stopped = true;
    }
    BeforeCopyRunStep = nullptr;
    return stopped;
}

// Makes folder hold exactly the files of contents.
void ResetFolder(const QString& folder, const QMap<QString, QByteArray>& contents) {
    QDir(folder).removeRecursively();
    ASSERT_TRUE(QDir().mkpath(folder));
    for (auto file = contents.cbegin(); file != contents.cend(); ++file) {
        ASSERT_TRUE(QDir().mkpath(QFileInfo(folder + QLatin1Char('/') + file.key()).path()));
        writeFile(folder + QLatin1Char('/') + file.key(), file.value());
    }
}

}  // namespace

// A restore or a backup stopped at any step leaves files that the next start (for a restore) or the next
// backup finishes: the targets are afterwards the whole earlier set or the whole new one, nothing else is left,
// and what was done is said.
TEST_F(BackupRestoreTest, RunStoppedAtAnyStepIsFinishedToOneWholeSet) {
    ASSERT_EQ(BackupData(dataFolder, iniFilePath, backupFolder).Outcome, TCopyOutcome::Done);
    // The backup differs from the data: a changed year, a year the data folder lacks, another settings file.
    writeFile(backupFolder + QStringLiteral("/令和07年給与･賞与.dat"), yearFile(20));
    writeFile(backupFolder + QStringLiteral("/令和09年給与･賞与.dat"), yearFile(21));
    writeFile(backupFolder + QStringLiteral("/Tavenor.ini"), "[Option]\r\nCorpName=Backup\r\n");
    writeFile(dataFolder + QStringLiteral("源泉徴収(令和07年).dat"), pattern(22, 150300));

    const struct {
        const char* what;
        QString target;  // the folder whose files the run replaces
        std::function<void()> run;
        std::function<TRecovery()> finish;
    } runs[] = {
        {"restore", settingsFolder, [&] { RestoreData(backupFolder, dataFolder, iniFilePath); },
         [&] { return CompleteInterruptedRun(settingsFolder, {settingsFolder, dataFolder}); }},
        {"backup", backupFolder, [&] { BackupData(dataFolder, iniFilePath, backupFolder); },
         [&] { return CompleteInterruptedRun(backupFolder, {backupFolder}); }},
    };
    const QMap<QString, QByteArray> data = contentsOf(settingsFolder);
    const QMap<QString, QByteArray> backup = contentsOf(backupFolder);
    for (const auto& r : runs) {
        SCOPED_TRACE(r.what);
        r.run();
        const QMap<QString, QByteArray> after = contentsOf(r.target);
        ResetFolder(settingsFolder, data);
        ResetFolder(backupFolder, backup);
        const QMap<QString, QByteArray> before = contentsOf(r.target);
        ASSERT_NE(before, after);

        int completed = 0;
        int rolledBack = 0;
        int step = 0;
        for (; StoppedAtStep(step, r.run); ++step) {
            SCOPED_TRACE(step);
            const TRecovery recovery = r.finish();
            EXPECT_TRUE(recovery.NotRemoved.isEmpty());
            const QMap<QString, QByteArray> now = contentsOf(r.target);
            switch (recovery.Run) {
            case TInterruptedRun::Completed:
                ++completed;
                EXPECT_EQ(now, after);
                break;
            case TInterruptedRun::RolledBack:
            case TInterruptedRun::None:
                rolledBack += recovery.Run == TInterruptedRun::RolledBack;
                EXPECT_EQ(now, before);
                break;
            case TInterruptedRun::Failed:
                ADD_FAILURE();
                break;
            }
            EXPECT_EQ(r.finish().Run, TInterruptedRun::None);  // nothing is left for a second start
            ResetFolder(settingsFolder, data);
            ResetFolder(backupFolder, backup);
        }
        EXPECT_GT(step, 10);
        EXPECT_GT(completed, 0);
        EXPECT_GT(rolledBack, 0);
        ResetFolder(settingsFolder, data);  // the last run went through
        ResetFolder(backupFolder, backup);
    }
}

// The next backup into a folder where a backup was stopped finishes that one first and then makes its own.
TEST_F(BackupRestoreTest, NextBackupFinishesABackupStoppedBeforeIt) {
    ASSERT_TRUE(StoppedAtStep(3, [&] { BackupData(dataFolder, iniFilePath, backupFolder); }));
    writeFile(dataFolder + QStringLiteral("令和08年給与･賞与.dat"), yearFile(30));
    const TCopyResult result = BackupData(dataFolder, iniFilePath, backupFolder);
    EXPECT_EQ(result.Outcome, TCopyOutcome::Done);
    EXPECT_EQ(result.Earlier, TInterruptedRun::RolledBack);
    EXPECT_EQ(contentsOf(backupFolder).keys(), (QStringList{"Tavenor.ini", "システムログ.dat", "令和07年給与･賞与.dat",
                                                          "令和08年給与･賞与.dat", "源泉徴収(令和07年).dat"}));
    EXPECT_EQ(readFile(backupFolder + QStringLiteral("/令和08年給与･賞与.dat")), yearFile(30));
}

// A restore from a folder where a backup was stopped at any step finishes that backup first: it restores one
// whole backup, the earlier or the new one, never a mix of the two, and says what it found.
TEST_F(BackupRestoreTest, RestoreFinishesABackupStoppedInItsFolderFirst) {
    ASSERT_EQ(BackupData(dataFolder, iniFilePath, backupFolder).Outcome, TCopyOutcome::Done);
    const QMap<QString, QByteArray> earlier = contentsOf(backupFolder);
    writeFile(dataFolder + QStringLiteral("令和08年給与･賞与.dat"), yearFile(40));
    writeFile(iniFilePath, "[Option]\r\nCorpName=Later\r\n");
    const QMap<QString, QByteArray> data = contentsOf(settingsFolder);
    const auto backUp = [&] { BackupData(dataFolder, iniFilePath, backupFolder); };
    backUp();
    const QMap<QString, QByteArray> later = contentsOf(backupFolder);

    int step = 0;
    int mixedBeforeFinishing = 0;
    for (;; ++step) {
        SCOPED_TRACE(step);
        ResetFolder(backupFolder, earlier);
        ResetFolder(settingsFolder, data);
        if (!StoppedAtStep(step, backUp)) break;
        const QMap<QString, QByteArray> left = contentsOf(backupFolder);
        QMap<QString, QByteArray> restorable = left;
        restorable.removeIf([](auto file) { return !IsDatFileName(file.key()) && file.key() != QStringLiteral("Tavenor.ini"); });
        mixedBeforeFinishing += restorable != earlier && restorable != later;

        const TCopyResult result = RestoreData(backupFolder, dataFolder, iniFilePath);
        EXPECT_EQ(result.Outcome, TCopyOutcome::Done);
        const QMap<QString, QByteArray> backup = contentsOf(backupFolder);
        EXPECT_TRUE(backup == earlier || backup == later);
        EXPECT_EQ(result.Earlier == TInterruptedRun::None, left == backup);
        for (auto file = backup.cbegin(); file != backup.cend(); ++file) {
            const QString restored = file.key() == QStringLiteral("Tavenor.ini") ? iniFilePath : dataFolder + file.key();
            EXPECT_EQ(readFile(restored), file.value()) << file.key().toStdString();
        }
    }
    EXPECT_GT(step, 10);
    EXPECT_GT(mixedBeforeFinishing, 0);
}

// The list of a run names files inside its folder only: a line that leads out of it changes nothing there.
TEST_F(BackupRestoreTest, ListOfARunReachesNoFileOutsideItsFolder) {
    const QString outside = root_.path() + QStringLiteral("/outside.txt");
    writeFile(outside, "keep me");
    writeFile(outside + QStringLiteral(".staged"), "planted");
    writeFile(backupFolder + QLatin1Char('/') + SwitchListName, "../outside.txt\n" + outside.toUtf8() + "\n");

    CompleteInterruptedRun(backupFolder, {backupFolder});
    EXPECT_EQ(readFile(outside), QByteArray("keep me"));
    EXPECT_EQ(readFile(outside + QStringLiteral(".staged")), QByteArray("planted"));
}
