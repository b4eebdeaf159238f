#pragma once

// The directory of the running program: its drive table and its window
// module lie at fixed paths from it, worked out from the install
// directories when the build was configured, in the build tree as in an
// installed copy.

#include <filesystem>
#include <optional>

namespace screen::detail {

// nullopt when the running program cannot be found (/proc not mounted).
std::optional<std::filesystem::path> ProgramDirectory();

// relative (a configured path such as ../../share/rasterlab/drives) seen
// from the program's directory.
std::optional<std::filesystem::path> FromProgramDirectory(const std::filesystem::path& relative);

}  // namespace screen::detail
