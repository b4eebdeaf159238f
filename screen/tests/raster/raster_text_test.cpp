#include <gtest/gtest.h>

#include <cstdint>
#include <set>
#include <utility>

#include "driver_file.hpp"
#include "framebuffer.hpp"
#include "raster.hpp"
#include "stroke_font.hpp"

namespace screen::detail {
namespace {

using PixelSet = std::set<std::pair<int, int>>;

constexpr Colour Ink = 12;
constexpr Colour Paper = 9;

PixelSet InColour(const Framebuffer& fb, Colour colour) {
    PixelSet found;
    for (int y = 0; y < fb.height(); ++y) {
        for (int x = 0; x < fb.width(); ++x) {
            if (fb.at(x, y) == colour) {
                found.emplace(x, y);
            }
        }
    }
    return found;
}

// Glyph 'A' (0x41) of two rows: the leftmost and rightmost pixel, then the
// second from the left. Glyph 0xA0 (CP866 'а') only its top right pixel.
BitmapFont TinyBitmapFont() {
    constexpr std::size_t Height = 2;
    BitmapFont font{Height, std::vector<std::uint8_t>(256 * Height, 0)};
    font.rows[0x41 * Height] = 0b1000'0001;
    font.rows[0x41 * Height + 1] = 0b0100'0000;
    font.rows[0xA0 * Height] = 0b0000'0001;
    return font;
}

TEST(DrawBitmapText, PlacesGlyphPixelsEightApart) {
    Framebuffer fb(40, 10);
    fb.fill(Paper);
    DrawBitmapText(fb, 3, 4, "A \xA0", TinyBitmapFont(), Ink, 1);
    EXPECT_EQ(InColour(fb, Ink), (PixelSet{{3, 4}, {10, 4}, {4, 5}, {26, 4}}));
    EXPECT_EQ(InColour(fb, Paper).size(), 40U * 10U - 4U);
}

TEST(DrawBitmapText, SizeScalesEachPixelToABlock) {
    Framebuffer fb(60, 20);
    DrawBitmapText(fb, 1, 2, "AA", TinyBitmapFont(), Ink, 3);
    PixelSet expected;
    for (const int origin : {1, 25}) {
        for (const auto& [gx, gy] : {std::pair{0, 0}, std::pair{7, 0}, std::pair{1, 1}}) {
            for (int dy = 0; dy < 3; ++dy) {
                for (int dx = 0; dx < 3; ++dx) {
                    expected.emplace(origin + gx * 3 + dx, 2 + gy * 3 + dy);
                }
            }
        }
    }
    EXPECT_EQ(InColour(fb, Ink), expected);
}

TEST(DrawBitmapText, ClipsAndRefusesAShortFont) {
    struct Case {
        int x, y;
        PixelSet expected;
    };
    const Case cases[] = {{-7, 0, {{0, 0}, {1, 0}, {8, 0}, {2, 1}}}, {-7, -1, {{2, 0}}}};
    for (const Case& c : cases) {
        Framebuffer fb(10, 10);
        DrawBitmapText(fb, c.x, c.y, "AA", TinyBitmapFont(), Ink, 1);
        EXPECT_EQ(InColour(fb, Ink), c.expected) << c.x << "," << c.y;
    }

    Framebuffer untouched(10, 10);
    DrawBitmapText(untouched, 0, 0, "A", BitmapFont{2, std::vector<std::uint8_t>(100, 0xFF)}, Ink,
                   1);
    EXPECT_TRUE(InColour(untouched, Ink).empty());
}

// 'L': a stroke down 8 units and one right 4, advance 6. 'T': a bar 4 units
// wide along the top line, advance 5. No glyph for 'x'; space advances 3.
StrokeFont TinyStrokeFont() {
    StrokeFont font;
    font.height = 10;
    font.baseline = 8;
    font.glyphs['L'] = {true, 6, {{0, 0, false}, {0, 8, true}, {4, 8, true}}};
    font.glyphs['T'] = {true, 5, {{0, 0, false}, {4, 0, true}}};
    font.glyphs[' '] = {true, 3, {}};
    return font;
}

PixelSet HorizontalRun(int x1, int x2, int y) {
    PixelSet run;
    for (int x = x1; x <= x2; ++x) {
        run.emplace(x, y);
    }
    return run;
}

PixelSet VerticalRun(int x, int y1, int y2) {
    PixelSet run;
    for (int y = y1; y <= y2; ++y) {
        run.emplace(x, y);
    }
    return run;
}

PixelSet Union(std::initializer_list<PixelSet> sets) {
    PixelSet all;
    for (const PixelSet& s : sets) {
        all.insert(s.begin(), s.end());
    }
    return all;
}

TEST(DrawStrokeText, ScalesUnitsBySizeOverFour) {
    struct Case {
        int size;
        PixelSet expected;
    };
    // "LT" at (10, 5): the T starts 6 units on, rounded after scaling.
    const Case cases[] = {
        {4, Union({VerticalRun(10, 5, 13), HorizontalRun(10, 14, 13), HorizontalRun(16, 20, 5)})},
        {8, Union({VerticalRun(10, 5, 21), HorizontalRun(10, 18, 21), HorizontalRun(22, 30, 5)})},
        // 8 units are 2 pixels, 4 are 1, the advance of 6 is 1.5, rounded to 2.
        {1, Union({VerticalRun(10, 5, 7), HorizontalRun(10, 11, 7), HorizontalRun(12, 13, 5)})},
    };
    for (const Case& c : cases) {
        Framebuffer fb(60, 40);
        DrawStrokeText(fb, 10, 5, "LT", TinyStrokeFont(), Ink, c.size);
        EXPECT_EQ(InColour(fb, Ink), c.expected) << "size " << c.size;
    }
}

TEST(DrawStrokeText, AdvancesDoNotAccumulateRounding) {
    // Four T's at size 1 start 1.25 pixels apart: at 0, 1.25, 2.5 and 3.75,
    // rounded 0, 1, 3, 4; rounding each advance alone would give 0, 1, 2, 3.
    Framebuffer fb(40, 10);
    DrawStrokeText(fb, 0, 0, "TTTT", TinyStrokeFont(), Ink, 1);
    EXPECT_EQ(InColour(fb, Ink), HorizontalRun(0, 5, 0));
    Framebuffer single(40, 10);
    DrawStrokeText(single, 0, 0, "   T", TinyStrokeFont(), Ink, 1);
    // Three spaces of 3 units: 9 units, 2.25 pixels, so the T spans 2..3.
    EXPECT_EQ(InColour(single, Ink), HorizontalRun(2, 3, 0));
}

TEST(DrawStrokeText, MissingGlyphDrawsNothingButTakesRoom) {
    Framebuffer fb(40, 10);
    DrawStrokeText(fb, 0, 0, "xT", TinyStrokeFont(), Ink, 4);
    EXPECT_EQ(InColour(fb, Ink), HorizontalRun(3, 7, 0));

    StrokeFont no_space = TinyStrokeFont();
    no_space.glyphs[' '] = {};
    Framebuffer half_height(40, 10);
    DrawStrokeText(half_height, 0, 0, "xT", no_space, Ink, 4);
    EXPECT_EQ(InColour(half_height, Ink), HorizontalRun(5, 9, 0));
}

}  // namespace
}  // namespace screen::detail
