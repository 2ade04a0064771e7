#pragma once
// What the two withholding data entry forms "源泉徴収データの入力" have in common: the fields they both
// show, the key and focus handling of their inputs, the auto items with 修正ON/OFF, the calculator, the
// era date checks, the postal code and its look-up, moving to the previous or next employee and the
// steps of 自動計算. The current-format form (TfmDataEdit2) and the old-format form (yearend::TfmDataEdit)
// build their own windows and records on it.

#include "shared/core/entry_dates.h"
#include "shared/core/records.h"
#include "shared/ui/numeric_edit.h"
#include "yearend/core/withholding_file.h"

#include <QDialog>
#include <QLineEdit>  // complete for the select-all timer's target

#include <cstdint>
#include <functional>
#include <initializer_list>
#include <vector>

class QCheckBox;
class QComboBox;
class QHBoxLayout;
class QKeyEvent;
class QLabel;
class QPushButton;
class QScrollArea;

class TWithholdingEntryForm : public QDialog {
    Q_OBJECT
public:
    // Tags of the entry fields.
    static constexpr int AmountTag = 100;  // up to 10 digits shown with separators, 8 characters typed
    static constexpr int CountTag = 10;    // one digit
    static constexpr int DatePartTag = 20; // two digits
    static constexpr int AmountTypedLength = 8;

    // The slot shown (1-100), set by the caller before showing.
    int EditSlot = 1;
    // The last entered field with a Tag: the target of the calculator and of 修正ON/OFF.
    QLineEdit* LastInputEdit = nullptr;
    TSelectAllTimer SelectAllTimer;  // selects the whole text of the entered field
    // Called with the slot whenever one is shown, so that the main window's list selects its line.
    std::function<void(int slot)> SelectListLine;

    QLabel* pnSimei;       // the employee's name
    QLabel* pnBusyo;       // department
    QLabel* lbStatus;
    QLineEdit* edYubinNo;
    QLineEdit* edJusyo1;
    QLineEdit* edJusyo2;
    QLineEdit* edJukyuNo;
    QLineEdit* edYakusyoku;
    QLineEdit* edFurigana;
    QLineEdit* edSiharai;      // auto item 1
    QLineEdit* edChousyu;      // auto item 7
    QLineEdit* edSyoKouGak;    // auto item 2
    QLineEdit* edKouGakKei;    // auto item 3
    QLineEdit* edGensenGak;    // auto item 4
    QLineEdit* edHaiTokGak;    // auto item 5
    QLineEdit* edSyahoGaku;    // auto item 6
    QLineEdit* edSeihoGaku;
    QLineEdit* edJisinGaku;
    QLineEdit* edJutakGaku;
    QLineEdit* edHaiSyotok;
    QLineEdit* edSeimeiN;
    QLineEdit* edSeimeiO;
    QLineEdit* edKaigoiryo;
    QLineEdit* edNenkinN;
    QLineEdit* edNenkinO;
    QLineEdit* edChoSonGak;
    QLineEdit* edFuyoKazu[7];  // edFuyoKazu1-7: 特定 人, 従人; 老人 内, 人, 従人; その他 人, 従人
    QLineEdit* edSyouKazu[3];  // edSyouKazu1-3: 特別 内, 人; その他 人
    QLineEdit* edUnder16;
    QCheckBox* cbTaisyou[11];  // cbTaisyou1-11, in the order of the record's person flags
    QCheckBox* cbSyusyoku;     // 就職
    QCheckBox* cbTaisyoku;     // 退職
    QLineEdit* edSyuTaiY;
    QLineEdit* edSyuTaiM;
    QLineEdit* edSyuTaiD;
    QComboBox* cbGengou;       // birth era: empty, 明治, 大正, 昭和, 平成
    QLineEdit* edSeinenY;
    QLineEdit* edSeinenM;
    QLineEdit* edSeinenD;
    QPushButton* sbBackData;   // 前のデータ (Tag -1)
    QPushButton* sbNextData;   // 次のデータ (Tag 1)
    QPushButton* btAutoCalc;
    QPushButton* sbManual;
    QPushButton* sbCalculator;
    QPushButton* btCancel;
    QScrollArea* sbFields;     // holds every field; the buttons stay below it

