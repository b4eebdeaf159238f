#include "shape_comparison.hpp"

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <cstdio>
#include <limits>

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

// The number of 8-connected pieces of a sorted set of distinct pixels.
int CountPieces(std::span<const Pixel> sorted) {
    std::vector<bool> seen(sorted.size(), false);
    std::vector<std::size_t> pending;
    int pieces = 0;
    for (std::size_t start = 0; start < sorted.size(); ++start) {
        if (seen[start]) {
            continue;
        }
        ++pieces;
        seen[start] = true;
        pending.push_back(start);
        while (!pending.empty()) {
            const Pixel at = sorted[pending.back()];
            pending.pop_back();
            for (int dx = -1; dx <= 1; ++dx) {
                for (int dy = -1; dy <= 1; ++dy) {
                    const auto found =
                        std::lower_bound(sorted.begin(), sorted.end(), Pixel{at.x + dx, at.y + dy});
                    if (found == sorted.end() || *found != Pixel{at.x + dx, at.y + dy}) {
                        continue;
                    }
                    const auto index = static_cast<std::size_t>(found - sorted.begin());
                    if (!seen[index]) {
                        seen[index] = true;
                        pending.push_back(index);
                    }
                }
            }
        }
    }
    return pieces;
}

// Whether the pixels enclose the circle's centre: a 4-connected walk over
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
    std::vector<bool> visited(static_cast<std::size_t>(width * height), false);
    const auto cell = [&](Pixel p) {
        return static_cast<std::size_t>((p.y - min_y) * width + (p.x - min_x));
    };
    std::vector<Pixel> pending{centre};
    visited[cell(centre)] = true;
    while (!pending.empty()) {
        const Pixel at = pending.back();
        pending.pop_back();
        if (at.x == min_x || at.x == max_x || at.y == min_y || at.y == max_y) {
            return false;  // reached the edge of the box: a way out
        }
        for (const Pixel next : {Pixel{at.x + 1, at.y}, Pixel{at.x - 1, at.y},
                                 Pixel{at.x, at.y + 1}, Pixel{at.x, at.y - 1}}) {
            if (!visited[cell(next)] && !Contains(sorted, next)) {
                visited[cell(next)] = true;
                pending.push_back(next);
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

ShapeFigures CompareWithShape(std::span<const Pixel> points, const Shape& shape) {
    ShapeFigures figures;
    figures.drawn = static_cast<int>(points.size());
    std::vector<Pixel> sorted(points.begin(), points.end());
    std::sort(sorted.begin(), sorted.end());
    for (auto run = sorted.begin(); run != sorted.end();) {
        const auto run_end = std::find_if(run, sorted.end(), [&](Pixel p) { return p != *run; });
        if (run_end - run > 1) {
            ++figures.pixels_set_again;
        }
        run = run_end;
    }
    sorted.erase(std::unique(sorted.begin(), sorted.end()), sorted.end());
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
            "points on a pixel already set"};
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
            std::to_string(f.points_on_set)};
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
    std::string table = line(ComparisonColumns()) + "|---|--:|---|--:|--:|--:|--:|--:|--:|--:|\n";
    for (const auto& row : rows) {
        table += line(ComparisonCells(row));
    }
    return table;
}

}  // namespace screen::detail
