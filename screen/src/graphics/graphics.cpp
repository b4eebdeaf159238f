// The drawing calls of graphics mode.

#include "screen/graphics.hpp"

#include <algorithm>
#include <array>
#include <cstdio>
#include <string>

#include "call_capture.hpp"
#include "graphics_files.hpp"
#include "graphics_state.hpp"
#include "patterned_line.hpp"
#include "raster.hpp"
#include "step_watch.hpp"
#include "text_drawing.hpp"
#include "trace.hpp"

namespace screen {
namespace {

using detail::ActiveGraphics;
using detail::TraceArg;

void Trace(std::string_view name, std::initializer_list<TraceArg> args) {
    if (detail::Tracing()) {
        detail::TraceCall(name, args);
    }
}

// A drawing call: traced, and in graphics mode the timeline's next step.
detail::GraphicsState& BeginDrawing(std::string_view name, std::initializer_list<TraceArg> args) {
    // The trace comes before ActiveGraphics, which does not return outside graphics mode, so the
    // call that ended the run is still on record. Whoever calls this must reach EndStep with the
    // returned state, on error paths too.
    detail::TraceStep(name, args);
    auto& state = ActiveGraphics();
    detail::BeginStep(state, name, args);
    return state;
}

// Indexed by font number, as are the slots of state.stroke_fonts. SetTextStyle deals with
// DefaultFont before it looks here, and a number of 5 or more is refused.
constexpr std::array<std::string_view, 5> StrokeFontFiles = {"", "TRIP.CHR", "LITT.CHR", "SANS.CHR",
                                                             "GOTH.CHR"};
constexpr int MaxTextSize = 10;

}  // namespace

std::int16_t GetMaxX() {
    Trace("GetMaxX", {});
    // The largest valid x, not the width: a screen 640 wide gives 639.
    return static_cast<std::int16_t>(ActiveGraphics().fb.width() - 1);
}

std::int16_t GetMaxY() {
    Trace("GetMaxY", {});
    return static_cast<std::int16_t>(ActiveGraphics().fb.height() - 1);
}

void ClearDevice() {
    auto& state = BeginDrawing("ClearDevice", {});
    // The subtitles belong to the old picture, so they go with it; SubtitlesChanged is called once
    // the list is already empty.
    state.timeline.mark_picture_start();
    state.subtitles.clear();
    detail::SubtitlesChanged(state);
    // Only colour numbers are reset. The palette is left alone, so a background chosen with
    // SetBkColor survives the clear.
    state.fb.fill(Black);
    detail::EndStep(state);
}

void SetBkColor(Colour colour) {
    auto& state = BeginDrawing("SetBkColor", {colour});
    // There is no early return for a bad colour, unlike in SetColor: the step begun above still
    // has to be ended.
    if (colour >= ColourCount) {
        state.result = grError;
    } else {
        // No pixel is touched: changing palette entry 0 recolours whatever has number 0. The shade
        // is taken from the driver's own palette because entry 0 of state.palette may already be
        // changed; after SetBkColor(4), SetBkColor(0) could not bring the first shade back from
        // there.
        state.palette[0] = state.driver.palette[colour];
    }
    detail::EndStep(state);
}

void SetColor(Colour colour) {
    Trace("SetColor", {colour});
    auto& state = ActiveGraphics();
    if (colour >= ColourCount) {
        state.result = grError;
        return;
    }
    state.colour = colour;
}

Colour GetColor() {
    Trace("GetColor", {});
    return ActiveGraphics().colour;
}

namespace {

// Everything PutPixel's fast path leaves out: a capture outside graphics
// mode, the trace, the exit without graphics mode, the watched routines and
// the step of a watched run.
[[gnu::noinline]] void PutPixelTraced(std::int16_t x, std::int16_t y, Colour colour,
                                      const CallSite& where) {
    // This has to come before ActiveGraphics, which would end the run. A capture takes the pixel
    // only while graphics mode is off; with it on, the pixel is drawn as usual.
    if (auto* capture = detail::ActiveCapture();
        capture != nullptr && !detail::graphics_state.active) {
        capture->put_pixel_at(
            x, y, colour,
            {.call = {where.file_name(), static_cast<std::uint32_t>(where.line())},
             .via = detail::CurrentCaller()});
        return;
    }
    const auto& before = detail::graphics_state;
    // The old pixel has to be read before set overwrites it. Graphics mode is not yet certain at
    // this point, so before.active is tested ahead of the read.
    detail::TracePutPixel(
        x, y, colour, where,
        detail::program_watch.active() && before.active && before.fb.at(x, y) != 0);
    auto& state = ActiveGraphics();
    state.fb.set(x, y, static_cast<Colour>(colour & 0x0FU));
    if (state.stepping) {
        detail::PixelStep(state, x, y, colour);
    } else {
        detail::PixelChanged(state);
    }
}

}  // namespace

void PutPixel(std::int16_t x, std::int16_t y, Colour colour, CallSite where) {
    auto& state = detail::graphics_state;
    // One test keeps the common case short. Since an inactive state is sent to the slow path, the
    // code below can use the framebuffer without calling ActiveGraphics.
    if (!state.active || state.steps_kept || detail::program_trace.is_open() ||
        detail::program_watch.active()) [[unlikely]] {
        PutPixelTraced(x, y, colour, where);
        return;
    }
    // Only the low four bits are kept, so 17 is stored as 1 rather than refused. This upholds the
    // 0..15 range that EncodeIndexedPng relies on without checking.
    state.fb.set(x, y, static_cast<Colour>(colour & 0x0FU));
    if (state.stepping) [[unlikely]] {
        detail::PixelStep(state, x, y, colour);  // a step only a recording looks at
    } else {
        detail::PixelChanged(state);
    }
}

Colour GetPixel(std::int16_t x, std::int16_t y) {
    Trace("GetPixel", {x, y});
    return ActiveGraphics().fb.at(x, y);
}

void Line(std::int16_t x1, std::int16_t y1, std::int16_t x2, std::int16_t y2) {
    auto& state = BeginDrawing("Line", {x1, y1, x2, y2});
    const auto pattern = detail::LinePatternBits(state.line.style, state.line.pattern);
    // All sixteen bits set means no gaps, so the plain line routine will do.
    if (pattern == 0xFFFF) {
        detail::DrawLine(state.fb, x1, y1, x2, y2, state.colour, state.line.thickness);
    } else {
        detail::DrawPatternedLine(state.fb, x1, y1, x2, y2, state.colour, state.line.thickness,
                                  pattern);
    }
    detail::EndStep(state);
}

void SetLineStyle(std::uint16_t style, std::uint16_t pattern, std::uint16_t thickness) {
    Trace("SetLineStyle", {style, pattern, thickness});
    auto& state = ActiveGraphics();
    if (style > UserBitLn || thickness > ThickWidth) {
        state.result = grError;
        return;
    }
    // ThickWidth alone gives 3 pixels; any other accepted thickness, 0 and 2 included, gives 1. A
    // refused call returns above and leaves the earlier settings whole.
    state.line = detail::LineSettings{style, pattern, thickness == ThickWidth ? 3 : 1};
}

void GetFillPattern(FillPatternType& pattern) {
    Trace("GetFillPattern", {});
    pattern = ActiveGraphics().fill.pattern;
}

void SetFillPattern(const FillPatternType& pattern, Colour colour) {
    Trace("SetFillPattern", {pattern[0], pattern[1], pattern[2], pattern[3], pattern[4], pattern[5],
                             pattern[6], pattern[7], colour});
    auto& state = ActiveGraphics();
    if (colour >= ColourCount) {
        state.result = grError;
        return;
    }
    state.fill = detail::FillSettings{pattern, colour};
}

void Sector(std::int16_t x, std::int16_t y, std::uint16_t start, std::uint16_t end,
            std::uint16_t x_radius, std::uint16_t y_radius) {
    auto& state = BeginDrawing("Sector", {x, y, start, end, x_radius, y_radius});
    // The interior colour comes from SetFillPattern and the other from SetColor, so the two can
    // differ. Of the line settings only the thickness is passed on; the line style has no effect
    // here.
    detail::DrawSector(state.fb, detail::SectorShape{x, y, start, end, x_radius, y_radius},
                       state.fill.pattern, state.fill.colour, state.colour, state.line.thickness);
    detail::EndStep(state);
}

// Selects the font for later OutTextXY calls. A bad direction leaves the old style in place, while
// a stroke font that cannot be had replaces it with the default settings. A stroke font is read on
// first use and kept in its slot until graphics mode is entered again.
void SetTextStyle(std::uint16_t font, std::uint16_t direction, std::uint16_t size) {
    Trace("SetTextStyle", {font, direction, size});
    auto& state = ActiveGraphics();
    if (direction > VertDir) {
        state.result = grError;
        return;
    }
    // Out-of-range sizes are pulled in, not refused: 0 becomes 1 and 25 becomes 10.
    const int clamped = std::clamp(static_cast<int>(size), 1, MaxTextSize);
    if (font == DefaultFont) {
        state.text = detail::TextSettings{font, direction, clamped};
        return;
    }
    // A font number beyond the table skips the block below and keeps this error.
    std::int16_t error = grInvalidFontNum;
    if (font < StrokeFontFiles.size()) {
        auto& slot = state.stroke_fonts[font];
        // Stored before the load, so that GraphErrorMsg can name the file if it fails.
        state.font_file_name = std::string(StrokeFontFiles[font]);
        error = grOk;
        // A failed load leaves the slot empty, so the next call for this font tries the file
        // again, though the message is not repeated.
        if (!slot) {
            detail::StrokeFont loaded;
            std::string why;
            error =
                detail::LoadStrokeFont(state.driver_directory, state.font_file_name, loaded, why);
            if (error == grOk) {
                slot = std::move(loaded);
            } else if (!state.font_failure_said[font]) {
                // Once a run for each font: the labels fall back to the
                // font that is always there, and the user learns why.
                state.font_failure_said[font] = true;
                static_cast<void>(std::fprintf(
                    stderr, "rasterlab: %s; the text is drawn in the 8x8 font\n", why.c_str()));
            }
        }
    }
    if (error != grOk) {
        // The text is still drawn, in the font that is always there.
        state.result = error;
        // Direction and size are reset along with the font. Storing the requested font here would
        // leave state.text naming an empty slot, which OutTextXY dereferences.
        state.text = detail::TextSettings{};
        return;
    }
    state.text = detail::TextSettings{font, direction, clamped};
}

void OutTextXY(std::int16_t x, std::int16_t y, std::string_view text) {
    auto& state = BeginDrawing("OutTextXY", {x, y, detail::TraceText{text}});
    detail::TextFace face;
    if (state.text.font == DefaultFont) {
        face.bitmap = &state.driver.font8;
    } else {
        // The slot is not tested because SetTextStyle stores a stroke font number only once its
        // slot is filled, and EnterGraphicsMode resets the text settings and the slots together.
        // Code that empties a slot must reset state.text as well.
        face.stroke = &*state.stroke_fonts[state.text.font];
    }
    face.size = state.text.size;
    face.vertical = state.text.direction == VertDir;
    detail::DrawText(state.fb, x, y, text, face, state.colour);
    detail::EndStep(state);
}

}  // namespace screen
