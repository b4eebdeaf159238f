#pragma once

// The editing rules of a line read from the keyboard, apart from any
// screen: keys go in, the line and what to echo come out. The console's
// ReadLn edits by them; the watched session follows the same keys by them
// to tell a page what is being typed.

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "keys.hpp"

namespace screen::detail {

// One step of the echo, in order.
struct EchoStep {
    enum class Kind : std::uint8_t {
        Put,      // show code at the cursor and advance
        Erase,    // step back over the last shown character and blank it
        LineEnd,  // column 1 of the next row
    };
    Kind kind = Kind::Put;
    std::uint8_t code = 0;
    friend bool operator==(const EchoStep&, const EchoStep&) = default;
};

class LineEditor {
  public:
    // The longest line: what is typed beyond it is neither kept nor echoed.
    static constexpr std::size_t Capacity = 126;

    enum class Outcome : std::uint8_t { Editing, Ended, Break };

    // Applies one key, appending its echo. Enter and the end of input end
    // the line; characters below 32 (Ctrl-Z among them) are ignored.
    Outcome apply(const KeyEvent& key, std::vector<EchoStep>& echo);

    [[nodiscard]] std::string_view line() const { return line_; }

  private:
    std::string line_;
};

}  // namespace screen::detail
