/*
 * Runs the year-end slip print dialog. ShowModal first collects the checked slots: at most
 * MaxSlipEmployees, with refund notices filtered through KanpukinSlots. FormShow then loads the
 * printer for the kind's section, counts the sheets and shows the corrections. Preview and print
 * both map each page through SlipSheet to DrawPage, which hands the kind, format and cut-line
 * setting to DrawSlipPage on PrintEngine. Before either runs, TakeCorrections copies the edit
 * boxes into WithholdingSettings.
 */
#include "yearend_print/ui/fm_inji.h"

#include "platform/core/ini_file.h"
#include "platform/ui/message_dlg.h"
#include "print/core/position_corrections.h"
#include "print/core/print_engine.h"
#include "print/core/printer.h"
#include "print/ui/fm_pre_view.h"
#include "print/ui/pdf_output.h"
#include "print/ui/print_dialog_steps.h"
#include "shared/core/entry.h"
#include "shared/core/period_data.h"
#include "shared/core/system_log.h"
#include "shared/ui/named_controls.h"
#include "shared/ui/windows_on_demand.h"
#include "shared/ui/write_system_log.h"
#include "yearend/core/withholding_settings.h"
#include "yearend/core/yearend_variants.h"
#include "yearend_print/core/refund_notice.h"
#include "yearend_print/core/slip_pages.h"

#include <QApplication>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QShowEvent>
#include <QVBoxLayout>

TfmInji::TfmInji(QWidget* parent) : QDialog(parent) {
    setObjectName(QStringLiteral("fmInji"));
    setWindowTitle(QStringLiteral("帳票の印刷"));
    BuildControls();
}

void TfmInji::BuildControls() {
    btPrnSetup = NamedButton(this, "btPrnSetup", QStringLiteral("ﾌﾟﾘﾝﾀ設定"));
    pnPrinter = NamedPanel(this, "pnPrinter");
    pnLType = NamedPanel(this, "pnLType");
    pnPrnInfo = NamedPanel(this, "pnPrnInfo");
    const TCorrectionGroup corrections = NewCorrectionGroup(this, false);
    GroupBox3 = corrections.Group;
    edPrAdjustV = corrections.Vertical;
    edPrAdjustH = corrections.Horizontal;
    sbPosUp = corrections.Up;
    sbPosDown = corrections.Down;
    sbPosLeft = corrections.Left;
    sbPosRight = corrections.Right;
    sbPosReset = corrections.Reset;
    // Up and left step by -0.1, down and right by +0.1, only in the edit boxes.
    // WithholdingSettings changes only when TakeCorrections runs.
    connect(sbPosUp, &QPushButton::clicked, this, [this] { StepCorrection(edPrAdjustV, -0.1); });
    connect(sbPosDown, &QPushButton::clicked, this, [this] { StepCorrection(edPrAdjustV, 0.1); });
    connect(sbPosLeft, &QPushButton::clicked, this, [this] { StepCorrection(edPrAdjustH, -0.1); });
    connect(sbPosRight, &QPushButton::clicked, this, [this] { StepCorrection(edPrAdjustH, 0.1); });
    connect(sbPosReset, &QPushButton::clicked, this, [this] { ResetCorrections(edPrAdjustV, edPrAdjustH); });

    btPreView = NamedButton(this, "btPreView", QStringLiteral("プレビュー"));
    btOk = NamedButton(this, "btOk", QStringLiteral("印刷"));
    btCancel = NamedButton(this, "btCancel", QStringLiteral("中止"));
    connect(btPrnSetup, &QPushButton::clicked, this, &TfmInji::btPrnSetupClick);
    connect(btPreView, &QPushButton::clicked, this, &TfmInji::btPreViewClick);
    connect(btOk, &QPushButton::clicked, this, [this] { btOkClick(); });
    connect(btCancel, &QPushButton::clicked, this, &TfmInji::reject);

    auto* grid = new QGridLayout;
    grid->addWidget(btPrnSetup, 0, 0);
    grid->addWidget(pnPrinter, 0, 1);
    grid->addWidget(new QLabel(QStringLiteral("用紙"), this), 1, 0);
    grid->addWidget(pnLType, 1, 1);
    grid->addWidget(new QLabel(QStringLiteral("枚数"), this), 2, 0);
    grid->addWidget(pnPrnInfo, 2, 1);
    grid->addWidget(GroupBox3, 3, 0, 1, 2);
    auto* buttons = new QHBoxLayout;
    for (QPushButton* button : {btPreView, btOk, btCancel}) buttons->addWidget(button);
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(grid);
    layout->addLayout(buttons);
    layout->setSizeConstraint(QLayout::SetFixedSize);
}

void TfmInji::CollectSlots() {
    slots_.clear();
    // Only Tags ending in 99 use the checked list, and only when CheckedSlots is set. Otherwise
    // slots_ stays empty.
    if (Tag % 100 != 99 || !CheckedSlots) return;
    slots_ = CheckedSlots();
    // The first MaxSlipEmployees slots in list order are kept. Refund filtering comes after the
    // cap, so it can leave fewer.
    if (slots_.size() > MaxSlipEmployees) slots_.resize(MaxSlipEmployees);
    if (Tag / 100 != spkKanpukin) return;
    QStringList leftOut;
    // In old-format years KanpukinSlots drops nobody, so no message follows.
    slots_ = KanpukinSlots(slots_, NewFormat, &leftOut);
    if (leftOut.isEmpty()) return;
    MessageDlg(QStringLiteral("年末調整をしていない(乙欄・年調対象外・未処理)ため、次の方の還付金通知書は印刷しません。\r") +
                   leftOut.join(QStringLiteral("、")),
               mtInformation, mbOK);
}

