#pragma once

#include <string>
#include <vector>

namespace screen::detail {

// The F1 help: the watching keys, one a line, with the display's own keys
// (the window's full screen and screenshot; the page has buttons instead)
// after them.
std::vector<std::string> HelpLines(const std::vector<std::string>& display_keys);

}  // namespace screen::detail
