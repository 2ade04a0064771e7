// Taking over the earlier product's data: its yearly files of 80 employees a period, its withholding files in
// the record format of their year, its log, template and settings file, and what the user is told.

#include "payroll/core/migration/legacy_migration.h"
#include "platform/core/cp932.h"
#include "shared/core/period_data.h"
#include "shared/core/settings_folder.h"
#include "shared/core/year_file.h"

#include "common/full_disk.h"
#include "common/test_files.h"
#include "payroll/support/legacy_file_support.h"
#include "shared/core/program_data.h"
#include "shared/core/saved_file.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QScopedValueRollback>

#include <gtest/gtest.h>

#include <cstring>
#include <functional>
#include <utility>

namespace {

bool isZero(const QByteArray& bytes) {
    return bytes.count('\0') == bytes.size();
}

class LegacyMigrationTest : public ::testing::Test {
protected:
    void SetUp() override {
        QStringList refusal;
        ASSERT_TRUE(PrepareSettingsFolder(refusal));
        SetUpProgramData();
        ASSERT_TRUE(QDir().mkpath(DataFolder));
        ASSERT_TRUE(QDir().mkpath(LegacyDataFolder()));
    }

    static QString converted(const char* name) { return DataFolder + QString::fromUtf8(name); }

    FreshHome home_;
};

TEST_F(LegacyMigrationTest, SeventyEmployeesKeepTheFirstFiftyInEveryPeriodAndNameTheOthers) {
    const QByteArray original = legacyYearFile(70);
    writeFile(legacyDataFile("平成27年給与･賞与.dat"), original);
    writeLegacySettings();

    const TMigrationResult result = MigrateLegacyData();
    EXPECT_TRUE(result.Failures.isEmpty()) << result.Failures.join('\n').toStdString();

    const QString path = converted("平成27年給与･賞与.dat");
    const QByteArray image = readFile(path);
    ASSERT_EQ(image.size(), 1782128);
    EXPECT_EQ(image.left(128), original.left(128));  // the header as it was
    for (int p = 1; p <= 15; ++p) {
        SCOPED_TRACE(p);
        const auto block = ReadPeriodBlock(path, p);
        EXPECT_EQ(block->Header.CompanyName.text(), QStringLiteral("株式会社テスト%1").arg(p));
        EXPECT_EQ(block->Header.ScheduledDays, 20 + p);
        for (int slot = 1; slot <= 50; ++slot) {
            EXPECT_EQ(block->Employees[slot].Code.text(), legacyEmployeeCode(slot));
            EXPECT_EQ(block->Employees[slot].BasicPay, 1000 * p + slot);
            EXPECT_EQ(block->Attendance[slot].Value[atWorkDays], p + slot / 100.0);
            EXPECT_EQ(block->Payments[slot].Amount[psTotal], 100000 * p + slot);
            EXPECT_TRUE(block->Payments[slot].Manual[1]);
            EXPECT_EQ(block->Deductions[slot].Amount[dsIncomeTax], 10 * p + slot);
        }
        // Slots 51..100 of every array are empty.
        const int base = 128 + 118800 * (p - 1);
        for (auto [offset, size] : {std::pair{400 + 50 * 700, 50 * 700}, {70400 + 50 * 200, 50 * 200},
                                    {90400 + 50 * 148, 50 * 148}, {105200 + 50 * 136, 50 * 136}}) {
            EXPECT_TRUE(isZero(image.mid(base + offset, size))) << offset;
        }
    }
    EXPECT_EQ(readFile(legacyDataFile("平成27年給与･賞与.dat")), original);  // the earlier file is only read

    ASSERT_EQ(result.DroppedEmployees.size(), 20);
    for (int i = 51; i <= 70; ++i) {
        const TDroppedEmployee& dropped = result.DroppedEmployees[i - 51];
        EXPECT_EQ(dropped.Code, legacyEmployeeCode(i));
        EXPECT_EQ(dropped.Periods.size(), 15);
    }
    const TMigrationReport report = MigrationReport(result);
    EXPECT_EQ(report.Outcome, TMigrationOutcome::DoneWithOmissions);
    EXPECT_TRUE(report.Text.startsWith(QStringLiteral("｢Quillet4｣のデータを移行しました。\r")));
    EXPECT_TRUE(report.Text.contains(QStringLiteral("[平成27年給与･賞与.dat]")));
    for (int i = 1; i <= 70; ++i) {
        const QString person = legacyEmployeeCode(i) + QLatin1Char(' ') + legacyEmployeeName(i) + QStringLiteral("（");
        EXPECT_EQ(report.Text.contains(person), i > 50) << i;
    }
    EXPECT_TRUE(report.Text.contains(QStringLiteral("（1月･2月･3月･4月･5月･6月･7月･8月･9月･10月･11月･12月･夏期賞与･冬期賞与･特別賞与）")));
}

TEST_F(LegacyMigrationTest, EmployeesLeftOutOnlyInSomePeriodsAreNamedWithThosePeriods) {
    QByteArray bytes = legacyYearFile(50);
    // In March and the summer bonus one more employee stood in slot 51.
    for (int p : {3, 13}) {
        TEmployeeRecord late{};
        late.Id.setText(QStringLiteral("LATE"));
        late.Code.setText(QStringLiteral("900"));
        late.Name.setText(QStringLiteral("遅番 次郎"));
        const int slot51 = LegacyHeader + LegacyBlock * (p - 1) + LegacyEmployees + 700 * 50;
        std::memcpy(bytes.data() + slot51, &late, sizeof late);
    }
    writeFile(legacyDataFile("令和02年給与･賞与.dat"), bytes);
    writeLegacySettings();

    const TMigrationReport report = MigrationReport(MigrateLegacyData());
    EXPECT_EQ(report.Outcome, TMigrationOutcome::DoneWithOmissions);
    EXPECT_TRUE(report.Text.endsWith(QStringLiteral("[令和02年給与･賞与.dat]\r　900 遅番 次郎（3月･夏期賞与）"))) << report.Text.toStdString();
}

TEST_F(LegacyMigrationTest, WithholdingFilesKeepTheRecordFormatOfTheirYear) {
    struct Case {
        const char* name;
        int recordSize;
        int kanaOffset;
    };
    const Case cases[] = {
        {"源泉徴収(平成27年).dat", 500, 84},
        {"源泉徴収(平成28年).dat", 1500, 117},
        {"源泉徴収(令和02年).dat", 1500, 117},
    };
    for (const Case& c : cases) writeFile(legacyDataFile(c.name), legacyWithholdingFile(c.recordSize, c.kanaOffset));
    writeLegacySettings();

    const TMigrationResult result = MigrateLegacyData();
    EXPECT_TRUE(result.Failures.isEmpty()) << result.Failures.join('\n').toStdString();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const QByteArray original = legacyWithholdingFile(c.recordSize, c.kanaOffset);
        const QByteArray image = readFile(converted(c.name));
        ASSERT_EQ(image.size(), 300 + 100 * c.recordSize);
        EXPECT_EQ(image.left(300 + 50 * c.recordSize), original.left(300 + 50 * c.recordSize));
        EXPECT_TRUE(isZero(image.mid(300 + 50 * c.recordSize)));
        EXPECT_EQ(readFile(legacyDataFile(c.name)), original);
    }
    ASSERT_EQ(result.DroppedWithholdingRecords.size(), 3 * 30);
    EXPECT_EQ(result.DroppedWithholdingRecords[0].Slot, 51);
    EXPECT_EQ(result.DroppedWithholdingRecords[0].Kana, QStringLiteral("ｶﾅ51"));
    const TMigrationReport report = MigrationReport(result);
    EXPECT_TRUE(report.Text.contains(QStringLiteral("[源泉徴収(平成27年).dat]\r　51人目 ｶﾅ51\r")));
    EXPECT_TRUE(report.Text.contains(QStringLiteral("　80人目 ｶﾅ80")));
}

