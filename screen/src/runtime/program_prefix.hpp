#pragma once

// The prefix that holds the running program's bin/: its drive table and its
// window module lie under it, in the build tree as in an installed copy.

#include <filesystem>
#include <optional>

namespace screen::detail {

// nullopt when the running program cannot be found (/proc not mounted).
std::optional<std::filesystem::path> ProgramPrefix();

}  // namespace screen::detail
