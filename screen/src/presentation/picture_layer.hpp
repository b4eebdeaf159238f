#pragma once

// The picture at the bottom of the frame, drawn again only where it has to
// be: where its pixels changed since they were last drawn, and where
// something was drawn over it (the info line, the magnifier, the help), so
// that a frame of a growing drawing costs the rows it grew by.

#include <cstdint>
#include <span>
#include <vector>

#include "framebuffer.hpp"
#include "magnifier.hpp"
#include "overlay.hpp"
#include "rgba_frame.hpp"

namespace screen::detail {

class PictureLayer {
  public:
    // Draws picture over the view's area of frame: every row when the
    // frame's size, the view or the colours are not those of the last
    // draw; otherwise the rows flagged in covered (drawn over since) and
    // those whose picture row differs from the one drawn last.
    void draw(RgbaFrame& frame, const PictureView& view, const Framebuffer& picture,
              const FrameColours& colours, std::span<const std::uint8_t> covered);

  private:
    [[nodiscard]] bool same_as_drawn(const RgbaFrame& frame, const PictureView& view,
                                     const Framebuffer& picture, const FrameColours& colours) const;

    bool drawn_once_ = false;
    int frame_width_ = 0;
    int frame_height_ = 0;
    PictureView view_;
    FrameColours colours_{};
    Framebuffer drawn_;               // the picture as last drawn
    std::vector<std::uint8_t> rows_;  // the frame rows to draw this time
};

}  // namespace screen::detail
