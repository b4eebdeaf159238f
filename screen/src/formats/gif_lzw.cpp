#include "gif_lzw.hpp"

#include <algorithm>
#include <bit>
#include <cstring>

namespace screen::detail {

int GifLzwEncoder::code_size(int bits_per_pixel) {
    return std::clamp(bits_per_pixel, 2, 8);
}

void GifLzwEncoder::begin(int bits_per_pixel) {
    const auto bits = static_cast<unsigned>(code_size(bits_per_pixel));
    if (bits != pixel_bits_ || runs_.empty()) {
        successors_.clear();
        pixel_bits_ = bits;
    }
    mask_ = (1U << pixel_bits_) - 1;
    clear_ = 1U << pixel_bits_;
    end_code_ = clear_ + 1;
    runs_.resize(clear_);
    blocks_.assign(1, 0);
    block_start_ = 0;
    bit_buffer_ = 0;
    buffered_bits_ = 0;
    current_ = NoCode;
    run_length_ = 0;
    restart_table();
    put(clear_);
}

void GifLzwEncoder::restart_table() {
    const auto used = std::min(successors_.size(), std::size_t{next_code_} << pixel_bits_);
    std::fill_n(successors_.begin(), used, std::uint16_t{0});
    next_code_ = end_code_ + 1;
    code_bits_ = pixel_bits_ + 1;
    widen_at_ = 1U << code_bits_;
    for (unsigned pixel = 0; pixel < clear_; ++pixel) {
        runs_[pixel].assign(1, static_cast<std::uint16_t>(pixel));
    }
    // The rows of the single pixels and of the codes the next strings get.
    if (successors_.size() < std::size_t{next_code_} << pixel_bits_) {
        successors_.resize(std::size_t{next_code_} << pixel_bits_);
    }
}

void GifLzwEncoder::put_byte(std::uint8_t byte) {
    constexpr std::size_t LongestBlock = 255;
    if (blocks_.size() - block_start_ > LongestBlock) {
        block_start_ = blocks_.size();
        blocks_.push_back(0);
    }
    blocks_.push_back(byte);
    ++blocks_[block_start_];
}

// Least significant bits first, each code in the width the table has
// reached; the width grows once a code of the next width has been made.
void GifLzwEncoder::put(unsigned code) {
    bit_buffer_ |= code << buffered_bits_;
    buffered_bits_ += code_bits_;
    while (buffered_bits_ >= 8) {
        put_byte(static_cast<std::uint8_t>(bit_buffer_ & 0xFFU));
        bit_buffer_ >>= 8U;
        buffered_bits_ -= 8;
    }
    if (next_code_ >= widen_at_) {
        widen_at_ = 1U << ++code_bits_;
    }
}

void GifLzwEncoder::miss(unsigned pixel) {
    const unsigned prefix = current_;
    put(prefix);
    current_ = pixel;
    if (next_code_ >= TableFull) {
        // giflib starts the table again rather than use its last code.
        put(clear_);
        restart_table();
        return;
    }
    const auto code = static_cast<std::uint16_t>(next_code_);
    successors_[(std::size_t{prefix} << pixel_bits_) | pixel] = code;
    auto& run = runs_[pixel];
    if (prefix == run.back()) {
        run.push_back(code);
    }
    ++next_code_;
    constexpr std::size_t RowsAtOnce = 256;
    if (successors_.size() < std::size_t{next_code_} << pixel_bits_) {
        successors_.resize((std::size_t{next_code_} + RowsAtOnce) << pixel_bits_);
    }
}

namespace {

// Where the bytes equal to value that begin at from end.
const std::uint8_t* RunEnd(const std::uint8_t* from, const std::uint8_t* end, unsigned value) {
    if constexpr (std::endian::native == std::endian::little) {
        constexpr std::uint64_t EveryByte = 0x0101010101010101ULL;
        const std::uint64_t pattern = EveryByte * value;
        while (end - from >= 8) {
            std::uint64_t word = 0;
            std::memcpy(&word, from, sizeof word);
            if (const std::uint64_t differs = word ^ pattern; differs != 0) {
                return from + std::countr_zero(differs) / 8;
            }
            from += 8;
        }
    }
    while (from != end && *from == value) {
        ++from;
    }
    return from;
}

}  // namespace

// The pixel-by-pixel walk would take each pixel of the run to the next
// longer run in the table until the longest, then write it and start again
// from one pixel: done here a string at a time. A run may end early (at a
// byte with bits above the colour table's); the walk then goes on from there.
const std::uint8_t* GifLzwEncoder::follow_run(const std::uint8_t* from, const std::uint8_t* end) {
    const unsigned pixel = run_pixel_;
    const std::uint8_t* stop = RunEnd(from, end, pixel);
    auto left = static_cast<std::size_t>(stop - from);
    while (left > 0) {
        const auto& run = runs_[pixel];
        if (run_length_ + left <= run.size()) {
            run_length_ += left;
            current_ = run[run_length_ - 1];
            return stop;
        }
        left -= run.size() - run_length_ + 1;
        current_ = run.back();
        miss(pixel);
        run_length_ = 1;
    }
    return stop;
}

void GifLzwEncoder::add(std::span<const std::uint8_t> pixels) {
    const std::uint8_t* next = pixels.data();
    const std::uint8_t* const end = next + pixels.size();
    if (next == end) {
        return;
    }
    if (current_ == NoCode) {
        current_ = *next++ & mask_;
        run_pixel_ = current_;
        run_length_ = 1;
    }
    // A run the last pixels began (a row of one colour) goes on here.
    if (run_length_ > 0) {
        next = follow_run(next, end);
    }
    while (next != end) {
        const unsigned pixel = *next++ & mask_;
        const unsigned code = successors_[(std::size_t{current_} << pixel_bits_) | pixel];
        if (code != 0) {
            current_ = code;
            run_length_ = 0;
            continue;
        }
        miss(pixel);
        run_pixel_ = pixel;
        run_length_ = 1;
        next = follow_run(next, end);
    }
}

std::span<const std::uint8_t> GifLzwEncoder::finish() {
    if (current_ != NoCode) {
        put(current_);
    }
    put(end_code_);
    while (buffered_bits_ > 0) {
        put_byte(static_cast<std::uint8_t>(bit_buffer_ & 0xFFU));
        bit_buffer_ >>= 8U;
        buffered_bits_ = buffered_bits_ > 8 ? buffered_bits_ - 8 : 0;
    }
    return blocks_;
}

}  // namespace screen::detail
