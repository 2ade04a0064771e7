#pragma once
// The dialog that asks for the era and era year of a new yearly pay data file.

#include <QDialog>
#include <QString>

class QComboBox;
class QLineEdit;
class QPushButton;

class TfmInpDlg : public QDialog {
    Q_OBJECT
public:
    explicit TfmInpDlg(QWidget* parent = nullptr);

    // Shows the dialog modally; mrOk when a year was entered that can be made, mrCancel otherwise.
    int ShowModal();

    QString Gengo;  // the era entered
    int Year = 0;   // the era year entered

    QComboBox* cbGengo;
    QLineEdit* edYear;
    QPushButton* bbOk;
    QPushButton* bbCancel;

    void FormShow();
    void bbOkClick();

    // Esc and the cancel button close with mrCancel.
    void reject() override;

protected:
    void showEvent(QShowEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;
};

extern TfmInpDlg* fmInpDlg;
