// Reals as the table and the trace write them: the shortest text that reads
// back, laid out as the C++ library's to_chars lays it out, which is the
// reference wherever it writes floating point.

#include "shortest_real.hpp"

#include <gtest/gtest.h>

#include <charconv>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <limits>
#include <random>
#include <string>
#include <string_view>
#include <vector>

#include "decimal_digits.hpp"

namespace {

using screen::detail::MostRealTextLength;
using screen::detail::WriteShortestReal;

std::string Shortest(double value) {
    char text[MostRealTextLength];
    return {text, WriteShortestReal(text, value)};
}

double FromBits(std::uint64_t bits) {
    double value = 0;
    std::memcpy(&value, &bits, sizeof value);
    return value;
}

TEST(ShortestReal, LaysOutFixedOrScientificWhicheverIsShorter) {
    struct Case {
        double value;
        const char* text;
    };
    const std::vector<Case> cases{
        {0.2, "0.2"},
        {-22.5, "-22.5"},
        {10.0 / 3.0, "3.3333333333333335"},
        {251.20000000000002, "251.20000000000002"},
        {9.969999999999832, "9.969999999999832"},
        {2750, "2750"},
        {1200000, "1200000"},  // a tie: fixed
        {1000000, "1e+06"},
        {0.001, "0.001"},  // a tie: fixed
        {0.0001, "1e-04"},
        {0.00012, "0.00012"},
        {1e16, "1e+16"},
        {9007199254740991, "9007199254740991"},
        {9007199254740992, "9007199254740992"},
        // Past 2^53 fixed notation writes the whole number exactly, not
        // the shortest digits padded with zeros.
        {std::ldexp(1.0, 60), "1152921504606846976"},
        {-std::ldexp(1.0, 70), "-1180591620717411303424"},
        {123456789012345678.0, "123456789012345680"},
        {1.5e20, "1.5e+20"},
        {1e21, "1e+21"},
        {9.5e21, "9.5e+21"},
        {0.0, "0"},
        {-0.0, "-0"},
        {5e-324, "5e-324"},
        {-2.2250738585072014e-308, "-2.2250738585072014e-308"},
        {1.7976931348623157e308, "1.7976931348623157e+308"},
        {std::numeric_limits<double>::infinity(), "inf"},
        {-std::numeric_limits<double>::infinity(), "-inf"},
        {std::numeric_limits<double>::quiet_NaN(), "nan"},
        {-std::numeric_limits<double>::quiet_NaN(), "-nan"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(Shortest(c.value), c.text) << c.text;
    }
}

// The digit words the reals are written with, on their own: they are the
// browser build's way, and the lanes' shortcuts for / 100 and / 10 hold
// only for the values the lanes get.
TEST(ShortestReal, SpellsEightAndSixteenDigitsWithLeadingZeros) {
    std::vector<std::uint32_t> values;
    for (std::uint32_t power = 1; power <= 100'000'000; power *= 10) {
        for (std::uint32_t near = power - 3; near <= power + 3 && near < 100'000'000; ++near) {
            values.push_back(near);
        }
    }
    for (std::uint32_t value = 0; value < 100'000'000; value += 7919) {
        values.push_back(value);
    }
    values.push_back(99'999'999);
    char text[17] = {};
    char expected[32] = {};
    for (const std::uint32_t value : values) {
        const std::uint64_t word = screen::detail::EightDigitWord(value);
        std::memcpy(text, &word, sizeof word);
        std::snprintf(expected, sizeof expected, "%08u", value);
        ASSERT_EQ(std::string_view(text, 8), expected) << value;

        const std::uint32_t other = 99'999'999 - value;
        std::snprintf(expected, sizeof expected, "%08u%08u", value, other);
        screen::detail::PutSixteenDigits(text, value, other);
        ASSERT_EQ(std::string_view(text, 16), expected) << value;
        screen::detail::PutSixteenDigitsByWords(text, value, other);
        ASSERT_EQ(std::string_view(text, 16), expected) << value;
    }
}

#if __cpp_lib_to_chars >= 201611L
#if defined(__has_feature)
#if __has_feature(address_sanitizer)
#define RASTERLAB_SANITIZED 1
#endif
#endif
#if defined(__SANITIZE_ADDRESS__) || defined(RASTERLAB_SANITIZED)
constexpr int RandomValues = 250'000;  // the sanitizers' build is ten times slower
#else
constexpr int RandomValues = 1'000'000;
#endif

// Every kind of double against the library, some millions of them: random
// bits (subnormals, huge and tiny values among them), random magnitudes
// around the values the programs watch, the edge cases, and the neighbours
// of each. A repeated run with --gtest_shuffle takes other random values
// at each repetition (the seed is in the failure message);
// tests/shortest_real_soak.sh runs it long.
TEST(ShortestReal, WritesWhatTheLibraryWrites) {
    const std::uint32_t seed =
        27 + static_cast<std::uint32_t>(testing::UnitTest::GetInstance()->random_seed());
    std::mt19937_64 random(seed);
    std::vector<double> values;
    for (int k = 0; k < RandomValues; ++k) {
        values.push_back(FromBits(random()));
        const std::uint64_t exponent = 1023 - 80 + random() % 150;
        values.push_back(FromBits((random() & 0x800F'FFFF'FFFF'FFFFULL) | exponent << 52U));
        values.push_back(FromBits(random() & 0x800F'FFFF'FFFF'FFFFULL));  // subnormal
        // Few digits, where the nearest of several shortest candidates is
        // picked, and ties between them.
        values.push_back(static_cast<double>(random() % 100'000) *
                         std::pow(10.0, static_cast<double>(random() % 60) - 30));
    }
    for (int power = -325; power <= 310; ++power) {
        for (int digits = 1; digits <= 120; ++digits) {
            values.push_back(digits * std::pow(10.0, power));
        }
    }
    for (int power = -1074; power <= 1023; ++power) {
        values.push_back(std::ldexp(1.0, power));  // a lower gap half the upper one
    }
    for (int whole = 0; whole <= 100'000; ++whole) {
        values.push_back(whole);
        values.push_back(std::ldexp(1.0, 53) + whole);
        values.push_back(std::ldexp(1.0, 64) + whole * 4096.0);
        values.push_back(1e21 + whole * 131072.0);
    }
    double angle = 0;
    for (int k = 0; k < 25'121; ++k) {  // as circles' parametric circle steps
        values.push_back(angle);
        values.push_back(50 + 40 * std::cos(angle));
        angle += 0.01;
    }
    values.insert(
        values.end(),
        {std::numeric_limits<double>::max(), std::numeric_limits<double>::min(),
         std::numeric_limits<double>::denorm_min(), std::numeric_limits<double>::infinity(),
         std::numeric_limits<double>::quiet_NaN(), -0.0});

    int differ = 0;
    char ours[MostRealTextLength];
    char library[64];
    for (const double value : values) {
        for (const double near :
             {value, std::nextafter(value, HUGE_VAL), std::nextafter(value, -HUGE_VAL)}) {
            for (const double signed_value : {near, -near}) {
                const std::string_view mine(ours, WriteShortestReal(ours, signed_value));
                const std::string_view theirs(
                    library, std::to_chars(library, library + sizeof library, signed_value).ptr);
                if (mine != theirs && ++differ <= 10) {
                    ADD_FAILURE() << mine << " where the library writes " << theirs << " (seed "
                                  << seed << ")";
                }
            }
        }
    }
    EXPECT_EQ(differ, 0);
}
#endif

}  // namespace
