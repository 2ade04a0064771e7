// Speed of the steps that run before every save, print and window of the payroll program: committing the
// entered items of a full register (50 employees) and recalculating every slot, and saving a period into
// the yearly pay data file.

#include "payroll/core/calc/salary_calc.h"
#include "payroll/core/calc/shipped_tables.h"
#include "payroll/support/five_employees.h"
#include "shared/core/year_file.h"

#include <QTemporaryDir>

#include <benchmark/benchmark.h>

#include <array>

namespace {

// A month with a full register of active employees: the five employees of the tests' month, repeated with
// their entries over every slot but the one on leave.
class FullRegister {
public:
    FullRegister() {
        ClearPeriodRecords();
        Settings = TCommonSettings();
        CurrentSel = TCurrentSelection{};
        CurrentSel.Era = QStringLiteral("令和");
        CurrentSel.Year = 8;
        CurrentSel.Period = 7;
        five_employees::PrepareMonth();
        five_employees::HireEmployees();
        tableLoaded_ = ReadShippedTable(QStringLiteral(TAVENOR_BENCH_PROGRAM_DIR) +
                                            QString::fromUtf8(SalaryTaxTableFileName),
                                        SalaryTaxTable);
        for (int slot = 1; slot <= MaxEmployees; ++slot) {
            const int model = (slot - 1) % five_employees::ActiveCount + 1;
            if (slot != five_employees::OnLeaveSlot && slot != model) {
                Employees[slot] = Employees[model];
                Employees[slot].Id.setText(QStringLiteral("260101_%1").arg(slot, 6, 10, QLatin1Char('0')));
            }
            columns_[slot - 1] = five_employees::ColumnEntries(model);
        }
    }

    bool TableLoaded() const { return tableLoaded_; }

    // The grid commit of slots 1..100 as the main window runs it.
    void CommitAndRecalc() const {
        TPeriodAmountsRollback rollback;
        for (int slot = 1; slot <= SlotCount; ++slot) CommitSalaryColumn(slot, columns_[slot - 1]);
        rollback.Commit();
    }

private:
    std::array<QList<TSalaryGridEntry>, SlotCount> columns_;
    bool tableLoaded_ = false;
};

void BM_CommitGridAndRecalc(benchmark::State& state) {
    const FullRegister month;
    if (!month.TableLoaded()) {
        state.SkipWithError("the salary tax table is not in the program folder; build tavenor_tables");
        return;
    }
    for (auto _ : state) {
        month.CommitAndRecalc();
        benchmark::DoNotOptimize(Deductions[MaxEmployees].Amount[dsTotal]);
    }
}
BENCHMARK(BM_CommitGridAndRecalc)->Unit(benchmark::kMillisecond);

void BM_RecalcAllSalaries(benchmark::State& state) {
    const FullRegister month;
    if (!month.TableLoaded()) {
        state.SkipWithError("the salary tax table is not in the program folder; build tavenor_tables");
        return;
    }
    month.CommitAndRecalc();
    for (auto _ : state) {
        RecalcAllSalaries();
        benchmark::DoNotOptimize(Deductions[MaxEmployees].Amount[dsTotal]);
    }
    int calculated = 0;
    for (int slot = 1; slot <= SlotCount; ++slot) calculated += IsEmployeeActive(slot) ? 1 : 0;
    state.counters["us_per_employee"] =
        benchmark::Counter(1e-6 * static_cast<double>(state.iterations()) * calculated,
                           benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
}
BENCHMARK(BM_RecalcAllSalaries)->Unit(benchmark::kMillisecond);

// Saving rereads the whole yearly file and writes it back through a temporary file.
void BM_SavePeriod(benchmark::State& state) {
    const FullRegister month;
    if (!month.TableLoaded()) {
        state.SkipWithError("the salary tax table is not in the program folder; build tavenor_tables");
        return;
    }
    month.CommitAndRecalc();
    QTemporaryDir folder;
    const QString path = folder.filePath(QStringLiteral("令和08年給与･賞与.dat"));
    CreateYearDataImage(path);
    YearHeader.HasData[CurrentSel.Period] = true;
    for (auto _ : state) SavePeriod(path, CurrentSel.Period);
}
BENCHMARK(BM_SavePeriod)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
