/*
 * Turns the bytes of a driver file into a DriverData and back. Parsing works from the outside in:
 * OpenEnvelope yields the payload, ReadDirectory turns its table into one Section per known tag,
 * and each section's bytes go to the reader for its kind; a failure at any stage makes the whole
 * result nullopt. Serializing builds the section bodies first, since the table in front of them
 * needs their sizes. Both directions find a section by its position in SectionTags.
 */
#include "driver_file.hpp"

#include <algorithm>
#include <array>

#include "byte_io.hpp"
#include "file_envelope.hpp"

namespace screen::detail {
namespace {

constexpr FileMagic DriverMagic = {'R', 'L', 'D', 'V'};
constexpr std::uint16_t DriverVersion = 1;

using Tag = std::array<std::uint8_t, 4>;

constexpr Tag ModesTag = {'M', 'O', 'D', 'E'};
constexpr Tag PaletteTag = {'P', 'A', 'L', 'T'};
constexpr Tag Font8Tag = {'F', 'N', 'T', '8'};
constexpr Tag Font14Tag = {'F', 'N', '1', '4'};
constexpr Tag Font16Tag = {'F', 'N', '1', '6'};
// The order here is shared: part(0) to part(4) in ParseDriver and parts 0 to 4 in SerializeDriver
// follow it, so a tag moved here must move there too.
constexpr std::array<Tag, 5> SectionTags = {ModesTag, PaletteTag, Font8Tag, Font14Tag, Font16Tag};

constexpr std::size_t DirectoryEntrySize = 12;  // tag, offset, length
constexpr std::size_t MaxModes = 8;
constexpr int MaxModeSide = 4096;
constexpr int GlyphWidth = 8;

struct Section {
    std::size_t offset = 0;
    std::size_t length = 0;
};

// The section table: every known tag exactly once, nothing else, each
// section inside the payload after the table.
std::optional<std::array<Section, SectionTags.size()>> ReadDirectory(
    std::span<const std::uint8_t> payload) {
    ByteReader in(payload);
    const std::size_t count = in.u16();
    if (!in.ok() || count != SectionTags.size()) {
        return std::nullopt;
    }
    // 2 + 5 * 12 = 62, the lowest offset a section may have. Offsets count from the start of the
    // payload, not of the file.
    const std::size_t table_end = 2 + count * DirectoryEntrySize;
    std::array<Section, SectionTags.size()> sections{};
    std::array<bool, SectionTags.size()> seen{};
    for (std::size_t i = 0; i < count; ++i) {
        const auto tag = in.bytes(4);
        const std::size_t offset = in.u32();
        const std::size_t length = in.u32();
        if (!in.ok()) {
            return std::nullopt;
        }
        // Classic algorithms: the browser build's C++ library lacks ranges ones.
        const auto* const known = std::find_if(
            SectionTags.begin(), SectionTags.end(),
            [&](const Tag& t) { return std::equal(t.begin(), t.end(), tag.begin(), tag.end()); });
        if (known == SectionTags.end()) {
            return std::nullopt;
        }
        const auto index = static_cast<std::size_t>(known - SectionTags.begin());
        // length is compared with the room after offset instead of adding the two, since a sum
        // could wrap where size_t has 32 bits; the subtraction can't, as offset has been tested
        // first. SectionBytes relies on this for its subspan. With exactly five entries, no
        // unknown tag and no repeat, every section is present.
        if (seen.at(index) || offset < table_end || offset > payload.size() ||
            length > payload.size() - offset) {
            return std::nullopt;
        }
        seen.at(index) = true;
        sections.at(index) = Section{offset, length};
    }
    // Laid end to end from the table to the end: no overlap, no slack.
    auto ordered = sections;
    // Sorted as a copy, because the result must stay in the order of SectionTags while the file
    // may lay its sections out in another.
    std::sort(ordered.begin(), ordered.end(),
              [](const Section& a, const Section& b) { return a.offset < b.offset; });
    // With the table ending at 62, a first section of 20 bytes makes 82 the only offset accepted
    // for the next.
    std::size_t expected = table_end;
    for (const auto& section : ordered) {
        if (section.offset != expected) {
            return std::nullopt;
        }
        expected += section.length;
    }
    if (expected != payload.size()) {
        return std::nullopt;
    }
    return sections;
}

std::span<const std::uint8_t> SectionBytes(std::span<const std::uint8_t> payload,
                                           const Section& s) {
    return payload.subspan(s.offset, s.length);
}

std::optional<std::vector<ModeInfo>> ReadModes(std::span<const std::uint8_t> bytes) {
    ByteReader in(bytes);
    const std::size_t count = in.u16();
    // Six bytes for each mode, exactly: three modes make a section of 2 + 18 = 20 bytes. This also
    // means the reads in the loop can't run short, so they need no ok() of their own.
    if (!in.ok() || count == 0 || count > MaxModes || in.remaining() != count * 6) {
        return std::nullopt;
    }
    std::vector<ModeInfo> modes;
    for (std::size_t i = 0; i < count; ++i) {
        ModeInfo mode;
        mode.mode = in.i16();
        mode.width = in.u16();
        mode.height = in.u16();
        const bool duplicate = std::any_of(modes.begin(), modes.end(),
                                           [&](const ModeInfo& m) { return m.mode == mode.mode; });
        if (mode.mode < 0 || duplicate || mode.width < 1 || mode.width > MaxModeSide ||
            mode.height < 1 || mode.height > MaxModeSide) {
            return std::nullopt;
        }
        modes.push_back(mode);
    }
    return modes;
}

std::optional<Palette> ReadPalette(std::span<const std::uint8_t> bytes) {
    Palette palette{};
    ByteReader in(bytes);
    // The exact size is tested before the first read, so the loop can't reach the end early.
    if (bytes.size() != palette.size() * 3) {
        return std::nullopt;
    }
    for (auto& colour : palette) {
        colour.r = in.u8();
        colour.g = in.u8();
        colour.b = in.u8();
    }
    return palette;
}

std::optional<BitmapFont> ReadFont(std::span<const std::uint8_t> bytes, int height) {
    ByteReader in(bytes);
    const int width = in.u8();
    const int found_height = in.u8();
    const std::size_t glyphs = in.u16();
    // Taken from the height the caller expects, not the one in the file. For height 14 it is 256 *
    // 14 = 3584 bytes, after a head of four.
    const auto size = BitmapFont::GlyphCount * static_cast<std::size_t>(height);
    if (!in.ok() || width != GlyphWidth || found_height != height ||
        glyphs != BitmapFont::GlyphCount || in.remaining() != size) {
        return std::nullopt;
    }
    // A view into the file's bytes; the font gets its own copy and may outlive them.
    const auto rows = in.bytes(size);
    return BitmapFont{height, std::vector<std::uint8_t>(rows.begin(), rows.end())};
}

// Writes font.rows as it stands: ReadFont takes it back only if it holds GlyphCount * height
// bytes.
void WriteFont(ByteWriter& out, const BitmapFont& font) {
    out.u8(GlyphWidth);
    out.u8(static_cast<std::uint8_t>(font.height));
    out.u16(BitmapFont::GlyphCount);
    out.bytes(font.rows);
}

}  // namespace

std::optional<DriverData> ParseDriver(std::span<const std::uint8_t> bytes) {
    const auto payload = OpenEnvelope(bytes, DriverMagic, DriverVersion);
    if (!payload) {
        return std::nullopt;
    }
    const auto sections = ReadDirectory(*payload);
    if (!sections) {
        return std::nullopt;
    }
    const auto part = [&](std::size_t i) { return SectionBytes(*payload, sections->at(i)); };
    // The indexes and heights pair up with SectionTags: 2, 3 and 4 are the fonts of 8, 14 and 16
    // rows.
    auto modes = ReadModes(part(0));
    const auto palette = ReadPalette(part(1));
    auto font8 = ReadFont(part(2), 8);
    auto font14 = ReadFont(part(3), 14);
    auto font16 = ReadFont(part(4), 16);
    if (!modes || !palette || !font8 || !font14 || !font16) {
        return std::nullopt;
    }
    return DriverData{std::move(*modes), *palette, std::move(*font8), std::move(*font14),
                      std::move(*font16)};
}

std::vector<std::uint8_t> SerializeDriver(const DriverData& driver) {
    std::array<std::vector<std::uint8_t>, SectionTags.size()> parts;
    {
        ByteWriter out;
        // ReadModes accepts the result only for one to eight modes with distinct, non-negative
        // numbers and sides from 1 to 4096.
        out.u16(static_cast<std::uint16_t>(driver.modes.size()));
        for (const auto& mode : driver.modes) {
            out.i16(mode.mode);
            out.u16(static_cast<std::uint16_t>(mode.width));
            out.u16(static_cast<std::uint16_t>(mode.height));
        }
        parts[0] = out.take();
    }
    {
        ByteWriter out;
        for (const auto& colour : driver.palette) {
            out.u8(colour.r);
            out.u8(colour.g);
            out.u8(colour.b);
        }
        parts[1] = out.take();
    }
    const std::array<const BitmapFont*, 3> fonts = {&driver.font8, &driver.font14, &driver.font16};
    for (std::size_t i = 0; i < fonts.size(); ++i) {
        ByteWriter out;
        WriteFont(out, *fonts.at(i));
        parts.at(2 + i) = out.take();
    }

    ByteWriter payload;
    payload.u16(static_cast<std::uint16_t>(SectionTags.size()));
    // The first body starts right after the table, at 62; if it has 20 bytes, the second entry
    // gets 82.
    std::size_t offset = 2 + SectionTags.size() * DirectoryEntrySize;
    for (std::size_t i = 0; i < SectionTags.size(); ++i) {
        payload.bytes(SectionTags.at(i));
        payload.u32(static_cast<std::uint32_t>(offset));
        payload.u32(static_cast<std::uint32_t>(parts.at(i).size()));
        offset += parts.at(i).size();
    }
    // Same order as the table and nothing between the bodies, as ReadDirectory demands.
    for (const auto& part : parts) {
        payload.bytes(part);
    }
    return SealEnvelope(DriverMagic, DriverVersion, payload.data());
}

}  // namespace screen::detail
