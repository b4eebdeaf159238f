#pragma once

// The words of the graphics calls: drivers and modes, line styles, fonts,
// result codes and the fill pattern. The library's inside uses them without
// the calls.

#include <array>
#include <cstdint>

#include "screen/colours.hpp"

namespace screen {

// Drivers and modes.
inline constexpr std::int16_t Detect = 0;
inline constexpr std::int16_t VGA = 9;
inline constexpr std::int16_t VGALo = 0;
inline constexpr std::int16_t VGAMed = 1;
inline constexpr std::int16_t VGAHi = 2;

// Line styles and widths.
inline constexpr std::uint16_t SolidLn = 0;
inline constexpr std::uint16_t DottedLn = 1;
inline constexpr std::uint16_t CenterLn = 2;
inline constexpr std::uint16_t DashedLn = 3;
inline constexpr std::uint16_t UserBitLn = 4;
inline constexpr std::uint16_t NormWidth = 1;
inline constexpr std::uint16_t ThickWidth = 3;

// Fonts and directions.
inline constexpr std::uint16_t DefaultFont = 0;
inline constexpr std::uint16_t TriplexFont = 1;
inline constexpr std::uint16_t SmallFont = 2;
inline constexpr std::uint16_t HorizDir = 0;
inline constexpr std::uint16_t VertDir = 1;

// Result codes of GraphResult.
inline constexpr std::int16_t grOk = 0;
inline constexpr std::int16_t grNoInitGraph = -1;
inline constexpr std::int16_t grNotDetected = -2;
inline constexpr std::int16_t grFileNotFound = -3;
inline constexpr std::int16_t grInvalidDriver = -4;
inline constexpr std::int16_t grNoLoadMem = -5;
inline constexpr std::int16_t grNoScanMem = -6;
inline constexpr std::int16_t grNoFloodMem = -7;
inline constexpr std::int16_t grFontNotFound = -8;
inline constexpr std::int16_t grNoFontMem = -9;
inline constexpr std::int16_t grInvalidMode = -10;
inline constexpr std::int16_t grError = -11;
inline constexpr std::int16_t grIOerror = -12;
inline constexpr std::int16_t grInvalidFont = -13;
inline constexpr std::int16_t grInvalidFontNum = -14;
inline constexpr std::int16_t grInvalidVersion = -18;

// An 8 by 8 fill pattern, one byte a row, the high bit leftmost; a set bit
// is painted in the fill colour.
using FillPatternType = std::array<std::uint8_t, 8>;

}  // namespace screen
