#include "shortest_real.hpp"

// fmt's whole table of powers of ten (9 KB more code) rather than the
// compressed one it rebuilds entries from: a third fewer instructions a
// value.
#define FMT_USE_FULL_CACHE_DRAGONBOX 1
#include <fmt/format.h>

#include <algorithm>
#include <array>
#include <cstdint>
#include <cstring>
#include <string_view>

#include "decimal_digits.hpp"

namespace screen::detail {
namespace {

constexpr int FractionBits = 52;
constexpr std::uint64_t Sign = std::uint64_t{1} << 63U;
constexpr std::uint64_t ExponentField = std::uint64_t{0x7FF} << FractionBits;

constexpr std::array<std::uint64_t, 20> Powers = [] {
    std::array<std::uint64_t, 20> powers{};
    std::uint64_t power = 1;
    for (auto& p : powers) {
        p = power;
        power *= 10;
    }
    return powers;
}();

constexpr std::uint64_t Power(int exponent) {
    return Powers[static_cast<std::size_t>(exponent)];
}

// How many decimal digits value (1 to 10^19 - 1) has: its binary length
// times log10(2), which is the count or one less.
int DigitCount(std::uint64_t value) {
    const int bits = 64 - __builtin_clzll(value);
    const int guess = (bits * 1233) >> 12U;
    return guess + (value >= Power(guess) ? 1 : 0);
}

// digits × 10^exponent: count digits (at most 17), no trailing zeros.
struct Decimal {
    std::uint64_t digits = 0;
    int count = 0;
    int exponent = 0;
};

constexpr std::uint64_t TenToEight = 100'000'000;

// Seventeen digits of value (below 10^17), leading zeros included.
[[gnu::always_inline]] inline void PutSeventeenDigits(char* out, std::uint64_t value) {
    const std::uint64_t top = value / (TenToEight * TenToEight);
    const std::uint64_t rest = value - top * TenToEight * TenToEight;
    const std::uint64_t high = rest / TenToEight;
    out[0] = static_cast<char>('0' + top);
    PutSixteenDigits(out + 1, static_cast<std::uint32_t>(high),
                     static_cast<std::uint32_t>(rest - high * TenToEight));
}

// The whole number the double with these bits (2^53 or more, below 10^22)
// stands for, in 24 digits, leading zeros included: the fixed notation of a
// large value writes it exactly, not the shortest digits padded with zeros.
void PutWholeNumber(char* out, std::uint64_t bits) {
    __extension__ using Wide = unsigned __int128;  // GCC's and Clang's, the browser build's too
    const auto shift = static_cast<int>((bits >> FractionBits) & 0x7FFU) - 1075;
    const std::uint64_t significand =
        (bits & ((std::uint64_t{1} << FractionBits) - 1)) | std::uint64_t{1} << FractionBits;
    const Wide whole = Wide{significand} << static_cast<unsigned>(shift);
    constexpr std::uint64_t Sixteen = TenToEight * TenToEight;
    const auto high = static_cast<std::uint64_t>(whole / Sixteen);
    const auto low = static_cast<std::uint64_t>(whole % Sixteen);
    const std::uint64_t top = EightDigitWord(static_cast<std::uint32_t>(high));
    std::memcpy(out, &top, sizeof top);
    PutSixteenDigits(out + 8, static_cast<std::uint32_t>(low / TenToEight),
                     static_cast<std::uint32_t>(low % TenToEight));
}

// digits × 10^exponent as printf's %f or %e would write it, whichever is
// shorter. Laid out in scratch buffers by fixed-size copies, which cost a
// few instructions where copies of the lengths themselves would call
// memmove.
char* PutDecimal(char* out, const Decimal& decimal, std::uint64_t bits) {
    const int count = decimal.count;
    const int power = decimal.exponent + count - 1;  // of the first digit

    // The 17 digits, leading zeros included, then zeros: the significant
    // ones begin at first and are followed by zeros.
    std::array<char, 48> digits{};
    std::memset(digits.data(), '0', digits.size());
    PutSeventeenDigits(digits.data(), decimal.digits);
    const char* const first = digits.data() + 17 - count;

    std::array<char, 48> text{};
    int length = 0;
    if (power >= 0 && power < count - 1) {
        // The point among the digits, as most values have it: the
        // exponent would take four characters more.
        std::memcpy(text.data(), first, 16);
        text[static_cast<std::size_t>(power) + 1] = '.';
        std::memcpy(text.data() + power + 2, first + power + 1, 16);
        length = count + 1;
    } else {
        const int magnitude = power < 0 ? -power : power;
        const int scientific_length = count + (count > 1 ? 1 : 0) + 2 + (magnitude >= 100 ? 3 : 2);
        // 0.000ddd, or the digits and the zeros after them up to the point.
        const int fixed_length = power < 0 ? count + 1 - power : power + 1;
        if (fixed_length <= scientific_length) {
            if (power < 0) {
                // At most three zeros after the point: with four, the
                // exponent is shorter.
                std::memcpy(text.data(), "0.000000", 8);
                std::memcpy(text.data() + 1 - power, first, 17);
            } else if ((bits & ExponentField) > (std::uint64_t{1075} << FractionBits)) {
                // A whole number of more than 53 bits (at most 22 digits here).
                PutWholeNumber(digits.data(), bits);
                std::memcpy(text.data(), digits.data() + 24 - fixed_length, 24);
            } else {
                std::memcpy(text.data(), first, 24);
            }
            length = fixed_length;
        } else {
            text[0] = first[0];
            text[1] = '.';
            std::memcpy(text.data() + 2, first + 1, 16);
            length = count > 1 ? count + 1 : 1;
            text[static_cast<std::size_t>(length)] = 'e';
            text[static_cast<std::size_t>(length) + 1] = power < 0 ? '-' : '+';
            length += 2;
            if (magnitude >= 100) {
                text[static_cast<std::size_t>(length++)] = static_cast<char>('0' + magnitude / 100);
            }
            PutDigitPair(text.data() + length, static_cast<std::uint32_t>(magnitude % 100));
            length += 2;
        }
    }
    // At most 23 characters here ("-2.2250738585072014e-308" less its
    // sign), after which a minus sign fits the room too.
    std::memcpy(out, text.data(), MostRealTextLength - 1);
    return out + length;
}

}  // namespace

char* WriteShortestReal(char* out, double value) {
    std::uint64_t bits = 0;
    static_assert(sizeof bits == sizeof value);
    std::memcpy(&bits, &value, sizeof bits);  // not std::bit_cast, which the browser build lacks
    if ((bits & Sign) != 0) {
        *out++ = '-';
        bits &= ~Sign;
    }
    if (bits == 0) {
        *out = '0';
        return out + 1;
    }
    if ((bits & ExponentField) == ExponentField) {
        const std::string_view word = bits == ExponentField ? "inf" : "nan";
        return std::copy(word.begin(), word.end(), out);
    }
    double magnitude = 0;
    std::memcpy(&magnitude, &bits, sizeof magnitude);
    // The shortest digits that read back as the double, and of those the
    // nearest to it, a tie to the even one.
    const auto shortest = fmt::detail::dragonbox::to_decimal(magnitude);
    const Decimal decimal{shortest.significand, DigitCount(shortest.significand),
                          shortest.exponent};
    return PutDecimal(out, decimal, bits);
}

}  // namespace screen::detail
