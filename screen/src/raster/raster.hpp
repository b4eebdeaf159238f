#pragma once

// The pixel rules of lines, sectors and text, on a framebuffer. These know
// nothing of graphics mode, settings or presentation.

#include <cstdint>
#include <string_view>

#include "driver_file.hpp"
#include "framebuffer.hpp"
#include "screen/vocabulary.hpp"
#include "stroke_font.hpp"

namespace screen::detail {

// Where a half step of the minor coordinate goes.
enum class LineTies { AwayFromStart, TowardStart };

// The line from (x1, y1) to (x2, y2), both ends included: its i-th pixel along
// the major axis, counted from (x1, y1), is set when bit 15 - i % 16 of
// pattern is. thickness 3 adds one pixel to either side across the major axis.
void DrawLineSteps(Framebuffer& fb, int x1, int y1, int x2, int y2, Colour colour, int thickness,
                   std::uint16_t pattern, LineTies ties);

// Solid, both ends set, the same pixels either way round. thickness 1 or 3.
void DrawLine(Framebuffer& fb, int x1, int y1, int x2, int y2, Colour colour, int thickness);

struct SectorShape {
    int x = 0;
    int y = 0;
    int start = 0;  // degrees counter-clockwise from 3 o'clock
    int end = 0;
    int x_radius = 0;
    int y_radius = 0;
};

// Fills the sector with pattern in fill_colour (clear pattern bits in colour
// 0), then outlines its arc and both radii in outline_colour.
void DrawSector(Framebuffer& fb, const SectorShape& shape, const FillPatternType& pattern,
                Colour fill_colour, Colour outline_colour, int thickness);

// Glyph pixels in colour, the rest untouched; size scales each pixel.
void DrawBitmapText(Framebuffer& fb, int x, int y, std::string_view text, const BitmapFont& font,
                    Colour colour, int size);

void DrawStrokeText(Framebuffer& fb, int x, int y, std::string_view text, const StrokeFont& font,
                    Colour colour, int size);

}  // namespace screen::detail
