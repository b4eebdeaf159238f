/*
 * Turns the text of a .jhf font into glyphs with their extents and pen strokes. ParseJhf goes
 * through the text once, with one position that Take moves on: first over the eight header
 * characters, then over two characters for each pair. The first malformed glyph ends the parse
 * with a reason and without any glyphs, while an empty text gives an empty list.
 */
#include "hershey_font.hpp"

#include <charconv>

namespace rasterlab::fontdata {
namespace {

// Coordinates are distances from this letter: 'M' is -5 and 'W' is 5.
constexpr int Origin = 'R';

// The next n characters of the glyph's text, skipping the line breaks that
// long glyphs are wrapped with.
bool Take(std::string_view text, std::size_t& pos, std::size_t n, std::string& out) {
    out.clear();
    while (out.size() < n) {
        if (pos >= text.size()) {
            return false;
        }
        const char c = text[pos++];
        if (c != '\n' && c != '\r') {
            out.push_back(c);
        }
    }
    return true;
}

}  // namespace

std::optional<std::vector<HersheyGlyph>> ParseJhf(std::string_view text, std::string& error) {
    std::vector<HersheyGlyph> glyphs;
    std::size_t pos = 0;
    std::string field;
    while (true) {
        // Done before the end test, so that line breaks after the last glyph are not taken for a
        // cut-off header.
        while (pos < text.size() && (text[pos] == '\n' || text[pos] == '\r')) {
            ++pos;
        }
        if (pos >= text.size()) {
            break;
        }
        if (!Take(text, pos, 8, field)) {
            error = "truncated glyph header";
            return std::nullopt;
        }
        const std::string_view count_text = std::string_view(field).substr(5);
        const auto start = count_text.find_first_not_of(' ');
        int count = 0;
        // Leading spaces are skipped and the rest must be digits up to the end: "  9" is 9, while
        // "9  " is refused. The count includes the extent pair, so it must be at least 1 for
        // field[0] and field[1] to exist.
        if (start == std::string_view::npos ||
            std::from_chars(count_text.data() + start, count_text.data() + count_text.size(), count)
                    .ptr != count_text.data() + count_text.size() ||
            count < 1) {
            error = "bad vertex count in glyph " + std::to_string(glyphs.size());
            return std::nullopt;
        }
        if (!Take(text, pos, static_cast<std::size_t>(count) * 2, field)) {
            error = "truncated glyph " + std::to_string(glyphs.size());
            return std::nullopt;
        }
        HersheyGlyph glyph;
        glyph.left = field[0] - Origin;
        glyph.right = field[1] - Origin;
        bool pen_up = true;
        for (std::size_t i = 2; i < field.size(); i += 2) {
            if (field[i] == ' ' && field[i + 1] == 'R') {
                pen_up = true;
                continue;
            }
            // A stroke is opened only when a point follows, so pen lifts in a row or at the end
            // leave no empty strokes.
            if (pen_up) {
                glyph.strokes.emplace_back();
                pen_up = false;
            }
            glyph.strokes.back().push_back({field[i] - Origin, field[i + 1] - Origin});
        }
        glyphs.push_back(std::move(glyph));
    }
    return glyphs;
}

}  // namespace rasterlab::fontdata
