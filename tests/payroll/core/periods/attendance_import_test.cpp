// The attendance import: the columns and the slots they fill, the remaining paid leave, which employee a line
// reaches, and lines that cannot be read (nothing is taken then).

#include "payroll/core/periods/attendance_import.h"
#include "platform/core/cp932.h"
#include "shared/core/period_data.h"
#include "shared/core/settings_folder.h"

#include "common/test_files.h"
#include "payroll/support/attendance_csv_support.h"
#include "shared/core/program_data.h"

#include <QDir>

#include <gtest/gtest.h>

#include <cstring>

namespace {

// Each test gets its own home from home_, a prepared settings folder and program data, and an open
// month whose employee and attendance records are in place before any CSV is read.
class AttendanceImportTest : public ::testing::Test {
protected:
    void SetUp() override {
        QStringList refusal;
        ASSERT_TRUE(PrepareSettingsFolder(refusal));
        SetUpProgramData();
        ASSERT_TRUE(QDir().mkpath(DataFolder));
        // Opening the month here gives slot 2 the code 002 and leaves the attendance figures at
        // -1; the later checks that a slot still holds -1 rely on that, since -1 means no line
        // reached it.
        openImportMonth();
    }

    FreshHome home_;
};

// The 13 figures after the code land in slots 1 to 5 and 7 to 14, so slots 0 and 6 keep the
// month's scheduled 21 days and 168 hours. Times are turned into hours: 7:30 becomes 7.5 and 0:45
// becomes 0.75.
TEST_F(AttendanceImportTest, ColumnsFillTheirSlotsAndTheScheduledFiguresStay) {
    const TAttendanceImport import =
        ReadAttendanceCsv(attendanceCsv({QStringLiteral("002,18,1,2,3,4,7:30,5.25,6,7,8,9,0:45,11.5")}));
    ASSERT_TRUE(import.Errors.isEmpty()) << import.Errors.join('\n').toStdString();
    EXPECT_EQ(ApplyAttendanceImport(import), 1);

    const double expected[15] = {21, 18, 1, 2, 3, 4, 168, 7.5, 5.25, 6, 7, 8, 9, 0.75, 11.5};
    for (int slot = 0; slot < 15; ++slot) EXPECT_EQ(Attendance[2].Value[slot], expected[slot]) << slot;
    // Slot 1 had no line, so its work days stay at the month's -1: the import writes only the
    // slots its lines reach.
    EXPECT_EQ(Attendance[1].Value[atWorkDays], -1);
}

TEST_F(AttendanceImportTest, RemainingPaidLeave) {
    struct Case {
        const char* line;
        int slot;
        double left;
    };
    // An empty or missing 14th column is worked out from April, 10 less the 3 days taken now
    // giving 7 for slot 1; slot 2 has nothing in April and gets 0; a figure that is given, 0
    // included, is taken as it is.
    const Case cases[] = {
        {"001,20,3,0,0,0,160,0,0,0,0,0,0,", 1, 7},       // empty: April's 10 less the 3 taken now
        {"001,20,3,0,0,0,160,0,0,0,0,0,0", 1, 7},        // left out: the same
        {"002,20,3,0,0,0,160,0,0,0,0,0,0,", 2, 0},       // nothing in April to go by
        {"001,20,3,0,0,0,160,0,0,0,0,0,0,12.5", 1, 12.5},  // given
        {"001,20,3,0,0,0,160,0,0,0,0,0,0,0", 1, 0},      // given as 0
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.line);
        // Seeding -5 first makes every expected value differ from what was there, so each case
        // proves the import wrote the remaining leave.
        Attendance[c.slot].Value[atPaidLeaveLeft] = -5;
        const TAttendanceImport import = ReadAttendanceCsv(attendanceCsv({QString::fromUtf8(c.line)}));
        ASSERT_TRUE(import.Errors.isEmpty()) << import.Errors.join('\n').toStdString();
        EXPECT_EQ(ApplyAttendanceImport(import), 1);
        EXPECT_EQ(Attendance[c.slot].Value[atPaidLeaveLeft], c.left);
    }
}

TEST_F(AttendanceImportTest, HeaderOnlyImportsNothing) {
    // Three inputs: the helper's CSV with no lines, the header alone in CP932, and no bytes at
    // all; none gives an error, an unknown code or a count above 0.
    for (const QByteArray& bytes : {attendanceCsv({}), cp932::encode(AttendanceCsvHeader), QByteArray()}) {
        const TAttendanceImport import = ReadAttendanceCsv(bytes);
        EXPECT_TRUE(import.Errors.isEmpty());
        EXPECT_TRUE(import.UnknownCodes.isEmpty());
        EXPECT_EQ(ApplyAttendanceImport(import), 0);
    }
    // A count of zero still gives the whole sentence.
    EXPECT_EQ(ImportedCountText(0), QStringLiteral("0名の勤怠データをインポートしました。"));
}

