/*
 * Turns the logged steps of a routine call into text: a single line for one step, or a page of a
 * table. BuildTablePage formats the whole call first, then measures the columns, and only then
 * cuts out the page, so the widths stay the same from page to page. The comparison figures stop at
 * the chosen step, although the table's rows go on past it. Both functions rely on an entry's
 * values holding the routine's inputs first and its working values after them.
 */
#include "step_table_page.hpp"

#include <algorithm>
#include <cmath>
#include <cstdio>

#include "watched_values.hpp"

namespace screen::detail {
namespace {

std::string ShortNumber(Real value, bool integer) {
    if (integer) {
        return FormatWatchedNumber(value, true);
    }
    // Six significant digits at most: 27.5 stays "27.5", while 1234567 becomes "1.23457e+06", well
    // within the 32 bytes.
    char text[32];
    static_cast<void>(std::snprintf(text, sizeof text, "%.6g", value));
    return text;
}

std::string PadLeft(const std::string& text, std::size_t width) {
    return text.size() >= width ? text : std::string(width - text.size(), ' ') + text;
}

}  // namespace

// The entry must belong to a routine, because its routine number is used as an index unchecked.
// With four inputs, the first working value is read from entry.values[4].
std::string InfoValues(const WatchRegistry& registry, const WatchLog::Entry& entry) {
    const auto& routine = registry.routines()[static_cast<std::size_t>(entry.owner.routine)];
    std::string text = std::string(routine.name) + "#" + std::to_string(entry.owner.call);
    for (std::size_t i = 0; i < routine.working.size(); ++i) {
        const auto& value = registry.values()[routine.working[i]];
        text += " ";
        text += value.name();
        text += "=";
        text += ShortNumber(entry.values[routine.inputs.size() + i], value.is_integer());
    }
    return text;
}

TablePage BuildTablePage(const WatchRegistry& registry, const WatchLog& log, std::uint64_t step,
                         int rows_per_page, int page_offset) {
    TablePage page;
    const auto call = log.call_of(step);
    // Returning here also keeps call.front() and the division by rows_per_page below valid.
    if (call.empty() || rows_per_page < 1) {
        return page;
    }
    const auto& first = call.front();
    const auto& routine = registry.routines()[static_cast<std::size_t>(first.owner.routine)];
    const Shape shape = log.shape_of(step);
    page.title = std::string(routine.name) + " call " + std::to_string(first.owner.call) + ": " +
                 DescribeShape(shape);
    for (std::size_t i = 0; i < routine.inputs.size(); ++i) {
        const auto& value = registry.values()[routine.inputs[i]];
        page.inputs += (i == 0 ? "" : " ") + std::string(value.name()) + "=" +
                       ShortNumber(first.values[i], value.is_integer());
    }

    // The columns: step, x, y, colour, then the working values, each as
    // wide as its widest entry.
    std::vector<std::string> names{"step", "x", "y", "c"};
    for (const std::size_t index : routine.working) {
        names.emplace_back(registry.values()[index].name());
    }
    std::vector<std::vector<std::string>> cells;
    std::vector<Pixel> drawn_so_far;
    std::size_t shown = 0;
    for (std::size_t r = 0; r < call.size(); ++r) {
        const auto& entry = call[r];
        std::vector<std::string> row{std::to_string(entry.step)};
        if (entry.pixel) {
            row.push_back(std::to_string(entry.pixel->x));
            row.push_back(std::to_string(entry.pixel->y));
        } else {
            // Two empty fields for x and y, so that the colour and the working values stay under
            // their own headings.
            row.insert(row.end(), {"", ""});
        }
        row.emplace_back(entry.pixel ? std::to_string(entry.pixel->colour) : "");
        for (std::size_t i = 0; i < routine.working.size(); ++i) {
            row.push_back(ShortNumber(entry.values[routine.inputs.size() + i],
                                      registry.values()[routine.working[i]].is_integer()));
        }
        cells.push_back(std::move(row));
        if (entry.step <= step) {
            // Ends as the index of the last row whose step is not past the chosen one; later rows
            // are still listed but add no pixel to the figures.
            shown = r;
            if (entry.pixel) {
                drawn_so_far.push_back(Pixel{entry.pixel->x, entry.pixel->y});
            }
        }
    }
    std::vector<std::size_t> widths(names.size());
    for (std::size_t c = 0; c < names.size(); ++c) {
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

    const auto per_page = static_cast<std::size_t>(rows_per_page);
    // Rounded up: 45 steps at 20 a page make (45 + 19) / 20 = 3 pages. If the step shown is at
    // index 27, its home page is 1; an offset of 5 asks for page 6 and is clamped to 2, which
    // holds indexes 40 to 44 and leaves shown_row at -1.
    page.pages = static_cast<int>((call.size() + per_page - 1) / per_page);
    page.home_page = static_cast<int>(shown / per_page);
    page.page = std::clamp(page.home_page + page_offset, 0, page.pages - 1);
    const std::size_t begin = static_cast<std::size_t>(page.page) * per_page;
    for (std::size_t r = begin; r < std::min(call.size(), begin + per_page); ++r) {
        if (r == shown) {
            page.shown_row = static_cast<int>(r - begin);
        }
        page.rows.push_back(line(cells[r]));
    }

    const auto figures = CompareWithShape(drawn_so_far, shape);
    page.figures = {
        "drawn " + std::to_string(figures.drawn) + "  distinct " +
            std::to_string(figures.distinct) + "  gaps " + std::to_string(figures.gaps) +
            "  drawn more than once " + std::to_string(figures.pixels_set_again) +
            "  on a set pixel " + std::to_string(figures.points_on_set),
        "distance from the ideal shape: largest " + FormatDistance(figures.largest_distance) +
            "  mean " + FormatDistance(figures.mean_distance)};
    return page;
}

}  // namespace screen::detail
