#pragma once
// "動作環境設定": the 種別 text printed on the slips, the cut guide lines and the rounding of the year-end tax.
// Made when first shown; the program's set-up loads the year-end options from the settings file
// (LoadWithholdingSettings).

#include <QDialog>

class QCheckBox;
class QKeyEvent;
class QLineEdit;
class QPushButton;

class TfmOption : public QDialog {
    Q_OBJECT
public:
    explicit TfmOption(QWidget* parent = nullptr);

    QLineEdit* edSyubetu;
    QCheckBox* cbPrnLine;   // 切り分けの補助線を印刷する
    QCheckBox* cbHasuuCut;  // 源泉徴収税額の100円未満切り捨て
    QPushButton* btSysSave;
    QPushButton* btCancel;

    // Shows WithholdingSettings, which the program's set-up read from the settings file.
    void FormShow();
    // Stores the controls into the settings file, then into WithholdingSettings, and closes with OK; a settings
    // file that cannot be written shows its error, keeps the window open and changes no option.
    void btSysSaveClick();
    // Enter moves to the next control; true when the key was taken.
    bool OptionKeyPress(const QKeyEvent* key);
    void edSyubetuChange();

protected:
    void showEvent(QShowEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;
};

extern TfmOption* fmOption;
