#pragma once

// The screen as an 8-bit indexed PNG: each pixel's index is its colour
// number, the palette the 16 colours as shown.

#include <cstdint>
#include <filesystem>
#include <span>
#include <string>
#include <vector>

#include "framebuffer.hpp"
#include "palette.hpp"

namespace screen::detail {

// The PNG file's bytes, into png (its old contents replaced). Every pixel
// must be a colour number 0..15, as the screen's are: libpng is not asked to
// check each one. On failure returns false and says why in error.
bool EncodeIndexedPng(const Framebuffer& fb, const Palette& palette, std::vector<std::uint8_t>& png,
                      std::string& error);

// Written whole or not at all: to a temporary name beside path, then renamed.
// On failure returns false and says why in error.
bool WriteWholeFile(const std::filesystem::path& path, std::span<const std::uint8_t> bytes,
                    std::string& error);

// EncodeIndexedPng, then WriteWholeFile.
bool WriteIndexedPng(const std::filesystem::path& path, const Framebuffer& fb,
                     const Palette& palette, std::string& error);

}  // namespace screen::detail