int TfmInji::ShowModal() {
    CollectSlots();
    // With nobody to print, the dialog never opens, even if the message above has just named
    // everyone dropped.
    if (Tag % 100 == 99 && slots_.isEmpty()) return mrCancel;
    return exec() == QDialog::Accepted ? mrOk : mrCancel;
}

void TfmInji::showEvent(QShowEvent* event) {
    QDialog::showEvent(event);
    // Only shows the program starts run FormShow; shows the window system sends on its own are
    // skipped.
    if (event->spontaneous()) return;
    FormShow();
    btOk->setFocus();
}

void TfmInji::FormShow() {
    // The caption the caller set is the report name, reused for the title and the PDF file name.
    reportName_ = windowTitle();
    setWindowTitle(reportName_ + QStringLiteral("の印刷"));
    PrintKind = Tag / 100;
    // Without a saved printer for this kind, the paper defaults to B5 portrait for notices and A4
    // landscape otherwise.
    if (!LoadPrinterSettings()) {
        if (PrintKind == spkKanpukin) {
            Printer().SetPaper(PaperB5, OrientationPortrait);
        } else {
            Printer().SetPaper(PaperA4, OrientationLandscape);
        }
    }
    ShowPrinterName(pnPrinter);
    pnLType->setText(PrintKind == spkKanpukin ? QStringLiteral(" Ｂ５用紙・縦  [182mm×257mm]")
                                              : QStringLiteral(" Ａ４用紙・横  [297mm×210mm]"));
    // Outside the checked-list mode, PageCount and EmployeeCount keep their earlier values.
    if (Tag % 100 == 99) {
        EmployeeCount = static_cast<int>(slots_.size());
        PageCount = SlipPageCount(PrintKind, EmployeeCount);
        pnPrnInfo->setText(QString::asprintf(" %d枚 [%d名]", PageCount, EmployeeCount));
    }
    edPrAdjustH->setText(CorrectionText(WithholdingSettings.PrAdjustH));
    edPrAdjustV->setText(CorrectionText(WithholdingSettings.PrAdjustV));
}

bool TfmInji::LoadPrinterSettings() {
    // The section depends on PrintKind, so FormShow must set it before this is called.
    return LoadSavedPrinter(TIniFile(IniFilePath), SlipPrinterSection(PrintKind));
}

bool TfmInji::SavePrinterSettings() {
    return SavePrintSettings(SlipPrinterSection(PrintKind), {}, WithholdingSettings.PrAdjustH,
                             WithholdingSettings.PrAdjustV);
}

void TfmInji::btPrnSetupClick() {
    ShowPrinterSetup(this, pnPrinter);
}

// Returns false when the edit boxes are not accepted.
bool TfmInji::TakeCorrections() {
    return ::TakeCorrections(edPrAdjustH, edPrAdjustV, WithholdingSettings.PrAdjustH, WithholdingSettings.PrAdjustV);
}

void TfmInji::DrawPage(int first, int second) {
    TSlipPageOptions options;
    options.Kind = PrintKind;
    options.NewFormat = NewFormat;
    options.PrintLine = WithholdingSettings.PrintLine;
    DrawSlipPage(PrintEngine, options, first, second);
}

void TfmInji::btPreViewClick() {
    if (!TakeCorrections()) return;
    TPreviewJob job;
    job.PageCount = PageCount;
    // Preview pages count from 1, matching SlipSheet.
    job.DrawPage = [this](int page) {
        const TSlipSheet sheet = SlipSheet(PrintKind, page, slots_);
        DrawPage(sheet.First, sheet.Second);
    };
    job.Print = [this] { return btOkClick(); };
    job.ThinPen = 1;
    job.ThickPen = 2;
    job.FunctionKeys = true;
    job.ToolBarShown = PreviewToolBar;
    // The preview window is created on demand; if creation fails, the result is taken as a cancel.
    const int result = Created(fmPreView) ? fmPreView->ShowModal(job) : mrCancel;
    // Printing from the preview runs btOkClick, which hides the dialog, so it is reactivated only
    // if still visible.
    if (isVisible()) activateWindow();
    if (result == mrOk) done(QDialog::Accepted);
}

bool TfmInji::btOkClick() {
    TPrinter& printer = Printer();
    // If the PDF file choice is cancelled, the dialog stays open and nothing is printed.
    if (printer.IsPdf() && !ChoosePdfFile(printer, reportName_ + QStringLiteral("_") + CurrentSel.Era +
                                                       QString::number(CurrentSel.Year), this)) {
        return false;
    }
    // The dialog is hidden and pending events are processed before the job starts.
    hide();
    QCoreApplication::processEvents();
    if (!TakeCorrections()) {
        done(QDialog::Rejected);
        return false;
    }
    // Printer and corrections are saved before printing, whether or not the job then succeeds.
    SavePrinterSettings();
    const bool printed = PrintPages(printer, PageCount, [this](int page) {
        const TSlipSheet sheet = SlipSheet(PrintKind, page, slots_);
        DrawPage(sheet.First, sheet.Second);
    });
    if (!printed) {
        done(QDialog::Rejected);
        return false;
    }
    // Only slips and payment reports write a log entry; refund notices write none.
    if (PrintKind == spkGensenSlip) WriteSystemLogText(YearEndLogEventText(slWithholdingSlips));
    if (PrintKind == spkPaymentReport) WriteSystemLogText(YearEndLogEventText(slPaymentReports));
    done(QDialog::Accepted);
    return true;
}
