#pragma once

// Extra views drawn by the presentation layer without changing it: an
// overlay is handed the frame at three layers and may take the controls the
// layer does not use itself (TableView).

#include <cstddef>
#include <optional>
#include <string>
#include <vector>

#include "driver_file.hpp"
#include "framebuffer.hpp"
#include "input_event.hpp"
#include "palette.hpp"
#include "rgba_frame.hpp"
#include "text_view.hpp"
#include "timeline.hpp"

namespace screen::detail {

// How picture pixels lie on the frame in one view: picture pixel (i, j)
// covers frame x from frame_x(i) to frame_x(i + 1), and so on; a point of
// the picture plane (an ideal circle's centre at x + 0.5) maps the same way.
struct PictureView {
    FrameRect area;  // the part of the frame the view covers; draw only inside
    double origin_x = 0;
    double origin_y = 0;
    double scale_x = 1;  // frame pixels per picture pixel
    double scale_y = 1;

    [[nodiscard]] double frame_x(double picture_x) const { return origin_x + picture_x * scale_x; }
    [[nodiscard]] double frame_y(double picture_y) const { return origin_y + picture_y * scale_y; }
    [[nodiscard]] double picture_x(double frame_x) const { return (frame_x - origin_x) / scale_x; }
    [[nodiscard]] double picture_y(double frame_y) const { return (frame_y - origin_y) / scale_y; }
};

enum class OverlayLayer {
    Picture,  // over the whole picture, under the magnifier
    Lens,     // inside the magnifier, over its pixels and grid
    Top,      // over everything but the info line and the help
};

struct OverlayContext {
    const Timeline& timeline;
    const Framebuffer& picture;  // as shown: live, or rebuilt from the history
    const Palette& palette;
    StepNumber step = 0;  // the step shown (0: none yet)
    bool live = true;     // following the program, not looking back
    PictureView view;     // the whole picture
    std::optional<PictureView> lens;
    const BitmapFont& font;  // the 8x8 glyphs; DrawFrameText writes with them
    int text_scale = 1;      // how many frame pixels a glyph pixel is
    // The characters an info line holds across the frame (0: as the view's
    // width and text_scale say).
    std::size_t info_columns = 0;
    // The backend shows the text beside the picture (panels()): draw none
    // of it into the frame.
    bool text_beside = false;
};

class Overlay {
  public:
    Overlay() = default;
    Overlay(const Overlay&) = delete;
    Overlay& operator=(const Overlay&) = delete;
    Overlay(Overlay&&) = delete;
    Overlay& operator=(Overlay&&) = delete;
    virtual ~Overlay() = default;

    virtual void draw(RgbaFrame& frame, const OverlayContext& context, OverlayLayer layer) = 0;
    // A control the presentation layer leaves alone; true if this overlay
    // took it (the frame is then drawn again).
    virtual bool handle(Control /*control*/) { return false; }
    // Lines for the F1 help, one per key this overlay answers.
    [[nodiscard]] virtual std::vector<std::string> help() const { return {}; }
    // Lines shown above the info line while it is shown, about the step
    // shown; none by default.
    [[nodiscard]] virtual std::vector<std::string> info_lines(
        const OverlayContext& /*context*/) const {
        return {};
    }
    // The text this overlay shows, as panels for a backend that shows text
    // beside the picture; none by default.
    [[nodiscard]] virtual std::vector<TextPanel> panels(const OverlayContext& /*context*/) {
        return {};
    }
};

}  // namespace screen::detail