TEST_F(AttendanceImportTest, WhichEmployeeALineReaches) {
    const TAttendanceImport import = ReadAttendanceCsv(attendanceCsv({
        QStringLiteral("001,11,0,0,0,0,0,0,0,0,0,0,0,0"),  // slots 1 and 3 share the code: slot 1 only
        QStringLiteral(",12,0,0,0,0,0,0,0,0,0,0,0,0"),     // no code: never slot 4, who has none either
        QStringLiteral("999,13,0,0,0,0,0,0,0,0,0,0,0,0"),  // nobody
        QString(),                                          // an empty line
        QStringLiteral("\"002\",14,0,0,0,0,0,0,0,0,0,0,0,0"),
    }));
    ASSERT_TRUE(import.Errors.isEmpty()) << import.Errors.join('\n').toStdString();
    // Only 999 is unknown. The line without a code and the empty line add nothing to UnknownCodes,
    // and the quoted "002" matches slot 2 once its quotes are taken off.
    EXPECT_EQ(import.UnknownCodes, QStringList(QStringLiteral("999")));
    EXPECT_EQ(UnknownEmployeeCodeText(QStringLiteral("999")), QStringLiteral("社員コードが[999]の社員データは存在しません。"));
    // Two lines are applied, 001 to slot 1 and "002" to slot 2; slot 3, which shares 001, and slot
    // 4, which has no code, stay at -1.
    EXPECT_EQ(ApplyAttendanceImport(import), 2);
    EXPECT_EQ(Attendance[1].Value[atWorkDays], 11);
    EXPECT_EQ(Attendance[2].Value[atWorkDays], 14);
    EXPECT_EQ(Attendance[3].Value[atWorkDays], -1);
    EXPECT_EQ(Attendance[4].Value[atWorkDays], -1);
}

TEST_F(AttendanceImportTest, SearchStopsAtTheFirstFreeSlot) {
    // Zeroing slot 2 makes it the first free slot, so the search ends there, and 003, given to
    // slot 3 beyond it, is reported as unknown.
    std::memset(&Employees[2], 0, sizeof(TEmployeeRecord));  // slot 2 free: slots 3 and 4 are not looked at
    Employees[3].Code.setText(QStringLiteral("003"));
    const TAttendanceImport import = ReadAttendanceCsv(attendanceCsv({QStringLiteral("003,11,0,0,0,0,0,0,0,0,0,0,0,0")}));
    EXPECT_EQ(import.UnknownCodes, QStringList(QStringLiteral("003")));
}

