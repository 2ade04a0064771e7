// Speed of printing: the payslips of 1, 10 and 50 employees of a full register (two a sheet on plain paper, with
// the year-to-date sums read from the yearly file) printed into a PDF file through the print dialog's 印刷, as
// the main window's payslip command runs it (the dialog shown and painted, then 印刷), against a plain QPdfWriter
// drawing the same text at the same places in the same two fonts with the lines, frames and shades of the form;
// and one page of two payslips painted by the preview at double size. Times are wall-clock times, offscreen
// unless another platform is set.
// BM_FirstPayslipInAFreshProcess times a session's first print, which loads the printing system, the fonts and
// the glyphs and reads the yearly file: this program started again as a child for each sample, the payroll
// program's first payslip (the dialog made, shown, painted and printed, with no settings file yet, as on a new
// settings folder) and the plain program's first page (which also asks the printing system for its printers, as a
// program offering them must) alternately. BM_PayslipsToPdf times the jobs after a first one, on the same dialog.

#include "fresh_process.h"
#include "paired_runs.h"
#include "windows_main.h"

#include "payroll_print/ui/fm_inji.h"
#include "platform/ui/file_dialogs.h"
#include "print/ui/fm_pre_view.h"
#include "shared/core/common_settings.h"
#include "shared/core/item_layout.h"
#include "shared/core/period_data.h"
#include "shared/core/year_file.h"
#include "shared/ui/program_body.h"
#include "shared/core/program_data.h"

#include <QApplication>
#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QFont>
#include <QHash>
#include <QPainter>
#include <QPdfWriter>
#include <QPrinterInfo>
#include <QProcess>
#include <QTemporaryDir>
#include <QXmlStreamReader>

#include <benchmark/benchmark.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

