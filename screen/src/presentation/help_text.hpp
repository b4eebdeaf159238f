#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace screen::detail {

// The F1 help, one line a key, from the key table: the watching keys, then
// more_keys (an overlay's), then the program's keys this display answers
// (where: key_table.hpp's Where), then how typing goes on.
std::vector<std::string> HelpLines(const std::vector<std::string>& more_keys, std::uint8_t where);

// The help's lines of the table view's keys, for an overlay that has one.
std::vector<std::string> TableHelpLines();

// The help's lines of the practice view's keys this display answers.
std::vector<std::string> PracticeHelpLines(std::uint8_t where);

}  // namespace screen::detail