    // Record to fields and back, for the slot.
    virtual void LoadRecord(int slot) = 0;
    // Raises EConvertError when a field's text is not a number.
    virtual void SaveRecord(int slot) = 0;
    // The auto item (1-9) of a field, 0 for any other.
    virtual int GetAutoItemNo(const QWidget* field) const = 0;

    void FormShow();
    // 前のデータ (-1) / 次のデータ (+1) after storing the shown record; 0 shows EditSlot.
    void sbBackNextDataClick(int tag);
    void btAutoCalcClick();
    void sbManualClick();
    void sbCalculatorClick();
    void edYubinNoExit();
    void LookupYubinNo();
    void cbHonSyogaiClick(QCheckBox* clicked);
    void cbSyuTaisyokuClick(QCheckBox* clicked);
    // A click on 寡婦 一般, 寡婦 特別 or 寡夫 (cbTaisyou5-7): the boxes that exclude one another in the format.
    virtual void cbKafuClick(QCheckBox* clicked) = 0;

    void reject() override;
    void done(int result) override;

protected:
    explicit TWithholdingEntryForm(QWidget* parent);

    // A date of the form: its three parts and how their values are checked when one of them is left.
    struct TDateGroup {
        QString Name;                      // as its messages name it, the words before 月 and 日
        QComboBox* Era = nullptr;          // the era list; null for 就職・退職, whose era follows from the year
        QLineEdit* Year = nullptr;
        QLineEdit* Month = nullptr;
        QLineEdit* Day = nullptr;
        std::function<int(int year)> EraOfYear = nullptr;  // the era of 就職・退職 by its year
    };
    // The checks on leaving one part of a date (all parts while the date is a 就職・退職 date only while
    // 就職 or 退職 is checked): a year beyond its era's last year, or a month or day that the calendar or the era
    // does not have, is refused. False when a part was refused.
    bool CheckDatePart(const TDateGroup& date, QLineEdit* part);
    // A date whose month (part Month) or day (part Day) lies in another era than the one it was typed in (平成31
    // from May on, the new era's year 1 before May) is moved into that era and its year when the date can be
    // held there; otherwise that part is refused. False when it was refused.
    bool PlaceInEra(const TDateGroup& date, TDatePart part);
    // A month or day that the date's check refuses is named in an error box; the cursor goes back into it
    // with its text selected. False when the date is one.
    bool RefuseDate(const TDateGroup& date, const TDateRefusal& refusal);
    // The era of a date: its list's, or for 就職・退職 the one its year belongs to.
    static int EraOf(const TDateGroup& date, int year);
    // A 就職・退職 date is checked only while 就職 or 退職 is checked; a date with an era list always.
    bool IsDateInUse(const TDateGroup& date) const;
    // The exit checks of every part of every date of the form, up to the first refusal; false then.
    bool CheckAllDates();
    // False, after the refusal, while a date of the form holds a year, month or day that its check refuses:
    // nothing is stored until it is right.
    bool DatesAccepted();
    // 生年月日: era list and parts.
    TDateGroup SeinenDate() const;
    // The name of the 就職・退職 date in its messages.
    static QString SyuTaiDateName() { return QStringLiteral("就職・退職年月日の"); }

    // The pay data file as 自動計算 reads it, kept while the form is open.
    TPayFileImage PayFile;

    // Steps of the record format; TotalPayrollResults reads the pay data through PayFile.
    virtual void TotalPayrollResults(int slot) = 0;
    virtual void CalcAdjustment(int slot) = 0;
    virtual bool& AutoCalcWarningShown() = 0;  // once per run and form
    virtual Bool8& ManualFlag(int item) = 0;   // of the shown record
    // The dates of the format.
    virtual std::vector<TDateGroup> DateGroups() const = 0;
    // Leaving a date part (Tag 20).
    virtual void DateItemExit(QLineEdit* part) = 0;
    // A typed change of 老人 (内) or 障害者 特別 (内).
    virtual void InnerCountEdited(QLineEdit* inner);
    // The 人 field of 老人 (内) and of 障害者 特別 (内); null for any other field.
    QLineEdit* PersonsOf(const QLineEdit* inner) const;
    // A count in 老人 (内) or 障害者 特別 (内) goes into its 人 field when that is empty.
    void CopyInnerCount(QLineEdit* inner);

