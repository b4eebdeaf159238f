/*
 * Takes drawing calls through a begin and an end on the one global state: BeginStep opens the
 * step, the call draws into the framebuffer, and EndStep passes the result to the subtitles, the
 * recording and the display. Typed echoes share that path but skip the point where a display may
 * hold the program. Leaving graphics mode finishes the outputs while the display still exists, and
 * then clears the active flag that the console's entry points test.
 */
#include "graphics_state.hpp"

#include <cerrno>
#include <cstdio>

#include "console_port.hpp"
#include "graphics_port.hpp"
#include "keyboard.hpp"
#include "runtime.hpp"
#include "snapshots.hpp"
#include "step_watch.hpp"
#include "trace.hpp"

namespace screen::detail {

GraphicsState graphics_state;  // NOLINT(cppcoreguidelines-avoid-non-const-global-variables)

void GraphicsNotInitialized() {
    static_cast<void>(std::fputs("BGI Error: Graphics not initialized (use InitGraph)\n", stdout));
    static_cast<void>(std::fflush(stdout));
    EndRun(1);
}

namespace {

// The subtitles reach the recording before its step does, so the step goes in with its own texts.
// A watching display gets step_drawn in place of the ordinary frame_changed, not both.
void StepSeen(GraphicsState& state) {
    state.subtitles.drawn();
    SubtitlesChanged(state);
    state.recording.step(state.fb, state.palette);
    if (state.watcher != nullptr) {
        state.watcher->step_drawn(state.fb, state.palette);
    } else {
        ScreenChanged(state);
    }
}

// PutPixel's step: the recording looks at the one pixel alone, and a
// display that does not watch hears of pixels as often as without steps.
void PixelSeen(GraphicsState& state, std::int16_t x, std::int16_t y) {
    state.subtitles.drawn();
    SubtitlesChanged(state);
    state.recording.pixel_step(state.fb, state.palette, x, y);
    if (state.watcher != nullptr) {
        state.watcher->step_drawn(state.fb, state.palette);
    } else {
        PixelChanged(state);
    }
}

// A lost snapshot is said and remembered: the run goes on, and ends with
// exit status 3 (OutputsLost), so that the script that wanted the pictures
// does not take it for a good run.
void Snapshot(const GraphicsState& state) {
    static_cast<void>(ProgramSnapshots().take(state.fb, state.palette, ProgramName()));
}

}  // namespace

void EndStep(GraphicsState& state, StepKind kind) {
    // BeginStep opened nothing in this case, so there is no timeline call to end.
    if (!state.stepping) {
        ScreenChanged(state);
        return;
    }
    state.timeline.end_call(state.fb, state.palette);
    if (kind == StepKind::Echo) {
        state.recording.picture_changed();
        ScreenChanged(state);
        return;
    }
    StepSeen(state);
}

void PixelStep(GraphicsState& state, std::int16_t x, std::int16_t y, Colour colour) {
    // The pixel goes to the timeline in one call, without the BeginStep and EndStep pair other
    // drawing calls use.
    state.timeline.put_pixel(x, y, colour);
    PixelSeen(state, x, y);
}

// The recording and the snapshot come first because they read the final screen. The watcher points
// into the display, so it is cleared before the display is destroyed, and the console is told
// last, when active is already false.
void LeaveGraphicsMode(GraphicsState& state) {
    state.recording.finish(state.fb, state.palette);
    Snapshot(state);
    state.watcher = nullptr;
    state.stepping = false;
    state.steps_kept = false;
    state.display->close();
    state.display.reset();
    state.active = false;
    program_watch.finish();
    program_trace.flush();
    OnGraphicsModeLeft();
}

bool OutputsLost() {
    return ProgramSnapshots().lost() || program_trace.lost() || program_watch.lost() ||
           graphics_state.recording.lost();
}

bool InGraphicsMode() {
    return graphics_state.active;
}

Framebuffer& GraphicsScreen() {
    return ActiveGraphics().fb;
}

const BitmapFont& ConsoleFont() {
    const auto& state = ActiveGraphics();
    const int height = state.fb.height();
    // Checked from the tallest down: 480 lines take font16, 350 take font14, and 200 fall through
    // to font8.
    if (height >= 480) {
        return state.driver.font16;
    }
    if (height >= 350) {
        return state.driver.font14;
    }
    return state.driver.font8;
}

void BeginScreenStep(std::string_view name, std::initializer_list<TraceArg> args) {
    if (graphics_state.active) {
        graphics_state.subtitles.step(name, TraceArgs(args));
        SubtitlesChanged(graphics_state);
        WatchStep(name, args);
        BeginStep(graphics_state, name, args);
    }
}

void GraphicsScreenChanged() {
    if (graphics_state.active) {
        EndStep(graphics_state);
    }
}

void BeginEchoStep() {
    if (graphics_state.active) {
        // Unlike BeginScreenStep, the echo is not announced to the subtitles as a step.
        WatchStep("ReadLn", {});
        BeginStep(graphics_state, "ReadLn", {});
    }
}

void EchoShown() {
    if (graphics_state.active) {
        EndStep(graphics_state, StepKind::Echo);
    }
}

void BeginWait() {
    auto& state = graphics_state;
    // Flushed outside the mode test, so a wait in text mode writes these out too.
    program_trace.flush();
    program_watch.flush();
    if (state.active) {
        Snapshot(state);
        state.timeline.mark_wait();
        state.recording.wait(state.fb, state.palette);
    }
}

KeyEvent WaitForKey() {
    auto& state = graphics_state;
    if (!state.active) {
        return ReadStdinKey();
    }
    // The display is handed the whole screen here, so PutPixel's count towards its next showing
    // starts again.
    state.pixels_since_shown = 0;
    const KeyEvent key = state.display->show_and_wait_for_key(state.fb, state.palette);
    if (key.kind == KeyEvent::Kind::Enter || key.kind == KeyEvent::Kind::EndOfInput) {
        // The line read, the program's next drawing call begins its next picture.
        state.subtitles.wait_ended();
    }
    return key;
}

std::string_view ProgramName() {
    return program_invocation_short_name;
}

}  // namespace screen::detail
