#pragma once

// DOS paths on this machine: drive X is the directory $RASTERLAB_DRIVE_X,
// else <drives root>/x, the drives root being share/rasterlab/drives beside
// the running program's bin/. Names match case-insensitively, as on DOS.

#include <filesystem>
#include <optional>
#include <string_view>

namespace screen::detail {

// The host directory of a DOS directory ("C:\BGI"); nullopt if it does
// not exist.
std::optional<std::filesystem::path> ResolveDosDirectory(std::string_view dos_path);

// The entry of directory whose name equals name ignoring case; nullopt if none.
std::optional<std::filesystem::path> FindFileNoCase(const std::filesystem::path& directory,
                                                    std::string_view name);

}  // namespace screen::detail
