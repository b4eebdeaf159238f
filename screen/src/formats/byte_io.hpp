#pragma once

// Little-endian reading and writing of the drive files' fields. ByteReader
// never reads past its span: a read beyond the end marks the reader failed
// and yields zero, so a parser checks ok() once after a group of fields.

#include <cstddef>
#include <cstdint>
#include <span>
#include <utility>
#include <vector>

namespace screen::detail {

class ByteReader {
  public:
    explicit ByteReader(std::span<const std::uint8_t> bytes) : bytes_(bytes) {}

    [[nodiscard]] bool ok() const { return ok_; }
    [[nodiscard]] bool at_end() const { return pos_ == bytes_.size(); }
    [[nodiscard]] std::size_t remaining() const { return bytes_.size() - pos_; }

    std::uint8_t u8() { return static_cast<std::uint8_t>(take(1)); }
    std::uint16_t u16() { return static_cast<std::uint16_t>(take(2)); }
    std::uint32_t u32() { return static_cast<std::uint32_t>(take(4)); }
    std::int8_t i8() { return static_cast<std::int8_t>(u8()); }
    std::int16_t i16() { return static_cast<std::int16_t>(u16()); }

    // The next count bytes, or an empty span (and failure) if there are fewer.
    std::span<const std::uint8_t> bytes(std::size_t count) {
        if (!ok_ || count > remaining()) {
            ok_ = false;
            return {};
        }
        const auto out = bytes_.subspan(pos_, count);
        pos_ += count;
        return out;
    }

  private:
    std::uint32_t take(std::size_t width) {
        const auto raw = bytes(width);
        std::uint32_t value = 0;
        for (std::size_t i = raw.size(); i > 0; --i) {
            value = (value << 8U) | raw[i - 1];
        }
        return value;
    }

    std::span<const std::uint8_t> bytes_;
    std::size_t pos_ = 0;
    bool ok_ = true;
};

class ByteWriter {
  public:
    void u8(std::uint8_t value) { out_.push_back(value); }
    void u16(std::uint16_t value) { put(value, 2); }
    void u32(std::uint32_t value) { put(value, 4); }
    void i8(std::int8_t value) { u8(static_cast<std::uint8_t>(value)); }
    void i16(std::int16_t value) { u16(static_cast<std::uint16_t>(value)); }
    void bytes(std::span<const std::uint8_t> data) {
        out_.insert(out_.end(), data.begin(), data.end());
    }

    [[nodiscard]] const std::vector<std::uint8_t>& data() const { return out_; }
    std::vector<std::uint8_t> take() { return std::move(out_); }

  private:
    void put(std::uint32_t value, std::size_t width) {
        for (std::size_t i = 0; i < width; ++i) {
            out_.push_back(static_cast<std::uint8_t>(value >> (8U * i)));
        }
    }

    std::vector<std::uint8_t> out_;
};

}  // namespace screen::detail
