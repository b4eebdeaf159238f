/*
 * Turns the logged values of watched routine calls into text for the window: name=value items,
 * those items packed into lines, and one page of a call's table. BuildTablePage finds the call
 * around a step, splits its values into fixed ones and columns, writes out the wanted page, and
 * compares the pixels drawn up to that step with the ideal shape. The registry and the log are
 * only read. A log entry holds its values as the routine's inputs followed by its working values,
 * and the index arithmetic here depends on that order.
 */
#include "step_table_page.hpp"

#include <algorithm>
#include <cmath>
#include <cstdio>

#include "shape_comparison.hpp"
#include "watched_values.hpp"

namespace screen::detail {
namespace {

std::string ScreenNumber(Real value, bool integer) {
    if (integer) {
        return FormatWatchedNumber(value, true);
    }
    char text[32];
    // Thirteen digits tell ParamCircle's last Angle, 251.1999999999, from
    // its AngleLimit, 251.2, where fewer would show both as 251.2.
    static_cast<void>(std::snprintf(text, sizeof text, "%.13g", value));
    return text;
}

std::string PadLeft(const std::string& text, std::size_t width) {
    // Text already as wide as the field is returned whole, and the test keeps the unsigned
    // subtraction from wrapping round.
    return text.size() >= width ? text : std::string(width - text.size(), ' ') + text;
}

}  // namespace

std::vector<std::string> InfoValues(const WatchRegistry& registry, const WatchLog::Entry& entry) {
    // The routine number is used as an index without a check, so the entry must belong to a
    // routine call.
    const auto& routine = registry.routines()[static_cast<std::size_t>(entry.owner.routine)];
    std::vector<std::string> items{std::string(routine.name) + "#" +
                                   std::to_string(entry.owner.call)};
    for (std::size_t i = 0; i < routine.working.size(); ++i) {
        const auto& value = registry.values()[routine.working[i]];
        items.push_back(std::string(value.name()) + "=" +
                        ScreenNumber(entry.values[routine.inputs.size() + i], value.is_integer()));
    }
    return items;
}

std::vector<std::string> WrapItems(const std::vector<std::string>& items, std::size_t columns) {
    std::vector<std::string> lines;
    for (const auto& item : items) {
        // The extra 1 is the blank between items. With 10 columns, "gaps 2" and "x=1" make 6 + 1 +
        // 3 = 10 and share a line; one more character would start a new one. An item that opens a
        // line is not measured, so an overlong one is kept whole.
        if (!lines.empty() && lines.back().size() + 1 + item.size() <= columns) {
            lines.back() += " " + item;
        } else {
            lines.push_back(item);
        }
    }
    return lines;
}

TablePage BuildTablePage(const WatchRegistry& registry, const WatchLog& log, std::uint64_t step,
                         int rows_per_page, int page_offset) {
    TablePage page;
    const auto extent = log.extent_of(step);
    // A page size of 0 would divide by zero further down, so sizes below 1 give the same empty
    // page as a step outside a call.
    if (!extent || rows_per_page < 1) {
        return page;
    }
    const auto first = log.entry_at(extent->first);
    const auto& routine = registry.routines()[static_cast<std::size_t>(first.owner.routine)];
    const Shape shape = log.shape_of(step);
    page.title = std::string(routine.name) + " call " + std::to_string(first.owner.call) + ": " +
                 DescribeShape(shape);
    const auto write_fixed = [&](std::size_t index, Real value) {
        const auto& watched = registry.values()[index];
        page.inputs.push_back(std::string(watched.name()) + "=" +
                              ScreenNumber(value, watched.is_integer()));
    };
    for (std::size_t i = 0; i < routine.inputs.size(); ++i) {
        write_fixed(routine.inputs[i], first.values[i]);
    }
    // A working value that stays the same through the call (StepLine's
    // Slope) is written once, beside the inputs, and gets no column.
    std::vector<std::size_t> columns;  // into routine.working
    for (std::size_t i = 0; i < routine.working.size(); ++i) {
        const std::size_t at = routine.inputs.size() + i;
        // The whole call is searched, not just the page, so that paging back and forth keeps the
        // same columns. The search ends at the first difference.
        bool fixed = true;
        for (std::size_t r = extent->first + 1; fixed && r < extent->end; ++r) {
            fixed = log.entry_at(r).values[at] == first.values[at];
        }
        // A call of one step has shown no constancy yet, so its working values stay columns.
        if (fixed && extent->end - extent->first > 1) {
            write_fixed(routine.working[i], first.values[at]);
        } else {
            columns.push_back(i);
        }
    }

    // Only the page's rows are written out: the parametric circle's one
    // call has 25,121 steps.
    const auto per_page = static_cast<std::size_t>(rows_per_page);
    const std::size_t steps = extent->end - extent->first;
    const std::size_t shown = extent->index - extent->first;
    // Rounds up: 25 steps at 10 a page give (25 + 9) / 10 = 3 pages. If the step shown is at 12 in
    // the call, its home page is 12 / 10 = 1, rows 10 to 19, and an offset of 5 is clamped to page
    // 2, rows 20 to 24.
    page.pages = static_cast<int>((steps + per_page - 1) / per_page);
    page.home_page = static_cast<int>(shown / per_page);
    page.page = std::clamp(page.home_page + page_offset, 0, page.pages - 1);
    const std::size_t begin = static_cast<std::size_t>(page.page) * per_page;
    const std::size_t end = std::min(steps, begin + per_page);

    // The columns: step, x, y, colour, a walk's move, then the working
    // values, each as wide as its widest entry on the page.
    std::vector<std::string> names{"step", "x", "y", "c"};
    const bool moves = routine.walk.has_value();
    if (moves) {
        names.emplace_back("move");
    }
    for (const std::size_t i : columns) {
        names.emplace_back(registry.values()[routine.working[i]].name());
    }
    std::vector<std::vector<std::string>> cells;
    for (std::size_t r = begin; r < end; ++r) {
        const auto entry = log.entry_at(extent->first + r);
        std::vector<std::string> row{std::to_string(entry.step)};
        for (const int number : {entry.pixel ? entry.pixel->x : 0, entry.pixel ? entry.pixel->y : 0,
                                 entry.pixel ? entry.pixel->colour : 0}) {
            row.push_back(entry.pixel ? std::to_string(number) : std::string{});
        }
        if (moves) {
            row.push_back(entry.move != 0 ? std::string(1, entry.move) : std::string{});
        }
        page.row_steps.push_back(entry.step);
        for (const std::size_t i : columns) {
            row.push_back(ScreenNumber(entry.values[routine.inputs.size() + i],
                                       registry.values()[routine.working[i]].is_integer()));
        }
        cells.push_back(std::move(row));
        // Both numbers count from the call's first step, so on a page other than the home page
        // nothing matches and shown_row stays -1.
        if (r == shown) {
            page.shown_row = static_cast<int>(r - begin);
        }
    }
    std::vector<std::size_t> widths(names.size());
    for (std::size_t c = 0; c < names.size(); ++c) {
        // Each row has as many cells as there are names, which row[c] relies on: a column added to
        // names needs its cell in the row code above.
        widths[c] = names[c].size();
        for (const auto& row : cells) {
            widths[c] = std::max(widths[c], row[c].size());
        }
    }
    const auto line = [&](const std::vector<std::string>& fields) {
        std::string text;
        for (std::size_t c = 0; c < fields.size(); ++c) {
            text += (c == 0 ? "" : " ") + PadLeft(fields[c], widths[c]);
        }
        return text;
    };
    page.header = line(names);
    for (const auto& row : cells) {
        page.rows.push_back(line(row));
    }
    page.column_names = std::move(names);
    page.cells = std::move(cells);

    page.first_step = first.step;
    page.last_step = log.entry_at(extent->end - 1).step;

    std::vector<Pixel> drawn_so_far;
    int on_lit = 0;
    // Runs from the call's first step through the one shown, whatever page is displayed, so the
    // figures do not change with paging.
    for (std::size_t i = extent->first; i <= extent->index; ++i) {
        const auto entry = log.entry_at(i);
        if (entry.pixel) {
            drawn_so_far.push_back(Pixel{entry.pixel->x, entry.pixel->y});
            // Counted here because the list given to CompareWithShape carries positions only, not
            // what was lit before.
            on_lit += entry.on_lit ? 1 : 0;
        }
    }
    const auto figures = CompareWithShape(drawn_so_far, shape);
    page.counts = {"drawn " + std::to_string(figures.drawn),
                   "distinct " + std::to_string(figures.distinct),
                   "gaps " + std::to_string(figures.gaps),
                   "drawn more than once " + std::to_string(figures.pixels_set_again),
                   "on a pixel this call set " + std::to_string(figures.points_on_set),
                   "on a pixel already lit " + std::to_string(on_lit)};
    page.distances = {"distance from the ideal shape",
                      "in pixel widths:", "largest " + FormatDistance(figures.largest_distance),
                      "mean " + FormatDistance(figures.mean_distance)};
    return page;
}

}  // namespace screen::detail
