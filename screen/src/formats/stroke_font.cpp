#include "stroke_font.hpp"

#include "byte_io.hpp"
#include "file_envelope.hpp"

namespace screen::detail {
namespace {

constexpr FileMagic StrokeFontMagic = {'R', 'L', 'C', 'H'};
constexpr std::uint16_t StrokeFontVersion = 1;

constexpr std::size_t MoveSize = 3;  // x, y, pen
constexpr std::size_t MaxMovesPerGlyph = 1024;

// A pen position may lie at most one font height outside the glyph's cell,
// enough for parentheses and descenders; anything further is corruption.
bool InReach(int value, int height) {
    return value >= -height && value <= 2 * height;
}

std::optional<StrokeGlyph> ReadGlyph(ByteReader& in, int height) {
    StrokeGlyph glyph;
    glyph.present = true;
    glyph.advance = in.u8();
    const std::size_t count = in.u16();
    // The count is checked against the bytes really there before anything
    // is allocated for it.
    if (!in.ok() || count > MaxMovesPerGlyph || count * MoveSize > in.remaining()) {
        return std::nullopt;
    }
    glyph.moves.reserve(count);
    for (std::size_t i = 0; i < count; ++i) {
        StrokeMove move;
        move.x = in.i8();
        move.y = in.i8();
        const std::uint8_t pen = in.u8();
        // A glyph starts with the pen up: a first line would start nowhere.
        if (pen > 1 || (i == 0 && pen == 1) || !InReach(move.x, height) ||
            !InReach(move.y, height)) {
            return std::nullopt;
        }
        move.draw = pen == 1;
        glyph.moves.push_back(move);
    }
    return glyph;
}

}  // namespace

std::optional<StrokeFont> ParseStrokeFont(std::span<const std::uint8_t> bytes) {
    const auto payload = OpenEnvelope(bytes, StrokeFontMagic, StrokeFontVersion);
    if (!payload) {
        return std::nullopt;
    }
    ByteReader in(*payload);
    StrokeFont font;
    font.height = in.u8();
    font.baseline = in.u8();
    const std::size_t count = in.u16();
    if (!in.ok() || font.height == 0 || font.baseline > font.height || count > font.glyphs.size()) {
        return std::nullopt;
    }
    int previous_code = -1;
    for (std::size_t i = 0; i < count; ++i) {
        const int code = in.u8();
        if (!in.ok() || code <= previous_code) {  // ascending: no code twice
            return std::nullopt;
        }
        auto glyph = ReadGlyph(in, font.height);
        if (!glyph) {
            return std::nullopt;
        }
        font.glyphs.at(static_cast<std::size_t>(code)) = std::move(*glyph);
        previous_code = code;
    }
    if (!in.at_end()) {
        return std::nullopt;
    }
    return font;
}

// Only present glyphs are written; an absent glyph has no moves to keep.
std::vector<std::uint8_t> SerializeStrokeFont(const StrokeFont& font) {
    ByteWriter out;
    out.u8(font.height);
    out.u8(font.baseline);
    std::uint16_t count = 0;
    for (const auto& glyph : font.glyphs) {
        count = static_cast<std::uint16_t>(count + (glyph.present ? 1 : 0));
    }
    out.u16(count);
    for (std::size_t code = 0; code < font.glyphs.size(); ++code) {
        const auto& glyph = font.glyphs.at(code);
        if (!glyph.present) {
            continue;
        }
        out.u8(static_cast<std::uint8_t>(code));
        out.u8(glyph.advance);
        out.u16(static_cast<std::uint16_t>(glyph.moves.size()));
        for (const auto& move : glyph.moves) {
            out.i8(move.x);
            out.i8(move.y);
            out.u8(move.draw ? 1 : 0);
        }
    }
    return SealEnvelope(StrokeFontMagic, StrokeFontVersion, out.data());
}

}  // namespace screen::detail
