// Speed of printing: the payslips of a full register (50 employees, two a sheet on plain paper, with the
// year-to-date sums read from the yearly file) printed into a PDF file through the print dialog, and one page
// of two payslips painted by the preview at double size.

#include "payroll_print/ui/fm_inji.h"
#include "platform/ui/file_dialogs.h"
#include "print/ui/fm_pre_view.h"
#include "shared/core/common_settings.h"
#include "shared/core/item_layout.h"
#include "shared/core/period_data.h"
#include "shared/core/year_file.h"
#include "shared/ui/program_body.h"

#include <QApplication>
#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>

#include <cstdlib>
#include <cstring>
#include <memory>

namespace {

// May of a year whose January to April are saved, with a full register of employees paid in all of them.
class PayslipMonth {
public:
    PayslipMonth() {
        SubstituteJapaneseFonts();
        IniFilePath = dir_.filePath(QStringLiteral("Tavenor.ini"));
        DataFolder = dir_.path() + QStringLiteral("/Data/");
        QDir().mkpath(DataFolder);
        Settings = TCommonSettings();
        EraNames[0] = QStringLiteral("平成");
        EraNames[1] = QStringLiteral("令和");
        TodayEra = {QStringLiteral("令和"), QStringLiteral("08")};
        CurrentSel = {DataFolder + QStringLiteral("令和08年給与･賞与.dat"), QStringLiteral("令和"), 8, 5};
        ResetItemLayout(TLayoutKind::Salary);
        ApplyItemLayout(TLayoutKind::Salary);

        CreateYearDataImage(CurrentSel.Path);
        QByteArray image = ReadYearFileImage(CurrentSel.Path);
        for (int month = 1; month <= 5; ++month) {
            FillMonth();
            if (month < 5) StorePeriodBlock(image, month);
        }
        WriteYearFileImage(CurrentSel.Path, image);
    }

    QString PdfPath() const { return dir_.filePath(QStringLiteral("slips.pdf")); }

    static QList<int> Everyone() {
        QList<int> chosen;
        for (int slot = 1; slot <= MaxEmployees; ++slot) chosen.append(slot);
        return chosen;
    }

private:
    static void FillMonth() {
        ClearPeriodRecords();
        PeriodHeader.CompanyName.setText(QStringLiteral("株式会社テスト商会"));
        PeriodHeader.Payday = 25;
        for (int slot = 1; slot <= MaxEmployees; ++slot) {
            TEmployeeRecord& e = Employees[slot];
            e.Id.setText(QStringLiteral("260101_%1").arg(slot, 6, 10, QLatin1Char('0')));
            e.Name.setText(QStringLiteral("社員%1").arg(slot));
            e.Department.setText(QStringLiteral("営業部"));
            e.Category = 2;
            e.Status = 1;
            e.PayType = static_cast<uint8_t>(slot % 3 + 1);
            Attendance[slot].Value[atWorkDays] = 20;
            Attendance[slot].Value[atWorkedHours] = 160.5;
            Payments[slot].Amount[psBasicPay] = 200000 + 1000 * slot;
            Payments[slot].Amount[psTaxableTotal] = 200000 + 1000 * slot;
            Payments[slot].Amount[psTotal] = 212000 + 1000 * slot;
            Deductions[slot].Amount[dsSocialTotal] = 30000;
            Deductions[slot].Amount[dsIncomeTax] = 4000;
            Deductions[slot].Amount[dsTotal] = 44000;
        }
    }

    QTemporaryDir dir_;
};

std::unique_ptr<TfmInji> PayslipDialog() {
    auto dialog = std::make_unique<TfmInji>();
    dialog->EmployeeListSelection = [] { return PayslipMonth::Everyone(); };
    dialog->Tag = 299;
    dialog->setWindowTitle(QStringLiteral("給与明細書"));
    dialog->FormShow();
    dialog->cbFormType->setCurrentIndex(3);
    dialog->cbFormTypeChange();
    return dialog;
}

void BM_FiftyPayslipsToPdf(benchmark::State& state) {
    PayslipMonth month;
    const QString path = month.PdfPath();
    SetFileDialogHook([path](const FileDialogRequest&) -> std::optional<QString> { return path; });
    for (auto _ : state) {
        auto dialog = PayslipDialog();
        if (!dialog->btPrintClick()) state.SkipWithError("the payslips were not printed");
    }
    SetFileDialogHook({});
    state.counters["pdf_bytes"] = static_cast<double>(QFile(path).size());
}
BENCHMARK(BM_FiftyPayslipsToPdf)->Unit(benchmark::kMillisecond);

void BM_PreviewPageAtDoubleSize(benchmark::State& state) {
    PayslipMonth month;
    auto dialog = PayslipDialog();
    TfmPreView preview;
    fmPreView = &preview;
    TPreviewJob job;
    job.PageCount = dialog->PageCount;
    job.DrawPage = [&dialog](int page) { dialog->DrawPage(2 * page - 1, 2 * page); };
    preview.Job = job;
    preview.resize(1280, 1000);
    preview.show();
    preview.sbWDispClick();
    QApplication::processEvents();
    for (auto _ : state) {
        const QPixmap page = preview.pbImage->grab();
        benchmark::DoNotOptimize(page.cacheKey());
    }
    state.counters["pixels"] = preview.pbImage->width() * preview.pbImage->height();
    fmPreView = nullptr;
}
BENCHMARK(BM_PreviewPageAtDoubleSize)->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char** argv) {
    QTemporaryDir home;
    setenv("HOME", home.path().toLocal8Bit().constData(), 1);
    setenv("QT_QPA_PLATFORM", "offscreen", 0);
    QApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
