/*
 * Builds and runs the payroll main window: a tool bar of clickable images, some of which open
 * pop-up panels of command buttons, above a string grid with item labels in column 0 and one
 * employee per later column. The first activation checks the tables, restores the saved placement,
 * asks for the password and lets the user pick a period, which fills the grid from the records.
 * Every command that reads or replaces the records first pushes the grid's entries into them
 * through CommitGridAndRecalc, then rebuilds the grid from the records afterwards. Each panel
 * image's Tag is its open flag, and an application-wide event filter stays installed while a panel
 * is open. Closing asks about unsaved changes in a loop, then either confirms the exit or returns
 * to period selection.
 */
#include "payroll/ui/main_window/fm_main.h"

#include "payroll/core/calc/bonus_calc.h"
#include "payroll/core/calc/income_tax_by_hand.h"
#include "payroll/core/calc/shipped_tables.h"
#include "payroll/core/main_window/main_window_logic.h"
#include "payroll/core/migration/legacy_migration.h"
#include "payroll/core/periods/attendance_import.h"
#include "payroll/core/periods/backup_restore.h"
#include "payroll/core/periods/period_selection.h"
#include "payroll/ui/data_entry/fm_data_edit.h"
#include "payroll/ui/employees/fm_memb_list.h"
#include "payroll/ui/main_window/toolbar_icons.h"
#include "payroll/ui/migration/takeover_offer.h"
#include "payroll/ui/periods/fm_sel_data.h"
#include "payroll/ui/settings/fm_config.h"
#include "payroll_print/ui/fm_inji.h"
#include "payroll_print/ui/fm_prn_form_k.h"
#include "payroll_print/ui/fm_prn_item.h"
#include "payroll_print/ui/fm_prn_form_s.h"
#include "platform/core/ini_file.h"
#include "platform/core/program_lock.h"
#include "platform/ui/file_dialogs.h"
#include "platform/ui/input_method.h"
#include "platform/ui/message_dlg.h"
#include "platform/ui/online.h"
#include "shared/core/entry.h"
#include "shared/core/rounding.h"
#include "shared/core/settings_folder.h"
#include "shared/core/system_log.h"
#include "shared/core/year_file.h"
#include "shared/ui/fm_inp_pass.h"
#include "shared/ui/fm_notice.h"
#include "shared/ui/fm_show_log.h"
#include "shared/ui/fm_version.h"
#include "shared/ui/online_manual.h"
#include "shared/ui/windows_on_demand.h"
#include "shared/ui/write_system_log.h"

#include <QApplication>
#include <QDate>
#include <QDir>
#include <QFileInfo>
#include <QFrame>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLineEdit>
#include <QMouseEvent>
#include <QPainter>
#include <QScreen>
#include <QTimer>
#include <QToolButton>
#include <QVBoxLayout>

#include <cstring>
#include <optional>

namespace {

// Fixed height of the tool bar strip in pixels; the images inside it sit ImageTop pixels from its
// top.
constexpr int ToolBarHeight = 47;
constexpr int ImageTop = 3;
// Vertical distance from an image's top-left corner to the top of its pop-up panel, measured in
// the central widget's coordinates.
constexpr int PanelOffsetBelowImage = 40;
// Column 0 holds the item labels, so the grid has one more column than there are employee columns.
constexpr int GridColumns = GridEmployeeColumns + 1;
// Delay in milliseconds for Timer1 and Timer2; each handler stops its own timer, so each start
// gives a single timeout.
constexpr int GridTimerInterval = 100;

QString applicationTitle() {
    return QCoreApplication::applicationName();
}

}  // namespace

// The tool bar and grid go into the vertical layout. The pop-up panels are children of the central
// widget but outside the layout, so they float over the grid. FormCreate runs last because it
// sizes the grid.
TfmMain::TfmMain(const TPayrollStart& start, QWidget* parent)
    : TMainWindowBase(parent), TablesLoaded(start.TablesLoaded), start_(start) {
    setObjectName(QStringLiteral("fmMain"));
    setMinimumSize(880, 570);
    auto* body = new QWidget(this);
    auto* layout = new QVBoxLayout(body);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    setCentralWidget(body);
    buildToolBar();
    layout->addWidget(pnToolBar);
    buildGrid();
    layout->addWidget(StrGrid);
    // The panels were created before the grid was added, so without raise the grid would cover
    // them.
    for (QFrame* panel : {pnSetup, pnPrint, pnDataEdit, pnInformation}) panel->raise();

    // Designed to open centred on the screen.
    if (QScreen* screen = QGuiApplication::primaryScreen()) {
        const QRect area = screen->availableGeometry();
        // Opens at the minimum size, centred on the screen's free area; FormActivate later applies
        // the saved placement.
        resize(minimumSize());
        move(area.center() - rect().center());
    }
    FormCreate();
}

// ---- the window's controls ----

