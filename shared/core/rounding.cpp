#include "shared/core/rounding.h"

#include "shared/core/period_data.h"

#include <cmath>
#include <limits>

namespace {

constexpr long double Guard = 0.000001L;

[[noreturn]] void RaiseRangeError() {
    throw ERangeError("範囲チェックエラー: 金額が扱える範囲を超えています。");
}

// A whole value as a 32-bit integer; ERangeError outside that range (and for NaN).
int ToInteger(long double whole) {
    if (!(whole >= std::numeric_limits<int>::min() && whole <= std::numeric_limits<int>::max())) RaiseRangeError();
    return static_cast<int>(whole);
}

// The product in extended precision, rounded once to single precision. Holding it in single precision
// absorbs the representation errors of decimal rates.
float SingleProduct(double a, double b) {
    return static_cast<float>(static_cast<long double>(a) * static_cast<long double>(b));
}

// x moved away from zero by the offset, summed in extended precision and held as a Double.
double AwayFromZero(long double x, long double offset) {
    return static_cast<double>(x >= 0 ? x + offset : x - offset);
}

}  // namespace

int TruncEps(double x) {
    long double guarded = x >= 0 ? x + Guard : x - Guard;
    return ToInteger(std::trunc(guarded));
}

int RoundByMode(int mode, float x) {
    switch (mode) {
    case 1: return ToInteger(std::ceil(static_cast<long double>(x)));
    case 2: return TruncEps(AwayFromZero(x, 0.5L));
    default: return TruncEps(x);
    }
}

int RoundPayment(double a, double b) {
    return RoundByMode(Settings.HasuuSik, SingleProduct(a, b));
}

int RoundReduction(double a, double b) {
    return RoundByMode(Settings.HasuuGen, SingleProduct(a, b));
}

int RoundDeduction(long long amount, int rateMilliPercent) {
    constexpr long long PerUnit = 100000;  // thousandths of a percent in a whole
    long long product = 0;
    if (__builtin_mul_overflow(amount, static_cast<long long>(rateMilliPercent), &product)) RaiseRangeError();
    // Division truncates toward zero; the remainder decides the other two modes.
    const long long whole = product / PerUnit;
    const long long rest = product % PerUnit;
    switch (Settings.HasuuKou) {
    case 1: return ToInteger(whole + (rest > 0 ? 1 : 0));
    case 2: return ToInteger(whole + (2 * rest >= PerUnit ? 1 : 2 * rest <= -PerUnit ? -1 : 0));
    default: return ToInteger(whole);
    }
}

int RoundPremium049(double x) {
    return TruncEps(AwayFromZero(x, 0.49L));
}

int RoundPremium0499(double x) {
    return TruncEps(AwayFromZero(x, 0.499L));
}
