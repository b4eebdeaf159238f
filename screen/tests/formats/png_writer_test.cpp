/*
 * Writes a framebuffer and palette as an indexed PNG, reads the file back through a test helper
 * and compares size, colours and pixels. A second test makes the write fail. Both count the
 * directory's entries afterwards, so a leftover temporary file would show.
 */
#include "png_writer.hpp"

#include <gtest/gtest.h>

#include <filesystem>

#include "support/png_file.hpp"
#include "support/process.hpp"

namespace {

namespace fs = std::filesystem;
using screen::detail::Framebuffer;
using screen::detail::Palette;

TEST(PngWriter, RoundTripsPixelsAndPalette) {
    const fs::path dir = testsupport::MakeTempDir("png");
    Framebuffer fb(37, 11);
    for (int y = 0; y < fb.height(); ++y) {
        for (int x = 0; x < fb.width(); ++x) {
            // Neighbouring rows are shifted against each other, so a skipped or misaligned row
            // changes the result: (2, 0) gives 6 and (2, 1) gives 7.
            fb.set(x, y, static_cast<screen::Colour>((x * 3 + y) % 16));
        }
    }
    Palette palette{};
    for (std::size_t i = 0; i < palette.size(); ++i) {
        // Multiplying by 17 spans the full range: entry 0 is {0, 255, 0} and entry 15 is {255, 0,
        // 15}.
        const auto v = static_cast<std::uint8_t>(i * 17);
        palette[i] = {v, static_cast<std::uint8_t>(255 - v), static_cast<std::uint8_t>(i)};
    }
    std::string error;
    ASSERT_TRUE(screen::detail::WriteIndexedPng(dir / "a.png", fb, palette, error)) << error;
    const auto image = testsupport::ReadIndexedPng(dir / "a.png");
    ASSERT_TRUE(image);
    EXPECT_EQ(image->bit_depth, 8);
    EXPECT_EQ(image->width, 37);
    EXPECT_EQ(image->height, 11);
    ASSERT_EQ(image->palette.size(), 16U);
    for (std::size_t i = 0; i < 16; ++i) {
        EXPECT_EQ(image->palette[i],
                  (std::array<std::uint8_t, 3>{palette[i].r, palette[i].g, palette[i].b}));
    }
    // The four-iterator form also fails when the pixel counts differ.
    EXPECT_TRUE(std::equal(image->pixels.begin(), image->pixels.end(), fb.pixels().begin(),
                           fb.pixels().end()));
    EXPECT_EQ(std::distance(fs::directory_iterator(dir), fs::directory_iterator()), 1)
        << "no temporary file is left";
    fs::remove_all(dir);
}

TEST(PngWriter, FailureLeavesNothingBehind) {
    const fs::path dir = testsupport::MakeTempDir("png");
    const Framebuffer fb(4, 4);
    std::string error;
    fs::create_directory(dir / "taken.png");
    // The file inside keeps the directory non-empty, so a plain remove cannot clear the name
    // either.
    testsupport::WriteFile(dir / "taken.png" / "x", "");
    EXPECT_FALSE(screen::detail::WriteIndexedPng(dir / "taken.png", fb, Palette{}, error));
    EXPECT_FALSE(error.empty());
    // The iterator does not descend, so the one entry is taken.png itself.
    EXPECT_EQ(std::distance(fs::directory_iterator(dir), fs::directory_iterator()), 1)
        << "the temporary file is removed";

    fs::remove_all(dir);
}

}  // namespace
