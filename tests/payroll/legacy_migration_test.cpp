// Taking over the earlier product's data: its yearly files of 80 employees a period, its withholding files in
// the record format of their year, its log, template and settings file, and what the user is told.

#include "payroll/fm_main.h"
#include "payroll/legacy_migration.h"
#include "platform/cp932.h"
#include "shared/period_data.h"
#include "shared/settings_folder.h"
#include "shared/year_file.h"

#include "common/scripted_messages.h"
#include "common/test_files.h"

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <gtest/gtest.h>

#include <cstring>
#include <functional>
#include <utility>

namespace {

// The earlier yearly file as it lies on disk: a 128-byte header, then 15 blocks of 95,120 bytes, each the
// period header (400), 80 employees (700 each), 80 attendance (200), 80 payment (148), 80 deduction records
// (136).
constexpr int LegacyHeader = 128;
// One block is the 400-byte period header plus 80 × (700 + 200 + 148 + 136) = 80 × 1184 bytes, so
// 400 + 94720 = 95120; the offsets below are relative to the start of a block.
constexpr int LegacyBlock = 95120;
constexpr int LegacyEmployees = 400;
// The attendance array starts after the header and the 80 employee records: 400 + 56000 = 56400;
// payments follow at 72400 and deductions at 84240.
constexpr int LegacyAttendance = 400 + 80 * 700;
constexpr int LegacyPayments = LegacyAttendance + 80 * 200;
constexpr int LegacyDeductions = LegacyPayments + 80 * 148;

// Copies a record's raw bytes into the image at offset; if the record would run past the end, the
// assertion fails the test and returns before anything is copied.
template <typename Record>
void put(QByteArray& bytes, int offset, const Record& record) {
    ASSERT_LE(offset + static_cast<int>(sizeof record), bytes.size());
    std::memcpy(bytes.data() + offset, &record, sizeof record);
}

// Pads to at least three digits, e.g. 7 gives "007" and 51 gives "051"; the width is a minimum, so
// 1000 stays "1000".
QString employeeCode(int n) {
    return QStringLiteral("%1").arg(n, 3, 10, QLatin1Char('0'));
}

QString employeeName(int n) {
    return QStringLiteral("社員%1").arg(n);
}

// An earlier yearly file with the employees 1..count in every period; the figures tell period and slot apart.
QByteArray legacyYearFile(int count, int blocks = 15) {
    // The image starts all zero, so every slot beyond count, and every byte a record leaves unset,
    // stays zero. That is what the empty-slot checks rely on.
    QByteArray bytes(LegacyHeader + blocks * LegacyBlock, '\0');
    TYearFileHeader header{};
    // A nonzero spare value and the bonus date make the header distinguishable from zeros, so
    // comparing the converted header with the original checks something.
    header.Spare = 1.5;
    // Period flags are indexed from 1, matching p in the loop below.
    for (int p = 1; p <= blocks; ++p) header.HasData[p] = true;
    header.BonusMonth[1] = 7;
    header.BonusDay[1] = 10;
    put(bytes, 0, header);
    for (int p = 1; p <= blocks; ++p) {
        // Period p's block begins after the 128-byte header and p - 1 earlier blocks; p = 3 gives
        // 128 + 2 × 95120 = 190368.
        const int base = LegacyHeader + LegacyBlock * (p - 1);
        TPeriodHeader company{};
        company.CompanyName.setText(QStringLiteral("株式会社テスト%1").arg(p));
        company.ScheduledDays = 20 + p;
        put(bytes, base, company);
        for (int i = 1; i <= count; ++i) {
            TEmployeeRecord employee{};
            employee.Id.setText(QStringLiteral("ID%1").arg(i, 3, 10, QLatin1Char('0')));
            employee.Code.setText(employeeCode(i));
            employee.Name.setText(employeeName(i));
            employee.Status = 1;
            // Each figure encodes period and slot: period 3, slot 12 gives basic pay 3012, work
            // days 3.12, total payment 300012 and income tax 42, so a record moved to the wrong
            // slot or period is caught.
            employee.BasicPay = 1000 * p + i;
            put(bytes, base + LegacyEmployees + 700 * (i - 1), employee);
            TAttendanceRecord attendance{};
            attendance.Value[atWorkDays] = p + i / 100.0;
            put(bytes, base + LegacyAttendance + 200 * (i - 1), attendance);
            TPaymentRecord payment{};
            payment.Amount[psTotal] = 100000 * p + i;
            payment.Manual[1] = true;
            put(bytes, base + LegacyPayments + 148 * (i - 1), payment);
            TDeductionRecord deduction{};
            deduction.Amount[dsIncomeTax] = 10 * p + i;
            put(bytes, base + LegacyDeductions + 136 * (i - 1), deduction);
        }
    }
    return bytes;
}

// An earlier withholding file: the 300-byte header and 80 records of recordSize bytes; record i is filled
// with the byte i and carries the reading "ｶﾅ<i>" at kanaOffset.
QByteArray legacyWithholdingFile(int recordSize, int kanaOffset) {
    // Every record slot up to 80 is filled, so the file is exactly as long as a complete earlier
    // withholding file.
    QByteArray bytes(300 + 80 * recordSize, '\0');
    const QByteArray address = cp932::encode(QStringLiteral("東京都千代田区"));
    // The header and each reading are stored as a length byte followed by CP932 bytes; the length
    // byte must stay below 256.
    bytes[0] = static_cast<char>(address.size());
    std::memcpy(bytes.data() + 1, address.constData(), static_cast<size_t>(address.size()));
    for (int i = 1; i <= 80; ++i) {
        char* record = bytes.data() + 300 + recordSize * (i - 1);
        // Filling record i with the byte value i makes each record nonzero and distinct, so a
        // record copied to another slot fails the byte comparison.
        std::memset(record, i, static_cast<size_t>(recordSize));
        const QByteArray kana = cp932::encode(QStringLiteral("ｶﾅ%1").arg(i));
        record[kanaOffset] = static_cast<char>(kana.size());
        std::memcpy(record + kanaOffset + 1, kana.constData(), static_cast<size_t>(kana.size()));
    }
    return bytes;
}

// Asserts inside this void helper end only the helper; the calling test keeps running and fails
// later on a missing or short file.
void writeFile(const QString& path, const QByteArray& bytes) {
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly)) << path.toStdString();
    ASSERT_EQ(file.write(bytes), bytes.size());
}

