/*
 * Checks the driver file's serializer and parser against each other, then the parser against the
 * generated EGAVGA.BGI, then against damaged input. SmallDriver builds a compact in-memory driver
 * that feeds the round trip and both kinds of damage. The payload cases cut the payload out of a
 * serialized file, change it and seal it again, so the frame is sound and the contents are at
 * fault. RejectsBrokenFrames does the reverse, leaving the stored checksum as it is. The offset
 * constants describe SmallDriver's layout, so the two must change together.
 */
#include "driver_file.hpp"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>

#include "drive_file_helpers.hpp"

namespace screen::detail {
namespace {

using testing::CorruptPayload;
using testing::ExpectEveryTruncationRefused;
using testing::GetU32;
using testing::PayloadOf;
using testing::PutU16;
using testing::PutU32;
using testing::ReadBytes;
using testing::Reseal;
using testing::WithByte;

// Makes 256 glyphs of one byte per row, each byte taken from its index and the height, modulo 256.
// Fonts of different heights start differently: the 8-row font begins 8, 15, 22 and the 14-row one
// 14, 21, 28, so fonts stored under the wrong tag do not compare equal.
BitmapFont PatternFont(int height) {
    BitmapFont font{height, std::vector<std::uint8_t>(256 * static_cast<std::size_t>(height))};
    for (std::size_t i = 0; i < font.rows.size(); ++i) {
        font.rows[i] = static_cast<std::uint8_t>(i * 7 + static_cast<std::size_t>(height));
    }
    return font;
}

// PaletteAt counts on exactly two modes here; a third would move the palette and the first font by
// six bytes, and the corruption cases would hit the wrong fields.
DriverData SmallDriver() {
    DriverData d;
    d.modes = {{0, 640, 200}, {2, 640, 480}};
    for (std::size_t i = 0; i < d.palette.size(); ++i) {
        // The channels run in different ways, so a swapped or shifted one shows: entry 1 is {16,
        // 239, 1} and entry 2 is {32, 223, 2}.
        const auto v = static_cast<std::uint8_t>(i * 16);
        d.palette.at(i) = {v, static_cast<std::uint8_t>(255 - v), static_cast<std::uint8_t>(i)};
    }
    d.font8 = PatternFont(8);
    d.font14 = PatternFont(14);
    d.font16 = PatternFont(16);
    return d;
}

std::vector<std::uint8_t> GeneratedDriver() {
    return ReadBytes(RASTERLAB_DRIVES_DIR "/c/BGI/EGAVGA.BGI");
}

// An empty span counts as blank too, since all_of holds when there is nothing to test.
bool Blank(std::span<const std::uint8_t> glyph) {
    return std::ranges::all_of(glyph, [](std::uint8_t row) { return row == 0; });
}

TEST(DriverFile, RoundTrips) {
    const DriverData driver = SmallDriver();
    const auto parsed = ParseDriver(SerializeDriver(driver));
    ASSERT_TRUE(parsed.has_value());
    EXPECT_EQ(*parsed, driver);
}

// The mode list is compared as a vector, so order and count matter as well as the values. In the
// palette, entry 6 is the brown {170, 85, 0}, not the dark yellow {170, 170, 0} that the regular
// pattern of the other dark colours would give.
TEST(DriverFile, GeneratedDriverDescribesTheVgaModesAndColours) {
    const auto driver = ParseDriver(GeneratedDriver());
    ASSERT_TRUE(driver.has_value());
    const std::vector<ModeInfo> modes = {{0, 640, 200}, {1, 640, 350}, {2, 640, 480}};
    EXPECT_EQ(driver->modes, modes);
    const Palette expected = {{{0, 0, 0},
                               {0, 0, 170},
                               {0, 170, 0},
                               {0, 170, 170},
                               {170, 0, 0},
                               {170, 0, 170},
                               {170, 85, 0},
                               {170, 170, 170},
                               {85, 85, 85},
                               {85, 85, 255},
                               {85, 255, 85},
                               {85, 255, 255},
                               {255, 85, 85},
                               {255, 85, 255},
                               {255, 255, 85},
                               {255, 255, 255}}};
    EXPECT_EQ(driver->palette, expected);
    // Both drives carry the same driver.
    EXPECT_EQ(ReadBytes(RASTERLAB_DRIVES_DIR "/e/BGI/EGAVGA.BGI"), GeneratedDriver());
}

TEST(DriverFile, GeneratedFontsHaveEveryPrintableCharacter) {
    const auto driver = ParseDriver(GeneratedDriver());
    ASSERT_TRUE(driver.has_value());
    for (const BitmapFont* font : {&driver->font8, &driver->font14, &driver->font16}) {
        // Names the font in a failure message, for example 8x14, as the same checks run for three
        // heights.
        SCOPED_TRACE("8x" + std::to_string(font->height));
        EXPECT_TRUE(Blank(font->glyph(0)));
        EXPECT_TRUE(Blank(font->glyph(' ')));
        EXPECT_TRUE(Blank(font->glyph(0xFF)));  // no-break space
        // Stops at 254 because 255 is the blank just checked. The loop takes in 127 and the whole
        // upper half of the code page, not only ASCII.
        for (int code = 33; code < 255; ++code) {
            EXPECT_FALSE(Blank(font->glyph(static_cast<std::uint8_t>(code)))) << "code " << code;
        }
        // The PC's graphic characters for the control codes are there too.
        EXPECT_FALSE(Blank(font->glyph(0x01)));  // smiling face
        EXPECT_FALSE(Blank(font->glyph(0x10)));  // right pointer
    }
}

TEST(DriverFile, GeneratedGlyphsHaveTheirCodePage866Shapes) {
    const auto driver = ParseDriver(GeneratedDriver());
    ASSERT_TRUE(driver.has_value());
    for (const BitmapFont* font : {&driver->font8, &driver->font14, &driver->font16}) {
        SCOPED_TRACE("8x" + std::to_string(font->height));
        const auto rows = static_cast<std::size_t>(font->height);

        // 0xC4 is a horizontal line right across the cell, 0xB3 a vertical one.
        const auto horizontal = font->glyph(0xC4);
        // Together the two counts account for all the rows: one is full, the rest are empty, and
        // none is partly set.
        EXPECT_EQ(std::ranges::count(horizontal, 0xFF), 1);
        EXPECT_EQ(std::ranges::count(horizontal, 0x00), font->height - 1);
        const auto vertical = font->glyph(0xB3);
        // Equal rows that are not zero make a line with no break from the top of the cell to the
        // bottom.
        EXPECT_TRUE(std::ranges::all_of(vertical, [&](auto row) { return row == vertical[0]; }));
        EXPECT_NE(vertical[0], 0);

        // 0xDB is the full block, 0xDC and 0xDF its lower and upper halves.
        EXPECT_TRUE(std::ranges::all_of(font->glyph(0xDB), [](auto row) { return row == 0xFF; }));
        // The row next to the middle is left unchecked, so the edge of the half block may fall one
        // row off. For 14 rows, 14 / 2 - 1 = 6 rows must be blank.
        EXPECT_TRUE(Blank(font->glyph(0xDC).first(rows / 2 - 1)));
        EXPECT_EQ(font->glyph(0xDC)[rows - 1], 0xFF);
        EXPECT_EQ(font->glyph(0xDF)[0], 0xFF);
        EXPECT_TRUE(Blank(font->glyph(0xDF).last(rows / 2 - 1)));

        // Letters that differ only by a mark or a mirror image land on
        // their own codes: И/Й, Е/Ё, Ш/Щ, N/И.
        const auto same = [&](std::uint8_t a, std::uint8_t b) {
            return std::ranges::equal(font->glyph(a), font->glyph(b));
        };
        EXPECT_FALSE(same(0x88, 0x89));
        EXPECT_FALSE(same(0x85, 0xF0));
        EXPECT_FALSE(same(0x98, 0x99));
        EXPECT_FALSE(same(0x4E, 0x88));
        EXPECT_FALSE(same(0xA0, 0x80));  // а is not А
    }
}

// A valid driver's payload, rewritten by each case and sealed again with a
// correct checksum. Payload layout: section count, five directory entries
// of 12 bytes (tag, offset, length), then the sections in order MODE, PALT,
// FNT8, FN14, FN16.
constexpr std::size_t Entry(std::size_t index) {
    // Start of a directory entry, whose tag is at +0, offset at +4 and length at +8. Entry(1), the
    // palette's, is at 14, so its offset field is at 18 and its length at 22.
    return 2 + 12 * index;
}
// First byte after the directory: 2 + 60 = 62. The section opens with a u16 mode count, then the
// modes.
constexpr std::size_t ModesAt = 2 + 12 * 5;
// Two modes of three u16 fields (number, width, height) follow the count, so 62 + 2 + 12 = 76.
constexpr std::size_t PaletteAt = ModesAt + 2 + std::size_t{2} * 6;
// Sixteen colours of three bytes fill 48 bytes, which puts the font at 124. It opens with a width
// byte, a height byte and a u16 glyph count.
constexpr std::size_t Font8At = PaletteAt + 48;

class DriverFileRejects : public ::testing::TestWithParam<CorruptPayload> {};

// Resealing comes after the change because the change may alter the payload's size as well as its
// bytes; the header must match the final result.
TEST_P(DriverFileRejects, CorruptedPayload) {
    const auto file = SerializeDriver(SmallDriver());
    auto payload = PayloadOf(file);
    GetParam().corrupt(payload);
    EXPECT_FALSE(ParseDriver(Reseal(file, payload)).has_value());
}

// The patched positions follow from the constants above: ModesAt + 8 is the second mode's number,
// set to 0 to repeat the first. OffsetHuge uses a value near the top of 32 bits, where adding the
// section's length in 32 bits would wrap to a small number that looks in range. NegativeMode's
// 0xFFFF is -1 when read as a signed 16-bit value. The last argument turns the case name into the
// test name, so names must be unique and made of letters, digits or underscores.
INSTANTIATE_TEST_SUITE_P(
    Hostile, DriverFileRejects,
    ::testing::Values(
        CorruptPayload{"NoSections", [](auto& p) { PutU16(p, 0, 0); }},
        CorruptPayload{"HugeSectionCount", [](auto& p) { PutU16(p, 0, 0xFFFF); }},
        CorruptPayload{"UnknownTag", [](auto& p) { p.at(Entry(1)) = 'X'; }},
        CorruptPayload{"DuplicateTag",
                       [](auto& p) { std::copy_n(p.begin() + Entry(0), 4, p.begin() + Entry(1)); }},
        CorruptPayload{
            "OffsetPastEnd",
            [](auto& p) { PutU32(p, Entry(4) + 4, static_cast<std::uint32_t>(p.size() + 1)); }},
        CorruptPayload{"OffsetHuge", [](auto& p) { PutU32(p, Entry(2) + 4, 0xFFFFFFF0); }},
        CorruptPayload{"LengthPastEnd", [](auto& p) { PutU32(p, Entry(4) + 8, 0xFFFFFFFF); }},
        CorruptPayload{"OffsetInsideDirectory", [](auto& p) { PutU32(p, Entry(0) + 4, 0); }},
        CorruptPayload{"OverlappingSections",
                       [](auto& p) { PutU32(p, Entry(1) + 4, ModesAt + 4); }},
        CorruptPayload{"NoModes", [](auto& p) { PutU16(p, ModesAt, 0); }},
        CorruptPayload{"HugeModeCount", [](auto& p) { PutU16(p, ModesAt, 0xFFFF); }},
        CorruptPayload{"ZeroWidthMode", [](auto& p) { PutU16(p, ModesAt + 4, 0); }},
        CorruptPayload{"NegativeMode", [](auto& p) { PutU16(p, ModesAt + 2, 0xFFFF); }},
        CorruptPayload{"RepeatedMode", [](auto& p) { PutU16(p, ModesAt + 8, 0); }},
        CorruptPayload{"ShortPalette",
                       [](auto& p) {
                           // One byte leaves the palette, its length becomes 47, and the three
                           // fonts behind it move down by one. With the directory still
                           // contiguous, the palette's size is the only thing wrong.
                           p.erase(p.begin() + PaletteAt);
                           PutU32(p, Entry(1) + 8, 47);
                           for (std::size_t i = 2; i < 5; ++i) {
                               PutU32(p, Entry(i) + 4, GetU32(p, Entry(i) + 4) - 1U);
                           }
                       }},
        CorruptPayload{"FontTooWide", [](auto& p) { p.at(Font8At) = 9; }},
        CorruptPayload{"FontWrongHeight", [](auto& p) { p.at(Font8At + 1) = 16; }},
        CorruptPayload{"FontHugeGlyphCount", [](auto& p) { PutU16(p, Font8At + 2, 0xFFFF); }},
        CorruptPayload{"FontsSwapped",
                       [](auto& p) {
                           // Only the four tag bytes change places, so FN14 leads to the 16-row
                           // font and FN16 to the 14-row one.
                           std::swap_ranges(p.begin() + Entry(3), p.begin() + Entry(3) + 4,
                                            p.begin() + Entry(4));
                       }},
        CorruptPayload{"GapBetweenSections", [](auto& p) { PutU32(p, Entry(1) + 8, 47); }},
        CorruptPayload{"TrailingBytes", [](auto& p) { p.push_back(0); }}),
    [](const auto& test) { return std::string(test.param.name); });

// The unchanged file must parse first; otherwise the refusals below would prove nothing.
TEST(DriverFile, RejectsBrokenFrames) {
    const auto valid = SerializeDriver(SmallDriver());
    ASSERT_TRUE(ParseDriver(valid).has_value());
    EXPECT_FALSE(ParseDriver({}).has_value());
    ExpectEveryTruncationRefused([](auto bytes) { return ParseDriver(bytes); }, valid);
    const auto with = [&](std::size_t at, std::uint8_t value) {
        return WithByte(valid, at, value);
    };
    // The header changes are made one at a time on a fresh copy of the valid file, and none is
    // resealed.
    EXPECT_FALSE(ParseDriver(with(0, 'X')).has_value());              // magic
    EXPECT_FALSE(ParseDriver(with(4, 2)).has_value());                // version
    EXPECT_FALSE(ParseDriver(with(6, 1)).has_value());                // reserved
    EXPECT_FALSE(ParseDriver(with(8, valid[8] ^ 1U)).has_value());    // length
    EXPECT_FALSE(ParseDriver(with(12, valid[12] ^ 1U)).has_value());  // checksum
    // The last byte belongs to the final font's rows, where any value is plausible, so the stored
    // checksum is what gives the change away.
    EXPECT_FALSE(ParseDriver(with(valid.size() - 1, valid.back() ^ 0x80U)).has_value());
    // The added byte lies beyond the payload length that the header states.
    auto longer = valid;
    longer.push_back(0);
    EXPECT_FALSE(ParseDriver(longer).has_value());
}

}  // namespace
}  // namespace screen::detail
