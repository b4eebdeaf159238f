#include "shape_comparison.hpp"

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <cstdio>
#include <cstdlib>
#include <limits>
#include <new>

namespace screen::detail {
namespace {

constexpr double NotWorkedOut = std::numeric_limits<double>::quiet_NaN();

double DistanceFromSegment(double x, double y, const SegmentShape& segment) {
    const double dx = segment.x2 - segment.x1;
    const double dy = segment.y2 - segment.y1;
    const double length_squared = dx * dx + dy * dy;
    double t = 0;
    if (length_squared > 0) {
        t = std::clamp(((x - segment.x1) * dx + (y - segment.y1) * dy) / length_squared, 0.0, 1.0);
    }
    return std::hypot(x - (segment.x1 + t * dx), y - (segment.y1 + t * dy));
}

bool Contains(std::span<const Pixel> sorted, Pixel pixel) {
    return std::binary_search(sorted.begin(), sorted.end(), pixel);
}

// The number of 8-connected pieces of a sorted set of distinct pixels: each
// pixel joined to its neighbours below it and in the next column, found in
// one sweep (sorted by x, then y, those of the next column come in order).
int CountPieces(std::span<const Pixel> sorted) {
    std::vector<std::size_t> piece(sorted.size());
    for (std::size_t i = 0; i < piece.size(); ++i) {
        piece[i] = i;
    }
    const auto root = [&](std::size_t i) {
        while (piece[i] != i) {
            piece[i] = piece[piece[i]];
            i = piece[i];
        }
        return i;
    };
    auto pieces = static_cast<int>(sorted.size());
    const auto join = [&](std::size_t a, std::size_t b) {
        const std::size_t root_a = root(a);
        const std::size_t root_b = root(b);
        if (root_a != root_b) {
            piece[root_a] = root_b;
            --pieces;
        }
    };
    std::size_t next_column = 0;  // the first pixel at or after (x + 1, y - 1)
    for (std::size_t i = 0; i < sorted.size(); ++i) {
        const Pixel at = sorted[i];
        if (i + 1 < sorted.size() && sorted[i + 1] == Pixel{at.x, at.y + 1}) {
            join(i, i + 1);
        }
        next_column = std::max(next_column, i + 1);
        while (next_column < sorted.size() && sorted[next_column] < Pixel{at.x + 1, at.y - 1}) {
            ++next_column;
        }
        for (std::size_t k = next_column;
             k < sorted.size() && sorted[k].x == at.x + 1 && sorted[k].y <= at.y + 1; ++k) {
            join(i, k);
        }
    }
    return pieces;
}

// Whether the pixels enclose the circle's centre: a 4-connected fill of
// unset pixels from the centre cannot get out of their bounding box. (An
// 8-connected ring stops a 4-connected walk.) A centre that is itself set
// counts as enclosed, so that a one-pixel circle of radius 0 is whole.
bool EnclosesCentre(std::span<const Pixel> sorted, const CircleShape& circle) {
    const Pixel centre{static_cast<int>(std::lround(circle.centre_x)),
                       static_cast<int>(std::lround(circle.centre_y))};
    if (Contains(sorted, centre)) {
        return true;
    }
    // Sorted by x first: the first and last pixels have the least and
    // greatest x.
    const int min_x = sorted.front().x;
    const int max_x = sorted.back().x;
    // The iterator form: the browser build's C++ library has no range
    // algorithms.
    const auto [lowest, highest] = std::minmax_element(sorted.begin(), sorted.end(),
                                                       [](Pixel a, Pixel b) { return a.y < b.y; });
    const int min_y = lowest->y;
    const int max_y = highest->y;
    const long width = static_cast<long>(max_x) - min_x + 1;
    const long height = static_cast<long>(max_y) - min_y + 1;
    constexpr long LargestArea = 1L << 22;
    if (width * height > LargestArea) {
        return true;  // too large to walk; no circle of these programs is
    }
    if (centre.x <= min_x || centre.x >= max_x || centre.y <= min_y || centre.y >= max_y) {
        return false;
    }
    // Each cell of the box: set, visited, or neither.
    enum Cell : std::uint8_t { Open, Set, Visited };
    std::vector<std::uint8_t> cells(static_cast<std::size_t>(width * height), Open);
    const auto place = [&](Pixel p) {
        return static_cast<std::ptrdiff_t>((p.y - min_y) * width + (p.x - min_x));
    };
    const auto cell = [&](Pixel p) -> std::uint8_t& {
        return cells[static_cast<std::size_t>(place(p))];
    };
    for (const Pixel pixel : sorted) {
        cell(pixel) = Set;
    }
    // Filled a run of a row at a time: from a seed, the open cells left and
    // right of it, then a seed for each open run of the rows above and
    // below within them.
    std::vector<Pixel> seeds{centre};
    while (!seeds.empty()) {
        const Pixel seed = seeds.back();
        seeds.pop_back();
        if (cell(seed) != Open) {
            continue;
        }
        int left = seed.x;
        while (left > min_x && cell({left - 1, seed.y}) == Open) {
            --left;
        }
        int right = seed.x;
        while (right < max_x && cell({right + 1, seed.y}) == Open) {
            ++right;
        }
        if (left == min_x || right == max_x || seed.y == min_y || seed.y == max_y) {
            return false;  // reached the edge of the box: a way out
        }
        std::fill_n(cells.begin() + place({left, seed.y}), right - left + 1, Visited);
        for (const int y : {seed.y - 1, seed.y + 1}) {
            bool in_run = false;
            for (int x = left; x <= right; ++x) {
                const bool open = cell({x, y}) == Open;
                if (open && !in_run) {
                    seeds.push_back({x, y});
                }
                in_run = open;
            }
        }
    }
    return true;
}

}  // namespace

std::string FormatDistance(double value) {
    if (std::isnan(value)) {
        return "-";
    }
    char text[32];
    static_cast<void>(std::snprintf(text, sizeof text, "%.3f", value));
    return text;
}

double DistanceFromShape(double x, double y, const Shape& shape) {
    if (const auto* segment = std::get_if<SegmentShape>(&shape)) {
        return DistanceFromSegment(x, y, *segment);
    }
    if (const auto* circle = std::get_if<CircleShape>(&shape)) {
        return std::abs(std::hypot(x - circle->centre_x, y - circle->centre_y) - circle->radius);
    }
    return NotWorkedOut;
}

std::size_t PixelTally::slot_of(Pixel pixel) const {
    const auto x = static_cast<std::uint32_t>(pixel.x);
    const auto y = static_cast<std::uint32_t>(pixel.y);
    const std::uint32_t hash = (x * 0x9E3779B1U) ^ (y * 0x85EBCA77U);
    return static_cast<std::size_t>(hash ^ (hash >> 15U)) & (slots_.size() - 1);
}

void PixelTally::grow() {
    slots_.assign(std::max<std::size_t>(64, slots_.size() * 2), 0);
    for (std::size_t index = 0; index < entries_.size(); ++index) {
        const Pixel pixel = entries_[index].pixel;
        if (on_grid(pixel)) {
            continue;  // in the dense index
        }
        std::size_t slot = slot_of(pixel);
        while (slots_[slot] != 0) {
            slot = (slot + 1) & (slots_.size() - 1);
        }
        slots_[slot] = static_cast<std::uint32_t>(index + 1);
    }
}

void PixelTally::Free::operator()(std::uint32_t* cells) const {
    std::free(cells);  // NOLINT(cppcoreguidelines-no-malloc): made by calloc
}

void PixelTally::add_new(Pixel pixel) {
    if (on_grid(pixel)) {
        if (grid_ == nullptr) {
            // calloc: the zeros of fresh pages, not a megabyte written at
            // the first compared call of every run.
            // NOLINTNEXTLINE(cppcoreguidelines-no-malloc)
            grid_.reset(static_cast<std::uint32_t*>(
                std::calloc(std::size_t{GridWidth} * GridHeight, sizeof(std::uint32_t))));
            if (grid_ == nullptr) {
                throw std::bad_alloc();
            }
        }
        entries_.push_back(Entry{pixel, 1});
        grid_slot(pixel) = static_cast<std::uint32_t>(entries_.size());
        return;
    }
    if (2 * (elsewhere_ + 1) > slots_.size()) {
        grow();
    }
    std::size_t slot = slot_of(pixel);
    while (slots_[slot] != 0) {
        Entry& entry = entries_[slots_[slot] - 1];
        if (entry.pixel == pixel) {
            ++entry.count;
            return;
        }
        slot = (slot + 1) & (slots_.size() - 1);
    }
    entries_.push_back(Entry{pixel, 1});
    slots_[slot] = static_cast<std::uint32_t>(entries_.size());
    ++elsewhere_;
}

void PixelTally::clear() {
    // Only the slots of this call's pixels are set: the index is kept for
    // the next call, cleared where it was used.
    if (grid_ != nullptr) {
        for (const Entry& entry : entries_) {
            if (on_grid(entry.pixel)) {
                grid_slot(entry.pixel) = 0;
            }
        }
    }
    if (elsewhere_ != 0) {
        std::fill(slots_.begin(), slots_.end(), 0);
        elsewhere_ = 0;
    }
    entries_.clear();
    drawn_ = 0;
}

ShapeFigures CompareWithShape(const PixelTally& tally, const Shape& shape) {
    ShapeFigures figures;
    figures.drawn = tally.drawn();
    std::vector<Pixel> sorted;
    sorted.reserve(tally.distinct().size());
    for (const auto& entry : tally.distinct()) {
        sorted.push_back(entry.pixel);
        if (entry.count > 1) {
            ++figures.pixels_set_again;
        }
    }
    // In order of x, then y: the distances are summed in that order.
    std::sort(sorted.begin(), sorted.end());
    figures.distinct = static_cast<int>(sorted.size());
    figures.points_on_set = figures.drawn - figures.distinct;

    if (sorted.empty() || std::holds_alternative<std::monostate>(shape)) {
        figures.largest_distance = NotWorkedOut;
        figures.mean_distance = NotWorkedOut;
    } else {
        double sum = 0;
        for (const Pixel pixel : sorted) {
            const double distance = DistanceFromShape(pixel.x, pixel.y, shape);
            figures.largest_distance = std::max(figures.largest_distance, distance);
            sum += distance;
        }
        figures.mean_distance = sum / static_cast<double>(sorted.size());
    }

    if (!sorted.empty()) {
        const int pieces = CountPieces(sorted);
        const auto* circle = std::get_if<CircleShape>(&shape);
        const bool open_ring = circle != nullptr && !EnclosesCentre(sorted, *circle);
        figures.gaps = open_ring ? pieces : pieces - 1;
    }
    return figures;
}

ShapeFigures CompareWithShape(std::span<const Pixel> points, const Shape& shape) {
    PixelTally tally;
    for (const Pixel pixel : points) {
        tally.add(pixel);
    }
    return CompareWithShape(tally, shape);
}

std::string DescribeShape(const Shape& shape) {
    const auto number = [](double value) {
        char text[32];
        static_cast<void>(std::snprintf(text, sizeof text, "%g", value));
        return std::string(text);
    };
    if (const auto* segment = std::get_if<SegmentShape>(&shape)) {
        return "(" + number(segment->x1) + "," + number(segment->y1) + ") to (" +
               number(segment->x2) + "," + number(segment->y2) + ")";
    }
    if (const auto* circle = std::get_if<CircleShape>(&shape)) {
        return "centre (" + number(circle->centre_x) + "," + number(circle->centre_y) +
               "), radius " + number(circle->radius);
    }
    return "-";
}

std::vector<std::string> ComparisonColumns() {
    return {"routine",
            "call",
            "ideal shape",
            "pixels drawn",
            "distinct pixels",
            "largest distance",
            "mean distance",
            "gaps",
            "pixels drawn more than once",
            "points on a pixel already set",
            "points on a pixel already on the screen"};
}

std::vector<std::string> ComparisonCells(const ComparisonRow& row) {
    const auto& f = row.figures;
    return {row.routine,
            std::to_string(row.call),
            DescribeShape(row.shape),
            std::to_string(f.drawn),
            std::to_string(f.distinct),
            FormatDistance(f.largest_distance),
            FormatDistance(f.mean_distance),
            std::to_string(f.gaps),
            std::to_string(f.pixels_set_again),
            std::to_string(f.points_on_set),
            std::to_string(f.points_on_lit)};
}

std::string MarkdownComparison(std::span<const ComparisonRow> rows) {
    const auto line = [](const std::vector<std::string>& cells) {
        std::string text = "|";
        for (const auto& cell : cells) {
            text += " " + cell + " |";
        }
        return text + "\n";
    };
    // The figures are right-aligned, the names and shapes left.
    std::string table =
        line(ComparisonColumns()) + "|---|--:|---|--:|--:|--:|--:|--:|--:|--:|--:|\n";
    for (const auto& row : rows) {
        table += line(ComparisonCells(row));
    }
    return table + "\n" + std::string(ComparisonNotes);
}

}  // namespace screen::detail
