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

// The shortest digits of a double are at most 17.
constexpr int MostDigits = 17;

// For each position of a number's highest bit, the digits all numbers with
// that bit highest have at least, and the power of ten from which on they
// have one more: 2^bit <= value < 2^(bit + 1) has (bit + 1) * log10(2)
// digits, rounded down, or one more. Two tables, each read with one
// scaled index.
constexpr std::array<int, 64> DigitsAtLeast = [] {
    std::array<int, 64> table{};
    for (std::size_t bit = 0; bit < table.size(); ++bit) {
        table[bit] = static_cast<int>(((bit + 1) * 1233) >> 12U);
    }
    return table;
}();
constexpr std::array<std::uint64_t, 64> OneDigitMore = [] {
    std::array<std::uint64_t, 64> table{};
    for (std::size_t bit = 0; bit < table.size(); ++bit) {
        table[bit] = Power(DigitsAtLeast[bit]);
    }
    return table;
}();

// How many decimal digits value (1 to 10^19 - 1) has.
[[gnu::always_inline]] inline int DigitCount(std::uint64_t value) {
    const auto bit = static_cast<std::size_t>(63 - __builtin_clzll(value));
    return DigitsAtLeast[bit] + (value >= OneDigitMore[bit] ? 1 : 0);
}

// digits × 10^(power - count + 1): count digits (at most 17), no trailing
// zeros, the first of them worth 10^power.
struct Decimal {
    std::uint64_t digits = 0;
    int count = 0;
    int power = 0;
};

constexpr std::uint64_t TenToEight = 100'000'000;
constexpr std::uint64_t TenToSixteen = TenToEight * TenToEight;

// What count digits are multiplied by to make seventeen.
constexpr std::array<std::uint64_t, MostDigits + 1> LeftAlign = [] {
    std::array<std::uint64_t, MostDigits + 1> factors{};
    for (int count = 0; count <= MostDigits; ++count) {
        factors[static_cast<std::size_t>(count)] = Power(MostDigits - count);
    }
    return factors;
}();

// The digits, then zeros up to seventeen characters: the digits times the
// power of ten that gives them seventeen, written with a few multiplications
// and no loop.
[[gnu::always_inline]] inline void PutSeventeenDigits(char* out, const Decimal& decimal) {
    const std::uint64_t value = decimal.digits * LeftAlign[static_cast<std::size_t>(decimal.count)];
    const std::uint64_t upper = value / TenToEight;  // nine digits
    const auto low = static_cast<std::uint32_t>(value - upper * TenToEight);
    const auto top = static_cast<std::uint32_t>(upper / TenToEight);
    out[0] = static_cast<char>('0' + top);
    PutSixteenDigits(out + 1, static_cast<std::uint32_t>(upper - top * TenToEight), low);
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
    const auto high = static_cast<std::uint64_t>(whole / TenToSixteen);
    const auto low = static_cast<std::uint64_t>(whole % TenToSixteen);
    const std::uint64_t top = EightDigitWord(static_cast<std::uint32_t>(high));
    std::memcpy(out, &top, sizeof top);
    PutSixteenDigits(out + 8, static_cast<std::uint32_t>(low / TenToEight),
                     static_cast<std::uint32_t>(low % TenToEight));
}

// Laid out in scratch buffers by fixed-size copies, which cost a few
// instructions where copies of the lengths themselves would call memmove;
// the text is then copied out whole. At most 23 characters
// ("-2.2250738585072014e-308" less its sign), after which a minus sign
// fits the room too.
using Text = std::array<char, 48>;
char* CopyOut(char* out, const Text& text, int length) {
    std::memcpy(out, text.data(), MostRealTextLength - 1);
    return out + length;
}