// An empty array counts as zero, because zero counted bytes equals its size of zero.
bool isZero(const QByteArray& bytes) {
    return bytes.count('\0') == bytes.size();
}

class LegacyMigrationTest : public ::testing::Test {
protected:
    void SetUp() override {
        // Held with no scripted answers only while the settings folder is prepared.
        ScriptedMessages none;
        ASSERT_TRUE(PrepareSettingsFolder());
        // DataFolder and SettingsFolder are shared globals; the converted files are expected under
        // Data/ inside the settings folder, and the earlier product's folder is created empty for
        // each test to fill.
        DataFolder = SettingsFolder + QStringLiteral("Data/");
        ASSERT_TRUE(QDir().mkpath(DataFolder));
        ASSERT_TRUE(QDir().mkpath(LegacyDataFolder()));
        DeriveEras();
    }

    static void DeriveEras() {
        EraNames[0] = QStringLiteral("平成");
        EraNames[1] = QStringLiteral("令和");
    }

    static QString legacy(const char* name) { return LegacyDataFolder() + QString::fromUtf8(name); }
    static QString converted(const char* name) { return DataFolder + QString::fromUtf8(name); }

    // The same settings text is compared byte for byte after migration to prove the copy is
    // unchanged.
    static void writeLegacySettings() { writeFile(LegacySettingsFilePath(), "[Option]\r\nCorpName=旧商事\r\n"); }

    FreshHome home_;
};

