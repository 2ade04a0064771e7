/*
 * Runs the one print dialog for every report. BuildControls lays out the widgets once. Each
 * programmatic showing then runs FormShow, which turns the caller's Tag into PrintKind, shows only
 * the controls that kind uses, and calls ShowCounts to fill PageCount and EmployeeCount. Preview,
 * print and picture export all draw through DrawPage, one page at a time. DrawPage reads the
 * shared PrintKind and formType_, and DrawPageArguments turns a page number into the slot or page
 * that DrawPage receives. Each job first replaces yearToDate_, so the payslip year-to-date sums
 * start from a new file.
 */
#include "payroll_print/ui/fm_inji.h"

#include "payroll/core/main_window/main_window_logic.h"
#include "payroll_print/core/daicho_rows.h"
#include "payroll_print/core/payslip_painter.h"
#include "payroll_print/core/payslip_picture.h"
#include "payroll_print/core/print_kinds.h"
#include "payroll_print/core/report_csv.h"
#include "payroll_print/core/report_painters.h"
#include "platform/core/cp932.h"
#include "platform/core/ini_file.h"
#include "platform/ui/file_dialogs.h"
#include "platform/ui/message_dlg.h"
#include "print/core/position_corrections.h"
#include "print/core/print_engine.h"
#include "print/core/printer.h"
#include "print/ui/fm_pre_view.h"
#include "print/ui/pdf_output.h"
#include "print/ui/print_dialog_steps.h"
#include "shared/core/common_settings.h"
#include "shared/core/entry.h"
#include "shared/core/entry_dates.h"
#include "shared/core/period_data.h"
#include "shared/core/period_word.h"
#include "shared/ui/checked_entry.h"
#include "shared/ui/named_controls.h"
#include "shared/ui/numeric_edit.h"
#include "shared/ui/windows_on_demand.h"

#include <QCheckBox>
#include <QComboBox>
#include <QCoreApplication>
#include <QDate>
#include <QFileInfo>
#include <QGridLayout>
#include <QGroupBox>
#include <QImage>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPageLayout>
#include <QPainter>
#include <QPlainTextEdit>
#include <QPrinter>
#include <QPushButton>
#include <QRadioButton>
#include <QTextCursor>
#include <QVBoxLayout>

TfmInji* fmInji = nullptr;

namespace {

// The INI section that LoadPrinterSettings reads and SavePrinterSettings writes.
const QString PrintInfoSection = QStringLiteral("PrintInfo");
// mmEditMemoChange holds the comment to this many lines.
constexpr int MemoLines = 5;
// This is the whole comment's length after line trimming, line breaks included.
constexpr int MemoCharacters = 170;
// Added to the engine's OriginY before the second payslip of a sheet is drawn, which places it
// 148.5 mm lower on the same page.
constexpr float SecondSlipOffset = 148.5f;

// The order of the entries is the combo's index, and that index is the form type passed to
// CountPayslips, IsB5Form and IsSlip1172 and saved as FormType.
const char* const FormTypeNames[PayslipFormTypeCount] = {
    "専用用紙(HISAGO GB1150)",     "Ｂ５用紙 (GB1150形式､1名/枚)", "Ａ４用紙 (GB1150形式､1名/枚)",
    "Ａ４用紙 (GB1150形式､2名/枚)", "専用用紙(HISAGO GB1172)",     "Ｂ５用紙 (GB1172形式､1名/枚)",
    "Ａ４用紙 (GB1172形式､1名/枚)", "Ａ４用紙 (GB1172形式､2名/枚)",
};

// The label is parented to the dialog, so Qt deletes it with the dialog.
QLabel* NamedLabel(QWidget* parent, const char* name, const QString& text) {
    auto* label = new QLabel(text, parent);
    label->setObjectName(QString::fromLatin1(name));
    return label;
}

QLineEdit* NamedEdit(QWidget* parent, const char* name, int maxLength) {
    auto* edit = new QLineEdit(parent);
    edit->setObjectName(QString::fromLatin1(name));
    edit->setMaxLength(maxLength);
    // The width fits maxLength + 2 digit advances plus 8 px. For a two-digit field whose '0' is 7
    // px wide: 7 * 4 + 8 = 36 px.
    edit->setFixedWidth(edit->fontMetrics().horizontalAdvance(QLatin1Char('0')) * (maxLength + 2) + 8);
    return edit;
}


// The pay date's fields take digits and blanks.
bool PayDateCharacter(QChar c) {
    // eventFilter uses this test both for typed keys and for pasted, dropped or input-method text.
    return (c >= QLatin1Char('0') && c <= QLatin1Char('9')) || c == QLatin1Char(' ');
}

}  // namespace