// Every layout but the point among the digits: 0.000ddd, a whole number,
// or the exponent, as printf's %f or %e would write the digits, whichever
// is shorter. Apart from the common one, so that it stays short.
[[gnu::noinline]] char* PutOtherLayout(char* out, const Decimal& decimal, double value) {
    std::uint64_t bits = 0;
    std::memcpy(&bits, &value, sizeof bits);
    const int count = decimal.count;
    const int power = decimal.power;
    Text digits{};
    PutSeventeenDigits(digits.data(), decimal);

    Text text{};
    const int magnitude = power < 0 ? -power : power;
    const int scientific_length = count + (count > 1 ? 1 : 0) + 2 + (magnitude >= 100 ? 3 : 2);
    // 0.000ddd, or the digits and the zeros after them up to the point.
    const int fixed_length = power < 0 ? count + 1 - power : power + 1;
    if (fixed_length <= scientific_length) {
        if (power < 0) {
            // At most three zeros after the point: with four, the exponent
            // is shorter.
            std::memcpy(text.data(), "0.000000", 8);
            std::memcpy(text.data() + 1 - power, digits.data(), MostDigits);
        } else if ((bits & ExponentField) > (std::uint64_t{1075} << FractionBits)) {
            // A whole number of more than 53 bits (at most 22 digits here).
            PutWholeNumber(digits.data(), bits);
            std::memcpy(text.data(), digits.data() + 24 - fixed_length, 24);
        } else {
            std::memcpy(text.data(), digits.data(), MostDigits);
        }
        return CopyOut(out, text, fixed_length);
    }
    text[0] = digits[0];
    text[1] = '.';
    std::memcpy(text.data() + 2, digits.data() + 1, MostDigits - 1);
    int length = count > 1 ? count + 1 : 1;
    text[static_cast<std::size_t>(length)] = 'e';
    text[static_cast<std::size_t>(length) + 1] = power < 0 ? '-' : '+';
    length += 2;
    if (magnitude >= 100) {
        text[static_cast<std::size_t>(length++)] = static_cast<char>('0' + magnitude / 100);
    }
    PutDigitPair(text.data() + length, static_cast<std::uint32_t>(magnitude % 100));
    return CopyOut(out, text, length + 2);
}

// Zero, an infinity or not a number (bits without their sign).
char* PutZeroOrNotFinite(char* out, std::uint64_t bits) {
    if (bits == 0) {
        *out = '0';
        return out + 1;
    }
    const std::string_view word = bits == ExponentField ? "inf" : "nan";
    return std::copy(word.begin(), word.end(), out);
}

}  // namespace

char* WriteShortestReal(char* out, double value) {
    std::uint64_t bits = 0;
    static_assert(sizeof bits == sizeof value);
    std::memcpy(&bits, &value, sizeof bits);  // not std::bit_cast, which the browser build lacks
    // A minus sign written whatever the sign, kept only for a negative
    // value: what follows is written over it otherwise.
    *out = '-';
    out += bits >> 63U;
    // Zero, the infinities and the NaNs in one test: the bits without the
    // sign, doubled, less 2, wrap round to the largest for zero.
    const std::uint64_t doubled = bits << 1U;
    if (doubled - 2 >= (ExponentField << 1U) - 2) [[unlikely]] {
        return PutZeroOrNotFinite(out, doubled >> 1U);
    }
    // The shortest digits that read back as the double, and of those the
    // nearest to it, a tie to the even one (of the magnitude: the sign bit
    // is not looked at).
    const auto shortest = fmt::detail::dragonbox::to_decimal(value);
    const int count = DigitCount(shortest.significand);
    const Decimal decimal{shortest.significand, count, shortest.exponent + count - 1};
    // The point among the digits, as most values have it (0 <= power <
    // count - 1): the digits, and those after the point again one place on.
    if (static_cast<unsigned>(decimal.power) >= static_cast<unsigned>(count - 1)) [[unlikely]] {
        return PutOtherLayout(out, decimal, value);
    }
    // Left uninitialised: the digits, then those after the point again one
    // place on, write every character copied out.
    Text text;
    PutSeventeenDigits(text.data(), decimal);
    std::array<char, MostDigits - 1> after;
    std::memcpy(after.data(), text.data() + decimal.power + 1, after.size());
    std::memcpy(text.data() + decimal.power + 2, after.data(), after.size());
    text[static_cast<std::size_t>(decimal.power) + 1] = '.';
    std::memcpy(out, text.data(), MostDigits + 1);
    return out + count + 1;
}

}  // namespace screen::detail
