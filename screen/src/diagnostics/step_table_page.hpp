#pragma once

// What the window shows of the watched values: the current step's values
// for the info line, and the table view, a lab sheet of the current
// routine call's steps, a page at a time, with the comparison figures of
// the call as far as it is drawn.

#include <cstdint>
#include <string>
#include <vector>

#include "watch_log.hpp"
#include "watch_registry.hpp"

namespace screen::detail {

// "StepLine#1 StepX=121 Slope=-22.5 Intercept=2750 exact_y=27.5": the
// routine call and its working values, Reals to six significant digits.
std::string InfoValues(const WatchRegistry& registry, const WatchLog::Entry& entry);

struct TablePage {
    std::string title;   // the routine call and its ideal shape
    std::string inputs;  // "Radius=40 PointX=0 PointY=0 CentreXY=150"
    std::string header;  // the column names
    std::vector<std::string> rows;
    int shown_row = -1;  // the row of the step shown, if it is on this page
    int page = 0;        // 0-based
    int home_page = 0;   // the page holding the step shown
    int pages = 0;
    // The comparison figures of the steps up to the one shown: the counts,
    // then the distances.
    std::vector<std::string> figures;
};

// The page of the table of the call that step belongs to; page_offset
// moves from the page holding the step (clamped to the pages there are).
// Empty (pages 0) when the step belongs to no routine call.
TablePage BuildTablePage(const WatchRegistry& registry, const WatchLog& log, std::uint64_t step,
                         int rows_per_page, int page_offset);

}  // namespace screen::detail