void TfmMain::buildToolBar() {
    pnToolBar = new QWidget(centralWidget());
    pnToolBar->setObjectName(QStringLiteral("pnToolBar"));
    pnToolBar->setFixedHeight(ToolBarHeight);
    pnToolBar->setAutoFillBackground(true);

    // The third argument is BaseBitmap, the picture index shown at rest; togglePanel shows
    // BaseBitmap + Tag, so each image owns an even index and the odd index after it. For example,
    // imPrint shows 6 while closed and 7 while open.
    imFileSave = addImage(QStringLiteral("imFileSave"), 8, 0);
    imSyainEdit = addImage(QStringLiteral("imSyainEdit"), 116, 2);
    imSetup = addImage(QStringLiteral("imSetup"), 224, 4);
    imPrint = addImage(QStringLiteral("imPrint"), 332, 6);
    imDataEdit = addImage(QStringLiteral("imDataEdit"), 440, 8);
    imReturn = addImage(QStringLiteral("imReturn"), 548, 10);
    imInformation = addImage(QStringLiteral("imInformation"), 682, 12);
    // The three images without a panel use Tag as their picture index: press shows Tag + 1 and
    // release shows Tag again. Panel images use Tag as the open flag instead (1 means open).
    imFileSave->Tag = 0;
    imSyainEdit->Tag = 2;
    imReturn->Tag = 10;

    // addPanel links the panel to its image; HidePopupPanels and togglePanel reach it through
    // image->Panel.
    pnSetup = addPanel(QStringLiteral("pnSetup"), imSetup);
    sbConfig = addPanelButton(pnSetup, QStringLiteral("sbConfig"), QStringLiteral("共通設定"));
    sbPrnFormK = addPanelButton(pnSetup, QStringLiteral("sbPrnFormK"), QStringLiteral("給与明細印刷項目"));
    sbPrnFormS = addPanelButton(pnSetup, QStringLiteral("sbPrnFormS"), QStringLiteral("賞与明細印刷項目"));
    sbDaicho = addPanelButton(pnSetup, QStringLiteral("sbDaicho"), QStringLiteral("給与台帳/月別一覧"));

    pnPrint = addPanel(QStringLiteral("pnPrint"), imPrint);
    sbMeisaihyo = addPanelButton(pnPrint, QStringLiteral("sbMeisaihyo"), QStringLiteral("給与/賞与明細書"));
    sbKyuyoDaicho = addPanelButton(pnPrint, QStringLiteral("sbKyuyoDaicho"), QStringLiteral("社員別給与台帳"));
    sbKyuyoIchiran = addPanelButton(pnPrint, QStringLiteral("sbKyuyoIchiran"), QStringLiteral("月別給与/賞与一覧"));
    sbFuriList = addPanelButton(pnPrint, QStringLiteral("sbFuriList"), QStringLiteral("給与/賞与振込一覧"));
    sbKinsyuList = addPanelButton(pnPrint, QStringLiteral("sbKinsyuList"), QStringLiteral("給与/賞与支払金種表"));

    pnDataEdit = addPanel(QStringLiteral("pnDataEdit"), imDataEdit);
    sbDataEdit = addPanelButton(pnDataEdit, QStringLiteral("sbDataEdit"), QStringLiteral("個別入力"));
    sbKintaiInport = addPanelButton(pnDataEdit, QStringLiteral("sbKintaiInport"), QStringLiteral("勤怠インポート"));

    pnInformation = addPanel(QStringLiteral("pnInformation"), imInformation);
    sbShowLog = addPanelButton(pnInformation, QStringLiteral("sbShowLog"), QStringLiteral("操作履歴(ｼｽﾃﾑﾛｸﾞ表示)"));
    sbVerInfo = addPanelButton(pnInformation, QStringLiteral("sbVerInfo"), QStringLiteral("バージョン情報"));
    sbManual = addPanelButton(pnInformation, QStringLiteral("sbManual"), QStringLiteral("オンラインマニュアル"));

    // Handlers that take a sender receive their own button, so they close the open panel. The same
    // handlers called from code with nullptr leave the panels alone.
    connect(sbDaicho, &QToolButton::clicked, this, &TfmMain::sbDaichoClick);
    connect(sbConfig, &QToolButton::clicked, this, [this] { sbConfigClick(sbConfig); });
    connect(sbMeisaihyo, &QToolButton::clicked, this, &TfmMain::sbMeisaihyoClick);
    connect(sbKyuyoDaicho, &QToolButton::clicked, this, &TfmMain::sbKyuyoDaichoClick);
    connect(sbKyuyoIchiran, &QToolButton::clicked, this, &TfmMain::sbKyuyoIchiranClick);
    connect(sbFuriList, &QToolButton::clicked, this, &TfmMain::sbFuriListClick);
    connect(sbKinsyuList, &QToolButton::clicked, this, &TfmMain::sbKinsyuListClick);
    // One handler serves both layout buttons and tells them apart by the sender it is given.
    connect(sbPrnFormK, &QToolButton::clicked, this, [this] { sbPrnFormClick(sbPrnFormK); });
    connect(sbPrnFormS, &QToolButton::clicked, this, [this] { sbPrnFormClick(sbPrnFormS); });
    connect(sbDataEdit, &QToolButton::clicked, this, [this] { sbDataEditClick(sbDataEdit); });
    connect(sbKintaiInport, &QToolButton::clicked, this, [this] { sbKintaiInportClick(sbKintaiInport); });
    connect(sbShowLog, &QToolButton::clicked, this, [this] { sbShowLogClick(sbShowLog); });
    connect(sbVerInfo, &QToolButton::clicked, this, [this] { sbVerInfoClick(sbVerInfo); });
    connect(sbManual, &QToolButton::clicked, this, [this] { sbManualClick(sbManual); });
}

// The window filters the image's events itself; eventFilter turns left presses and releases into
// imageMouseDown and imageMouseUp.
TImage* TfmMain::addImage(const QString& name, int left, int bitmap) {
    auto* image = new TImage(pnToolBar);
    image->setObjectName(name);
    image->setGeometry(QRect(QPoint(left, ImageTop), ToolbarImageSize));
    image->BaseBitmap = bitmap;
    image->setCursor(Qt::PointingHandCursor);
    image->installEventFilter(this);
    return image;
}

// The panel is parented to the central widget, not the tool bar, so it can reach below the
// 47-pixel strip over the grid. It starts hidden.
QFrame* TfmMain::addPanel(const QString& name, TImage* image) {
    auto* panel = new QFrame(centralWidget());
    panel->setObjectName(name);
    panel->setFrameShape(QFrame::StyledPanel);
    panel->setFrameShadow(QFrame::Raised);
    panel->setAutoFillBackground(true);
    auto* column = new QVBoxLayout(panel);
    column->setContentsMargins(4, 4, 4, 4);
    column->setSpacing(2);
    panel->hide();
    image->Panel = panel;
    return panel;
}

// Buttons stack in the panel's column layout; the 180-pixel minimum width and the expanding policy
// make the captions fill the panel when it is sized on opening.
QToolButton* TfmMain::addPanelButton(QFrame* panel, const QString& name, const QString& caption) {
    auto* button = new QToolButton(panel);
    button->setObjectName(name);
    button->setText(caption);
    button->setAutoRaise(true);
    button->setToolButtonStyle(Qt::ToolButtonTextOnly);
    button->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    button->setMinimumSize(180, 28);
    panel->layout()->addWidget(button);
    return button;
}

