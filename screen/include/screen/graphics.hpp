#pragma once

// The graphics screen: a 16-colour VGA-style screen with the classic
// graphics-library calls. Every call but InitGraph, GraphResult,
// GraphErrorMsg and CloseGraph needs graphics mode: without it the program
// writes "BGI Error: Graphics not initialized (use InitGraph)" and ends
// with exit code 1.

#include <array>
#include <cstdint>
#include <string>
#include <string_view>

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

// Enters graphics mode. driver Detect finds the adapter and its best mode
// and stores both back; directory is a DOS path ("C:\BGI") searched for the
// driver file EGAVGA.BGI, else the current directory.
void InitGraph(std::int16_t& driver, std::int16_t& mode, std::string_view directory);

// The last error code, 0 if none; reading it clears it.
std::int16_t GraphResult();

// The text for an error code; the file names are appended for -3, -4, -8, -13.
std::string GraphErrorMsg(std::int16_t code);

std::int16_t GetMaxX();
std::int16_t GetMaxY();

void ClearDevice();
void SetBkColor(Colour colour);
void SetColor(Colour colour);
Colour GetColor();
void PutPixel(std::int16_t x, std::int16_t y, Colour colour);
Colour GetPixel(std::int16_t x, std::int16_t y);
void Line(std::int16_t x1, std::int16_t y1, std::int16_t x2, std::int16_t y2);
void SetLineStyle(std::uint16_t style, std::uint16_t pattern, std::uint16_t thickness);
void GetFillPattern(FillPatternType& pattern);
void SetFillPattern(const FillPatternType& pattern, Colour colour);

// A filled elliptic sector around (x, y), from start to end degrees
// counter-clockwise from 3 o'clock; its arc and both radii are outlined in
// the current colour and line thickness.
void Sector(std::int16_t x, std::int16_t y, std::uint16_t start, std::uint16_t end,
            std::uint16_t x_radius, std::uint16_t y_radius);

void SetTextStyle(std::uint16_t font, std::uint16_t direction, std::uint16_t size);
// text is code page 866; the top left corner of the text is at (x, y).
void OutTextXY(std::int16_t x, std::int16_t y, std::string_view text);

// Leaves graphics mode and returns to the text mode found by InitGraph.
void CloseGraph();

}  // namespace screen
