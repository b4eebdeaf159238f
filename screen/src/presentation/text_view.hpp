#pragma once

// A panel of the text a backend that shows text beside the picture (the
// page) renders itself, generically: lines, and perhaps a table, one row of
// it highlighted.

#include <string>
#include <vector>

namespace screen::detail {

struct TextPanel {
    std::string id;  // what the panel is ("table", "source", "comparison"), for a page's layout
    std::string title;
    std::vector<std::string> lines;
    // A table: its column names and rows of cells; none when empty.
    std::vector<std::string> columns;
    std::vector<std::vector<std::string>> rows;
    int highlighted_row = -1;  // the row of the step shown, -1 for none
};

}  // namespace screen::detail