// The grid reports its events through callbacks. Timer1 closes the input method after a kanji-type
// key, and Timer2 restores the selection after a period is applied.
void TfmMain::buildGrid() {
    StrGrid = new TStringGrid(centralWidget());
    StrGrid->setObjectName(QStringLiteral("StrGrid"));
    // The callback returns false to keep the selection in a cell whose entry failed its check.
    StrGrid->OnSelectCell = [this](int col, int row) { return StrGridSelectCell(col, row); };
    StrGrid->OnDrawCell = [this](QPainter& painter, int col, int row, const QRect& rect, bool selected) {
        StrGridDrawCell(painter, col, row, rect, selected);
    };
    StrGrid->OnKeyPress = [this](QChar key) { return StrGridKeyPress(key); };
    // The grid asks the same character test that StrGridKeyPress applies to typed keys.
    StrGrid->OnCharacterCheck = [this](QChar key) { return StrGridCharacterAccepted(key); };
    StrGrid->OnKeyUp = [this](int key) { StrGridKeyUp(key); };
    StrGrid->OnHeaderMouseMove = [this](int x) { StrGridMouseMove(x); };
    StrGrid->OnHeaderMouseUp = [this](int x) { StrGridMouseUp(x); };

    Timer1 = new QTimer(this);
    Timer1->setObjectName(QStringLiteral("Timer1"));
    connect(Timer1, &QTimer::timeout, this, &TfmMain::Timer1Timer);
    Timer2 = new QTimer(this);
    Timer2->setObjectName(QStringLiteral("Timer2"));
    connect(Timer2, &QTimer::timeout, this, &TfmMain::Timer2Timer);
}

// ---- creation ----

void TfmMain::FormCreate() {
    NoDataLoaded = true;
    SkipCloseSave = false;
    // Every row starts enabled until a period's item rows are set by showGridContent.
    RowTables.EnableEveryRow();
    StrGrid->SetColCount(GridColumns);
}

// ---- first activation ----

void TfmMain::FormActivate() {
    // Runs its body only on the first activation; FirstActivationDone is set only at the end, so
    // any early return leaves it false.
    if (!BeginFirstActivation()) return;

    // A missing table ends the program here. NoDataLoaded is still true, so the close asks
    // nothing.
    if (TablesLoaded != RequiredTableCount) {
        MessageDlg(QStringLiteral("必要な表データファイルが足りません。"), mtError, mbOK);
        close();
        return;
    }
    // The pictures must be loaded before HidePopupPanels; with no panel open, that call only
    // removes the application filter.
    LoadToolbarImages();
    HidePopupPanels(nullptr);

    const TWindowPlacement& placement = start_.Placement;
    if (placement.Maximized) {
        setWindowState(windowState() | Qt::WindowMaximized);
    } else {
        setWindowState(windowState() & ~Qt::WindowMaximized);
        move(placement.X, placement.Y);
        resize(placement.Width, placement.Height);
    }
    // Lets the placement take effect before the modal password and period dialogs open over the
    // window.
    QCoreApplication::processEvents();

    VersionText = ::VersionText();
    setWindowTitle(applicationTitle());

    if (!AskStartupPassword(this, start_.StoredPassword)) {
        close();
        return;
    }
    // A password is stored, so the settings file holds settings made here, which the takeover keeps.
    if (start_.TakeoverAfterPassword) OfferTakeover();
    // The hours per day from start-up reach the selection form before it is shown.
    Created(fmSelData)->HoursPerDayAtStart = start_.HoursPerDay;
    // Cancel closes the window with NoDataLoaded still true; OK loads the period and marks data as
    // loaded.
    if (ShowPeriodSelection() == mrCancel) {
        close();
    } else {
        ApplyPeriodSelection(fmSelData->OpenSettingsAfterSelect);
        NoDataLoaded = false;
    }
    // The start is logged in both branches.
    WriteSystemLog(slStartPayroll);
    FirstActivationDone = true;
}

// Used both at start-up and from FormCloseQuery when the user returns to period selection.
int TfmMain::ShowPeriodSelection() {
    return Created(fmSelData)->ShowModal();
}

// Makes the window match the period in CurrentSel: its caption, which print-layout button is
// usable, the item layout, and the grid contents.
void TfmMain::ApplyPeriodSelection(bool openSettings) {
    setWindowTitle(MainWindowCaption(applicationTitle()));
    const bool bonus = IsBonusPeriod(CurrentSel.Period);
    // Only the layout button for the current kind of period is enabled: salary items in a salary
    // period, bonus items in a bonus period.
    sbPrnFormK->setEnabled(!bonus);
    sbPrnFormS->setEnabled(bonus);
    LoadItemLayout(bonus);
    // A null sender skips the commit and the employee list; the call only refreshes the header
    // names and refills the grid.
    imSyainEdit_Click(nullptr);

    // The old period's cells were committed before the switch: no cell of the new grid is being left.
    GridRow = 0;
    // CellTextAtEntry is the baseline that StrGridSelectCell compares against to decide whether
    // the current cell must be checked.
    CellTextAtEntry = StrGrid->Cells(GridCol, GridRow);
    // Selects the last row, in at least column 1. Timer2 then moves the selection to
    // RestoreCol/RestoreRow, here (1, 1), after 100 ms.
    StrGrid->SelectCell(std::max(StrGrid->Col(), 1), StrGrid->RowCount() - 1);
    StrGrid->setFocus();
    RestoreCol = 1;
    RestoreRow = 1;
    // The period came without company data and the user chose none to start from: set it up now, once.
    if (openSettings) sbConfigClick(nullptr);
    // Timer2 runs once; Timer2Timer stops it before selecting the cell.
    Timer2->start(GridTimerInterval);
}

// ---- saving ----

