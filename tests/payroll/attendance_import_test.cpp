// The attendance import: the columns and the slots they fill, the remaining paid leave, which employee a line
// reaches, lines that cannot be read (nothing is taken then), and the command of the main window.

#include "payroll/attendance_import.h"
#include "payroll/fm_main.h"
#include "platform/cp932.h"
#include "shared/common_settings.h"
#include "shared/period_data.h"
#include "shared/settings_folder.h"
#include "shared/year_file.h"

#include "common/scripted_files.h"
#include "common/scripted_messages.h"
#include "common/test_files.h"
#include "year_file_support.h"

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QToolButton>

#include <gtest/gtest.h>

#include <cstring>

namespace {

const QString Header = QStringLiteral("社員コード,出勤日数,有休日数,欠勤日数,休日出勤日数,特別休暇日数,実働時間,普通残業時間,"
                                      "深夜残業時間,休日普通残業,休日深夜残業,遅刻早退回数,遅刻早退時間,有休残日数");

// A CSV file of the lines after the header, in code page 932 with CR LF.
QByteArray csv(const QStringList& lines) {
    QByteArray bytes = cp932::encode(Header) + "\r\n";
    for (const QString& line : lines) bytes += cp932::encode(line) + "\r\n";
    return bytes;
}

TEmployeeRecord& hire(int slot, const QString& code) {
    TEmployeeRecord& employee = Employees[slot];
    std::memset(&employee, 0, sizeof employee);
    employee.Id.setText(QStringLiteral("ID%1").arg(slot));
    employee.Code.setText(code);
    employee.Name.setText(QStringLiteral("社員%1").arg(slot));
    employee.PayType = 1;
    employee.Status = 1;
    return employee;
}

class AttendanceImportTest : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(PrepareSettingsFolder());
        DataFolder = SettingsFolder + QStringLiteral("Data/");
        ASSERT_TRUE(QDir().mkpath(DataFolder));
        EraNames[0] = QStringLiteral("平成");
        EraNames[1] = QStringLiteral("令和");
        CurrentSel = TCurrentSelection{yearFile("令和", 8), QStringLiteral("令和"), 8, 5};
        // April: employee 1 had 10 days of paid leave left; employee 2 was not there yet.
        savePeriod(CurrentSel.Path, 4, [] {
            hire(1, QStringLiteral("001"));
            Attendance[1].Value[atPaidLeaveLeft] = 10;
        });
        ClearPeriodRecords();
        hire(1, QStringLiteral("001"));
        hire(2, QStringLiteral("002"));
        hire(3, QStringLiteral("001"));  // shares the code of slot 1
        hire(4, QString());             // has no code
        for (int slot = 1; slot <= 4; ++slot) {
            Attendance[slot].Value[atScheduledDays] = 21;
            Attendance[slot].Value[atScheduledHours] = 168;
            Attendance[slot].Value[atWorkDays] = -1;  // a figure that an import overwrites
        }
    }

    FreshHome home_;
};

TEST_F(AttendanceImportTest, ColumnsFillTheirSlotsAndTheScheduledFiguresStay) {
    const TAttendanceImport import =
        ReadAttendanceCsv(csv({QStringLiteral("002,18,1,2,3,4,7:30,5.25,6,7,8,9,0:45,11.5")}));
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
        const TAttendanceImport import = ReadAttendanceCsv(csv({QString::fromUtf8(c.line)}));
        ASSERT_TRUE(import.Errors.isEmpty()) << import.Errors.join('\n').toStdString();
        EXPECT_EQ(ApplyAttendanceImport(import), 1);
        EXPECT_EQ(Attendance[c.slot].Value[atPaidLeaveLeft], c.left);
    }
}

TEST_F(AttendanceImportTest, HeaderOnlyImportsNothing) {
    for (const QByteArray& bytes : {csv({}), cp932::encode(Header), QByteArray()}) {
        const TAttendanceImport import = ReadAttendanceCsv(bytes);
        EXPECT_TRUE(import.Errors.isEmpty());
        EXPECT_TRUE(import.UnknownCodes.isEmpty());
        EXPECT_EQ(ApplyAttendanceImport(import), 0);
    }
    EXPECT_EQ(ImportedCountText(0), QStringLiteral("0名の勤怠データをインポートしました。"));
}

