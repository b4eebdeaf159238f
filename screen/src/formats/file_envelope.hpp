#pragma once

// The frame shared by EGAVGA.BGI and LITT.CHR: a 16-byte header
//   magic (4 bytes), version (u16), reserved (u16, zero),
//   payload length (u32), CRC-32 of the payload (u32)
// followed by exactly that many payload bytes. Little-endian throughout.

#include <array>
#include <cstdint>
#include <optional>
#include <span>
#include <vector>

namespace screen::detail {

using FileMagic = std::array<std::uint8_t, 4>;

inline constexpr std::size_t EnvelopeHeaderSize = 16;

// The payload, if the header matches magic and version, the length is the
// file's exact remainder and the checksum agrees; otherwise nullopt.
std::optional<std::span<const std::uint8_t>> OpenEnvelope(std::span<const std::uint8_t> file,
                                                          const FileMagic& magic,
                                                          std::uint16_t version);

std::vector<std::uint8_t> SealEnvelope(const FileMagic& magic, std::uint16_t version,
                                       std::span<const std::uint8_t> payload);

// file with its header's payload length and checksum made to match the
// bytes after the header, all else as it was; a file shorter than a header
// comes back unchanged. For tests and fuzzers: a damaged payload still gets
// past the frame to the parser behind it.
std::vector<std::uint8_t> ResealEnvelope(std::span<const std::uint8_t> file);

std::uint32_t Crc32(std::span<const std::uint8_t> bytes);

}  // namespace screen::detail
