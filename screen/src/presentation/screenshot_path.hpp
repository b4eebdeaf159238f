#pragma once

#include <filesystem>
#include <functional>
#include <optional>
#include <string>
#include <string_view>

namespace screen::detail {

// dir/<program>-screenshot-<n>.png with n the first number (from 1) not yet
// taken in dir.
std::filesystem::path NextScreenshotPath(const std::filesystem::path& dir,
                                         std::string_view program);

// Writes a screenshot under the next free name. write(path, error) must
// make the file whole under path or fail, never replacing a file that is
// there: another program saving in the same directory may take a number
// between looking and writing, and then the next one is tried. The path
// written, or nothing with the reason in error.
std::optional<std::filesystem::path> SaveUnderNextScreenshotPath(
    const std::filesystem::path& dir, std::string_view program,
    const std::function<bool(const std::filesystem::path&, std::string&)>& write,
    std::string& error);

}  // namespace screen::detail
