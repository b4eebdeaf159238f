#include "shortest_real.hpp"

#include <algorithm>
#include <array>
#include <charconv>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <optional>

#include "decimal_digits.hpp"

namespace screen::detail {
namespace {

__extension__ using Wide = unsigned __int128;  // GCC's and Clang's, the browser build's too

constexpr int FractionBits = 52;
constexpr std::uint64_t Hidden = std::uint64_t{1} << FractionBits;
// The decimal exponents worked out here: 10^MostScale times a value below
// 2^55 still fits in 128 bits.
constexpr int MostScale = 21;

constexpr std::array<Wide, MostScale + 1> Powers = [] {
    std::array<Wide, MostScale + 1> powers{};
    Wide power = 1;
    for (auto& p : powers) {
        p = power;
        power *= 10;
    }
    return powers;
}();

constexpr std::array<std::uint64_t, 20> NarrowPowers = [] {
    std::array<std::uint64_t, 20> powers{};
    for (std::size_t i = 0; i < powers.size(); ++i) {
        powers[i] = static_cast<std::uint64_t>(Powers[i]);
    }
    return powers;
}();

constexpr std::uint64_t Power(int exponent) {
    return NarrowPowers[static_cast<std::size_t>(exponent)];
}

// 10^n as the nearest double, for LeastDecimalPower <= n <= MostDecimalPower:
// a first guess at a value's decimal exponent.
constexpr int LeastDecimalPower = -6;
constexpr int MostDecimalPower = 17;
constexpr std::array<double, MostDecimalPower - LeastDecimalPower + 1> DecimalPowers = [] {
    std::array<double, MostDecimalPower - LeastDecimalPower + 1> powers{};
    for (int n = LeastDecimalPower; n <= MostDecimalPower; ++n) {
        double power = 1;
        for (int k = 0; k < (n < 0 ? -n : n); ++k) {
            power = n < 0 ? power / 10 : power * 10;
        }
        powers[static_cast<std::size_t>(n - LeastDecimalPower)] = power;
    }
    return powers;
}();

// digits × 10^exponent: count digits (at most 17), no trailing zeros.
struct Decimal {
    std::uint64_t digits = 0;
    int count = 0;
    int exponent = 0;
};

// The shortest decimal that reads back as the positive normal double with
// these bits, and of those the nearest to it (a tie to the even one), for
// 1e-5 <= value < 2^53; nullopt outside that.
//
// The double v = m·2^e reads back from every decimal strictly between the
// midpoints to its neighbours, and from the midpoints themselves when m is
// even (round half to even). In units of 2^(e-2), scaled by 10^scale so
// that v lies between 10^16 and 10^17, the three are whole numbers below
// 2^128: the candidates are the integers from ceil(lower) to floor(upper),
// and the shortest is the one with the most trailing zeros.
std::optional<Decimal> ShortestDecimal(std::uint64_t bits, double value) {
    const auto biased = static_cast<int>((bits >> FractionBits) & 0x7FFU);
    const std::uint64_t fraction = bits & (Hidden - 1);
    const int e = biased - 1075;
    // 2^53 and more, and below 2^-17, where the scale would pass 10^21
    // (subnormals too), are left to the library.
    if (biased == 0 || e > 0 || e < -70) {
        return std::nullopt;
    }
    const std::uint64_t m = fraction | Hidden;
    const int shift = 2 - e;
    const Wide below = (Wide{1} << shift) - 1;
    // floor(log10(v)), from the binary exponent and then the value itself,
    // so that v / 10^(16-scale) mostly lies in [1, 10) at once; where it
    // does not, the loop below moves it.
    int estimate = ((e + FractionBits) * 78913) >> 18;
    if (estimate >= LeastDecimalPower - 1 && estimate < MostDecimalPower &&
        value >= DecimalPowers[static_cast<std::size_t>(estimate + 1 - LeastDecimalPower)]) {
        ++estimate;
    }
    int scale = 16 - estimate;
    std::uint64_t middle = 0;
    for (int tries = 0;; ++tries) {
        if (scale < 0 || scale > MostScale || tries > 2) {
            return std::nullopt;
        }
        middle = static_cast<std::uint64_t>(
            ((Wide{m} << 2U) * Powers[static_cast<std::size_t>(scale)]) >> shift);
        if (middle >= Power(17)) {
            --scale;
        } else if (middle < Power(16)) {
            ++scale;
        } else {
            break;
        }
    }
    const Wide ten_to_scale = Powers[static_cast<std::size_t>(scale)];
    const Wide exact = (Wide{m} << 2U) * ten_to_scale;
    // The gap below a power of two is half the gap above it.
    const Wide lower = exact - (fraction == 0 && biased > 1 ? ten_to_scale : 2 * ten_to_scale);
    const Wide upper = exact + 2 * ten_to_scale;
    const bool ends_read_back = (m & 1U) == 0;
    auto least = static_cast<std::uint64_t>(lower >> shift);
    if ((lower & below) != 0 || !ends_read_back) {
        ++least;
    }
    auto most = static_cast<std::uint64_t>(upper >> shift);
    if ((upper & below) == 0 && !ends_read_back) {
        --most;
    }

    // The most trailing zeros a candidate can have. Most doubles need 16
    // or 17 digits, so one zero is tried first; having t zeros is having
    // t - 1 too, so the rest (up to 16 more) can be found largest step
    // first.
    int zeros = 0;
    const auto try_zeros = [&](std::uint64_t power, int count) {
        const std::uint64_t least_then = (least + power - 1) / power;
        const std::uint64_t most_then = most / power;
        if (least_then > most_then) {
            return false;
        }
        least = least_then;
        most = most_then;
        zeros += count;
        return true;
    };
    if (try_zeros(10, 1)) {
        try_zeros(Power(8), 8);
        try_zeros(Power(4), 4);
        try_zeros(Power(2), 2);
        try_zeros(Power(1), 1);
        try_zeros(Power(1), 1);  // 10^17: a power of ten just above v
    }

    // Of the candidates, the one nearest v: v / 10^zeros rounded to the
    // nearest whole number, half to even, kept within them.
    const std::uint64_t step = Power(zeros);
    std::uint64_t nearest = middle / step;
    const std::uint64_t rest = middle - nearest * step;
    const Wide twice_rest = (Wide{rest} << (shift + 1)) + ((exact & below) << 1U);
    const Wide whole = Wide{step} << shift;
    if (twice_rest > whole || (twice_rest == whole && (nearest & 1U) != 0)) {
        ++nearest;
    }
    nearest = std::clamp(nearest, least, most);
    // Below 10^17 as middle is, unless it is 10^17 itself; 10^16 or more
    // unless a few below.
    int count = 17 - zeros;
    if (nearest >= Power(count)) {
        ++count;
    } else if (count > 1 && nearest < Power(count - 1)) {
        --count;
    }
    return Decimal{nearest, count, zeros - scale};
}

// Four digits of value (below 10^4), leading zeros included.
void PutFourDigits(char* out, std::uint32_t value) {
    const std::uint32_t high = value / 100;
    const std::uint32_t low = value - high * 100;
    PutDigitPair(out, high);
    PutDigitPair(out + 2, low);
}

// Eight digits of value (below 10^8), leading zeros included.
void PutEightDigits(char* out, std::uint32_t value) {
    const std::uint32_t high = value / 10000;
    PutFourDigits(out, high);
    PutFourDigits(out + 4, value - high * 10000);
}

// digits × 10^exponent as printf's %f or %e would write it, whichever is
// shorter. Laid out in a scratch buffer by fixed-size copies, which cost
// a few instructions where copies of the lengths themselves would call
// memmove.
char* PutDecimal(char* out, const Decimal& decimal) {
    // The 17 digits, leading zeros included, then zeros: the significant
    // ones begin at first and are followed by zeros.
    std::array<char, 48> digits{};
    std::memset(digits.data(), '0', digits.size());
    constexpr std::uint64_t Eight = 100'000'000;
    const std::uint64_t top = decimal.digits / (Eight * Eight);
    const std::uint64_t rest = decimal.digits - top * Eight * Eight;
    digits[0] = static_cast<char>('0' + top);
    PutEightDigits(digits.data() + 1, static_cast<std::uint32_t>(rest / Eight));
    PutEightDigits(digits.data() + 9, static_cast<std::uint32_t>(rest % Eight));
    const char* const first = digits.data() + 17 - decimal.count;
    const int count = decimal.count;

    const int power = decimal.exponent + count - 1;  // of the first digit
    const int magnitude = power < 0 ? -power : power;
    const int scientific_length = count + (count > 1 ? 1 : 0) + 2 + (magnitude >= 100 ? 3 : 2);
    int fixed_length = count + 1 - power;  // 0.000ddd
    if (power >= 0) {
        fixed_length = count > power + 1 ? count + 1 : power + 1;
    }
    std::array<char, 48> text{};
    int length = 0;
    if (fixed_length <= scientific_length) {
        if (power < 0) {
            // At most four zeros after the point here: 1e-5 and less are
            // the library's.
            std::memcpy(text.data(), "0.000000", 8);
            std::memcpy(text.data() + 1 - power, first, 17);
        } else {
            // The digits, and the zeros after them up to the point.
            std::memcpy(text.data(), first, 16);
            if (count > power + 1) {
                text[static_cast<std::size_t>(power) + 1] = '.';
                std::memcpy(text.data() + power + 2, first + power + 1, 16);
            }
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
    // At most 23 characters here ("0.000012345678901234567"), after which
    // a minus sign fits the room too.
    std::memcpy(out, text.data(), MostRealTextLength - 1);
    return out + length;
}

// The C++ library's own, for everything else.
char* PutByLibrary(char* out, double value) {
#if __cpp_lib_to_chars >= 201611L
    return std::to_chars(out, out + MostRealTextLength, value).ptr;
#else
    // The browser build's C++ library writes no floating point with
    // to_chars: the fewest significant digits that read back as the same
    // number, by printf, come closest to its shortest form.
    std::array<char, 32> text{};
    constexpr int MostDigits = 17;
    int length = 0;
    for (int digits = 1; digits <= MostDigits; ++digits) {
        length = std::snprintf(text.data(), text.size(), "%.*g", digits, value);
        if (std::strtod(text.data(), nullptr) == value) {
            break;
        }
    }
    const auto size = static_cast<std::size_t>(std::clamp(length, 0, int{MostRealTextLength}));
    return std::copy_n(text.data(), size, out);
#endif
}

}  // namespace

char* WriteShortestReal(char* out, double value) {
    std::uint64_t bits = 0;
    static_assert(sizeof bits == sizeof value);
    std::memcpy(&bits, &value, sizeof bits);  // not std::bit_cast, which the browser build lacks
    constexpr std::uint64_t Sign = std::uint64_t{1} << 63U;
    const bool negative = (bits & Sign) != 0;
    if ((bits & ~Sign) == 0) {
        if (negative) {
            *out++ = '-';
        }
        *out++ = '0';
        return out;
    }
    if (const auto decimal = ShortestDecimal(bits & ~Sign, negative ? -value : value)) {
        if (negative) {
            *out++ = '-';
        }
        return PutDecimal(out, *decimal);
    }
    return PutByLibrary(out, value);
}

}  // namespace screen::detail
