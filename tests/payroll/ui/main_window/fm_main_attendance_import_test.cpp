// The attendance import command of the main window: the file dialog, the messages, and the grid rebuilt from
// the records after an import (what was typed into the grid before reaches the records first).

#include "payroll/ui/main_window/fm_main.h"
#include "shared/core/common_settings.h"
#include "shared/core/period_data.h"
#include "shared/core/settings_folder.h"

#include "main_window_support.h"
#include "common/scripted_files.h"
#include "common/scripted_messages.h"
#include "common/test_files.h"
#include "payroll/support/attendance_csv_support.h"

#include <QApplication>
#include <QToolButton>

#include <gtest/gtest.h>

#include <memory>

namespace {

// Tests the main window's attendance import: the Open dialog it asks for, the messages in their
// order with their kinds, and the grid rebuilt from the Attendance records. Each test starts a
// main window in a fresh home folder, with AutoSelect turned off, and applies the period selection
// so the grid exists. The first test types into the grid before importing, to check that the typed
// value reaches the records and survives the rebuild. A broken file or a cancelled dialog must
// leave the records and the grid unchanged.
class AttendanceImportWindowTest : public ::testing::Test {
protected:
    void SetUp() override {
        // Closing windows must not quit the application between tests.
        QApplication::setQuitOnLastWindowClosed(false);
        // Any question raised while the settings folder is prepared and the window starts is
        // answered No.
        ScriptedMessages takeover({mrNo});
        QStringList refusal;
        ASSERT_TRUE(PrepareSettingsFolder(refusal));
        window_ = StartMainWindow();
        Settings = TCommonSettings();
        Settings.AutoSelect = false;
        openImportMonth();
        window_->ApplyPeriodSelection();
        csvPath_ = DataFolder + QStringLiteral("勤怠.csv");
    }
    void TearDown() override { Settings = TCommonSettings(); }

    int rowOf(const char* label) const {
        // Row 0 is the header; the labels are in column 0. A missing label gives 0, which the
        // tests reject with ASSERT_GT.
        for (int row = 1; row < window_->StrGrid->RowCount(); ++row) {
            if (window_->StrGrid->Cells(0, row) == QString::fromUtf8(label)) return row;
        }
        return 0;
    }

    FreshHome home_;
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

    writeFile(csvPath_, attendanceCsv({QStringLiteral("001,19.5,0,0,0,0,0,0,0,0,0,0,0,"),
                                       QStringLiteral("777,1,0,0,0,0,0,0,0,0,0,0,0,")}));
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
    // The unknown code 777 is reported as an error, and only the one known line is counted.
    EXPECT_EQ(messages.texts(), QStringList({QStringLiteral("社員コードが[777]の社員データは存在しません。"),
                                             QStringLiteral("1名の勤怠データをインポートしました。")}));
    EXPECT_EQ(messages.requests()[0].type, mtError);
    EXPECT_EQ(messages.requests()[1].type, mtInformation);
    EXPECT_EQ(Attendance[1].Value[atWorkDays], 19.5);
    // The grid shows two decimals: 19.5 becomes "19.50".
    EXPECT_EQ(window_->StrGrid->Cells(1, days).trimmed(), QStringLiteral("19.50"));
    EXPECT_EQ(Attendance[2].Value[atAbsenceDays], 2);
    // The value typed before the import reached the records and is shown again after the rebuild.
    EXPECT_EQ(window_->StrGrid->Cells(2, absence).trimmed(), QStringLiteral("2.00"));
}

TEST_F(AttendanceImportWindowTest, BrokenFileChangesNothing) {
    const int days = rowOf("出勤日数");
    const QString before = window_->StrGrid->Cells(1, days);
    writeFile(csvPath_, attendanceCsv({QStringLiteral("001,20,0,0,0,0,0,0,0,0,0,0,0,"),
                                       QStringLiteral("002,2,0,0,0,0,0,0,0,0,0,0,0")}) +
                            "001,1,0,0,0,0,0,0,0,0,0,0,0,\x82\r\n");
    ScriptedFiles files;
    files.answer(csvPath_);
    ScriptedMessages messages({mrOk});
    window_->sbKintaiInportClick(window_->sbKintaiInport);

    ASSERT_EQ(messages.texts().size(), 1);
    EXPECT_EQ(messages.requests()[0].type, mtError);
    EXPECT_EQ(messages.texts()[0], QStringLiteral("勤怠データファイルを読み込めませんでした。勤怠データはインポートしていません。\r"
                                                  "4行目: シフトJISの文字として読めない部分があります。"));
    // Even the readable lines before it are not imported: employee 1 keeps -1, and its grid cell
    // keeps its text.
    EXPECT_EQ(Attendance[1].Value[atWorkDays], -1);
    EXPECT_EQ(window_->StrGrid->Cells(1, days), before);
}

TEST_F(AttendanceImportWindowTest, CancelledDialogDoesNothing) {
    ScriptedFiles files;
    files.cancel();
    // No answers are given, so no message is expected when the dialog is cancelled.
    ScriptedMessages none;
    window_->sbKintaiInportClick(window_->sbKintaiInport);
    EXPECT_TRUE(files.allAnswered());
    EXPECT_EQ(Attendance[1].Value[atWorkDays], -1);
}

}  // namespace
