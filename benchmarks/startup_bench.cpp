// Start-up and memory of the two programs against bare baselines (startup_bare: a QMainWindow with a 40 x 12
// QTableWidget, alone or opening a dialog over itself), run alternately as fresh processes so that one run prints
// both and their ratio:
//   - the time from starting the process until its first window is exposed, for Tavenor and TavenorG;
//   - the time and peak resident memory until the window the clerk works in is exposed: Tavenor's period
//     selection (against the bare window opening a list dialog) and TavenorG's year choice, an open-file dialog
//     on the data folder (against the bare window opening the toolkit's own open-file dialog on that folder);
//   - the peak resident memory of Tavenor with a month of 50 employees (December) open in its grid, against the
//     baseline's once its table has been painted.
// Run it under Xvfb (DISPLAY set) or with QT_QPA_PLATFORM=offscreen; `startup_bench [rounds]` (default 11).
// The children run the programs' own start-up: Tavenor's is this file started with --child, TavenorG's is
// startup_yearend.

#include "first_expose.h"
#include "fresh_process.h"
#include "payroll/support/five_employees.h"
#include "payroll/ui/main_window/fm_main.h"
#include "payroll/ui/periods/fm_sel_data.h"
#include "payroll/ui/program_start.h"
#include "platform/core/ini_file.h"
#include "platform/core/program_lock.h"
#include "platform/ui/qt_translation.h"
#include "shared/core/period_data.h"
#include "shared/core/settings_folder.h"
#include "shared/core/year_file.h"

#include <QApplication>
#include <QDate>
#include <QDir>
#include <QFile>
#include <QLineEdit>
#include <QListWidget>
#include <QTemporaryDir>
#include <QTimer>
#include <QWindow>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