// Timer1 exists before BuildControls installs the event filters, so a focus event always finds it.
TfmInji::TfmInji(QWidget* parent) : QDialog(parent), Timer1(std::make_unique<TSelectAllTimer>()) {
    setObjectName(QStringLiteral("fmInji"));
    setWindowTitle(QStringLiteral("帳票の印刷"));
    BuildControls();
    // Clearing fires mmEditMemoChange, which returns at once because an empty text is within both
    // limits.
    mmEditMemo->clear();
}

TfmInji::~TfmInji() = default;

void TfmInji::BuildControls() {
    btPrnSetup = NamedButton(this, "btPrnSetup", QStringLiteral("プリンタ設定"));
    pnPrinter = NamedPanel(this, "pnPrinter");
    cbFormType = new QComboBox(this);
    cbFormType->setObjectName(QStringLiteral("cbFormType"));
    for (const char* name : FormTypeNames) cbFormType->addItem(QString::fromUtf8(name));
    pnLType = NamedPanel(this, "pnLType");
    pnPrnInfo = NamedPanel(this, "pnPrnInfo");

    lbNengappi0 = NamedLabel(this, "lbNengappi0", QStringLiteral("支給日"));
    // The era label holds the era and the units, with blanks where the three fields stand; the row shows the
    // era before the fields.
    lbNengappi1 = NamedLabel(this, "lbNengappi1", QString());
    // Stays hidden but keeps the full era text: DrawPage takes the payslip era from it, while
    // lbPayEra_ shows only the era word.
    lbNengappi1->hide();
    edPrnDateYY = NamedEdit(this, "edPrnDateYY", 2);
    edPrnDateMM = NamedEdit(this, "edPrnDateMM", 2);
    edPrnDateDD = NamedEdit(this, "edPrnDateDD", 2);
    pnPayDate_ = new QWidget(this);
    auto* dateLayout = new QHBoxLayout(pnPayDate_);
    dateLayout->setContentsMargins(0, 0, 0, 0);
    lbPayEra_ = new QLabel(pnPayDate_);
    // Wide enough for a two-character era plus 4 px, so the row does not shift when the era text
    // changes.
    lbPayEra_->setMinimumWidth(lbPayEra_->fontMetrics().horizontalAdvance(QStringLiteral("令和")) + 4);
    dateLayout->addWidget(lbPayEra_);
    for (auto [edit, unit] : {std::pair{edPrnDateYY, "年"}, std::pair{edPrnDateMM, "月"}, std::pair{edPrnDateDD, "日"}}) {
        dateLayout->addWidget(edit);
        dateLayout->addWidget(new QLabel(QString::fromUtf8(unit), pnPayDate_));
        // The filter restricts these fields to digits and blanks and starts the select-all timer
        // on focus.
        edit->installEventFilter(this);
    }
    dateLayout->addStretch();

    pnPrnMethod = new QWidget(this);
    pnPrnMethod->setObjectName(QStringLiteral("pnPrnMethod"));
    rbNormal = new QRadioButton(QStringLiteral("通常"), pnPrnMethod);
    rbNormal->setObjectName(QStringLiteral("rbNormal"));
    rbNormal->setChecked(true);
    rbSyaKbn = new QRadioButton(QStringLiteral("社員区分別"), pnPrnMethod);
    rbSyaKbn->setObjectName(QStringLiteral("rbSyaKbn"));
    rbBusyo = new QRadioButton(QStringLiteral("部署別"), pnPrnMethod);
    rbBusyo->setObjectName(QStringLiteral("rbBusyo"));
    auto* methodLayout = new QHBoxLayout(pnPrnMethod);
    methodLayout->setContentsMargins(0, 0, 0, 0);
    for (QRadioButton* button : {rbNormal, rbSyaKbn, rbBusyo}) {
        methodLayout->addWidget(button);
        // clicked fires only on user clicks, so the programmatic rbNormal check above does not
        // recount.
        connect(button, &QRadioButton::clicked, this, &TfmInji::RecountClick);
    }
    methodLayout->addStretch();

    lbEditMemo = NamedLabel(this, "lbEditMemo", QStringLiteral("コメント欄"));
    mmEditMemo = new QPlainTextEdit(this);
    mmEditMemo->setObjectName(QStringLiteral("mmEditMemo"));
    mmEditMemo->setLineWrapMode(QPlainTextEdit::NoWrap);
    // Five text lines plus 12 px for the frame, matching MemoLines.
    mmEditMemo->setFixedHeight(mmEditMemo->fontMetrics().lineSpacing() * MemoLines + 12);
    connect(mmEditMemo, &QPlainTextEdit::textChanged, this, &TfmInji::mmEditMemoChange);
    cbBikoPrn = new QCheckBox(QStringLiteral("詳細入力の備考欄をコメントとして印刷"), this);
    cbBikoPrn->setObjectName(QStringLiteral("cbBikoPrn"));
    // While the detail-entry remarks are printed as the comment, the typed comment cannot be
    // edited.
    connect(cbBikoPrn, &QCheckBox::toggled, this, [this](bool on) { mmEditMemo->setEnabled(!on); });
    cbAllPrint = new QCheckBox(QStringLiteral("振込支給者も印刷する"), this);
    cbAllPrint->setObjectName(QStringLiteral("cbAllPrint"));
    connect(cbAllPrint, &QCheckBox::clicked, this, &TfmInji::RecountClick);

    const TCorrectionGroup corrections = NewCorrectionGroup(this, true);
    GroupBox3 = corrections.Group;
    edPrAdjustV = corrections.Vertical;
    edPrAdjustH = corrections.Horizontal;
    // The filter reformats these fields when focus leaves them and selects their text when it
    // enters.
    for (QLineEdit* edit : {edPrAdjustV, edPrAdjustH}) edit->installEventFilter(this);
    sbPosUp = corrections.Up;
    sbPosDown = corrections.Down;
    sbPosLeft = corrections.Left;
    sbPosRight = corrections.Right;
    sbPosReset = corrections.Reset;
    connect(sbPosUp, &QPushButton::clicked, this, &TfmInji::sbPosUpClick);
    connect(sbPosDown, &QPushButton::clicked, this, &TfmInji::sbPosDownClick);
    connect(sbPosLeft, &QPushButton::clicked, this, &TfmInji::sbPosLeftClick);
    connect(sbPosRight, &QPushButton::clicked, this, &TfmInji::sbPosRightClick);
    connect(sbPosReset, &QPushButton::clicked, this, &TfmInji::sbPosResetClick);

    btPreView = NamedButton(this, "btPreView", QStringLiteral("プレビュー"));
    btPrint = NamedButton(this, "btPrint", QStringLiteral("印刷"));
    btCsvFile = NamedButton(this, "btCsvFile", QStringLiteral("CSV書き出し"));
    btCancel = NamedButton(this, "btCancel", QStringLiteral("キャンセル"));
    connect(btPrnSetup, &QPushButton::clicked, this, &TfmInji::btPrnSetupClick);
    // activated fires only on a user choice, not on FormShow's setCurrentIndex; FormShow reaches
    // cbFormTypeChange through ShowCounts instead.
    connect(cbFormType, &QComboBox::activated, this, &TfmInji::cbFormTypeChange);
    connect(btPreView, &QPushButton::clicked, this, &TfmInji::btPreViewClick);
    // The lambda drops btPrintClick's result; the preview gets that result through job.Print.
    connect(btPrint, &QPushButton::clicked, this, [this] { btPrintClick(); });
    connect(btCsvFile, &QPushButton::clicked, this, &TfmInji::btCsvFileClick);
    // reject ends exec with Rejected, which ShowModal turns into mrCancel.
    connect(btCancel, &QPushButton::clicked, this, &TfmInji::reject);

    auto* grid = new QGridLayout;
    grid->addWidget(btPrnSetup, 0, 0);
    grid->addWidget(pnPrinter, 0, 1);
    grid->addWidget(NamedLabel(this, "lbPaper", QStringLiteral("用紙")), 1, 0);
    grid->addWidget(cbFormType, 1, 1);
    // cbFormType and pnLType share one cell; FormShow shows exactly one of them.
    grid->addWidget(pnLType, 1, 1);
    grid->addWidget(NamedLabel(this, "lbCount", QStringLiteral("枚数")), 2, 0);
    grid->addWidget(pnPrnInfo, 2, 1);
    grid->addWidget(lbNengappi0, 3, 0);
    grid->addWidget(pnPayDate_, 3, 1);
    // The grouping of the monthly list lies over the pay-date row.
    grid->addWidget(pnPrnMethod, 3, 1);
    grid->addWidget(lbEditMemo, 4, 0, Qt::AlignTop);
    grid->addWidget(mmEditMemo, 4, 1);
    // cbAllPrint takes the place of cbBikoPrn.
    grid->addWidget(cbBikoPrn, 5, 1);
    grid->addWidget(cbAllPrint, 5, 1);
    grid->addWidget(GroupBox3, 6, 0, 1, 2);

    auto* buttons = new QHBoxLayout;
    for (QPushButton* button : {btPreView, btPrint, btCsvFile, btCancel}) buttons->addWidget(button);
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(grid);
    layout->addLayout(buttons);
    // A fixed-size layout resizes the dialog whenever FormShow or ShowCounts hides or shows a row.
    layout->setSizeConstraint(QLayout::SetFixedSize);
}

