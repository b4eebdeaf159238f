#include "keys.hpp"

#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

namespace screen::detail {
namespace {

KeyEvent Char(std::uint8_t code) {
    return {KeyEvent::Kind::Character, code};
}

TEST(TypedText, MapsTypedTextToCodePage866) {
    EXPECT_EQ(TextToKeys("Az 9~"),
              (std::vector<KeyEvent>{Char('A'), Char('z'), Char(' '), Char('9'), Char('~')}));
    // Russian layout: А я Ё ё №, and a box-drawing character.
    EXPECT_EQ(TextToKeys("АяЁё№╬"), (std::vector<KeyEvent>{Char(0x80), Char(0xEF), Char(0xF0),
                                                           Char(0xF1), Char(0xFC), Char(0xCE)}));
}

TEST(TypedText, DropsWhatIsNotACharacter32To255) {
    // Not in code page 866 (é, €, an emoji), control characters and DEL,
    // the graphic forms of codes below 32 (☺ is code 1), malformed UTF-8.
    EXPECT_TRUE(TextToKeys("é€😀\t\r\x1B\x7F☺").empty());
    EXPECT_EQ(TextToKeys("a\xFF\xC3(b"), (std::vector<KeyEvent>{Char('a'), Char('('), Char('b')}));
    EXPECT_EQ(TextToKeys("⌂"), std::vector<KeyEvent>{Char(0x7F)});  // a glyph, not DEL
}

}  // namespace
}  // namespace screen::detail
