#pragma once

// The screen as an 8-bit indexed PNG: each pixel's index is its colour
// number, the palette the 16 colours as shown. Also a picture as seen in a
// window, as 8-bit RGB.

#include <cstdint>
#include <filesystem>
#include <span>
#include <string>
#include <vector>

#include "framebuffer.hpp"
#include "output_file.hpp"
#include "palette.hpp"

namespace screen::detail {

// The PNG file's bytes, into png (its old contents replaced). Every pixel
// must be a colour number 0..15, as the screen's are: libpng is not asked to
// check each one. On failure returns false and says why in error.
bool EncodeIndexedPng(const Framebuffer& fb, const Palette& palette, std::vector<std::uint8_t>& png,
                      std::string& error);

// EncodeIndexedPng, then WriteWholeFile (output_file.hpp): whole or not at
// all.
bool WriteIndexedPng(const std::filesystem::path& path, const Framebuffer& fb,
                     const Palette& palette, std::string& error,
                     OutputFile::Existing existing = OutputFile::Existing::Replace);

// rgb holds width * height pixels, three bytes each, row after row; written
// the same way.
bool WriteRgbPng(const std::filesystem::path& path, int width, int height,
                 std::span<const std::uint8_t> rgb, std::string& error,
                 OutputFile::Existing existing = OutputFile::Existing::Replace);

}  // namespace screen::detail
