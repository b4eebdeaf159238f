/*
 * Works out which region of the picture to show for a step: the pixels drawn since the picture
 * began, joined with the bounds of the ideal shape, with some room around them. The drawn part is
 * gathered step by step and remembered between calls, so going forward adds just the new steps,
 * and going back within one picture does not shrink it.
 */
#include "part_being_drawn.hpp"

#include <algorithm>
#include <cmath>
#include <variant>

namespace screen::detail {
namespace {

// Room around the part, and the smallest part shown: a short segment is
// not blown up to fill the screen.
constexpr double Margin = 4;
constexpr int SmallestFraction = 8;

PictureRegion Steps(const Timeline& timeline, StepNumber step, int width, int height) {
    if (const auto pixel = timeline.plotted(step)) {
        return PictureRegion::of_pixels(pixel->x, pixel->y, pixel->x, pixel->y);
    }
    // The bounds start inside out, so a step that changed no pixel leaves right below left and
    // gives an empty region.
    int left = width;
    int top = height;
    int right = -1;
    int bottom = -1;
    for (const auto& change : timeline.changes(step)) {
        left = std::min(left, change.x);
        top = std::min(top, change.y);
        right = std::max(right, change.x);
        bottom = std::max(bottom, change.y);
    }
    if (right < left) {
        return {};
    }
    // A step whose box covers more than a quarter of the picture is left out: at 320 by 200, a box
    // of 160 by 100 still counts and one of 161 by 100 does not.
    const auto area = static_cast<long long>(right - left + 1) * (bottom - top + 1);
    if (area * 4 > static_cast<long long>(width) * height) {
        return {};  // the whole screen cleared is no part of it
    }
    return PictureRegion::of_pixels(left, top, right, bottom);
}

}  // namespace

PictureRegion ShapeRegion(const Shape& shape) {
    if (const auto* segment = std::get_if<SegmentShape>(&shape)) {
        // The 1 added counts both end pixels: a segment from x = 3 to x = 7 is 5 wide.
        return PictureRegion{std::min(segment->x1, segment->x2), std::min(segment->y1, segment->y2),
                             std::abs(segment->x2 - segment->x1) + 1,
                             std::abs(segment->y2 - segment->y1) + 1};
    }
    if (const auto* circle = std::get_if<CircleShape>(&shape)) {
        const double r = std::abs(circle->radius);
        return PictureRegion{circle->centre_x - r, circle->centre_y - r, 2 * r + 1, 2 * r + 1};
    }
    return {};
}

void PartBeingDrawn::take(const Timeline& timeline, StepNumber step, int width, int height) {
    const StepNumber start = timeline.picture_start(step);
    if (start != picture_ || step < up_to_) {
        // Another picture; or, back in this one, what came later is kept.
        if (start != picture_) {
            drawn_ = {};
            up_to_ = start - 1;
        }
        picture_ = start;
    }
    // Steps already joined are skipped: with up_to_ at 12, a step of 9 in the same picture adds
    // nothing.
    for (StepNumber s = std::max(up_to_ + 1, start); s <= step; ++s) {
        drawn_ = drawn_.joined(Steps(timeline, s, width, height));
    }
    up_to_ = std::max(up_to_, step);
}

PictureRegion PartBeingDrawn::region(const Timeline& timeline, StepNumber step, const Shape& shape,
                                     int width, int height) {
    PictureRegion part;
    // For a step the timeline no longer keeps, the region rests on the shape alone.
    if (timeline.kept(step)) {
        take(timeline, step, width, height);
        part = drawn_;
    }
    part = part.joined(ShapeRegion(shape));
    const PictureRegion whole{0, 0, static_cast<double>(width), static_cast<double>(height)};
    if (part.empty()) {
        return whole;
    }
    part = PictureRegion{part.x - Margin, part.y - Margin, part.width + 2 * Margin,
                         part.height + 2 * Margin};
    const double least_width = static_cast<double>(width) / SmallestFraction;
    const double least_height = static_cast<double>(height) / SmallestFraction;
    // Widened equally on both sides: in a picture 320 wide, a shape 4 wide at x = 2 becomes 12
    // wide at -2 with its margin, then 40 wide at -16, and the clamp below moves it to 0.
    if (part.width < least_width) {
        part.x -= (least_width - part.width) / 2;
        part.width = least_width;
    }
    if (part.height < least_height) {
        part.y -= (least_height - part.height) / 2;
        part.height = least_height;
    }
    // Within the picture, moved rather than cut where it can be.
    part.width = std::min(part.width, whole.width);
    part.height = std::min(part.height, whole.height);
    // The sizes must be limited first, or the upper bound given to clamp could fall below zero.
    part.x = std::clamp(part.x, 0.0, whole.width - part.width);
    part.y = std::clamp(part.y, 0.0, whole.height - part.height);
    return part;
}

}  // namespace screen::detail
