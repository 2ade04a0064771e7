#pragma once
// The program body of the year-end program: the settings-folder check, one running copy per settings folder
// under its own name (a running Tavenor is neither refused nor raised by it), the main window, the options read
// once (the other windows are made when first needed and change no options), then the message loop.

#include "shared/core/settings_folder.h"

#include <QString>

#include <memory>

class SingleInstance;
class TfmMain;

// The refusal of a start that finds a restore of the payroll program cut short or under way.
inline const QString InterruptedRestoreRefusal =
    QStringLiteral("中断されている復元があります。Pelmoraを起動して復元を終えてから起動して下さい。");

struct TYearEndStartOptions {
    QString InstanceName = YearEndProgramName;  // the name of the lock that keeps a second copy out
};

class TYearEndProgram {
public:
    explicit TYearEndProgram(TYearEndStartOptions options = {});
    // Destroys the windows and lets another copy start.
    ~TYearEndProgram();
    TYearEndProgram(const TYearEndProgram&) = delete;
    TYearEndProgram& operator=(const TYearEndProgram&) = delete;

    // Runs the start-up up to the shown main window, whose first activation follows in the message loop.
    // False when the program ends at once: another copy runs (it has been asked to come to the front), the
    // settings folder cannot be used, or a restore of the payroll program has not finished.
    bool Start();
    // The message loop; returns when the main window has closed.
    int Run();

    TfmMain* MainWindow() const { return fmMain_.get(); }

private:
    void CreateWindows();
    void MakeWindowsOnDemand();

    TYearEndStartOptions options_;
    std::unique_ptr<SingleInstance> instance_;
    std::unique_ptr<TfmMain> fmMain_;
};
