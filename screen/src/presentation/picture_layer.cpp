/*
 * Redraws the picture into a frame that keeps its contents between calls, touching few rows. draw
 * remembers the last picture, view, colours and frame size; a mismatch draws the whole picture,
 * otherwise a row-by-row comparison builds the flags handed to DrawPicture.
 */
#include "picture_layer.hpp"

#include <algorithm>
#include <cmath>

namespace screen::detail {

bool PictureLayer::same_as_drawn(const RgbaFrame& frame, const PictureView& view,
                                 const Framebuffer& picture, const FrameColours& colours) const {
    return drawn_once_ && frame.width() == frame_width_ && frame.height() == frame_height_ &&
           view.area == view_.area && view.origin_x == view_.origin_x &&
           view.origin_y == view_.origin_y && view.scale_x == view_.scale_x &&
           view.scale_y == view_.scale_y && colours == colours_ &&
           picture.width() == drawn_.width() && picture.height() == drawn_.height();
}

void PictureLayer::draw(RgbaFrame& frame, const PictureView& view, const Framebuffer& picture,
                        const FrameColours& colours, std::span<const std::uint8_t> covered) {
    if (!same_as_drawn(frame, view, picture, colours)) {
        DrawPicture(frame, view, picture, colours);
        drawn_once_ = true;
        frame_width_ = frame.width();
        frame_height_ = frame.height();
        view_ = view;
        colours_ = colours;
        drawn_ = picture;
        return;
    }
    // covered may differ in length from the frame's height: missing flags count as 0 and surplus
    // ones are dropped.
    rows_.assign(static_cast<std::size_t>(frame.height()), 0);
    std::copy_n(covered.begin(), std::min(covered.size(), rows_.size()), rows_.begin());
    // Each picture row that changed, and the frame rows that show it.
    for (int y = 0; y < picture.height(); ++y) {
        const auto now = picture.row(y);
        const auto before = drawn_.row(y);
        if (std::equal(now.begin(), now.end(), before.begin())) {
            continue;
        }
        // Copying just the changed rows is enough to leave drawn_ equal to picture for the next
        // comparison.
        std::copy(now.begin(), now.end(), drawn_.row(y).begin());
        // Floor and ceil take in frame rows touched in part: at scale 2.5 from origin 0, picture
        // row 1 spans 2.5 to 5 and flags frame rows 2 to 4.
        const int top = std::max(0, static_cast<int>(std::floor(view.frame_y(y))));
        const int bottom =
            std::min(frame.height(), static_cast<int>(std::ceil(view.frame_y(y + 1))));
        std::fill(rows_.begin() + std::min(top, frame.height()),
                  rows_.begin() + std::max(top, bottom), std::uint8_t{1});
    }
    DrawPicture(frame, view, picture, colours, rows_);
}

}  // namespace screen::detail
