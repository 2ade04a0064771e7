// Speed of the steps that run before every save, print and window of the payroll program: committing the
// entered items of a full register (50 employees) and recalculating every slot, and saving a period into
// the yearly pay data file.

#include "payroll/core/calc/salary_calc.h"
#include "payroll/core/calc/shipped_tables.h"
#include "shared/core/item_layout.h"
#include "shared/core/year_file.h"

#include <QTemporaryDir>

#include <benchmark/benchmark.h>

#include <array>
#include <cstring>

namespace {

// A month with a full register of active employees of the three pay types, and the entered items of
// each one's grid column.
class FullRegister {
public:
    FullRegister() {
        ClearPeriodRecords();
        Settings = TCommonSettings();
        CurrentSel = TCurrentSelection{};
        CurrentSel.Era = QStringLiteral("令和");
        CurrentSel.Year = 8;
        CurrentSel.Period = 7;
        PeriodHeader.EmploymentRate = 0.55;
        PeriodHeader.ScheduledDays = 21;
        PeriodHeader.ScheduledHours = 168;
        ResetItemLayout(TLayoutKind::Salary);
        for (int f = 1; f <= PayFormCount; ++f) {
            SikyuItems[14].Use[f] = true;   // 変動手当１
            KoujoItems[14].Use[f] = true;   // 変動控除１
            SonotaItems[0].Use[f] = true;   // その他１
        }
        ApplyItemLayout(TLayoutKind::Salary);
        tableLoaded_ = ReadShippedTable(QStringLiteral(TAVENOR_BENCH_PROGRAM_DIR) +
                                            QString::fromUtf8(SalaryTaxTableFileName),
                                        SalaryTaxTable);
        for (int slot = 1; slot <= MaxEmployees; ++slot) Hire(slot);
    }

    bool TableLoaded() const { return tableLoaded_; }

    // The grid commit of slots 1..100 as the main window runs it.
    void CommitAndRecalc() const {
        TPeriodAmountsRollback rollback;
        for (int slot = 1; slot <= SlotCount; ++slot) CommitSalaryColumn(slot, columns_[slot - 1]);
        rollback.Commit();
    }

private:
    void Hire(int slot) {
        TEmployeeRecord& e = Employees[slot];
        std::memset(&e, 0, sizeof e);
        e.Id.setText(QStringLiteral("260101_%1").arg(slot, 6, 10, QLatin1Char('0')));
        e.Status = 1;
        e.PayType = static_cast<uint8_t>(slot % 3 + 1);
        e.TaxColumn = slot % 7 == 0 ? 1 : 0;
        e.TaxDependants = slot % 4;
        e.BasicPay = e.PayType == 1 ? 200000 + slot * 1000 : e.PayType == 2 ? 9000 : 1100;
        e.PositionAllowance = slot % 5 == 0 ? 20000 : 0;
        e.NormalOvertimeRate = 1500;
        e.NightOvertimeRate = 1875;
        e.TaxFreeCommute = 10000;
        e.PaidLeavePay = 8000;
        e.AbsenceDeduction = 10000;
        e.LatenessDeduction = 1500;
        e.HealthInsured = true;
        e.HealthPremium = 12000;
        e.PensionInsured = true;
        e.PensionPremium = 22000;
        e.EmploymentInsured = true;
        e.ResidentTax = 8000;
        columns_[slot - 1] = {
            {QStringLiteral("出勤日数"), 20},       {QStringLiteral("有休日数"), 1},
            {QStringLiteral("欠勤日数"), 0.5},      {QStringLiteral("実働時間"), 165.5},
            {QStringLiteral("普通残業時間"), 12.25}, {QStringLiteral("深夜残業時間"), 2},
            {QStringLiteral("遅刻早退回数"), 1},    {QStringLiteral("遅刻早退時間"), 0.5},
            {QStringLiteral("有休残日数"), 9},      {QStringLiteral("変動手当１"), 3000},
            {QStringLiteral("変動控除１"), 1200},   {QStringLiteral("その他１"), 500},
        };
    }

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
