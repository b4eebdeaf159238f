#pragma once

// Helpers for the drive file tests: reading a generated file and building
// corrupted variants of a valid one that still carry a correct checksum, so
// the parser's own checks are what rejects them.

#include <gtest/gtest.h>

#include <cstdint>
#include <functional>
#include <ostream>
#include <span>
#include <string>
#include <vector>

#include "file_envelope.hpp"
#include "support/process.hpp"

namespace screen::detail::testing {

inline std::vector<std::uint8_t> ReadBytes(const std::string& path) {
    const std::string text = testsupport::ReadFile(path);
    return {text.begin(), text.end()};
}

inline std::vector<std::uint8_t> PayloadOf(const std::vector<std::uint8_t>& file) {
    return {file.begin() + static_cast<std::ptrdiff_t>(EnvelopeHeaderSize), file.end()};
}

// A file with the original's header around a new payload, its length and
// checksum made to match.
inline std::vector<std::uint8_t> Reseal(const std::vector<std::uint8_t>& original,
                                        std::span<const std::uint8_t> payload) {
    std::vector<std::uint8_t> file(
        original.begin(), original.begin() + static_cast<std::ptrdiff_t>(EnvelopeHeaderSize));
    file.insert(file.end(), payload.begin(), payload.end());
    return ResealEnvelope(file);
}

inline void PutU16(std::vector<std::uint8_t>& bytes, std::size_t at, unsigned value) {
    bytes.at(at) = static_cast<std::uint8_t>(value);
    bytes.at(at + 1) = static_cast<std::uint8_t>(value >> 8U);
}

inline void PutU32(std::vector<std::uint8_t>& bytes, std::size_t at, std::uint32_t value) {
    for (std::size_t i = 0; i < 4; ++i) {
        bytes.at(at + i) = static_cast<std::uint8_t>(value >> (8U * i));
    }
}

inline std::uint32_t GetU32(const std::vector<std::uint8_t>& bytes, std::size_t at) {
    std::uint32_t value = 0;
    for (std::size_t i = 4; i > 0; --i) {
        value = (value << 8U) | bytes.at(at + i - 1);
    }
    return value;
}

inline std::vector<std::uint8_t> WithByte(std::vector<std::uint8_t> bytes, std::size_t at,
                                          std::uint8_t value) {
    bytes.at(at) = value;
    return bytes;
}

// Every proper prefix of a valid file, the empty one included, is refused.
template <typename Parse>
void ExpectEveryTruncationRefused(Parse parse, const std::vector<std::uint8_t>& valid) {
    for (std::size_t length = 0; length < valid.size(); ++length) {
        ASSERT_FALSE(parse(std::span(valid).first(length)).has_value()) << length;
    }
}

// A named change to a valid payload, for parameterised rejection tests.
struct CorruptPayload {
    const char* name;
    std::function<void(std::vector<std::uint8_t>&)> corrupt;
    friend void PrintTo(const CorruptPayload& c, std::ostream* os) { *os << c.name; }
};

}  // namespace screen::detail::testing
