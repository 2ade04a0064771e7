/*
 * Drives TCalculator key by key through its Tag values, checking the shown text, the value handed
 * to a caller and the outcome of a press. Most cases sit in the Sequences table: each sequence
 * starts from a fresh calculator, and its steps carry over, so a later step sees what the earlier
 * ones left in force. Separate tests cover the beeps, the ignored equals, the division-by-zero
 * error that leaves the state as it was, the overflow error, and the two text helpers
 * FormatGeneral and CalcTextToNumber.
 */
#include "shared/core/calculator.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

// The Tag of one key of a sequence: digits, ". + - * / = % C".
int TagOf(QChar key) {
    // Digit keys use their own value, 0 to 9, as Tag; an unknown character fails the test and
    // yields -1.
    if (key.isDigit()) return key.digitValue();
    switch (key.unicode()) {
    case '.': return ckPoint;
    case '+': return ckPlus;
    case '-': return ckMinus;
    case '*': return ckTimes;
    case '/': return ckDivide;
    case '=': return ckEquals;
    case '%': return ckPercent;
    case 'C': return ckClear;
    }
    ADD_FAILURE() << "no key " << key.toLatin1();
    return -1;
}

// Presses every key of the sequence; returns the outcome of the last one.
TCalcOutcome Type(TCalculator& calc, const QString& keys) {
    TCalcOutcome outcome = TCalcOutcome::Ignored;
    // Outcomes of all but the last key are dropped.
    for (QChar key : keys) outcome = calc.Press(TagOf(key));
    return outcome;
}

struct TStep {
    const char* keys;
    const char* display;  // after the keys
    double value;         // the value handed to a caller after the keys
};

struct TSequence {
    const char* name;
    std::vector<TStep> steps;
};

// Typed entries stop at seven characters, the point included, while results follow FormatGeneral
// with ten digits, plus a point when whole, so 1/3 shows twelve characters. Value is not cut to
// the display: 9999999 × 9999999 = 99999980000001 against its shown 9.999998E13. Percent takes a
// share of the first operand for + and −, 200 + 10% giving 20 and then 220, but becomes a fraction
// for ×, 0.1 and then 200 × 0.1 = 20.
const TSequence Sequences[] = {
    {"an eighth character is ignored", {{"12345678", "1234567.", 1234567}}},
    {"typed decimals stay shown", {{"1.50", "1.50", 1.5}}},
    {"a point first", {{".5", "0.5", 0.5}}},
    {"a second point is ignored", {{"1..5", "1.5", 1.5}}},
    {"the point counts as a character", {{"1.234567", "1.23456", 1.23456}}},
    {"equals repeats the last operation", {{"7+5=", "12.", 12}, {"=", "17.", 17}, {"=", "22.", 22}}},
    {"an operator chains", {{"2+3+", "5.", 5}, {"4=", "9.", 9}}},
    {"equals without a second number uses the first", {{"5*=", "25.", 25}}},
    {"percent of the first operand for plus", {{"200+10%", "20.", 20}, {"=", "220.", 220}}},
    {"percent of the first operand for minus", {{"200-10%=", "180.", 180}}},
    {"percent as a fraction for times", {{"200*10%", "0.1", 0.1}, {"=", "20.", 20}}},
    {"percent without an operator", {{"50%", "0.5", 0.5}}},
    {"division", {{"10/4=", "2.5", 2.5}}},
    {"a negative result", {{"5-7=", "-2.", -2}}},
    {"a number after equals starts anew", {{"1+1234567=", "1234568.", 1234568}, {"8", "8.", 8}}},
    {"after equals the result stays the first operand", {{"7+5=3*2=", "24.", 24}}},
    {"ten significant digits", {{"1/3=", "0.3333333333", 1.0 / 3}}},
    {"a large result is shown in scientific form", {{"9999999*9999999=", "9.999998E13", 99999980000001.0}}},
    {"clear", {{"12+3C", "0.", 0}, {"4=", "4.", 4}}},
};

TEST(Calculator, Sequences) {
    for (const TSequence& sequence : Sequences) {
        SCOPED_TRACE(sequence.name);
        TCalculator calc;
        for (const TStep& step : sequence.steps) {
            SCOPED_TRACE(step.keys);
            // The same calculator runs every step of a sequence, so state carries from one step to
            // the next.
            Type(calc, QString::fromLatin1(step.keys));
            EXPECT_EQ(calc.Display, QString::fromLatin1(step.display));
            EXPECT_DOUBLE_EQ(calc.Value, step.value);
        }
    }
}