int TfmInji::ShowModal() {
    return exec() == QDialog::Accepted ? mrOk : mrCancel;
}

void TfmInji::showEvent(QShowEvent* event) {
    QDialog::showEvent(event);
    // Spontaneous shows come from the window system, such as a restore after minimising. Only a
    // programmatic show resets the fields.
    if (event->spontaneous()) return;
    FormShow();
    btPrint->setFocus();
}

QList<int> TfmInji::ChosenSlots() const {
    // Returns an empty list when the caller set no selection callback.
    QList<int> chosen = EmployeeListSelection ? EmployeeListSelection() : QList<int>();
    if (chosen.size() > SlotCount) chosen.resize(SlotCount);
    return chosen;
}

void TfmInji::FormShow() {
    // Stops any select-all still pending from an earlier showing.
    Timer1->stop();
    QString year, month, day;
    DefaultPayDate(year, month, day);
    edPrnDateYY->setText(year);
    edPrnDateMM->setText(month);
    edPrnDateDD->setText(day);

    // The caller's caption is kept as the report name for PdfBaseName before the title gets the
    // suffix.
    reportName_ = windowTitle();
    setWindowTitle(reportName_ + QStringLiteral("の印刷"));

    if (LoadPrinterSettings()) {
        ShowPrinterName(pnPrinter);
    } else {
        // When no printer is saved, the current printer falls back to A4 portrait.
        SetPaper(PaperA4, OrientationPortrait);
    }
    // The hundreds give the kind and the rest a period or slot. For example, Tag 507 gives
    // PrintKind 5, and ShowCounts passes 7 to PeriodWord.
    PrintKind = Tag / 100;

    const bool payslips = PrintKind == pkPayslips;
    if (payslips) {
        Printer().Device().setPageOrientation(QPageLayout::Portrait);
        pnLType->hide();
        cbFormType->show();
        // Restores the saved form type; formType_ follows when ShowCounts calls cbFormTypeChange.
        cbFormType->setCurrentIndex(Settings.FormType);
    } else {
        cbFormType->hide();
        pnLType->show();
        pnLType->setText(QStringLiteral(" Ａ４用紙・横 [297mm×210mm]"));
        // Every report other than payslips prints on A4 landscape.
        SetPaper(PaperA4, OrientationLandscape);
    }
    const QList<QWidget*> payslipControls{lbNengappi0, lbNengappi1, pnPayDate_, lbEditMemo, mmEditMemo, cbBikoPrn};
    // Pay date, comment and remarks apply only to payslips.
    for (QWidget* control : payslipControls) control->setEnabled(payslips);
    cbBikoPrn->setChecked(false);

    // The monthly list's grouping takes the place of the pay date.
    const bool monthlyList = PrintKind == pkMonthlyList;
    lbNengappi0->setText(monthlyList ? QStringLiteral("印刷方法") : QStringLiteral("支給日"));
    // Re-enables the label that the loop above disabled, because it now names the grouping row.
    if (monthlyList) lbNengappi0->setEnabled(true);
    pnPrnMethod->setVisible(monthlyList);
    pnPayDate_->setVisible(!monthlyList);

    ShowCounts();
    SetEraLabel(PayDateEraLabel(year, month));
    // Only the ledger and the monthly list read the daicho flags from the settings file.
    if (PrintKind == pkLedger || monthlyList) LoadDaichoFlags(TIniFile(IniFilePath));
    edPrAdjustH->setText(CorrectionText(Settings.PrAdjustH));
    edPrAdjustV->setText(CorrectionText(Settings.PrAdjustV));
}

