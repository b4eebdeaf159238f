#pragma once

// How closely one routine call's pixels follow the shape it approximates:
// the figures of the comparison table, worked out from the pixels alone.

#include <cstdint>
#include <memory>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "ideal_shape.hpp"

namespace screen::detail {

struct Pixel {
    int x = 0;
    int y = 0;
    friend bool operator==(const Pixel&, const Pixel&) = default;
    friend bool operator<(const Pixel& a, const Pixel& b) {
        return a.x != b.x ? a.x < b.x : a.y < b.y;
    }
};

struct ShapeFigures {
    int drawn = 0;     // points plotted, in order, repeats included
    int distinct = 0;  // pixels set
    // Distances of the distinct pixels' centres from the ideal shape: the
    // mean counts each pixel once, however often it was plotted. NaN when
    // there is no shape or no pixel.
    double largest_distance = 0;
    double mean_distance = 0;
    // Breaks in the drawn shape. The pixels fall into 8-connected pieces; a
    // segment drawn in n pieces has n - 1 gaps, a circle in n pieces n gaps
    // unless its pixels close around the centre (then n - 1). Counted on
    // the pixel set, not in drawing order, which for a four-way symmetric
    // circle jumps between quadrants at every point.
    int gaps = 0;
    int pixels_set_again = 0;  // distinct pixels plotted more than once
    int points_on_set = 0;     // points that fell on a pixel this call already set
    // Points that fell on a pixel already lit on the screen (in a colour
    // other than 0), whatever lit it: the axes, an earlier call, this one.
    // Worked out by the caller, who sees the screen.
    int points_on_lit = 0;
};

// The points one routine call plotted, tallied as they come: each distinct
// pixel once, with how often it was plotted. (Circles' parametric circle
// plots 25,121 points on 320 pixels.) A pixel of the screen is found by its
// place in a dense index of the largest screen, a few instructions a point
// at every step of a compared run; one outside it (a point clipped away)
// by a hash.
class PixelTally {
  public:
    struct Entry {
        Pixel pixel;
        int count = 0;
    };
    // The dense index's screen: the driver's largest mode.
    static constexpr int GridWidth = 640;
    static constexpr int GridHeight = 480;

    void add(Pixel pixel) {
        ++drawn_;
        if (on_grid(pixel) && grid_ != nullptr) [[likely]] {
            if (const std::uint32_t slot = grid_slot(pixel); slot != 0) {
                ++entries_[slot - 1].count;
                return;
            }
        }
        add_new(pixel);
    }
    void clear();

    [[nodiscard]] int drawn() const { return drawn_; }
    // In the order first plotted.
    [[nodiscard]] const std::vector<Entry>& distinct() const { return entries_; }

  private:
    [[nodiscard]] static bool on_grid(Pixel pixel) {
        return static_cast<unsigned>(pixel.x) < GridWidth &&
               static_cast<unsigned>(pixel.y) < GridHeight;
    }
    [[nodiscard]] std::uint32_t& grid_slot(Pixel pixel) {
        return grid_[static_cast<std::size_t>(pixel.y) * GridWidth +
                     static_cast<std::size_t>(pixel.x)];
    }
    // A pixel not plotted before in this call, or one off the screen.
    void add_new(Pixel pixel);
    [[nodiscard]] std::size_t slot_of(Pixel pixel) const;
    void grow();

    struct Free {
        void operator()(std::uint32_t* cells) const;
    };

    std::vector<Entry> entries_;
    // A screen pixel's entry's index + 1, or 0, row by row; made at the
    // first point on the screen and kept from call to call, cleared where
    // a call used it.
    std::unique_ptr<std::uint32_t[], Free> grid_;
    std::vector<std::uint32_t> slots_;  // open addressing for the others, as grid_
    std::size_t elsewhere_ = 0;         // entries in slots_
    int drawn_ = 0;
};

ShapeFigures CompareWithShape(const PixelTally& tally, const Shape& shape);
// The points in the order plotted.
ShapeFigures CompareWithShape(std::span<const Pixel> points, const Shape& shape);

// The distance of the point (x, y) from the shape.
double DistanceFromShape(double x, double y, const Shape& shape);

// To three decimals, or "-" when not worked out (NaN).
std::string FormatDistance(double value);

// "(120,50) to (122,5)", "centre (50,150), radius 40", or "-".
std::string DescribeShape(const Shape& shape);

struct ComparisonRow {
    std::string routine;
    int call = 0;
    Shape shape;
    ShapeFigures figures;
};

// The comparison table's column names, and one call's cells (distances to
// three decimals), as every form of the table writes them.
std::vector<std::string> ComparisonColumns();
std::vector<std::string> ComparisonCells(const ComparisonRow& row);

// A Markdown table, one row per call, and below it what its figures count
// (ComparisonNotes).
std::string MarkdownComparison(std::span<const ComparisonRow> rows);
// What the figures are: distances in square pixels, and which points each
// of the last two columns counts.
inline constexpr std::string_view ComparisonNotes =
    "Distances are in square pixels, a pixel's width: on the 640x350 screen shown at 4:3, as "
    "these programs are, a pixel is 1.37 times as tall as it is wide, so a distance across "
    "rows looks 1.37 times as far.\n"
    "\n"
    "A point on a pixel already set fell on a pixel that the same call had plotted before it "
    "(the call's repeats); a point on a pixel already on the screen fell on a pixel lit before "
    "it (in a colour other than 0) by anything: an axis, an earlier call, the call itself.\n";

}  // namespace screen::detail
