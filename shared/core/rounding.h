#pragma once
// How real-valued amounts of the payroll calculation become whole yen.
// Rounding modes: 1 rounds up (ceiling), 2 rounds halves away from zero, every other value truncates.

#include <QString>

#include <stdexcept>

// A value outside the signed 32-bit range. The operation that computed it stops and shows text() in a
// message box.
class ERangeError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
    QString text() const { return QString::fromUtf8(what()); }
};

// x truncated toward zero after a guard of 0.000001 away from zero (28.999999999999996 gives 29).
// Raises ERangeError outside the 32-bit range.
int TruncEps(double x);

// x rounded by the mode: 1 the ceiling (no guard; -1.5 gives -1), 2 halves away from zero through
// TruncEps, any other mode TruncEps.
int RoundByMode(int mode, float x);

// a × b formed in extended precision, held in single precision, then rounded by the mode of the settings
// at the moment of the call: pay amounts from rates (HasuuSik), absence and lateness reductions
// (HasuuGen). 100 × 1.1 is 110 exactly.
int RoundPayment(double a, double b);
int RoundReduction(double a, double b);

// The parts of the income-tax formulas: amount × rate, the rate in thousandths of a percent (20.42 % is
// 20420), formed exactly in whole numbers and rounded by the deduction mode (HasuuKou) at the moment of
// the call. 211,190 × 4.084 % = 8,624.9996 truncates to 8,624. Raises ERangeError when the result leaves
// the 32-bit range.
int RoundDeduction(long long amount, int rateMilliPercent);

// Insurance premiums: 0.49 (health, nursing care, pension, pension fund) or 0.499 (employment insurance)
// is added away from zero and the sum truncated: 100.5 gives 100, 100.51 and 100.501 give 101.
int RoundPremium049(double x);
int RoundPremium0499(double x);
