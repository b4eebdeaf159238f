// The presenter's views asked for from outside its keys: the region the
// practice view enlarges, the magnifier on the shown step, the pause and the
// step an exercise's reference shows, the overlays' order and text size.

#include <algorithm>
#include <cmath>

#include "presenter.hpp"

namespace screen::detail {
namespace {

// How many frame pixels a glyph pixel takes: text stays about as large,
// against the whole picture, as the console's own.
int WholeTextScale(const PictureView& whole) {
    return std::max(1, static_cast<int>(std::floor(std::min(whole.scale_x, whole.scale_y) + 0.25)));
}

}  // namespace

bool Presenter::region_shown() const {
    // The lecture layout shows the part being drawn its own way.
    return region_ && region_->width > 0 && region_->height > 0 && layout_ == LayoutMode::Classic;
}

PictureView Presenter::picture_view() const {
    if (layout_ == LayoutMode::Lecture && view_.area.width > 0) {
        return view_;
    }
    PictureView view = whole_view();
    if (!region_shown()) {
        return view;
    }
    const int top = std::clamp(region_->top_lines * line_height(), 0, view.area.height / 2);
    const int width = view.area.width;
    const int height = view.area.height - top;
    // Whole frame pixels per picture pixel, the pixels keeping their shape.
    const double fits = std::min(width / (region_->width * view.scale_x),
                                 height / (region_->height * view.scale_y));
    const double zoom = std::max(1.0, std::floor(fits));
    view.area = FrameRect{0, top, width, height};
    view.scale_x *= zoom;
    view.scale_y *= zoom;
    view.origin_x = std::floor(width / 2.0 - (region_->x + region_->width / 2.0) * view.scale_x);
    view.origin_y =
        std::floor(top + height / 2.0 - (region_->y + region_->height / 2.0) * view.scale_y);
    return view;
}

void Presenter::show_region(std::optional<Region> region) {
    if (region != region_) {
        region_ = region;
        dirty_ = true;
    }
}

void Presenter::magnify_step() {
    lens_on_pointer_ = false;
    // Large enough for a pixel's marks to be seen at once.
    constexpr int PixelZoom = 16;
    zoom_ = std::max(zoom_, PixelZoom);
    last_zoom_ = zoom_;
    dirty_ = true;
}

void Presenter::pause() {
    pace_.pause();
    dirty_ = true;
}

void Presenter::look_at(StepNumber step) {
    look_back_to(step);
    dirty_ = true;
}

void Presenter::go_live() {
    viewed_.reset();
    dirty_ = true;
}

void Presenter::add_overlay_first(Overlay* overlay) {
    if (overlay != nullptr) {
        overlays_.push_back(overlay);
        std::rotate(overlays_.begin(), overlays_.end() - 1, overlays_.end());
        dirty_ = true;
    }
}

int Presenter::text_scale() const {
    return WholeTextScale(whole_view());
}

int Presenter::line_height() const {
    return (font_.height + 2) * text_scale();
}

}  // namespace screen::detail
