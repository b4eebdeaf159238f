// make_driver OUTPUT --8 FONT... --14 FONT... --16 FONT...
//
// Writes EGAVGA.BGI: the three VGA modes, the standard 16-colour palette and
// the code page 866 character generator in 8x8, 8x14 and 8x16, taken from
// console PSF fonts through their Unicode tables. For each code the first
// listed font that has the character supplies it. Fails if any printable
// code (32..255) is left without a glyph.

#include <array>
#include <cstdio>
#include <fstream>
#include <map>
#include <string>
#include <string_view>
#include <vector>

#include "driver_file.hpp"
#include "psf_font.hpp"
#include "screen/cp866.hpp"

namespace {

using rasterlab::fontdata::PsfFont;
using screen::detail::BitmapFont;
using screen::detail::DriverData;

// Red, green and blue of each colour number. Number 6 is the exception to the pattern of the dark
// colours: its green is 85 and not 170, which makes it brown.
constexpr screen::detail::Palette StandardPalette = {{
    {0, 0, 0},       {0, 0, 170},     {0, 170, 0},     {0, 170, 170},
    {170, 0, 0},     {170, 0, 170},   {170, 85, 0},    {170, 170, 170},
    {85, 85, 85},    {85, 85, 255},   {85, 255, 85},   {85, 255, 255},
    {255, 85, 85},   {255, 85, 255},  {255, 255, 85},  {255, 255, 255},
}};

// Characters a font may lack that are drawn here instead: the shades, the
// half blocks and the small square are plain bit patterns.
std::optional<std::vector<std::uint8_t>> SynthesizedGlyph(char32_t c, int height) {
    const auto rows = static_cast<std::size_t>(height);
    std::vector<std::uint8_t> glyph(rows, 0);
    // Fills the rows from from up to but not including to, so neighbouring ranges can share a
    // border.
    const auto fill = [&](std::size_t from, std::size_t to, std::uint8_t value) {
        for (std::size_t y = from; y < to; ++y) {
            glyph[y] = value;
        }
    };
    const auto alternate = [&](std::uint8_t even, std::uint8_t odd) {
        for (std::size_t y = 0; y < rows; ++y) {
            glyph[y] = y % 2 == 0 ? even : odd;
        }
    };
    // Each byte is a row of eight pixels with the leftmost in the high bit, so 0xF0 is a left
    // half. The two half blocks meet at rows / 2 without gap or overlap: at height 14 the upper
    // has rows 0 to 6 and the lower 7 to 13. The square at that height takes rows 3 to 10, as 14 /
    // 4 is 3.
    switch (c) {
        case 0x2591: alternate(0x22, 0x88); break;  // light shade
        case 0x2592: alternate(0x55, 0xAA); break;  // medium shade
        case 0x2593: alternate(0xDD, 0x77); break;  // dark shade
        case 0x2588: fill(0, rows, 0xFF); break;    // full block
        case 0x2584: fill(rows / 2, rows, 0xFF); break;
        case 0x2580: fill(0, rows / 2, 0xFF); break;
        case 0x258C: fill(0, rows, 0xF0); break;
        case 0x2590: fill(0, rows, 0x0F); break;
        case 0x25A0: fill(rows / 4, rows - rows / 4, 0x7C); break;  // black square
        default: return std::nullopt;
    }
    return glyph;
}

// Characters that look the same as one a font may have instead: the PC's
// pointers are the geometric triangles, a no-break space is a space.
std::vector<char32_t> Alternatives(char32_t c) {
    switch (c) {
        case 0x25BA: return {0x25B6, 0x25B8};
        case 0x25C4: return {0x25C0, 0x25C2};
        case 0x00A0: return {0x0020};
        default: return {};
    }
}

bool BuildFont(int height, const std::vector<PsfFont>& fonts, BitmapFont& out) {
    const auto rows = static_cast<std::size_t>(height);
    out.height = height;
    // Starts all blank. Code 0 is not visited by the loop below and stays so, as does any code
    // that is passed over for lack of a glyph.
    out.rows.assign(256 * rows, 0);
    bool complete = true;
    std::string synthesized;
    std::string blank_controls;
    for (std::size_t code = 1; code < 256; ++code) {
        const char32_t c = screen::cp866::ToUnicode.at(code);
        std::optional<std::vector<std::uint8_t>> glyph;
        // The fonts are asked in the order of the command line, and the first that has the
        // character wins.
        for (const auto& font : fonts) {
            if (const auto found = font.glyph(c)) {
                glyph.emplace(found->begin(), found->end());
                break;
            }
        }
        // The loop is entered even when a glyph was found, but the check inside then leaves it
        // unchanged. The first alternative is looked for in all the fonts before the second is
        // tried.
        for (const char32_t alternative : Alternatives(c)) {
            for (const auto& font : fonts) {
                if (glyph) {
                    break;
                }
                if (const auto found = font.glyph(alternative)) {
                    glyph.emplace(found->begin(), found->end());
                }
            }
        }
        // Drawn only when no font has the character or a look-alike, so a font's own shading or
        // block comes first.
        if (!glyph) {
            glyph = SynthesizedGlyph(c, height);
            if (glyph) {
                synthesized += " " + std::to_string(code);
            }
        }
        if (!glyph) {
            // Codes below 32 and code 127 may stay blank; for the others a missing glyph makes the
            // build fail. The loop still goes on, so that one run lists all the missing codes.
            if (code >= 32 && code != 127) {
                std::fprintf(stderr, "make_driver: no 8x%d glyph for code %zu (U+%04X)\n",
                             height, code, static_cast<unsigned>(c));
                complete = false;
            } else {
                blank_controls += " " + std::to_string(code);
            }
            continue;
        }
        // Glyphs lie one after another by code, a byte a row: at height 14 code 65 starts at 65 *
        // 14 = 910. The glyph must have exactly that many rows, which LoadFonts ensures for the
        // fonts by checking their size.
        std::copy(glyph->begin(), glyph->end(),
                  out.rows.begin() + static_cast<std::ptrdiff_t>(code * rows));
    }
    if (!synthesized.empty()) {
        std::fprintf(stderr, "make_driver: 8x%d synthesized:%s\n", height, synthesized.c_str());
    }
    if (!blank_controls.empty()) {
        std::fprintf(stderr, "make_driver: 8x%d left blank:%s\n", height, blank_controls.c_str());
    }
    return complete;
}

// Adds the fonts in the order given, which becomes their order of preference in BuildFont. The
// first font that cannot be used ends the loading.
bool LoadFonts(int height, const std::vector<std::string>& paths, std::vector<PsfFont>& fonts) {
    for (const auto& path : paths) {
        const auto bytes = rasterlab::fontdata::ReadMaybeGzipped(path);
        if (!bytes) {
            std::fprintf(stderr, "make_driver: cannot read %s\n", path.c_str());
            return false;
        }
        std::string error;
        auto font = rasterlab::fontdata::ParsePsf(*bytes, error);
        if (!font) {
            std::fprintf(stderr, "make_driver: %s: %s\n", path.c_str(), error.c_str());
            return false;
        }
        // BuildFont copies whole glyphs into slots of one byte a row, so a font of another size
        // would spill into the next code's slot or leave part of its own empty.
        if (font->width != 8 || font->height != height) {
            std::fprintf(stderr, "make_driver: %s is %dx%d, not 8x%d\n", path.c_str(),
                         font->width, font->height, height);
            return false;
        }
        fonts.push_back(std::move(*font));
    }
    if (fonts.empty()) {
        std::fprintf(stderr, "make_driver: no 8x%d font given\n", height);
        return false;
    }
    return true;
}

}  // namespace

