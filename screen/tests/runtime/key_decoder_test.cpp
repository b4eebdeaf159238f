/*
 * Checks how KeyDecoder turns raw terminal bytes into key events. Decode feeds the chunks one by
 * one to a single decoder, which appends to a list of events, and EventText writes that list as a
 * short string to compare. What the decoder remembers between two calls of feed is therefore part
 * of what is tested.
 */
#include <gtest/gtest.h>

#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "keyboard.hpp"

namespace {

using screen::detail::KeyDecoder;
using screen::detail::KeyEvent;
using Kind = KeyEvent::Kind;
using namespace std::string_view_literals;

// Events written as text: a character as its code page 866 byte, then
// '|' Enter, '<' Backspace, '~' Escape, '!' Break.
std::string EventText(const std::vector<KeyEvent>& events) {
    std::string text;
    for (const auto& event : events) {
        switch (event.kind) {
            case Kind::Character:
                text.push_back(static_cast<char>(event.code));
                break;
            case Kind::Enter:
                text.push_back('|');
                break;
            case Kind::Backspace:
                text.push_back('<');
                break;
            case Kind::Escape:
                text.push_back('~');
                break;
            case Kind::Break:
                text.push_back('!');
                break;
            case Kind::EndOfInput:
                // None of the expected texts holds a '$', so an end of input reported by mistake
                // fails the comparison.
                text.push_back('$');
                break;
        }
    }
    return text;
}

// A view and not a copy: the text must outlive the span. The length is carried along, so zero
// bytes inside the text are kept.
std::span<const std::uint8_t> Bytes(std::string_view text) {
    return {reinterpret_cast<const std::uint8_t*>(text.data()), text.size()};  // NOLINT
}

// Feeds each chunk in its own call.
std::string Decode(const std::vector<std::string_view>& chunks) {
    KeyDecoder decoder;
    std::vector<KeyEvent> events;
    for (const auto chunk : chunks) {
        decoder.feed(Bytes(chunk), events);
    }
    return EventText(events);
}

TEST(KeyDecoder, BytesToKeys) {
    struct Case {
        const char* name;
        std::vector<std::string_view> chunks;
        std::string keys;
    };
    // Two kinds of splitting differ. "\x1B[1;" followed by "5Cx" is still one sequence, as the
    // bracket has already shown what it is, while an escape that ends its chunk is the Escape key
    // at once and the "[A" after it is plain text. In "\r\r\n\n\r" only the middle CR LF pair
    // merges, which leaves four Enters. The sv suffix is needed where the input holds a zero byte,
    // at which a plain literal would end.
    const std::vector<Case> cases = {
        {"ascii and LF", {"ab\n"}, "ab|"},
        {"CR LF is one Enter", {"a\r\nb\r\n"}, "a|b|"},
        {"CR alone, LF alone, LF CR", {"\r\r\n\n\r"}, "||||"},
        {"CR LF split over chunks", {"a\r", "\nb"}, "a|b"},
        {"cyrillic to code page 866", {"Привет ё"}, "\x8F\xE0\xA8\xA2\xA5\xE2 \xF1"},
        {"UTF-8 split over chunks", {"\xD0", "\x9F", "\xE2\x96", "\x91"}, "\x8F\xB0"},
        {"box drawing and NBSP", {"╬\u00A0"}, "\xCE\xFF"},
        {"unmappable ignored", {"a€äb😀c"}, "abc"},
        {"graphic forms of control codes ignored", {"☺→x"}, "x"},
        {"invalid UTF-8 ignored", {"\x80\xC0\xAF\xED\xA0\x80\xFFz"}, "z"},
        {"cut-off sequence then ASCII", {"\xD0z\xE2\x96y"}, "zy"},
        {"backspace and delete", {"ab\b\x7F"}, "ab<<"},
        {"ctrl-c is break", {"a\x03"}, "a!"},
        {"ctrl-z and other controls ignored", {"\x1A\x01\t\x00x"sv}, "x"},
        {"escape alone", {"a\x1B"}, "a~"},
        {"escape then a key", {"\x1Bq"}, "~q"},
        {"two escapes", {"\x1B\x1B"}, "~~"},
        {"arrow keys swallowed", {"a\x1B[A\x1B[D\x1BOBb"}, "ab"},
        {"longer CSI swallowed", {"\x1B[1;5C\x1B[200~x"}, "x"},
        {"CSI spanning chunks", {"\x1B[1;", "5Cx"}, "x"},
        {"CSI cut by a control byte", {"\x1B[1\n"}, "|"},
        {"escape at the end of a chunk is the key", {"\x1B", "[A"}, "~[A"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(Decode(c.chunks), c.keys) << c.name;
    }
}

TEST(KeyDecoder, HugeInputKeepsNoState) {
    KeyDecoder decoder;
    std::vector<KeyEvent> events;
    const std::string junk(1 << 20, '\x80');
    const std::string parameters(1 << 20, ';');
    decoder.feed(Bytes(junk), events);
    // The escape and its bracket go in together; apart, the escape would count as a key.
    decoder.feed(Bytes("\x1B["), events);
    decoder.feed(Bytes(parameters), events);
    // The 'A' ends the sequence opened before the 1048576 semicolons, so only the z and the Enter
    // remain.
    decoder.feed(Bytes("Az\n"), events);
    EXPECT_EQ(EventText(events), "z|");
}

}  // namespace
