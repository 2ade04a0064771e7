#include "shared/core/calculator.h"

#include <cmath>

namespace {

constexpr int MaxTypedChars = 7;
constexpr int ShownDigits = 10;

bool IsDigitKey(int tag) {
    return tag >= 0 && tag <= 9;
}

bool IsOperatorKey(int tag) {
    return tag == ckPlus || tag == ckMinus || tag == ckTimes || tag == ckDivide;
}

// The operand text that a computed value leaves: the shortest text that reads back as the same value.
QString NumberText(double x) {
    return QString::number(x, 'g', 15);
}

}  // namespace

QString FormatGeneral(double x, int precision) {
    if (x == 0) return QStringLiteral("0");
    const QString scientific = QString::number(x, 'e', precision - 1);  // "-1.234567890e+14"
    const int ePos = scientific.indexOf(QLatin1Char('e'));
    QString digits = scientific.left(ePos);
    const int exponent = scientific.mid(ePos + 1).toInt();
    const bool negative = digits.startsWith(QLatin1Char('-'));
    digits.remove(QLatin1Char('-')).remove(QLatin1Char('.'));
    while (digits.size() > 1 && digits.endsWith(QLatin1Char('0'))) digits.chop(1);

    QString text;
    if (exponent >= precision || exponent < -5) {
        text = digits.left(1);
        if (digits.size() > 1) text += QLatin1Char('.') + digits.mid(1);
        text += QLatin1Char('E') + QString::number(exponent);
    } else if (exponent >= 0) {
        QString integer = digits.left(exponent + 1);
        integer = integer.leftJustified(exponent + 1, QLatin1Char('0'));
        const QString fraction = digits.mid(exponent + 1);
        text = fraction.isEmpty() ? integer : integer + QLatin1Char('.') + fraction;
    } else {
        text = QStringLiteral("0.") + QString(-exponent - 1, QLatin1Char('0')) + digits;
    }
    return negative ? QLatin1Char('-') + text : text;
}

double CalcTextToNumber(const QString& text) {
    QString number = text.trimmed();
    if (number.endsWith(QLatin1Char('.'))) number.chop(1);
    bool ok = false;
    const double value = number.toDouble(&ok);
    return ok ? value : 0;
}

QString TCalculator::DivideByZeroMessage() {
    return QStringLiteral("0で割ることはできません。");
}

QString TCalculator::OverflowMessage() {
    return QStringLiteral("計算結果が大きすぎます。");
}

void TCalculator::Clear() {
    FirstOperand.clear();
    SecondOperand.clear();
    EntryText.clear();
    StartNew = true;
    PointTyped = false;
    DecimalsTyped = 0;
    Value = 0;
    Display = QStringLiteral("0.");
    PendingOp = 0;
}

QString TCalculator::ShowValue(double x) {
    QString s = FormatGeneral(x, ShownDigits);
    if (!s.contains(QLatin1Char('.'))) s += QLatin1Char('.');
    const int decimals = s.size() - s.indexOf(QLatin1Char('.')) - 1;
    if (decimals < DecimalsTyped) s += QString(DecimalsTyped - decimals, QLatin1Char('0'));
    Display = s;
    return s;
}

TCalcOutcome TCalculator::Press(int tag) {
    if (IsDigitKey(tag) || tag == ckPoint) return DigitOrPoint(tag);
    if (IsOperatorKey(tag)) return Operator(tag);
    switch (tag) {
    case ckEquals: return Equals();
    case ckPercent: return Percent();
    case ckClear: Clear(); return TCalcOutcome::Done;
    default: return TCalcOutcome::Ignored;
    }
}

TCalcOutcome TCalculator::DigitOrPoint(int tag) {
    if (EntryText.size() >= MaxTypedChars) return TCalcOutcome::Ignored;
    QString shown = Display;
    if (!PointTyped && shown.endsWith(QLatin1Char('.'))) shown.chop(1);

    QString typed;
    if (tag == ckPoint) {
        if (PointTyped) return TCalcOutcome::Ignored;
        if (StartNew) shown = QStringLiteral("0");
        typed = shown + QLatin1Char('.');
        PointTyped = true;
        StartNew = false;
        DecimalsTyped = 0;
    } else {
        const QString digit = QString::number(tag);
        typed = StartNew ? digit : shown + digit;
        StartNew = false;
        if (PointTyped) ++DecimalsTyped;
    }
    EntryText = typed;
    Value = CalcTextToNumber(typed);
    ShowValue(Value);
    return TCalcOutcome::Done;
}

TCalcOutcome TCalculator::Operator(int tag) {
    if (!FirstOperand.isEmpty()) {
        SecondOperand = Display;
    } else {
        FirstOperand = Display;
    }
    if (PendingOp != 0 && !JustApplied && !StartNew) {
        // A second number was typed after an operator: the chain goes on from its result.
        double result = 0;
        if (!ApplyOperator(FirstOperand, SecondOperand, result)) return TCalcOutcome::FloatError;
        Value = result;
        ShowValue(result);
        FirstOperand = Display;
    }
    EntryText.clear();
    PendingOp = tag;
    JustApplied = false;
    PointTyped = false;
    StartNew = true;
    DecimalsTyped = 0;
    return TCalcOutcome::Done;
}

TCalcOutcome TCalculator::Equals() {
    if (PendingOp == 0) return TCalcOutcome::Ignored;
    if (!StartNew) {
        SecondOperand = Display;
    } else if (SecondOperand.isEmpty()) {
        SecondOperand = FirstOperand;
    }
    // With StartNew set and a second operand kept, ＝ repeats the last operation on the result.
    StartNew = true;
    PointTyped = false;
    DecimalsTyped = 0;
    EntryText.clear();
    double result = 0;
    if (!ApplyOperator(FirstOperand, SecondOperand, result)) return TCalcOutcome::FloatError;
    Value = result;
    ShowValue(result);
    FirstOperand = Display;
    return TCalcOutcome::Done;
}

TCalcOutcome TCalculator::Percent() {
    if (StartNew && SecondOperand.isEmpty()) return TCalcOutcome::Beep;
    const double shown = CalcTextToNumber(Display);
    double result;
    if (PendingOp == ckPlus || PendingOp == ckMinus) {
        result = CalcTextToNumber(FirstOperand) * shown / 100;
    } else {
        result = shown / 100;
    }
    Value = result;
    ShowValue(result);
    SecondOperand = NumberText(result);
    return TCalcOutcome::Done;
}

bool TCalculator::ApplyOperator(const QString& first, const QString& second, double& result) {
    const double a = CalcTextToNumber(first);
    const double b = CalcTextToNumber(second);
    switch (PendingOp) {
    case ckPlus: result = a + b; break;
    case ckMinus: result = a - b; break;
    case ckTimes: result = a * b; break;
    case ckDivide:
        if (b == 0) {
            ErrorText = DivideByZeroMessage();
            return false;
        }
        result = a / b;
        break;
    default: result = 0; break;
    }
    if (!std::isfinite(result)) {
        ErrorText = OverflowMessage();
        return false;
    }
    JustApplied = true;
    return true;
}
