#pragma once

#include <string>
#include <vector>

namespace screen::detail {

// The F1 help: the watching keys, one a line.
std::vector<std::string> HelpLines();

}  // namespace screen::detail