TEST_F(LegacyMigrationTest, SeventyEmployeesKeepTheFirstFiftyInEveryPeriodAndNameTheOthers) {
    // With 70 employees, slots 51 to 70 exist in every period but cannot be kept.
    const QByteArray original = legacyYearFile(70);
    writeFile(legacy("平成27年給与･賞与.dat"), original);
    writeLegacySettings();

    const TMigrationResult result = MigrateLegacyData();
    EXPECT_TRUE(result.Failures.isEmpty()) << result.Failures.join('\n').toStdString();

    const QString path = converted("平成27年給与･賞与.dat");
    const QByteArray image = readFile(path);
    // The converted file has 100 slots per period: 400 + 100 × 1184 = 118800 bytes per block, and
    // 128 + 15 × 118800 = 1782128.
    ASSERT_EQ(image.size(), 1782128);
    EXPECT_EQ(image.left(128), original.left(128));  // the header as it was
    for (int p = 1; p <= 15; ++p) {
        SCOPED_TRACE(p);
        const auto block = ReadPeriodBlock(path, p);
        EXPECT_EQ(block->Header.CompanyName.text(), QStringLiteral("株式会社テスト%1").arg(p));
        EXPECT_EQ(block->Header.ScheduledDays, 20 + p);
        for (int slot = 1; slot <= 50; ++slot) {
            EXPECT_EQ(block->Employees[slot].Code.text(), employeeCode(slot));
            EXPECT_EQ(block->Employees[slot].BasicPay, 1000 * p + slot);
            EXPECT_EQ(block->Attendance[slot].Value[atWorkDays], p + slot / 100.0);
            EXPECT_EQ(block->Payments[slot].Amount[psTotal], 100000 * p + slot);
            EXPECT_TRUE(block->Payments[slot].Manual[1]);
            EXPECT_EQ(block->Deductions[slot].Amount[dsIncomeTax], 10 * p + slot);
        }
        // Slots 51..100 of every array are empty.
        const int base = 128 + 118800 * (p - 1);
        // These are the converted block's offsets: employees at 400, attendance at 400 + 100 × 700
        // = 70400, payments at 90400 and deductions at 105200. Each pair starts at slot 51 and
        // covers 50 slots.
        for (auto [offset, size] : {std::pair{400 + 50 * 700, 50 * 700}, {70400 + 50 * 200, 50 * 200},
                                    {90400 + 50 * 148, 50 * 148}, {105200 + 50 * 136, 50 * 136}}) {
            EXPECT_TRUE(isZero(image.mid(base + offset, size))) << offset;
        }
    }
    EXPECT_EQ(readFile(legacy("平成27年給与･賞与.dat")), original);  // the earlier file is only read

    // Dropped employees are listed in slot order, and each names all 15 periods because each was
    // present in every block.
    ASSERT_EQ(result.DroppedEmployees.size(), 20);
    for (int i = 51; i <= 70; ++i) {
        const TDroppedEmployee& dropped = result.DroppedEmployees[i - 51];
        EXPECT_EQ(dropped.Code, employeeCode(i));
        EXPECT_EQ(dropped.Periods.size(), 15);
    }
    const TMigrationReport report = MigrationReport(result);
    EXPECT_EQ(report.Outcome, TMigrationOutcome::DoneWithOmissions);
    EXPECT_TRUE(report.Text.startsWith(QStringLiteral("｢Quillet4｣のデータを移行しました。\r")));
    EXPECT_TRUE(report.Text.contains(QStringLiteral("[平成27年給与･賞与.dat]")));
    for (int i = 1; i <= 70; ++i) {
        const QString person = employeeCode(i) + QLatin1Char(' ') + employeeName(i) + QStringLiteral("（");
        // Only the 20 dropped employees appear with a period list; the 50 kept ones must not be
        // named.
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
        // 700 × 50 puts this employee in slot 51, the first slot that conversion cannot keep.
        put(bytes, LegacyHeader + LegacyBlock * (p - 1) + LegacyEmployees + 700 * 50, late);
    }
    writeFile(legacy("令和02年給与･賞与.dat"), bytes);
    writeLegacySettings();

    const TMigrationReport report = MigrationReport(MigrateLegacyData());
    EXPECT_EQ(report.Outcome, TMigrationOutcome::DoneWithOmissions);
    // Only one employee is dropped, and only in two periods, so the report ends with that file's
    // heading and one line naming just those periods.
    EXPECT_TRUE(report.Text.endsWith(QStringLiteral("[令和02年給与･賞与.dat]\r　900 遅番 次郎（3月･夏期賞与）"))) << report.Text.toStdString();
}

