// Reals as the table and the trace write them: in the browser, laid out
// from JavaScript's shortest digits, which must give what std::to_chars
// gives natively, character for character.

#include "watched_values.hpp"

#include <gtest/gtest.h>

#include <bit>
#include <charconv>
#include <cmath>
#include <cstdint>
#include <random>
#include <string>

namespace screen::detail {
namespace {

// to_chars writes no terminating zero, so the string is built from the range up to the returned
// pointer.
std::string ToChars(double value, std::chars_format format) {
    char text[64];
    return {text, std::to_chars(text, text + sizeof text, value, format).ptr};
}

// With no format given, to_chars takes the shorter of fixed and scientific, and fixed on a tie. So
// 1e4 gives 10000, five characters like 1e+04, while 1e5 gives 1e+05 because 100000 is longer.
std::string ToChars(double value) {
    char text[64];
    return {text, std::to_chars(text, text + sizeof text, value).ptr};
}

// JavaScript's toExponential() drops the exponent's leading zero.
std::string AsJavaScript(const std::string& scientific) {
    std::string text = scientific;
    const auto e = text.find('e');
    // After the e come a sign and at least two digits, so e + 2 is the first digit: 1e-07 becomes
    // 1e-7, while 1e+16 and 5e-324 stay as they are.
    if (text.size() > e + 3 && text[e + 2] == '0') {
        text.erase(e + 2, 1);
    }
    return text;
}

void ExpectSameAsToChars(double value) {
    const std::string scientific = ToChars(value, std::chars_format::scientific);
    EXPECT_EQ(ShortestFromScientific(value, scientific), ToChars(value)) << scientific;
    EXPECT_EQ(ShortestFromScientific(value, AsJavaScript(scientific)), ToChars(value))
        << AsJavaScript(scientific);
}

TEST(ShortestReal, LaysOutTheShortestDigitsAsToCharsDoes) {
    // 1234567890123456789.0 has 19 places but at most 17 shortest digits, and its fixed form is
    // still the shorter, so the digits alone cannot fill it.
    for (const double value : {0.0,
                               -0.0,
                               0.2,
                               -22.5,
                               2750.0,
                               3.3333333333333335,
                               251.2,
                               251.1999999999,
                               1e-7,
                               1.5e-7,
                               0.0001,
                               0.001,
                               1e5,
                               1e4,
                               123456.0,
                               1e16,
                               1e21,
                               1e22,
                               1e23,
                               12345678901234567.0,
                               123456789012345678.0,
                               1234567890123456789.0,
                               5e-324,
                               2.2250738585072014e-308,
                               1.7976931348623157e308,
                               -1.7976931348623157e308,
                               9007199254740993.0,
                               0.1 + 0.2}) {
        ExpectSameAsToChars(value);
    }
}

TEST(ShortestReal, AgreesWithToCharsOnRandomDoubles) {
    std::mt19937_64 random(866);
    std::uniform_real_distribution<double> near(-1000, 1000);
    for (int i = 0; i < 200'000; ++i) {
        // Random bits spread over all exponents, so nearly all of these are huge or tiny; the two
        // draws below 1000 cover everyday sizes, the second with at most one decimal. Bit patterns
        // for infinity and NaN are skipped.
        double value = std::bit_cast<double>(random());
        if (!std::isfinite(value)) {
            continue;
        }
        ExpectSameAsToChars(value);
        ExpectSameAsToChars(near(random));
        ExpectSameAsToChars(std::round(near(random) * 10) / 10);
    }
}

}  // namespace
}  // namespace screen::detail
