#pragma once

// The image data of one GIF frame: its pixels as LZW codes, packed into the
// format's sub-blocks, byte for byte what giflib's own encoder writes (a
// clear code first, the code table started again when it is full, 255-byte
// blocks). giflib looks every code up in a hash table, some thirty
// instructions a pixel; a film's first frame is a whole screen, and that
// alone cost more than the rest of the recording. Here a code's successors
// are a row of a plain table, so a pixel costs a load and a compare, and a
// run of one colour (most of any frame of a drawing) is followed along its
// chain without looking at each pixel's entry again.

#include <cstddef>
#include <cstdint>
#include <span>
#include <vector>

namespace screen::detail {

class GifLzwEncoder {
  public:
    // Starts a frame whose pixels are colour numbers of bits_per_pixel bits
    // (1..8; a frame's code size is at least 2, as the format requires).
    void begin(int bits_per_pixel);
    // The next pixels of the frame, row after row; bits above the colour
    // table's size are ignored, as giflib ignores them.
    void add(std::span<const std::uint8_t> pixels);
    // Ends the frame: its sub-blocks, each a length byte and that many bytes,
    // without the empty block that closes them. Valid until the next begin.
    std::span<const std::uint8_t> finish();

    // The code size a frame written with bits_per_pixel starts with.
    [[nodiscard]] static int code_size(int bits_per_pixel);

  private:
    static constexpr unsigned NoCode = 0xFFFF;
    static constexpr unsigned TableFull = 4095;  // no code is made this large

    void put(unsigned code);
    void put_byte(std::uint8_t byte);
    // The string matched so far ends: written, and that string followed by
    // pixel becomes the table's next (or the table starts again, full).
    void miss(unsigned pixel);
    void restart_table();
    // From current_, run_pixel_ repeated run_length_ times, the run of that
    // pixel beginning at from taken whole; where it stops.
    const std::uint8_t* follow_run(const std::uint8_t* from, const std::uint8_t* end);

    unsigned pixel_bits_ = 2;
    unsigned mask_ = 3;
    unsigned clear_ = 4;
    unsigned end_code_ = 5;
    unsigned next_code_ = 6;     // the code the next new string gets
    unsigned code_bits_ = 3;     // bits each code is written in now
    unsigned widen_at_ = 8;      // next_code_ this large widens the codes
    unsigned current_ = NoCode;  // the string matched so far
    // current_ is run_pixel_ repeated run_length_ times; 0 when it is not
    // known to be a run.
    unsigned run_pixel_ = 0;
    std::size_t run_length_ = 0;
    std::uint32_t bit_buffer_ = 0;
    unsigned buffered_bits_ = 0;
    // successors_[code << pixel_bits_ | pixel]: the code of that string
    // followed by that pixel, 0 while it has none (no string gets code 0).
    // Rows are added as codes are, and cleared as far as they were used.
    std::vector<std::uint16_t> successors_;
    // runs_[pixel][n - 1]: the code of pixel repeated n times. Such a string
    // is only ever made from the one a pixel shorter, so all of them up to
    // the longest are in the table.
    std::vector<std::vector<std::uint16_t>> runs_;
    std::vector<std::uint8_t> blocks_;
    std::size_t block_start_ = 0;  // the length byte of the block being filled
};

}  // namespace screen::detail