namespace {

// May of a year whose January to April are saved, with a full register of employees paid in all of them.
class PayslipMonth {
public:
    PayslipMonth() {
        SubstituteJapaneseFonts();
        IniFilePath = dir_.filePath(QStringLiteral("Tavenor.ini"));
        SetUpProgramData({QDate(2026, 5, 25), QString(), QString()});
        QDir().mkpath(DataFolder);
        Settings = TCommonSettings();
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

    // The first employees of the register, as chosen in the employee list.
    static QList<int> FirstEmployees(int count) {
        QList<int> chosen;
        for (int slot = 1; slot <= count; ++slot) chosen.append(slot);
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

// Counts the paint events of one window.
class PaintCount : public QObject {
public:
    explicit PaintCount(QWidget& window) : window_(window) { window_.installEventFilter(this); }
    ~PaintCount() override { window_.removeEventFilter(this); }
    int Paints() const { return paints_; }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override {
        if (watched == &window_ && event->type() == QEvent::Paint) ++paints_;
        return false;
    }

private:
    QWidget& window_;
    int paints_ = 0;
};

// Shows the window and returns once the window system has had it painted, as the clerk sees it.
void ShowAndPaint(QWidget& window) {
    const PaintCount count(window);
    window.show();
    for (int wait = 0; wait < 100 && count.Paints() == 0; ++wait) QApplication::processEvents(QEventLoop::AllEvents, 10);
}

// The print dialog of the payslips of the first employees, shown as the main window's payslip command shows the
// program's dialog (the caption and the Tag set, then shown, which runs its opening steps, and painted), with the
// form type chosen.
void ShowPayslipDialog(TfmInji& dialog, int employees) {
    dialog.EmployeeListSelection = [employees] { return PayslipMonth::FirstEmployees(employees); };
    dialog.setWindowTitle(QStringLiteral("給与明細書"));
    dialog.Tag = 299;
    ShowAndPaint(dialog);
    dialog.cbFormType->setCurrentIndex(3);
    dialog.cbFormTypeChange();
}

// The text of a PDF as poppler's pdftohtml reads it back: runs of characters, each with its page, its place in
// points from the page's top-left corner and its font (family and size).
struct TPdfRun {
    int Page = 0;  // from 1
    QString Family;
    double SizePt = 0;
    QPointF BottomLeftPt;
    QString Text;
};

struct TPdfRuns {
    int PageCount = 0;
    QList<TPdfRun> Runs;
};

TPdfRuns ReadPdfRuns(const QString& path) {
    QProcess process;
    process.start(QStringLiteral("pdftohtml"), {QStringLiteral("-xml"), QStringLiteral("-i"), QStringLiteral("-stdout"),
                                                 QStringLiteral("-zoom"), QStringLiteral("1"), path});
    process.waitForFinished(60000);
    TPdfRuns pdf;
    QHash<QString, std::pair<QString, double>> fonts;  // id: family and size
    QXmlStreamReader xml(process.readAllStandardOutput());
    const auto attribute = [&xml](const char* name) { return xml.attributes().value(QLatin1StringView(name)); };
    while (!xml.atEnd()) {
        if (xml.readNext() != QXmlStreamReader::StartElement) continue;
        if (xml.name() == u"page") {
            pdf.PageCount = attribute("number").toInt();
        } else if (xml.name() == u"fontspec") {
            fonts.insert(attribute("id").toString(), {attribute("family").toString(), attribute("size").toDouble()});
        } else if (xml.name() == u"text") {
            const auto [family, size] = fonts.value(attribute("font").toString());
            const QPointF bottomLeft(attribute("left").toDouble(), attribute("top").toDouble() + attribute("height").toDouble());
            pdf.Runs.append({pdf.PageCount, family, size, bottomLeft, xml.readElementText(QXmlStreamReader::IncludeChildElements)});
        }
    }
    return pdf;
}

// The simplest program that prints the same pages: every run of the payroll job's PDF drawn whole at its place
// in its font (the two faces of the payslip, at the sizes found), and per payslip the 22 lines, 11 frames and 16
// shades of the plain-paper form.
class PlainPdfPages {
public:
    explicit PlainPdfPages(const TPdfRuns& job) : pages_(job.PageCount) {
        for (const TPdfRun& run : job.Runs) {
            const int size = std::max(1, qRound(run.SizePt * PixPerPt));
            const QString key = run.Family + QString::number(size);
            if (!fonts_.contains(key)) {
                QFont font(run.Family);
                font.setPixelSize(size);
                fonts_.insert(key, font);
            }
            pages_[run.Page - 1].append({key, run.BottomLeftPt * PixPerPt, run.Text});
        }
    }

    int PageCount() const { return static_cast<int>(pages_.size()); }

    void Print(const QString& path) const {
        QPdfWriter writer(path);
        writer.setPageSize(QPageSize(QPageSize::A4));
        writer.setPageMargins(QMarginsF());
        writer.setResolution(Resolution);
        QPainter painter(&writer);
        for (int page = 0; page < PageCount(); ++page) {
            if (page > 0) writer.newPage();
            for (const double top : {0.0, 148.5}) DrawForm(painter, top);
            QString font;
            for (const Run& run : pages_[page]) {
                if (run.Font != font) {
                    font = run.Font;
                    painter.setFont(fonts_.value(font));
                }
                painter.drawText(run.BottomLeft, run.Text);
            }
        }
    }

private:
    static constexpr int Resolution = 1200;
    static constexpr double PixPerMm = Resolution / 25.4;
    static constexpr double PixPerPt = Resolution / 72.0;

    struct Run {
        QString Font;  // the key of fonts_
        QPointF BottomLeft;
        QString Text;
    };

    static void DrawForm(QPainter& painter, double top) {
        const auto mm = [top](double x, double y) { return QPointF(x, top + y) * PixPerMm; };
        painter.setPen(QPen(Qt::black, 7));
        for (int i = 0; i < 16; ++i) painter.fillRect(QRectF(mm(20, 45 + 5 * i), mm(60, 49 + 5 * i)), QColor(187, 221, 255));
        for (int i = 0; i < 22; ++i) painter.drawLine(mm(20, 45 + 4 * i), mm(200, 45 + 4 * i));
        painter.setBrush(Qt::NoBrush);
        for (int i = 0; i < 11; ++i) painter.drawRect(QRectF(mm(17 + i, 10 + i), mm(108 + i, 40 + i)));
    }

    QList<QList<Run>> pages_;
    QHash<QString, QFont> fonts_;
};

// The print job of state.range(0) payslips: the jobs after a first one (untimed), on the same dialog.
void BM_PayslipsToPdf(benchmark::State& state) {
    PayslipMonth month;
    const QString path = month.PdfPath();
    SetFileDialogHook([path](const FileDialogRequest&) -> std::optional<QString> { return path; });
    const int employees = static_cast<int>(state.range(0));
    TfmInji dialog;  // made once, as the program's
    const auto printJob = [&state, &dialog, employees] {
        ShowPayslipDialog(dialog, employees);
        if (!dialog.btPrintClick()) state.SkipWithError("the payslips were not printed");
    };
    printJob();
    const PlainPdfPages plain(ReadPdfRuns(path));
    const QString plainPath = path + QStringLiteral(".plain.pdf");
    plain.Print(plainPath);
    TPairedRuns runs;
    for (auto _ : state) runs.Run(state, printJob, [&] { plain.Print(plainPath); });
    SetFileDialogHook({});
    runs.Report(state);
    state.counters["pages"] = plain.PageCount();
    state.counters["pdf_bytes"] = static_cast<double>(QFile(path).size());
}
BENCHMARK(BM_PayslipsToPdf)->Arg(1)->Arg(10)->Arg(MaxEmployees)->UseManualTime()->Unit(benchmark::kMillisecond);

// ---- a session's first print, each in a fresh process ----

// This program started as the child of one sample: FirstPrintFlag, "program" or "plain", and the job's PDF path.
constexpr const char* FirstPrintFlag = "--first-print";
// What the child prints, followed by its time in milliseconds and a line break.
constexpr const char* FirstPrintSaid = "first_print_ms ";

int SayFirstPrintTime(std::chrono::steady_clock::time_point start) {
    const std::chrono::duration<double, std::milli> taken = std::chrono::steady_clock::now() - start;
    std::printf("%s%.3f\n", FirstPrintSaid, taken.count());
    std::fflush(stdout);
    return 0;
}

// The payroll program's first payslip into path, after the month is set up as the program's start leaves it: the
// dialog made as the main window's payslip command makes it on its first use, shown and printed.
int FirstPayslipOfTheProgram(const QString& path) {
    PayslipMonth month;
    SetFileDialogHook([path](const FileDialogRequest&) -> std::optional<QString> { return path; });
    const auto start = std::chrono::steady_clock::now();
    {
        TfmInji dialog;
        ShowPayslipDialog(dialog, 1);
        if (!dialog.btPrintClick()) return 1;
    }
    return SayFirstPrintTime(start);
}

// The plain program's first page, drawing the text of the job's PDF at path: it asks the printing system for its
// printers and their default, then writes its PDF beside the job's.
int FirstPageOfThePlainProgram(const QString& path) {
    const PlainPdfPages plain(ReadPdfRuns(path));
    const auto start = std::chrono::steady_clock::now();
    const QStringList printers = QPrinterInfo::availablePrinterNames();
    const QString defaultPrinter = QPrinterInfo::defaultPrinterName();
    benchmark::DoNotOptimize(printers.size() + defaultPrinter.size());
    plain.Print(path + QStringLiteral(".plain.pdf"));
    return SayFirstPrintTime(start);
}

// One child's first print; its time in milliseconds, or a negative number when it failed.
double FirstPrintInAChild(const std::string& program, const std::string& path) {
    const std::string self = QCoreApplication::applicationFilePath().toStdString();
    const TChildRun run = RunChild({self, FirstPrintFlag, program, path}, QDir::homePath().toStdString(), "\n");
    const std::size_t said = run.Said.find(FirstPrintSaid);
    if (!run.Ok || said == std::string::npos) return -1;
    return std::strtod(run.Said.c_str() + said + std::strlen(FirstPrintSaid), nullptr);
}

// The samples alternate which of the two starts first; an untimed first child writes the job that the plain
// program draws.
void BM_FirstPayslipInAFreshProcess(benchmark::State& state) {
    QTemporaryDir dir;
    const std::string path = dir.filePath(QStringLiteral("first.pdf")).toStdString();
    if (FirstPrintInAChild("program", path) < 0) {
        state.SkipWithError("the payroll program's child did not print");
        return;
    }
    TPairedRuns runs;
    bool programFirst = true;
    for (auto _ : state) {
        double programMs = 0;
        double plainMs = 0;
        if (programFirst) {
            programMs = FirstPrintInAChild("program", path);
            plainMs = FirstPrintInAChild("plain", path);
        } else {
            plainMs = FirstPrintInAChild("plain", path);
            programMs = FirstPrintInAChild("program", path);
        }
        programFirst = !programFirst;
        if (programMs < 0 || plainMs < 0) {
            state.SkipWithError("a child did not print");
            return;
        }
        runs.Add(state, programMs / 1000, plainMs / 1000);
    }
    runs.Report(state);
}
BENCHMARK(BM_FirstPayslipInAFreshProcess)->Iterations(15)->UseManualTime()->Unit(benchmark::kMillisecond);

void BM_PreviewPageAtDoubleSize(benchmark::State& state) {
    PayslipMonth month;
    TfmInji dialog;
    ShowPayslipDialog(dialog, MaxEmployees);
    TfmPreView preview;
    fmPreView = &preview;
    TPreviewJob job;
    job.PageCount = dialog.PageCount;
    job.DrawPage = [&dialog](int page) { dialog.DrawPage(2 * page - 1, 2 * page); };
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
BENCHMARK(BM_PreviewPageAtDoubleSize)->UseRealTime()->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char** argv) {
    if (argc == 4 && std::strcmp(argv[1], FirstPrintFlag) == 0) {
        const std::string program = argv[2];
        const QString path = QString::fromLocal8Bit(argv[3]);
        return RunInWindowsApplication(argc, argv, [&program, &path] {
            return program == "plain" ? FirstPageOfThePlainProgram(path) : FirstPayslipOfTheProgram(path);
        });
    }
    return RunWindowBenchmarks(argc, argv);
}
