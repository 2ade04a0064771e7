#pragma once
// The program body of the payroll program: the settings-folder check, one running copy per settings folder,
// the program's set-up (SetUpPayrollProgram, which reads the settings file once), the main window handed what
// the set-up read for its first activation (the other windows are made when first needed; making a window
// changes nothing that the set-up set), then the message loop. Of the settings that the set-up read, the
// settings window changes those it shows once it has written them to the settings file, and the print dialog
// takes the position corrections typed into it when it opens its preview or prints, and its form type once a
// print has written it.

#include "payroll/core/main_window/main_window_logic.h"
#include "shared/core/settings_folder.h"
#include "shared/ui/program_body.h"

#include <QDate>
#include <QString>

#include <memory>

class SingleInstance;
class TfmMain;

struct TProgramStartOptions {
    QString InstanceName = PayrollProgramName;  // the name of the lock that keeps a second copy out
    QString ProgramFolder;                      // holds the shipped tables; empty: the program's folder
};

// The payroll program's set-up, before any window is made, in the order in which the user sees its messages: a
// restore cut short is completed or taken back, the process-wide data are set (SetUpProgramData with the
// settings file's new era name, the current year's file CurrentSel.Path, which the period selection opens on; the
// open period changes when a period is confirmed there), the shipped tables and the
// health-insurance rate list are read (a damaged table is named), the data folder is made with the offer of the
// takeover of the earlier product's data (with a password stored, start.TakeoverAfterPassword leaves the offer to
// the main window's first activation, after the password), the copies of saves cut short are removed and the
// current year's file is created. The settings file is read once (again only after a takeover that replaced
// it): the common and print settings go into Settings, and start gets what the main window's first activation
// and the first period selection read of it (the window placement, the stored password, the hours per day) and
// the required tables read, which the first activation checks. Tests and benchmarks that make the program's
// windows run it first.
// A current year's file that cannot be created (a full disk) is named, and the year opened is the newest one
// there is. False when the program ends (the data folder cannot be made, or no yearly file is there to open).
bool SetUpPayrollProgram(const QString& programFolder, TPayrollStart& start, const QDate& today = QDate::currentDate());

class TPayrollProgram {
public:
    explicit TPayrollProgram(TProgramStartOptions options = {});
    // Destroys the windows and lets another copy start.
    ~TPayrollProgram();
    TPayrollProgram(const TPayrollProgram&) = delete;
    TPayrollProgram& operator=(const TPayrollProgram&) = delete;

    // Runs the start-up up to the shown main window, whose first activation follows in the message loop.
    // False when the program ends at once: another copy runs (it has been asked to come to the front), the
    // settings folder cannot be used, or the set-up ended the program.
    bool Start();
    // The message loop; returns when the main window has closed.
    int Run();

    TfmMain* MainWindow() const { return fmMain_.get(); }

private:
    void CreateWindows(const TPayrollStart& start);
    void MakeWindowsOnDemand();

    TProgramStartOptions options_;
    std::unique_ptr<SingleInstance> instance_;
    std::unique_ptr<TfmMain> fmMain_;
};
