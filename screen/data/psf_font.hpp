#pragma once

// Reader of the Linux console's PSF fonts (version 1 and 2, gzip'd or not)
// with their Unicode tables, for the driver generator.

#include <cstdint>
#include <map>
#include <optional>
#include <span>
#include <string>
#include <vector>

namespace rasterlab::fontdata {

struct PsfFont {
    int width = 0;
    int height = 0;
    std::size_t bytes_per_glyph = 0;
    std::vector<std::uint8_t> glyphs;           // glyph_count * bytes_per_glyph
    std::map<char32_t, std::size_t> by_unicode;  // code point -> glyph index

    // The rows of the glyph drawn for c, one byte each (8-pixel-wide fonts).
    [[nodiscard]] std::optional<std::span<const std::uint8_t>> glyph(char32_t c) const;
};

// nullopt (with the reason in error) for anything that is not a well-formed
// PSF font with a Unicode table.
std::optional<PsfFont> ParsePsf(std::span<const std::uint8_t> bytes, std::string& error);

// The whole file, gunzipped if it is gzip'd; nullopt if it cannot be read.
std::optional<std::vector<std::uint8_t>> ReadMaybeGzipped(const std::string& path);

}  // namespace rasterlab::fontdata
