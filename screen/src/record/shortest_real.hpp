#pragma once

// A Real as the shortest text that reads back as the same double, laid out
// as std::to_chars lays it out: fixed or scientific notation, whichever
// takes fewer characters, fixed on a tie (0.2, -22.5, 3.3333333333333335,
// 1e-05, 1e+16, -0, inf, nan). The table and the trace write a few reals a
// step; the C++ library's own to_chars spends some 500-900 instructions on
// each, so the values the programs watch (1e-5 up to 2^53) are worked out
// here with exact 128-bit integer arithmetic in about a fifth of that, and
// the rest are left to the library.

#include <cstddef>

namespace screen::detail {

// Room for the longest: "-2.2250738585072014e-308".
inline constexpr std::size_t MostRealTextLength = 24;

// Writes the text from out on; returns its end.
char* WriteShortestReal(char* out, double value);

}  // namespace screen::detail
