#pragma once

// Integers in decimal, as the trace and the table write them at every
// step: two digits at a time from a table, which is what the C++ library's
// to_chars does too, without its general checks, so that a step's handful
// of small numbers costs a few instructions each.

#include <array>
#include <cstddef>
#include <cstdint>
#include <cstring>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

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

// Eight digits of value (below 10^8), leading zeros included, as the bytes
// of a word in memory order: split into halves, quarters and digits in the
// lanes of one 64-bit product each, with no table and no loop. x / 100 is
// (x * 10486) >> 20 and x / 10 is (x * 103) >> 10 for the lanes' values.
[[gnu::always_inline]] inline std::uint64_t EightDigitWord(std::uint32_t value) {
    static_assert(__BYTE_ORDER__ == __ORDER_LITTLE_ENDIAN__, "the first digit in the lowest byte");
    const std::uint64_t high = value / 10000;
    const std::uint64_t halves =
        high | std::uint64_t{value - static_cast<std::uint32_t>(high) * 10000} << 32U;
    const std::uint64_t hundreds = ((halves * 10486) >> 20U) & 0x0000'007F'0000'007FULL;
    const std::uint64_t pairs = hundreds | (halves - hundreds * 100) << 16U;
    const std::uint64_t tens = ((pairs * 103) >> 10U) & 0x000F'000F'000F'000FULL;
    return (tens | (pairs - tens * 10) << 8U) + 0x3030'3030'3030'3030ULL;
}

// The sixteen digits of high × 10^8 + low (each below 10^8), leading zeros
// included, word by word.
[[gnu::always_inline]] inline void PutSixteenDigitsByWords(char* out, std::uint32_t high,
                                                           std::uint32_t low) {
    const std::uint64_t first = EightDigitWord(high);
    const std::uint64_t second = EightDigitWord(low);
    std::memcpy(out, &first, sizeof first);
    std::memcpy(out + 8, &second, sizeof second);
}

// The same, with SSE2 where the machine has it: the two words' splits done
// side by side in one register, half the instructions.
[[gnu::always_inline]] inline void PutSixteenDigits(char* out, std::uint32_t high,
                                                    std::uint32_t low) {
#if defined(__SSE2__)
    const __m128i halves = _mm_set_epi64x(low, high);
    // x / 10^4 as (x * 3518437209) >> 45, x / 100 as the high half of
    // x * 5243 >> 3, x / 10 as the high half of x * 6554.
    const __m128i quarters_high =
        _mm_srli_epi64(_mm_mul_epu32(halves, _mm_set1_epi64x(3518437209)), 45);
    const __m128i quarters_low =
        _mm_sub_epi64(halves, _mm_mul_epu32(quarters_high, _mm_set1_epi64x(10000)));
    const __m128i quarters = _mm_or_si128(quarters_high, _mm_slli_epi64(quarters_low, 32));
    // The multipliers 100 and 10 hidden from the compiler, which would
    // otherwise spell each product as five shifts and additions.
    __m128i hundred = _mm_set1_epi16(100);
    __m128i ten = _mm_set1_epi16(10);
    asm("" : "+x"(hundred), "+x"(ten));
    const __m128i pairs_high = _mm_srli_epi16(_mm_mulhi_epu16(quarters, _mm_set1_epi16(5243)), 3);
    const __m128i pairs_low = _mm_sub_epi16(quarters, _mm_mullo_epi16(pairs_high, hundred));
    const __m128i pairs = _mm_or_si128(pairs_high, _mm_slli_epi32(pairs_low, 16));
    const __m128i tens = _mm_mulhi_epu16(pairs, _mm_set1_epi16(6554));
    const __m128i ones = _mm_sub_epi16(pairs, _mm_mullo_epi16(tens, ten));
    const __m128i digits = _mm_or_si128(tens, _mm_slli_epi16(ones, 8));
    _mm_storeu_si128(reinterpret_cast<__m128i*>(out), _mm_add_epi8(digits, _mm_set1_epi8('0')));
#else
    PutSixteenDigitsByWords(out, high, low);
#endif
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
