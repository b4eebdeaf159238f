/*
 * Checks the stroke font's serializer and parser by round trip, looks at the shapes in the
 * generated LITT.CHR, and feeds the parser damaged files. Glyphs are lists of pen moves, which
 * ExtentOf and Strokes reduce to a bounding box and a stroke count, so the shape tests need no
 * exact coordinates. SmallFont supplies the round trip and the damaged files. Its glyphs fix the
 * payload offsets used by the corruption cases, so a change to them must be carried into those
 * constants.
 */
#include "stroke_font.hpp"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>

#include "drive_file_helpers.hpp"

namespace screen::detail {
namespace {

using testing::CorruptPayload;
using testing::ExpectEveryTruncationRefused;
using testing::PayloadOf;
using testing::PutU16;
using testing::ReadBytes;
using testing::Reseal;
using testing::WithByte;

// The moves go outside the cell on purpose: y = -2 is above the top, y = 13 is past the height of
// 12, and x = -1 is left of the origin. The round trip therefore covers signed coordinates and a
// glyph with no moves.
StrokeFont SmallFont() {
    StrokeFont font;
    font.height = 12;
    font.baseline = 9;
    font.glyphs.at(' ') = {true, 5, {}};
    font.glyphs.at('/') = {true, 6, {{0, 9, false}, {5, -2, true}}};
    font.glyphs.at(0xE0) = {
        true, 7, {{1, 4, false}, {6, 4, true}, {6, 13, true}, {-1, 0, false}, {0, 0, true}}};
    return font;
}

std::optional<StrokeFont> GeneratedFont() {
    return ParseStrokeFont(ReadBytes(RASTERLAB_DRIVES_DIR "/e/BGI/LITT.CHR"));
}

// The starting values are inside out, so the first move replaces all four. A glyph without moves
// keeps top at 1000 and bottom at -1000.
struct Extent {
    int top = 1000;
    int bottom = -1000;
    int left = 1000;
    int right = -1000;
};

// Moves with the pen up count too, since they mark where a stroke begins. y grows downwards, so
// top is the smallest y.
Extent ExtentOf(const StrokeGlyph& glyph) {
    Extent e;
    for (const auto& move : glyph.moves) {
        e.top = std::min<int>(e.top, move.y);
        e.bottom = std::max<int>(e.bottom, move.y);
        e.left = std::min<int>(e.left, move.x);
        e.right = std::max<int>(e.right, move.x);
    }
    return e;
}

// A stroke starts with a pen-up move, so counting those counts strokes: 2 for SmallFont's 0xE0
// glyph, 0 for its space.
int Strokes(const StrokeGlyph& glyph) {
    return static_cast<int>(
        std::ranges::count_if(glyph.moves, [](const auto& m) { return !m.draw; }));
}

TEST(StrokeFont, RoundTrips) {
    const StrokeFont font = SmallFont();
    const auto parsed = ParseStrokeFont(SerializeStrokeFont(font));
    ASSERT_TRUE(parsed.has_value());
    EXPECT_EQ(*parsed, font);
}

TEST(StrokeFont, GeneratedFontHasTheLabelsCharactersAtTheirSize) {
    const auto font = GeneratedFont();
    ASSERT_TRUE(font.has_value());
    EXPECT_LT(font->baseline, font->height);

    // A capital stands on the baseline and covers 9 or 10 rows above it.
    const Extent h = ExtentOf(font->glyphs.at('H'));
    EXPECT_EQ(h.bottom, font->baseline);
    // Both end rows are covered, hence the + 1: from y = 0 to y = 9 is 10 rows.
    EXPECT_GE(h.bottom - h.top + 1, 9);
    EXPECT_LE(h.bottom - h.top + 1, 10);

    // Digits and '%' are drawn, within their advance, on the baseline; '%'
    // is two rings and a slash.
    for (const char c : std::string("0123456789%")) {
        SCOPED_TRACE(std::string(1, c));
        const auto& glyph = font->glyphs.at(static_cast<std::uint8_t>(c));
        ASSERT_TRUE(glyph.present);
        const Extent e = ExtentOf(glyph);
        EXPECT_GE(e.left, 0);
        // The rightmost point stays below the advance, which leaves the next character's origin
        // column free.
        EXPECT_LT(e.right, glyph.advance);
        EXPECT_EQ(e.bottom, font->baseline);
        // No + 1 here, so a difference of 8 means at least 9 rows, the same minimum as for the
        // capital.
        EXPECT_GE(e.bottom - e.top, 8);
    }
    EXPECT_GE(Strokes(font->glyphs.at('%')), 3);

    // Descenders reach below the baseline but stay within the height.
    const Extent g = ExtentOf(font->glyphs.at('g'));
    EXPECT_GT(g.bottom, font->baseline);
    EXPECT_LE(g.bottom, font->height);

    const auto& space = font->glyphs.at(' ');
    // A space has to be present even though it draws nothing, because its advance is what
    // separates words.
    EXPECT_TRUE(space.present);
    EXPECT_TRUE(space.moves.empty());
    EXPECT_GT(space.advance, 0);
}

TEST(StrokeFont, GeneratedFontHasTheRussianLetters) {
    const auto font = GeneratedFont();
    ASSERT_TRUE(font.has_value());
    // The letters lie in two ranges of code page 866, with graphic characters between them: 48
    // codes from 0x80 and 18 from 0xE0, the last two being Ё and ё. That makes 66, both cases of
    // 33 letters.
    std::vector<int> codes;
    for (int code = 0x80; code <= 0xAF; ++code) {
        codes.push_back(code);
    }
    for (int code = 0xE0; code <= 0xF1; ++code) {
        codes.push_back(code);
    }
    for (const int code : codes) {
        const auto& glyph = font->glyphs.at(static_cast<std::size_t>(code));
        EXPECT_TRUE(glyph.present && !glyph.moves.empty()) << "code " << code;
    }
    // Capitals are taller than small letters; Й and Ё are И and Е with a mark.
    EXPECT_LT(ExtentOf(font->glyphs.at(0x80)).top, ExtentOf(font->glyphs.at(0xA0)).top);
    // The mark adds at least one pen-up move, and for Й it must also rise above the plain letter,
    // which means a smaller top.
    EXPECT_GT(Strokes(font->glyphs.at(0x89)), Strokes(font->glyphs.at(0x88)));
    EXPECT_LT(ExtentOf(font->glyphs.at(0x89)).top, ExtentOf(font->glyphs.at(0x88)).top);
    EXPECT_GT(Strokes(font->glyphs.at(0xF0)), Strokes(font->glyphs.at(0x85)));
    EXPECT_GT(Strokes(font->glyphs.at(0xF1)), Strokes(font->glyphs.at(0xA5)));
    // Code page 866 box drawing is not part of the font.
    EXPECT_FALSE(font->glyphs.at(0xC4).present);
}

// The SmallFont payload: height, baseline, glyph count (u16), then per
// glyph code, advance, move count (u16) and 3-byte moves (x, y, pen).
// Glyphs in SmallFont(): ' ' at 4, '/' at 8 (moves at 12), 0xE0 at 18.
constexpr std::size_t SlashAt = 8;
// The slash's code, advance and move count take four bytes, so its moves start at 12: the first
// has x, y and pen at 12, 13 and 14, the second at 15, 16 and 17.
constexpr std::size_t SlashMovesAt = SlashAt + 4;
// Two moves of three bytes put the 0xE0 glyph at 18.
constexpr std::size_t LastAt = SlashMovesAt + 6;

class StrokeFontRejects : public ::testing::TestWithParam<CorruptPayload> {};

TEST_P(StrokeFontRejects, CorruptedPayload) {
    const auto file = SerializeStrokeFont(SmallFont());
    auto payload = PayloadOf(file);
    GetParam().corrupt(payload);
    EXPECT_FALSE(ParseStrokeFont(Reseal(file, payload)).has_value());
}

// Codes must rise strictly: RepeatedCode turns the slash into a second space, and DescendingCode
// puts '.' (0x2E) after '/' (0x2F). TooFewGlyphsCounted leaves the third glyph's bytes unclaimed
// at the end. Coordinates are signed bytes, so 0x80 in YFarAbove is -128.
INSTANTIATE_TEST_SUITE_P(
    Hostile, StrokeFontRejects,
    ::testing::Values(
        CorruptPayload{"EmptyPayload", [](auto& p) { p.clear(); }},
        CorruptPayload{"ZeroHeight", [](auto& p) { p.at(0) = 0; }},
        CorruptPayload{"BaselineBelowHeight", [](auto& p) { p.at(1) = 13; }},
        CorruptPayload{"GlyphCountPastEnd", [](auto& p) { PutU16(p, 2, 4); }},
        CorruptPayload{"GlyphCountHuge", [](auto& p) { PutU16(p, 2, 0xFFFF); }},
        CorruptPayload{"TooFewGlyphsCounted", [](auto& p) { PutU16(p, 2, 2); }},
        CorruptPayload{"RepeatedCode", [](auto& p) { p.at(SlashAt) = ' '; }},
        CorruptPayload{"DescendingCode", [](auto& p) { p.at(LastAt) = '.'; }},
        CorruptPayload{"MoveCountPastEnd", [](auto& p) { PutU16(p, SlashAt + 2, 3); }},
        CorruptPayload{"MoveCountHuge", [](auto& p) { PutU16(p, SlashAt + 2, 0xFFFF); }},
        CorruptPayload{"MoveCountHugeWithTheBytes",
                       [](auto& p) {
                           // The payload grows by 6000 zero bytes to go with the count of 2000, so
                           // running out of input cannot be the reason for refusal.
                           PutU16(p, LastAt + 2, 2000);
                           p.resize(p.size() + 2000 * 3);
                       }},
        CorruptPayload{"FirstMoveDraws", [](auto& p) { p.at(SlashMovesAt + 2) = 1; }},
        CorruptPayload{"PenFlagNotZeroOrOne", [](auto& p) { p.at(SlashMovesAt + 5) = 2; }},
        CorruptPayload{"XFarLeft",
                       [](auto& p) { p.at(SlashMovesAt) = static_cast<std::uint8_t>(-13); }},
        CorruptPayload{"XFarRight", [](auto& p) { p.at(SlashMovesAt + 3) = 25; }},
        CorruptPayload{"YFarAbove", [](auto& p) { p.at(SlashMovesAt + 4) = 0x80; }},
        CorruptPayload{"YFarBelow", [](auto& p) { p.at(SlashMovesAt + 1) = 127; }},
        CorruptPayload{"TrailingBytes", [](auto& p) { p.push_back(0); }}),
    [](const auto& test) { return std::string(test.param.name); });

// The patches hit the later bytes of the header fields, such as the second byte of the version and
// the last of the length, so a parser that read only the first byte of a field would be caught.
TEST(StrokeFont, RejectsBrokenFrames) {
    const auto valid = SerializeStrokeFont(SmallFont());
    ASSERT_TRUE(ParseStrokeFont(valid).has_value());
    EXPECT_FALSE(ParseStrokeFont({}).has_value());
    ExpectEveryTruncationRefused([](auto bytes) { return ParseStrokeFont(bytes); }, valid);
    const auto with = [&](std::size_t at, std::uint8_t value) {
        return WithByte(valid, at, value);
    };
    EXPECT_FALSE(ParseStrokeFont(with(1, 'X')).has_value());               // magic
    EXPECT_FALSE(ParseStrokeFont(with(5, 1)).has_value());                 // version
    EXPECT_FALSE(ParseStrokeFont(with(7, 1)).has_value());                 // reserved
    EXPECT_FALSE(ParseStrokeFont(with(11, 0x80)).has_value());             // length
    EXPECT_FALSE(ParseStrokeFont(with(15, valid[15] ^ 1U)).has_value());   // checksum
    // This is the y of the last move, changed from 0 to 3. The new value fits well inside the
    // glyph's height, so only the checksum shows that it was altered.
    EXPECT_FALSE(ParseStrokeFont(with(valid.size() - 2, 3)).has_value());  // payload
    // A driver is not a font.
    EXPECT_FALSE(ParseStrokeFont(ReadBytes(RASTERLAB_DRIVES_DIR "/e/BGI/EGAVGA.BGI")).has_value());
}

}  // namespace
}  // namespace screen::detail
