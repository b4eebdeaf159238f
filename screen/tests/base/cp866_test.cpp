/*
 * Checks the conversions between code page 866 bytes, Unicode characters and UTF-8 text. The two
 * charts below are written out by hand, so ToUnicode is compared with something independent of it.
 * The other tests build on that table: bytes go through it and back with FromUnicode, and whole
 * strings go through ToUtf8. AppendUtf8 and DecodeUtf8 are run against each other, and DecodeUtf8
 * also gets malformed and exhausted input.
 */
#include "screen/cp866.hpp"

#include <gtest/gtest.h>

#include <cstddef>
#include <string>
#include <string_view>

namespace {

using screen::operator""_cp866;  // NOLINT(misc-unused-using-decls): the literals below
using screen::cp866::DecodeUtf8;
using screen::cp866::FromUnicode;
using screen::cp866::ToUnicode;
using screen::cp866::ToUtf8;

// Code page 866's upper half as it is printed in code page charts, row by
// row of 16.
constexpr std::u32string_view UpperHalf =
    U"АБВГДЕЖЗИЙКЛМНОП"
    U"РСТУФХЦЧШЩЪЫЬЭЮЯ"
    U"абвгдежзийклмноп"
    U"░▒▓│┤╡╢╖╕╣║╗╝╜╛┐"
    U"└┴┬├─┼╞╟╚╔╩╦╠═╬╧"
    U"╨╤╥╙╘╒╓╫╪┘┌█▄▌▐▀"
    U"рстуфхцчшщъыьэюя"
    U"ЁёЄєЇїЎў°∙·√№¤■\u00A0";

// The length is given because the literal begins with a NUL: measured as a C string it would be
// empty.
constexpr std::u32string_view LowGraphics =
    std::u32string_view(U"\0☺☻♥♦♣♠•◘○◙♂♀♪♫☼►◄↕‼¶§▬↨↑↓→←∟↔▲▼", 32);

TEST(Cp866, UpperHalfMatchesTheChart) {
    ASSERT_EQ(UpperHalf.size(), 128U);
    for (std::size_t i = 0; i < 128; ++i) {
        EXPECT_EQ(ToUnicode[0x80 + i], UpperHalf[i]) << "byte 0x" << std::hex << 0x80 + i;
    }
}

TEST(Cp866, ControlCodesHaveThePcGraphicCharacters) {
    ASSERT_EQ(LowGraphics.size(), 32U);
    for (std::size_t i = 0; i < 32; ++i) {
        EXPECT_EQ(ToUnicode[i], LowGraphics[i]) << "byte " << i;
    }
    EXPECT_EQ(ToUnicode[0x7F], U'⌂');
    for (char32_t c = 0x20; c < 0x7F; ++c) {
        EXPECT_EQ(ToUnicode[c], c);
    }
}

TEST(Cp866, EveryByteRoundTripsThroughUnicode) {
    for (std::size_t i = 0; i < 256; ++i) {
        const auto back = FromUnicode(ToUnicode[i]);
        ASSERT_TRUE(back.has_value()) << i;
        EXPECT_EQ(*back, i);
    }
    // Two characters lead to byte 0x0A: the graphic ◙ that ToUnicode[10] holds, covered by the
    // loop, and the line feed itself.
    EXPECT_EQ(FromUnicode(U'\n'), 0x0A);  // control characters stay themselves
    EXPECT_FALSE(FromUnicode(U'€').has_value());
    EXPECT_FALSE(FromUnicode(U'ä').has_value());
    EXPECT_FALSE(FromUnicode(0x1F600).has_value());
}

TEST(Cp866, LiteralsBecomeCodePageBytes) {
    constexpr auto Caption = "Метод ЦДА"_cp866;
    EXPECT_EQ(Caption.view(), "\x8C\xA5\xE2\xAE\xA4 \x96\x84\x80");
    constexpr auto Mixed = "1-й ёЁ№"_cp866;
    EXPECT_EQ(Mixed.view(), "1-\xA9 \xF1\xF0\xFC");
    EXPECT_EQ(""_cp866.view(), "");
}

TEST(Cp866, ToUtf8KeepsControlBytesAndConvertsTheRest) {
    const std::string all_upper = [] {
        std::string bytes;
        for (int i = 0x80; i < 0x100; ++i) {
            bytes.push_back(static_cast<char>(i));
        }
        return bytes;
    }();
    std::string expected;
    for (const char32_t c : UpperHalf) {
        screen::cp866::AppendUtf8(expected, c);
    }
    EXPECT_EQ(ToUtf8(all_upper), expected);
    // Here 0x01 and 0x7F stay control bytes, although ToUnicode gives ☺ and ⌂ for them.
    EXPECT_EQ(ToUtf8(std::string_view("a\x01\r\n\x7F", 5)), std::string_view("a\x01\r\n\x7F", 5));
    EXPECT_EQ(ToUtf8("\x8C\xA5\xE2\xAE\xA4"), "Метод");
}

TEST(Cp866, AppendUtf8WritesEachLength) {
    // One character for each UTF-8 length: 1, 2, 3 and 4 bytes.
    for (const char32_t c :
         {char32_t{0x41}, char32_t{0x44F}, char32_t{0x2591}, char32_t{0x1F600}}) {
        std::string text;
        screen::cp866::AppendUtf8(text, c);
        std::size_t pos = 0;
        EXPECT_EQ(DecodeUtf8(text, pos), c);
        EXPECT_EQ(pos, text.size());
    }
}

TEST(Cp866, InvalidUtf8SkipsOneByte) {
    struct Case {
        const char* name;
        std::string_view bytes;
    };
    const Case cases[] = {
        {"stray continuation", "\x80z"},
        {"overlong slash", "\xC0\xAFz"},
        {"overlong three bytes", "\xE0\x80\xAFz"},
        {"surrogate", "\xED\xA0\x80z"},
        {"beyond U+10FFFF", "\xF4\x90\x80\x80z"},
        {"five-byte lead", "\xF8\x88\x80\x80\x80z"},
        {"lead then ASCII", "\xD0z"},
        {"cut off at the end", "\xE2\x96"},
        {"0xFF", "\xFFz"},
    };
    for (const auto& c : cases) {
        std::size_t pos = 0;
        EXPECT_FALSE(DecodeUtf8(c.bytes, pos).has_value()) << c.name;
        // Just one byte is passed over, however long the bad sequence is, so after "\xD0z" the z
        // is still there to be decoded next.
        EXPECT_EQ(pos, 1U) << c.name;
    }
}

TEST(Cp866, DecodeAtTheEndReadsNothing) {
    constexpr std::string_view Text = "ab";
    std::size_t pos = 2;
    EXPECT_FALSE(DecodeUtf8(Text, pos).has_value());
    EXPECT_EQ(pos, 2U);
    // A position past the end must give no character either, not only one equal to the size.
    pos = 7;
    EXPECT_FALSE(DecodeUtf8(Text, pos).has_value());
}

}  // namespace
