/*
 * Puts a checksummed header in front of a payload and takes it off again after checking it.
 * SealEnvelope writes the fields in the order OpenEnvelope reads them, so a change to one needs
 * the other, and ResealEnvelope's fixed position too.
 */
#include "file_envelope.hpp"

#include <zlib.h>

#include <algorithm>

#include "byte_io.hpp"

namespace screen::detail {

std::uint32_t Crc32(std::span<const std::uint8_t> bytes) {
    // crc32_z takes a size_t length, so no chunking is needed.
    const uLong crc = crc32_z(crc32_z(0, nullptr, 0), bytes.data(), bytes.size());
    return static_cast<std::uint32_t>(crc);
}

std::optional<std::span<const std::uint8_t>> OpenEnvelope(std::span<const std::uint8_t> file,
                                                          const FileMagic& magic,
                                                          std::uint16_t version) {
    ByteReader in(file);
    const auto found_magic = in.bytes(magic.size());
    const std::uint16_t found_version = in.u16();
    const std::uint16_t reserved = in.u16();
    const std::uint32_t length = in.u32();
    const std::uint32_t checksum = in.u32();
    // One ok() covers the five reads above: a file shorter than the header stops here, before its
    // zeros count as fields.
    if (!in.ok() ||
        !std::equal(found_magic.begin(), found_magic.end(), magic.begin(), magic.end()) ||
        found_version != version || reserved != 0 || length != in.remaining()) {
        return std::nullopt;
    }
    const auto payload = in.bytes(length);
    if (!in.ok() || Crc32(payload) != checksum) {
        return std::nullopt;
    }
    // A view into file, not a copy, so the caller must keep those bytes alive.
    return payload;
}

std::vector<std::uint8_t> SealEnvelope(const FileMagic& magic, std::uint16_t version,
                                       std::span<const std::uint8_t> payload) {
    ByteWriter out;
    out.bytes(magic);
    out.u16(version);
    out.u16(0);
    out.u32(static_cast<std::uint32_t>(payload.size()));
    out.u32(Crc32(payload));
    out.bytes(payload);
    return out.take();
}

std::vector<std::uint8_t> ResealEnvelope(std::span<const std::uint8_t> file) {
    std::vector<std::uint8_t> bytes(file.begin(), file.end());
    if (bytes.size() < EnvelopeHeaderSize) {
        return bytes;
    }
    const auto payload = file.subspan(EnvelopeHeaderSize);
    ByteWriter fields;
    fields.u32(static_cast<std::uint32_t>(payload.size()));
    fields.u32(Crc32(payload));
    // Past magic (4), version (2) and reserved (2); the two fields fill bytes 8 to 15, up to the
    // payload.
    constexpr std::size_t LengthAt = 8;
    const auto header = fields.take();
    std::copy(header.begin(), header.end(), bytes.begin() + LengthAt);
    return bytes;
}

}  // namespace screen::detail