TEST(Calculator, PercentWithNothingToActOnBeepsAndChangesNothing) {
    TCalculator calc;
    // Percent beeps both on a fresh calculator and after an operator with no second number typed,
    // and the display stays as it was.
    EXPECT_EQ(calc.Press(ckPercent), TCalcOutcome::Beep);
    EXPECT_EQ(calc.Display, QStringLiteral("0."));
    Type(calc, QStringLiteral("5+"));
    EXPECT_EQ(calc.Press(ckPercent), TCalcOutcome::Beep);
    EXPECT_EQ(calc.Display, QStringLiteral("5."));
}

TEST(Calculator, EqualsWithoutAnOperatorDoesNothing) {
    TCalculator calc;
    Type(calc, QStringLiteral("42"));
    // With no pending operator, equals is ignored and the typed number only gains its point.
    EXPECT_EQ(calc.Press(ckEquals), TCalcOutcome::Ignored);
    EXPECT_EQ(calc.Display, QStringLiteral("42."));
}

TEST(Calculator, DivisionByZeroKeepsDisplayValueAndFirstOperand) {
    // The last key, = or an operator, carries out the pending division. Each case types all but
    // that key, records the state, then checks that the failing press changed neither the display,
    // the value nor the first operand.
    for (const char* keys : {"5/0=", "5/0+", "0/0="}) {
        SCOPED_TRACE(keys);
        TCalculator calc;
        QString sequence = QString::fromLatin1(keys);
        Type(calc, sequence.chopped(1));
        const QString display = calc.Display;
        const double value = calc.Value;
        const QString first = calc.FirstOperand;
        EXPECT_EQ(calc.Press(TagOf(sequence.back())), TCalcOutcome::FloatError);
        EXPECT_EQ(calc.ErrorText, TCalculator::DivideByZeroMessage());
        EXPECT_EQ(calc.Display, display);
        EXPECT_EQ(calc.Value, value);
        EXPECT_EQ(calc.FirstOperand, first);
    }
}

TEST(Calculator, AResultBeyondTheNumbersIsAnError) {
    TCalculator calc;
    // 9999999*= squares once, and each further = multiplies by 9999999 again, about 10^7. Sixty
    // presses are more than enough to pass a double's largest value, about 1.8e308, which the
    // product reaches near the 43rd; the loop stops at the first outcome that is not Done.
    Type(calc, QStringLiteral("9999999*="));
    TCalcOutcome outcome = TCalcOutcome::Done;
    for (int i = 0; i < 60 && outcome == TCalcOutcome::Done; ++i) outcome = calc.Press(ckEquals);
    EXPECT_EQ(outcome, TCalcOutcome::FloatError);
    EXPECT_EQ(calc.ErrorText, TCalculator::OverflowMessage());
    // The overflow leaves a finite Value, not an infinity.
    EXPECT_TRUE(std::isfinite(calc.Value));
}

TEST(Calculator, GeneralFormat) {
    const struct {
        double x;
        const char* text;
    } cases[] = {
        {0, "0"},           {2.5, "2.5"},          {-2, "-2"},          {1234567890, "1234567890"},
        {12345678901.0, "1.23456789E10"}, {1e14, "1E14"}, {0.00001, "0.00001"}, {0.000001, "1E-6"},
        {0.1, "0.1"},       {2.0 / 3, "0.6666666667"},
    };
    // Ten significant digits with trailing zeros dropped, so 12345678901 shows as 1.23456789E10. A
    // number whose integer part needs more than ten digits, or one below 0.00001, takes the
    // exponent form, with no plus sign and no leading zeros in the exponent.
    for (const auto& c : cases) EXPECT_EQ(FormatGeneral(c.x, 10), QString::fromLatin1(c.text)) << c.x;
}

TEST(Calculator, OperandTextsReadBack) {
    EXPECT_EQ(CalcTextToNumber(QStringLiteral("12.")), 12);
    EXPECT_EQ(CalcTextToNumber(QStringLiteral("-2.5")), -2.5);
    // A display text reads back as written, so 9.999998E13 gives 99999980000000, not the
    // 99999980000001 it was shown for; a point after the exponent is accepted.
    EXPECT_EQ(CalcTextToNumber(QStringLiteral("9.999998E13")), 99999980000000.0);
    EXPECT_EQ(CalcTextToNumber(QStringLiteral("1E14.")), 1e14);
}

}  // namespace
