// Entering and leaving graphics mode: InitGraph, GraphResult, CloseGraph.

#include <algorithm>
#include <cstdlib>
#include <utility>

#include "console_port.hpp"
#include "create_display.hpp"
#include "graphics_files.hpp"
#include "graphics_port.hpp"
#include "graphics_state.hpp"
#include "screen/graphics.hpp"
#include "snapshots.hpp"
#include "trace.hpp"

namespace screen {
namespace {

using detail::graphics_state;
using detail::GraphicsState;

// A program that ends while still in graphics mode gets its final snapshot.
void OnProgramEnd() {
    if (graphics_state.active) {
        detail::LeaveGraphicsMode(graphics_state);
    }
    detail::program_trace.flush();
}

std::int16_t EnterGraphicsMode(GraphicsState& state, std::int16_t& driver, std::int16_t& mode,
                               std::string_view directory) {
    auto display = detail::CreateDisplay(detail::ProgramName());
    if (!display) {
        return grNotDetected;
    }
    if (driver == Detect) {
        driver = VGA;
        mode = VGAHi;
    } else if (driver != VGA) {
        return grNotDetected;
    } else if (mode < VGALo || mode > VGAHi) {
        return grInvalidMode;
    }
    const auto driver_directory = detail::DriverDirectory(directory);
    detail::DriverData data;
    if (const auto error = detail::LoadDriver(driver_directory, data); error != grOk) {
        return error;
    }
    const auto info = std::find_if(data.modes.begin(), data.modes.end(),
                                   [mode](const detail::ModeInfo& m) { return m.mode == mode; });
    if (info == data.modes.end() || info->width <= 0 || info->height <= 0) {
        return grInvalidMode;
    }
    if (!display->open(info->width, info->height)) {
        return grNotDetected;
    }

    state.fb = detail::Framebuffer(info->width, info->height);
    state.palette = data.palette;
    state.colour = White;
    state.line = detail::LineSettings{};
    state.fill = detail::FillSettings{};
    state.text = detail::TextSettings{};
    state.driver = std::move(data);
    state.driver_directory = driver_directory;
    state.stroke_fonts = {};
    state.display = std::move(display);
    state.pixels_since_shown = 0;
    // The snapshots exist before the hook is installed, so they are still
    // there when it runs at exit.
    detail::ProgramSnapshots().configure_from_environment();
    state.active = true;
    static const bool exit_hook_installed = std::atexit(OnProgramEnd) == 0;
    static_cast<void>(exit_hook_installed);
    detail::OnGraphicsModeEntered();
    return grOk;
}

}  // namespace

void InitGraph(std::int16_t& driver, std::int16_t& mode, std::string_view directory) {
    auto& state = graphics_state;
    detail::program_trace.configure_from_environment();
    if (detail::Tracing()) {
        detail::TraceCall("InitGraph", {driver, mode, detail::TraceText{directory}});
    }
    if (state.active) {
        detail::LeaveGraphicsMode(state);
    }
    state.result = EnterGraphicsMode(state, driver, mode, directory);
    if (state.result != grOk) {
        // As the classic library does: the driver variable carries the error.
        driver = state.result;
    }
}

std::int16_t GraphResult() {
    if (detail::Tracing()) {
        detail::TraceCall("GraphResult", {});
    }
    return std::exchange(graphics_state.result, grOk);
}

void CloseGraph() {
    if (detail::Tracing()) {
        detail::TraceCall("CloseGraph", {});
    }
    if (graphics_state.active) {
        detail::LeaveGraphicsMode(graphics_state);
    }
}

}  // namespace screen
