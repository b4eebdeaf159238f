#pragma once

// The keyboard on standard input (headless display and text mode): a
// terminal is put into raw mode while a key is awaited and always restored;
// UTF-8 is decoded to code page 866.

#include <cstdint>
#include <optional>
#include <span>
#include <vector>

#include "keys.hpp"

namespace screen::detail {

// Turns bytes into key events; keeps an incomplete UTF-8 sequence for the
// next call. Bytes that mean nothing to the line editor are dropped.
class KeyDecoder {
public:
    void feed(std::span<const std::uint8_t> bytes, std::vector<KeyEvent>& out);

private:
    std::vector<std::uint8_t> pending_;
};

// Blocks until the next key from standard input; EndOfInput at its end or
// on a read error (which is also remembered for the I/O check).
KeyEvent ReadStdinKey();

}  // namespace screen::detail
