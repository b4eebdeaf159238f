// A program whose display goes away under it, as when the X server ends or
// the window's client is killed: it ends at once, says so in one line and
// with its own exit code, leaves its snapshots whole and its terminal as it
// was found.

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <chrono>
#include <cstdint>
#include <filesystem>
#include <ostream>
#include <string>
#include <string_view>

#include "support/crafted_files.hpp"
#include "support/gif_film.hpp"
#include "support/process.hpp"
#include "support/pseudo_terminal.hpp"
#include "support/whole_snapshots.hpp"
#include "support/window_session.hpp"
#include "support/xvfb.hpp"

namespace {

using namespace std::chrono_literals;

// Whether the window shows anything but black: something the program drew.
bool ShowsADrawing(const std::string& display, const std::string& window) {
    const auto shown = testsupport::Screenshot(display, window);
    return shown && std::any_of(shown->pixels.begin(), shown->pixels.end(), [](const auto& pixel) {
               return pixel != std::array<std::uint8_t, 3>{0, 0, 0};
           });
}

// As README's exit codes list it.
constexpr int DisplayLost = 254;

enum class Loss { ServerKilled, WindowKilled };
enum class Moment { Drawing, Waiting };

struct LossCase {
    const char* name;
    friend void PrintTo(const LossCase& c, std::ostream* os) { *os << c.name; }
    const char* program;
    Loss loss;
    // Waiting: at its first wait for Enter. Drawing: as soon as its window
    // shows something drawn, which for graphics_probe is the middle of a
    // drawing that never ends and for the demos the drawing of their first
    // picture or the wait right after it. (Not as soon as the window is
    // there: graphics mode, and the recording with it, begins only once the
    // window has its renderer.)
    Moment moment;
};

class DisplayLossTest : public testing::TestWithParam<LossCase> {
  protected:
    void SetUp() override {
        if (!testsupport::Xvfb::installed()) {
            GTEST_SKIP() << "Xvfb is not installed: the real window cannot be tested here";
        }
    }
};

TEST_P(DisplayLossTest, ProgramEndsWithItsDisplay) {
    const auto& c = GetParam();
    testsupport::Xvfb server(1024, 768);
    ASSERT_TRUE(server.running()) << "Xvfb did not start";
    const std::string display = server.display();
    const testsupport::ScratchDir shots("rasterlab-display-loss");
    const testsupport::ScratchDir film("rasterlab-display-loss-film");
    const std::string recording = film.str() + "/run.gif";
    const testsupport::PseudoTerminal terminal;
    ASSERT_TRUE(terminal.ok());
    const termios before = terminal.settings();

    testsupport::ProcessOptions options;
    options.env = {{"DISPLAY", display},
                   {"RASTERLAB_DISPLAY", "window"},
                   {"RASTERLAB_SNAPSHOTS", shots.str()},
                   {"RASTERLAB_PROBE", "draws-forever"},
                   {"RASTERLAB_RECORD", recording},
                   // The X and GL libraries keep memory to the end, which an
                   // ended connection makes come early: not the program's.
                   {"ASAN_OPTIONS", "detect_leaks=0"}};
    options.unset_env = {"RASTERLAB_TRACE", "RASTERLAB_DRIVE_C", "RASTERLAB_DRIVE_E"};
    if (std::string_view(c.program) == "graphics_probe") {
        // Drawing forever, it would outgrow the history and say so.
        options.env["RASTERLAB_HISTORY"] = "0";
    }
    options.stdin_fd = terminal.keyboard();
    options.working_directory = shots.str();
    options.timeout = 30s;
    bool lost = false;
    options.while_running = [&](int /*pid*/) {
        const auto window = testsupport::FindWindow(display, c.program);
        if (!window) {
            return;
        }
        if (c.moment == Moment::Waiting && !testsupport::WaitUntil([&] {
                return std::filesystem::exists(shots.path() / (std::string(c.program) + "-1.png"));
            })) {
            return;
        }
        if (c.moment == Moment::Drawing &&
            !testsupport::WaitUntil([&] { return ShowsADrawing(display, *window); })) {
            return;
        }
        if (c.loss == Loss::ServerKilled) {
            server.kill();
            lost = true;
        } else {
            lost =
                testsupport::RunXTool(display, {"xdotool", "windowkill", *window}).exit_code == 0;
        }
    };
    const auto result = testsupport::RunProcess(testsupport::BuiltProgram(c.program), options);
    ASSERT_TRUE(lost) << "the display was never taken away: " << result.err;
    EXPECT_FALSE(result.timed_out) << "still running after its display went away";
    EXPECT_EQ(result.signal, 0) << "killed by signal " << result.signal;
    EXPECT_EQ(result.exit_code, DisplayLost) << result.err;
    EXPECT_EQ(result.err,
              std::string(c.program) + ": lost the connection to the display " + display + "\n");
    testsupport::ExpectOnlyWholeSnapshots(shots.path(), c.program);
    const auto whole_film = testsupport::ReadGifFilm(recording);
    ASSERT_TRUE(whole_film.has_value()) << "the recording is not a whole GIF";
    EXPECT_FALSE(whole_film->frames.empty());
    testsupport::ExpectSameSettings(before, terminal.settings());
}

// The probe never waits; the demos are taken both ways at both moments.
constexpr LossCase Cases[] = {
    LossCase{"ProbeServerKilledWhileDrawing", "graphics_probe", Loss::ServerKilled,
             Moment::Drawing},
    LossCase{"ProbeWindowKilledWhileDrawing", "graphics_probe", Loss::WindowKilled,
             Moment::Drawing},
    LossCase{"LinesServerKilledWhileDrawing", "lines", Loss::ServerKilled, Moment::Drawing},
    LossCase{"LinesServerKilledWhileWaiting", "lines", Loss::ServerKilled, Moment::Waiting},
    LossCase{"LinesWindowKilledWhileDrawing", "lines", Loss::WindowKilled, Moment::Drawing},
    LossCase{"LinesWindowKilledWhileWaiting", "lines", Loss::WindowKilled, Moment::Waiting},
    LossCase{"CirclesServerKilledWhileDrawing", "circles", Loss::ServerKilled, Moment::Drawing},
    LossCase{"CirclesServerKilledWhileWaiting", "circles", Loss::ServerKilled, Moment::Waiting},
    LossCase{"CirclesWindowKilledWhileDrawing", "circles", Loss::WindowKilled, Moment::Drawing},
    LossCase{"CirclesWindowKilledWhileWaiting", "circles", Loss::WindowKilled, Moment::Waiting},
    LossCase{"PieServerKilledWhileDrawing", "pie", Loss::ServerKilled, Moment::Drawing},
    LossCase{"PieServerKilledWhileWaiting", "pie", Loss::ServerKilled, Moment::Waiting},
    LossCase{"PieWindowKilledWhileDrawing", "pie", Loss::WindowKilled, Moment::Drawing},
    LossCase{"PieWindowKilledWhileWaiting", "pie", Loss::WindowKilled, Moment::Waiting},
    LossCase{"PiestrokesServerKilledWhileDrawing", "piestrokes", Loss::ServerKilled,
             Moment::Drawing},
    LossCase{"PiestrokesServerKilledWhileWaiting", "piestrokes", Loss::ServerKilled,
             Moment::Waiting},
    LossCase{"PiestrokesWindowKilledWhileDrawing", "piestrokes", Loss::WindowKilled,
             Moment::Drawing},
    LossCase{"PiestrokesWindowKilledWhileWaiting", "piestrokes", Loss::WindowKilled,
             Moment::Waiting},
};

INSTANTIATE_TEST_SUITE_P(Cases, DisplayLossTest, testing::ValuesIn(Cases),
                         [](const auto& test) { return std::string(test.param.name); });

}  // namespace
