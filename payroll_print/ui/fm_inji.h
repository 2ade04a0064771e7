#pragma once
// "帳票の印刷": the one print dialog of the payroll program. The caller sets the caption and the Tag (the report:
// 100 roster, 299 payslips, 499 ledger, 500 + period monthly list, 600 transfer list, 700 notes-and-coins
// table) and shows it modally; the dialog counts what will be printed, takes printer, payslip form type, pay
// date, comment and position corrections, and prints or opens the preview. Its page dispatcher DrawPage
// draws one page of the report through the millimetre engine, for the printer and the preview alike.

#include "payroll_print/core/payslip_painter.h"

#include <QDialog>
#include <QList>
#include <QString>

#include <functional>
#include <memory>

class QCheckBox;
class QComboBox;
class QGroupBox;
class QLabel;
class QLineEdit;
class QPlainTextEdit;
class QPushButton;
class QRadioButton;
class QWidget;
class TSelectAllTimer;

class TfmInji : public QDialog {
    Q_OBJECT
public:
    explicit TfmInji(QWidget* parent = nullptr);
    ~TfmInji() override;

    // Set by the caller before showing.
    int Tag = 0;
    // The slots of the lines chosen in the employee list, in list order (payslips and ledger).
    std::function<QList<int>()> EmployeeListSelection;
    // The folder picker for the payslip pictures: false when it was cancelled, else the chosen folder.
    std::function<bool(QString& folder)> ChoosePictureFolder;

    int PrintKind = 0;
    int PageCount = 0;      // pages; sheets for payslips
    int EmployeeCount = 0;

    QPushButton* btPrnSetup;    // プリンタ設定
    QLabel* pnPrinter;          // a blank and the printer's name
    QComboBox* cbFormType;      // the payslip form types
    QLabel* pnLType;            // the paper of the other reports
    QLabel* pnPrnInfo;          // the counts
    QLabel* lbNengappi0;        // 支給日 / 印刷方法
    QLabel* lbNengappi1;        // the era and 年 月 日
    QLineEdit* edPrnDateYY;
    QLineEdit* edPrnDateMM;
    QLineEdit* edPrnDateDD;
    QWidget* pnPrnMethod;       // the grouping of the monthly list, over the pay-date row
    QRadioButton* rbNormal;
    QRadioButton* rbSyaKbn;
    QRadioButton* rbBusyo;
    QLabel* lbEditMemo;         // コメント欄
    QPlainTextEdit* mmEditMemo; // at most five lines and 170 characters
    QCheckBox* cbBikoPrn;       // the remarks of the detail entry as the comment
    QCheckBox* cbAllPrint;      // the notes-and-coins table also for employees paid by transfer
    QGroupBox* GroupBox3;       // 印刷位置補正
    QLineEdit* edPrAdjustV;
    QLineEdit* edPrAdjustH;
    QPushButton* sbPosUp;
    QPushButton* sbPosDown;
    QPushButton* sbPosLeft;
    QPushButton* sbPosRight;
    QPushButton* sbPosReset;
    QPushButton* btPreView;
    QPushButton* btPrint;
    QPushButton* btCsvFile;
    QPushButton* btCancel;

    // Shows the dialog modally: mrOk after printing, else mrCancel.
    int ShowModal();

    void FormShow();
    // cbAllPrint and the three radio buttons: the counts again.
    void RecountClick();
    // The form type chosen in the list for this showing: the counts and the paper follow it.
    void cbFormTypeChange();
    // Paper and orientation of the current printer, from its defaults (9 A4, 11 A5, 13 B5; 1 portrait,
    // 2 landscape).
    void SetPaper(int paperSize, int orientation);
    bool LoadPrinterSettings();
    // The printer, the chosen form type and the corrections into the settings file; the settings in memory take
    // the form type once the file holds it. False when the file could not be written (the message has been
    // shown; the settings keep the form type they had).
    bool SavePrinterSettings();
    void btPrnSetupClick();
    void btPreViewClick();
    // The print job of every page; true when it was printed. Also run by the preview's print button.
    bool btPrintClick();
    // Draws one page of the current kind onto the engine's current target: for payslips the slots of the
    // sheet's two payslips (0 for none), for the ledger a slot, otherwise the page number.
    void DrawPage(int first, int second);

    // CSV書き出し, or 画像に保存 for payslips: the export of the kind, then the dialog closes with OK whatever the
    // outcome.
    void btCsvFileClick();
    // One ledger file per chosen employee; the list file of the open period; one picture per chosen payslip.
    void ExportDaichoCsv();
    void ExportIchiranCsv();
    void ExportMeisaiJpeg();
    // The grouping of the monthly list that the radio buttons choose.
    int ListGrouping() const;

    void sbPosUpClick();
    void sbPosDownClick();
    void sbPosLeftClick();
    void sbPosRightClick();
    void sbPosResetClick();
    // Leaving a correction field reformats it; false when its text is not a number (shown).
    bool edPrAdjustExit(QLineEdit* field);
    void mmEditMemoChange();

    // The chosen employees' slots (at most 100).
    QList<int> ChosenSlots() const;

protected:
    void showEvent(QShowEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void BuildControls();
    void ShowCounts();
    // Takes the two corrections from their fields into the settings and the engine; false when one is not
    // a number (shown).
    bool TakeCorrections();
    // False, with the message shown, when payslips or the ledger have no employee chosen.
    bool HasEmployeesToPrint();
    // False, with the message shown and the field focused, when the pay date of payslips is no day of its
    // year ("支給月の入力に誤りがあります。", "支給日の入力に誤りがあります。"); other reports print today's date.
    bool PayDateAccepted();
    QString PdfBaseName() const;
    // The save dialog of the CSV exports, offering the proposed path; false when it was cancelled.
    bool AskCsvPath(const QString& proposed, QString& path);
    // True when the key is taken here (pay-date fields).
    bool PayDateKeyPress(QLineEdit* field, QKeyEvent* key);

    // The era label and what the pay-date row shows of it.
    void SetEraLabel(const QString& text);

    QWidget* pnPayDate_ = nullptr;  // the era and the three pay-date fields
    QLabel* lbPayEra_ = nullptr;
    QString reportName_;            // the caption as the caller set it
    // The form type chosen in the list; the settings take it once a print has written it to the settings file.
    int formType_ = 3;
    TYearToDateFile yearToDate_;    // the yearly file's blocks that the payslips of the current job sum
    std::unique_ptr<TSelectAllTimer> Timer1;
    bool ignoreMemoChange_ = false;
};

// The print dialog of the running program.
extern TfmInji* fmInji;
