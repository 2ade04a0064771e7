// Every window of the payroll program is usable on a 1366 x 768 screen: the windows it creates at start-up,
// with a month open, and those it opens when asked.

#include "payroll/ui/data_entry/fm_data_edit.h"
#include "payroll/ui/employees/fm_kenho_hyo.h"
#include "payroll/ui/employees/fm_memb_edit.h"
#include "payroll/ui/employees/fm_memb_list.h"
#include "payroll/ui/main_window/fm_main.h"
#include "payroll/ui/periods/fm_folder.h"
#include "payroll/ui/periods/fm_inp_dlg.h"
#include "payroll/ui/periods/fm_ref_data.h"
#include "payroll/ui/periods/fm_sel_data.h"
#include "payroll/ui/settings/fm_config.h"
#include "payroll_print/ui/fm_inji.h"
#include "payroll_print/ui/fm_prn_form_k.h"
#include "payroll_print/ui/fm_prn_form_s.h"
#include "payroll_print/ui/fm_prn_item.h"
#include "print/ui/fm_pre_view.h"
#include "shared/ui/fm_show_log.h"
#include "shared/ui/windows_on_demand.h"
#include "payroll/ui/program_start.h"
#include "payroll/ui/settings/fm_ken_ritu.h"
#include "payroll/ui/settings/fm_set_pass.h"
#include "print/core/printer.h"
#include "print/ui/printer_setup_dialog.h"
#include "shared/core/period_data.h"
#include "shared/ui/fm_calc.h"
#include "shared/ui/fm_inp_pass.h"
#include "shared/ui/fm_notice.h"

#include "common/modal_windows.h"
#include "common/scripted_messages.h"
#include "common/small_screen.h"
#include "common/test_files.h"
#include "selection_support.h"

#include <QApplication>
#include <QDialog>

#include <gtest/gtest.h>

#include <memory>

namespace {

TEST(PayrollWindowsFitScreenTest, EveryWindowFitsA1366By768Screen) {
    // Hiding a window must not end the application, because every window below is shown and hidden
    // in turn.
    QApplication::setQuitOnLastWindowClosed(false);
    FreshHome home;
    TProgramStartOptions options;
    // The process id makes the single-instance name unique to this test process, so a parallel
    // test run cannot hold it.
    options.InstanceName = QStringLiteral("TavenorFitTest-%1").arg(QCoreApplication::applicationPid());
    options.ProgramFolder = QStringLiteral(TAVENOR_TEST_PROGRAM_DIR);
    TPayrollProgram program(options);
    {
        // The takeover question asked at start is answered No, so no data from the earlier product
        // is moved.
        ScriptedMessages takeover({mrNo});
        ASSERT_TRUE(program.Start());
    }
    TfmMain* main = program.MainWindow();
    {
        // First-run answers: Ok to the hint, Ok to the reference window's warning, and Yes when
        // the settings close without company data. The period selection is confirmed and the
        // settings cancelled as each shows.
        ScriptedMessages firstRun({mrOk, mrOk, mrYes});
        ConfirmPeriodSelectionWhenShown();
        CancelSettingsWhenShown();
        ASSERT_TRUE(WaitUntil([main] { return main->FirstActivationDone; }));
    }
    EXPECT_TRUE(FitsSmallScreen(main));

    // The windows the program makes when first needed, and those its commands open.
    QList<QDialog*> windows = {Created(fmSelData),  Created(fmMembList),  Created(fmConfig),   Created(fmInji),
                               Created(fmPrnItem),  Created(fmPreView),   Created(fmPrnFormK), Created(fmMembEdit),
                               Created(fmPrnFormS), Created(fmDataEdit),  Created(fmFolder),   Created(fmKenhoHyo),
                               Created(fmRefData),  Created(fmInpDlg),    Created(fmShowLog),  Created(fmSetPass),
                               Created(fmKenRitu)};
    // These windows have no shared instance, so the test makes and owns them, with the main window
    // as parent.
    std::vector<std::unique_ptr<QDialog>> onDemand;
    onDemand.push_back(std::make_unique<TfmNotice>(main));
    onDemand.push_back(std::make_unique<TfmInpPass>(QString(), main));
    onDemand.push_back(std::make_unique<TfmCalc>(main));
    onDemand.push_back(std::make_unique<TPrinterSetupDialog>(Printer(), main));
    for (const auto& window : onDemand) windows << window.get();
    // The 17 windows made on first need plus the 4 made here give 21. A null entry means a Created
    // call returned no window.
    ASSERT_EQ(windows.size(), 21);
    ASSERT_FALSE(windows.contains(nullptr));
    ScriptedMessages none;
    for (QDialog* window : windows) {
        // The class name tags each failure with the window that did not fit.
        SCOPED_TRACE(window->metaObject()->className());
        // Each window is measured while shown, then hidden, so the next one is checked on its own.
        window->show();
        EXPECT_TRUE(FitsSmallScreen(window));
        window->hide();
    }
}

}  // namespace
