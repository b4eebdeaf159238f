#pragma once

// Two outputs written to one file would leave one of them, or a mix of
// both: the paths the settings give are compared as the files they are
// (through symbolic links and hard links, and with the names the snapshots
// are going to take), before anything is written.

#include <string>
#include <string_view>
#include <vector>

#include "settings.hpp"

namespace screen::detail {

// One line (without its line end) for each pair of outputs that would be
// one file, naming both settings; empty when each has a file of its own.
// Two streams on one terminal or device (/dev/null) are no conflict.
std::vector<std::string> SameFileConflicts(const OutputSettings& outputs, std::string_view program);

}  // namespace screen::detail
