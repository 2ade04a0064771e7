#pragma once
// The main window of the payroll program: the tool bar with its four pop-up command panels above the grid of
// items by employees, the start-up steps of its creation and first activation, saving the open period and
// the questions on closing.

#include "payroll/core/calc/salary_calc.h"
#include "payroll/core/main_window/main_window_logic.h"
#include "payroll/core/main_window/main_grid.h"
#include "payroll/ui/main_window/main_grid_widget.h"
#include "shared/ui/main_window_steps.h"

#include <QLabel>
#include <QPixmap>
#include <QString>

#include <array>
#include <functional>

class QFrame;
class QPainter;
class QTimer;
class QToolButton;

// One picture of the tool bar.
class TImage : public QLabel {
public:
    using QLabel::QLabel;
    int Tag = 0;             // the save, employee and return images: their normal bitmap; panel images: 1 = open
    int BaseBitmap = 0;      // the normal bitmap; the pressed or open look is the next one
    QFrame* Panel = nullptr; // the pop-up panel that the image opens, if any
};

class TfmMain : public TMainWindowBase {
    Q_OBJECT
public:
    // start: what the program's set-up read (SetUpPayrollProgram) for the first activation, which refuses to
    // start without all the required tables. Runs the creation steps (FormCreate), which change nothing outside
    // the window.
    explicit TfmMain(const TPayrollStart& start, QWidget* parent = nullptr);

    bool NoDataLoaded = true;          // no period applied yet: closing asks nothing and saves nothing
    const int TablesLoaded;            // required shipped tables read (0..3); the further salary bands are not counted
    bool SkipCloseSave = false;        // set by the restore: closing neither asks nor writes [Window]
    QString VersionText;               // the short version text of the about box
    // Which grid rows take input for which pay type, and the item group of each row.
    TGridRowTables RowTables;
    // The cell selected last (the cell being edited) and its text when it was selected.
    int GridCol = 0;
    int GridRow = 0;
    QString CellTextAtEntry;
    // The cell that Timer2 selects.
    int RestoreCol = 1;
    int RestoreRow = 1;

    QWidget* pnToolBar;
    TImage* imFileSave;
    TImage* imSyainEdit;
    TImage* imSetup;
    TImage* imPrint;
    TImage* imDataEdit;
    TImage* imReturn;
    TImage* imInformation;
    std::array<QPixmap, 14> ImageList;  // each drawn the first time it is shown (ToolbarPicture)

    QFrame* pnSetup;
    QToolButton* sbConfig;
    QToolButton* sbPrnFormK;
    QToolButton* sbPrnFormS;
    QToolButton* sbDaicho;
    QFrame* pnPrint;
    QToolButton* sbMeisaihyo;
    QToolButton* sbKyuyoDaicho;
    QToolButton* sbKyuyoIchiran;
    QToolButton* sbFuriList;
    QToolButton* sbKinsyuList;
    QFrame* pnDataEdit;
    QToolButton* sbDataEdit;
    QToolButton* sbKintaiInport;
    QFrame* pnInformation;
    QToolButton* sbShowLog;
    QToolButton* sbVerInfo;
    QToolButton* sbManual;

    TStringGrid* StrGrid;
    QTimer* Timer1;  // closes the input method of the grid
    QTimer* Timer2;  // selects (RestoreCol, RestoreRow) after a period change

    void FormCreate();
    // Runs once, at the first activation: tables, placement, version, password, period, log.
    void FormActivate() override;
    bool FormCloseQuery() override;
    void FormClose() override;

    // Caption, layout buttons and grid of the period just chosen and loaded; openSettings: the period started
    // without company data, and the common settings open for them.
    void ApplyPeriodSelection(bool openSettings = false);
    // Writes the header and the open period's block into the file (SavePeriod: the period counts as saved once
    // the file holds it); raises YearFileError.
    void SavePeriodData(const QString& path);
    // Commits, recalculates and saves; with a sender also shows the notice. False when saving failed
    // (the error has been shown).
    bool sbFileSaveClick(QObject* sender);
    // mrNo when nothing changed or ask is false, else the answer to the save question (mrYes, mrNo, mrCancel);
    // mrCancel also when the grid could not be committed (the error has been shown).
    int ConfirmSaveIfChanged(bool ask, bool& changed);
    // Commits the cell being edited, copies every employee's column into his records and recalculates every
    // slot. False when an entry or the calculation failed (the error has been shown; no record changed).
    bool CommitGridAndRecalc();