TEST_F(AttendanceImportTest, ABrokenLineIsNamedAndNothingIsTaken) {
    struct Case {
        const char* what;
        QByteArray line;
        const char* error;
    };
    const QByteArray good = "002,1,0,0,0,0,0,0,0,0,0,0,0,0";
    // Columns are counted from 1 with the code as column 1, so the 8th field is 8列目. The
    // unknown-code case shows figures are checked even when the code matches nobody, and the
    // limits are two digits for days, three for hours, and 59 for minutes.
    const Case cases[] = {
        {"not CP932", QByteArray("001,1,0,0,0,0,0,0,0,0,0,0,0,\x82"), "シフトJISの文字として読めない部分があります。"},
        {"16 columns", "001,1,0,0,0,0,0,0,0,0,0,0,0,0,0,0", "項目の数が正しくありません。"},
        {"15 columns and a comma", "001,1,0,0,0,0,0,0,0,0,0,0,0,0,,", "項目の数が正しくありません。"},
        {"an open quote", "001,\"1,0,0,0,0,0,0,0,0,0,0,0,0", "引用符(\")の閉じ方が正しくありません。"},
        {"text after a closing quote", "001,\"1\"2,0,0,0,0,0,0,0,0,0,0,0,0", "引用符(\")の閉じ方が正しくありません。"},
        {"a control character for a code", "\x01", "社員コードに制御文字が含まれています。"},
        {"a control character in a code", "0\x1f""01,1,0,0,0,0,0,0,0,0,0,0,0,0", "社員コードに制御文字が含まれています。"},
        {"not a number", "001,1,0,0,0,0,0,1-2,0,0,0,0,0,0", "8列目の[1-2]は数値ではありません。"},
        {"an unknown code's number", "999,1,0,0,0,0,0,0,0,0,0,0,0,1-2", "14列目の[1-2]は数値ではありません。"},
        {"a second point", "001,1.2.3,0,0,0,0,0,0,0,0,0,0,0,0", "2列目の[1.2.3]は数値ではありません。"},
        {"a second sign", "001,1,0,+-2,0,0,0,0,0,0,0,0,0,0", "4列目の[+-2]は数値ではありません。"},
        {"a second colon", "001,1,0,0,0,0,7:30:00,0,0,0,0,0,0,0", "7列目の[7:30:00]は数値ではありません。"},
        {"negative days", "001,-3,0,0,0,0,0,0,0,0,0,0,0,0", "2列目の[-3]はマイナスの値です。"},
        {"negative hours", "001,1,0,0,0,0,0,-0:30,0,0,0,0,0,0", "8列目の[-0:30]はマイナスの値です。"},
        {"days of three digits", "001,100,0,0,0,0,0,0,0,0,0,0,0,0", "2列目の[100]: 入力した数値が上限を超えました。"},
        {"hours of four digits", "001,1,0,0,0,0,1000,0,0,0,0,0,0,0", "7列目の[1000]: 入力した数値が上限を超えました。"},
        {"32 digits", "001,1,0,0,0,0,0,0,0,0,0,0,99999999999999999999999999999999,0",
         "13列目の[99999999999999999999999999999999]: 入力した数値が上限を超えました。"},
        {"minutes above 59", "001,1,0,0,0,0,7:75,0,0,0,0,0,0,0", "7列目の[7:75]: 分の入力が59を超えています。"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // The broken line always stands third, after the header and one good line, so every error
        // names 3行目. The good lines around it show that one error stops the whole import, and slot
        // 2 stays at -1.
        const QByteArray bytes = cp932::encode(AttendanceCsvHeader) + "\r\n" + good + "\r\n" + c.line + "\r\n" + good + "\r\n";
        const TAttendanceImport import = ReadAttendanceCsv(bytes);
        EXPECT_EQ(import.Errors, QStringList(QStringLiteral("3行目: ") + QString::fromUtf8(c.error)));
        EXPECT_EQ(ApplyAttendanceImport(import), 0);
        EXPECT_EQ(Attendance[2].Value[atWorkDays], -1);
    }
}

// Twelve bad lines give twelve errors. The text split on \r has 12 parts: a heading, the first ten
// lines (2行目 to 11行目), and a count of the remaining 2.
TEST_F(AttendanceImportTest, ErrorMessageNamesTheFirstTenLinesAndCountsTheRest) {
    QStringList lines;
    for (int i = 0; i < 12; ++i) lines << QStringLiteral("001,x");
    const TAttendanceImport import = ReadAttendanceCsv(attendanceCsv(lines));
    ASSERT_EQ(import.Errors.size(), 12);
    const QStringList shown = AttendanceReadErrorText(import).split(QLatin1Char('\r'));
    ASSERT_EQ(shown.size(), 12);
    EXPECT_EQ(shown[0], QStringLiteral("勤怠データファイルを読み込めませんでした。勤怠データはインポートしていません。"));
    EXPECT_EQ(shown[1], QStringLiteral("2行目: 2列目の[x]は数値ではありません。"));
    EXPECT_EQ(shown[10], QStringLiteral("11行目: 2列目の[x]は数値ではありません。"));
    EXPECT_EQ(shown[11], QStringLiteral("ほかに2行読み込めません。"));
}

TEST_F(AttendanceImportTest, FileThatCannotBeOpenedIsAnError) {
    // A path that does not exist gives one error naming the file, not an empty import.
    const TAttendanceImport import = ReadAttendanceFile(DataFolder + QStringLiteral("無い.csv"));
    ASSERT_EQ(import.Errors.size(), 1);
    EXPECT_TRUE(import.Errors[0].startsWith(QStringLiteral("ファイル[%1無い.csv]を読み込めません。").arg(DataFolder)));
}

TEST_F(AttendanceImportTest, LinesEndingInLineFeedOnlyAreReadToo) {
    // The header ends with a line feed only and the last line has no ending, yet the line is still
    // read.
    const QByteArray bytes = cp932::encode(AttendanceCsvHeader) + "\n002,5,0,0,0,0,0,0,0,0,0,0,0,0";
    const TAttendanceImport import = ReadAttendanceCsv(bytes);
    ASSERT_TRUE(import.Errors.isEmpty());
    EXPECT_EQ(ApplyAttendanceImport(import), 1);
    EXPECT_EQ(Attendance[2].Value[atWorkDays], 5);
}

// Up to 15 fields are taken; the columns a line leaves out are empty, so their figures are 0 and 有休残日数 is
// worked out from the previous period.
TEST_F(AttendanceImportTest, ALineMayLeaveOutColumnsOrEndWithAComma) {
    struct Case {
        const char* line;
        double workDays;
        double lateness;  // 遅刻早退時間, column 13
        double left;
    };
    // Fields past the 15th are not read, and columns a line leaves out count as 0. The remaining
    // leave then comes from April as in RemainingPaidLeave: 10 less 3 taken is 7, and with the
    // code alone nothing is taken, so 10 stays.
    const Case cases[] = {
        {"001,20,3,0,0,0,160,0,0,0,0,0,0:30,4,", 20, 0.5, 4},   // 14 columns and a comma: 15 fields
        {"001,20,3,0,0,0,160,0,0,0,0,0,0:30,4,x", 20, 0.5, 4},  // a 15th field is not read
        {"001,20,3,0,0,0,160,0,0,0,0,0,0:30", 20, 0.5, 7},      // 13 columns
        {"001,20,3", 20, 0, 7},                                 // three columns
        {"001,20,3,", 20, 0, 7},
        {"001", 0, 0, 10},                                      // the code alone
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.line);
        // Seeding -5 shows that a lateness column left out is written as 0, not left as it was.
        Attendance[1].Value[atLatenessHours] = -5;
        const TAttendanceImport import = ReadAttendanceCsv(attendanceCsv({QString::fromUtf8(c.line)}));
        ASSERT_TRUE(import.Errors.isEmpty()) << import.Errors.join('\n').toStdString();
        EXPECT_EQ(ApplyAttendanceImport(import), 1);
        EXPECT_EQ(Attendance[1].Value[atWorkDays], c.workDays);
        EXPECT_EQ(Attendance[1].Value[atLatenessHours], c.lateness);
        EXPECT_EQ(Attendance[1].Value[atPaidLeaveLeft], c.left);
    }
}