TEST_F(LegacyMigrationTest, WithholdingFilesKeepTheRecordFormatOfTheirYear) {
    struct Case {
        const char* name;
        int recordSize;
        int kanaOffset;
    };
    // The record size and the offset of the reading follow the year in the file name: the first
    // year shown uses 500-byte records with the reading at 84, and the two later years use 1500
    // bytes with the reading at 117.
    const Case cases[] = {
        {"源泉徴収(平成27年).dat", 500, 84},
        {"源泉徴収(平成28年).dat", 1500, 117},
        {"源泉徴収(令和02年).dat", 1500, 117},
    };
    for (const Case& c : cases) writeFile(legacy(c.name), legacyWithholdingFile(c.recordSize, c.kanaOffset));
    writeLegacySettings();

    const TMigrationResult result = MigrateLegacyData();
    EXPECT_TRUE(result.Failures.isEmpty()) << result.Failures.join('\n').toStdString();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const QByteArray original = legacyWithholdingFile(c.recordSize, c.kanaOffset);
        const QByteArray image = readFile(converted(c.name));
        // As with the yearly files, the converted withholding file has 100 record slots; the
        // header and records 1 to 50 are copied unchanged and the rest stays zero.
        ASSERT_EQ(image.size(), 300 + 100 * c.recordSize);
        EXPECT_EQ(image.left(300 + 50 * c.recordSize), original.left(300 + 50 * c.recordSize));
        EXPECT_TRUE(isZero(image.mid(300 + 50 * c.recordSize)));
        EXPECT_EQ(readFile(legacy(c.name)), original);
    }
    // Records 51 to 80 of each of the three files are nonempty because of the byte fill, so 3 × 30
    // = 90 are reported, starting with slot 51 of the first case.
    ASSERT_EQ(result.DroppedWithholdingRecords.size(), 3 * 30);
    EXPECT_EQ(result.DroppedWithholdingRecords[0].Slot, 51);
    EXPECT_EQ(result.DroppedWithholdingRecords[0].Kana, QStringLiteral("ｶﾅ51"));
    const TMigrationReport report = MigrationReport(result);
    EXPECT_TRUE(report.Text.contains(QStringLiteral("[源泉徴収(平成27年).dat]\r　51人目 ｶﾅ51\r")));
    EXPECT_TRUE(report.Text.contains(QStringLiteral("　80人目 ｶﾅ80")));
}

TEST_F(LegacyMigrationTest, EmptyWithholdingRecordsBeyondFiftyAreNotNamed) {
    QByteArray bytes(300 + 80 * 1500, '\0');
    // Records 51 to 80 are all zero here, so none of them counts as dropped, and the report is
    // only the success sentence.
    bytes[300] = 3;  // something in record 1 only
    writeFile(legacy("源泉徴収(平成30年).dat"), bytes);
    writeLegacySettings();

    const TMigrationResult result = MigrateLegacyData();
    EXPECT_TRUE(result.DroppedWithholdingRecords.isEmpty());
    const TMigrationReport report = MigrationReport(result);
    EXPECT_EQ(report.Outcome, TMigrationOutcome::Done);
    EXPECT_EQ(report.Text, QStringLiteral("｢Quillet4｣のデータを移行しました。"));
}

TEST_F(LegacyMigrationTest, LogTemplateAndSettingsAreCopiedAsTheyAre) {
    const QByteArray log = cp932::encode(QStringLiteral("2015/04/01 09:00  Quillet4を起動\r\n"));
    // The template is a single 700-byte employee record and must come over unchanged, not resized
    // like the yearly files.
    const QByteArray employeeTemplate(700, '\x05');
    writeFile(legacy("システムログ.dat"), log);
    writeFile(legacy("社員情報.dat"), employeeTemplate);
    writeLegacySettings();

    const TMigrationResult result = MigrateLegacyData();
    EXPECT_TRUE(result.Ran);
    EXPECT_TRUE(result.Failures.isEmpty()) << result.Failures.join('\n').toStdString();
    EXPECT_EQ(readFile(converted("システムログ.dat")), log);
    EXPECT_EQ(readFile(converted("社員情報.dat")), employeeTemplate);
    EXPECT_EQ(readFile(IniFilePath), QByteArray("[Option]\r\nCorpName=旧商事\r\n"));
}

