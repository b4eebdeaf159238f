#pragma once

// Integers in decimal, as the trace and the table write them at every
// step: two digits at a time from a table, which is what the C++ library's
// to_chars does too, without its general checks, so that a step's handful
// of small numbers costs a few instructions each.

#include <array>
#include <cstddef>
#include <cstdint>
#include <cstring>

namespace screen::detail {

inline constexpr std::array<char, 200> DigitPairs = [] {
    std::array<char, 200> pairs{};
    for (std::size_t i = 0; i < 100; ++i) {
        pairs[2 * i] = static_cast<char>('0' + i / 10);
        pairs[2 * i + 1] = static_cast<char>('0' + i % 10);
    }
    return pairs;
}();

// The digits of value (below 100) as two characters, "07".
inline void PutDigitPair(char* out, std::uint32_t value) {
    std::memcpy(out, &DigitPairs[static_cast<std::size_t>(value) * 2], 2);
}

// The most PutInteger writes: "-9223372036854775808". It may write a
// byte past a short number's end, within that.
inline constexpr std::size_t MostIntegerLength = 20;

// The numbers below 1000, as most coordinates and all colours are: each
// one's digits, padded to four bytes, and how many there are.
struct SmallNumberText {
    std::array<char, 3> digits{};
    std::uint8_t length = 0;
};
inline constexpr std::size_t SmallNumbers = 1000;
inline constexpr std::array<SmallNumberText, SmallNumbers> SmallNumberTexts = [] {
    std::array<SmallNumberText, SmallNumbers> texts{};
    for (std::size_t n = 0; n < texts.size(); ++n) {
        auto& text = texts[n];
        text.length = n < 10 ? 1 : n < 100 ? 2 : 3;
        for (std::size_t k = text.length, rest = n; k > 0; --k, rest /= 10) {
            text.digits[k - 1] = static_cast<char>('0' + rest % 10);
        }
    }
    return texts;
}();

// value in decimal; returns the end. The numbers of the drawing calls are
// 16-bit, and mostly below 1000.
[[gnu::always_inline]] inline char* PutUnsigned(char* out, std::uint64_t value) {
    if (value < SmallNumbers) {
        const auto& text = SmallNumberTexts[static_cast<std::size_t>(value)];
        std::memcpy(out, &text, sizeof text);
        return out + text.length;
    }
    if (value < 10000) {
        const auto small = static_cast<std::uint32_t>(value);
        PutDigitPair(out, small / 100);
        PutDigitPair(out + 2, small % 100);
        return out + 4;
    }
    int count = 5;
    for (std::uint64_t power = 100000; count < 20 && value >= power; power *= 10) {
        ++count;
    }
    char* const end = out + count;
    char* at = end;
    while (value >= 100) {
        at -= 2;
        PutDigitPair(at, static_cast<std::uint32_t>(value % 100));
        value /= 100;
    }
    if (value >= 10) {
        PutDigitPair(at - 2, static_cast<std::uint32_t>(value));
    } else {
        *(at - 1) = static_cast<char>('0' + value);
    }
    return end;
}

// The same with a minus sign first if negative.
[[gnu::always_inline]] inline char* PutInteger(char* out, std::int64_t value) {
    auto magnitude = static_cast<std::uint64_t>(value);
    if (value < 0) {
        *out++ = '-';
        magnitude = 0 - magnitude;
    }
    return PutUnsigned(out, magnitude);
}

}  // namespace screen::detail