// The largest figures the grid takes are taken; 有休残日数 may be negative, as the grid works it out.
TEST_F(AttendanceImportTest, FiguresUpToTheGridsLimitsAreTaken) {
    // The upper limits are 99.99 days, 999:59 hours, 999.99 hours, and 999 for a count; -2.5 shows
    // the remaining leave alone may be negative.
    const TAttendanceImport import =
        ReadAttendanceCsv(attendanceCsv({QStringLiteral("002,99.99,0,0,0,0,999:59,999.99,0,0,0,999,0,-2.5")}));
    ASSERT_TRUE(import.Errors.isEmpty()) << import.Errors.join('\n').toStdString();
    EXPECT_EQ(ApplyAttendanceImport(import), 1);
    EXPECT_EQ(Attendance[2].Value[atWorkDays], 99.99);
    // EXPECT_NEAR is used here because 59/60 has no exact binary value.
    EXPECT_NEAR(Attendance[2].Value[atWorkedHours], 999 + 59.0 / 60, 1e-9);
    EXPECT_EQ(Attendance[2].Value[atNormalOvertime], 999.99);
    EXPECT_EQ(Attendance[2].Value[atLatenessCount], 999);
    EXPECT_EQ(Attendance[2].Value[atPaidLeaveLeft], -2.5);
}

// Decimals beyond the grid's two places are cut as the grid cuts them when typed, in days, hours and the
// remaining leave alike.
TEST_F(AttendanceImportTest, FiguresKeepOnlyTheDecimalsTheGridKeeps) {
    // Extra decimals are cut, not rounded: 20.259 becomes 20.25, 160.999 becomes 160.99 rather
    // than 161, and -1.005 is cut toward zero to -1.0.
    const TAttendanceImport import =
        ReadAttendanceCsv(attendanceCsv({QStringLiteral("002,20.259,0,0,0,0,160.999,0,0,0,0,0,0,-1.005")}));
    ASSERT_TRUE(import.Errors.isEmpty()) << import.Errors.join('\n').toStdString();
    EXPECT_EQ(ApplyAttendanceImport(import), 1);
    EXPECT_EQ(Attendance[2].Value[atWorkDays], 20.25);
    EXPECT_EQ(Attendance[2].Value[atWorkedHours], 160.99);
    EXPECT_EQ(Attendance[2].Value[atPaidLeaveLeft], -1.0);
}

// A line longer than 64 KB is refused by its number, however it is made; the lines around it are read.
TEST_F(AttendanceImportTest, AnOverlongLineIsRefused) {
    const QByteArray good = "002,1,0,0,0,0,0,0,0,0,0,0,0,0";
    // Both the megabyte of quotes and the line padded with 64 KB of zeros pass 65536 bytes,
    // whether or not a quote stays open.
    const QByteArray quotes(1 << 20, '"');
    const QByteArray padded = "002,1,0,0,0,0,0,0,0,0,0,0,0," + QByteArray(64 * 1024, '0');
    for (const QByteArray& line : {quotes, padded}) {
        const QByteArray bytes = cp932::encode(AttendanceCsvHeader) + "\r\n" + good + "\r\n" + line + "\r\n" + good;
        const TAttendanceImport import = ReadAttendanceCsv(bytes);
        EXPECT_EQ(import.Errors, QStringList(QStringLiteral("3行目: 行が長すぎます（65536バイトまで）。")));
        EXPECT_EQ(import.Entries.size(), 2);
        EXPECT_EQ(ApplyAttendanceImport(import), 0);
    }
}

}  // namespace
