/*
 * Decodes typed UTF-8 character by character into Character key events, in typing order.
 */
#include "keys.hpp"

#include "screen/cp866.hpp"

namespace screen::detail {

std::vector<KeyEvent> TextToKeys(std::string_view utf8) {
    std::vector<KeyEvent> keys;
    std::size_t pos = 0;
    while (pos < utf8.size()) {
        // The loop relies on this call to advance pos, even past malformed bytes.
        const auto c = cp866::DecodeUtf8(utf8, pos);
        if (!c || *c < 0x20 || *c == 0x7F) {
            continue;  // control characters come as key presses, if at all
        }
        const auto code = cp866::FromUnicode(*c);
        if (code && *code >= 0x20) {
            keys.push_back({KeyEvent::Kind::Character, *code});
        }
    }
    return keys;
}

}  // namespace screen::detail
