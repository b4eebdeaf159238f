#pragma once

// Drawing the picture into the frame, whole and under the magnifier's lens.

#include <array>
#include <cstdint>
#include <span>

#include "framebuffer.hpp"
#include "overlay.hpp"
#include "rgba_frame.hpp"
#include "timeline.hpp"

namespace screen::detail {

using FrameColours = std::array<RgbaPixel, ColourCount>;

// The whole picture over the view's area, nearest pixel (the backend asks
// for frames a whole multiple of the picture, so every pixel is as large);
// with only_rows, only the frame rows flagged there.
void DrawPicture(RgbaFrame& frame, const PictureView& view, const Framebuffer& picture,
                 const FrameColours& colours, std::span<const std::uint8_t> only_rows = {});

// The lens: two fifths of the frame each way, centred on the pointer (kept
// inside the frame), the pointed pixel at its centre, each picture pixel
// zoom times as large as in the whole view, so pixels keep their shape.
PictureView LensView(const PictureView& whole, int pointer_x, int pointer_y, int zoom);

// The lens following a step: of the same size, the picture point (x, y)
// at its centre, and placed in the corner of the whole view that keeps
// it off the step's box (frame pixels), the farthest from the step where
// more than one does.
PictureView LensOnStep(const PictureView& whole, double x, double y, const FrameRect& step,
                       int zoom);

// Inside the lens: the pixels; a grid between them once they are large; the
// column and row numbers along the top and left once there is room; and
// the pixels of the shown step outlined.
void DrawLens(RgbaFrame& frame, const PictureView& lens, const Framebuffer& picture,
              const FrameColours& colours, std::span<const PixelChange> step_pixels,
              const BitmapFont& font, int text_scale);

}  // namespace screen::detail
