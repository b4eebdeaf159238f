#pragma once

// The watched routines in the window: the shown step's values above the
// info line; the table view (F9), a lab sheet of the shown step's routine
// call with the call's comparison figures, paged with PageUp and PageDown;
// and the ideal shape the call approximates, drawn thinly over the
// magnifier's pixels (only there: never on the picture, in a snapshot or a
// recording).

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "overlay.hpp"
#include "watch_log.hpp"
#include "watch_registry.hpp"

namespace screen::detail {

class WatchOverlay final : public Overlay {
  public:
    WatchOverlay(const WatchRegistry& registry, const WatchLog& log);

    void draw(RgbaFrame& frame, const OverlayContext& context, OverlayLayer layer) override;
    bool handle(Control control) override;
    [[nodiscard]] std::vector<std::string> help() const override;
    [[nodiscard]] std::vector<std::string> info_lines(const OverlayContext& context) const override;
    [[nodiscard]] std::vector<TextPanel> panels(const OverlayContext& context) override;

    [[nodiscard]] bool table_shown() const { return table_; }

    // The table view as text beside the picture shows this many rows a page.
    static constexpr int PanelRows = 16;

  private:
    void draw_table(RgbaFrame& frame, const OverlayContext& context);
    // The page's table when the call shown changed: paged from its step again.
    void follow_call(std::uint64_t step);

    const WatchRegistry& registry_;
    const WatchLog& log_;
    bool table_ = false;
    int page_offset_ = 0;
    std::size_t inputs_lines_ = 1;  // of the page drawn last
    std::uint64_t paged_call_ = 0;  // the call page_offset_ was set in (its first step)
};

// The ideal shape over a lens: pixel (i, j) covers frame x from
// view.frame_x(i) to view.frame_x(i + 1), so a pixel's centre, where the
// shape is measured from, is at i + 0.5. One frame pixel wide, inside the
// view's area only.
void DrawIdealShape(RgbaFrame& frame, const PictureView& view, const Shape& shape,
                    RgbaPixel colour);

}  // namespace screen::detail
