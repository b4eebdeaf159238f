#pragma once

// A Real as the shortest text that reads back as the same double, laid out
// as std::to_chars lays it out: fixed or scientific notation, whichever
// takes fewer characters, fixed on a tie (0.2, -22.5, 3.3333333333333335,
// 1e-05, 1e+16, -0, inf, nan), a whole number past 2^53 in fixed notation
// written exactly (1152921504606846976). The table and the trace write a
// few reals a step: the digits are fmt's (its Dragonbox, header-only) and
// the layout is done here without a loop, in about a quarter of what the
// C++ library's own to_chars spends, and the same in the browser build, whose
// C++ library writes no floating point with to_chars.

#include <cstddef>

namespace screen::detail {

// Room for the longest: "-2.2250738585072014e-308".
inline constexpr std::size_t MostRealTextLength = 24;

// Writes the text from out on; returns its end.
char* WriteShortestReal(char* out, double value);

}  // namespace screen::detail
