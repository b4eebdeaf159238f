#include "watch_overlay.hpp"

#include <algorithm>
#include <cmath>
#include <numbers>

#include "frame_text.hpp"
#include "help_text.hpp"
#include "step_table_page.hpp"
#include "step_watch.hpp"

namespace screen::detail {
namespace {

// Orange is none of the sixteen colours, so the line shows over any pixel.
const RgbaPixel shape_colour = PackRgba(Rgb{0xFF, 0x8C, 0x00});
const RgbaPixel table_paper = PackRgba(Rgb{0x10, 0x10, 0x30});
const RgbaPixel table_ink = PackRgba(Rgb{0xE0, 0xE0, 0xE0});
const RgbaPixel title_ink = PackRgba(Rgb{0xFF, 0xFF, 0x80});
const RgbaPixel shown_paper = PackRgba(Rgb{0x40, 0x40, 0xA0});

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
    if (steps > LongestWalk) {
        return;
    }
    const int count = static_cast<int>(steps);
    for (int i = 0; i <= count; ++i) {
        const double t = count > 0 ? i / steps : 0;
        PlotInside(frame, area, x1 + t * (x2 - x1), y1 + t * (y2 - y1), colour);
    }
}

// How many characters fit across a width, less the margins the info line
// and the table leave.
std::size_t TextColumns(int width, const OverlayContext& context) {
    const int columns = width / (GlyphWidth * context.text_scale) - 4;
    return static_cast<std::size_t>(std::max(columns, 16));
}

// Items in lines that fit across the frame; beside the picture, in one line
// that the page wraps itself.
std::vector<std::string> WrapText(const std::vector<std::string>& items,
                                  const OverlayContext& context) {
    if (context.text_beside) {
        return WrapItems(items, std::string::npos);
    }
    return WrapItems(items, TextColumns(context.view.area.width, context));
}

// The comparison table of the routine calls drawn so far.
TextPanel ComparisonPanel(const std::vector<ComparisonRow>& rows) {
    TextPanel panel;
    panel.id = "comparison";
    panel.title = "How each call follows its ideal shape";
    panel.columns = ComparisonColumns();
    for (const auto& row : rows) {
        panel.rows.push_back(ComparisonCells(row));
    }
    return panel;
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
        const double rx = circle->radius * view.scale_x;
        const double ry = circle->radius * view.scale_y;
        // About one frame pixel of arc per chord.
        const int chords =
            std::clamp(static_cast<int>(
                           std::ceil(2 * std::numbers::pi * std::max(std::abs(rx), std::abs(ry)))),
                       8, 1 << 16);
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

bool WatchOverlay::handle(Control control) {
    switch (control) {
        case Control::TableView:
            table_ = !table_;
            page_offset_ = 0;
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

std::vector<std::string> WatchOverlay::help() const {
    return TableHelpLines();
}

std::vector<std::string> WatchOverlay::info_lines(const OverlayContext& context) const {
    const auto entry = log_.at(context.step);
    if (!entry) {
        return {};
    }
    return WrapText(InfoValues(registry_, *entry), context);
}

void WatchOverlay::draw(RgbaFrame& frame, const OverlayContext& context, OverlayLayer layer) {
    if (layer == OverlayLayer::Lens && context.lens) {
        DrawIdealShape(frame, *context.lens, log_.shape_of(context.step), shape_colour);
    } else if (layer == OverlayLayer::Top && table_ && !context.text_beside) {
        draw_table(frame, context);
    }
}

void WatchOverlay::follow_call(std::uint64_t step) {
    const auto call = log_.call_of(step);
    const std::uint64_t this_call = call.empty() ? 0 : call.front().step;
    if (this_call != paged_call_) {
        paged_call_ = this_call;
        page_offset_ = 0;
    }
}

std::vector<TextPanel> WatchOverlay::panels(const OverlayContext& context) {
    std::vector<TextPanel> panels;
    if (table_) {
        follow_call(context.step);
        const auto page = BuildTablePage(registry_, log_, context.step, PanelRows, page_offset_);
        TextPanel table;
        table.id = "table";
        if (page.pages == 0) {
            table.title =
                "Step " + std::to_string(context.step) + " belongs to no watched routine call";
        } else {
            page_offset_ = page.page - page.home_page;
            table.title = page.title + ", page " + std::to_string(page.page + 1) + " of " +
                          std::to_string(page.pages);
            table.lines = WrapText(page.inputs, context);
            table.lines.insert(table.lines.end(), page.figures.begin(), page.figures.end());
            table.columns = page.column_names;
            table.rows = page.cells;
            table.highlighted_row = page.shown_row;
        }
        panels.push_back(std::move(table));
    }
    if (const auto& rows = program_watch.comparison(); !rows.empty()) {
        panels.push_back(ComparisonPanel(rows));
    }
    return panels;
}

void WatchOverlay::draw_table(RgbaFrame& frame, const OverlayContext& context) {
    const int scale = context.text_scale;
    const int line_height = (context.font.height + 2) * scale;
    // The table leaves the bottom fifth of the frame to the picture and the
    // info lines.
    const FrameRect panel{0, 0, frame.width(), frame.height() * 4 / 5};
    FillFrameRect(frame, panel, table_paper);
    const int margin = GlyphWidth * scale;
    int y = scale;
    const auto write = [&](const std::string& text, RgbaPixel ink) {
        DrawFrameText(frame, context.font, margin, y, text, scale, ink, std::nullopt, panel);
        y += line_height;
    };

    follow_call(context.step);
    // The fixed values' lines are as many as on the page before.
    const int around = 5 + static_cast<int>(inputs_lines_);  // title, figures, blank, header
    const int rows = std::max(1, panel.height / line_height - around - 1);
    const auto page = BuildTablePage(registry_, log_, context.step, rows, page_offset_);
    const auto inputs = WrapItems(page.inputs, TextColumns(panel.width, context));
    inputs_lines_ = inputs.size();
    if (page.pages == 0) {
        write("Step " + std::to_string(context.step) + " belongs to no watched routine call.",
              title_ink);
        return;
    }
    // Paging past the first or last page does not pile up.
    page_offset_ = page.page - page.home_page;
    write(page.title + "   page " + std::to_string(page.page + 1) + " of " +
              std::to_string(page.pages),
          title_ink);
    for (const auto& line : inputs) {
        write(line, table_ink);
    }
    for (const auto& figures : page.figures) {
        write(figures, table_ink);
    }
    y += line_height;
    write(page.header, title_ink);
    for (std::size_t r = 0; r < page.rows.size(); ++r) {
        if (static_cast<int>(r) == page.shown_row) {
            FillFrameRect(frame, FrameRect{0, y, panel.width, line_height}, shown_paper);
        }
        write(page.rows[r], table_ink);
    }
}

}  // namespace screen::detail
