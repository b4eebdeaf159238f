/*
 * Checks text painted into a framebuffer, from a single cell up to a console with a cursor.
 * PaintCell draws one glyph, ConsoleGrid keeps the cursor and colour, and GraphicsConsole joins
 * the two: it paints at the grid's cursor, moves it, and scrolls the pixels when the last row is
 * left. The tests set the cursor through the grid, write through the console, and then read the
 * pixels back, mostly with ShowsGlyph.
 */
#include <gtest/gtest.h>

#include <cstdint>
#include <string>

#include "cell_painter.hpp"
#include "console_grid.hpp"
#include "graphics_console.hpp"

namespace {

using screen::detail::BitmapFont;
using screen::detail::CellWidth;
using screen::detail::ConsoleGrid;
using screen::detail::Framebuffer;
using screen::detail::GraphicsConsole;
using screen::detail::PaintCell;

// A font whose glyph for code c has row y = c + y (so no two glyphs look
// alike), except a blank space.
BitmapFont PatternFont(int height) {
    BitmapFont font;
    font.height = height;
    font.rows.resize(256U * static_cast<std::size_t>(height));
    for (int c = 0; c < 256; ++c) {
        for (int y = 0; y < height; ++y) {
            // The glyphs lie one after another, height bytes each: with height 14, row 2 of 'A'
            // (65) is at 65 * 14 + 2 = 912. The sum c + y wraps at 256.
            font.rows[(static_cast<std::size_t>(c) * static_cast<std::size_t>(height)) +
                      static_cast<std::size_t>(y)] =
                c == ' ' ? 0 : static_cast<std::uint8_t>(c + y);
        }
    }
    return font;
}

// True when the cell at column, row shows the glyph of code in colour on
// colour 0.
::testing::AssertionResult ShowsGlyph(const Framebuffer& fb, const BitmapFont& font, int column,
                                      int row, std::uint8_t code, screen::Colour colour) {
    for (int y = 0; y < font.height; ++y) {
        const auto bits = font.glyph(code)[static_cast<std::size_t>(y)];
        for (int x = 0; x < CellWidth; ++x) {
            // The highest bit is the leftmost pixel.
            const bool set = (bits & (0x80U >> static_cast<unsigned>(x))) != 0;
            // Columns and rows count from 1, pixels from 0: column 3, row 16 in 14-pixel cells
            // begins at x = 16, y = 210.
            const int px = (column - 1) * CellWidth + x;
            const int py = (row - 1) * font.height + y;
            if (fb.at(px, py) != (set ? colour : 0)) {
                return ::testing::AssertionFailure()
                       << "pixel " << px << "," << py << " is " << int{fb.at(px, py)};
            }
        }
    }
    return ::testing::AssertionSuccess();
}

TEST(CellPainter, PaintsTheWholeCellGlyphInColourRestZero) {
    const BitmapFont font = PatternFont(14);
    Framebuffer fb(640, 350);
    // A colour that is neither the glyph's nor 0, so pixels that were left alone can be told from
    // painted ones.
    fb.fill(9);
    PaintCell(fb, font, 3, 16, 'A', 5);
    EXPECT_TRUE(ShowsGlyph(fb, font, 3, 16, 'A', 5));
    // Row 16 starts at y = 210 in 14-pixel cells; the neighbours are untouched.
    EXPECT_EQ(fb.at(16, 209), 9);
    // With the check above, these look one pixel beyond each side of the cell, which covers x
    // 16..23 and y 210..223.
    EXPECT_EQ(fb.at(15, 210), 9);
    EXPECT_EQ(fb.at(24, 210), 9);
    EXPECT_EQ(fb.at(16, 224), 9);

    PaintCell(fb, font, 3, 16, ' ', 5);  // a blank wipes the cell
    for (int y = 210; y < 224; ++y) {
        for (int x = 16; x < 24; ++x) {
            ASSERT_EQ(fb.at(x, y), 0) << x << "," << y;
        }
    }
}

TEST(CellPainter, FontWithoutAllGlyphsPaintsBlank) {
    BitmapFont font = PatternFont(16);
    // 100 bytes hold the glyphs of codes 0 to 5 and four rows of code 6; code 0xFF would need
    // bytes 4080 to 4095.
    font.rows.resize(100);
    Framebuffer fb(640, 480);
    fb.fill(3);
    PaintCell(fb, font, 80, 25, 0xFF, 15);  // bottom right cell: y 384..399
    EXPECT_EQ(fb.at(632, 384), 0);
    EXPECT_EQ(fb.at(639, 399), 0);
    EXPECT_EQ(fb.at(639, 400), 3);
}

TEST(ConsoleGridTest, GotoOutsideTheGridLeavesTheCursor) {
    ConsoleGrid grid;
    EXPECT_EQ(grid.column(), 1);
    EXPECT_EQ(grid.row(), 1);
    EXPECT_EQ(grid.colour(), screen::LightGray);
    // Starting away from 1,1 shows that a refused move keeps the cursor and does not reset it.
    ASSERT_TRUE(grid.move_to(80, 25));
    for (const auto& [column, row] : {std::pair{0, 5}, {81, 5}, {5, 0}, {5, 26}, {-1, -1}}) {
        EXPECT_FALSE(grid.move_to(column, row));
        EXPECT_EQ(grid.column(), 80);
        EXPECT_EQ(grid.row(), 25);
    }
    grid.set_colour(0x85);  // the blink bit is dropped
    EXPECT_EQ(grid.colour(), 5);
}

class GraphicsConsoleTest : public ::testing::Test {
  protected:
    BitmapFont font = PatternFont(14);
    Framebuffer fb{640, 350};
    ConsoleGrid grid;
    // Declared last because members are initialised in order and the console is built from the
    // three above. It works on this same grid, so a move_to in a test decides where the next write
    // goes.
    GraphicsConsole console{fb, font, grid};
};

TEST_F(GraphicsConsoleTest, WritesAtTheCursorAndWrapsAtColumn80) {
    grid.set_colour(5);
    ASSERT_TRUE(grid.move_to(79, 3));
    console.write("xyz");
    EXPECT_TRUE(ShowsGlyph(fb, font, 79, 3, 'x', 5));
    EXPECT_TRUE(ShowsGlyph(fb, font, 80, 3, 'y', 5));
    EXPECT_TRUE(ShowsGlyph(fb, font, 1, 4, 'z', 5));
    EXPECT_EQ(grid.column(), 2);
    EXPECT_EQ(grid.row(), 4);
    console.line_end();
    EXPECT_EQ(grid.column(), 1);
    EXPECT_EQ(grid.row(), 5);
}

TEST_F(GraphicsConsoleTest, ControlBytesMoveLikeATeletypeOthersShowTheirGlyph) {
    ASSERT_TRUE(grid.move_to(10, 2));
    console.write(std::string("ab\bc\rd\ne\a\x01", 10));
    EXPECT_TRUE(ShowsGlyph(fb, font, 10, 2, 'a', 7));
    EXPECT_TRUE(ShowsGlyph(fb, font, 11, 2, 'c', 7));  // BS went back over b
    EXPECT_TRUE(ShowsGlyph(fb, font, 1, 2, 'd', 7));   // CR to column 1
    EXPECT_TRUE(ShowsGlyph(fb, font, 2, 3, 'e', 7));   // LF keeps the column
    EXPECT_TRUE(ShowsGlyph(fb, font, 3, 3, 0x01, 7));  // BEL moved nothing
    EXPECT_EQ(grid.column(), 4);
    EXPECT_EQ(grid.row(), 3);
}

TEST_F(GraphicsConsoleTest, LineEndOnTheLastRowScrollsTheTextArea) {
    ASSERT_TRUE(grid.move_to(1, 1));
    console.write("T");
    ASSERT_TRUE(grid.move_to(1, 2));
    console.write("S");
    ASSERT_TRUE(grid.move_to(1, 25));
    console.write("L");
    console.line_end();
    EXPECT_EQ(grid.column(), 1);
    EXPECT_EQ(grid.row(), 25);
    EXPECT_TRUE(ShowsGlyph(fb, font, 1, 1, 'S', 7));  // the top row is gone
    EXPECT_TRUE(ShowsGlyph(fb, font, 1, 24, 'L', 7));
    // Row 25 covers y 336..349 and must come out of the scroll blank.
    for (int y = 336; y < 350; ++y) {
        for (int x = 0; x < 640; ++x) {
            ASSERT_EQ(fb.at(x, y), 0) << x << "," << y;
        }
    }
}

TEST(GraphicsConsoleScroll, LeavesPixelsBelowTheTextAreaAlone) {
    const BitmapFont font = PatternFont(16);
    Framebuffer fb(640, 480);
    fb.fill(2);
    ConsoleGrid grid;
    GraphicsConsole console(fb, font, grid);
    ASSERT_TRUE(grid.move_to(80, 25));
    console.write("W");  // writing the last cell wraps and scrolls
    EXPECT_EQ(grid.column(), 1);
    EXPECT_EQ(grid.row(), 25);
    EXPECT_TRUE(ShowsGlyph(fb, font, 80, 24, 'W', 7));
    EXPECT_EQ(fb.at(0, 383), 2);
    EXPECT_EQ(fb.at(0, 384), 0);
    EXPECT_EQ(fb.at(639, 399), 0);
    EXPECT_EQ(fb.at(0, 400), 2);
    EXPECT_EQ(fb.at(639, 479), 2);
}

TEST_F(GraphicsConsoleTest, EraseBackBlanksTheCellBeforeTheCursorAcrossRows) {
    ASSERT_TRUE(grid.move_to(80, 18));
    console.write("pq");  // q lands at column 1 of row 19
    // The cursor stands after q, at column 2 of row 19, so the first erase stays in that row and
    // the second goes back to column 80 of row 18.
    console.erase_back();
    EXPECT_TRUE(ShowsGlyph(fb, font, 1, 19, ' ', 7));
    EXPECT_EQ(grid.column(), 1);
    EXPECT_EQ(grid.row(), 19);
    console.erase_back();
    EXPECT_TRUE(ShowsGlyph(fb, font, 80, 18, ' ', 7));
    EXPECT_EQ(grid.column(), 80);
    EXPECT_EQ(grid.row(), 18);
    ASSERT_TRUE(grid.move_to(1, 1));
    console.erase_back();  // nothing before the top left cell
    EXPECT_EQ(grid.column(), 1);
    EXPECT_EQ(grid.row(), 1);
}

}  // namespace
