#pragma once

// The shape a routine call approximates, as its declaration names it: a
// segment between two end points, or a circle around its centre.

#include <variant>

namespace screen::detail {

struct SegmentShape {
    double x1 = 0;
    double y1 = 0;
    double x2 = 0;
    double y2 = 0;
};

struct CircleShape {
    double centre_x = 0;
    double centre_y = 0;
    double radius = 0;
};

// No shape: the distances are not worked out.
using Shape = std::variant<std::monostate, SegmentShape, CircleShape>;

}  // namespace screen::detail
