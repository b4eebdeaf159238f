// Random bytes, in random chunks, as typed in a locale's character set: the
// conversion to UTF-8 never reads or keeps more than it was given, and its
// UTF-8 goes through the key decoder as any typed text does.

#include <algorithm>
#include <array>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <span>
#include <vector>

#include "keyboard.hpp"
#include "locale_charset.hpp"

namespace {

using screen::detail::Charset;
using screen::detail::CharsetOfCodeset;

void Require(bool condition) {
    if (!condition) {
        std::abort();
    }
}

const std::array<Charset, 5>& Charsets() {
    static const std::array<Charset, 5> charsets = {
        CharsetOfCodeset("UTF-8"), CharsetOfCodeset("IBM866"), CharsetOfCodeset("KOI8-R"),
        CharsetOfCodeset("CP1251"), CharsetOfCodeset("GB18030")};
    return charsets;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    if (size < 2) {
        return 0;
    }
    // The first byte picks the set, the second the chunk size.
    const Charset& charset = Charsets()[data[0] % Charsets().size()];
    const std::size_t chunk = 1 + data[1] % 16;
    std::span<const std::uint8_t> input(data + 2, size - 2);
    screen::detail::KeyboardText text(charset);
    screen::detail::KeyDecoder decoder;
    std::vector<std::uint8_t> utf8;
    std::vector<screen::detail::KeyEvent> keys;
    while (!input.empty()) {
        const auto piece = input.first(std::min(chunk, input.size()));
        input = input.subspan(piece.size());
        text.convert(piece, utf8);
        decoder.feed(utf8, keys);
        // No set takes less than a byte for a character, nor gives more
        // than four bytes of UTF-8 for one.
        Require(keys.size() <= size);
        utf8.clear();
    }
    return 0;
}
