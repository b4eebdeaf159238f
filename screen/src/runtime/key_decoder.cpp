#include <cstddef>
#include <string_view>

#include "keyboard.hpp"

namespace screen::detail {
namespace {

constexpr std::uint8_t Esc = 0x1B;

// The length of the UTF-8 sequence a byte begins, 0 if it begins none.
std::size_t SequenceLength(std::uint8_t lead) {
    if (lead >= 0xC2 && lead <= 0xDF) {
        return 2;
    }
    if (lead >= 0xE0 && lead <= 0xEF) {
        return 3;
    }
    if (lead >= 0xF0 && lead <= 0xF4) {
        return 4;
    }
    return 0;
}

bool IsContinuation(std::uint8_t byte) {
    return (byte & 0xC0U) == 0x80U;
}

KeyEvent Key(KeyEvent::Kind kind) {
    return KeyEvent{kind, 0};
}

}  // namespace

void KeyDecoder::feed(std::span<const std::uint8_t> bytes, std::vector<KeyEvent>& out) {
    for (std::size_t i = 0; i < bytes.size(); ++i) {
        feed_byte(bytes[i], i + 1 == bytes.size(), out);
    }
}

void KeyDecoder::feed_byte(std::uint8_t byte, bool last_in_chunk, std::vector<KeyEvent>& out) {
    switch (escape_) {
        case Escape::Started:
            escape_ = Escape::None;
            if (byte == '[') {
                escape_ = Escape::Csi;
                return;
            }
            if (byte == 'O') {
                escape_ = Escape::Ss3;
                return;
            }
            // ESC before anything else is the Esc key itself.
            out.push_back(Key(KeyEvent::Kind::Escape));
            break;
        case Escape::Csi:
            if (byte >= 0x20 && byte <= 0x3F) {
                return;  // parameters and intermediates
            }
            escape_ = Escape::None;
            if (byte >= 0x40 && byte <= 0x7E) {
                return;  // the final byte
            }
            break;  // not a sequence after all: the byte counts on its own
        case Escape::Ss3:
            escape_ = Escape::None;
            if (byte >= 0x20 && byte <= 0x7E) {
                return;
            }
            break;
        case Escape::None:
            break;
    }

    if (!pending_.empty()) {
        if (IsContinuation(byte)) {
            feed_utf8(byte, out);
            return;
        }
        pending_.clear();  // a cut-off sequence is dropped; this byte starts afresh
    }
    if (byte >= 0x80) {
        feed_utf8(byte, out);
        return;
    }
    const bool was_after_cr = after_cr_;
    after_cr_ = false;
    if (byte < 0x20 || byte == 0x7F) {
        if (byte == '\n' && was_after_cr) {
            return;  // the LF of CR LF
        }
        feed_control(byte, last_in_chunk, out);
        return;
    }
    out.push_back(KeyEvent{KeyEvent::Kind::Character, byte});
}

void KeyDecoder::feed_control(std::uint8_t byte, bool last_in_chunk, std::vector<KeyEvent>& out) {
    switch (byte) {
        case '\r':
            after_cr_ = true;
            out.push_back(Key(KeyEvent::Kind::Enter));
            break;
        case '\n':
            out.push_back(Key(KeyEvent::Kind::Enter));
            break;
        case '\b':
        case 0x7F:
            out.push_back(Key(KeyEvent::Kind::Backspace));
            break;
        case 0x03:
            out.push_back(Key(KeyEvent::Kind::Break));
            break;
        case Esc:
            // A sequence comes in one piece: an ESC that ends the chunk was
            // typed alone.
            if (last_in_chunk) {
                out.push_back(Key(KeyEvent::Kind::Escape));
            } else {
                escape_ = Escape::Started;
            }
            break;
        default:
            break;
    }
}

void KeyDecoder::feed_utf8(std::uint8_t byte, std::vector<KeyEvent>& out) {
    after_cr_ = false;
    if (pending_.empty()) {
        expected_ = SequenceLength(byte);
        if (expected_ == 0) {
            return;  // a stray continuation or an impossible lead byte
        }
    }
    pending_.push_back(byte);
    if (pending_.size() < expected_) {
        return;
    }
    const std::string_view sequence(reinterpret_cast<const char*>(pending_.data()),  // NOLINT
                                    pending_.size());
    const auto keys = TextToKeys(sequence);
    out.insert(out.end(), keys.begin(), keys.end());
    pending_.clear();
}

}  // namespace screen::detail