bool TfmMain::CommitGridAndRecalc() {
    // A wrong entry in the cell being edited stops here, with its old text restored. Bonus periods
    // take their own path.
    if (!StrGridExit()) return false;
    if (IsBonusPeriod(CurrentSel.Period)) return CommitBonusGrid();
    QList<int> undetermined;
    try {
        // Reads each employee's column through GridColumnReader and returns the slots whose income
        // tax could not be determined. A conversion or range error is shown and the commit fails.
        undetermined = CommitSalaryColumns(GridColumnReader());
    } catch (const EConvertError& e) {
        MessageDlg(e.text(), mtError, mbOK);
        return false;
    } catch (const ERangeError& e) {
        MessageDlg(e.text(), mtError, mbOK);
        return false;
    }
    // If the user declines the by-hand mode, those slots go to DeclineTaxByHand. The commit still
    // counts as successful either way.
    const QList<int> toAsk = SlotsToAskTaxByHand(undetermined);
    if (!toAsk.isEmpty() &&
        !OfferIncomeTaxByHand(toAsk, IncomeTaxBeyondTablesText(toAsk) +
                                         QStringLiteral("\r該当する社員の所得税を手入力モードに変更しますか？"))) {
        DeclineTaxByHand(toAsk);
    }
    return true;
}

// Like the salary path, but a year-file error also fails the commit. Declining the by-hand offer
// changes nothing, and the commit succeeds whether the offer is accepted or not.
bool TfmMain::CommitBonusGrid() {
    try {
        CommitBonusColumns(GridColumnReader());
    } catch (const EConvertError& e) {
        MessageDlg(e.text(), mtError, mbOK);
        return false;
    } catch (const ERangeError& e) {
        MessageDlg(e.text(), mtError, mbOK);
        return false;
    } catch (const YearFileError& e) {
        MessageDlg(e.text(), mtError, mbOK);
        return false;
    }
    const QList<int> undetermined = SlotsWithoutAutoBonusTax();
    if (undetermined.isEmpty()) return true;
    OfferIncomeTaxByHand(undetermined,
                         BonusTaxNotComputedText() + QStringLiteral("\r該当する社員の所得税を手入力モードに変更しますか？"));
    return true;
}

// The income tax of the employees was not computed: on Yes it becomes an amount entered by hand.
bool TfmMain::OfferIncomeTaxByHand(const QList<int>& employeeSlots, const QString& question) {
    // Any answer other than Yes returns false with no change made.
    if (MessageDlg(question, mtWarning, mbYesNo) != mrYes) return false;
    SetIncomeTaxManual(employeeSlots);
    MessageDlg(QStringLiteral("該当社員の所得税計算を手入力モードに変更しました。\r"
                              "詳細入力画面にて該当社員の確認と入力を行って下さい。"),
               mtInformation, mbOK);
    return true;
}

// Collects the item rows from row 1 until the first row whose group is the default TItemGroup,
// then returns a reader that maps a slot to its grid column. For example, if the employee slots
// are [4, 7, 2], slot 7 maps to column 2, while slot 9 is not found (index -1 gives column 0) and
// yields an empty list. The slot list is captured now; the cells are read only when the reader is
// called.
std::function<QList<TSalaryGridEntry>(int slot)> TfmMain::GridColumnReader() const {
    QList<TSalaryGridEntry> itemRows;  // rows 1 onward: their groups and labels
    for (int row = 1; row < StrGrid->RowCount() && RowTables.Group(row) != TItemGroup{}; ++row) {
        itemRows.append({RowTables.Group(row), StrGrid->Cells(0, row), 0});
    }
    return [this, itemRows, employeeSlots = GridEmployeeSlots()](int slot) {
        const int col = static_cast<int>(employeeSlots.indexOf(slot)) + 1;
        if (col < 1 || col >= StrGrid->ColCount()) return QList<TSalaryGridEntry>();  // a free or inactive slot
        QList<TSalaryGridEntry> entries = itemRows;
        // entries[i] was built from row i + 1, so each value is read from the same row as its
        // label.
        for (int i = 0; i < entries.size(); ++i) entries[i].Value = GridCellValue(StrGrid->Cells(col, i + 1));
        return entries;
    };
}

void TfmMain::SavePeriodData(const QString& path) {
    SavePeriod(path, CurrentSel.Period);
}

// The file is written only after the grid has been committed. sender is null when called from the
// close loop, so the notice appears only after a click.
bool TfmMain::sbFileSaveClick(QObject* sender) {
    if (!CommitGridAndRecalc()) return false;
    try {
        SavePeriodData(CurrentSel.Path);
    } catch (const YearFileError& e) {
        MessageDlg(e.text(), mtError, mbOK);
        return false;
    }
    if (sender) ShowNotice(this, QStringLiteral("データファイルに保存しました。"));
    return true;
}

// A failed commit reports a change and answers mrCancel, so callers stop. Otherwise the records
// are compared with the file image read from CurrentSel.Path.
int TfmMain::ConfirmSaveIfChanged(bool ask, bool& changed) {
    changed = false;
    if (!CommitGridAndRecalc()) {
        // The grid's entries could not reach the records (the error has been shown): closing or switching
        // now would drop them.
        changed = true;
        return mrCancel;
    }
    return AskSaveChangedData(ask, changed, [] { return OpenPeriodDiffersFrom(ReadYearFileImage(CurrentSel.Path)); });
}

// ---- closing ----

bool TfmMain::FormCloseQuery() {
    // Returning true lets the window close. After a save the check runs again, so the loop ends on
    // Cancel, a failed save, or an answer other than Yes.
    if (NoDataLoaded || SkipCloseSave) return true;
    for (;;) {
        bool changed = false;
        const int answer = ConfirmSaveIfChanged(true, changed);
        if (answer == mrCancel) return false;
        if (answer != mrYes) break;
        if (!sbFileSaveClick(nullptr)) return false;
    }
    // imReturn sets fmSelData->Tag to 1. Tag 0 means a plain close, which asks to quit; otherwise
    // the period selection opens. Choosing OK there applies the new period and keeps the window
    // open.
    if (Created(fmSelData)->Tag == 0) {
        return MessageDlg(ProductTitle + QStringLiteral("を終了しますか？"), mtConfirmation, mbYesNo) == mrYes;
    }
    if (ShowPeriodSelection() == mrOk) {
        ApplyPeriodSelection(fmSelData->OpenSettingsAfterSelect);
        return false;
    }
    return true;
}

