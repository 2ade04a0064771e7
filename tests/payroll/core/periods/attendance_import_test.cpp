// The attendance import: the columns and the slots they fill, the remaining paid leave, which employee a line
// reaches, and lines that cannot be read (nothing is taken then).

#include "payroll/core/periods/attendance_import.h"
#include "platform/core/cp932.h"
#include "shared/core/period_data.h"
#include "shared/core/settings_folder.h"

#include "common/test_files.h"
#include "payroll/support/attendance_csv_support.h"

#include <QDir>

#include <gtest/gtest.h>

#include <cstring>

namespace {

class AttendanceImportTest : public ::testing::Test {
protected:
    void SetUp() override {
        QStringList refusal;
        ASSERT_TRUE(PrepareSettingsFolder(refusal));
        DataFolder = SettingsFolder + QStringLiteral("Data/");
        ASSERT_TRUE(QDir().mkpath(DataFolder));
        openImportMonth();
    }

    FreshHome home_;
};

TEST_F(AttendanceImportTest, ColumnsFillTheirSlotsAndTheScheduledFiguresStay) {
    const TAttendanceImport import =
        ReadAttendanceCsv(attendanceCsv({QStringLiteral("002,18,1,2,3,4,7:30,5.25,6,7,8,9,0:45,11.5")}));
    ASSERT_TRUE(import.Errors.isEmpty()) << import.Errors.join('\n').toStdString();
    EXPECT_EQ(ApplyAttendanceImport(import), 1);

    const double expected[15] = {21, 18, 1, 2, 3, 4, 168, 7.5, 5.25, 6, 7, 8, 9, 0.75, 11.5};
    for (int slot = 0; slot < 15; ++slot) EXPECT_EQ(Attendance[2].Value[slot], expected[slot]) << slot;
    EXPECT_EQ(Attendance[1].Value[atWorkDays], -1);
}

TEST_F(AttendanceImportTest, RemainingPaidLeave) {
    struct Case {
        const char* line;
        int slot;
        double left;
    };
    const Case cases[] = {
        {"001,20,3,0,0,0,160,0,0,0,0,0,0,", 1, 7},       // empty: April's 10 less the 3 taken now
        {"001,20,3,0,0,0,160,0,0,0,0,0,0", 1, 7},        // left out: the same
        {"002,20,3,0,0,0,160,0,0,0,0,0,0,", 2, 0},       // nothing in April to go by
        {"001,20,3,0,0,0,160,0,0,0,0,0,0,12.5", 1, 12.5},  // given
        {"001,20,3,0,0,0,160,0,0,0,0,0,0,0", 1, 0},      // given as 0
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.line);
        Attendance[c.slot].Value[atPaidLeaveLeft] = -5;
        const TAttendanceImport import = ReadAttendanceCsv(attendanceCsv({QString::fromUtf8(c.line)}));
        ASSERT_TRUE(import.Errors.isEmpty()) << import.Errors.join('\n').toStdString();
        EXPECT_EQ(ApplyAttendanceImport(import), 1);
        EXPECT_EQ(Attendance[c.slot].Value[atPaidLeaveLeft], c.left);
    }
}

TEST_F(AttendanceImportTest, HeaderOnlyImportsNothing) {
    for (const QByteArray& bytes : {attendanceCsv({}), cp932::encode(AttendanceCsvHeader), QByteArray()}) {
        const TAttendanceImport import = ReadAttendanceCsv(bytes);
        EXPECT_TRUE(import.Errors.isEmpty());
        EXPECT_TRUE(import.UnknownCodes.isEmpty());
        EXPECT_EQ(ApplyAttendanceImport(import), 0);
    }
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
    EXPECT_EQ(import.UnknownCodes, QStringList(QStringLiteral("999")));
    EXPECT_EQ(UnknownEmployeeCodeText(QStringLiteral("999")), QStringLiteral("社員コードが[999]の社員データは存在しません。"));
    EXPECT_EQ(ApplyAttendanceImport(import), 2);
    EXPECT_EQ(Attendance[1].Value[atWorkDays], 11);
    EXPECT_EQ(Attendance[2].Value[atWorkDays], 14);
    EXPECT_EQ(Attendance[3].Value[atWorkDays], -1);
    EXPECT_EQ(Attendance[4].Value[atWorkDays], -1);
}

