#pragma once

// What the window shows of the watched values: the current step's values
// for the info line, and the table view, a lab sheet of the current
// routine call's steps, a page at a time, with the comparison figures of
// the call as far as it is drawn.

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "watch_log.hpp"
#include "watch_registry.hpp"

namespace screen::detail {

// "StepLine#1", "StepX=121", "Slope=-22.5", "Intercept=2750",
// "exact_y=27.5": the routine call and its working values, Reals to
// thirteen significant digits.
std::vector<std::string> InfoValues(const WatchRegistry& registry, const WatchLog::Entry& entry);

// The items in lines of at most columns characters, a blank between two
// items; an item longer than a line has one of its own.
std::vector<std::string> WrapItems(const std::vector<std::string>& items, std::size_t columns);

struct TablePage {
    std::string title;  // the routine call and its ideal shape
    // The inputs, and the working values that stay the same through the
    // call: "StepX1=110", … "StepY2=125", "Slope=0.2", "Intercept=93".
    std::vector<std::string> inputs;
    std::string header;  // the column names
    std::vector<std::string> rows;
    // The same, a cell each, for a table that lays itself out (the page's).
    std::vector<std::string> column_names;
    std::vector<std::vector<std::string>> cells;
    std::vector<std::uint64_t> row_steps;  // the step of each row
    int shown_row = -1;                    // the row of the step shown, if it is on this page
    int page = 0;                          // 0-based
    int home_page = 0;                     // the page holding the step shown
    int pages = 0;
    // The comparison figures of the steps up to the one shown: the counts,
    // then the distances, each a short item ("gaps 2") for the lines to
    // hold as many as fit.
    std::vector<std::string> counts;
    std::vector<std::string> distances;
    // The step the call begins with, and its last step kept.
    std::uint64_t first_step = 0;
    std::uint64_t last_step = 0;
};

// The page of the table of the call that step belongs to; page_offset
// moves from the page holding the step (clamped to the pages there are).
// Empty (pages 0) when the step belongs to no routine call.
TablePage BuildTablePage(const WatchRegistry& registry, const WatchLog& log, std::uint64_t step,
                         int rows_per_page, int page_offset);

}  // namespace screen::detail
