#pragma once

// A driver directory of its own for each graphics test: a small EGAVGA.BGI
// and, when asked, a LITT.CHR, behind drive C of the drive table.

#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "driver_file.hpp"
#include "graphics_port.hpp"
#include "program_settings.hpp"
#include "screen/graphics.hpp"
#include "stroke_font.hpp"
#include "support/process.hpp"

namespace graphics_fixture {

namespace fs = std::filesystem;

// The glyph of 'T' is one bar along its top row; every other printable
// glyph but the blank is a full block, so any text leaves pixels.
inline screen::detail::BitmapFont TestFont(int height) {
    screen::detail::BitmapFont font;
    font.height = height;
    font.rows.assign(256U * static_cast<std::size_t>(height), 0xFF);
    const auto blank = font.rows.begin() + 32L * height;
    std::fill(blank, blank + height, std::uint8_t{0});
    const auto bar = font.rows.begin() + static_cast<long>('T') * height;
    std::fill(bar + 1, bar + height, std::uint8_t{0});
    return font;
}

inline screen::detail::DriverData TestDriver() {
    screen::detail::DriverData driver;
    driver.modes = {
        {screen::VGALo, 640, 200}, {screen::VGAMed, 640, 350}, {screen::VGAHi, 640, 480}};
    const std::uint8_t levels[16][3] = {
        {0, 0, 0},     {0, 0, 170},    {0, 170, 0},    {0, 170, 170},
        {170, 0, 0},   {170, 0, 170},  {170, 85, 0},   {170, 170, 170},
        {85, 85, 85},  {85, 85, 255},  {85, 255, 85},  {85, 255, 255},
        {255, 85, 85}, {255, 85, 255}, {255, 255, 85}, {255, 255, 255}};
    for (std::size_t i = 0; i < 16; ++i) {
        driver.palette[i] = {levels[i][0], levels[i][1], levels[i][2]};
    }
    driver.font8 = TestFont(8);
    driver.font14 = TestFont(14);
    driver.font16 = TestFont(16);
    return driver;
}

// Every glyph a stroke from the top left to the bottom right of its cell.
inline screen::detail::StrokeFont TestStrokeFont() {
    screen::detail::StrokeFont font;
    font.height = 16;
    font.baseline = 12;
    for (auto& glyph : font.glyphs) {
        glyph.present = true;
        glyph.advance = 12;
        glyph.moves = {{0, 0, false}, {8, 12, true}};
    }
    return font;
}

inline std::string Bytes(const std::vector<std::uint8_t>& bytes) {
    return {bytes.begin(), bytes.end()};
}

class GraphicsTest : public ::testing::Test {
  protected:
    void SetUp() override {
        root_ = testsupport::MakeTempDir("graphics");
        fs::create_directories(bgi());
        write_driver(bgi() / "egavga.bgi");
        ::setenv("RASTERLAB_DRIVE_C", (root_ / "c").c_str(), 1);
        ::setenv("RASTERLAB_DISPLAY", "headless", 1);
        ::unsetenv("RASTERLAB_TRACE");
        ::unsetenv("RASTERLAB_SNAPSHOTS");
        screen::detail::ReloadProgramSettings();
        static_cast<void>(screen::GraphResult());
    }

    void TearDown() override {
        screen::CloseGraph();
        static_cast<void>(screen::GraphResult());
        ::unsetenv("RASTERLAB_DRIVE_C");
        std::error_code ignored;
        fs::remove_all(root_, ignored);
    }

    [[nodiscard]] fs::path bgi() const { return root_ / "c" / "BGI"; }
    [[nodiscard]] const fs::path& root() const { return root_; }

    static void write_driver(const fs::path& path) {
        testsupport::WriteFile(path, Bytes(screen::detail::SerializeDriver(TestDriver())));
    }
    void write_small_font() const {
        testsupport::WriteFile(bgi() / "LITT.CHR",
                               Bytes(screen::detail::SerializeStrokeFont(TestStrokeFont())));
    }

    // Enters graphics mode with C:\BGI; returns the GraphResult.
    static std::int16_t enter(std::int16_t driver = screen::VGA,
                              std::int16_t mode = screen::VGAMed) {
        screen::InitGraph(driver, mode, "C:\\BGI");
        return screen::GraphResult();
    }

  private:
    fs::path root_;
};

// How many pixels of a rectangle have the colour.
inline int CountColour(int x0, int y0, int x1, int y1, screen::Colour colour) {
    int count = 0;
    for (int y = y0; y <= y1; ++y) {
        for (int x = x0; x <= x1; ++x) {
            if (screen::GetPixel(static_cast<std::int16_t>(x), static_cast<std::int16_t>(y)) ==
                colour) {
                ++count;
            }
        }
    }
    return count;
}

}  // namespace graphics_fixture
