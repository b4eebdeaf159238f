#pragma once

// The watched routines in the window and on the page: the shown step's
// values above the info line; the table view (F9), a lab sheet of the shown
// step's routine call with the call's comparison figures, paged with
// PageUp and PageDown, its shown row on the page whenever the step moves;
// the source panel (Shift+F9), the routine's own lines with the one that
// made the step marked; the routine call's extent and passes, for the
// presenter's steps by call and by pass; and the ideal shape the call
// approximates, drawn thinly over the magnifier's pixels (only there:
// never on the picture, in a snapshot or a recording).
//
// It keeps the views' state (shown or not, the page moved to) and gives
// what they show as plain data (TableView, SourceView): the window draws
// them, a page can render them as they are.

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "overlay.hpp"
#include "source_listing.hpp"
#include "step_table_page.hpp"
#include "watch_log.hpp"
#include "watch_registry.hpp"

namespace screen::detail {

// The table view of the shown step's routine call.
struct TableView {
    TablePage page;  // title, fixed values, figures, header, rows and the shown one, pages
    // The step number being typed after g (Enter goes there), if it is.
    std::optional<std::string> go_to;
};

class WatchOverlay final : public Overlay {
  public:
    WatchOverlay(const WatchRegistry& registry, const WatchLog& log);

    void draw(RgbaFrame& frame, const OverlayContext& context, OverlayLayer layer) override;
    bool handle(Control control) override;
    [[nodiscard]] std::vector<std::string> help() const override;
    [[nodiscard]] std::vector<std::string> info_lines(const OverlayContext& context) const override;
    // Beside the picture, the comparison of every call drawn so far.
    [[nodiscard]] std::vector<TextPanel> panels(const OverlayContext& context) override;

    [[nodiscard]] bool table_shown() const { return table_; }
    [[nodiscard]] bool source_shown() const { return source_; }

    // The table of step's call, rows_per_page rows a page; nullopt while
    // the table is hidden. The page paged to holds until the shown step
    // moves: then it is the page holding the step again.
    [[nodiscard]] std::optional<TableView> table_view(std::uint64_t step, int rows_per_page) const;
    // The source panel of step in at most lines lines; nullopt while hidden
    // or for a step of no routine.
    [[nodiscard]] std::optional<SourceView> source_view(std::uint64_t step,
                                                        std::size_t lines) const;

    // The ideal shape of step's call, for the lecture's zoom.
    [[nodiscard]] Shape shape_of(std::uint64_t step) const { return log_.shape_of(step); }
    // The first and last kept steps of step's routine call.
    struct CallSteps {
        std::uint64_t first = 0;
        std::uint64_t last = 0;
    };
    [[nodiscard]] std::optional<CallSteps> call_steps(std::uint64_t step) const;
    // The pass of the routine's loop step is in: its call's first step and
    // the pass variable's value; nullopt for a routine naming none.
    struct PassOf {
        std::uint64_t call = 0;
        Real value = 0;
        friend bool operator==(const PassOf&, const PassOf&) = default;
    };
    [[nodiscard]] std::optional<PassOf> pass_of(std::uint64_t step) const;
    // Where the next (forward) or this or the previous (back) pass of step's
    // call begins among the kept steps. Forward past the kept steps of a call
    // still being drawn is nullopt with more_to_come set.
    struct PassTarget {
        std::optional<std::uint64_t> step;
        bool more_to_come = false;
    };
    [[nodiscard]] PassTarget pass_target(std::uint64_t step, bool forward) const;

  private:
    const WatchRegistry& registry_;
    const WatchLog& log_;
    bool table_ = false;
    bool source_ = false;
    // PageUp and PageDown move the page from the shown step's, until the
    // shown step moves.
    mutable int page_offset_ = 0;
    mutable std::uint64_t paged_at_ = 0;
};

// The ideal shape over a lens: pixel (i, j) covers frame x from
// view.frame_x(i) to view.frame_x(i + 1), so a pixel's centre, where the
// shape is measured from, is at i + 0.5. One frame pixel wide, inside the
// view's area only.
void DrawIdealShape(RgbaFrame& frame, const PictureView& view, const Shape& shape,
                    RgbaPixel colour);

}  // namespace screen::detail
