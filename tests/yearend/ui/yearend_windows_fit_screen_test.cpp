// Every window of the year-end program is usable on a 1366 x 768 screen: the windows it creates at start-up,
// with a year of employees loaded, and those it opens when asked.

#include "yearend/ui/fm_main.h"

#include "platform/core/ini_file.h"
#include "print/core/printer.h"
#include "print/ui/printer_setup_dialog.h"
#include "shared/core/period_data.h"
#include "shared/ui/fm_calc.h"
#include "shared/ui/fm_inp_pass.h"
#include "yearend/core/withholding_file.h"
#include "print/ui/fm_pre_view.h"
#include "shared/ui/fm_show_log.h"
#include "shared/ui/windows_on_demand.h"
#include "yearend/ui/fm_corp_info.h"
#include "yearend/ui/fm_data_edit2.h"
#include "yearend/ui/fm_data_edit_old.h"
#include "yearend/ui/fm_family.h"
#include "yearend/ui/fm_option.h"
#include "yearend/ui/program_start.h"
#include "yearend/ui/small_forms.h"
#include "yearend_print/ui/fm_inji.h"

#include "common/modal_windows.h"
#include "common/scripted_files.h"
#include "common/scripted_messages.h"
#include "common/small_screen.h"
#include "common/test_files.h"
#include "yearend/year_fixture.h"

#include <QApplication>
#include <QDialog>

#include <gtest/gtest.h>

#include <memory>

namespace {

// The same name is written as the year's pay file, given as the file dialog's answer and opened at
// start-up.
const QString ThisYear = QStringLiteral("令和08年給与･賞与.dat");

TEST(YearEndWindowsFitScreenTest, EveryWindowFitsA1366By768Screen) {
    // Keeps the application running when its last window closes, as the main window does when the
    // test ends.
    QApplication::setQuitOnLastWindowClosed(false);
    FreshHome home;
    PrepareFixtureFolders();
    // The fill runs once for each period and puts the same two employees into every one. Returning
    // true marks each period as entered.
    WritePayFile(ThisYear, [](int) {
        PeriodHeader.CompanyName.setText(QStringLiteral("株式会社ペルモラ"));
        PutEmployee(1, QStringLiteral("A"), QStringLiteral("山田太郎"));
        PutAmounts(1, 300000, 45000, 7000);
        PutEmployee(2, QStringLiteral("B"), QStringLiteral("佐藤花子")).TaxColumn = 1;
        return true;
    });
    TIniFile(IniFilePath).WriteString(QStringLiteral("Option"), QStringLiteral("Syubetu"), QStringLiteral("給与"));
    TYearEndStartOptions options;
    // The process id makes the instance name differ from one test process to the next.
    options.InstanceName = QStringLiteral("TavenorGFitTest-%1").arg(QCoreApplication::applicationPid());
    TYearEndProgram program(options);
    // The file dialog answers with the pay file written above. No message box has a scripted
    // answer.
    ScriptedFiles files;
    files.answer(DataFolder + ThisYear);
    ScriptedMessages none;
    ASSERT_TRUE(program.Start());
    TfmMain* main = program.MainWindow();
    // The year finishes loading only after Start has returned, so the test waits for YearNotLoaded
    // to clear before measuring the main window.
    ASSERT_TRUE(WaitUntil([main] { return !main->YearNotLoaded; }));
    EXPECT_TRUE(FitsSmallScreen(main));

    // The windows the program makes when first needed, and those its commands open.
    QList<QDialog*> windows = {Created(fmCorpInfo), Created(yearend::fmDataEdit), Created(fmOption),
                               Created(fmDataEdit2), Created(fmFamily),          Created(fmShowLog),
                               Created(fmPreView)};
    // These dialogs are parented to the main window but owned here, so they are destroyed when the
    // test ends.
    std::vector<std::unique_ptr<QDialog>> onDemand;
    onDemand.push_back(std::make_unique<TfmInji>(main));
    onDemand.push_back(std::make_unique<TfmYearEndVersion>(main));
    onDemand.push_back(std::make_unique<TfmYearEndNotice>(main));
    onDemand.push_back(std::make_unique<TfmInpPass>(QString(), main));
    onDemand.push_back(std::make_unique<TfmCalc>(main, YearEndCalculator));
    onDemand.push_back(std::make_unique<TPrinterSetupDialog>(Printer(), main));
    for (const auto& window : onDemand) windows << window.get();
    // Seven created windows plus six made on demand.
    ASSERT_EQ(windows.size(), 13);
    ASSERT_FALSE(windows.contains(nullptr));
    // Each window is shown only while it is measured and is then hidden, so one window is up at a
    // time.
    for (QDialog* window : windows) {
        SCOPED_TRACE(window->metaObject()->className());
        window->show();
        EXPECT_TRUE(FitsSmallScreen(window));
        window->hide();
    }
    main->YearNotLoaded = true;  // closes without its questions
}

}  // namespace
