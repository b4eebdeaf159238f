#pragma once

// The keyboard on standard input (headless display and text mode): a
// terminal is put into raw mode while a key is awaited and always restored;
// UTF-8 is decoded to code page 866.

#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>
#include <vector>

#include "keys.hpp"

namespace screen::detail {

// Turns bytes into key events; keeps an incomplete UTF-8 sequence for the
// next call. Bytes that mean nothing to the line editor are dropped. Its
// memory stays the same whatever it is fed.
//
// CR, LF and CR LF are one Enter each; BS and DEL are Backspace; ESC alone
// is Escape, but a terminal's ESC [ ... or ESC O x sequence (an arrow key,
// say) is dropped whole; byte 3 is Break; other control bytes, Ctrl-Z among
// them, are ignored.
class KeyDecoder {
  public:
    void feed(std::span<const std::uint8_t> bytes, std::vector<KeyEvent>& out);

  private:
    enum class Escape : std::uint8_t { None, Started, Csi, Ss3 };

    void feed_byte(std::uint8_t byte, bool last_in_chunk, std::vector<KeyEvent>& out);
    void feed_control(std::uint8_t byte, bool last_in_chunk, std::vector<KeyEvent>& out);
    void feed_utf8(std::uint8_t byte, std::vector<KeyEvent>& out);

    std::vector<std::uint8_t> pending_;  // an unfinished UTF-8 sequence, at most 4 bytes
    std::size_t expected_ = 0;           // its length
    Escape escape_ = Escape::None;
    bool after_cr_ = false;
};

// Blocks until the next key from standard input; EndOfInput at its end or
// on a read error (which is also remembered for the I/O check).
KeyEvent ReadStdinKey();

// The I/O check of reading standard input: 0, or the run-time error code of
// the failure that ended the input.
[[nodiscard]] int InputFailureCode();

}  // namespace screen::detail
