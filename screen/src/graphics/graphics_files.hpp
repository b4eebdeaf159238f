#pragma once

// The files InitGraph and SetTextStyle read: looked for by name, ignoring
// case, in the driver directory, else in the current directory; read as
// outside input with a size cap.

#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>

#include "driver_file.hpp"
#include "stroke_font.hpp"

namespace screen::detail {

inline constexpr std::string_view DriverFileName = "EGAVGA.BGI";

// Far above what a real driver or font needs; a bigger file is not one.
inline constexpr std::size_t DriverSizeCap = std::size_t{1} << 20U;
inline constexpr std::size_t FontSizeCap = std::size_t{1} << 20U;

// The host directory of InitGraph's directory argument; nullopt when it is
// empty or names no directory (then only the current one is searched).
std::optional<std::filesystem::path> DriverDirectory(std::string_view dos_directory);

// Where LoadDriver finds its file; nullopt if nowhere.
std::optional<std::filesystem::path> FindDriver(
    const std::optional<std::filesystem::path>& directory);

// grOk, grFileNotFound or grInvalidDriver.
std::int16_t LoadDriver(const std::optional<std::filesystem::path>& directory, DriverData& driver);

// grOk, grFontNotFound, grNoFontMem (over the size cap) or grInvalidFont;
// on failure why says, in a few words after the file's name or path, what
// was wrong with it ("not found in …", "is not a regular file").
std::int16_t LoadStrokeFont(const std::optional<std::filesystem::path>& directory,
                            std::string_view file_name, StrokeFont& font, std::string& why);

}  // namespace screen::detail