int main(int argc, char** argv) {
    if (argc < 2) {
        std::fprintf(stderr, "usage: make_driver OUTPUT --8 FONT... --14 FONT... --16 FONT...\n");
        return 2;
    }
    const std::string output = argv[1];
    std::map<int, std::vector<std::string>> sources;
    int height = 0;
    for (int i = 2; i < argc; ++i) {
        const std::string_view arg = argv[i];
        if (arg == "--8" || arg == "--14" || arg == "--16") {
            // The height is the number after the dashes, 14 for "--14", and holds for the fonts
            // that follow until the next such option. While it is still 0 no option has been seen,
            // and a font is refused.
            height = std::stoi(std::string(arg.substr(2)));
        } else if (height == 0) {
            std::fprintf(stderr, "make_driver: font %s before --8/--14/--16\n", argv[i]);
            return 2;
        } else {
            sources[height].emplace_back(arg);
        }
    }

    DriverData driver;
    driver.modes = {{0, 640, 200}, {1, 640, 350}, {2, 640, 480}};  // VGALo, VGAMed, VGAHi
    driver.palette = StandardPalette;
    // Pairs each height with the font of the driver that it fills.
    const std::array<std::pair<int, BitmapFont*>, 3> targets = {
        {{8, &driver.font8}, {14, &driver.font14}, {16, &driver.font16}}};
    bool ok = true;
    for (const auto& [rows, target] : targets) {
        std::vector<PsfFont> fonts;
        // ok stands last so that the later heights are still tried after a failure and their
        // messages appear in the same run; once false it stays false. A height without fonts gets
        // an empty list from sources[rows], which LoadFonts refuses, so all three are required.
        ok = LoadFonts(rows, sources[rows], fonts) && BuildFont(rows, fonts, *target) && ok;
    }
    if (!ok) {
        return 1;
    }

    const auto bytes = screen::detail::SerializeDriver(driver);
    // Checked before the output is opened. Opening empties the file, so a driver that does not
    // parse back leaves an earlier one as it was.
    if (!screen::detail::ParseDriver(bytes)) {
        std::fprintf(stderr, "make_driver: the written driver does not parse back\n");
        return 1;
    }
    std::ofstream out(output, std::ios::binary | std::ios::trunc);
    out.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
    // Closing writes out what is still buffered, so the stream is tested only afterwards; a full
    // disk might not show before.
    out.close();
    if (!out) {
        std::fprintf(stderr, "make_driver: cannot write %s\n", output.c_str());
        return 1;
    }
    return 0;
}