    // ---- the grid ----
    // Build the grid of a month or a bonus period from the records; with a sender the payslip layout window
    // is shown first and the grid is built only after OK.
    void FillSalaryGrid(QObject* sender);
    void FillBonusGrid(QObject* sender);
    // With a sender (the employee image): commit and recalculate, then the employee list. Always: the names in
    // the header row, the grid of the period's kind, the detail entry image enabled when slot 1 is in use.
    void imSyainEdit_Click(QObject* sender);
    // Checks and reformats the cell (GridCol, GridRow). A wrong entry is said and refused: the cell keeps the
    // text it had when it was selected, and false is returned.
    bool StrGridExit();
    // The detail entry form for the employee of GridCol.
    void sbDataEditClick(QObject* sender);
    // Takes an attendance CSV file into the open period and rebuilds the grid.
    void sbKintaiInportClick(QObject* sender);
    // Before the selection moves to (ACol, ARow): leaves the cell being edited; false, so that the selection
    // stays, when its entry is refused.
    bool StrGridSelectCell(int ACol, int ARow);
    void StrGridDrawCell(QPainter& painter, int ACol, int ARow, const QRect& rect, bool selected);
    // A typed character; true when it is dropped (refused, or Enter, which moves down).
    bool StrGridKeyPress(QChar key);
    // Whether the cell being edited takes a typed or pasted character.
    bool StrGridCharacterAccepted(QChar key) const;
    void StrGridKeyUp(int key);
    void StrGridMouseMove(int x);
    void StrGridMouseUp(int x);
    void Timer1Timer();
    void Timer2Timer();

    // The common settings: commit and recalculate, then the settings window; after OK the caption and the grid
    // follow the new names.
    void sbConfigClick(QObject* sender);

    // The print commands: the employees to print chosen first for the payslips and the ledger; the grid
    // committed and recalculated before anything is printed.
    void sbMeisaihyoClick();
    void sbKyuyoDaichoClick();
    void sbKyuyoIchiranClick();
    void sbFuriListClick();
    void sbKinsyuListClick();
    // The item selection of the ledger and the list.
    void sbDaichoClick();

    // The payslip layout windows, from sbPrnFormK or sbPrnFormS.
    void sbPrnFormClick(QObject* sender);

    // Closes every open pop-up panel; the panel of except is only hidden.
    void HidePopupPanels(TImage* except);
    // The pop-up panel that is open, if any.
    QFrame* OpenPopupPanel() const;
    void LoadToolbarImages();

    void sbShowLogClick(QObject* sender);
    void sbVerInfoClick(QObject* sender);
    void sbManualClick(QObject* sender);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void buildToolBar();
    // The print dialog with the report's caption and Tag.
    void ShowPrintDialog(const QString& caption, int tag);
    TImage* addImage(const QString& name, int left, int bitmap);
    const QPixmap& ToolbarPicture(int index);
    QFrame* addPanel(const QString& name, TImage* image);
    QToolButton* addPanelButton(QFrame* panel, const QString& name, const QString& caption);
    void buildGrid();
    // The grid of the open period's kind without a layout window.
    void FillPeriodGrid();
    void showGridContent(const TMainGridContent& content);
    // For a pass of the recalculation: every item row of an employee's column by slot (none for a slot without a
    // column), the rows' groups and labels and the grid's employees taken once for the pass.
    std::function<QList<TSalaryGridEntry>(int slot)> GridColumnReader() const;
    // The bonus columns back into the records with the bonus calculation.
    bool CommitBonusGrid();
    // True when the clerk agreed and the slots' income tax is entered by hand now.
    bool OfferIncomeTaxByHand(const QList<int>& employeeSlots, const QString& question);
    // Shows the detail entry form for slot.
    void ShowDataEdit(int slot);
    void togglePanel(TImage* image);
    // Esc, or a press outside the open pop-up panel, closes it; true when the event is used up.
    bool closesPopupPanel(QObject* watched, QEvent* event);
    void imageMouseDown(TImage* image);
    void imageMouseUp(TImage* image, bool inside);
    // The year and period selection: mrOk with a period loaded, mrCancel when the user quits.
    int ShowPeriodSelection();

    const TPayrollStart start_;
    bool fillingGrid_ = false;  // selection changes while the grid is rebuilt are not the user's
};
