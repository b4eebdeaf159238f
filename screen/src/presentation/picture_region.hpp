#pragma once

// The part of the picture a view shows, and the view that shows it in an
// area of the frame. The whole picture in the whole frame is one such view;
// the lecture layout's zoom onto the panel being drawn is another, and any
// view that wants a part of the picture as large as it fits (a segment
// filling the view) is made the same way.

#include <algorithm>

#include "overlay.hpp"

namespace screen::detail {

// A rectangle of the picture plane in picture pixels: pixel (i, j) is the
// unit square from (i, j) to (i + 1, j + 1).
struct PictureRegion {
    double x = 0;
    double y = 0;
    double width = 0;
    double height = 0;

    [[nodiscard]] bool empty() const { return width <= 0 || height <= 0; }
    [[nodiscard]] double right() const { return x + width; }
    [[nodiscard]] double bottom() const { return y + height; }
    [[nodiscard]] bool contains(double px, double py) const {
        return px >= x && py >= y && px < right() && py < bottom();
    }
    // The pixels from (left, top) to (right, bottom), both included.
    static PictureRegion of_pixels(int left, int top, int right, int bottom) {
        return {static_cast<double>(left), static_cast<double>(top),
                static_cast<double>(right - left + 1), static_cast<double>(bottom - top + 1)};
    }
    // The smallest region holding both; an empty one adds nothing.
    [[nodiscard]] PictureRegion joined(const PictureRegion& other) const {
        if (other.empty()) {
            return *this;
        }
        if (empty()) {
            return other;
        }
        const double left = std::min(x, other.x);
        const double top = std::min(y, other.y);
        return {left, top, std::max(right(), other.right()) - left,
                std::max(bottom(), other.bottom()) - top};
    }
    friend bool operator==(const PictureRegion&, const PictureRegion&) = default;
};

// The view that shows region as large as it fits in area, centred there,
// each picture pixel pixel_aspect times as tall as it is wide in frame
// pixels. Once a picture pixel is two frame pixels or more, its width and
// height are whole numbers of frame pixels (their ratio within a tenth of
// pixel_aspect), so that every pixel is as large as the next and a grid
// lies evenly over them. The view's area is the whole of area: what lies
// around the region in the picture shows there too.
PictureView ViewOfRegion(const PictureRegion& region, const FrameRect& area, double pixel_aspect);

// The region a view shows of its area.
PictureRegion RegionOfView(const PictureView& view);

}  // namespace screen::detail
