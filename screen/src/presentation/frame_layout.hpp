#pragma once

// How a frame is laid out. The classic layout is the picture filling the
// frame, the views drawn over it. The lecture layout is for a projector:
// the picture zoomed to the part being drawn on the left, the table and the
// source docked beside it, not over it, and the subtitles and the info
// lines in a band under both, all in text large enough for the back of a
// room (glyphs 16 window pixels high at 1024x768, the frame then being the
// window's own pixels).

#include <cstddef>
#include <vector>

#include "frame_text.hpp"
#include "rgba_frame.hpp"

namespace screen::detail {

// The lecture's text for a frame of this size: the smallest glyphs at
// least a 48th of the frame's height, 8x16 ones where the driver has them
// and they are not much larger than blown-up 8x8 ones would be.
TextStyle LectureTextStyle(int frame_width, int frame_height, const BitmapFont& small,
                           const BitmapFont* tall);

// Styles no larger than from, from from itself down to 8x8 glyphs at one
// frame pixel a glyph pixel, largest first: for a panel whose lines need
// more room than from leaves.
std::vector<TextStyle> SmallerStyles(const TextStyle& from, const BitmapFont& small,
                                     const BitmapFont* tall);

// The lecture's frame: the band of lines at the bottom, the dock on the
// right (when it has something to show), the picture in the rest.
struct LectureAreas {
    FrameRect picture;
    FrameRect dock;  // empty when nothing is docked
    FrameRect band;
};

// band_lines lines of style at the bottom; the dock dock_width wide (0:
// none), at most three fifths of the frame.
LectureAreas LectureLayout(int frame_width, int frame_height, const TextStyle& style,
                           std::size_t band_lines, int dock_width);

}  // namespace screen::detail
