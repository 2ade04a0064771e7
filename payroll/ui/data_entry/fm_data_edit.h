#pragma once
// The detail entry form "詳細入力画面": one employee's data of the open period in four columns (attendance,
// payments, deductions, other items) laid out from the live payslip layout of his pay form. The user types
// the entered items, switches computed items to manual entry and back, and the employee is recalculated
// after every field left. The main window opens it modally for the employee of the selected grid column.

#include "payroll/core/main_window/data_edit_logic.h"
#include "shared/ui/numeric_edit.h"

#include <QDialog>
#include <QList>
#include <QString>

#include <optional>

class QGroupBox;
class QLabel;
class QLineEdit;
class QPlainTextEdit;
class QPushButton;

class TfmDataEdit : public QDialog {
    Q_OBJECT
public:
    explicit TfmDataEdit(QWidget* parent = nullptr);

    // The employee slot shown; set by the main window before ShowModal, moved by 前データ / 次データ.
    int EditSlot = 1;
    // Set while the form fills itself: leaving a field then changes nothing.
    bool Loading = false;

    QGroupBox* gbKintai;   // 勤 怠
    QGroupBox* gbSikyu;    // 支 給
    QGroupBox* gbKoujo;    // 控 除
    QGroupBox* gbSonota;   // その他
    // The 55 rows in one order: attendance 1-16, payments 1-18, deductions 1-18, other items 1-3.
    QList<QLabel*> RowLabels;
    QList<QLineEdit*> RowEdits;
    // The field entered last: the target of the calculator and of 修正ON/OFF.
    QLineEdit* CurrentEdit = nullptr;

    QLabel* lbSimei;
    QLabel* pnSikyuTotal;   // 支給合計
    QLabel* pnKoujoTotal;   // 控除合計
    QLabel* pnSonotaTotal;  // その他合計
    QLabel* pnSikyugaku;    // 差引支給額
    QPlainTextEdit* mmBikou;
    QPushButton* sbBackData;    // 前データ (Tag -1)
    QPushButton* sbNextData;    // 次データ (Tag 1)
    QPushButton* sbManual;      // 修正ON/OFF
    QPushButton* sbCalculator;  // 電卓起動
    QPushButton* btFormClose;   // 戻る
    QLabel* pnAutoSet;          // legend of the computed items (hidden)
    TSelectAllTimer Timer1;

    int ShowModal();

    // Records to form and back. StoreMonthData is false when a field holds no number (the error has been
    // shown; the records are as they were).
    void ShowMonthData(int slot);
    bool StoreMonthData(int slot);

    static int SikyuFlagIndex(const QString& label) { return ::SikyuFlagIndex(label); }
    static int KoujoFlagIndex(const QString& label) { return ::KoujoFlagIndex(label); }

    void FormShow();
    // The current field is left, then the employee is stored. False keeps the form open: the field was
    // corrected or refused (the value on screen is the one to look at), or it could not be stored.
    bool FormCloseQuery();
    // 前データ / 次データ by the sender's Tag; without a sender the employee EditSlot is shown.
    void sbBackNextDataClick(QObject* sender);
    void sbManualClick();
    void sbCalculatorClick();
    // Stores and recalculates the employee and shows him again. False when an entry was refused or the
    // calculation failed: the error has been shown, the records are as they were and the current field
    // shows its stored value again.
    bool sbCalcClick();
    void InputItemChange(QLineEdit* edit);
    void InputItemEnter(QLineEdit* edit);
    // Checks, formats and recalculates a field that is left; false as sbCalcClick.
    bool InputItemExit(QLineEdit* edit);
    // A key pressed in a field; true when the form handled it (the field does not get it).
    bool InputItemKeyDown(QLineEdit* edit, int key, Qt::KeyboardModifiers modifiers);
    // A typed character, a paste, dropped text or the input method's text for a field, checked as the grid's
    // cells check them; true when the form handled it.
    bool InputItemKeyPress(QLineEdit* edit, QEvent* event);
    void mmBikouChange();
    void mmBikouEnter();
    void btFormCloseClick();

    void reject() override;
    void done(int result) override;

protected:
    void showEvent(QShowEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void FormCreate();
    void AddGroupRows(QGroupBox* group, const char* prefix, int count, int labelWidth, int editWidth, int tag,
                      int maxLength);
    void ShowRow(int index, const TDetailRow& row);
    int IndexOf(const QLineEdit* edit) const;
    // The row of a field as shown, with the field's text.
    TDetailRow RowOf(const QLineEdit* edit) const;
    TDetailRows FormRows() const;
    // Sets a field's text; Qt would cut a text longer than the field's byte limit, so the limit grows.
    void ShowText(QLineEdit* edit, const QString& text);
    // The text of a field that is left, checked by its Tag; nothing when refused (the message has been shown).
    std::optional<QString> CheckedText(const TDetailRow& row);
    // The current field's text normalised by its Tag; false when refused (it then shows its stored value).
    bool NormaliseCurrentEdit();
    void ShowStoredValue(QLineEdit* edit);
    void FocusEdit(QLineEdit* edit);
    void AskIncomeTaxByHand();

    TDetailRows shownRows_;  // labels, kinds and flags of the rows as last shown
    // The field left last with its text then, until a field is entered or another employee shown.
    QLineEdit* leftEdit_ = nullptr;
    QString leftText_;
    bool memoUpdating_ = false;  // the form itself sets the memo's text
};

// The form of the running program.
extern TfmDataEdit* fmDataEdit;
