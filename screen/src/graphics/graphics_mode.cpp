// Entering and leaving graphics mode: InitGraph, GraphResult, CloseGraph.

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <system_error>
#include <utility>

#include "console_port.hpp"
#include "display.hpp"
#include "drives.hpp"
#include "graphics_files.hpp"
#include "graphics_port.hpp"
#include "graphics_state.hpp"
#include "output_report.hpp"
#include "program_settings.hpp"
#include "runtime.hpp"
#include "screen/graphics.hpp"
#include "snapshots.hpp"
#include "step_watch.hpp"
#include "terminal_mode.hpp"
#include "trace.hpp"

namespace screen {
namespace {

using detail::graphics_state;
using detail::GraphicsState;

// Why graphics mode cannot begin, in one line on standard error before the
// program's own message (which only has the error code to go on).
void SayWhyGraphicsCannotStart(const std::string& why) {
    static_cast<void>(std::fprintf(stderr, "rasterlab: graphics cannot start: %s\n", why.c_str()));
}

std::string CurrentDirectory() {
    std::error_code error;
    return std::filesystem::current_path(error).string();
}

std::string DriverFailure(std::int16_t error, std::string_view directory,
                          const std::optional<std::filesystem::path>& found_in) {
    const std::string name(detail::DriverFileName);
    if (error == grInvalidDriver) {
        const auto path = detail::FindDriver(found_in);
        return (path ? path->string() : name) + " is not a driver file this library can use";
    }
    std::string where;
    if (!directory.empty()) {
        where = std::string(directory) + " (" +
                detail::DescribeDosDirectory(directory, detail::ProgramSettings().drives) +
                ") nor in ";
    }
    return name + " not found in " + where + "the current directory (" + CurrentDirectory() + ")";
}

// Every way the run ends finishes its outputs. A program that ends while
// still in graphics mode gets its final snapshot; the table takes its name.
// Then the exit status: an end the library made (Ctrl-Break, an ending
// signal met at a console call, a run-time error) keeps its own; a program
// that returned from main ends with the status of a signal that came after
// its last console call, else 3 if an output was lost.
void OnProgramEnd() {
    if (graphics_state.active) {
        detail::LeaveGraphicsMode(graphics_state);
    }
    detail::program_watch.finish_run();
    detail::program_trace.flush();
    if (detail::RunEndStatus() >= 0) {
        return;
    }
    int status = 0;
    if (detail::EndingSignal() != 0) {
        detail::SayEndingSignal();
        status = detail::EndingSignalStatus();
    } else if (detail::OutputsLost()) {
        status = detail::OutputLostExitCode;
    }
    if (status != 0) {
        detail::RestoreTerminal();
        static_cast<void>(std::fflush(nullptr));
        std::_Exit(status);
    }
}

// A program whose display is lost ends by quick_exit, without the teardown
// that would talk to the dead display and write one more snapshot: its
// recording is finished, so that the film is whole and ends on the picture
// as it was, and so are the table and the comparison.
void OnQuickExit() {
    if (graphics_state.active) {
        graphics_state.recording.finish(graphics_state.fb, graphics_state.palette);
        detail::program_watch.finish();
    }
    detail::program_watch.finish_run();
}

// Once, before any output is written: the exit handlers that finish them.
// The snapshots exist before the handlers are installed, so they are still
// there when these run at exit.
void FinishOutputsAtTheEnd() {
    static const bool installed = [] {
        static_cast<void>(detail::ProgramSnapshots());
        return std::atexit(OnProgramEnd) == 0 && std::at_quick_exit(OnQuickExit) == 0;
    }();
    static_cast<void>(installed);
}

// The run as it is watched: the timeline where it can be looked back on
// (or where RASTERLAB_HISTORY asks for one), the recording RASTERLAB_RECORD
// asks for, and the display's watching side.
void StartWatching(GraphicsState& state, const detail::Settings& settings) {
    state.watcher = dynamic_cast<detail::WatchedDisplay*>(state.display.get());
    // By default only a run that can be looked back on keeps its history.
    state.timeline.set_history_limit(settings.history_bytes.value_or(
        state.watcher != nullptr ? detail::Timeline::DefaultHistoryLimit : 0));
    state.timeline.reset(state.fb, state.palette);
    state.subtitles.clear();
    if (settings.record_subtitles) {
        state.recording.show_subtitles(state.driver.font8);
    }
    if (!settings.outputs.recording.empty() && !state.recording.lost()) {
        state.recording.set_speed(settings.speed.value_or(detail::DefaultRecordingSpeed));
        static_cast<void>(state.recording.start(settings.outputs.recording, state.fb, state.palette,
                                                "RASTERLAB_RECORD"));
    }
    if (state.watcher != nullptr) {
        state.watcher->watch(state.timeline, state.recording, state.driver.font8);
        state.watcher->watch_text(state.driver.font16, state.subtitles);
        if (!detail::DeclaredWatches().empty()) {
            detail::program_watch.keep_log();
            state.watcher->watch_routines(detail::DeclaredWatches(), *detail::program_watch.log());
        }
    }
    detail::RefreshStepping(state);
}

std::int16_t EnterGraphicsMode(GraphicsState& state, std::int16_t& driver, std::int16_t& mode,
                               std::string_view directory) {
    const auto& settings = detail::ProgramSettings();
    std::string why_not;
    auto display = detail::CreateDisplay(detail::ProgramName(), settings, why_not);
    if (!display) {
        if (!why_not.empty()) {
            SayWhyGraphicsCannotStart(why_not);
        }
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
        SayWhyGraphicsCannotStart(DriverFailure(error, directory, driver_directory));
        return error;
    }
    const auto info = std::find_if(data.modes.begin(), data.modes.end(),
                                   [mode](const detail::ModeInfo& m) { return m.mode == mode; });
    if (info == data.modes.end() || info->width <= 0 || info->height <= 0) {
        return grInvalidMode;
    }
    if (!display->open(info->width, info->height)) {
        SayWhyGraphicsCannotStart("the display cannot show a " + std::to_string(info->width) + "x" +
                                  std::to_string(info->height) + " screen");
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
    detail::ProgramSnapshots().configure(settings.outputs.snapshots);
    detail::program_watch.configure(settings.outputs);
    state.active = true;
    StartWatching(state, settings);
    detail::OnGraphicsModeEntered();
    return grOk;
}

}  // namespace

void InitGraph(std::int16_t& driver, std::int16_t& mode, std::string_view directory) {
    auto& state = graphics_state;
    detail::program_trace.configure(detail::ProgramSettings().outputs.trace);
    FinishOutputsAtTheEnd();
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