TEST_F(LegacyMigrationTest, EmptyWithholdingRecordsBeyondFiftyAreNotNamed) {
    QByteArray bytes(300 + 80 * 1500, '\0');
    bytes[300] = 3;  // something in record 1 only
    writeFile(legacyDataFile("源泉徴収(平成30年).dat"), bytes);
    writeLegacySettings();

    const TMigrationResult result = MigrateLegacyData();
    EXPECT_TRUE(result.DroppedWithholdingRecords.isEmpty());
    const TMigrationReport report = MigrationReport(result);
    EXPECT_EQ(report.Outcome, TMigrationOutcome::Done);
    EXPECT_EQ(report.Text, QStringLiteral("｢Quillet4｣のデータを移行しました。"));
}

TEST_F(LegacyMigrationTest, LogTemplateAndSettingsAreCopiedAsTheyAre) {
    const QByteArray log = cp932::encode(QStringLiteral("2015/04/01 09:00  Quillet4を起動\r\n"));
    const QByteArray employeeTemplate(700, '\x05');
    writeFile(legacyDataFile("システムログ.dat"), log);
    writeFile(legacyDataFile("社員情報.dat"), employeeTemplate);
    writeLegacySettings();

    const TMigrationResult result = MigrateLegacyData();
    EXPECT_TRUE(result.Failures.isEmpty()) << result.Failures.join('\n').toStdString();
    EXPECT_EQ(readFile(converted("システムログ.dat")), log);
    EXPECT_EQ(readFile(converted("社員情報.dat")), employeeTemplate);
    EXPECT_EQ(readFile(IniFilePath), LegacySettings);
}