TEST_F(AttendanceImportTest, WhichEmployeeALineReaches) {
    const TAttendanceImport import = ReadAttendanceCsv(csv({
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
    hire(3, QStringLiteral("003"));
    const TAttendanceImport import = ReadAttendanceCsv(csv({QStringLiteral("003,11,0,0,0,0,0,0,0,0,0,0,0,0")}));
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
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const QByteArray bytes = cp932::encode(Header) + "\r\n" + good + "\r\n" + c.line + "\r\n" + good + "\r\n";
        const TAttendanceImport import = ReadAttendanceCsv(bytes);
        EXPECT_EQ(import.Errors, QStringList(QStringLiteral("3行目: ") + QString::fromUtf8(c.error)));
        EXPECT_EQ(ApplyAttendanceImport(import), 0);
        EXPECT_EQ(Attendance[2].Value[atWorkDays], -1);
    }
}

TEST_F(AttendanceImportTest, ErrorMessageNamesTheFirstTenLinesAndCountsTheRest) {
    QStringList lines;
    for (int i = 0; i < 12; ++i) lines << QStringLiteral("001,x:y:z");
    const TAttendanceImport import = ReadAttendanceCsv(csv(lines));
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
    const QByteArray bytes = cp932::encode(Header) + "\n002,5,0,0,0,0,0,0,0,0,0,0,0,0";
    const TAttendanceImport import = ReadAttendanceCsv(bytes);
    ASSERT_TRUE(import.Errors.isEmpty());
    EXPECT_EQ(ApplyAttendanceImport(import), 1);
    EXPECT_EQ(Attendance[2].Value[atWorkDays], 5);
}

// ---- the command of the main window ----

class AttendanceImportWindowTest : public AttendanceImportTest {
protected:
    void SetUp() override {
        QApplication::setQuitOnLastWindowClosed(false);
        Settings = TCommonSettings();
        Settings.AutoSelect = false;
        ScriptedMessages takeover({mrNo});
        ASSERT_TRUE(PrepareSettingsFolder());
        window_ = std::make_unique<TfmMain>(QStringLiteral(TAVENOR_TEST_PROGRAM_DIR));
        AttendanceImportTest::SetUp();
        window_->ApplyPeriodSelection();
        csvPath_ = DataFolder + QStringLiteral("勤怠.csv");
    }
    void TearDown() override { Settings = TCommonSettings(); }

    int rowOf(const char* label) const {
        for (int row = 1; row < window_->StrGrid->RowCount(); ++row) {
            if (window_->StrGrid->Cells(0, row) == QString::fromUtf8(label)) return row;
        }
        return 0;
    }

    void writeCsv(const QByteArray& bytes) const {
        QFile file(csvPath_);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(bytes);
    }

    std::unique_ptr<TfmMain> window_;
    QString csvPath_;
};

TEST_F(AttendanceImportWindowTest, ImportRebuildsTheGridAndKeepsWhatWasTyped) {
    const int days = rowOf("出勤日数");
    const int absence = rowOf("欠勤日数");
    ASSERT_GT(days, 0);
    ASSERT_GT(absence, 0);
    // Typed into the column of employee 2, not yet in the records.
    window_->StrGrid->SelectCell(2, absence);
    window_->StrGrid->SetCells(2, absence, QStringLiteral("2"));
    window_->StrGrid->SelectCell(2, days);

    writeCsv(csv({QStringLiteral("001,19.5,0,0,0,0,0,0,0,0,0,0,0,"), QStringLiteral("777,1,0,0,0,0,0,0,0,0,0,0,0,")}));
    ScriptedFiles files;
    files.answer(csvPath_);
    ScriptedMessages messages({mrOk, mrOk});
    window_->sbKintaiInportClick(window_->sbKintaiInport);

    ASSERT_EQ(files.requests().size(), 1u);
    const TFileDialogOptions& asked = files.requests()[0].options;
    EXPECT_EQ(files.requests()[0].kind, FileDialogKind::Open);
    EXPECT_EQ(asked.Title, QStringLiteral("勤怠データファイルを指定"));
    EXPECT_EQ(asked.Filter, QStringLiteral("勤怠データ(*.csv)|*.csv"));
    EXPECT_EQ(asked.DefaultExt, QStringLiteral("csv"));
    EXPECT_EQ(asked.InitialDir, DataFolder);
    EXPECT_EQ(messages.texts(), QStringList({QStringLiteral("社員コードが[777]の社員データは存在しません。"),
                                             QStringLiteral("1名の勤怠データをインポートしました。")}));
    EXPECT_EQ(messages.requests()[0].type, mtError);
    EXPECT_EQ(messages.requests()[1].type, mtInformation);
    EXPECT_EQ(Attendance[1].Value[atWorkDays], 19.5);
    EXPECT_EQ(window_->StrGrid->Cells(1, days).trimmed(), QStringLiteral("19.50"));
    EXPECT_EQ(Attendance[2].Value[atAbsenceDays], 2);
    EXPECT_EQ(window_->StrGrid->Cells(2, absence).trimmed(), QStringLiteral("2.00"));
}

TEST_F(AttendanceImportWindowTest, BrokenFileChangesNothing) {
    const int days = rowOf("出勤日数");
    const QString before = window_->StrGrid->Cells(1, days);
    writeCsv(csv({QStringLiteral("001,20,0,0,0,0,0,0,0,0,0,0,0,"), QStringLiteral("002,2,0,0,0,0,0,0,0,0,0,0,0")}) +
             "001,1,0,0,0,0,0,0,0,0,0,0,0,\x82\r\n");
    ScriptedFiles files;
    files.answer(csvPath_);
    ScriptedMessages messages({mrOk});
    window_->sbKintaiInportClick(window_->sbKintaiInport);

    ASSERT_EQ(messages.texts().size(), 1);
    EXPECT_EQ(messages.requests()[0].type, mtError);
    EXPECT_EQ(messages.texts()[0], QStringLiteral("勤怠データファイルを読み込めませんでした。勤怠データはインポートしていません。\r"
                                                  "4行目: シフトJISの文字として読めない部分があります。"));
    EXPECT_EQ(Attendance[1].Value[atWorkDays], -1);
    EXPECT_EQ(window_->StrGrid->Cells(1, days), before);
}

TEST_F(AttendanceImportWindowTest, CancelledDialogDoesNothing) {
    ScriptedFiles files;
    files.cancel();
    ScriptedMessages none;
    window_->sbKintaiInportClick(window_->sbKintaiInport);
    EXPECT_TRUE(files.allAnswered());
    EXPECT_EQ(Attendance[1].Value[atWorkDays], -1);
}

}  // namespace