void TfmMain::FormClose() {
    // Writes the window placement, and the member list's size if that form is available, to the
    // "Window" section. Each later write happens only if the earlier ones succeeded, and a single
    // message reports any failure.
    if (SkipCloseSave) return;
    TIniFile ini(IniFilePath);
    bool written = WriteWindowPlacement(ini, TWindowPlacement{isMaximized(), x(), y(), width(), height()});
    if (written && Created(fmMembList)) {
        written = ini.WriteInteger(QStringLiteral("Window"), QStringLiteral("MembList_X"), fmMembList->width()) &&
                  ini.WriteInteger(QStringLiteral("Window"), QStringLiteral("MembList_Y"), fmMembList->height());
    }
    if (!written) MessageDlg(SettingsWriteFailureText(ini), mtError, mbOK);
}

// ---- tool bar ----

const QPixmap& TfmMain::ToolbarPicture(int index) {
    // Builds each picture on its first request and keeps it in ImageList for later calls.
    if (ImageList[index].isNull()) ImageList[index] = ToolbarBitmap(index);
    return ImageList[index];
}

void TfmMain::LoadToolbarImages() {
    TImage* const images[] = {imFileSave, imSyainEdit, imSetup, imPrint, imDataEdit, imReturn, imInformation};
    // Image i shows picture 2*i, giving 0, 2, …, 12, which matches the BaseBitmaps given in
    // buildToolBar.
    for (int i = 0; i < 7; ++i) images[i]->setPixmap(ToolbarPicture(2 * i));
}

// Closes every open panel. The excepted image keeps Tag 1 and its open picture but has its panel
// hidden, so togglePanel can read its previous state and flip it. The filter stays installed while
// any Tag is still 1.
void TfmMain::HidePopupPanels(TImage* except) {
    for (TImage* image : {imSetup, imPrint, imDataEdit, imInformation}) {
        if (image->Tag != 1) continue;
        if (image != except) {
            image->Tag = 0;
            image->setPixmap(ToolbarPicture(image->BaseBitmap));
        }
        image->Panel->hide();
    }
    if (OpenPopupPanel() == nullptr) qApp->removeEventFilter(this);
}

// The first panel image with Tag 1 gives the open panel; togglePanel keeps at most one open at a
// time.
QFrame* TfmMain::OpenPopupPanel() const {
    for (TImage* image : {imSetup, imPrint, imDataEdit, imInformation}) {
        if (image->Tag == 1) return image->Panel;
    }
    return nullptr;
}

// For example, with imPrint open, togglePanel(imSetup) resets imPrint to Tag 0, and imSetup goes
// from 0 to 1. togglePanel(imPrint) keeps its Tag at 1 through HidePopupPanels, then flips it to
// 0, closing it.
void TfmMain::togglePanel(TImage* image) {
    HidePopupPanels(image);
    // The panel is placed 40 pixels below the image's top-left corner, in the central widget's
    // coordinates.
    image->Panel->move(image->mapTo(centralWidget(), QPoint(0, PanelOffsetBelowImage)));
    image->Tag = image->Tag == 1 ? 0 : 1;
    // A panel takes the size of its captions when it opens: measuring them at the start would only delay it.
    if (image->Tag == 1) image->Panel->adjustSize();
    image->Panel->setVisible(image->Tag == 1);
    image->Panel->raise();
    // An open image shows its odd picture, BaseBitmap + 1; a closed one shows BaseBitmap.
    image->setPixmap(ToolbarPicture(image->BaseBitmap + image->Tag));
    // While the panel is open, Esc and a click anywhere outside it close it, as a drop-down menu does.
    if (image->Tag == 1) {
        qApp->installEventFilter(this);
    } else {
        qApp->removeEventFilter(this);
    }
}

// Returns true only for an Esc pressed in this window, which consumes the key. A mouse press
// elsewhere closes the panel but returns false.
bool TfmMain::closesPopupPanel(QObject* watched, QEvent* event) {
    QFrame* panel = OpenPopupPanel();
    auto* widget = qobject_cast<QWidget*>(watched);
    // The window system's own objects see the event before the widget it is meant for.
    if (panel == nullptr || widget == nullptr) return false;
    if (event->type() == QEvent::KeyPress) {
        if (static_cast<QKeyEvent*>(event)->key() != Qt::Key_Escape || widget->window() != this) return false;
        HidePopupPanels(nullptr);
        return true;  // the Esc that closes the panel does nothing else
    }
    if (event->type() != QEvent::MouseButtonPress && event->type() != QEvent::MouseButtonDblClick) return false;
    // The tool bar's images close or switch the panels themselves. A press on the panel that none of its
    // buttons takes goes on to the window beneath it, and is still a press on the panel.
    const QPoint onPanel = panel->mapFromGlobal(static_cast<QMouseEvent*>(event)->globalPosition().toPoint());
    // A press inside the panel's rectangle, or on any tool bar image, does not close the panel
    // here.
    if (panel->rect().contains(onPanel) || dynamic_cast<TImage*>(widget) != nullptr) return false;
    HidePopupPanels(nullptr);
    return false;  // the click goes on to what it was meant for
}

// Only images without a panel show a pressed picture; panel images act on release alone.
void TfmMain::imageMouseDown(TImage* image) {
    if (image->Panel) return;
    HidePopupPanels(image);
    image->setPixmap(ToolbarPicture(image->Tag + 1));
}

// A panel image toggles only if released over itself. The save image saves only when released
// inside.
void TfmMain::imageMouseUp(TImage* image, bool inside) {
    if (image->Panel) {
        if (inside) togglePanel(image);
        return;
    }
    image->setPixmap(ToolbarPicture(image->Tag));
    if (image == imFileSave && inside) {
        sbFileSaveClick(imFileSave);
    } else if (image == imSyainEdit) {
        imSyainEdit_Click(imSyainEdit);
    } else if (image == imReturn) {
        // Tells FormCloseQuery to go back to period selection instead of asking to quit.
        Created(fmSelData)->Tag = 1;
        close();
    }
}

