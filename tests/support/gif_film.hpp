#pragma once

// Reads an animated GIF back as the frames a viewer shows, for tests of
// recordings: each frame composed over the one before it.

#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace testsupport {

using Rgb = std::array<std::uint8_t, 3>;

struct FilmFrame {
    std::vector<Rgb> pixels;  // the whole screen as shown, row by row
    int delay_cs = 0;
};

struct GifFilm {
    int width = 0;
    int height = 0;
    bool loops = false;
    std::vector<FilmFrame> frames;
};

// nullopt if the file is missing or not a GIF giflib can read.
std::optional<GifFilm> ReadGifFilm(const std::string& path);

}  // namespace testsupport
