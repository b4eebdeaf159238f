#pragma once

// The info line's items, fitted to the width the frame has for them: each
// item in its long form where they all fit on one line, else over two
// lines, else in its short form, and over as many lines as it then takes.
// No item is ever cut at the frame's edge; one longer than a whole line
// (a call with a long text) is shortened, ending in "~".

#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

namespace screen::detail {

struct StatusItem {
    std::string text;
    std::string short_text;  // empty: the same as text
};

inline constexpr std::string_view StatusSeparator = " \u00B7 ";

// The lines, each at most columns characters.
std::vector<std::string> FitStatusItems(const std::vector<StatusItem>& items, std::size_t columns);

// Items one after another in lines of at most columns characters, the
// separator between two on one line; an item longer than a line is
// shortened to it.
std::vector<std::string> WrapStatusItems(const std::vector<std::string>& items, std::size_t columns,
                                         std::string_view separator = StatusSeparator);

}  // namespace screen::detail