bool TfmMain::eventFilter(QObject* watched, QEvent* event) {
    // Events come both from each image's own filter and from the application-wide filter while a
    // panel is open.
    if (closesPopupPanel(watched, event)) return true;
    auto* image = dynamic_cast<TImage*>(watched);
    if (image && (event->type() == QEvent::MouseButtonPress || event->type() == QEvent::MouseButtonRelease)) {
        auto* mouse = static_cast<QMouseEvent*>(event);
        // Other mouse buttons on an image are consumed and do nothing.
        if (mouse->button() != Qt::LeftButton) return true;
        if (event->type() == QEvent::MouseButtonPress) {
            imageMouseDown(image);
        } else {
            imageMouseUp(image, image->rect().contains(mouse->position().toPoint()));
        }
        return true;
    }
    return TMainWindowBase::eventFilter(watched, event);
}

// ---- information panel ----

void TfmMain::sbShowLogClick(QObject* sender) {
    // A null sender leaves the panels as they are.
    if (sender) HidePopupPanels(nullptr);
    Created(fmShowLog)->ShowModal();
}

void TfmMain::sbVerInfoClick(QObject* sender) {
    if (sender) HidePopupPanels(nullptr);
    // The version box is a local modal dialog that is given the text stored in FormActivate.
    TfmVersion box(this);
    box.VersionText = VersionText;
    box.exec();
}

void TfmMain::sbManualClick(QObject* sender) {
    if (sender) HidePopupPanels(nullptr);
    OpenOnlineManual();
}

// ---- the grid ----

void TfmMain::FillSalaryGrid(QObject* sender) {
    // With a sender, the salary print-layout form is shown first, and the grid is rebuilt only on
    // OK. With no sender, the grid is rebuilt at once.
    if (sender && (!Created(fmPrnFormK) || fmPrnFormK->ShowModal() != mrOk)) return;
    showGridContent(BuildMainGrid(false));
}

void TfmMain::FillBonusGrid(QObject* sender) {
    if (sender && (!Created(fmPrnFormS) || fmPrnFormS->ShowModal() != mrOk)) return;
    showGridContent(BuildMainGrid(true));
}

void TfmMain::FillPeriodGrid() {
    if (IsBonusPeriod(CurrentSel.Period)) {
        FillBonusGrid(nullptr);
    } else {
        FillSalaryGrid(nullptr);
    }
}

void TfmMain::showGridContent(const TMainGridContent& content) {
    // fillingGrid_ makes StrGridSelectCell accept any selection while cells change, so no check
    // runs on half-filled rows.
    fillingGrid_ = true;
    StrGrid->AlwaysShowEditor = false;  // until a cell of the new rows is selected
    SetRowTables(RowTables, content.Rows);
    // Row 0 is the header, so n item rows give n + 1 grid rows.
    const int rowCount = static_cast<int>(content.Rows.size()) + 1;
    StrGrid->SetRowCount(rowCount);
    int labelWidth = TStringGrid::DefaultColWidth;
    for (int row = 1; row < rowCount; ++row) {
        const QString& label = content.Rows[row - 1].Label;
        StrGrid->SetCells(0, row, label);
        // The label column is as wide as the widest label plus 8 pixels, and never narrower than
        // the grid's default.
        labelWidth = std::max(labelWidth, StrGrid->fontMetrics().horizontalAdvance(label) + 8);
    }
    StrGrid->verticalHeader()->setFixedWidth(labelWidth);
    for (int col = 1; col < StrGrid->ColCount(); ++col) {
        // For example, with 3 employees and 10 employee columns, columns 1–3 are filled and
        // columns 4–10 are blank and not editable.
        const bool hasEmployee = col <= content.Slots.size();
        const int payType = hasEmployee ? Employees[content.Slots[col - 1]].PayType : 0;
        for (int row = 1; row < rowCount; ++row) {
            StrGrid->SetCells(col, row, hasEmployee ? content.Cells[col - 1][row - 1] : QString());
            StrGrid->SetCellEditable(col, row, hasEmployee && RowTables.Enabled(row, payType));
        }
    }
    // The cell selected before stays the cell being edited, now with the new text.
    GridCol = StrGrid->Col();
    GridRow = StrGrid->Row();
    CellTextAtEntry = StrGrid->Cells(GridCol, GridRow);
    fillingGrid_ = false;
}

void TfmMain::imSyainEdit_Click(QObject* sender) {
    // A click commits the grid and opens the employee list with Tag 0 first, then closes the input
    // method. Every call then refreshes the header names and the grid.
    if (sender) {
        if (!CommitGridAndRecalc()) return;
        if (Created(fmMembList)) {
            fmMembList->Tag = 0;
            fmMembList->ShowModal();
        }
        Timer1Timer();
    }
    const QList<int> employeeSlots = GridEmployeeSlots();
    for (int col = 1; col < StrGrid->ColCount(); ++col) {
        StrGrid->SetCells(col, 0, col <= employeeSlots.size() ? Employees[employeeSlots[col - 1]].Name.text() : QString());
    }
    FillPeriodGrid();
    // Detail entry is usable only while slot 1 is in use.
    imDataEdit->setEnabled(IsSlotInUse(1));
    StrGrid->viewport()->update();
}

bool TfmMain::StrGridExit() {
    // Moves the open editor's text into the cell before it is read. A cell outside the grid, or in
    // a column with no employee, passes unchecked.
    StrGrid->CommitEditor();
    if (GridCol < 1 || GridRow < 1 || GridCol >= StrGrid->ColCount() || GridRow >= StrGrid->RowCount()) return true;
    if (GridColToEmployee(GridCol) == NoGridEmployee) return true;
    const QString text = StrGrid->Cells(GridCol, GridRow);
    // The check depends on whether the row is an attendance row and on the row's label.
    const TCheckedText committed = CommittedCellText(text, RowTables.IsAttendance(GridRow), StrGrid->Cells(0, GridRow));
    if (!committed.Message.isEmpty()) {
        MessageDlg(committed.Message, mtError, mbOK);
        // A typing mistake loses nothing: the cell keeps its value and stays selected for the correction.
        StrGrid->SetCells(GridCol, GridRow, CellTextAtEntry);
        if (StrGrid->AlwaysShowEditor) StrGrid->ShowEditor();
        return false;
    }
    // A valid entry is stored in the checked form that CommittedCellText returns.
    StrGrid->SetCells(GridCol, GridRow, committed.Text);
    return true;
}

