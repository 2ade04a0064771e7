// Speed of 自動計算 as TavenorG runs it: a year of 50 employees loaded as the main window opens it, the
// withholding entry form "源泉徴収データの入力" open on it (offscreen unless another platform is set), and for
// every employee the button's own path (btAutoCalcClick: the dates checked, the form stored, the year totals from
// the pay data file, the calculation, the record shown again). The warning before the first 自動計算 of a run is
// answered before the timing; moving to the employee (次のデータ) is not timed.
// The clock stops when the form opens its self-closing notice "源泉徴収税額等の計算完了", which stays on the
// screen for 1.5 s and is left out. ms_to_idle_per_employee goes on until the notice is open and the windows are
// painted (the notice is then closed at once): the wait a user sees, less the notice's 1.5 s.
// The floor is the simplest program doing the same work on a plain form with as many fields: every field's text
// read as a number, the pay data file looked at and the employee's sums taken from its image (read once, as the
// form keeps it), the calculation, the nine computed items shown. Times are wall-clock times.

#include "paired_runs.h"
#include "windows_main.h"

#include "shared/core/entry.h"
#include "shared/core/period_data.h"
#include "shared/core/year_file.h"
#include "shared/ui/fm_notice.h"
#include "yearend/core/withholding_file.h"
#include "yearend/core/withholding_records.h"
#include "yearend/core/withholding_settings.h"
#include "yearend/core/year_choice.h"
#include "yearend/core/yearend_calc.h"
#include "yearend/ui/fm_data_edit2.h"
#include "yearend/ui/fm_family.h"
#include "platform/core/era.h"

#include <QAbstractEventDispatcher>
#include <QApplication>
#include <QDate>
#include <QDir>
#include <QFile>
#include <QGridLayout>
#include <QLineEdit>
#include <QPointer>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>

#include <sys/stat.h>

#include <chrono>
#include <cstring>
#include <memory>

namespace {

constexpr int Employees50 = 50;
constexpr int AutoItemCount = 9;  // the items 自動計算 computes

// 令和8 with 50 employees paid in the twelve months and the three bonuses, in the data folder of a fresh home,
// loaded as the main window loads it.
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
        LoadYearRecords();
    }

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

// Stops the clock when the form's notice opens, and closes the notice as soon as its modal loop waits (a close
// while it is being shown would leave that loop waiting for nothing).
class NoticeCatcher : public QObject {
public:
    NoticeCatcher() {
        qApp->installEventFilter(this);
        connect(QAbstractEventDispatcher::instance(), &QAbstractEventDispatcher::aboutToBlock, this, [this] {
            if (notice_ && notice_->isVisible()) {
                Idle = std::chrono::steady_clock::now();
                notice_->Timer1Timer();
            }
            notice_ = nullptr;
        });
    }
    ~NoticeCatcher() override { qApp->removeEventFilter(this); }

    std::chrono::steady_clock::time_point Shown;
    std::chrono::steady_clock::time_point Idle;  // the notice open and every window painted
    bool Caught = false;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override {
        if (event->type() == QEvent::Show) {
            if (auto* notice = qobject_cast<TfmNotice*>(watched)) {
                Shown = std::chrono::steady_clock::now();
                Caught = true;
                notice_ = notice;
            }
        }
        return false;
    }

private:
    QPointer<TfmNotice> notice_;
};

// The employee's three sums over the fifteen blocks of the slots holding the same ID, straight from the image.
TPayrollTotals RawSums(const QByteArray& image, const ShortString<14>& id) {
    TPayrollTotals sums{};
    for (int period = 1; period <= PeriodCount; ++period) {
        const auto* block = reinterpret_cast<const TPeriodBlock*>(image.constData() + YearFilePeriodOffset(period - 1));
        for (int j = 1; j <= SlotCount; ++j) {
            if (block->Employees[j].Id.length != id.length ||
                std::memcmp(block->Employees[j].Id.bytes, id.bytes, id.length) != 0) {
                continue;
            }
            sums.Pay += block->Payments[j].Amount[psTaxableTotal];
            sums.SocialInsurance += block->Deductions[j].Amount[dsSocialTotal];
            sums.Tax += block->Deductions[j].Amount[dsIncomeTax];
        }
    }
    return sums;
}

