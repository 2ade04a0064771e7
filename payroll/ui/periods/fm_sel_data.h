#pragma once
// The year and period selection: the yearly files and their fifteen periods, the scheduled days and hours of
// a month or the payment date of a bonus, loading the chosen period or starting it from an earlier one, erasing
// a period, creating a yearly file, and the backup and restore of the data.

#include "payroll/core/periods/period_selection.h"
#include "shared/core/period_data.h"
#include "shared/ui/numeric_edit.h"

#include <QDialog>

#include <optional>

class QAction;
class QComboBox;
class QGroupBox;
class QKeyEvent;
class QLabel;
class QLineEdit;
class QListWidget;
class QMenu;
class QMenuBar;
class QPushButton;

class TfmSelData : public QDialog {
    Q_OBJECT
public:
    explicit TfmSelData(QWidget* parent = nullptr);

    // Shows the window modally. mrOk: the chosen period is in the period records and CurrentSel names it;
    // mrCancel: the user quits (or a restore ends the program).
    int ShowModal();

    // 1 after the main window's return image; 0 once a period is confirmed.
    int Tag = 0;

    // The yearly file on show: the open period's file when the window is shown, then the one chosen in the year
    // list or made here. The open period changes only when a period is confirmed.
    TYearOnShow ShownYear;
    double DefaultHoursPerDay = 0;  // [Option] DefJikanD
    // [Option] DefJikanD as the program's start read it, taken by the first show; every later show reads the
    // settings file again, as the settings window may have written the key meanwhile.
    std::optional<double> HoursPerDayAtStart;
    // The confirmed period started without company data: the main window opens the common settings once it
    // shows the period.
    bool OpenSettingsAfterSelect = false;
    bool InitialSetupDone = false;
    bool SelectionDone = false;
    bool FirstRunHintPending = true;

    QMenuBar* MainMenu;
    QMenu* mnData;
    QAction* mnDataBackup;
    QAction* mnDataRestore;
    QAction* mnCreate;
    QComboBox* cbTaisyoNen;
    QListWidget* ListBox;
    QGroupBox* gbKyuyo;
    QLabel* lbNissu;
    QLineEdit* edNissu;
    QLabel* lbJikan;
    QLineEdit* edJikan;
    QGroupBox* gbSyoyo;
    QLineEdit* edSikyuM;
    QLineEdit* edSikyuD;
    QPushButton* bbOk;
    QPushButton* bbCancel;
    TSelectAllTimer Timer1;

    // bySender: shown as a window event, which shows the open period's yearly file and refills the year list;
    // otherwise the yearly file on show is read again (after a year change or a new file).
    void FormShow(bool bySender);
    void FormActivate();
    // Closing with 終了, Esc or the close box: true when the window may close.
    bool FormCloseQuery();
    void FillYearList(const QString& fileName);
    void cbTaisyoNenChange();
    void ListBoxClick();
    void ListBoxKeyUp(int key);
    void bbOkClick();
    void EditEnter(QLineEdit* field);
    void EditExit(QLineEdit* field);
    // True when the key has been dealt with here.
    bool EditKeyPress(QLineEdit* field, QKeyEvent* key);
    // The characters that an entry field takes: digits, and in the hours also "." and ":".
    bool EditAccepts(const QLineEdit* field, QChar c) const;
    void mnDataBackupClick();
    void mnDataRestoreClick();
    void mnCreateClick();

signals:
    // The data have been restored (or partly replaced): the program ends without writing anything more.
    // The window closes with mrCancel right after.
    void RestoreDone();

public slots:
    void done(int result) override;
    void reject() override;

protected:
    void showEvent(QShowEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    // Steps of a confirmed period; false when the window stays open.
    bool ConfirmPeriod();
    TClerkChoice ClerkChoice() const;
    QLineEdit* FieldOf(TChoiceField field) const;
    void ShowTodaysPaymentDate();
    void SetEditFormat(QLineEdit* field, int tag, int maxLength);

    bool yearFileRead_ = false;  // ShownYear holds what its file holds
    bool closingAfterRestore_ = false;
};

extern TfmSelData* fmSelData;