bool TfmMain::StrGridSelectCell(int ACol, int ARow) {
    // A changed cell must pass StrGridExit before the selection may move; returning false keeps
    // the selection in place.
    if (fillingGrid_) return true;
    if (StrGrid->Cells(GridCol, GridRow) != CellTextAtEntry && !StrGridExit()) return false;

    // Leaving 有休日数: the remaining days follow from the previous period's.
    if (RowTables.IsAttendance(GridRow) && IsPaidLeaveDaysLabel(StrGrid->Cells(0, GridRow))) {
        const int slot = GridColToEmployee(GridCol);
        std::optional<TCheckedText> left;
        try {
            // A year-file error is shown, but the move still happens; left stays empty, so no row
            // is changed.
            if (slot != NoGridEmployee) left = PaidLeaveLeftAfterEntry(slot, StrGrid->Cells(GridCol, GridRow));
        } catch (const YearFileError& e) {
            MessageDlg(e.text(), mtError, mbOK);
        }
        if (left) {
            const QString leftText = ShownCheckedText(*left);
            // Every attendance row whose label marks remaining paid-leave days gets the new text,
            // in the same column.
            for (int row = 1; row < StrGrid->RowCount(); ++row) {
                if (RowTables.IsAttendance(row) && IsPaidLeaveLeftLabel(StrGrid->Cells(0, row))) {
                    StrGrid->SetCells(GridCol, row, leftText);
                }
            }
        }
    }

    GridCol = ACol;
    GridRow = ARow;
    // The new cell's text becomes the baseline for the next change check.
    CellTextAtEntry = StrGrid->Cells(ACol, ARow);
    Timer1Timer();
    const int slot = GridColToEmployee(ACol);
    const bool editable = slot != NoGridEmployee && RowTables.Enabled(ARow, Employees[slot].PayType);
    // The editor opens on selection only in an editable cell of an employee's column, and only
    // when Settings.AutoSelect is set.
    StrGrid->AlwaysShowEditor = editable && Settings.AutoSelect;
    return true;
}

void TfmMain::StrGridDrawCell(QPainter& painter, int ACol, int ARow, const QRect& rect, bool selected) {
    // The same RowTables test that made a cell editable decides how it is drawn.
    const bool enabled = RowTables.Enabled(ARow, GridColumnPayType(ACol));
    const QPalette& colours = StrGrid->palette();
    QColor text = colours.color(QPalette::Text);
    if (selected) {
        painter.fillRect(rect, colours.color(QPalette::Highlight));
        text = colours.color(QPalette::HighlightedText);
    } else if (enabled) {
        painter.fillRect(rect, colours.color(QPalette::Base));
    } else {
        painter.fillRect(rect, DisabledItemColor);
    }
    // Disabled cells stay blank; a selected disabled cell gets the highlight fill but no text.
    if (!enabled) return;
    // Figures are drawn flush right, so that amounts of seven digits line up with the shorter ones.
    painter.setPen(text);
    painter.drawText(rect.adjusted(2, 4, -4, 0), Qt::AlignRight | Qt::AlignTop | Qt::TextSingleLine,
                     StrGrid->Cells(ACol, ARow));
}

bool TfmMain::StrGridKeyPress(QChar key) {
    // Enter moves to the next editable row in the same column, as NextEditableRow finds it, and is
    // always consumed. If there is no other row, the selection stays.
    if (key == QLatin1Char('\r')) {
        const int next = NextEditableRow(RowTables, StrGrid->RowCount(), GridRow, GridColumnPayType(GridCol));
        StrGrid->CommitEditor();
        if (next != GridRow) StrGrid->SelectCell(GridCol, next);
        return true;
    }
    // BackSpace, Tab and the other control keys are left to the grid: what one of them types into a cell is
    // checked there.
    if (key.unicode() < 0x20 || key.unicode() == 0x7f) return false;
    // An accepted character goes on to the grid; a rejected one beeps and is consumed.
    if (StrGridCharacterAccepted(key)) return false;
    QApplication::beep();
    return true;
}

bool TfmMain::StrGridCharacterAccepted(QChar key) const {
    return GridKeyAccepted(key, RowTables.IsAttendance(GridRow), StrGrid->Cells(0, GridRow));
}

void TfmMain::StrGridKeyUp(int key) {
    // The kanji and half-width/full-width keys may open the input method.
    switch (key) {
    case Qt::Key_Kanji:
    case Qt::Key_Zenkaku_Hankaku:
    case Qt::Key_Zenkaku:
    case Qt::Key_Hankaku:
        // Timer1 fires once, 100 ms later; Timer1Timer then closes the input method on the grid
        // and its editor.
        Timer1->start(GridTimerInterval);
        break;
    default:
        break;
    }
}

void TfmMain::StrGridMouseMove(int x) {
    // The hand cursor marks headers whose click opens detail entry.
    const bool employee = GridColToEmployee(StrGrid->HeaderColAt(x)) != NoGridEmployee;
    StrGrid->SetHeaderCursor(employee ? Qt::PointingHandCursor : Qt::ArrowCursor);
}

void TfmMain::StrGridMouseUp(int x) {
    const int col = StrGrid->HeaderColAt(x);
    // Only a header of a column with an employee opens detail entry.
    if (col < 1 || col > GridEmployeeColumns || GridColToEmployee(col) == NoGridEmployee) return;
    if (!StrGridExit()) return;  // the cell being edited keeps its entry, or stays for its correction
    // GridCol is set after the check, so sbDataEditClick opens the employee whose header was
    // clicked.
    GridCol = col;
    HidePopupPanels(nullptr);
    sbDataEditClick(nullptr);
}

// Commits the grid, opens detail entry for the slot in GridCol, then rebuilds the grid from the
// records it may have changed.
void TfmMain::sbDataEditClick(QObject* sender) {
    if (sender) HidePopupPanels(nullptr);
    const int slot = GridColToEmployee(GridCol);
    if (slot == NoGridEmployee) return;
    if (!CommitGridAndRecalc()) return;
    ShowDataEdit(slot);
    FillPeriodGrid();
    StrGrid->viewport()->update();
}