void TfmInji::SetEraLabel(const QString& text) {
    lbNengappi1->setText(text);
    // Keeps the text before the first blank. "令和 年 月 日" shows as "令和".
    lbPayEra_->setText(text.section(QLatin1Char(' '), 0, 0));
}

void TfmInji::RecountClick() {
    ShowCounts();
    SetEraLabel(PayDateEraLabel(QString(), QString()));
    if (PrintKind == pkLedger || PrintKind == pkMonthlyList) LoadDaichoFlags(TIniFile(IniFilePath));
    edPrAdjustH->setText(CorrectionText(Settings.PrAdjustH));
    edPrAdjustV->setText(CorrectionText(Settings.PrAdjustV));
}

void TfmInji::ShowCounts() {
    // Zeroed first, so a kind that matches no case leaves both counts at zero.
    EmployeeCount = 0;
    PageCount = 0;
    TPrintCount count;
    switch (PrintKind) {
    case pkRoster:
        count = CountRoster();
        pnPrnInfo->setText(QString::asprintf(" %2d枚 [%d名]", count.PageCount, count.EmployeeCount));
        break;
    case pkPayslips:
        cbFormTypeChange();  // counts the chosen employees and the sheets
        count = {EmployeeCount, PageCount};
        break;
    case pkLedger:
        // The ledger prints one page per chosen slot; its employee count is the active employees.
        count = {CountActiveEmployees(), static_cast<int>(ChosenSlots().size())};
        pnPrnInfo->setText(QString::asprintf(" %d枚", count.PageCount));
        break;
    case pkMonthlyList:
        if (rbNormal->isChecked()) {
            const int employees = CountActiveEmployees();
            count = {employees, MonthlyListPageCount(employees)};
        } else {
            // The category or department grouping returns its own page and employee counts.
            count = BuildListGroups(rbSyaKbn->isChecked() ? lgByCategory : lgByDepartment);
        }
        // For 3 pages and 42 employees this gives " 3枚 [42名、" followed by the period word and "]".
        pnPrnInfo->setText(QString::asprintf(" %2d枚 [%d名、", count.PageCount, count.EmployeeCount) +
                           PeriodWord(Tag % 100, QStringLiteral("%1月分･給与")) + QStringLiteral("]"));
        break;
    case pkTransferList:
    case pkCoinTable:
        // Only the notes-and-coins table looks at cbAllPrint; the transfer list always passes
        // false twice.
        count = PrintKind == pkTransferList ? CountPayMethod(false, false) : CountPayMethod(true, cbAllPrint->isChecked());
        pnPrnInfo->setText(QString::asprintf(" %2d枚 [%d名]", count.PageCount, count.EmployeeCount));
        break;
    default: break;
    }
    EmployeeCount = count.EmployeeCount;
    PageCount = count.PageCount;
    btCsvFile->setText(PrintKind == pkPayslips ? QStringLiteral("画像に保存") : QStringLiteral("CSV書き出し"));
    // Only payslips, ledger and monthly list have an export; for payslips it saves pictures.
    btCsvFile->setEnabled(PrintKind == pkPayslips || PrintKind == pkLedger || PrintKind == pkMonthlyList);
    cbBikoPrn->setVisible(PrintKind == pkPayslips);
    cbAllPrint->setVisible(PrintKind == pkCoinTable);
}

