/*
 * Turns the bytes of a console font into glyph bitmaps plus a map from code point to glyph index.
 * ParsePsf tells the version by its magic and hands the whole buffer to ParsePsf1 or ParsePsf2,
 * which check the sizes and copy the bitmaps before a table reader fills by_unicode. A font whose
 * table is absent or cut short is refused, since glyph() finds bitmaps through that map alone.
 * ReadMaybeGzipped stands apart: it yields plain bytes that can be passed to ParsePsf.
 */
#include "psf_font.hpp"

#include <zlib.h>

#include <array>
#include <memory>

#include "byte_io.hpp"
#include "screen/cp866.hpp"

namespace rasterlab::fontdata {
namespace {

using screen::detail::ByteReader;

constexpr std::uint8_t Psf1Magic0 = 0x36;
constexpr std::uint8_t Psf1Magic1 = 0x04;
constexpr std::uint32_t Psf2Magic = 0x864AB572;
constexpr std::uint8_t Psf1Has512 = 0x01;
constexpr std::uint8_t Psf1HasTable = 0x02;
constexpr std::uint32_t Psf2HasTable = 0x01;
constexpr std::size_t MaxGlyphs = 65536;

// PSF1 table: per glyph, u16 code points, 0xFFFE starts the glyph's
// multi-character sequences (ignored here), 0xFFFF ends the glyph.
bool ReadPsf1Table(ByteReader& in, PsfFont& font, std::size_t count) {
    for (std::size_t glyph = 0; glyph < count; ++glyph) {
        bool in_sequences = false;
        while (true) {
            const std::uint16_t value = in.u16();
            if (!in.ok()) {
                return false;
            }
            if (value == 0xFFFF) {
                break;
            }
            if (value == 0xFFFE) {
                in_sequences = true;
            } else if (!in_sequences) {
                // emplace keeps an existing entry, so a code point listed by several glyphs stays
                // with the lowest index.
                font.by_unicode.emplace(value, glyph);
            }
        }
    }
    return true;
}

// PSF2 table: per glyph, UTF-8 characters, 0xFE starts sequences, 0xFF ends.
bool ReadPsf2Table(std::span<const std::uint8_t> table, PsfFont& font, std::size_t count) {
    std::size_t pos = 0;
    const std::string_view text(reinterpret_cast<const char*>(table.data()), table.size());
    for (std::size_t glyph = 0; glyph < count; ++glyph) {
        bool in_sequences = false;
        while (true) {
            if (pos >= table.size()) {
                return false;
            }
            const std::uint8_t byte = table[pos];
            // The two markers are tested before decoding because neither byte can occur in valid
            // UTF-8.
            if (byte == 0xFF) {
                ++pos;
                break;
            }
            if (byte == 0xFE) {
                in_sequences = true;
                ++pos;
                continue;
            }
            // A malformed character yields nullopt but still moves pos one byte, so the loop goes
            // on. In C3 FF only C3 is skipped, and FF still ends the glyph.
            const auto c = screen::cp866::DecodeUtf8(text, pos);
            if (c && !in_sequences) {
                font.by_unicode.emplace(*c, glyph);
            }
        }
    }
    return true;
}

std::optional<PsfFont> ParsePsf1(std::span<const std::uint8_t> bytes, std::string& error) {
    ByteReader in(bytes);
    in.u16();
    const std::uint8_t mode = in.u8();
    const std::uint8_t height = in.u8();
    // With 512 glyphs of height 16, the bitmaps take 512 * 16 = 8192 bytes, one byte per row.
    const std::size_t count = (mode & Psf1Has512) != 0 ? 512 : 256;
    PsfFont font{8, height, height, {}, {}};
    const auto glyphs = in.bytes(count * height);
    if (!in.ok() || height == 0) {
        error = "truncated PSF1 glyphs";
        return std::nullopt;
    }
    font.glyphs.assign(glyphs.begin(), glyphs.end());
    // The reader now stands just past the bitmaps, where the table begins, so the glyphs must be
    // read first.
    if ((mode & Psf1HasTable) == 0 || !ReadPsf1Table(in, font, count)) {
        error = "PSF1 font without a complete Unicode table";
        return std::nullopt;
    }
    return font;
}

std::optional<PsfFont> ParsePsf2(std::span<const std::uint8_t> bytes, std::string& error) {
    ByteReader in(bytes);
    in.u32();
    in.u32();  // version
    const std::size_t header_size = in.u32();
    const std::uint32_t flags = in.u32();
    const std::size_t count = in.u32();
    const std::size_t glyph_size = in.u32();
    const std::uint32_t height = in.u32();
    const std::uint32_t width = in.u32();
    // Rows are padded to whole bytes: width 12 and height 24 need (12 + 7) / 8 * 24 = 48 bytes per
    // glyph. The limits also keep count * glyph_size within 65536 * 256, so the product below
    // cannot overflow.
    if (!in.ok() || header_size < 32 || header_size > bytes.size() || count == 0 ||
        count > MaxGlyphs || width == 0 || width > 32 || height == 0 || height > 64 ||
        glyph_size != (width + 7) / 8 * height) {
        error = "bad PSF2 header";
        return std::nullopt;
    }
    // Bitmaps start where the header says it ends, so a header longer than 32 bytes is skipped
    // whole.
    const auto body = bytes.subspan(header_size);
    if (count * glyph_size > body.size()) {
        error = "truncated PSF2 glyphs";
        return std::nullopt;
    }
    PsfFont font{static_cast<int>(width), static_cast<int>(height), glyph_size, {}, {}};
    font.glyphs.assign(body.begin(), body.begin() + static_cast<std::ptrdiff_t>(count * glyph_size));
    if ((flags & Psf2HasTable) == 0 ||
        !ReadPsf2Table(body.subspan(count * glyph_size), font, count)) {
        error = "PSF2 font without a complete Unicode table";
        return std::nullopt;
    }
    return font;
}

}  // namespace

std::optional<std::span<const std::uint8_t>> PsfFont::glyph(char32_t c) const {
    const auto found = by_unicode.find(c);
    if (found == by_unicode.end()) {
        return std::nullopt;
    }
    // The span points into this font's glyphs vector and is valid only while that vector lives
    // unchanged.
    return std::span<const std::uint8_t>(glyphs).subspan(found->second * bytes_per_glyph,
                                                         bytes_per_glyph);
}

std::optional<PsfFont> ParsePsf(std::span<const std::uint8_t> bytes, std::string& error) {
    ByteReader in(bytes);
    const std::uint32_t magic = in.u32();
    // This test looks at the raw bytes, so it does not depend on the four-byte read above
    // succeeding.
    if (bytes.size() >= 2 && bytes[0] == Psf1Magic0 && bytes[1] == Psf1Magic1) {
        return ParsePsf1(bytes, error);
    }
    if (in.ok() && magic == Psf2Magic) {
        return ParsePsf2(bytes, error);
    }
    error = "not a PSF font";
    return std::nullopt;
}

std::optional<std::vector<std::uint8_t>> ReadMaybeGzipped(const std::string& path) {
    // gzread passes a file that is not gzip'd through unchanged.
    const std::unique_ptr<gzFile_s, decltype(&gzclose)> file(gzopen(path.c_str(), "rb"), &gzclose);
    if (!file) {
        return std::nullopt;
    }
    std::vector<std::uint8_t> out;
    std::array<std::uint8_t, 65536> chunk{};
    while (true) {
        const int got = gzread(file.get(), chunk.data(), static_cast<unsigned>(chunk.size()));
        if (got < 0) {
            // A read error drops what was gathered so far, so a damaged file never passes as a
            // shorter one.
            return std::nullopt;
        }
        if (got == 0) {
            break;
        }
        out.insert(out.end(), chunk.begin(), chunk.begin() + got);
    }
    return out;
}

}  // namespace rasterlab::fontdata