TEST_F(LegacyMigrationTest, ShortYearlyFileIsAFailureWithoutHalfAFileAndTheOthersStillGo) {
    // Passing 14 blocks makes the file one block (95120 bytes) shorter than a complete one.
    writeFile(legacy("平成26年給与･賞与.dat"), legacyYearFile(10, 14));
    writeFile(legacy("平成27年給与･賞与.dat"), legacyYearFile(10));
    writeLegacySettings();

    const TMigrationResult result = MigrateLegacyData();
    EXPECT_FALSE(QFile::exists(converted("平成26年給与･賞与.dat")));
    // Hidden files are listed too, so a leftover partial or temporary file for the short year
    // would also fail the test.
    EXPECT_TRUE(QDir(DataFolder).entryList(QDir::Files | QDir::Hidden).filter(QStringLiteral("平成26")).isEmpty());
    EXPECT_EQ(readFile(converted("平成27年給与･賞与.dat")).size(), 1782128);
    // One broken yearly file does not stop the other year or the settings copy, but the outcome is
    // still Failed and the success sentence is withheld.
    EXPECT_TRUE(QFile::exists(IniFilePath));

    const TMigrationReport report = MigrationReport(result);
    EXPECT_EQ(report.Outcome, TMigrationOutcome::Failed);
    EXPECT_FALSE(report.Text.contains(QStringLiteral("移行しました")));
    ASSERT_EQ(result.Failures.size(), 1);
    EXPECT_EQ(result.Failures[0], QStringLiteral("ファイル[%1]が壊れています（長さが足りません）。")
                                      .arg(legacy("平成26年給与･賞与.dat")));
    EXPECT_TRUE(report.Text.contains(result.Failures[0]));
}

