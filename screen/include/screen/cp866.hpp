#pragma once

// Code page 866: the character set of every text the programs show.
//
// Program texts are written as UTF-8 literals and turned into code page 866
// bytes at compile time: "Метод ЦДА"_cp866. A character outside code page 866
// is a compile error, so no text can silently lose a letter.

#include <array>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace screen::cp866 {

// Unicode of each code page 866 byte. 0x00 is NUL; 0x01..0x1F and 0x7F are
// the graphic characters a PC shows for those codes.
inline constexpr std::array<char32_t, 256> ToUnicode = [] {
    std::array<char32_t, 256> table{};
    constexpr std::array<char32_t, 32> Low = {
        0x0000, 0x263A, 0x263B, 0x2665, 0x2666, 0x2663, 0x2660, 0x2022, 0x25D8, 0x25CB, 0x25D9,
        0x2642, 0x2640, 0x266A, 0x266B, 0x263C, 0x25BA, 0x25C4, 0x2195, 0x203C, 0x00B6, 0x00A7,
        0x25AC, 0x21A8, 0x2191, 0x2193, 0x2192, 0x2190, 0x221F, 0x2194, 0x25B2, 0x25BC};
    constexpr std::array<char32_t, 48> Box = {
        0x2591, 0x2592, 0x2593, 0x2502, 0x2524, 0x2561, 0x2562, 0x2556, 0x2555, 0x2563,
        0x2551, 0x2557, 0x255D, 0x255C, 0x255B, 0x2510, 0x2514, 0x2534, 0x252C, 0x251C,
        0x2500, 0x253C, 0x255E, 0x255F, 0x255A, 0x2554, 0x2569, 0x2566, 0x2560, 0x2550,
        0x256C, 0x2567, 0x2568, 0x2564, 0x2565, 0x2559, 0x2558, 0x2552, 0x2553, 0x256B,
        0x256A, 0x2518, 0x250C, 0x2588, 0x2584, 0x258C, 0x2590, 0x2580};
    constexpr std::array<char32_t, 16> Tail = {0x0401, 0x0451, 0x0404, 0x0454, 0x0407, 0x0457,
                                               0x040E, 0x045E, 0x00B0, 0x2219, 0x00B7, 0x221A,
                                               0x2116, 0x00A4, 0x25A0, 0x00A0};
    for (std::size_t i = 0; i < 32; ++i) {
        table[i] = Low[i];
    }
    for (std::size_t i = 32; i < 127; ++i) {
        table[i] = static_cast<char32_t>(i);
    }
    table[0x7F] = 0x2302;
    for (std::size_t i = 0; i < 48; ++i) {
        table[0x80 + i] = static_cast<char32_t>(0x0410 + i);  // А..Я, а..п
        table[0xB0 + i] = Box[i];
    }
    for (std::size_t i = 0; i < 16; ++i) {
        table[0xE0 + i] = static_cast<char32_t>(0x0440 + i);  // р..я
        table[0xF0 + i] = Tail[i];
    }
    return table;
}();

// The code page 866 byte of a Unicode character. Control characters
// 0x00..0x1F and 0x7F map to themselves; their graphic forms map there too.
constexpr std::optional<std::uint8_t> FromUnicode(char32_t c) {
    if (c < 0x80) {
        return static_cast<std::uint8_t>(c);
    }
    for (std::size_t i = 1; i < 256; ++i) {
        if (ToUnicode[i] == c) {
            return static_cast<std::uint8_t>(i);
        }
    }
    return std::nullopt;
}

// Decodes one UTF-8 sequence at text[pos]; advances pos. Returns nullopt and
// skips one byte for a malformed or overlong sequence or a surrogate, and
// returns nullopt without moving when pos is at or past the end.
constexpr std::optional<char32_t> DecodeUtf8(std::string_view text, std::size_t& pos) {
    if (pos >= text.size()) {
        return std::nullopt;
    }
    const auto byte = [&](std::size_t i) { return static_cast<unsigned char>(text[i]); };
    const unsigned lead = byte(pos);
    std::size_t length = 0;
    char32_t value = 0;
    char32_t minimum = 0;
    if (lead < 0x80) {
        ++pos;
        return lead;
    }
    if ((lead & 0xE0U) == 0xC0U) {
        length = 2;
        value = lead & 0x1FU;
        minimum = 0x80;
    } else if ((lead & 0xF0U) == 0xE0U) {
        length = 3;
        value = lead & 0x0FU;
        minimum = 0x800;
    } else if ((lead & 0xF8U) == 0xF0U) {
        length = 4;
        value = lead & 0x07U;
        minimum = 0x10000;
    } else {
        ++pos;
        return std::nullopt;
    }
    if (pos + length > text.size()) {
        ++pos;
        return std::nullopt;
    }
    for (std::size_t i = 1; i < length; ++i) {
        const unsigned next = byte(pos + i);
        if ((next & 0xC0U) != 0x80U) {
            ++pos;
            return std::nullopt;
        }
        value = (value << 6U) | (next & 0x3FU);
    }
    if (value < minimum || value > 0x10FFFF || (value >= 0xD800 && value <= 0xDFFF)) {
        ++pos;
        return std::nullopt;
    }
    pos += length;
    return value;
}

// Appends the UTF-8 form of a Unicode character.
void AppendUtf8(std::string& out, char32_t c);

// The UTF-8 form of code page 866 text. Control bytes 0x00..0x1F and 0x7F
// stay control characters: this is for text sent to a terminal or a log.
std::string ToUtf8(std::string_view cp866_text);

// A UTF-8 string literal turned into code page 866 bytes at compile time.
template <std::size_t N>
struct Literal {
    std::array<char, N> bytes{};
    std::size_t size = 0;

    consteval Literal(const char (&utf8)[N]) {  // NOLINT(google-explicit-constructor)
        const std::string_view text(utf8, N - 1);
        std::size_t pos = 0;
        while (pos < text.size()) {
            const auto c = DecodeUtf8(text, pos);
            if (!c) {
                throw "text literal is not valid UTF-8";
            }
            const auto code = FromUnicode(*c);
            if (!code) {
                throw "text literal has a character outside code page 866";
            }
            bytes[size++] = static_cast<char>(*code);
        }
    }

    [[nodiscard]] constexpr std::string_view view() const { return {bytes.data(), size}; }
    constexpr operator std::string_view() const { return view(); }  // NOLINT
};

}  // namespace screen::cp866

namespace screen {

// "Нажмите Enter..."_cp866 is the code page 866 form of the literal.
template <cp866::Literal L>
consteval auto operator""_cp866() {
    return L;
}

}  // namespace screen
