#pragma once
// "会社情報の設定": the company name of the opened pay data, and the address lines and telephone number kept in
// the header of the withholding data file (in memory; the main window's save writes them).

#include <QDialog>

class QKeyEvent;
class QLabel;
class QLineEdit;
class QPushButton;

class TfmCorpInfo : public QDialog {
    Q_OBJECT
public:
    explicit TfmCorpInfo(QWidget* parent = nullptr);

    QLabel* pnSyamei;  // the company name, read-only
    QLineEdit* edJusyo1;
    QLineEdit* edJusyo2;
    QLineEdit* edTelNo;
    QPushButton* bbOk;
    QPushButton* bbCancel;

    void FormShow();
    // Stores the trimmed fields into WithholdingHeader and closes with OK.
    void bbOkClick();
    // Enter moves to the next field; true when the key was taken.
    bool InputItemKeyPress(const QKeyEvent* key);
    // Ctrl+Delete empties the field; true when the key was taken.
    bool InputItemKeyDown(QLineEdit* field, const QKeyEvent* key);
    void InputItemChange(QLineEdit* field);

protected:
    void showEvent(QShowEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;
};

extern TfmCorpInfo* fmCorpInfo;