void TfmInji::cbFormTypeChange() {
    // currentIndex is -1 when nothing is selected, so the form type is clamped to 0.
    formType_ = std::max(0, cbFormType->currentIndex());
    const TPrintCount count = CountPayslips(formType_, static_cast<int>(ChosenSlots().size()));
    EmployeeCount = count.EmployeeCount;
    PageCount = count.PageCount;
    pnPrnInfo->setText(QString::asprintf(" %d枚 [%d名]", PageCount, EmployeeCount));
    // B5 forms print on B5 landscape; all others on A4 portrait.
    if (IsB5Form(formType_)) {
        SetPaper(PaperB5, OrientationLandscape);
    } else {
        SetPaper(PaperA4, OrientationPortrait);
    }
}

void TfmInji::SetPaper(int paperSize, int orientation) {
    Printer().SetPaper(paperSize, orientation);
    ShowPrinterName(pnPrinter);
}

bool TfmInji::LoadPrinterSettings() {
    return LoadSavedPrinter(TIniFile(IniFilePath), PrintInfoSection);
}

bool TfmInji::SavePrinterSettings() {
    if (!SavePrintSettings(PrintInfoSection, {{QStringLiteral("FormType"), QString::number(formType_)}},
                           Settings.PrAdjustH, Settings.PrAdjustV)) {
        return false;
    }
    // The in-memory settings take the form type only after the file write succeeded.
    Settings.FormType = formType_;
    return true;
}

void TfmInji::btPrnSetupClick() {
    ShowPrinterSetup(this, pnPrinter);
}

bool TfmInji::TakeCorrections() {
    return ::TakeCorrections(edPrAdjustH, edPrAdjustV, Settings.PrAdjustH, Settings.PrAdjustV);
}

bool TfmInji::HasEmployeesToPrint() {
    // Only payslips and the ledger need chosen employees; the other kinds always pass.
    if ((PrintKind != pkPayslips && PrintKind != pkLedger) || !ChosenSlots().isEmpty()) return true;
    MessageDlg(QStringLiteral("印刷対象が選択されていません。"), mtError, mbOK);
    return false;
}

bool TfmInji::PayDateAccepted() {
    if (PrintKind != pkPayslips) return true;
    const QString era = lbPayEra_->text();
    // CalendarYear turns the shown era and the typed year into a calendar year before the day is
    // checked.
    const TDateRefusal refusal =
        DateRefusal(QStringLiteral("支給"), CalendarYear(era, ParseIntStripped(edPrnDateYY->text())),
                    ParseIntStripped(edPrnDateMM->text()), ParseIntStripped(edPrnDateDD->text()));
    QLineEdit* refused = ShowDateRefusal(refusal, edPrnDateMM, edPrnDateDD);
    if (refused == nullptr) return true;
    // Focuses and selects the refused field so the user can retype it.
    EnterSelected(refused);
    return false;
}

