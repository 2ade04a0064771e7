#pragma once
// The small on-screen calculator "簡易電卓" that the entry forms open from their 電卓起動 button. The caller
// creates it, shows it modally and, on OK, takes Value(); RunCalculator does all three.

#include "shared/core/calculator.h"

#include <QDialog>

class QAbstractButton;
class QKeyEvent;
class QLabel;
class QPushButton;
class QTimer;

// How the year-end program's calculator differs: Ｃ also from the keys C and c, and the window centred on the
// form that opened it at every show, keeping no place between shows.
struct TCalcVariant {
    bool ClearKeyC = false;
    bool CentreOnOwner = false;
};

class TfmCalc : public QDialog {
    Q_OBJECT
public:
    explicit TfmCalc(QWidget* parent = nullptr, TCalcVariant variant = {});

    // The window's place for the rest of the run; -1 until a calculator has been closed once.
    static inline int CalcLeft = -1;
    static inline int CalcTop = -1;

    static constexpr int KeyFlashMs = 100;    // a typed key shows its button pressed this long
    static constexpr int ClickFlashMs = 10;   // the release after a click

    TCalculator Calc;               // the calculation, cleared at every activation
    QLabel* pnDisplay;
    QPushButton* btOk;              // ＯＫ: closes with mrOk
    QPushButton* btCancel;          // ｷｬﾝｾﾙ (Esc): closes with mrCancel
    QTimer* Timer1;                 // releases FlashButton
    QAbstractButton* FlashButton = nullptr;  // the button shown pressed

    // The value handed to the caller.
    double Value() const { return Calc.Value; }
    // The button with this Tag (0..9, 10 and 110..170).
    QAbstractButton* KeyButton(int tag) const;

    // Every activation: clear, input method off, the window itself takes the keys.
    void FormActivate();
    // A key typed while the window is active; false when the key table does not hold it.
    bool FormKeyPress(int key, const QString& text);
    // A click on a calculator button: the release timer, then the button's action.
    void sbKeyClick(QAbstractButton* button);
    void Timer1Timer();
    void btOkClick();
    void btCancelClick();

    void reject() override;
    void done(int result) override;

protected:
    bool event(QEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void showEvent(QShowEvent* event) override;

private:
    void RunKey(QAbstractButton* button);
    void PlaceWindow();
    void ShowError(const QString& text);

    // The calculator's own error box takes the activation away for a moment; coming back from it is no new
    // activation, so the calculation stays as it was.
    bool showingError_ = false;
    bool backFromError_ = false;
    TCalcVariant variant_;
};

// Creates the calculator over parent, shows it modally and releases it. True with the value on OK.
bool RunCalculator(QWidget* parent, double& value, TCalcVariant variant = {});
