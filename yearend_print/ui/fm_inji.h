#pragma once
// "帳票の印刷" of the year-end program: the caller sets the caption, the Tag (199 源泉徴収票, 299 還付金通知書,
// 599 給与支払報告書; mod 100 = 99: the checked lines of the main window's list) and NewFormat, and shows it
// modally. The dialog counts the sheets, takes the printer and the position corrections, and prints or opens
// the preview; the sheets are drawn by the slip page composer through the millimetre engine.

#include <QDialog>
#include <QList>

#include <functional>

class QGroupBox;
class QLabel;
class QLineEdit;
class QPushButton;

class TfmInji : public QDialog {
    Q_OBJECT
public:
    explicit TfmInji(QWidget* parent = nullptr);

    // Set by the caller before showing.
    int Tag = 0;
    bool NewFormat = true;                      // the year keeps the 1500-byte records
    std::function<QList<int>()> CheckedSlots;   // the slots of the checked lines, in list order
    const bool* PreviewToolBar = nullptr;             // the setting whether the preview shows its tool bar

    int PrintKind = 0;
    int PageCount = 0;
    int EmployeeCount = 0;

    QPushButton* btPrnSetup;    // ﾌﾟﾘﾝﾀ設定
    QLabel* pnPrinter;
    QLabel* pnLType;
    QLabel* pnPrnInfo;
    QGroupBox* GroupBox3;       // 印刷位置補正
    QLineEdit* edPrAdjustV;
    QLineEdit* edPrAdjustH;
    QPushButton* sbPosUp;
    QPushButton* sbPosDown;
    QPushButton* sbPosLeft;
    QPushButton* sbPosRight;
    QPushButton* sbPosReset;
    QPushButton* btPreView;
    QPushButton* btOk;          // 印刷
    QPushButton* btCancel;      // 中止

    // Shows the dialog modally: mrOk after printing, else mrCancel. The refund notices leave out the
    // employees outside the adjustment, named in a message; with nobody left the dialog does not open.
    int ShowModal();

    void FormShow();
    bool LoadPrinterSettings();
    bool SavePrinterSettings();
    void btPrnSetupClick();
    void btPreViewClick();
    // Prints every sheet; true when printed. Also run by the preview's print command.
    bool btOkClick();
    void DrawPage(int first, int second);

protected:
    void showEvent(QShowEvent* event) override;

private:
    void BuildControls();
    void CollectSlots();
    bool TakeCorrections();
    QString reportName_;
    QList<int> slots_;
};
