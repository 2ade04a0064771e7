// Taking over the earlier product's data: its yearly files of 80 employees a period, its withholding files in
// the record format of their year, its log, template and settings file, and what the user is told.

#include "payroll/core/migration/legacy_migration.h"
#include "platform/core/cp932.h"
#include "shared/core/period_data.h"
#include "shared/core/settings_folder.h"
#include "shared/core/year_file.h"

#include "common/test_files.h"
#include "payroll/support/legacy_file_support.h"
#include "shared/core/program_data.h"

#include <QDir>
#include <QFile>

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
    EXPECT_TRUE(result.Ran);
    EXPECT_TRUE(result.Failures.isEmpty()) << result.Failures.join('\n').toStdString();
    EXPECT_EQ(readFile(converted("システムログ.dat")), log);
    EXPECT_EQ(readFile(converted("社員情報.dat")), employeeTemplate);
    EXPECT_EQ(readFile(IniFilePath), LegacySettings);
}

TEST_F(LegacyMigrationTest, ShortYearlyFileIsAFailureWithoutHalfAFileAndTheOthersStillGo) {
    writeFile(legacyDataFile("平成26年給与･賞与.dat"), legacyYearFile(10, 14));
    writeFile(legacyDataFile("平成27年給与･賞与.dat"), legacyYearFile(10));
    writeLegacySettings();

    const TMigrationResult result = MigrateLegacyData();
    EXPECT_FALSE(QFile::exists(converted("平成26年給与･賞与.dat")));
    EXPECT_TRUE(QDir(DataFolder).entryList(QDir::Files | QDir::Hidden).filter(QStringLiteral("平成26")).isEmpty());
    EXPECT_EQ(readFile(converted("平成27年給与･賞与.dat")).size(), 1782128);
    EXPECT_TRUE(QFile::exists(IniFilePath));

    const TMigrationReport report = MigrationReport(result);
    EXPECT_EQ(report.Outcome, TMigrationOutcome::Failed);
    EXPECT_FALSE(report.Text.contains(QStringLiteral("移行しました")));
    ASSERT_EQ(result.Failures.size(), 1);
    EXPECT_EQ(result.Failures[0], QStringLiteral("ファイル[%1]が壊れています（長さが足りません）。")
                                      .arg(legacyDataFile("平成26年給与･賞与.dat")));
    EXPECT_TRUE(report.Text.contains(result.Failures[0]));
}

TEST_F(LegacyMigrationTest, ShortWithholdingFileIsAFailure) {
    writeFile(legacyDataFile("源泉徴収(平成27年).dat"), QByteArray(300 + 80 * 500 - 1, '\0'));
    writeLegacySettings();

    const TMigrationResult result = MigrateLegacyData();
    EXPECT_EQ(result.Failures.size(), 1);
    EXPECT_FALSE(QFile::exists(converted("源泉徴収(平成27年).dat")));
    EXPECT_EQ(MigrationReport(result).Outcome, TMigrationOutcome::Failed);
}

