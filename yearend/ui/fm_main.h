#pragma once
// The main window of the year-end program: the check list of the employees of the chosen year with their
// year-end status, the commands of its tool tray and menu, the start-up steps of its first activation (the
// password and the choice of a yearly pay data file whose December has been entered) and the close sequence.

#include "shared/ui/main_window_steps.h"

#include <QList>
#include <QString>
#include <QStringList>

class QAction;
class QHeaderView;
class QLabel;
class QListWidget;
class TIniFile;
class QPainter;
class QToolButton;

class TfmMain : public TMainWindowBase {
    Q_OBJECT
public:
    // settings: the settings file as the start read it, which gives the window its size and place. Runs the
    // creation steps (FormCreate), which change nothing outside the window.
    explicit TfmMain(const TIniFile& settings, QWidget* parent = nullptr);

    bool YearNotLoaded = true;         // closing neither asks nor writes the window settings
    int SortMode = 1;                  // TEmployeeListMode of the list
    QStringList KeptMarks;             // slot numbers ("%.3d") of the lines checked at KeepCheckMarks(1)
    QString VersionText;               // the short version text of the about box
    bool PreViewBtn = true;            // [Option] PreViewBtn: the print preview shows its tool bar
    QString StoredPassword;            // the password as the start read it, which the first activation asks for

    QToolButton* sbWrite;
    QToolButton* btDataInput;
    QToolButton* sbGensen;             // Tag 199
    QToolButton* sbKanpukin;           // Tag 299
    QToolButton* sbPrnSiharai;         // Tag 599
    QHeaderView* HeadCtrl;
    QListWidget* ListBox;
    QLabel* StsBar;                    // the one panel of the status bar

    QAction* mnSaveFile;
    QAction* mnQuit;
    QAction* mnDataInput;
    QAction* mnCorpInfo;
    QAction* mnConfig;
    QAction* mnTaisyoku;               // 退職者を表示する: hidden and checked
    QAction* mnPrintGensen;            // Tag 199
    QAction* mnPrintKanpukin;          // Tag 299
    QAction* mnPrintSiharai;           // Tag 599
    QAction* mnAllOnOffP;              // data(): 1 checks the computed employees next, 0 unchecks all
    QAction* mnShowLog;
    QAction* mnVerInfo;
    QAction* mnManual;

    void FormCreate(const TIniFile& settings);
    // Runs once, at the first activation: password, data folder, the choice of the year, its loading, the log.
    void FormActivate() override;
    bool FormCloseQuery() override;
    void FormClose() override;

    // Loads the year of CurrentSel and fills the list; false when December has no data. Raises YearFileError.
    bool LoadYearData();
    // mrNo when nothing changed or ask is false, else the answer to the save question.
    int AskSaveChanges(bool ask, bool& changed);
    // Writes the withholding data file and shows the notice. When the file changed on disk since the year was
    // loaded or saved, says what changed and asks first: write over it, or read the year again in place of the
    // data in memory; when it is damaged, names it and asks whether to write over it. True when the data in
    // memory and the file are the same now; false when cancelled or failed (the error has been shown).
    bool mnSaveFileClick();

    void btDataInputClick();
    // tag 199 withholding slips, 299 refund notices, 599 salary payment reports.
    void mnPrintClick(int tag);
    void mnAllOnOffPClick();
    void mnTaisyokuClick();
    // section is 0-based: No, 氏名, 部署名, 社員区分, 支給形態, 源泉税計算.
    void HeadCtrlSectionClick(int section);
    void HeadCtrlMouseMove(int x);
    // Draws line index right of its check box.
    void ListBoxDrawItem(QPainter& painter, int index, const QRect& rect, bool selected);
    void mnCorpInfoClick();
    void mnConfigClick();
    void mnShowLogClick();
    void mnVerInfoClick();
    void mnQuitClick();
    void sbManualClick();

    // Refills the list in sort mode 1..5; a mode below 1 keeps the current mode and the marks by position.
    void FillEmployeeList(int mode);
    // Step 1 remembers the slots of the checked lines; step 2 checks exactly the lines of those slots.
    void KeepCheckMarks(int step);
    // The data-input commands are enabled when some slot has a name.
    void UpdateDataInputEnabled();
    // Selects the line of the slot, when the list shows it (the entry form has moved to that employee).
    void SelectSlotLine(int slot);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void buildToolTray();
    void buildMenu();
    void buildList();
    // The file dialog loop; false when the user cancelled (the program ends).
    bool ChooseYearFile();
    // LoadYearData again, in place of the data in memory; false when December has no data any more (shown).
    // Raises YearFileError.
    bool reloadYearData();
    void ShowStatusText();
    void SelectLine(int index);
    bool AnyLineChecked() const;
    // The slots of the checked lines, in list order.
    QList<int> CheckedSlots() const;
};
