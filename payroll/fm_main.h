#pragma once
// The main window of the payroll program: the tool bar with its four pop-up command panels above the grid of
// items by employees, the start-up steps of its creation and first activation, saving the open period and
// the questions on closing.

#include <QLabel>
#include <QMainWindow>
#include <QPixmap>
#include <QString>

#include <array>

class QFrame;
class QTableWidget;
class QToolButton;

// One picture of the tool bar.
class TImage : public QLabel {
public:
    using QLabel::QLabel;
    int Tag = 0;             // the save, employee and return images: their normal bitmap; panel images: 1 = open
    int BaseBitmap = 0;      // the normal bitmap; the pressed or open look is the next one
    QFrame* Panel = nullptr; // the pop-up panel that the image opens, if any
};

class TfmMain : public QMainWindow {
    Q_OBJECT
public:
    // programFolder holds the shipped tables and ends in "/". Runs the creation steps (FormCreate).
    explicit TfmMain(const QString& programFolder, QWidget* parent = nullptr);

    bool NoDataLoaded = true;          // no period applied yet: closing asks nothing and saves nothing
    bool FirstActivationDone = false;
    int TablesLoaded = 0;              // shipped tables read (0..3)
    bool SkipCloseSave = false;        // set by the restore: closing neither asks nor writes [Window]
    QString VersionText;               // the short version text of the about box
    // Set by the return image: closing offers the save and then the period selection instead of ending.
    bool ReturnToSelection = false;
    // Set when the creation ended the program (the data folder could not be made).
    bool EndedWhileCreating = false;
    // Grid rows 1..64 by pay type 0..4 that take input.
    bool RowEnabled[65][5] = {};

    QWidget* pnToolBar;
    TImage* imFileSave;
    TImage* imSyainEdit;
    TImage* imSetup;
    TImage* imPrint;
    TImage* imDataEdit;
    TImage* imReturn;
    TImage* imInformation;
    std::array<QPixmap, 14> ImageList;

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

    QTableWidget* StrGrid;

    void FormCreate();
    // Runs once, at the first activation: tables, placement, version, password, period, log.
    void FormActivate();
    // True when the window may close.
    bool FormCloseQuery();
    void FormClose();

    // Caption, layout buttons and grid of the period just chosen and loaded.
    void ApplyPeriodSelection();
    // Creates the yearly file CurrentSel.Path, zeroing the records in memory, when it does not exist.
    // Raises YearFileError when it cannot be written.
    void CreateYearDataFile();
    // Writes the header and the open period's block into the file; raises YearFileError.
    void SavePeriodData(const QString& path);
    // Commits, recalculates and saves; with a sender also shows the notice. False when saving failed
    // (the error has been shown).
    bool sbFileSaveClick(QObject* sender);
    // mrNo when nothing changed or ask is false, else the answer to the save question (mrYes, mrNo, mrCancel).
    int ConfirmSaveIfChanged(bool ask, bool& changed);
    // Commits the cell being edited and recalculates every employee.
    void CommitGridAndRecalc();

    // Closes every open pop-up panel; the panel of except is only hidden.
    void HidePopupPanels(TImage* except);
    void LoadToolbarImages();

    void sbShowLogClick(QObject* sender);
    void sbVerInfoClick(QObject* sender);
    void sbManualClick(QObject* sender);

    // A second start asked for this window: restore it when minimised and bring it to the front.
    void BringToFront();

signals:
    // The window has closed; the program ends.
    void closed();

protected:
    void showEvent(QShowEvent* event) override;
    void changeEvent(QEvent* event) override;
    void closeEvent(QCloseEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void buildToolBar();
    TImage* addImage(const QString& name, int left, int bitmap);
    QFrame* addPanel(const QString& name, TImage* image);
    QToolButton* addPanelButton(QFrame* panel, const QString& name, const QString& caption);
    void buildGrid();
    // False when a table file is damaged (shown); missing files are only not counted.
    bool loadShippedTables();
    bool prepareDataFolder();
    void queueFirstActivation();
    void togglePanel(TImage* image);
    void imageMouseDown(TImage* image);
    void imageMouseUp(TImage* image, bool inside);
    // The year and period selection: mrOk with a period loaded, mrCancel when the user quits.
    int ShowPeriodSelection();

    QString programFolder_;
    bool activationStarted_ = false;
};
