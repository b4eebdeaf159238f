/*
 * Turns code page 866 text into UTF-8, mapping each byte to a code point that AppendUtf8 writes as
 * one to four bytes.
 */
#include "screen/cp866.hpp"

namespace screen::cp866 {

void AppendUtf8(std::string& out, char32_t c) {
    const auto put = [&out](unsigned value) { out.push_back(static_cast<char>(value)); };
    if (c < 0x80) {
        put(c);
    } else if (c < 0x800) {
        // U+0416 gives D0 96: its upper five bits, then its lower six.
        put(0xC0U | (c >> 6U));
        put(0x80U | (c & 0x3FU));
    } else if (c < 0x10000) {
        put(0xE0U | (c >> 12U));
        put(0x80U | ((c >> 6U) & 0x3FU));
        put(0x80U | (c & 0x3FU));
    } else {
        put(0xF0U | (c >> 18U));
        put(0x80U | ((c >> 12U) & 0x3FU));
        put(0x80U | ((c >> 6U) & 0x3FU));
        put(0x80U | (c & 0x3FU));
    }
}

std::string ToUtf8(std::string_view cp866_text) {
    std::string out;
    out.reserve(cp866_text.size() * 2);
    for (const char byte : cp866_text) {
        const auto code = static_cast<unsigned char>(byte);
        // Control codes and 127 bypass the table and keep their own number, so a line feed stays
        // one.
        AppendUtf8(out, code < 0x20 || code == 0x7F ? char32_t{code} : ToUnicode[code]);
    }
    return out;
}

}  // namespace screen::cp866
