#pragma once

// Reader of Hershey fonts in James Hurt's .jhf text form: per glyph a
// 5-character number, a 3-character vertex count, then that many pairs of
// characters, each coordinate offset by 'R'. The first pair is the glyph's
// left and right extent, " R" lifts the pen.

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace rasterlab::fontdata {

struct HersheyPoint {
    int x = 0;
    int y = 0;
};

struct HersheyGlyph {
    int left = 0;
    int right = 0;
    std::vector<std::vector<HersheyPoint>> strokes;  // each a polyline
};

// The glyphs in file order; nullopt (reason in error) for a malformed file.
std::optional<std::vector<HersheyGlyph>> ParseJhf(std::string_view text, std::string& error);

}  // namespace rasterlab::fontdata
