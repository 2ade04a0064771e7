#pragma once
// The working of the small on-screen calculator, apart from its window: four operators, a percent key and a
// repeating equals key, on numbers typed with at most seven characters. Every key is a button Tag.

#include <QString>

// Tags of the calculator's buttons; the digits 0..9 are their own Tags.
enum TCalcKey {
    ckPoint = 10,     // ．
    ckPlus = 110,     // ＋
    ckMinus = 120,    // －
    ckTimes = 130,    // ×
    ckDivide = 140,   // ÷
    ckEquals = 150,   // ＝
    ckPercent = 160,  // ％
    ckClear = 170,    // Ｃ
};

// What a key did, for the window to follow up.
enum class TCalcOutcome {
    Done,        // the key acted
    Ignored,     // nothing to do (an eighth character, a second point, ＝ without an operator)
    Beep,        // ％ with nothing to act on
    FloatError,  // the calculation failed (ErrorText); display, Value and FirstOperand are unchanged
};

class TCalculator {
public:
    TCalculator() { Clear(); }

    // Runs the action of the button with this Tag.
    TCalcOutcome Press(int tag);

    // Ｃ: back to "0." with nothing pending.
    void Clear();

    // The display text for x: general format with at most ten significant digits, always with a point, and
    // at least as many decimals as were typed.
    QString ShowValue(double x);

    // Texts of the two operands as the display showed them.
    QString FirstOperand;
    QString SecondOperand;
    QString EntryText;         // the number being typed
    int PendingOp = 0;         // 0 or the Tag of ＋ － × ÷
    bool JustApplied = false;  // an operation was applied since the last operator key
    bool StartNew = true;      // the next digit starts a new number
    bool PointTyped = false;   // the number being typed has its point
    int DecimalsTyped = 0;     // digits typed after the point
    double Value = 0;          // the value handed to the caller
    QString Display;           // what the display shows
    QString ErrorText;         // the message of the last FloatError

    // The message of a division by zero (0 ÷ 0 included).
    static QString DivideByZeroMessage();
    // The message of a result too large for the calculator's numbers.
    static QString OverflowMessage();

private:
    TCalcOutcome DigitOrPoint(int tag);
    TCalcOutcome Operator(int tag);
    TCalcOutcome Equals();
    TCalcOutcome Percent();
    // first ＋ － × ÷ second by PendingOp (0 when none is pending); false with ErrorText when it fails.
    bool ApplyOperator(const QString& first, const QString& second, double& result);
};

// The number of an operand or display text ("12.", "-2.5", "1E14."); 0 for a text that is not a number.
double CalcTextToNumber(const QString& text);

// x in general format with at most the given significant digits: fixed-point while the integer part has no
// more digits than that and |x| is at least 0.00001, otherwise scientific ("1.5E14", "1E-7").
QString FormatGeneral(double x, int precision);
