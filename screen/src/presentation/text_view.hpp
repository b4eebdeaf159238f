#pragma once

// What the frame shows as text, apart from drawing it: the view model a
// backend that shows text beside the picture (the page) renders itself,
// generically: lines, and panels of lines with perhaps a table, one row of
// it highlighted.

#include <string>
#include <vector>

namespace screen::detail {

struct TextPanel {
    std::string id;  // what the panel is ("table", "comparison"), for a page's layout
    std::string title;
    std::vector<std::string> lines;
    // A table: its column names and rows of cells; none when empty.
    std::vector<std::string> columns;
    std::vector<std::vector<std::string>> rows;
    int highlighted_row = -1;  // the row of the step shown, -1 for none
};

struct TextView {
    std::vector<std::string> info;  // the info line's lines; empty while it is hidden
    std::vector<std::string> help;  // empty while the help is hidden
    std::vector<TextPanel> panels;  // the overlays' (the watched routines' table, ...)
    // What a page's buttons and status say.
    bool paused = false;
    bool info_shown = false;
    bool magnifier = false;
    bool help_shown = false;
    bool looking_back = false;
    bool recording = false;
};

}  // namespace screen::detail
