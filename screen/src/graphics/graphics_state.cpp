#include "graphics_state.hpp"

#include <cerrno>
#include <cstdio>
#include <cstdlib>

#include "console_port.hpp"
#include "graphics_port.hpp"
#include "keyboard.hpp"
#include "snapshots.hpp"
#include "trace.hpp"

namespace screen::detail {

GraphicsState graphics_state;  // NOLINT(cppcoreguidelines-avoid-non-const-global-variables)

void GraphicsNotInitialized() {
    static_cast<void>(std::fputs("BGI Error: Graphics not initialized (use InitGraph)\n", stdout));
    static_cast<void>(std::fflush(stdout));
    std::exit(1);  // NOLINT(concurrency-mt-unsafe): the program is single-threaded
}

void LeaveGraphicsMode(GraphicsState& state) {
    ProgramSnapshots().take(state.fb, state.palette, ProgramName());
    state.display->close();
    state.display.reset();
    state.active = false;
    program_trace.flush();
    OnGraphicsModeLeft();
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
    if (height >= 480) {
        return state.driver.font16;
    }
    if (height >= 350) {
        return state.driver.font14;
    }
    return state.driver.font8;
}

void GraphicsScreenChanged() {
    if (graphics_state.active) {
        ScreenChanged(graphics_state);
    }
}

void BeginWait() {
    auto& state = graphics_state;
    program_trace.flush();
    if (state.active) {
        ProgramSnapshots().take(state.fb, state.palette, ProgramName());
    }
}

KeyEvent WaitForKey() {
    auto& state = graphics_state;
    if (!state.active) {
        return ReadStdinKey();
    }
    state.pixels_since_shown = 0;
    return state.display->show_and_wait_for_key(state.fb, state.palette);
}

std::string_view ProgramName() {
    return program_invocation_short_name;
}

}  // namespace screen::detail
