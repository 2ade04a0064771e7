// The print commands of the running program: the main window's print panel and the employee list's roster
// button open the print dialog with the report's caption and Tag, after the grid has been committed and
// recalculated; payslips go through the employee list's choice first.

#include "payroll/ui/employees/fm_memb_list.h"
#include "payroll/ui/main_window/fm_main.h"
#include "payroll/ui/program_start.h"
#include "payroll_print/ui/fm_inji.h"
#include "shared/core/period_data.h"

#include "common/modal_windows.h"
#include "common/pdf_text.h"
#include "common/scripted_files.h"
#include "common/scripted_messages.h"
#include "common/test_files.h"
#include "selection_support.h"

#include <QApplication>
#include <QListWidget>
#include <QPushButton>
#include <QToolButton>

#include <gtest/gtest.h>

#include <cstring>
#include <functional>
#include <memory>

namespace {

// What the print dialog showed.
struct TShownDialog {
    QString caption;
    int tag = 0;
    int pages = 0;
    int employees = 0;
    int basicPayOfSlot1 = 0;  // as the records held it when the dialog opened
};

class PrintCommandsTest : public ::testing::Test {
protected:
    void SetUp() override {
        QApplication::setQuitOnLastWindowClosed(false);
        CurrentSel = TCurrentSelection();
        TProgramStartOptions options;
        options.InstanceName = QStringLiteral("TavenorPrintTest-%1").arg(QCoreApplication::applicationPid());
        options.ProgramFolder = QStringLiteral(TAVENOR_TEST_PROGRAM_DIR);
        program = std::make_unique<TPayrollProgram>(options);
        {
            ScriptedMessages takeover({mrNo});
            ASSERT_TRUE(program->Start());
        }
        window = program->MainWindow();
        // First run: the hint, the reference window's warning and the settings closed without company data.
        ScriptedMessages firstRun({mrOk, mrOk, mrYes});
        ConfirmPeriodSelectionWhenShown();
        CancelSettingsWhenShown();
        ASSERT_TRUE(WaitUntil([this] { return window->FirstActivationDone; }, 5000));

        // Three monthly-paid employees whose pay is not yet calculated.
        for (int slot = 1; slot <= 3; ++slot) {
            TEmployeeRecord& employee = Employees[slot];
            std::memset(&employee, 0, sizeof employee);
            employee.Id.setText(QStringLiteral("id%1").arg(slot));
            employee.Name.setText(QStringLiteral("社員%1号").arg(slot));
            employee.PayType = 1;
            employee.Status = 1;
            employee.BasicPay = 100000 * slot;
        }
        window->imSyainEdit_Click(nullptr);
    }

    void TearDown() override {
        window->SkipCloseSave = true;
        program.reset();
    }

    // Takes down what the dialog shows, then cancels it (or runs then instead).
    void RecordDialog(std::function<void()> then = {}) {
        WhenModal<TfmInji>([this, then](TfmInji*) {
            shown = {fmInji->windowTitle(), fmInji->Tag, fmInji->PageCount, fmInji->EmployeeCount,
                     Payments[1].Amount[psBasicPay]};
            if (then) {
                then();
            } else {
                fmInji->btCancel->click();
            }
        });
    }

    FreshHome home_;
    std::unique_ptr<TPayrollProgram> program;
    TfmMain* window = nullptr;
    TShownDialog shown;
};

TEST_F(PrintCommandsTest, PayslipsOfTheEmployeesChosenAfterTheRecalculation) {
    WhenModal<TfmMembList>([](TfmMembList*) {
        EXPECT_EQ(fmMembList->Tag, 1);
        fmMembList->ListBox->item(2)->setSelected(false);  // every active employee comes chosen: leave out the third
        fmMembList->bbOkClick();
    });
    const QString path = home_.path() + QStringLiteral("/slips.pdf");
    ScriptedFiles files;
    files.answer(path);
    RecordDialog([] { fmInji->btPrintClick(); });
    window->sbMeisaihyo->click();

    EXPECT_EQ(shown.caption, QStringLiteral("給与明細書の印刷"));
    EXPECT_EQ(shown.tag, 299);
    EXPECT_EQ(shown.employees, 2);
    EXPECT_EQ(shown.pages, 1);
    EXPECT_EQ(shown.basicPayOfSlot1, 100000);  // committed and recalculated before the dialog opened
    const TPdfText pdf = ReadPdfText(path);
    EXPECT_EQ(pdf.Pages.size(), 1);
    EXPECT_EQ(pdf.Find(QStringLiteral("社員1号")).size(), 1);
    EXPECT_EQ(pdf.Find(QStringLiteral("社員2号")).size(), 1);
    EXPECT_EQ(pdf.Find(QStringLiteral("社員3号")).size(), 0);
}

TEST_F(PrintCommandsTest, CancelledEmployeeListOpensNoDialog) {
    WhenModal<TfmMembList>([](TfmMembList*) { fmMembList->reject(); });
    window->sbMeisaihyo->click();
    EXPECT_EQ(shown.tag, 0);
    EXPECT_TRUE(fmInji == nullptr || !fmInji->isVisible());  // not made, or not shown
}

TEST_F(PrintCommandsTest, ListsAndTablesOfTheOpenPeriod) {
    struct Case {
        QToolButton* button;
        const char* caption;
        int tag;
    };
    const Case cases[] = {
        {window->sbKyuyoIchiran, "月別給与/賞与一覧の印刷", 500 + CurrentSel.Period},
        {window->sbFuriList, "給与/賞与振込一覧の印刷", 600},
        {window->sbKinsyuList, "給与/賞与支払金種表の印刷", 700},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.tag);
        shown = {};
        Payments[1].Amount[psBasicPay] = 0;
        RecordDialog();
        c.button->click();
        EXPECT_EQ(shown.caption, QString::fromUtf8(c.caption));
        EXPECT_EQ(shown.tag, c.tag);
        EXPECT_EQ(shown.basicPayOfSlot1, 100000);
    }
}

TEST_F(PrintCommandsTest, LedgerWarnsOfUnsavedChangesFirst) {
    ScriptedMessages unsaved({mrOk});
    WhenModal<TfmMembList>([](TfmMembList*) {
        EXPECT_EQ(fmMembList->Tag, 2);
        fmMembList->bbOkClick();
    });
    RecordDialog();
    window->sbKyuyoDaicho->click();
    EXPECT_EQ(unsaved.texts(), QStringList{QStringLiteral("変更内容を保存しないと社員別給与台帳に反映されません。")});
    EXPECT_EQ(shown.caption, QStringLiteral("社員別給与台帳の印刷"));
    EXPECT_EQ(shown.tag, 499);
    EXPECT_EQ(shown.pages, 3);
}

TEST_F(PrintCommandsTest, RosterFromTheEmployeeList) {
    WhenModal<TfmMembList>([](TfmMembList*) {
        ASSERT_TRUE(fmMembList->sbMeiboPrint->isEnabled());
        fmMembList->sbMeiboPrint->click();
        fmMembList->reject();
    });
    RecordDialog();
    window->imSyainEdit_Click(window->imSyainEdit);
    EXPECT_EQ(shown.caption, QStringLiteral("社員名簿一覧表の印刷"));
    EXPECT_EQ(shown.tag, 100);
    EXPECT_EQ(shown.employees, 3);
}

}  // namespace
