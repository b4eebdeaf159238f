#include "locale_charset.hpp"

#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

#include "screen/cp866.hpp"

namespace screen::detail {
namespace {

using Kind = Charset::Kind;

TEST(LocaleCharset, EachCodesetGetsItsOwnSetOrTheUtf8Fallback) {
    const struct {
        const char* codeset;
        Kind kind;
    } cases[] = {
        {"UTF-8", Kind::Utf8},
        {"utf8", Kind::Utf8},
        {"CP866", Kind::Cp866},
        {"IBM866", Kind::Cp866},
        {"KOI8-R", Kind::Converted},
        {"CP1251", Kind::Converted},
        {"ISO-8859-5", Kind::Converted},
        // No Russian letters: the captions could not be shown.
        {"ANSI_X3.4-1968", Kind::Utf8},
        {"ISO-8859-1", Kind::Utf8},
        {"no-such-codeset", Kind::Utf8},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(CharsetOfCodeset(c.codeset).kind, c.kind) << c.codeset;
    }
}

TEST(LocaleCharset, TextIsWrittenInTheSetAndWhatItLacksAsAQuestionMark) {
    using screen::operator""_cp866;
    // ■ is three bytes in UTF-8, the last of them above 0x9F: one '?' too.
    constexpr auto Caption = "Да ╔■"_cp866;
    const std::string text(Caption.view());
    EXPECT_EQ(Transcode(text, CharsetOfCodeset("UTF-8")), "Да ╔■");
    EXPECT_EQ(Transcode(text, CharsetOfCodeset("IBM866")), text);
    EXPECT_EQ(Transcode(text, CharsetOfCodeset("KOI8-R")), "\xE4\xC1 \xA5\x94");
    EXPECT_EQ(Transcode(text, CharsetOfCodeset("CP1251")), "\xC4\xE0 ??");
}

std::string Typed(KeyboardText& text, const std::vector<std::vector<std::uint8_t>>& chunks) {
    std::vector<std::uint8_t> utf8;
    for (const auto& chunk : chunks) {
        text.convert(chunk, utf8);
    }
    return {utf8.begin(), utf8.end()};
}

TEST(LocaleCharset, KeyboardBytesBecomeUtf8) {
    KeyboardText cp866(CharsetOfCodeset("IBM866"));
    EXPECT_EQ(Typed(cp866, {{0x84, 0xA0, '\r'}}), "Да\r");
    KeyboardText koi8(CharsetOfCodeset("KOI8-R"));
    EXPECT_EQ(Typed(koi8, {{0xE4, 0xC1, 0x1B, '[', 'D'}}), "Да\x1B[D");
    KeyboardText utf8(CharsetOfCodeset("UTF-8"));
    EXPECT_EQ(Typed(utf8, {{0xD0, 0x94}}), "Д");
}

// GB18030 has the Russian letters, two bytes each: a character cut between
// two reads waits for its second byte, and bytes the set does not define
// are dropped without holding up what follows, an Enter least of all.
TEST(LocaleCharset, AMultibyteSetKeepsAnUnfinishedCharacterForTheNextRead) {
    KeyboardText gb(CharsetOfCodeset("GB18030"));
    EXPECT_EQ(Typed(gb, {{0xA7}, {0xA5, 'x'}}), "Дx");
    EXPECT_EQ(Typed(gb, {{0xFF, 'y'}}), "y");
    EXPECT_EQ(Typed(gb, {{0xA7}, {'\r'}}), "\r");
}

}  // namespace
}  // namespace screen::detail
