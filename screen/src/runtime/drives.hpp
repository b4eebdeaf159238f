#pragma once

// DOS paths on this machine: drive X is the directory RASTERLAB_DRIVE_X
// names (the settings' drives), else <drives root>/x, the drives root being
// the installed drive table (share/rasterlab/drives) as seen from the
// running program's directory. Names match case-insensitively, as on DOS.

#include <filesystem>
#include <optional>
#include <string>
#include <string_view>

#include "settings.hpp"

namespace screen::detail {

// The host directory of a DOS directory ("C:\BGI"); nullopt if it does
// not exist.
std::optional<std::filesystem::path> ResolveDosDirectory(std::string_view dos_path,
                                                         const DriveDirectories& drives);

// Where a DOS directory is on this machine, spelled as given, whether it
// exists or not: for messages.
std::string DescribeDosDirectory(std::string_view dos_path, const DriveDirectories& drives);

// The entry of directory whose name equals name ignoring case; nullopt if none.
std::optional<std::filesystem::path> FindFileNoCase(const std::filesystem::path& directory,
                                                    std::string_view name);

}  // namespace screen::detail
