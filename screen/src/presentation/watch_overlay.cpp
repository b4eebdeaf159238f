/*
 * Turns a step number into what can be shown of the routine call around it: info values, a table
 * page, source lines, the bounds of the call and its passes, and the ideal shape over the lens.
 * The registry and the log are held by reference, so both must outlive the overlay. Controls only
 * flip flags and move a page offset; the next table_view builds the page and stores the offset
 * really reached. Step numbers and log indexes differ: extents hold indexes, and
 * entry_at(index).step leads back to a step.
 */
#include "watch_overlay.hpp"

#include <algorithm>
#include <cmath>
#include <numbers>

#include "frame_text.hpp"
#include "help_text.hpp"
#include "shape_comparison.hpp"
#include "step_watch.hpp"

namespace screen::detail {
namespace {

// Orange is none of the sixteen colours, so the line shows over any pixel.
const RgbaPixel shape_colour = PackRgba(Rgb{0xFF, 0x8C, 0x00});

// Floor, not a plain cast, which would round -0.5 to 0 and pull points from outside into the first
// column or row. Callers may pass points outside the area; they are dropped here.
void PlotInside(RgbaFrame& frame, const FrameRect& area, double x, double y, RgbaPixel colour) {
    const int px = static_cast<int>(std::floor(x));
    const int py = static_cast<int>(std::floor(y));
    if (area.contains(px, py)) {
        frame.set(px, py, colour);
    }
}

// From (x1, y1) to (x2, y2) in frame pixels, one point per frame pixel of
// the longer axis.
void FrameLine(RgbaFrame& frame, const FrameRect& area, double x1, double y1, double x2, double y2,
               RgbaPixel colour) {
    const double steps = std::ceil(std::max(std::abs(x2 - x1), std::abs(y2 - y1)));
    // A segment far outside the lens is not walked pixel by pixel.
    constexpr double LongestWalk = 1 << 16;
    // Tested before the conversion to int, which is undefined for a double too large for it.
    if (steps > LongestWalk) {
        return;
    }
    const int count = static_cast<int>(steps);
    for (int i = 0; i <= count; ++i) {
        // When both ends coincide, steps is 0 and the division would give no number; t = 0 plots
        // the single point. From (0, 0) to (10, 4) there are 10 steps and 11 points, y growing by
        // 0.4 each.
        const double t = count > 0 ? i / steps : 0;
        PlotInside(frame, area, x1 + t * (x2 - x1), y1 + t * (y2 - y1), colour);
    }
}

// How many characters fit across a width, less the margins the info line
// and the table leave.
std::size_t TextColumns(int width, const OverlayContext& context) {
    // A width of 50 glyphs gives 46 columns; one of 18 gives 14, raised to 16. The lower bound
    // also keeps a negative count from becoming a huge unsigned one.
    const int columns = width / (GlyphWidth * context.text_scale) - 4;
    return static_cast<std::size_t>(std::max(columns, 16));
}

}  // namespace

void DrawIdealShape(RgbaFrame& frame, const PictureView& view, const Shape& shape,
                    RgbaPixel colour) {
    if (const auto* segment = std::get_if<SegmentShape>(&shape)) {
        FrameLine(frame, view.area, view.frame_x(segment->x1 + 0.5),
                  view.frame_y(segment->y1 + 0.5), view.frame_x(segment->x2 + 0.5),
                  view.frame_y(segment->y2 + 0.5), colour);
    } else if (const auto* circle = std::get_if<CircleShape>(&shape)) {
        const double cx = view.frame_x(circle->centre_x + 0.5);
        const double cy = view.frame_y(circle->centre_y + 0.5);
        // The two scales may differ, so the circle can come out as an ellipse in frame pixels.
        const double rx = circle->radius * view.scale_x;
        const double ry = circle->radius * view.scale_y;
        // About one frame pixel of arc per chord.
        const int chords =
            std::clamp(static_cast<int>(
                           std::ceil(2 * std::numbers::pi * std::max(std::abs(rx), std::abs(ry)))),
                       8, 1 << 16);
        // The walk starts at angle 0, and the last chord ends at a full turn, which closes the
        // outline. A radius of 10 frame pixels gives 63 chords; a radius of 1 would give 7 and is
        // raised to 8.
        double px = cx + rx;
        double py = cy;
        for (int i = 1; i <= chords; ++i) {
            const double angle = 2 * std::numbers::pi * i / chords;
            const double x = cx + rx * std::cos(angle);
            const double y = cy + ry * std::sin(angle);
            FrameLine(frame, view.area, px, py, x, y, colour);
            px = x;
            py = y;
        }
    }
}

WatchOverlay::WatchOverlay(const WatchRegistry& registry, const WatchLog& log)
    : registry_(registry), log_(log) {}

// Returns whether the control was acted on: the paging controls count only while the table is on.
bool WatchOverlay::handle(Control control) {
    switch (control) {
        case Control::TableView:
            table_ = !table_;
            page_offset_ = 0;
            return true;
        case Control::SourcePanel:
            source_ = !source_;
            return true;
        case Control::TablePageUp:
            if (table_) {
                --page_offset_;
            }
            return table_;
        case Control::TablePageDown:
            if (table_) {
                ++page_offset_;
            }
            return table_;
        default:
            return false;
    }
}

std::vector<TextPanel> WatchOverlay::panels(const OverlayContext& /*context*/) {
    const auto& rows = program_watch.comparison();
    // With no call compared yet there is no panel at all, rather than a heading over an empty
    // table.
    if (rows.empty()) {
        return {};
    }
    TextPanel panel;
    panel.id = "comparison";
    panel.title = "How each call follows its ideal shape";
    panel.columns = ComparisonColumns();
    for (const auto& row : rows) {
        panel.rows.push_back(ComparisonCells(row));
    }
    return {std::move(panel)};
}

std::vector<std::string> WatchOverlay::help() const {
    return TableHelpLines();
}

// Unless the text goes beside the picture, a column count given by the context wins; only without
// one is it worked out from the view's width.
std::vector<std::string> WatchOverlay::info_lines(const OverlayContext& context) const {
    const auto entry = log_.at(context.step);
    if (!entry) {
        return {};
    }
    // Beside the picture, in one line that the page wraps itself.
    const std::size_t columns = context.text_beside ? std::string::npos
                                : context.info_columns > 0
                                    ? context.info_columns
                                    : TextColumns(context.view.area.width, context);
    return WrapItems(InfoValues(registry_, *entry), columns);
}

void WatchOverlay::draw(RgbaFrame& frame, const OverlayContext& context, OverlayLayer layer) {
    if (layer == OverlayLayer::Lens && context.lens) {
        DrawIdealShape(frame, *context.lens, log_.shape_of(context.step), shape_colour);
    }
}

std::optional<TableView> WatchOverlay::table_view(std::uint64_t step, int rows_per_page) const {
    if (!table_) {
        return std::nullopt;
    }
    // The offset is relative to the page of the shown step, so it means nothing once the step
    // changes. Asking for another step therefore resets the paging, even though the method is
    // const.
    if (step != paged_at_) {
        paged_at_ = step;
        page_offset_ = 0;
    }
    TableView view;
    // A step of no routine (a caption, a wait) shows the call drawn last.
    const std::uint64_t anchor = log_.latest_at_or_before(step).value_or(step);
    view.page = BuildTablePage(registry_, log_, anchor, std::max(1, rows_per_page), page_offset_);
    // The table is then that of an earlier call, so the title says so and no row is highlighted as
    // the shown step's.
    if (anchor != step && view.page.pages > 0) {
        view.page.title += " (drawn before this step)";
        view.page.shown_row = -1;
    }
    // With home page 2 and an offset of 9, a page built as number 4 stores an offset of 2, so one
    // page up goes to page 3 at once.
    if (view.page.pages > 0) {
        // Paging past the first or last page does not pile up.
        page_offset_ = view.page.page - view.page.home_page;
    }
    return view;
}

std::optional<SourceView> WatchOverlay::source_view(std::uint64_t step, std::size_t lines) const {
    if (!source_) {
        return std::nullopt;
    }
    // The same fallback as in table_view, so that table and source speak of the same call.
    const std::uint64_t anchor = log_.latest_at_or_before(step).value_or(step);
    return BuildSourceView(registry_, log_, anchor, std::max<std::size_t>(lines, 1));
}

std::optional<WatchOverlay::CallSteps> WatchOverlay::call_steps(std::uint64_t step) const {
    const auto extent = log_.extent_of(step);
    if (!extent) {
        return std::nullopt;
    }
    // The extent's end is one past the call's last entry, hence the 1 taken off.
    return CallSteps{log_.entry_at(extent->first).step, log_.entry_at(extent->end - 1).step};
}

std::optional<WatchOverlay::PassOf> WatchOverlay::pass_of(std::uint64_t step) const {
    const auto extent = log_.extent_of(step);
    if (!extent) {
        return std::nullopt;
    }
    const auto entry = log_.entry_at(extent->index);
    const auto& routine = registry_.routines()[static_cast<std::size_t>(entry.owner.routine)];
    if (!routine.pass) {
        return std::nullopt;
    }
    // The routine's pass index counts from after the inputs: with 4 inputs and pass 1, the value
    // is at index 5. The call's first step is included so that equal values in two calls do not
    // compare as one pass.
    return PassOf{log_.entry_at(extent->first).step,
                  entry.values[routine.inputs.size() + *routine.pass]};
}

// For a call whose entries 10 to 14 have pass values 1, 1, 2, 2, 3: forward from 11 gives entry
// 12, back from 13 gives 12, and back from 12 gives 10. Without a call or a pass variable the
// target is empty.
WatchOverlay::PassTarget WatchOverlay::pass_target(std::uint64_t step, bool forward) const {
    const auto extent = log_.extent_of(step);
    const auto pass = pass_of(step);
    if (!extent || !pass) {
        return {};
    }
    const auto pass_at = [&](std::size_t index) { return pass_of(log_.entry_at(index).step); };
    if (forward) {
        for (std::size_t i = extent->index + 1; i < extent->end; ++i) {
            if (pass_at(i) != pass) {
                return {log_.entry_at(i).step, false};
            }
        }
        // The call's last kept step is the latest: the program may go on
        // with this pass.
        return {std::nullopt, extent->end == log_.size()};
    }
    // Back: the start of this pass, or from there the start of the one before.
    std::size_t first = extent->index;
    while (first > extent->first && pass_at(first - 1) == pass) {
        --first;
    }
    // Nothing moved, so the step already begins its pass: go to the last entry of the pass before,
    // then down to its start. At the call's first entry there is no earlier pass, and the step
    // itself is the answer.
    if (first == extent->index && first > extent->first) {
        const auto before = pass_at(first - 1);
        --first;
        while (first > extent->first && pass_at(first - 1) == before) {
            --first;
        }
    }
    return {log_.entry_at(first).step, false};
}

}  // namespace screen::detail
