#pragma once
// "給与台帳/月別一覧の印刷項目": the choice of the attendance rows added to the pay ledger and the monthly list
// and of the optional pay, deduction and other rows removed from them, kept as [Option] DaichoAdd and
// DaichoDel. The boxes are filled from the settings file at every showing, so a cancelled change leaves no
// trace; the print dialog reads the choice when it is next shown.

#include <QDialog>
#include <QList>

class QCheckBox;
class QGroupBox;
class QPushButton;

class TfmPrnItem : public QDialog {
    Q_OBJECT
public:
    explicit TfmPrnItem(QWidget* parent = nullptr);

    // Shows the window modally: mrOk after a saved choice, else mrCancel.
    int ShowModal();

    void FormShow();
    // Asks, then clears every box; nothing is saved before OK.
    void sbDefaultClick();
    // Refuses more added than removed rows (the window stays open); otherwise saves both keys and closes.
    void bbOkClick();

    QGroupBox* gbAdd;
    QGroupBox* gbDel;
    QList<QCheckBox*> cbAddItem;  // cbAddItem1..15 at [0..14]
    QList<QCheckBox*> cbDelItem;  // cbDelItem1..15 at [0..14]
    QPushButton* sbDefault;
    QPushButton* bbOk;
    QPushButton* bbCancel;

protected:
    void showEvent(QShowEvent* event) override;

private:
    QList<QCheckBox*> MakeBoxes(QGroupBox* box, const char* namePrefix);
};

extern TfmPrnItem* fmPrnItem;