void TfmInji::btPreViewClick() {
    // The checks run in this order and stop at the first that fails, each showing its own message.
    if (!HasEmployeesToPrint() || !PayDateAccepted() || !TakeCorrections()) return;
    // A fresh year-to-date file for each job, so sums from an earlier job do not carry over.
    yearToDate_ = TYearToDateFile();
    TPreviewJob job;
    job.PageCount = PageCount;
    job.DrawPage = [this](int page) {
        // The preview reads the selection again for every page it paints.
        const TDrawPageArgs args = DrawPageArguments(PrintKind, formType_, page, ChosenSlots());
        try {
            DrawPage(args.First, args.Second);
        } catch (const std::runtime_error& e) {
            // A box cannot open while the page is painted: it shows once the paint is over.
            const QString text = QString::fromUtf8(e.what());
            QMetaObject::invokeMethod(fmPreView, [text] { MessageDlg(text, mtError, mbOK); }, Qt::QueuedConnection);
        }
    };
    // The preview's print button runs the same job and learns whether it printed.
    job.Print = [this] { return btPrintClick(); };
    // When the preview cannot be created, this counts as cancelled.
    const int result = Created(fmPreView) ? fmPreView->ShowModal(job) : mrCancel;
    // Printing from the preview hides this dialog, so focus then goes to the parent.
    if (isVisible()) {
        activateWindow();
    } else if (parentWidget()) {
        parentWidget()->activateWindow();
    }
    // A print from inside the preview also closes this dialog as accepted.
    if (result == mrOk) done(QDialog::Accepted);
}

QString TfmInji::PdfBaseName() const {
    return reportName_ + QStringLiteral("_") + OpenPeriodText();
}

bool TfmInji::btPrintClick() {
    if (!HasEmployeesToPrint() || !PayDateAccepted()) return false;
    TPrinter& printer = Printer();
    // For a PDF printer the file is chosen first; cancelling leaves the dialog open and prints
    // nothing.
    if (printer.IsPdf() && !ChoosePdfFile(printer, PdfBaseName(), this)) return false;  // nothing printed
    hide();
    // Lets the hidden dialog disappear from the screen before the job blocks.
    QCoreApplication::processEvents();
    // Corrections are taken after hiding; a bad value closes the dialog as rejected.
    if (!TakeCorrections()) {
        done(QDialog::Rejected);
        return false;
    }
    // Its result is not checked; printing goes ahead either way.
    SavePrinterSettings();

    yearToDate_ = TYearToDateFile();
    const QList<int> chosen = ChosenSlots();
    // Unlike the preview, the selection is read once and captured for the whole job.
    const bool printed = PrintPages(printer, PageCount, [this, &chosen](int page) {
        const TDrawPageArgs args = DrawPageArguments(PrintKind, formType_, page, chosen);
        DrawPage(args.First, args.Second);
    });
    if (!printed) {
        done(QDialog::Rejected);
        return false;
    }
    done(QDialog::Accepted);
    return true;
}

void TfmInji::DrawPage(int first, int second) {
    const QString printDate = PrintDateTextOf(QDate::currentDate());
    // Reset for every page, because payslips move the origin and the second slip adds its offset.
    PrintEngine.OriginX = 0;
    PrintEngine.OriginY = 0;

    switch (PrintKind) {
    case pkPayslips: {
        // A first slot outside 1..SlotCount draws nothing on the page.
        if (first < 1 || first > SlotCount) return;
        if (IsB5Form(formType_)) {
            PrintEngine.OriginX = 23;
            PrintEngine.OriginY = 17;
        } else {
            PrintEngine.OriginY = -0.5f;
        }
        TPayslipOptions options;
        options.FormType = formType_;
        // The era as the label has it in its first five bytes (a two-character era and a blank), then the year.
        options.PayDateYear = cp932::decode(cp932::clipBytes(cp932::encode(lbNengappi1->text()), 5)) + edPrnDateYY->text();
        // "%2d" pads to two places, so month 4 becomes " 4".
        options.PayDateMonth = QString::asprintf("%2d", ParseIntStripped(edPrnDateMM->text()));
        options.PayDateDay = QString::asprintf("%2d", ParseIntStripped(edPrnDateDD->text()));
        options.PrintRemarks = cbBikoPrn->isChecked();
        options.Comment = mmEditMemo->toPlainText();
        // The painters sum through the dialog's member, which the current job has just replaced.
        options.YearToDate = &yearToDate_;
        auto draw = [&](int slot) {
            if (IsSlip1172(formType_)) {
                DrawSlip1172(PrintEngine, slot, options);
            } else {
                DrawSlip1150(PrintEngine, slot, options);
            }
        };
        draw(first);
        // A second slot of 0 or out of range means the sheet carries one payslip.
        if (second >= 1 && second <= SlotCount) {
            PrintEngine.OriginY += SecondSlipOffset;
            // The whole-page preview shows the second payslip one millimetre lower.
            if (PrintEngine.Target == TPrintTarget::Preview && fmPreView && fmPreView->ZoomTag() != 2) {
                PrintEngine.OriginY += 1;
            }
            draw(second);
        }
        break;
    }
    case pkRoster: DrawRosterPage(PrintEngine, first, PageCount, printDate); break;
    case pkLedger: DrawLedgerPage(PrintEngine, first, printDate); break;
    // The grouping comes from the radio buttons at each page, just as ShowCounts counted it.
    case pkMonthlyList: DrawListPage(PrintEngine, first, PageCount, ListGrouping(), printDate); break;
    case pkTransferList: DrawFuriList(PrintEngine, first, PageCount, printDate); break;
    case pkCoinTable: DrawKinsyuList(PrintEngine, first, PageCount, cbAllPrint->isChecked(), printDate); break;
    default: break;
    }
}

