#pragma once

// Random mutations almost never keep a CRC-32 right, so the fuzzers would
// only ever reach the checksum test. They rewrite the frame's checksum to
// match the payload first; the checksum test itself is covered by the unit
// tests.

#include <cstdint>
#include <span>
#include <vector>

#include "file_envelope.hpp"

inline std::vector<std::uint8_t> WithMatchingChecksum(const std::uint8_t* data, std::size_t size) {
    std::vector<std::uint8_t> bytes(data, data + size);
    constexpr std::size_t ChecksumAt = 12;
    if (bytes.size() >= screen::detail::EnvelopeHeaderSize) {
        const std::uint32_t crc =
            screen::detail::Crc32(std::span(bytes).subspan(screen::detail::EnvelopeHeaderSize));
        for (std::size_t i = 0; i < 4; ++i) {
            bytes[ChecksumAt + i] = static_cast<std::uint8_t>(crc >> (8U * i));
        }
    }
    return bytes;
}
