#pragma once
// The employee list "社員一覧リスト": the employee register of the open period in fixed columns, sortable by
// its eight header sections. With Tag 0 it edits the register (new, modify, delete, roster, CSV import and
// export); with Tag 1 (payslips) or 2 (per-employee ledger) the user chooses the employees to print, and the
// caller reads the selected lines after mrOk.

#include <QDialog>
#include <QList>
#include <QSize>
#include <QString>

#include <functional>

class QHeaderView;
class QListWidget;
class QPushButton;
class QStatusBar;

class TfmMembList : public QDialog {
    Q_OBJECT
public:
    // Runs the creation steps (FormCreate): the design size, the size kept in the settings file.
    explicit TfmMembList(QWidget* parent = nullptr);

    // Set by the caller before showing: 0 edit the register, 1 choose for payslips, 2 choose for the ledger.
    int Tag = 0;
    // The order of the list (TMemberListOrder); kept between showings, back to 1 at every showing.
    int SortOrder = 1;
    QSize DesignSize;            // the size the window is made for: the least it may have
    QString SaveDialogFolder;    // where the export's save dialog starts: the data folder

    QHeaderView* HeadCtrl;
    QListWidget* ListBox;
    QStatusBar* StatusBar;
    QWidget* pnEdit;             // the register's commands (Tag 0)
    QPushButton* sbNewEnter;     // 新規作成
    QPushButton* sbModify;       // 内容修正
    QPushButton* sbDelete;       // 登録削除
    QPushButton* sbMeiboPrint;   // 名簿印刷
    QPushButton* btInport;       // インポート
    QPushButton* btExport;       // エクスポート
    QPushButton* bbClose;        // 閉じる
    QWidget* pnSelect;           // the choice of employees (Tag 1 and 2)
    QPushButton* sbAllOnOff;     // 全て選択 / 全て解除
    QPushButton* bbOk;
    QPushButton* bbCancel;

    // Shows the list modally; mrOk only from the choice modes with at least one line selected.
    int ShowModal();
    // The slots of the selected lines, in list order.
    QList<int> SelectedSlots() const;

    void FormShow();
    // Runs at every showing: order 1, the cursor on the first line, in the choice modes every active
    // employee selected.
    void FormActivate();
    void UpdateButtons();
    // Refills the list in the order (1..8; 0 or less keeps the current order); the cursor stays on its line
    // number, or on the last line when the list has become shorter.
    void FillMemberList(int order);
    void HeadCtrlSectionClick(int section);
    void sbAllOnOffClick();
    void bbOkClick();
    void ListBoxDblClick();
    void sbNewEnterClick();
    void sbModifyClick();
    void sbDeleteClick();
    void sbMeiboPrintClick();
    void btExportClick();
    void btInportClick();

    void reject() override;

protected:
    void showEvent(QShowEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    struct TListPosition {
        int cursor;
        int top;
    };
    void BuildHeader();
    QWidget* BuildEditPanel();
    QWidget* BuildSelectPanel();
    void ReadWindowSize();
    TListPosition ListPosition() const;
    void RestoreListPosition(const TListPosition& position);
    // Puts the cursor on a line without changing the selection of the choice modes.
    void SetCursorLine(int row);
};

// The list of the running program.
extern TfmMembList* fmMembList;

// Shows the print dialog for the employee roster with its caption and Tag ("社員名簿一覧表", 100). Empty until
// the print dialog exists; while it is empty the 名簿印刷 button is disabled.
extern std::function<void(const QString& caption, int tag)> RosterPrintDialog;