// ---- the exports ----

int TfmInji::ListGrouping() const {
    // When neither grouping button is checked, the list is ungrouped.
    if (rbSyaKbn->isChecked()) return lgByCategory;
    if (rbBusyo->isChecked()) return lgByDepartment;
    return lgNormal;
}

void TfmInji::btCsvFileClick() {
    switch (PrintKind) {
    case pkPayslips:
        // A refused pay date returns before done, so only then does the dialog stay open.
        if (!PayDateAccepted()) return;
        ExportMeisaiJpeg();
        break;
    case pkLedger: ExportDaichoCsv(); break;
    case pkMonthlyList: ExportIchiranCsv(); break;
    default: break;
    }
    // Also reached after a cancelled path dialog or a failed export.
    done(QDialog::Accepted);
}

bool TfmInji::AskCsvPath(const QString& proposed, QString& path) {
    TFileDialogOptions options;
    options.Title = CsvSaveDialogTitle;
    options.Filter = CsvSaveDialogFilter;
    options.DefaultExt = QStringLiteral("csv");
    // The save dialog opens in the proposed file's folder.
    options.InitialDir = QFileInfo(proposed).absolutePath();
    options.FileName = proposed;
    options.OverwritePrompt = false;  // the export asks itself, file by file
    return GetSaveFileName(options, path, this);
}

namespace {

bool AskOverwrite(const QString& question) {
    // True only for Yes; the exporters call it before overwriting a file.
    return MessageDlg(question, mtConfirmation, mbYesNo) == mrYes;
}

void ShowCsvOutcome(const TCsvExportResult& result, const QString& doneMessage) {
    switch (result.Outcome) {
    case TCsvExportOutcome::Done: MessageDlg(doneMessage, mtInformation, mbOK); break;
    case TCsvExportOutcome::Failed: MessageDlg(result.Error, mtError, mbOK); break;
    // A stop through the overwrite question shows no message.
    case TCsvExportOutcome::Stopped: break;
    }
}

}  // namespace

void TfmInji::ExportDaichoCsv() {
    QString path;
    if (!AskCsvPath(LedgerCsvProposedPath(), path)) return;
    // Writes the ledger export for the chosen slots, asking before each overwrite.
    ShowCsvOutcome(::ExportDaichoCsv(path, ChosenSlots(), AskOverwrite), DaichoCsvDoneMessage);
}

void TfmInji::ExportIchiranCsv() {
    QString path;
    if (!AskCsvPath(ListCsvProposedPath(), path)) return;
    QStringList groups;
    // GroupNames is read from 1 to GroupCount inclusive.
    for (int g = 1; g <= GroupCount; ++g) groups << GroupNames[g];
    ShowCsvOutcome(::ExportIchiranCsv(path, ListGrouping(), groups, AskOverwrite), IchiranCsvDoneMessage);
}

void TfmInji::ExportMeisaiJpeg() {
    QString folder;
    // Returns when no folder picker is set or the user cancels it.
    if (!ChoosePictureFolder || !ChoosePictureFolder(folder)) return;
    // Lets the folder dialog close on screen before the drawing starts.
    QCoreApplication::processEvents();
    PrintKind = pkPayslips;
    // One payslip per picture: B5 landscape for B5 forms, otherwise A5 landscape.
    SetPaper(IsB5Form(formType_) ? PaperB5 : PaperA5, OrientationLandscape);
    QPrinter& printer = Printer().Device();
    printer.setPageOrientation(QPageLayout::Landscape);
    const TDeviceCaps caps = DeviceCapsOf(printer);
    const double paperWidth = printer.paperRect(QPrinter::DevicePixel).width();
    // The saved corrections go straight into the engine; the fields are not re-read here.
    PrintEngine.PrAdjustH = Settings.PrAdjustH;
    PrintEngine.PrAdjustV = Settings.PrAdjustV;

    // One image is reused for every payslip and filled white before each is drawn.
    QImage picture(PayslipPictureWidth, PayslipPictureHeight, QImage::Format_RGB32);
    auto drawPayslip = [&](int slot) {
        picture.fill(Qt::white);
        QPainter canvas(&picture);
        // Points the engine at the picture's painter, scaled from the printer's caps and paper
        // width.
        SetupPictureTarget(PrintEngine, caps, paperWidth, logicalDpiX(), &canvas);
        // A second slot of 0 means only the first slot is drawn.
        DrawPage(slot, 0);
        // The engine's canvas pointer is cleared before the painter ends, so it never outlives the
        // painter.
        PrintEngine.PrnCanvas = nullptr;
        canvas.end();
        return picture;
    };
    // Slot 99 means every chosen slot; otherwise Tag's last two digits name one slot. Tag 205
    // exports slot 5 only.
    const QList<int> chosen = Tag % 100 == 99 ? ChosenSlots() : QList<int>{Tag % 100};
    yearToDate_ = TYearToDateFile();
    TPictureExportResult result;
    try {
        result = ExportPayslipPictures(folder, chosen, drawPayslip);
    } catch (const std::runtime_error& e) {
        // An exception can leave the canvas set, so it is cleared here as well.
        PrintEngine.PrnCanvas = nullptr;
        result.Ok = false;
        result.Error = QString::fromUtf8(e.what());
    }
    if (result.Ok) {
        MessageDlg(PictureDoneMessage(folder, static_cast<int>(result.Written.size())), mtInformation, mbOK);
    } else {
        MessageDlg(result.Error, mtError, mbOK);
    }
}

