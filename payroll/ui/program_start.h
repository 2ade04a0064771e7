#pragma once
// The program body of the payroll program: the settings-folder check, one running copy per settings folder,
// the main window, the common settings and the print settings read once (the other windows are made when first
// needed and change no settings), then the message loop.

#include "shared/core/settings_folder.h"
#include "shared/ui/program_body.h"

#include <QString>

#include <memory>

class SingleInstance;
class TfmMain;

struct TProgramStartOptions {
    QString InstanceName = PayrollProgramName;  // the name of the lock that keeps a second copy out
    QString ProgramFolder;                      // holds the shipped tables; empty: the program's folder
};

class TPayrollProgram {
public:
    explicit TPayrollProgram(TProgramStartOptions options = {});
    // Destroys the windows and lets another copy start.
    ~TPayrollProgram();
    TPayrollProgram(const TPayrollProgram&) = delete;
    TPayrollProgram& operator=(const TPayrollProgram&) = delete;

    // Runs the start-up up to the shown main window, whose first activation follows in the message loop.
    // False when the program ends at once: another copy runs (it has been asked to come to the front), the
    // settings folder cannot be used, or the main window ended the program while it was created.
    bool Start();
    // The message loop; returns when the main window has closed.
    int Run();

    TfmMain* MainWindow() const { return fmMain_.get(); }

private:
    void CreateWindows();
    void MakeWindowsOnDemand();

    TProgramStartOptions options_;
    std::unique_ptr<SingleInstance> instance_;
    std::unique_ptr<TfmMain> fmMain_;
};
