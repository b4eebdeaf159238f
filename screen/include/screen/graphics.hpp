#pragma once

// The graphics screen: a 16-colour VGA-style screen with the classic
// graphics-library calls. Every call but InitGraph, GraphResult,
// GraphErrorMsg and CloseGraph needs graphics mode: without it the program
// writes "BGI Error: Graphics not initialized (use InitGraph)" and ends
// with exit code 1.

#include <cstdint>
#include <string>
#include <string_view>

#include "screen/call_site.hpp"
#include "screen/colours.hpp"
#include "screen/vocabulary.hpp"

namespace screen {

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
// Sets one pixel. The caller's line is taken by itself: a watched run
// shows each pixel's step beside the line that plotted it.
void PutPixel(std::int16_t x, std::int16_t y, Colour colour, CallSite where = CallSite::current());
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