// A damaged file of the earlier product is named with what is wrong and left out, as a restore leaves one out:
// nothing of it reaches the data folder, the other files are still taken over, and the takeover is finished
// (taking it over again would find the same fault).
TEST_F(LegacyMigrationTest, DamagedFilesAreNamedAndLeftOut) {
    QByteArray badMay = legacyYearFile(3);
    TPeriodHeader may{};
    const int mayHeader = LegacyHeader + LegacyBlock * 4;
    std::memcpy(&may, badMay.constData() + mayHeader, sizeof may);
    may.ScheduledDays = -1;
    std::memcpy(badMay.data() + mayHeader, &may, sizeof may);

    const struct {
        const char* what;
        const char* name;
        QByteArray bytes;
        QString reason;
    } cases[] = {
        {"a yearly file cut short", "平成26年給与･賞与.dat", legacyYearFile(10, 14),
         QStringLiteral("長さが1331808バイトで、｢Quillet4｣のデータの長さの1426928バイトと違います。")},
        {"a yearly file of this program's layout", "平成25年給与･賞与.dat", QByteArray(1782128, '\x01'),
         QStringLiteral("長さが1782128バイトで、｢Quillet4｣のデータの長さの1426928バイトと違います。")},
        {"a yearly file with a value no entry gives", "平成24年給与･賞与.dat", badMay,
         QStringLiteral("5月分給与の所定労働日数が-1で、0から99の範囲にありません。")},
        {"a withholding file cut short", "源泉徴収(平成27年).dat", QByteArray(300 + 80 * 500 - 1, '\0'),
         QStringLiteral("長さが40299バイトで、｢Quillet4｣のデータの長さの40300バイトと違います。")},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        FreshHome home;
        SetUp();
        writeFile(legacyDataFile(c.name), c.bytes);
        writeFile(legacyDataFile("平成27年給与･賞与.dat"), legacyYearFile(10));
        writeLegacySettings();
        ASSERT_TRUE(MarkTakeoverPending());

        const TMigrationResult result = MigrateLegacyData();
        EXPECT_TRUE(result.Failures.isEmpty()) << result.Failures.join('\n').toStdString();
        const QString line = QStringLiteral("ファイル[%1]：%2").arg(legacyDataFile(c.name), c.reason);
        EXPECT_EQ(result.Damaged, QStringList(line));
        EXPECT_EQ(QDir(DataFolder).entryList({QStringLiteral("*年).dat"), QStringLiteral("平成2[456]*")}, QDir::Files | QDir::Hidden),
                  QStringList());
        EXPECT_EQ(readFile(converted("平成27年給与･賞与.dat")).size(), 1782128);
        EXPECT_EQ(readFile(IniFilePath), LegacySettings);
        EXPECT_FALSE(TakeoverPending());

        const TMigrationReport report = MigrationReport(result);
        EXPECT_EQ(report.Outcome, TMigrationOutcome::DoneWithOmissions);
        EXPECT_EQ(report.Text, QStringLiteral("｢Quillet4｣のデータを移行しました。\r\r次のファイルは壊れているので移行していません。\r") + line);
    }
}