// The floor's form: as many plain fields as the entry form has, shown, with nothing connected to them.
class PlainForm : public QWidget {
public:
    explicit PlainForm(int fieldCount) {
        auto* grid = new QGridLayout(this);
        for (int i = 0; i < fieldCount; ++i) {
            auto* field = new QLineEdit(this);
            grid->addWidget(field, i / 4, i % 4);
            fields_.append(field);
        }
        show();
        QApplication::processEvents();
    }

    // One employee's 自動計算 in the simplest way: every field read as a number, the pay data file looked at and
    // the employee's sums taken from its image, the calculation, the nine computed items shown.
    void AutoCalc(int slot, const QByteArray& image) {
        int64_t read = 0;
        for (const QLineEdit* field : fields_) read += field->text().remove(QLatin1Char(',')).trimmed().toInt();
        benchmark::DoNotOptimize(read);
        struct stat status {};
        ::stat(QFile::encodeName(CurrentSel.Path).constData(), &status);
        ApplyPayrollTotals(WithholdingRecords[slot], RawSums(image, Employees[slot].Id));
        CalcYearEndAdjustment(slot);
        const TWithholdingRecord& r = WithholdingRecords[slot];
        const int32_t computed[AutoItemCount] = {r.PayTotal,        r.PayAfterDeduction, r.DeductionTotal,
                                                 r.AnnualTax,       r.SpouseDeduction,   r.SocialInsurance,
                                                 r.TaxWithheld,     r.IncomeAdjustmentDeduction, r.BasicDeduction};
        for (int item = 0; item < AutoItemCount; ++item) fields_[item]->setText(FormatAmount(10, computed[item]));
    }

private:
    QList<QLineEdit*> fields_;
};

void BM_AutoCalcOfFiftyEmployees(benchmark::State& state) {
    const FiftyEmployeeYear year;
    TfmFamily family;
    fmFamily = &family;
    TfmDataEdit2::AutoCalcWarned = true;
    TfmDataEdit2 form;
    form.EditSlot = 1;
    form.show();
    QApplication::processEvents();
    NoticeCatcher notice;
    PlainForm plain(static_cast<int>(form.findChildren<QLineEdit*>().size()));
    const QByteArray image = ReadYearFileImage(CurrentSel.Path);

    TPairedRuns runs;
    double idleTotal = 0;
    for (auto _ : state) {
        double formSeconds = 0;
        double floorSeconds = 0;
        double idleSeconds = 0;
        for (int slot = 1; slot <= Employees50; ++slot) {
            form.EditSlot = slot;
            form.sbBackNextDataClick(0);
            notice.Caught = false;
            const auto start = std::chrono::steady_clock::now();
            form.btAutoCalcClick();
            if (!notice.Caught) {
                state.SkipWithError("自動計算 did not finish");
                return;
            }
            formSeconds += std::chrono::duration<double>(notice.Shown - start).count();
            idleSeconds += std::chrono::duration<double>(notice.Idle - start).count();
            const auto floorStart = std::chrono::steady_clock::now();
            plain.AutoCalc(slot, image);
            floorSeconds += std::chrono::duration<double>(std::chrono::steady_clock::now() - floorStart).count();
        }
        runs.Add(state, formSeconds, floorSeconds);
        idleTotal += idleSeconds;
    }
    runs.Report(state);
    state.counters["ms_per_employee"] = 1000 * runs.SubjectSeconds() / Employees50;
    state.counters["ms_to_idle_per_employee"] = 1000 * idleTotal / static_cast<double>(state.iterations()) / Employees50;
    form.hide();
    fmFamily = nullptr;
}
BENCHMARK(BM_AutoCalcOfFiftyEmployees)->UseManualTime()->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char** argv) {
    return RunWindowBenchmarks(argc, argv);
}
