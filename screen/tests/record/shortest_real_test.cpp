// Reals as the table and the trace write them: the shortest text that reads
// back, laid out as the C++ library's to_chars lays it out, which is the
// reference wherever it writes floating point.

#include "shortest_real.hpp"

#include <gtest/gtest.h>

#include <charconv>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <limits>
#include <random>
#include <string>
#include <vector>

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
        {2750, "2750"},
        {1200000, "1200000"},  // a tie: fixed
        {1000000, "1e+06"},
        {0.001, "0.001"},  // a tie: fixed
        {0.0001, "1e-04"},
        {0.00012, "0.00012"},
        {1e16, "1e+16"},
        {9007199254740991, "9007199254740991"},
        {9007199254740992, "9007199254740992"},
        {0.0, "0"},
        {-0.0, "-0"},
        {5e-324, "5e-324"},
        {1.7976931348623157e308, "1.7976931348623157e+308"},
        {std::numeric_limits<double>::infinity(), "inf"},
        {-std::numeric_limits<double>::infinity(), "-inf"},
        {std::numeric_limits<double>::quiet_NaN(), "nan"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(Shortest(c.value), c.text) << c.text;
    }
}

#if __cpp_lib_to_chars >= 201611L
std::string ByLibrary(double value) {
    char text[64];
    return {text, std::to_chars(text, text + sizeof text, value).ptr};
}

// Every kind of double the exact arithmetic meets, and the edges of where
// it hands over to the library, against the library itself.
TEST(ShortestReal, WritesWhatTheLibraryWrites) {
    std::vector<double> values;
    std::mt19937_64 random(27);
    for (int k = 0; k < 100'000; ++k) {
        // Any bits, then magnitudes around the range worked out here.
        values.push_back(FromBits(random()));
        const std::uint64_t exponent = 1023 - 80 + random() % 150;
        values.push_back(FromBits((random() & 0x800F'FFFF'FFFF'FFFFULL) | exponent << 52U));
    }
    for (int power = -8; power <= 17; ++power) {
        for (int digits = -120; digits <= 120; ++digits) {
            values.push_back(digits * std::pow(10.0, power));
        }
    }
    for (int power = -80; power <= 60; ++power) {
        values.push_back(std::ldexp(1.0, power));  // a lower gap half the upper one
    }
    double angle = 0;
    for (int k = 0; k < 25'121; ++k) {  // as circles' parametric circle steps
        values.push_back(angle);
        values.push_back(50 + 40 * std::cos(angle));
        angle += 0.01;
    }
    int differ = 0;
    for (const double value : values) {
        for (const double near :
             {value, std::nextafter(value, 1e300), std::nextafter(value, -1e300)}) {
            const std::string ours = Shortest(near);
            if (ours != ByLibrary(near) && ++differ <= 10) {
                ADD_FAILURE() << ours << " where the library writes " << ByLibrary(near);
            }
        }
    }
    EXPECT_EQ(differ, 0);
}
#endif

}  // namespace
