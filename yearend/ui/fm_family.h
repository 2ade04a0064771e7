#pragma once
// "配偶者／扶養親族": the spouse, four dependants and four dependants under 16 of one employee's withholding
// record, each with reading, name, individual number and the non-resident mark, and the remark lines of the
// two dependant groups. The record in memory is changed when the dialog closes.

#include <QDialog>

#include <vector>

class QCheckBox;
class QLineEdit;
class QMenuBar;
class QPushButton;
class QTimer;

class TfmFamily : public QDialog {
    Q_OBJECT
public:
    explicit TfmFamily(QWidget* parent = nullptr);

    // The controls of one person.
    struct TPersonFields {
        QLineEdit* Furi;   // フリガナ
        QLineEdit* Name;   // 氏名
        QLineEdit* Numb;   // 個人番号
        QCheckBox* HiKi;   // 非居住
    };

    int EditSlot = 1;  // set by the entry form before showing

    TPersonFields Hai;       // edFuri_Hai, edName_Hai, edNumb_Hai, cbHiKi_Hai
    TPersonFields Ko[4];     // _Ko1 .. _Ko4: 控除対象扶養親族
    TPersonFields U16[4];    // _161 .. _164: 16歳未満の扶養親族
    QLineEdit* edBikou1[5];  // edBikou1_1 .. 5: 備考 of the 控除対象扶養親族
    QLineEdit* edBikou2[5];  // edBikou2_1 .. 5: 備考 of the 16歳未満の扶養親族
    QCheckBox* cbHide;       // 個人番号を隠す
    QPushButton* bbCancel;   // 戻　る
    QMenuBar* MainMenu;
    QTimer* Timer1;          // takes the reading of a converted name

    void FormShow();
    // Stores the fields into the record; false after showing the error of a number that is not numeric (the
    // fields stored before it keep their new values).
    bool FormClose();
    void cbHideClick();
    void EditKanjiChange(QLineEdit* name);
    void Timer1Timer();
    void mnEraseKouHaiClick();
    void mnEraseKouFuyoClick(int k);
    void mnEraseU16FuyoClick(int k);
    void mnMoveU16_KouClick(int k);

    void reject() override;
    void done(int result) override;

protected:
    void showEvent(QShowEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    TPersonFields NewPerson(const QString& suffix);
    QLineEdit* NewEdit(const QString& name, int maxLength);
    void BuildMenu();
    std::vector<QLineEdit*> HiddenFields() const;

    // The state of the automatic reading, kept for the whole run.
    QLineEdit* kanjiEdit_ = nullptr;       // the name field being typed in
    QLineEdit* furiEdit_ = nullptr;        // its reading field
    QString lastNameText_;                 // the name at the last check
    QLineEdit* lastReadingSource_ = nullptr;  // the name field whose reading was taken last
};

// The dialog of the running program.
extern TfmFamily* fmFamily;

// Shows the dialog modally for a slot of the current-format year.
int ExecuteFamily(int slot);
