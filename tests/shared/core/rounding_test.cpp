/*
 * Checks the rounding helpers. TruncEps truncates toward zero with a small tolerance below whole
 * numbers. RoundByMode uses ceiling for mode 1, rounds halves away from zero for mode 2 and
 * truncates for any other mode. The payment, reduction and deduction helpers each round a product
 * with the mode they read from Settings at the call. Payment and reduction products pass through
 * single precision, while deduction products are computed exactly from a rate in thousandths of a
 * percent. The fixture copies Settings and restores it after each test.
 */
#include "shared/core/rounding.h"

#include "shared/core/period_data.h"
#include "shared/core/program_data.h"

#include <gtest/gtest.h>

#include <limits>

namespace {

// Rounding modes restored after each test.
class RoundingTest : public ::testing::Test {
protected:
    void SetUp() override {
        savedSettings_ = Settings;
    }
    void TearDown() override {
        Settings = savedSettings_;
    }

    // Sets the modes for payments, reductions and deductions, in that order.
    static void SetModes(int payment, int reduction, int deduction) {
        Settings.HasuuSik = payment;
        Settings.HasuuGen = reduction;
        Settings.HasuuKou = deduction;
    }

private:
    TCommonSettings savedSettings_;
};

TEST_F(RoundingTest, TruncEpsGuardsValuesAHairBelowAnInteger) {
    // A value less than about a millionth below a whole number counts as that whole number.
    // 0.9999991 is 0.0000009 short and gives 1, while 0.9999989 is 0.0000011 short and gives 0.
    // Negative values behave the same way toward zero.
    EXPECT_EQ(TruncEps(28.999999999999996), 29);
    EXPECT_EQ(TruncEps(-28.999999999999996), -29);
    EXPECT_EQ(TruncEps(0.9999989), 0);
    EXPECT_EQ(TruncEps(0.9999991), 1);
    EXPECT_EQ(TruncEps(-0.9999989), 0);
    EXPECT_EQ(TruncEps(12.7), 12);
    EXPECT_EQ(TruncEps(-12.7), -12);
    EXPECT_EQ(TruncEps(0), 0);
}

TEST_F(RoundingTest, TruncEpsRaisesARangeErrorOutsideThirtyTwoBits) {
    // The whole 32-bit signed range converts. One past either end, a huge value and NaN all throw
    // ERangeError.
    EXPECT_EQ(TruncEps(2147483647.0), 2147483647);
    EXPECT_EQ(TruncEps(-2147483648.0), -2147483647 - 1);
    EXPECT_THROW(TruncEps(2147483648.0), ERangeError);
    EXPECT_THROW(TruncEps(-2147483649.0), ERangeError);
    EXPECT_THROW(TruncEps(1e300), ERangeError);
    EXPECT_THROW(TruncEps(std::numeric_limits<double>::quiet_NaN()), ERangeError);
    // The error carries a message text.
    try {
        TruncEps(1e12);
    } catch (const ERangeError& e) {
        EXPECT_FALSE(e.text().isEmpty());
    }
}

struct ModeCase {
    int mode;
    float x;
    int result;
};

TEST_F(RoundingTest, RoundByModeCeilingHalvesAwayOrTruncation) {
    // Mode 1 rounds toward plus infinity, so -1.5 gives -1. Mode 2 rounds .5 away from zero. Modes
    // 0, 7 and -1 truncate toward zero. 2.9999995f lies within the tolerance below 3, so it gives
    // 3.
    const ModeCase cases[] = {
        {1, -0.4f, 0}, {1, -1.5f, -1}, {1, 2.0f, 2}, {1, 2.01f, 3}, {1, 0.0f, 0},
        {2, -0.5f, -1}, {2, 2.5f, 3}, {2, -2.5f, -3}, {2, 2.49f, 2}, {2, -2.49f, -2},
        {0, 3.9f, 3}, {7, 3.9f, 3}, {-1, -3.9f, -3}, {0, 2.9999995f, 3},
    };
    for (const ModeCase& c : cases) {
        EXPECT_EQ(RoundByMode(c.mode, c.x), c.result) << "mode " << c.mode << " x " << c.x;
    }
    // 3e9 is beyond 32 bits.
    EXPECT_THROW(RoundByMode(1, 3e9f), ERangeError);
}

TEST_F(RoundingTest, ProductsAreHeldInSinglePrecisionBeforeRounding) {
    SetModes(1, 1, 1);
    // As a double, 100 × 1.1 lands a hair above 110. Held in single precision, that hair is lost
    // and the ceiling stays at 110.
    EXPECT_EQ(RoundPayment(100, 1.1), 110);       // a Double product would give 111
    EXPECT_EQ(RoundReduction(100, 1.1), 110);
    // 1500 × 13.125 = 19687.5, whose ceiling is 19688.
    EXPECT_EQ(RoundPayment(1500, 1.25 * 10.5), 19688);
    SetModes(0, 0, 0);
    // 16777217 is 2^24 + 1, which has no single-precision form, so it becomes 16777216.
    EXPECT_EQ(RoundPayment(16777217, 1), 16777216);  // single precision holds no odd number above 2^24
    // 1e6 × 1e4 = 1e10, which is beyond 32 bits.
    EXPECT_THROW(RoundPayment(1e6, 1e4), ERangeError);
}

// Payment reads HasuuSik, reduction reads HasuuGen and deduction reads HasuuKou. The rate 50000 is
// 50 %, so every call here rounds 10.5.
TEST_F(RoundingTest, EachProductUsesItsOwnModeAsItStandsAtTheCall) {
    // 21 × 0.5 = 10.5: ceiling 11, halves away 11, truncation 10.
    SetModes(1, 0, 2);
    EXPECT_EQ(RoundPayment(21, 0.5), 11);
    EXPECT_EQ(RoundReduction(21, 0.5), 10);
    EXPECT_EQ(RoundDeduction(21, 50000), 11);
    SetModes(0, 2, 0);
    EXPECT_EQ(RoundPayment(21, 0.5), 10);
    EXPECT_EQ(RoundReduction(21, 0.5), 11);
    EXPECT_EQ(RoundDeduction(21, 50000), 10);
    SetModes(2, 2, 2);
    EXPECT_EQ(RoundReduction(-21, 0.5), -11);     // halves away from zero on the negative side too
}

// The income-tax products are exact: a product a hair below a whole yen stays below it, where single
// precision would round it up to the whole yen.
TEST_F(RoundingTest, DeductionProductsAreExactInEveryMode) {
    // rateMilliPercent is in thousandths of a percent. For example, 211190 × 4084 / 100000 =
    // 8624.9996, which single precision would hold as 8625.0, so truncation would then give 8625
    // instead of 8624.
    struct Case {
        long long amount;
        int rateMilliPercent;
        int truncated;
        int ceiling;
        int halvesAway;
        const char* why;
    } cases[] = {
        {211190, 4084, 8624, 8625, 8625, "8,624.9996"},
        {102873, 3063, 3150, 3151, 3151, "3,150.99999"},
        {23619, 20420, 4822, 4823, 4823, "4,822.9998"},
        {100, 110000, 110, 110, 110, "a whole product stays whole"},
        {21, 50000, 10, 11, 11, "10.5"},
        {20, 50001, 10, 11, 10, "10.0002"},
        {-21, 50000, -10, -10, -11, "-10.5: the ceiling goes toward zero, halves away from it"},
        {-211190, 4084, -8624, -8624, -8625, "-8,624.9996"},
        {0, 45945, 0, 0, 0, "nothing"},
        {2147483647, 100000, 2147483647, 2147483647, 2147483647, "the largest amount at 100 %"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.why);
        // Each case runs with deduction modes 0, 1 and 2 in turn, and the payment and reduction
        // modes do not change the result.
        SetModes(1, 1, 0);
        EXPECT_EQ(RoundDeduction(c.amount, c.rateMilliPercent), c.truncated);
        SetModes(0, 0, 1);
        EXPECT_EQ(RoundDeduction(c.amount, c.rateMilliPercent), c.ceiling);
        SetModes(0, 0, 2);
        EXPECT_EQ(RoundDeduction(c.amount, c.rateMilliPercent), c.halvesAway);
    }
    SetModes(0, 0, 0);
    // 2147483648 at 100 % is one past the 32-bit result range, and so is -2147483649.
    EXPECT_THROW(RoundDeduction(2147483648LL, 100000), ERangeError);
    EXPECT_THROW(RoundDeduction(-2147483649LL, 100000), ERangeError);
    // 2^62 × 45945 overflows 64 bits even before the division.
    EXPECT_THROW(RoundDeduction(1LL << 62, 45945), ERangeError) << "a product beyond 64 bits";
}

TEST_F(RoundingTest, PremiumsRoundWithPointFortyNineOrPointFourNineNine) {
    // For RoundPremium049, .5 and .505 go down and .51 goes up. RoundPremium0499 rounds .5 down
    // and .501 up. Negative values mirror this, with magnitudes rounding away from zero.
    EXPECT_EQ(RoundPremium049(345.5), 345);
    EXPECT_EQ(RoundPremium049(100.5), 100);
    EXPECT_EQ(RoundPremium049(100.51), 101);
    EXPECT_EQ(RoundPremium049(100.505), 100);
    EXPECT_EQ(RoundPremium049(-0.51), -1);
    EXPECT_EQ(RoundPremium049(-100.5), -100);
    EXPECT_EQ(RoundPremium0499(345.5), 345);
    EXPECT_EQ(RoundPremium0499(345.501), 346);
    EXPECT_EQ(RoundPremium0499(100.5), 100);
    EXPECT_EQ(RoundPremium0499(100.501), 101);
    EXPECT_EQ(RoundPremium0499(-100.501), -101);
}

}  // namespace