void TfmMain::ShowDataEdit(int slot) {
    // Does nothing when the form is not available; EditSlot must be set before ShowModal.
    if (Created(fmDataEdit) == nullptr) return;
    fmDataEdit->EditSlot = slot;
    fmDataEdit->ShowModal();
}

void TfmMain::Timer1Timer() {
    Timer1->stop();
    CloseInputMethod(StrGrid);
    if (QLineEdit* editor = StrGrid->Editor()) CloseInputMethod(editor);
}

void TfmMain::Timer2Timer() {
    Timer2->stop();
    // Moves the selection to RestoreCol/RestoreRow, which ApplyPeriodSelection sets to (1, 1).
    StrGrid->SelectCell(RestoreCol, RestoreRow);
}

void TfmMain::sbConfigClick(QObject* sender) {
    // ApplyPeriodSelection calls this with nullptr for a period that has no company data yet.
    if (sender) HidePopupPanels(nullptr);
    if (!CommitGridAndRecalc()) return;
    if (Created(fmConfig) && fmConfig->ShowModal() == mrOk) {
        // Company name, third bonus name and item names may have changed.
        setWindowTitle(MainWindowCaption(applicationTitle()));
        FillPeriodGrid();
        StrGrid->viewport()->update();
    }
    Timer1Timer();
}

// ---- the print commands ----

void TfmMain::ShowPrintDialog(const QString& caption, int tag) {
    // fmInji receives its caption and a Tag set by each print command below.
    if (!Created(fmInji)) return;
    fmInji->setWindowTitle(caption);
    fmInji->Tag = tag;
    fmInji->ShowModal();
}

void TfmMain::sbMeisaihyoClick() {
    HidePopupPanels(nullptr);
    // The cell being edited is checked before the employee list opens; the full commit runs only
    // after the list's OK.
    if (!StrGridExit()) return;  // a wrong entry is corrected first
    if (!Created(fmMembList)) return;
    fmMembList->Tag = 1;
    if (fmMembList->ShowModal() != mrOk) return;
    if (!CommitGridAndRecalc()) return;
    ShowPrintDialog(IsBonusPeriod(CurrentSel.Period) ? QStringLiteral("賞与明細書") : QStringLiteral("給与明細書"), 299);
}

void TfmMain::sbKyuyoDaichoClick() {
    HidePopupPanels(nullptr);
    bool changed = false;
    // With ask false, this call is used only for its result and the changed flag. A changed period
    // brings a notice that unsaved changes are missing from the ledger; Cancel stops there.
    if (ConfirmSaveIfChanged(false, changed) == mrCancel) return;  // the grid could not be committed
    if (changed && MessageDlg(QStringLiteral("変更内容を保存しないと社員別給与台帳に反映されません。"), mtInformation,
                              mbOKCancel) == mrCancel) {
        return;
    }
    if (!Created(fmMembList)) return;
    fmMembList->Tag = 2;
    if (fmMembList->ShowModal() == mrOk) ShowPrintDialog(QStringLiteral("社員別給与台帳"), 499);
}

void TfmMain::sbKyuyoIchiranClick() {
    HidePopupPanels(nullptr);
    // The tag carries the period, for example 500 + 3 = 503 for period 3.
    if (CommitGridAndRecalc()) ShowPrintDialog(QStringLiteral("月別給与/賞与一覧"), 500 + CurrentSel.Period);
}

void TfmMain::sbFuriListClick() {
    HidePopupPanels(nullptr);
    if (CommitGridAndRecalc()) ShowPrintDialog(QStringLiteral("給与/賞与振込一覧"), 600);
}

void TfmMain::sbKinsyuListClick() {
    HidePopupPanels(nullptr);
    if (CommitGridAndRecalc()) ShowPrintDialog(QStringLiteral("給与/賞与支払金種表"), 700);
}

void TfmMain::sbDaichoClick() {
    HidePopupPanels(nullptr);
    if (!CommitGridAndRecalc()) return;
    if (Created(fmPrnItem)) fmPrnItem->ShowModal();
    // Selects the first item cell of the first employee after the dialog.
    StrGrid->SelectCell(1, 1);
}

void TfmMain::sbPrnFormClick(QObject* sender) {
    HidePopupPanels(nullptr);
    // After the layout form's OK the grid is rebuilt; the selection goes to (1, 1) either way.
    if (!CommitGridAndRecalc()) return;
    if (sender == sbPrnFormK) {
        FillSalaryGrid(sbPrnFormK);
    } else if (sender == sbPrnFormS) {
        FillBonusGrid(sbPrnFormS);
    }
    StrGrid->SelectCell(1, 1);
}

void TfmMain::sbKintaiInportClick(QObject* sender) {
    if (sender) HidePopupPanels(nullptr);
    TFileDialogOptions options;
    options.Title = QStringLiteral("勤怠データファイルを指定");
    options.Filter = QStringLiteral("勤怠データ(*.csv)|*.csv");
    options.DefaultExt = QStringLiteral("csv");
    options.InitialDir = DataFolder;
    QString fileName;
    // The file is chosen before the commit, so cancelling the dialog leaves the grid untouched.
    if (!GetOpenFileName(options, fileName, this)) return;
    // The grid is rebuilt from the records afterwards: what was typed into it reaches the records first.
    if (!CommitGridAndRecalc()) return;

    const TAttendanceImport import = ReadAttendanceFile(fileName);
    // Any read error stops the import before anything is applied.
    if (!import.Errors.isEmpty()) {
        MessageDlg(AttendanceReadErrorText(import), mtError, mbOK);
        return;
    }
    // Each unknown employee code gets its own message, and the known ones are still imported.
    for (const QString& code : import.UnknownCodes) MessageDlg(UnknownEmployeeCodeText(code), mtError, mbOK);
    const int count = ApplyAttendanceImport(import);
    // The grid is rebuilt only when something was imported; the count is reported in every case,
    // including zero.
    if (count > 0) {
        FillPeriodGrid();
        StrGrid->viewport()->update();
    }
    MessageDlg(ImportedCountText(count), mtInformation, mbOK);
}
