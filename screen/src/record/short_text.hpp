#pragma once

// A few bytes of text, such as a label or a routine's name, that a step's
// line or row copies at every step. Kept in a slot of fixed size so that it
// is copied by a copy of that size, a few instructions, where a copy of its
// own length would call memcpy, which costs more than the copying.

#include <array>
#include <cstddef>
#include <cstring>
#include <string>
#include <string_view>

namespace screen::detail {

class ShortText {
  public:
    static constexpr std::size_t Slot = 32;

    ShortText() = default;
    explicit ShortText(std::string_view text) : size_(text.size()) {
        if (size_ <= Slot) {
            std::memcpy(slot_.data(), text.data(), size_);
        } else {
            long_ = text;
        }
    }

    [[nodiscard]] std::size_t size() const { return size_; }
    // The room put needs.
    [[nodiscard]] std::size_t room() const { return size_ <= Slot ? Slot : size_; }

    // Writes the text from out on, and perhaps some bytes past it within
    // room(); returns its end.
    char* put(char* out) const {
        if (size_ <= Slot) {
            std::memcpy(out, slot_.data(), Slot);
        } else {
            std::memcpy(out, long_.data(), size_);
        }
        return out + size_;
    }

  private:
    std::array<char, Slot> slot_{};
    std::string long_;
    std::size_t size_ = 0;
};

}  // namespace screen::detail
