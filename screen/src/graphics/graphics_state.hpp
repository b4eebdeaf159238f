#pragma once

// The one graphics state the classic graphics calls imply: whether graphics
// mode is on, its screen and palette, the drawing settings, the loaded driver
// and fonts, the last result code, the display the screen is shown on, and
// the run as it is watched: the timeline of its drawing calls and its
// recording.

#include <array>
#include <chrono>
#include <cstdint>
#include <filesystem>
#include <memory>
#include <optional>
#include <string>

#include "display.hpp"
#include "driver_file.hpp"
#include "framebuffer.hpp"
#include "palette.hpp"
#include "recording.hpp"
#include "screen/vocabulary.hpp"
#include "stroke_font.hpp"
#include "subtitles.hpp"
#include "timeline.hpp"
#include "trace.hpp"
#include "watched_display.hpp"

namespace screen::detail {

struct LineSettings {
    std::uint16_t style = SolidLn;
    std::uint16_t pattern = 0xFFFF;
    int thickness = 1;  // 1 or 3 pixels
};

struct FillSettings {
    FillPatternType pattern{0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF};
    Colour colour = White;
};

struct TextSettings {
    std::uint16_t font = DefaultFont;
    std::uint16_t direction = HorizDir;
    int size = 1;
};

struct GraphicsState {
    bool active = false;
    Framebuffer fb;
    Palette palette{};  // as shown now: SetBkColor changes entry 0 to a colour of the driver's
    Colour colour = White;
    LineSettings line;
    FillSettings fill;
    TextSettings text;
    DriverData driver;
    std::optional<std::filesystem::path> driver_directory;    // where the driver was found
    std::array<std::optional<StrokeFont>, 5> stroke_fonts{};  // by font number, once loaded
    std::string font_file_name = "LITT.CHR";                  // the last font file looked for
    std::array<bool, 5> font_failure_said{};  // by font number: said why it cannot be used
    std::unique_ptr<Display> display;
    std::int16_t result = grOk;
    unsigned pixels_since_shown = 0;
    Timeline timeline;
    Recording recording;
    // The texts written on the screen in the picture shown now, for the
    // subtitles of a recording and of a display that keeps no history.
    SubtitleTrack subtitles;
    WatchedDisplay* watcher = nullptr;  // the display's watching side, if it has one
    // Each drawing call is a step someone takes notice of: the timeline
    // records, a recording runs, or the display watches.
    bool stepping = false;
    // The steps are more than a recording's: the timeline keeps them or the
    // display watches them. A recording alone lets PutPixel keep its short
    // path.
    bool steps_kept = false;
};

// Defined in graphics_state.cpp; inline access keeps PutPixel's fast path a
// few instructions long.
extern GraphicsState graphics_state;  // NOLINT(cppcoreguidelines-avoid-non-const-global-variables)

// "BGI Error: Graphics not initialized (use InitGraph)" and exit code 1.
[[noreturn]] void GraphicsNotInitialized();

inline GraphicsState& ActiveGraphics() {
    if (!graphics_state.active) {
        GraphicsNotInitialized();
    }
    return graphics_state;
}

// A drawing call changed the screen: the display may show it now (it
// limits itself to about 60 frames a second and never waits).
inline void ScreenChanged(GraphicsState& state) {
    state.pixels_since_shown = 0;
    state.display->frame_changed(state.fb, state.palette);
}

// PutPixel tells the display only every so many pixels: a virtual call per
// pixel would cost more than the pixel.
inline constexpr unsigned PixelsPerShow = 1024;

inline void PixelChanged(GraphicsState& state) {
    if (++state.pixels_since_shown >= PixelsPerShow) {
        ScreenChanged(state);
    }
}

// Whether drawing calls are steps, after the timeline, the recording or
// the display changed their minds (a step observer added, a recording
// started).
inline void RefreshStepping(GraphicsState& state) {
    state.steps_kept = state.watcher != nullptr || state.timeline.recording();
    state.stepping = state.steps_kept || state.recording.active();
}

// A drawing call begins: the timeline's next step.
inline void BeginStep(GraphicsState& state, std::string_view name,
                      std::initializer_list<TraceArg> args) {
    if (state.stepping) {
        state.timeline.begin_call(name, args);
    }
}

// A drawing call has drawn. Its step ends; the recording and the watching
// display see it, and the display may hold the program there (its pace, a
// pause). An echo of typed keys is no call of the program's: it is
// recorded but never held.
enum class StepKind : std::uint8_t { ProgramCall, Echo };
void EndStep(GraphicsState& state, StepKind kind = StepKind::ProgramCall);

// The texts on the screen changed (written, or a new picture): a recording
// that shows the subtitles hears of it.
inline void SubtitlesChanged(GraphicsState& state) {
    if (state.subtitles.take_change()) {
        state.recording.set_subtitles(state.subtitles.english());
    }
}

// PutPixel's step, the pixel already set.
void PixelStep(GraphicsState& state, std::int16_t x, std::int16_t y, Colour colour);

// Ends graphics mode: the recording finished, the final snapshot, the
// display closed, the console told.
void LeaveGraphicsMode(GraphicsState& state);

// Whether an output the settings asked for was lost: a snapshot, the trace,
// the table, the comparison or the recording. The run then ends with exit
// status 3.
[[nodiscard]] bool OutputsLost();

}  // namespace screen::detail
