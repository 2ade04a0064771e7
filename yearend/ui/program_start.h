#pragma once
// The program body of the year-end program: the settings-folder check, one running copy per settings folder
// under its own name (a running Tavenor is neither refused nor raised by it), the program's set-up
// (SetUpYearEndProgram), the main window (the other windows are made when first needed; making a window changes
// nothing that the set-up set), then the message loop. Of the year-end options that the set-up read, the options
// window changes those it shows once it has written them to the settings file, and the slip print dialog takes
// the position corrections typed into it when it opens its preview or prints (printing writes them to the
// settings file).

#include "shared/core/settings_folder.h"

#include <QDate>
#include <QString>

#include <memory>

class SingleInstance;
class TfmMain;
class TIniFile;

// The refusal of a start that finds a restore of the payroll program cut short or under way.
inline const QString InterruptedRestoreRefusal =
    QStringLiteral("中断されている復元があります。Pelmoraを起動して復元を終えてから起動して下さい。");

// The year-end program's set-up, before any window is made: a start that finds a restore of the payroll program
// cut short or under way is refused (shown), the copies of withholding saves cut short are removed, the
// process-wide data are set (SetUpProgramData with the settings' new era name; a refused name is logged when the
// data folder exists) and the year-end options are read. settings is the settings file as the start reads it
// (once). Tests that make the program's windows run it first. False when the program ends.
bool SetUpYearEndProgram(const TIniFile& settings, const QDate& today = QDate::currentDate());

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
    void CreateWindows(const TIniFile& settings);
    void MakeWindowsOnDemand();

    TYearEndStartOptions options_;
    std::unique_ptr<SingleInstance> instance_;
    std::unique_ptr<TfmMain> fmMain_;
};