TEST_F(LegacyMigrationTest, SettingsFileThatCannotBeCopiedGivesNoSuccessText) {
    struct Case {
        const char* what;
        std::function<void()> arrange;
    };
    const Case cases[] = {
        {"missing", [] {}},
        {"a folder", [] { ASSERT_TRUE(QDir().mkpath(LegacySettingsFilePath())); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        QDir(LegacySettingsFilePath()).removeRecursively();
        QFile::remove(IniFilePath);
        c.arrange();
        writeFile(legacyDataFile("システムログ.dat"), "log\r\n");

        const TMigrationResult result = MigrateLegacyData();
        EXPECT_TRUE(result.Ran);
        EXPECT_FALSE(QFile::exists(IniFilePath));
        EXPECT_EQ(readFile(converted("システムログ.dat")), QByteArray("log\r\n"));
        const TMigrationReport report = MigrationReport(result);
        EXPECT_EQ(report.Outcome, TMigrationOutcome::Failed);
        EXPECT_FALSE(report.Text.contains(QStringLiteral("移行しました")));
        EXPECT_TRUE(report.Text.contains(QStringLiteral("設定ファイル[%1]をコピーできません。").arg(LegacySettingsFilePath())));
    }
}

TEST_F(LegacyMigrationTest, MissingDataFolderOfTheEarlierProductIsReported) {
    ASSERT_TRUE(QDir(LegacyDataFolder()).removeRecursively());
    writeLegacySettings();

    const TMigrationResult result = MigrateLegacyData();
    EXPECT_EQ(result.Failures, QStringList(QStringLiteral("｢Quillet4｣のデータフォルダー[%1]が見つかりません。")
                                               .arg(LegacyDataFolder())));
    EXPECT_TRUE(QFile::exists(IniFilePath));
}

TEST_F(LegacyMigrationTest, NothingIsTakenOverWhenTheSettingsFileExists) {
    writeFile(IniFilePath, "[Option]\r\n");
    writeFile(legacyDataFile("平成27年給与･賞与.dat"), legacyYearFile(3));
    writeLegacySettings();

    const TMigrationResult result = MigrateLegacyData();
    EXPECT_FALSE(result.Ran);
    EXPECT_TRUE(QDir(DataFolder).entryList(QDir::Files).isEmpty());
    EXPECT_EQ(readFile(IniFilePath), QByteArray("[Option]\r\n"));
}

// A file of another layout than the earlier product's (here already of this system's 100 slots) is named and
// left alone; the others are still converted.
TEST_F(LegacyMigrationTest, FilesOfAnotherLayoutAreReportedNotConverted) {
    const QString yearFile = legacyDataFile("平成26年給与･賞与.dat");
    const QString withholding = legacyDataFile("源泉徴収(平成28年).dat");
    writeFile(yearFile, QByteArray(1782128, '\x01'));
    writeFile(withholding, QByteArray(300 + 100 * 1500, '\x02'));
    writeFile(legacyDataFile("平成27年給与･賞与.dat"), legacyYearFile(3));
    writeLegacySettings();

    const TMigrationResult result = MigrateLegacyData();
    const QString notOfThatLayout = QStringLiteral("ファイル[%1]は｢Quillet4｣のデータの形式ではない（長さが合わない）ので移行しませんでした。");
    EXPECT_EQ(result.Failures, (QStringList{notOfThatLayout.arg(yearFile), notOfThatLayout.arg(withholding)}));
    EXPECT_FALSE(QFile::exists(converted("平成26年給与･賞与.dat")));
    EXPECT_FALSE(QFile::exists(converted("源泉徴収(平成28年).dat")));
    EXPECT_EQ(readFile(converted("平成27年給与･賞与.dat")).size(), 1782128);
}

// A takeover cut short is pending: the next one converts what the data folder lacks and leaves what was
// converted (each file was written whole), and only the settings file makes it done.
TEST_F(LegacyMigrationTest, PendingTakeoverGoesOnWithWhatIsMissing) {
    writeFile(legacyDataFile("平成26年給与･賞与.dat"), legacyYearFile(3));
    writeFile(legacyDataFile("平成27年給与･賞与.dat"), legacyYearFile(4));
    writeLegacySettings();
    ASSERT_TRUE(MarkTakeoverPending());
    const QByteArray convertedBefore(1782128, '\x07');
    writeFile(converted("平成26年給与･賞与.dat"), convertedBefore);
    writeFile(IniFilePath, "[Window]\r\n");  // written by the start that was cut short

    const TMigrationResult result = MigrateLegacyData();
    EXPECT_TRUE(result.Ran);
    EXPECT_TRUE(result.Failures.isEmpty()) << result.Failures.join('\n').toStdString();
    EXPECT_EQ(readFile(converted("平成26年給与･賞与.dat")), convertedBefore);
    EXPECT_EQ(readFile(converted("平成27年給与･賞与.dat")).size(), 1782128);
    EXPECT_EQ(readFile(IniFilePath), LegacySettings);
    EXPECT_FALSE(TakeoverPending());
}

TEST_F(LegacyMigrationTest, TakeoverWithoutTheSettingsFileStaysPending) {
    writeFile(legacyDataFile("平成27年給与･賞与.dat"), legacyYearFile(4));
    ASSERT_TRUE(MarkTakeoverPending());
    MigrateLegacyData();
    EXPECT_TRUE(TakeoverPending());
    EXPECT_EQ(readFile(converted("平成27年給与･賞与.dat")).size(), 1782128);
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
