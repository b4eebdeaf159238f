#include "picture_region.hpp"

#include <cmath>

namespace screen::detail {
namespace {

// Whole factors within this much of the wanted shape keep the pixels'
// shape well enough: 640x350's 1.37 is then 2x3, 3x4, 5x7 ...
constexpr double ShapeTolerance = 0.09531017980432493;  // log(1.1)

}  // namespace

PictureView ViewOfRegion(const PictureRegion& region, const FrameRect& area, double pixel_aspect) {
    PictureView view;
    view.area = area;
    if (region.empty() || area.width <= 0 || area.height <= 0 || !(pixel_aspect > 0)) {
        view.origin_x = area.x - region.x;
        view.origin_y = area.y - region.y;
        return view;
    }
    const double fit =
        std::min(area.width / region.width, area.height / (region.height * pixel_aspect));
    double scale_x = fit;
    double scale_y = fit * pixel_aspect;
    for (int whole_x = static_cast<int>(std::floor(fit)); whole_x >= 2; --whole_x) {
        const double whole_y = std::max(1.0, std::round(whole_x * pixel_aspect));
        const bool fits = whole_y * region.height <= area.height;
        if (fits && std::abs(std::log(whole_y / whole_x / pixel_aspect)) <= ShapeTolerance) {
            scale_x = whole_x;
            scale_y = whole_y;
            break;
        }
    }
    view.scale_x = scale_x;
    view.scale_y = scale_y;
    // Whole frame pixels for the origin too, so that every pixel starts on
    // a frame pixel.
    view.origin_x =
        std::floor(area.x + (area.width - region.width * scale_x) / 2) - region.x * scale_x;
    view.origin_y =
        std::floor(area.y + (area.height - region.height * scale_y) / 2) - region.y * scale_y;
    return view;
}

PictureRegion RegionOfView(const PictureView& view) {
    return {view.picture_x(view.area.x), view.picture_y(view.area.y),
            view.area.width / view.scale_x, view.area.height / view.scale_y};
}

}  // namespace screen::detail