    // Field factories: name, Delphi-style limit of typed characters (bytes for text), Tag.
    QLineEdit* NewEdit(const char* name, int maxLength, int tag = 0);
    QLineEdit* NewAmount(const char* name);
    QLineEdit* NewCount(const char* name);
    QLineEdit* NewDatePart(const char* name);
    QCheckBox* NewCheck(const char* name, const QString& caption);
    QComboBox* NewList(const char* name, const QStringList& items);
    // Fields whose input method is closed on entry, and free text clipped to its byte limit while typed.
    void CloseImeOn(std::initializer_list<QWidget*> fields);
    void ClipWhileTyping(QLineEdit* field);

    // Builds the shared fields and buttons; the derived form lays them out.
    void CreateCommonControls();
    // 住所 (two lines), 役職名 and フリガナ (half-width katakana, furiganaLength bytes); the address and title
    // are clipped while typed.
    void CreateAddressFields(int furiganaLength);
    // Watches every input of the window (call when all controls exist).
    void WatchInputs();

    // Shows a text whatever its length (a formatted amount is longer than the typed limit).
    static void ShowText(QLineEdit* field, const QString& text);
    static void ShowAmount(QLineEdit* field, int value);
    static void ShowCount(QLineEdit* field, int value);
    // The records are packed, so their amounts may sit at any address: an amount is copied out of a record
    // and back into it by value, never reached through a reference or an int32_t pointer.
    struct TShownAmount {
        QLineEdit* Field;
        int32_t Value;
    };
    struct TEnteredAmount {
        QLineEdit* Field;
        void* Target;  // the int32_t of the record that takes the field's amount
    };
    // Stores the amount of every field at its target; raises EConvertError for a field that holds no number.
    static void StoreAmounts(std::initializer_list<TEnteredAmount> amounts);
    static void ShowDatePart(QLineEdit* field, int value, bool shown);
    // Red and editable when typed by hand, black and read-only otherwise.
    static void ShowAutoItem(QLineEdit* field, bool manual);
    // The background of the auto items and of the secondary payer's fields.
    static void PaintBackground(QWidget* field, const QColor& colour);
    static QColor AutoItemColour();
    static QColor SecondaryPayerColour();
    static QLabel* Legend(const QString& text, const QColor& colour);
    // The secondary payer's fields (the 従 counts) in their colour.
    void PaintSecondaryPayerFields();
    // Lays out the window: the fields with the legends of their two colours in a box that scrolls where the
    // screen is smaller than they are, and below it the buttons, always in view. The window opens at the size of
    // its fields, as far as the screen holds it.
    void LayOutFields(QLayout* fields);
    // Enter and Tab go through the controls in this order.
    void ChainTabOrder(const std::vector<QWidget*>& order);

    // The fields that both record formats hold (TWithholdingRecord, TWithholdingRecordOld): the address block,
    // the amounts, the counts of dependants and disabled, the person flags, 就職・退職 and the birth date.
    // The form of the format shows and stores the rest.
    template <class Record>
    void ShowSharedFields(const Record& r);
    // Raises EConvertError when a field's text is not a number.
    template <class Record>
    void StoreSharedFields(Record& r) const;

    // The employee's name, department and status line of the slot.
    void ShowEmployee(int slot, bool otsuRule, uint8_t status);
    void UpdateNavigationButtons();
    void FocusLater(QWidget* field);

    // The number in a field (0 when empty or not a number).
    static int PartValue(const QLineEdit* part);
    // The index of an era or other list as a record byte: 0 when nothing is selected.
    static uint8_t ListIndex(const QComboBox* list);
    static void ShowListIndex(QComboBox* list, int index);

    bool eventFilter(QObject* watched, QEvent* event) override;
    void showEvent(QShowEvent* event) override;

private:
    void InputItemEnter(QWidget* control);
    void InputItemExit(QLineEdit* edit);
    bool InputItemKeyPress(QWidget* control, QKeyEvent* key);
    void NumericItemExit(QLineEdit* edit);
    // Stores the shown record; false after showing the conversion error.
    bool TrySaveRecord();
};
