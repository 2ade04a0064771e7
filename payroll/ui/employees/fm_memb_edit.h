#pragma once
// The employee editor "社員情報の編集": one record of the employee register of the open period, new or
// existing, with the grade table for the monthly premiums and the new-employee template.

#include "shared/core/period_data.h"
#include "shared/ui/numeric_edit.h"

#include <QDialog>
#include <QLineEdit>  // complete for the select-all timer's target

#include <utility>
#include <vector>

class QCheckBox;
class QComboBox;
class QGroupBox;
class QLabel;
class QPushButton;
class QRadioButton;
class QTabWidget;

class TfmMembEdit : public QDialog {
    Q_OBJECT
public:
    explicit TfmMembEdit(QWidget* parent = nullptr);

    // Set by the caller before showing: -1 for a new employee, else the slot 1..100; 前データ/次データ move it.
    int EditSlot = -1;
    TEmployeeRecord EditBuffer{};    // the record being edited
    TEmployeeRecord EditOriginal{};  // EditBuffer as it was shown, to see changes before moving on
    int SelGrade = 0;                // the health-insurance grade of the record (1-based; 0 = none)
    // The grade button asks once per run before its first use.
    static inline bool GradeConfirmPending = true;
    QWidget* LastFocusedInput = nullptr;   // the input control entered last (not the My Number field)
    QLineEdit* LastNumericEdit = nullptr;  // the numeric field entered last: select-all and calculator target
    TSelectAllTimer SelectAllTimer;

    // The register's category text of a slot and a new record in the first free slot (employee_logic.h).
    static QString GetMemberKubunName(int slot);
    static bool AddMemberRecord(const TEmployeeRecord& record);

    QTabWidget* pcEdit;
    QWidget* tsKihon;    // 基本情報/振込先
    QWidget* tsSikyu;    // 支給/控除/保険料

    QLineEdit* edSyaCod;
    QLineEdit* edSimei;
    QLineEdit* edSimeiF;
    QLineEdit* edBusyo;
    QComboBox* cbBirthG;
    QLineEdit* edBirthY;
    QLineEdit* edBirthM;
    QLineEdit* edBirthD;
    QComboBox* cbKubun;
    QComboBox* cbKeitai;
    QComboBox* cbSyugyo;
    QRadioButton* rbZeigaku0;  // 甲欄
    QRadioButton* rbZeigaku1;  // 乙欄
    QLineEdit* edFuyou;
    QLineEdit* edSinzoku;
    QLineEdit* edMyNo;
    QCheckBox* cbHide;         // 隠す: the My Number field shows "*"

    QRadioButton* rbFurikomi;  // 振込
    QRadioButton* rbGenkin;    // 現金
    QLineEdit* edKinyu;
    QLineEdit* edKinyuF;
    QLineEdit* edSiten;
    QLineEdit* edSitenF;
    QRadioButton* rbFutuu;
    QRadioButton* rbTouza;
    QRadioButton* rbChochi;
    QLineEdit* edKouzaNo;
    QLineEdit* edTesuryo;
    QGroupBox* gbBank;         // the bank fields and their labels

    QLabel* lbKihon;
    QLabel* lbYakuTea;
    QLabel* lbFamiTea;
    QLabel* lbFutuTea;
    QLabel* lbSinTea;
    QLabel* lbKyFuTea;
    QLabel* lbKySnTea;
    QLabel* lbTuukin0;
    QLabel* lbTuukin1;
    QLabel* lbKekKojo;
    QLabel* lbChiKojo;
    QLabel* lbFixTeate[3];
    QLabel* lbFixKoujo[3];
    QLabel* lbYukyu;
    QLineEdit* edChingin[5];   // edChingin1..5: 基本給, 普通残業, 深夜残業, 休日普通残業, 休日深夜残業
    QLineEdit* edKoutuhi0;
    QLineEdit* edKoutuhi1;
    QLineEdit* edJuumin6;
    QLineEdit* edJuumin;
    QLineEdit* edYakuin;
    QLineEdit* edFamily;
    QLineEdit* edTeate[3];     // edTeate1..3
    QLineEdit* edKoujo[3];     // edKoujo1..3
    QLineEdit* edYukyu;
    QLineEdit* edKekkin;
    QLineEdit* edChisou;
    QCheckBox* cbKoyou;
    QCheckBox* cbKenkou;
    QLineEdit* edKenhoRyo;
    QCheckBox* cbKaigo;
    QLineEdit* edKaigoRyo;
    QCheckBox* cbNenHoken;
    QLineEdit* edKoseiRyo;
    QCheckBox* cbNenKikin;
    QLineEdit* edKakekin;

    QPushButton* sbBack;       // 前データ (Tag -1)
    QPushButton* sbNext;       // 次データ (Tag +1)
    QPushButton* sbNewBase;    // 基本に設定
    QPushButton* sbAutoSet;    // 等級表から入力
    QPushButton* sbCalculator; // 電卓起動
    QPushButton* bbOk;
    QPushButton* bbCancel;

    void FormShow();
    // EditBuffer := the bare defaults of a new employee, then the template when there is one.
    void LoadNewDefaults();
    // Shows the record of slot (copied into EditBuffer first when slot > 0) and remembers it in EditOriginal.
    void LoadRecord(int slot);
    // Fills record from the controls; a record without an ID is first zeroed and given one.
    // Raises EConvertError when a field's text is not a number (a pasted My Number).
    void StoreRecord(TEmployeeRecord& record);
    // 前データ (-1) / 次データ (+1); 0 loads EditSlot without moving, as when the editor opens.
    void sbBackNextDataClick(int tag);
    void bbOkClick();
    void bbCancelClick();
    void sbNewBaseClick();
    void sbAutoSetClick();
    void sbCalculatorClick();

    void cbKeitaiChange();
    void cbKenkouClick();
    void cbKaigoClick();
    void rbFurikomiClick();
    void cbHideClick();

    void reject() override;
    void done(int result) override;

protected:
    void showEvent(QShowEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void BuildBasicPage();
    void BuildPayPage();
    QLineEdit* NewEdit(const char* name, int maxLength, int tag = 0);
    QLineEdit* NewNumericEdit(const char* name, int tag);
    void WatchInputs();
    void ApplyItemLabels();
    void UpdateNavigationButtons();
    void UpdateAutoSetButton();
    void FocusLastInput();
    // The birth date's check before the record is stored: a refused date is named in an error box and its
    // refused part gets the focus.
    // Raises EConvertError when a part's text is not a number.
    bool BirthDateAccepted();
    // The control of a refused part of the birth date: the era list when no era is chosen, else the year field,
    // the month field or the day field.
    QWidget* BirthDatePart(TDatePart part) const;
    void ShowText(QLineEdit* field, const QString& text);
    void ShowAmount(QLineEdit* field, double value);
    void SetPremiumsOfGrade(int grade);
    void InputEnter(QWidget* control);
    void NumericEditExit(QLineEdit* field);
    bool InputKeyPress(QWidget* control, QKeyEvent* key);
    // The fields that take digits only (MaxLength at most 9, and the individual number), or none.
    QLineEdit* DigitsOnlyEdit(QWidget* control) const;
    // The amount fields with the byte offsets of their Integers in the record.
    std::vector<std::pair<QLineEdit*, size_t>> AmountFields() const;
};

// The editor of the running program.
extern TfmMembEdit* fmMembEdit;

// Opens the editor modally for slot (-1: a new employee); when OK stores the record, writes the log event
// 11 (registered) or 12 (updated). Returns the modal result.
int ExecuteMembEdit(int slot);