TEST_F(AttendanceImportTest, SearchStopsAtTheFirstFreeSlot) {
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
    const Case cases[] = {
        {"not CP932", QByteArray("001,1,0,0,0,0,0,0,0,0,0,0,0,\x82"), "シフトJISの文字として読めない部分があります。"},
        {"12 columns", "001,1,0,0,0,0,0,0,0,0,0,0", "項目の数が正しくありません。"},
        {"15 columns", "001,1,0,0,0,0,0,0,0,0,0,0,0,0,0", "項目の数が正しくありません。"},
        {"an open quote", "001,\"1,0,0,0,0,0,0,0,0,0,0,0,0", "項目の数が正しくありません。"},
        {"not a number", "001,1,0,0,0,0,0,1-2,0,0,0,0,0,0", "8列目の[1-2]は数値ではありません。"},
        {"an unknown code's number", "999,1,0,0,0,0,0,0,0,0,0,0,0,1-2", "14列目の[1-2]は数値ではありません。"},
        {"a second point", "001,1.2.3,0,0,0,0,0,0,0,0,0,0,0,0", "2列目の[1.2.3]は数値ではありません。"},
        {"a second sign", "001,1,0,+-2,0,0,0,0,0,0,0,0,0,0", "4列目の[+-2]は数値ではありません。"},
        {"a second colon", "001,1,0,0,0,0,7:30:00,0,0,0,0,0,0,0", "7列目の[7:30:00]は数値ではありません。"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const QByteArray bytes = cp932::encode(AttendanceCsvHeader) + "\r\n" + good + "\r\n" + c.line + "\r\n" + good + "\r\n";
        const TAttendanceImport import = ReadAttendanceCsv(bytes);
        EXPECT_EQ(import.Errors, QStringList(QStringLiteral("3行目: ") + QString::fromUtf8(c.error)));
        EXPECT_EQ(ApplyAttendanceImport(import), 0);
        EXPECT_EQ(Attendance[2].Value[atWorkDays], -1);
    }
}

TEST_F(AttendanceImportTest, ErrorMessageNamesTheFirstTenLinesAndCountsTheRest) {
    QStringList lines;
    for (int i = 0; i < 12; ++i) lines << QStringLiteral("001,x:y:z");
    const TAttendanceImport import = ReadAttendanceCsv(attendanceCsv(lines));
    ASSERT_EQ(import.Errors.size(), 12);
    const QStringList shown = AttendanceReadErrorText(import).split(QLatin1Char('\r'));
    ASSERT_EQ(shown.size(), 12);
    EXPECT_EQ(shown[0], QStringLiteral("勤怠データファイルを読み込めませんでした。勤怠データはインポートしていません。"));
    EXPECT_EQ(shown[1], QStringLiteral("2行目: 項目の数が正しくありません。"));
    EXPECT_EQ(shown[10], QStringLiteral("11行目: 項目の数が正しくありません。"));
    EXPECT_EQ(shown[11], QStringLiteral("ほかに2行読み込めません。"));
}

TEST_F(AttendanceImportTest, FileThatCannotBeOpenedIsAnError) {
    const TAttendanceImport import = ReadAttendanceFile(DataFolder + QStringLiteral("無い.csv"));
    ASSERT_EQ(import.Errors.size(), 1);
    EXPECT_TRUE(import.Errors[0].startsWith(QStringLiteral("ファイル[%1無い.csv]を読み込めません。").arg(DataFolder)));
}

TEST_F(AttendanceImportTest, LinesEndingInLineFeedOnlyAreReadToo) {
    const QByteArray bytes = cp932::encode(AttendanceCsvHeader) + "\n002,5,0,0,0,0,0,0,0,0,0,0,0,0";
    const TAttendanceImport import = ReadAttendanceCsv(bytes);
    ASSERT_TRUE(import.Errors.isEmpty());
    EXPECT_EQ(ApplyAttendanceImport(import), 1);
    EXPECT_EQ(Attendance[2].Value[atWorkDays], 5);
}

}  // namespace
