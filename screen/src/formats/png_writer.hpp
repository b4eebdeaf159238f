#pragma once

// The screen as an 8-bit indexed PNG: each pixel's index is its colour
// number, the palette the 16 colours as shown.

#include <filesystem>
#include <string>

#include "framebuffer.hpp"
#include "palette.hpp"

namespace screen::detail {

// Written whole or not at all: to a temporary name beside path, then renamed.
// On failure returns false and says why in error.
bool WriteIndexedPng(const std::filesystem::path& path, const Framebuffer& fb,
                     const Palette& palette, std::string& error);

}  // namespace screen::detail