// The earlier product's settings file: copied as it is, left out when it is no text of a settings file, and a
// copy that fails keeps the takeover going later; without one the data files alone finish the takeover.
TEST_F(LegacyMigrationTest, SettingsFileOfTheEarlierProduct) {
    const struct {
        const char* what;
        std::function<void()> arrange;
        TMigrationOutcome outcome;
        QByteArray settingsAfter;  // empty: no settings file
        bool pendingAfter;
    } cases[] = {
        {"copied", writeLegacySettings, TMigrationOutcome::Done, LegacySettings, false},
        {"missing", [] {}, TMigrationOutcome::Done, QByteArray(), false},
        {"damaged", [] { writeFile(LegacySettingsFilePath(), "[Option]\r\nCorpName=x\x1A"); },
         TMigrationOutcome::DoneWithOmissions, QByteArray(), false},
        {"a folder", [] { ASSERT_TRUE(QDir().mkpath(LegacySettingsFilePath())); }, TMigrationOutcome::Failed, QByteArray(), true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        FreshHome home;
        SetUp();
        writeFile(legacyDataFile("システムログ.dat"), "log\r\n");
        c.arrange();
        ASSERT_TRUE(MarkTakeoverPending());

        const TMigrationResult result = MigrateLegacyData();
        EXPECT_EQ(readFile(converted("システムログ.dat")), QByteArray("log\r\n"));
        EXPECT_EQ(readFileIfExists(IniFilePath), c.settingsAfter);
        EXPECT_EQ(result.SettingsTakenOver, !c.settingsAfter.isEmpty());
        EXPECT_EQ(TakeoverPending(), c.pendingAfter);
        const TMigrationReport report = MigrationReport(result);
        EXPECT_EQ(report.Outcome, c.outcome);
        EXPECT_EQ(result.Damaged.size(), c.outcome == TMigrationOutcome::DoneWithOmissions ? 1 : 0);
        if (c.pendingAfter) {
            EXPECT_EQ(report.Text, QStringLiteral("｢Quillet4｣のデータの移行で、次のファイルを移行できませんでした。\r"
                                                  "設定ファイル[%1]をコピーできません。\r"
                                                  "移行できなかったファイルは、次の起動時にもう一度移行できます。")
                                       .arg(LegacySettingsFilePath()));
        } else {
            EXPECT_TRUE(report.Text.startsWith(QStringLiteral("｢Quillet4｣のデータを移行しました。")));
        }
    }
}

// Nothing of the earlier product on this computer: the takeover says so and ends, changing nothing.
TEST_F(LegacyMigrationTest, NothingOfTheEarlierProductEndsTheTakeover) {
    const struct {
        const char* what;
        std::function<void()> arrange;
    } cases[] = {
        {"no folder of the earlier product", [] { ASSERT_TRUE(QDir(QFileInfo(LegacySettingsFilePath()).path()).removeRecursively()); }},
        {"an empty data folder", [] {}},
        {"a data folder without data files", [] { writeFile(legacyDataFile("readme.txt"), "x"); }},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        FreshHome home;
        SetUp();
        c.arrange();
        ASSERT_TRUE(MarkTakeoverPending());

        const TMigrationResult result = MigrateLegacyData();
        EXPECT_TRUE(result.FoundNothing);
        EXPECT_FALSE(TakeoverPending());
        EXPECT_EQ(QDir(DataFolder).entryList(QDir::Files | QDir::Hidden), QStringList());
        EXPECT_FALSE(QFile::exists(IniFilePath));
        const TMigrationReport report = MigrationReport(result);
        EXPECT_EQ(report.Outcome, TMigrationOutcome::NothingFound);
        EXPECT_EQ(report.Text, QStringLiteral("｢Quillet4｣のデータ[%1/Korvane/Quillet4/]が見つからないので、データ移行を終了しました。")
                                   .arg(QDir::homePath()));
    }
}

// A settings file that holds settings made in this program (the password, the company name, the rates, the
// printer) is never replaced; one that holds only the window placement, which every close writes, is. The data
// files are taken over either way, and the takeover is finished.
TEST_F(LegacyMigrationTest, SettingsMadeInThisProgramAreKept) {
    const struct {
        const char* what;
        QByteArray settings;
        bool kept;
    } cases[] = {
        {"the window placement only", "[Window]\r\nState=wsNormal\r\nPos_X=10\r\n", false},
        {"a password", "[Window]\r\nState=wsNormal\r\n[Option]\r\nListFile=PBKDF2$1000$x$y\r\n", true},
        {"a company name", "[option]\r\nCorpName=株式会社一度\r\n", true},
        {"the rounding rates", "[Option]\r\nHasuuSik=2\r\n", true},
        {"a printer", "[PrintInfo]\r\nPrinter=PDF\r\n", true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        FreshHome home;
        SetUp();
        writeFile(legacyDataFile("平成27年給与･賞与.dat"), legacyYearFile(3));
        writeLegacySettings();
        writeFile(IniFilePath, c.settings);
        ASSERT_TRUE(MarkTakeoverPending());

        const TMigrationResult result = MigrateLegacyData();
        EXPECT_TRUE(result.Failures.isEmpty()) << result.Failures.join('\n').toStdString();
        EXPECT_EQ(readFile(IniFilePath), c.kept ? c.settings : LegacySettings);
        EXPECT_EQ(result.SettingsKept, c.kept);
        EXPECT_EQ(ReadPeriodBlock(converted("平成27年給与･賞与.dat"), 1)->Employees[3].Name.text(), legacyEmployeeName(3));
        EXPECT_FALSE(TakeoverPending());
        EXPECT_EQ(MigrationReport(result).Text.endsWith(
                      QStringLiteral("\r\r設定ファイルにはこのプログラムで設定した内容があるので、｢Quillet4｣の設定は移行していません。")),
                  c.kept);
    }
}

// A takeover that could not write a file (the disk full) is not finished: the next one takes over what is left,
// in place of an empty year made meanwhile, and leaves alone what it took over before and what holds data of
// this program.
TEST_F(LegacyMigrationTest, FailedTakeoverGoesOnLaterWithoutUndoingWhatItTookOver) {
    const QByteArray legacyLog = "2015/04/01 09:00  Quillet4を起動\r\n";
    writeFile(legacyDataFile("システムログ.dat"), legacyLog);
    writeFile(legacyDataFile("平成26年給与･賞与.dat"), legacyYearFile(3));
    writeFile(legacyDataFile("平成27年給与･賞与.dat"), legacyYearFile(4));
    writeFile(legacyDataFile("源泉徴収(平成27年).dat"), legacyWithholdingFile(500, 84));
    writeLegacySettings();
    ASSERT_TRUE(MarkTakeoverPending());
    {
        // Room for the log, the first yearly file and the mark's lists (in this order), not for the rest.
        const QScopedValueRollback full(Disk, DiskWithRoomFor(1782128 + 200));
        const TMigrationResult result = MigrateLegacyData();
        ASSERT_EQ(result.Failures.size(), 3) << result.Failures.join('\n').toStdString();
        EXPECT_TRUE(result.Failures[0].startsWith(QStringLiteral("ファイル[%1]に書き込めません。").arg(converted("平成27年給与･賞与.dat"))));
        EXPECT_EQ(MigrationReport(result).Outcome, TMigrationOutcome::Failed);
    }
    EXPECT_TRUE(TakeoverPending());
    EXPECT_EQ(readFile(converted("システムログ.dat")), legacyLog);
    EXPECT_FALSE(QFile::exists(converted("平成27年給与･賞与.dat")));
    EXPECT_FALSE(QFile::exists(IniFilePath));

    // Meanwhile the clerk worked in the file taken over, the start made an empty year in place of the one that
    // failed and logged itself, and the year-end program wrote its file of 平成27.
    QByteArray worked = readFile(converted("平成26年給与･賞与.dat"));
    worked[200000] = 'x';
    writeFile(converted("平成26年給与･賞与.dat"), worked);
    writeFile(converted("平成27年給与･賞与.dat"), QByteArray(1782128, '\0'));
    const QByteArray log = legacyLog + "2026/01/05 09:00  Pelmoraを起動\r\n";
    writeFile(converted("システムログ.dat"), log);
    const QByteArray withholding(300 + 100 * 500, '\x09');
    writeFile(converted("源泉徴収(平成27年).dat"), withholding);

    const TMigrationResult result = MigrateLegacyData();
    EXPECT_TRUE(result.Failures.isEmpty()) << result.Failures.join('\n').toStdString();
    EXPECT_EQ(readFile(converted("平成26年給与･賞与.dat")), worked);
    EXPECT_EQ(readFile(converted("システムログ.dat")), log);
    EXPECT_EQ(ReadPeriodBlock(converted("平成27年給与･賞与.dat"), 1)->Employees[4].Name.text(), legacyEmployeeName(4));
    EXPECT_EQ(readFile(converted("源泉徴収(平成27年).dat")), withholding);
    EXPECT_EQ(readFile(IniFilePath), LegacySettings);
    EXPECT_FALSE(TakeoverPending());
    const TMigrationReport report = MigrationReport(result);
    EXPECT_EQ(report.Outcome, TMigrationOutcome::DoneWithOmissions);
    EXPECT_EQ(report.Text, QStringLiteral("｢Quillet4｣のデータを移行しました。\r\r"
                                          "次のファイルはデータフォルダーにあるので、｢Quillet4｣の同じ名前のファイルは移行していません。\r"
                                          "ファイル[%1]")
                               .arg(converted("源泉徴収(平成27年).dat")));
}

TEST_F(LegacyMigrationTest, OffsetsOfTheEarlierBlocks) {
    EXPECT_EQ(LegacyPeriodOffset(0), 128);
    EXPECT_EQ(LegacyPeriodOffset(14), 128 + 14 * 95120);
}

// The data folder counts as made, and the takeover is not offered, once it holds a yearly file or the settings
// file exists; until then, or while a takeover offered is unfinished, it is offered.
TEST_F(LegacyMigrationTest, TakeoverIsOfferedUntilTheDataFolderIsMade) {
    const QString yearFile = DataFolder + QStringLiteral("令和08年給与･賞与.dat");
    const struct {
        const char* what;
        bool dataFolder;
        QStringList files;  // in the data folder
        bool settingsFile;
        bool offered;
    } cases[] = {
        {"no data folder", false, {}, false, true},
        {"an empty data folder", true, {}, false, true},
        {"a data folder with only the log", true, {QStringLiteral("システムログ.dat")}, false, true},
        {"a data folder with a yearly file", true, {yearFile}, false, false},
        {"an empty data folder beside the settings file", true, {}, true, false},
        {"no data folder beside the settings file", false, {}, true, true},
        {"a takeover unfinished", true, {yearFile, TakeoverPendingName}, true, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        QDir(DataFolder).removeRecursively();
        QFile::remove(IniFilePath);
        if (c.dataFolder) {
            ASSERT_TRUE(QDir().mkpath(DataFolder));
        }
        for (const QString& name : c.files) writeFile(QDir(DataFolder).filePath(name), QByteArray());
        if (c.settingsFile) writeFile(IniFilePath, "[Option]\r\n");
        EXPECT_EQ(TakeoverToOffer(), c.offered);
    }
}

}  // namespace
