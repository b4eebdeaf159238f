#pragma once

// The locale's character set (LC_CTYPE as the environment sets it), as the
// text screen's output and the keyboard on standard input meet it:
//
//   - UTF-8 locales: UTF-8;
//   - CP866 (IBM866) locales: code page 866 bytes as they are;
//   - any other set that has the Russian letters (KOI8-R, CP1251,
//     ISO-8859-5 …): converted by glibc's iconv; a character the set lacks
//     (a box-drawing one in CP1251) is written as '?';
//   - a set without the Russian letters (the C locale's ASCII, Latin-1 …)
//     could show no caption: UTF-8 instead, in and out, the fallback.

#include <iconv.h>

#include <cstddef>
#include <cstdint>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace screen::detail {

struct Charset {
    enum class Kind : std::uint8_t { Utf8, Cp866, Converted };
    Kind kind = Kind::Utf8;
    std::string codeset;  // iconv's name of a Converted set
    friend bool operator==(const Charset&, const Charset&) = default;
};

// What a locale of this codeset (nl_langinfo's name) gets.
[[nodiscard]] Charset CharsetOfCodeset(std::string_view codeset);
// The environment's locale's, worked out once.
[[nodiscard]] const Charset& LocaleCharset();

// Code page 866 text in the charset.
[[nodiscard]] std::string Transcode(std::string_view cp866, const Charset& charset);

// Keyboard bytes in the charset turned into UTF-8, for the key decoder. An
// unfinished multibyte character waits for the next call; a byte the set
// does not define is dropped. Its memory stays the same whatever it is fed.
class KeyboardText {
  public:
    explicit KeyboardText(const Charset& charset);
    KeyboardText(const KeyboardText&) = delete;
    KeyboardText& operator=(const KeyboardText&) = delete;
    KeyboardText(KeyboardText&&) = delete;
    KeyboardText& operator=(KeyboardText&&) = delete;
    ~KeyboardText();

    void convert(std::span<const std::uint8_t> bytes, std::vector<std::uint8_t>& utf8);

  private:
    Charset::Kind kind_;
    iconv_t converter_;
    std::vector<std::uint8_t> pending_;  // an unfinished character, a few bytes at most
};

}  // namespace screen::detail
