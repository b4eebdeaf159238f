/*
 * Draws in a headless 640 by 350 mode and reads the screen back, one pixel at a time with GetPixel
 * or by area with CountColour. DrawingTest enters the mode before each test, so a test starts from
 * a black screen with default settings, and the base fixture closes it afterwards. Refused
 * settings are checked twice: by the result code straight after the call, then by the old setting
 * still being in force. Text tests rely on the fixture's glyphs, whose pixel counts are known
 * exactly.
 */
#include <gtest/gtest.h>

#include <filesystem>

#include "graphics_fixture.hpp"
#include "screen/graphics.hpp"

namespace {

namespace fs = std::filesystem;
using graphics_fixture::CountColour;
using graphics_fixture::GraphicsTest;
using namespace screen;

class DrawingTest : public GraphicsTest {
  protected:
    void SetUp() override {
        // The base SetUp has to come first: it writes the driver file and points drive C at it,
        // and enter() needs both. If the ASSERT below fails, googletest skips the test body.
        GraphicsTest::SetUp();
        ASSERT_EQ(enter(), grOk);
    }
};

TEST_F(DrawingTest, PixelsKeepTheLowFourBitsAndClip) {
    PutPixel(10, 20, LightRed);
    // 0x1E is binary 0001 1110; its low four bits are 1110, or 14, which is Yellow.
    PutPixel(11, 20, 0x1E);
    // Valid positions are 0 to 639 by 0 to 349, so these three are each one step outside. The
    // count over the whole screen below would also find a write that wrapped round to another row.
    PutPixel(-1, 0, White);
    PutPixel(640, 0, White);
    PutPixel(0, 350, White);
    EXPECT_EQ(GetPixel(10, 20), LightRed);
    EXPECT_EQ(GetPixel(11, 20), Yellow);
    EXPECT_EQ(GetPixel(-1, 0), Black);
    EXPECT_EQ(CountColour(0, 0, 639, 349, White), 0) << "writes off the screen are dropped";
    ClearDevice();
    EXPECT_EQ(CountColour(0, 0, 639, 349, Black), 640 * 350);
}

TEST_F(DrawingTest, LineSetsBothEndsInTheCurrentColour) {
    SetColor(LightGreen);
    // The line spans 31 columns but just 16 rows, so it advances by column and sets 31 pixels. The
    // next line has equal ends and must still set its one pixel.
    Line(10, 10, 40, 25);
    Line(100, 50, 100, 50);
    EXPECT_EQ(GetPixel(10, 10), LightGreen);
    EXPECT_EQ(GetPixel(40, 25), LightGreen);
    EXPECT_EQ(GetPixel(100, 50), LightGreen);
    EXPECT_EQ(CountColour(0, 0, 639, 349, LightGreen), 31 + 1) << "one pixel a column";
}

TEST_F(DrawingTest, InvalidColoursAreRefusedWithoutChange) {
    SetColor(Cyan);
    SetColor(16);
    EXPECT_EQ(GraphResult(), grError);
    EXPECT_EQ(GetColor(), Cyan);

    // Rows alternate between 10101010 and 01010101, a checkerboard. It differs from both the solid
    // default and the all-zero pattern refused below, so GetFillPattern can tell which one is in
    // force.
    const FillPatternType pattern{0xAA, 0x55, 0xAA, 0x55, 0xAA, 0x55, 0xAA, 0x55};
    SetFillPattern(pattern, Brown);
    EXPECT_EQ(GraphResult(), grOk);
    // The pattern itself is acceptable and the colour is not; the call must then change neither of
    // them.
    SetFillPattern(FillPatternType{}, 16);
    EXPECT_EQ(GraphResult(), grError);
    FillPatternType now{};
    GetFillPattern(now);
    EXPECT_EQ(now, pattern);
    // Angles 0 to 90 cover the upper right quarter, here x 320 to 380 and y 115 to 175, so the
    // counted rectangle lies almost wholly inside. The checkerboard leaves gaps, hence a test for
    // some Brown and not for an exact number.
    Sector(320, 175, 0, 90, 60, 60);
    EXPECT_GT(CountColour(330, 130, 360, 160, Brown), 0) << "the fill colour stayed";
}

TEST_F(DrawingTest, LineStyleOutOfRangeIsRefusedWithoutChange) {
    SetLineStyle(SolidLn, 0, ThickWidth);
    ASSERT_EQ(GraphResult(), grOk);
    // A bad style with a good width, a good style with a bad width, then both bad: either fault
    // alone is enough for a refusal.
    const std::uint16_t bad[][2] = {{5, NormWidth}, {SolidLn, 4}, {0xFFFF, 0xFFFF}};
    for (const auto& [style, thickness] : bad) {
        SetLineStyle(style, 0, thickness);
        EXPECT_EQ(GraphResult(), grError) << style << "/" << thickness;
    }
    // x 100 to 200 is 101 columns, and a thick line covers the rows 99, 100 and 101.
    Line(100, 100, 200, 100);
    EXPECT_EQ(CountColour(100, 99, 200, 101, White), 3 * 101) << "still three pixels thick";

    SetLineStyle(SolidLn, 0, 2);  // any width but ThickWidth draws one pixel wide
    EXPECT_EQ(GraphResult(), grOk);
    Line(100, 200, 200, 200);
    EXPECT_EQ(CountColour(100, 199, 200, 201, White), 101);
}

TEST_F(DrawingTest, PatternedLines) {
    struct Case {
        std::uint16_t style, pattern;
        const char* first16;
    };
    // The built-in styles are given pattern 0 and still draw their own dashes, so the pattern
    // argument counts for UserBitLn alone among these cases.
    const Case cases[] = {
        {DottedLn, 0, "1100110011001100"},
        {DashedLn, 0, "1111100011111000"},
        {UserBitLn, 0x8001, "1000000000000001"},
        {UserBitLn, 0xFFFF, "1111111111111111"},
    };
    int y = 10;
    for (const auto& c : cases) {
        SetLineStyle(c.style, c.pattern, NormWidth);
        Line(0, static_cast<std::int16_t>(y), 31, static_cast<std::int16_t>(y));
        std::string seen;
        for (int x = 0; x < 32; ++x) {
            seen += GetPixel(static_cast<std::int16_t>(x), static_cast<std::int16_t>(y)) == White
                        ? '1'
                        : '0';
        }
        // The line is 32 pixels long, so the 16-bit pattern must appear exactly twice.
        EXPECT_EQ(seen, std::string(c.first16) + c.first16) << c.style;
        y += 10;
    }
}

// The pattern runs from the line's first end point, whichever way it points;
// a thick line repeats each set pixel across its major axis.
TEST_F(DrawingTest, LinePatternStartsAtTheFirstEndPoint) {
    // 0xC000 has its two highest bits set, and the highest bit is drawn first. Steps 0, 1, 16 and
    // 17 are therefore set, which from x = 31 leftwards are 31, 30, 15 and 14.
    SetLineStyle(UserBitLn, 0xC000, NormWidth);
    Line(31, 10, 0, 10);
    for (const int x : {31, 30, 15, 14}) {
        EXPECT_EQ(GetPixel(static_cast<std::int16_t>(x), 10), White) << x;
    }
    EXPECT_EQ(CountColour(0, 10, 31, 10, White), 4);

    SetLineStyle(UserBitLn, 0xC000, ThickWidth);
    // Steps 0, 1, 16 and 17 upwards from y = 60 give 60, 59, 44 and 43, each three pixels wide.
    Line(50, 60, 50, 29);
    for (const int y : {60, 59, 44, 43}) {
        EXPECT_EQ(CountColour(49, y, 51, y, White), 3) << y;
    }
    // The rectangle is one pixel larger than the thick line on each side, so a spill past its ends
    // or edges would raise the count above 12.
    EXPECT_EQ(CountColour(48, 28, 52, 61, White), 4 * 3);
}

TEST_F(DrawingTest, BackgroundColourDoesNotTouchThePixels) {
    PutPixel(3, 3, Blue);
    SetBkColor(16);
    EXPECT_EQ(GraphResult(), grError);
    SetBkColor(Blue);
    EXPECT_EQ(GraphResult(), grOk);
    // Pixels hold colour numbers. Colour 0 may now look blue, but it still reads as Black and
    // stays distinct from the pixel drawn with Blue.
    EXPECT_EQ(GetPixel(0, 0), Black);
    EXPECT_EQ(GetPixel(3, 3), Blue);
}

class TextTest : public DrawingTest {};

// The bitmap font's 'X' is a full 8 by 8 block at size 1.
TEST_F(TextTest, DefaultFontScalesWithSize) {
    SetColor(Yellow);
    OutTextXY(100, 100, "XX");
    EXPECT_EQ(CountColour(100, 100, 115, 107, Yellow), 2 * 64);
    // The same count over the whole screen shows that nothing was drawn outside the two 8 by 8
    // cells.
    EXPECT_EQ(CountColour(0, 0, 639, 349, Yellow), 2 * 64);
    ClearDevice();
    SetTextStyle(DefaultFont, HorizDir, 3);
    OutTextXY(100, 100, "X");
    EXPECT_EQ(CountColour(100, 100, 123, 123, Yellow), 24 * 24);
    ClearDevice();
    SetTextStyle(DefaultFont, HorizDir, 0);
    OutTextXY(100, 100, "X");
    EXPECT_EQ(CountColour(0, 0, 639, 349, Yellow), 64) << "size 0 draws at size 1";
    ClearDevice();
    SetTextStyle(DefaultFont, HorizDir, 40);
    OutTextXY(0, 0, "X");
    // Size 40 would give a block 320 pixels wide; held at 10 it is 80 by 80.
    EXPECT_EQ(CountColour(0, 0, 639, 349, Yellow), 80 * 80) << "sizes stop at 10";
}

TEST_F(TextTest, VerticalTextReadsUpwards) {
    SetTextStyle(DefaultFont, VertDir, 1);
    OutTextXY(50, 60, "T");  // a bar along the glyph's top row
    EXPECT_EQ(CountColour(50, 60, 50, 67, White), 8) << "the top row turned into the left column";
    EXPECT_EQ(CountColour(0, 0, 639, 349, White), 8);
}

TEST_F(TextTest, SmallFontIsLoadedFromTheDriverDirectory) {
    // The file has to be in place before SetTextStyle, which loads it and reports the outcome
    // through GraphResult.
    write_small_font();
    SetTextStyle(SmallFont, HorizDir, 4);
    EXPECT_EQ(GraphResult(), grOk);
    OutTextXY(200, 100, "A");
    // The test font's strokes run from (0,0) to (8,12) font units, one
    // unit a pixel at size 4.
    EXPECT_EQ(GetPixel(200, 100), White);
    EXPECT_EQ(GetPixel(208, 112), White);
    // The number of pixels in the diagonal is left open; the two counts just have to agree, so no
    // pixel falls outside the cell.
    EXPECT_EQ(CountColour(0, 0, 639, 349, White), CountColour(200, 100, 208, 112, White));
}

TEST_F(TextTest, UnloadableFontsFallBackToTheDefaultFontAtSizeOne) {
    struct Case {
        std::uint16_t font;
        std::int16_t result;
        const char* file;  // what is put into C:\BGI as LITT.CHR, or nullptr
        const char* message;
    };
    // The cases keep a pointer into this string, so it must outlive them.
    const std::string corrupt = "LITT.CHR is no font";
    const Case cases[] = {
        {SmallFont, grFontNotFound, nullptr, "Font file not found (LITT.CHR)"},
        {SmallFont, grInvalidFont, corrupt.c_str(), "Invalid font file (LITT.CHR)"},
        {SmallFont, grInvalidFont, "", "Invalid font file (LITT.CHR)"},
        {TriplexFont, grFontNotFound, nullptr, "Font file not found (TRIP.CHR)"},
        {4, grFontNotFound, nullptr, "Font file not found (GOTH.CHR)"},
        {5, grInvalidFontNum, nullptr, "Invalid font number"},
    };
    for (const auto& c : cases) {
        std::error_code ignored;
        fs::remove(bgi() / "LITT.CHR", ignored);
        // nullptr leaves the file missing and gives grFontNotFound, while "" creates an empty file
        // and gives grInvalidFont.
        if (c.file != nullptr) {
            testsupport::WriteFile(bgi() / "LITT.CHR", c.file);
        }
        ClearDevice();
        // Size 5 is set first so that the fallback shows: keeping it would draw 40 by 40 pixels
        // and using the requested 4 would draw 32 by 32, against the 64 pixels expected at size 1.
        SetTextStyle(DefaultFont, HorizDir, 5);
        SetTextStyle(c.font, HorizDir, 4);
        EXPECT_EQ(GraphResult(), c.result) << c.font;
        EXPECT_EQ(GraphErrorMsg(c.result), c.message);
        OutTextXY(300, 200, "X");
        EXPECT_EQ(CountColour(300, 200, 307, 207, White), 64) << c.font << ": drawn at size 1";
        EXPECT_EQ(CountColour(0, 0, 639, 349, White), 64) << c.font;
    }
}

TEST_F(TextTest, OversizedFontFile) {
    testsupport::WriteFile(bgi() / "LITT.CHR", "x");
    // Grows the file to 64 MiB (67,108,864 bytes). The size is reported as grNoFontMem, not as an
    // invalid font, and text falls back as in the cases above.
    fs::resize_file(bgi() / "LITT.CHR", std::uintmax_t{64} << 20U);
    SetTextStyle(SmallFont, HorizDir, 4);
    EXPECT_EQ(GraphResult(), grNoFontMem);
    OutTextXY(0, 0, "X");
    EXPECT_EQ(CountColour(0, 0, 7, 7, White), 64);
}

}  // namespace