TEST_F(LegacyMigrationTest, ShortWithholdingFileIsAFailure) {
    // One byte short of 300 header bytes plus 80 records of 500 bytes is enough to reject the
    // file.
    writeFile(legacy("源泉徴収(平成27年).dat"), QByteArray(300 + 80 * 500 - 1, '\0'));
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
    // Both cases make the settings file uncopyable: it is either absent or a directory that stands
    // where the file should be.
    const Case cases[] = {
        {"missing", [] {}},
        {"a folder", [] { ASSERT_TRUE(QDir().mkpath(LegacySettingsFilePath())); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Both paths are reset on every pass because the previous case may have left a directory
        // or a settings file behind.
        QDir(LegacySettingsFilePath()).removeRecursively();
        QFile::remove(IniFilePath);
        c.arrange();
        writeFile(legacy("システムログ.dat"), "log\r\n");

        const TMigrationResult result = MigrateLegacyData();
        EXPECT_TRUE(result.Ran);
        EXPECT_FALSE(QFile::exists(IniFilePath));
        // The other files are still taken over even though the settings copy fails.
        EXPECT_EQ(readFile(converted("システムログ.dat")), QByteArray("log\r\n"));
        const TMigrationReport report = MigrationReport(result);
        EXPECT_EQ(report.Outcome, TMigrationOutcome::Failed);
        EXPECT_FALSE(report.Text.contains(QStringLiteral("移行しました")));
        EXPECT_TRUE(report.Text.contains(QStringLiteral("設定ファイル[%1]をコピーできません。").arg(LegacySettingsFilePath())));
    }
}

TEST_F(LegacyMigrationTest, MissingDataFolderOfTheEarlierProductIsReported) {
    // Without the earlier data folder, only that one failure is reported, and the settings file is
    // still copied.
    ASSERT_TRUE(QDir(LegacyDataFolder()).removeRecursively());
    writeLegacySettings();

    const TMigrationResult result = MigrateLegacyData();
    EXPECT_EQ(result.Failures, QStringList(QStringLiteral("｢Quillet4｣のデータフォルダー[%1]が見つかりません。")
                                               .arg(LegacyDataFolder())));
    EXPECT_TRUE(QFile::exists(IniFilePath));
}

TEST_F(LegacyMigrationTest, NothingIsTakenOverWhenTheSettingsFileExists) {
    // An existing settings file means the takeover has already run or is not wanted, so nothing is
    // converted and the file keeps its contents.
    writeFile(IniFilePath, "[Option]\r\n");
    writeFile(legacy("平成27年給与･賞与.dat"), legacyYearFile(3));
    writeLegacySettings();

    const TMigrationResult result = MigrateLegacyData();
    EXPECT_FALSE(result.Ran);
    EXPECT_TRUE(QDir(DataFolder).entryList(QDir::Files).isEmpty());
    EXPECT_EQ(readFile(IniFilePath), QByteArray("[Option]\r\n"));
}

TEST_F(LegacyMigrationTest, OffsetsOfTheEarlierBlocks) {
    // The block index counts from 0 here, unlike the 1-based periods used by the builders above.
    EXPECT_EQ(LegacyPeriodOffset(0), 128);
    EXPECT_EQ(LegacyPeriodOffset(14), 128 + 14 * 95120);
}

// ---- the offer at the first start ----

class LegacyMigrationWindowTest : public LegacyMigrationTest {
protected:
    void SetUp() override {
        LegacyMigrationTest::SetUp();
        // The scripted message windows must not end the application when they close.
        QApplication::setQuitOnLastWindowClosed(false);
        // Removing the data folder makes the window treat this as the first start, which is when
        // the takeover is offered.
        ASSERT_TRUE(QDir(DataFolder).removeRecursively());  // the start that creates the data folder
    }
};

TEST_F(LegacyMigrationWindowTest, YesTakesTheDataOverAndSaysSo) {
    writeFile(legacy("平成27年給与･賞与.dat"), legacyYearFile(5));
    writeLegacySettings();

    // The first answer accepts the offer and the second acknowledges the result, so exactly two
    // messages are expected.
    ScriptedMessages messages({mrYes, mrOk});
    TfmMain window(QStringLiteral(TAVENOR_TEST_PROGRAM_DIR));
    ASSERT_EQ(messages.texts().size(), 2);
    EXPECT_EQ(messages.texts()[1], QStringLiteral("｢Quillet4｣のデータを移行しました。"));
    EXPECT_EQ(messages.requests()[1].type, mtInformation);
    EXPECT_EQ(ReadPeriodBlock(converted("平成27年給与･賞与.dat"), 1)->Employees[5].Name.text(), employeeName(5));
    EXPECT_EQ(readFile(IniFilePath), QByteArray("[Option]\r\nCorpName=旧商事\r\n"));
    // The current year's file exists, so it was made after the takeover and was not overwritten by
    // it.
    EXPECT_TRUE(QFile::exists(CurrentSel.Path));  // the current year's file is made after the takeover
}

TEST_F(LegacyMigrationWindowTest, FailureIsShownAsAnError) {
    // A 1000-byte yearly file is far too short, and no earlier settings file is written, so the
    // error text names both the yearly file and the settings file.
    writeFile(legacy("平成27年給与･賞与.dat"), QByteArray(1000, '\0'));

    ScriptedMessages messages({mrYes, mrOk});
    TfmMain window(QStringLiteral(TAVENOR_TEST_PROGRAM_DIR));
    ASSERT_EQ(messages.texts().size(), 2);
    EXPECT_EQ(messages.requests()[1].type, mtError);
    EXPECT_TRUE(messages.texts()[1].contains(QStringLiteral("平成27年給与･賞与.dat")));
    EXPECT_TRUE(messages.texts()[1].contains(QStringLiteral("QuilletPrint.ini")));
}

TEST_F(LegacyMigrationWindowTest, NoTakesNothingOver) {
    writeFile(legacy("平成27年給与･賞与.dat"), legacyYearFile(5));
    writeLegacySettings();

    // Declining the offer shows only the question; no data folder files or settings file are
    // written.
    ScriptedMessages messages({mrNo});
    TfmMain window(QStringLiteral(TAVENOR_TEST_PROGRAM_DIR));
    EXPECT_EQ(messages.texts().size(), 1);
    EXPECT_FALSE(QFile::exists(converted("平成27年給与･賞与.dat")));
    EXPECT_FALSE(QFile::exists(IniFilePath));
}

}  // namespace