namespace {

// ---- the children ----


int runPayroll(bool openDecember) {
    TProgramStartOptions options;
    options.ProgramFolder = QStringLiteral(TAVENOR_BENCH_PROGRAM_DIR);
    TPayrollProgram program(options);
    if (!program.Start()) return 1;
    if (openDecember) {
        // As a user would: December confirmed in the period selection, then the grid painted.
        auto* poll = new QTimer;
        QObject::connect(poll, &QTimer::timeout, [poll, &program] {
            if (fmSelData && fmSelData->isVisible() && fmSelData->InitialSetupDone) {
                fmSelData->ListBox->setCurrentRow(11);
                fmSelData->bbOkClick();
            }
            if (program.MainWindow()->FirstActivationDone) {
                poll->stop();
                QTimer::singleShot(300, [] { std::_Exit(0); });
            }
        });
        poll->start(10);
    }
    return program.Run();
}

int runChild(int argc, char** argv, const std::string& what) {
    QApplication app(argc, argv);
    LoadQtJapaneseTranslation();
    EndAtFirstExpose endAtExpose(what == "selection" ? EndAtFirstExpose::DialogsOnly : EndAtFirstExpose::AnyWindow);
    const bool december = what == "december";
    if (!december) app.installEventFilter(&endAtExpose);
    return runPayroll(december);
}

// ---- the home folder the children start in ----

// Settings that open the program without a first-run hint, and this year's file with November and December of
// 50 employees (the tests' five repeated over the register).
void prepareHome(const QString& home) {
    const QString settings = home + QStringLiteral("/Korvane/TavenorHome/");
    QDir().mkpath(settings + QStringLiteral("Data"));
    TIniFile ini(settings + QStringLiteral("Tavenor.ini"));
    ini.WriteString(QStringLiteral("Option"), QStringLiteral("DefJikanD"), QStringLiteral("8.00"));
    ini.WriteString(QStringLiteral("Option"), QStringLiteral("CorpName"), QStringLiteral("株式会社ベンチ"));

    const int year = QDate::currentDate().year();
    const QString path = settings + QStringLiteral("Data/") +
                         (year == 2019 ? QStringLiteral("平成31年給与･賞与.dat")
                                       : QStringLiteral("令和%1年給与･賞与.dat").arg(year - 2018, 2, 10, QLatin1Char('0')));
    CreateYearDataImage(path);
    ClearPeriodRecords();
    five_employees::PrepareMonth();
    five_employees::HireEmployees();
    PeriodHeader.CompanyName.setText(QStringLiteral("株式会社ベンチ"));
    for (int slot = 1; slot <= MaxEmployees; ++slot) {
        const int model = (slot - 1) % five_employees::ActiveCount + 1;
        if (slot == five_employees::OnLeaveSlot || slot == model) continue;
        Employees[slot] = Employees[model];
        Attendance[slot] = Attendance[model];
        Payments[slot] = Payments[model];
        Deductions[slot] = Deductions[model];
        Employees[slot].Id.setText(QStringLiteral("260101_%1").arg(slot, 6, 10, QLatin1Char('0')));
    }
    for (int period : {11, 12}) SavePeriod(path, period);
}

// ---- the runs ----

// The children end at once, leaving their single-instance locks in the settings folder; the next start would
// take a dead copy's lock over, which a user's start does not do.
void removeLeftoversIn(const std::string& home) {
    const QString settings = QString::fromStdString(home) + QStringLiteral("/Korvane/TavenorHome/");
    for (const QString& program : {PayrollProgramName, YearEndProgramName}) {
        QFile::remove(ProgramLockPath(settings, program));
    }
}

// Starts args with HOME set to home and, unless waitForExit, stops the clock at its "exposed" line.
TChildRun run(const std::vector<std::string>& args, const std::string& home, bool waitForExit) {
    const TChildRun result = RunChild(args, home, waitForExit ? std::string() : ExposedLine);
    removeLeftoversIn(home);
    return result;
}

// Runs subject and baseline alternately and prints the medians of both and of their paired ratios: the time to
// the "exposed" line, and with memory the peak resident memory of the same runs.
void compare(const char* title, int rounds, const std::vector<std::string>& subject,
             const std::vector<std::string>& baseline, const std::string& home, bool memory, bool waitForExit = false) {
    std::vector<double> times[2], megabytes[2], timeRatios, memoryRatios;
    for (int round = 0; round < rounds; ++round) {
        const TChildRun base = run(baseline, home, waitForExit);
        const TChildRun measured = run(subject, home, waitForExit);
        if (!base.Ok || !measured.Ok) {
            std::printf("%-48s a run failed\n", title);
            return;
        }
        times[0].push_back(measured.Milliseconds);
        times[1].push_back(base.Milliseconds);
        megabytes[0].push_back(measured.PeakMegabytes);
        megabytes[1].push_back(base.PeakMegabytes);
        timeRatios.push_back(measured.Milliseconds / base.Milliseconds);
        memoryRatios.push_back(measured.PeakMegabytes / base.PeakMegabytes);
    }
    if (!waitForExit) {
        std::printf("%-48s %7.1f ms  baseline %7.1f ms  ratio %.2fx\n", title, Median(times[0]), Median(times[1]),
                    Median(timeRatios));
    }
    if (memory) {
        std::printf("%-48s %7.1f MB  baseline %7.1f MB  ratio %.2fx\n", waitForExit ? title : "  peak memory there",
                    Median(megabytes[0]), Median(megabytes[1]), Median(memoryRatios));
    }
}

}  // namespace

int main(int argc, char** argv) {
    if (argc > 2 && std::strcmp(argv[1], "--child") == 0) return runChild(argc, argv, argv[2]);
    const int rounds = argc > 1 ? std::max(1, std::atoi(argv[1])) : 11;

    QCoreApplication app(argc, argv);
    QTemporaryDir home;
    prepareHome(home.path());
    const std::string self = QCoreApplication::applicationFilePath().toStdString();
    const QString folder = QCoreApplication::applicationDirPath();
    const std::string bare = (folder + QStringLiteral("/startup_bare")).toStdString();
    const std::string yearEnd = (folder + QStringLiteral("/startup_yearend")).toStdString();
    const std::string homePath = home.path().toStdString();

    const std::string dataFolder = homePath + "/Korvane/TavenorHome/Data";

    std::printf("median of %d paired runs; baselines: a QMainWindow with a 40 x 12 QTableWidget, alone or opening a dialog\n",
                rounds);
    compare("start-up to first expose, Tavenor", rounds, {self, "--child", "tavenor"}, {bare}, homePath, false);
    compare("start-up to first expose, TavenorG", rounds, {yearEnd}, {bare}, homePath, false);
    compare("to the period selection, Tavenor", rounds, {self, "--child", "selection"}, {bare, "--dialog"}, homePath, true);
    compare("to the year's file dialog, TavenorG", rounds, {yearEnd, "--year-dialog"}, {bare, "--file-dialog", dataFolder},
            homePath, true);
    compare("peak memory, Tavenor with 50-employee December", rounds, {self, "--child", "december"}, {bare, "--memory"},
            homePath, true, true);
    return 0;
}
