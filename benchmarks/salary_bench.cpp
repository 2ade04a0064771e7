// Speed of the steps that run before every save, print and window of the payroll program, timed on the main
// window with a full register (50 employees) in its grid: the grid commit and recalculation of every slot
// (TfmMain::CommitGridAndRecalc), and saving the period into the yearly pay data file (TfmMain::SavePeriodData).
// Times are wall-clock times.

#include "median.h"
#include "windows_main.h"

#include "payroll/core/calc/salary_calc.h"
#include "payroll/core/calc/shipped_tables.h"
#include "payroll/support/five_employees.h"
#include "payroll/ui/main_window/fm_main.h"
#include "payroll/ui/program_start.h"
#include "platform/core/ini_file.h"
#include "shared/core/item_layout.h"
#include "shared/core/settings_folder.h"

#include <QDir>
#include <QFileInfo>

#include <benchmark/benchmark.h>

#include <chrono>
#include <memory>
#include <vector>

namespace {

// The main window open on July of 令和8 with a full register of active employees: the five employees of the
// tests' month, repeated with their entries over every slot but the one on leave, shown in the grid.
class FullRegisterWindow {
public:
    FullRegisterWindow() {
        QStringList refusal;
        PrepareSettingsFolder(refusal);
        // A program that has run before: its data folder and settings file, so no takeover is offered.
        QDir().mkpath(QFileInfo(IniFilePath).path() + QStringLiteral("/Data"));
        TIniFile(IniFilePath).WriteString(QStringLiteral("Option"), QStringLiteral("CorpName"), QStringLiteral("株式会社ベンチ"));
        TPayrollStart start;
        SetUpPayrollProgram(QStringLiteral(TAVENOR_BENCH_PROGRAM_DIR), start);
        window_ = std::make_unique<TfmMain>(start);
        CurrentSel.Era = EraNames[1];
        CurrentSel.Year = 8;
        CurrentSel.Period = 7;
        CurrentSel.Path = DataFolder + YearDataFileName(CurrentSel.Era, CurrentSel.Year);
        CreateYearDataFile(CurrentSel.Path);

        ClearPeriodRecords();
        five_employees::PrepareMonth();
        five_employees::HireEmployees();
        TIniFile ini(IniFilePath);
        StoreItemLayout(ini, TLayoutKind::Salary);
        for (int slot = 1; slot <= MaxEmployees; ++slot) {
            const int model = (slot - 1) % five_employees::ActiveCount + 1;
            if (slot == five_employees::OnLeaveSlot || slot == model) continue;
            Employees[slot] = Employees[model];
            Employees[slot].Id.setText(QStringLiteral("260101_%1").arg(slot, 6, 10, QLatin1Char('0')));
        }
        // What the five typed, in every copy's column.
        CommitSalaryColumns([](int slot) {
            return five_employees::ColumnEntries((slot - 1) % five_employees::ActiveCount + 1);
        });
        window_->ApplyPeriodSelection();
    }

    bool Ready() const { return window_->TablesLoaded == RequiredTableCount && window_->StrGrid->Cells(MaxEmployees - 1, 0) != QString(); }
    TfmMain& Window() { return *window_; }

    static int ActiveEmployees() {
        int active = 0;
        for (int slot = 1; slot <= SlotCount; ++slot) active += IsEmployeeActive(slot) ? 1 : 0;
        return active;
    }

private:
    std::unique_ptr<TfmMain> window_;
};

void BM_CommitGridAndRecalc(benchmark::State& state) {
    FullRegisterWindow month;
    if (!month.Ready()) {
        state.SkipWithError("the window did not open the month; build tavenor_tables");
        return;
    }
    std::vector<double> seconds;
    for (auto _ : state) {
        const auto start = std::chrono::steady_clock::now();
        if (!month.Window().CommitGridAndRecalc()) state.SkipWithError("the grid was not committed");
        seconds.push_back(std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count());
        benchmark::DoNotOptimize(Deductions[MaxEmployees].Amount[dsTotal]);
    }
    const int employees = FullRegisterWindow::ActiveEmployees();
    state.counters["employees"] = employees;
    state.counters["us_per_employee"] = 1e6 * Median(seconds) / employees;  // of the median iteration
}
BENCHMARK(BM_CommitGridAndRecalc)->UseRealTime()->Unit(benchmark::kMillisecond);

// Saving rereads the whole yearly file and writes it back through a temporary file.
void BM_SavePeriod(benchmark::State& state) {
    FullRegisterWindow month;
    if (!month.Ready()) {
        state.SkipWithError("the window did not open the month; build tavenor_tables");
        return;
    }
    for (auto _ : state) month.Window().SavePeriodData(CurrentSel.Path);
}
BENCHMARK(BM_SavePeriod)->UseRealTime()->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char** argv) {
    return RunWindowBenchmarks(argc, argv);
}
