// Speed of the year-end adjustment of a year of 50 employees as TavenorG runs it: the year loaded (the December
// block and the totals of a fresh withholding file, as the main window opens it), then 自動計算 for every
// employee in one session of the entry form (the year totals from the pay data file, which the form reads once
// and again only when it changed on disk, and the calculation); against one raw read of the pay data file and
// the per-employee sums. Times are wall-clock times.

#include "paired_runs.h"

#include "shared/core/period_data.h"
#include "shared/core/year_file.h"
#include "yearend/core/withholding_file.h"
#include "yearend/core/withholding_settings.h"
#include "yearend/core/year_choice.h"
#include "yearend/core/yearend_calc.h"

#include <QDate>
#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>

#include <array>
#include <cstring>

namespace {

constexpr int Employees50 = 50;

// 令和8 with 50 employees paid in the twelve months and the three bonuses, in the data folder of a fresh home.
class FiftyEmployeeYear {
public:
    FiftyEmployeeYear() {
        DataFolder = dir_.path() + QStringLiteral("/Data/");
        QDir().mkpath(DataFolder);
        DeriveEraNames(QDate(2026, 1, 1), QString());
        const QString path = DataFolder + YearDataFileName(EraNames[1], 8);
        QByteArray image(YearFileSize, '\0');
        TYearFileHeader header;
        std::memset(&header, 0, sizeof header);
        for (int period = 1; period <= PeriodCount; ++period) {
            FillPeriod(period);
            header.HasData[period] = true;
            StorePeriodBlock(image, period);
        }
        StoreYearHeader(image, header);
        WriteYearFileImage(path, image);
        SelectYearFile(path);
        WithholdingSettings = TWithholdingSettings{};
    }

    QString PayFilePath() const { return CurrentSel.Path; }

private:
    // Each period holds the employees in other slots, so that the totals search every block.
    static void FillPeriod(int period) {
        ClearPeriodRecords();
        PeriodHeader.CompanyName.setText(QStringLiteral("株式会社テスト商会"));
        for (int n = 1; n <= Employees50; ++n) {
            const int slot = (n + period - 2) % Employees50 + 1;
            TEmployeeRecord& e = Employees[slot];
            e.Id.setText(QStringLiteral("260101_%1").arg(n, 6, 10, QLatin1Char('0')));
            e.Name.setText(QStringLiteral("社員%1").arg(n));
            e.Status = 1;
            e.PayType = 1;
            e.Category = 2;
            Payments[slot].Amount[psTaxableTotal] = 250000 + 1000 * n;
            Deductions[slot].Amount[dsSocialTotal] = 36000 + 100 * n;
            Deductions[slot].Amount[dsIncomeTax] = 5000 + 10 * n;
        }
    }

    QTemporaryDir dir_;
};

// The year as TavenorG computes it: the load, then each employee's 自動計算 through the form's image of the pay
// data file.
void LoadTotalAndCalculate() {
    LoadYearRecords();
    TPayFileImage payFile;  // the entry form's, from its opening to its closing
    for (int slot = 1; slot <= Employees50; ++slot) {
        TotalPayrollResults(slot, payFile);
        CalcYearEndAdjustment(slot);
    }
}

// The simplest program: one read of the file, then per December employee the three sums over the fifteen
// blocks of the slots holding the same ID.
std::array<TPayrollTotals, Employees50 + 1> RawSums(const QString& path) {
    QFile file(path);
    file.open(QIODevice::ReadOnly);
    const QByteArray image = file.readAll();
    const auto block = [&image](int period) {
        return reinterpret_cast<const TPeriodBlock*>(image.constData() + YearFilePeriodOffset(period - 1));
    };
    std::array<TPayrollTotals, Employees50 + 1> sums{};
    for (int slot = 1; slot <= Employees50; ++slot) {
        const ShortString<14>& id = block(12)->Employees[slot].Id;
        for (int period = 1; period <= PeriodCount; ++period) {
            const TPeriodBlock* b = block(period);
            for (int j = 1; j <= SlotCount; ++j) {
                if (b->Employees[j].Id.length != id.length ||
                    std::memcmp(b->Employees[j].Id.bytes, id.bytes, id.length) != 0) {
                    continue;
                }
                sums[slot].Pay += b->Payments[j].Amount[psTaxableTotal];
                sums[slot].SocialInsurance += b->Deductions[j].Amount[dsSocialTotal];
                sums[slot].Tax += b->Deductions[j].Amount[dsIncomeTax];
            }
        }
    }
    return sums;
}

void BM_YearEndOfFiftyEmployees(benchmark::State& state) {
    const FiftyEmployeeYear year;
    TPairedRuns runs;
    for (auto _ : state) {
        runs.Run(state, LoadTotalAndCalculate, [&year] { benchmark::DoNotOptimize(RawSums(year.PayFilePath())); });
    }
    runs.Report(state);
}
BENCHMARK(BM_YearEndOfFiftyEmployees)->UseManualTime()->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
