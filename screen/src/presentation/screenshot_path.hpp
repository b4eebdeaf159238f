#pragma once

#include <filesystem>
#include <string_view>

namespace screen::detail {

// dir/<program>-screenshot-<n>.png with n the first number (from 1) not yet
// taken in dir.
std::filesystem::path NextScreenshotPath(const std::filesystem::path& dir,
                                         std::string_view program);

}  // namespace screen::detail
