/*
 * Checks the number helpers: Round to 32 bits with halves going away from zero, Abs16 with its
 * 16-bit wrap, and DecimalText and Str, which write integers as text. Round is tried on chosen
 * values, against std::round, and on the doubles next to each half; values that do not fit after
 * rounding must end the process.
 */
#include "screen/numbers.hpp"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <vector>

namespace {

TEST(Numbers, RoundHalvesAwayFromZero) {
    struct Case {
        double value;
        std::int32_t rounded;
    };
    // 0.49999999999999994 is the largest double below one half: adding 0.5 to it gives exactly
    // 1.0, so rounding by adding and cutting off would answer 1. 2147483647.4 lies above the
    // largest integer yet is accepted, because what it rounds to fits.
    const Case cases[] = {
        {2.5, 3},
        {-2.5, -3},
        {27.5, 28},
        {89.5, 90},
        {0.49999999999999994, 0},
        {-0.4, 0},
        {1.4999, 1},
        {-1.5, -2},
        {2147483647.0, 2147483647},
        {-2147483648.0, -2147483648},
        {2147483647.4, 2147483647},
        {-2147483648.4, -2147483648},
        {0.5, 1},
        {-0.5, -1},
        {-0.0, 0},
        {4503599627370497.0 - 4503599627370496.0 + 0.5, 2},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(screen::Round(c.value), c.rounded) << c.value;
    }
    // As the C library rounds, over what the programs round: a circle's
    // points and their halves.
    for (int k = 0; k < 100'000; ++k) {
        for (const double value : {40 * std::cos(k * 0.01), k * 0.5 - 25'000, k * -0.01}) {
            // Stops at the first difference, where 300,000 comparisons could otherwise each report
            // one.
            ASSERT_EQ(screen::Round(value), static_cast<std::int32_t>(std::round(value))) << value;
        }
    }
}

// Every half goes to the integer further from zero, and the nearest double
// on either side of it to the integer nearer to it: for small halves, the
// demo's own (27.5, 45.5, 89.5), and the last ones inside the 32-bit range.
TEST(Numbers, RoundAtHalvesAndBesideThem) {
    std::vector<double> halves;
    for (int k = 0; k <= 100; ++k) {
        halves.push_back(k + 0.5);
    }
    for (const double h : {1023.5, 65535.5, 1048575.5, 2147483645.5, 2147483646.5}) {
        halves.push_back(h);
    }
    for (const double half : halves) {
        for (const double sign : {1.0, -1.0}) {
            // For 27.5 and the sign -1 the value is -27.5, nearer is -27 and further is -28; the
            // neighbouring double towards -27 must round to -27, the one towards -28 to -28.
            const double value = sign * half;
            const double nearer = sign * (half - 0.5);
            const double further = sign * (half + 0.5);
            const double inside = std::nextafter(value, nearer);
            const double outside = std::nextafter(value, further);
            EXPECT_EQ(screen::Round(value), static_cast<std::int32_t>(further)) << value;
            EXPECT_EQ(screen::Round(inside), static_cast<std::int32_t>(nearer)) << inside;
            if (std::abs(further) <= 2147483647.0) {
                EXPECT_EQ(screen::Round(outside), static_cast<std::int32_t>(further)) << outside;
            }
        }
    }
    // This half has no positive twin in range, so it cannot go through the loop over both signs.
    EXPECT_EQ(screen::Round(-2147483647.5), -2147483647 - 1);
}

TEST(NumbersDeathTest, RoundOutsideThe32BitRangeIsRuntimeError207) {
    // 2147483647.5 is refused since it would round to 2147483648. A NaN compares false with any
    // bound, so a check for "too small or too large" alone would let it pass.
    for (const double value :
         {2147483648.0, 2147483647.5, -2147483648.5, -2147483649.0, 1e38,
          std::numeric_limits<double>::quiet_NaN(), -std::numeric_limits<double>::infinity()}) {
        EXPECT_EXIT(screen::Round(value), ::testing::ExitedWithCode(207), "^Runtime error 207\n$")
            << value;
    }
}

TEST(Numbers, Abs16IsTheMagnitudeWrappedTo16Bits) {
    EXPECT_EQ(screen::Abs16(37), 37);
    EXPECT_EQ(screen::Abs16(-37), 37);
    EXPECT_EQ(screen::Abs16(0), 0);
    EXPECT_EQ(screen::Abs16(-32767), 32767);
    // 32768 is one more than 16 signed bits hold, so the result can be negative and callers must
    // allow for that.
    EXPECT_EQ(screen::Abs16(-32768), -32768) << "as 16-bit arithmetic wraps";
}

TEST(Numbers, DecimalTextAndStrTruncation) {
    EXPECT_EQ(screen::DecimalText(0), "0");
    EXPECT_EQ(screen::DecimalText(35), "35");
    EXPECT_EQ(screen::DecimalText(-7), "-7");
    // The lowest value cannot be negated in 32 bits, so its digits cannot come from a plain change
    // of sign.
    EXPECT_EQ(screen::DecimalText(-2147483647 - 1), "-2147483648");

    screen::ShortString<5> text;
    screen::Str(25, text);
    EXPECT_EQ(text.view(), "25");
    EXPECT_EQ(text + "%", "25%");
    screen::Str(1234567, text);
    EXPECT_EQ(text.view(), "12345");
    // The sign takes one of the five places, which leaves room for four digits; the end of the
    // number is what gets lost.
    screen::Str(-123456, text);
    EXPECT_EQ(text.view(), "-1234");
}

}  // namespace