// ---- position corrections ----

void TfmInji::sbPosUpClick() {
    // Each button moves its correction by 0.1, negative for up and left.
    StepCorrection(edPrAdjustV, -0.1);
}

void TfmInji::sbPosDownClick() {
    StepCorrection(edPrAdjustV, 0.1);
}

void TfmInji::sbPosLeftClick() {
    StepCorrection(edPrAdjustH, -0.1);
}

void TfmInji::sbPosRightClick() {
    StepCorrection(edPrAdjustH, 0.1);
}

void TfmInji::sbPosResetClick() {
    ResetCorrections(edPrAdjustV, edPrAdjustH);
}

bool TfmInji::edPrAdjustExit(QLineEdit* field) {
    try {
        // CorrectionValue throws EConvertError for non-numeric text; the field then keeps its
        // text.
        field->setText(CorrectionText(CorrectionValue(field->text())));
        return true;
    } catch (const EConvertError& e) {
        MessageDlg(e.text(), mtError, mbOK);
        return false;
    }
}

// ---- the comment ----

void TfmInji::mmEditMemoChange() {
    // setPlainText below fires this handler again; the flag stops the recursion.
    if (ignoreMemoChange_) return;
    QString text = mmEditMemo->toPlainText();
    QStringList lines = text.split(QLatin1Char('\n'));
    // No sixth line: a line break at the end of the fifth line (an empty sixth line) goes too.
    const bool tooManyLines = lines.size() > MemoLines;
    if (tooManyLines) lines = lines.mid(0, MemoLines);
    QString kept = lines.join(QLatin1Char('\n'));
    // The character limit counts line breaks too: five lines of 40 characters make 204 and are cut
    // to 170.
    if (kept.size() > MemoCharacters) kept.truncate(MemoCharacters);
    // Text within both limits is left alone, keeping the cursor where it is.
    if (kept == text) return;
    ignoreMemoChange_ = true;
    mmEditMemo->setPlainText(kept);
    // After trimming, the cursor moves to the end, where the text was cut.
    mmEditMemo->moveCursor(QTextCursor::End);
    ignoreMemoChange_ = false;
}

// ---- keys and focus of the fields ----

bool TfmInji::PayDateKeyPress(QLineEdit* field, QKeyEvent* key) {
    // The callback moves focus on to the next control when the field filter calls for it.
    return FilterEntryFieldKey(field, key, [this] { focusNextChild(); }, PayDateCharacter, Settings.InputOverN);
}

bool TfmInji::eventFilter(QObject* watched, QEvent* event) {
    auto* field = qobject_cast<QLineEdit*>(watched);
    const bool payDate = field == edPrnDateYY || field == edPrnDateMM || field == edPrnDateDD;
    const bool correction = field == edPrAdjustH || field == edPrAdjustV;
    // Returning true consumes the key, so the line edit never sees it.
    if (payDate && event->type() == QEvent::KeyPress && PayDateKeyPress(field, static_cast<QKeyEvent*>(event))) {
        return true;
    }
    // Pastes by the menu or the mouse, dropped text and the input method's text.
    if (payDate && event->type() != QEvent::KeyPress && FilterCheckedEntry(field, event, PayDateCharacter, Settings.InputOverN)) {
        return true;
    }
    // With AutoSelect set, entering a pay-date or correction field schedules selecting its text.
    if ((payDate || correction) && event->type() == QEvent::FocusIn && Settings.AutoSelect) Timer1->start(field);
    if (correction && event->type() == QEvent::FocusOut) {
        const Qt::FocusReason reason = static_cast<QFocusEvent*>(event)->reason();
        // Losing focus to another window or a popup does not reformat; only moves inside the
        // dialog do.
        if (reason != Qt::ActiveWindowFocusReason && reason != Qt::PopupFocusReason) edPrAdjustExit(field);
    }
    // Everything not taken above goes on to the normal handling.
    return QDialog::eventFilter(watched, event);
}
