// The programs in a real window on a virtual X server: what the window shows
// against the program's own snapshots, real key events, and the ways a
// waiting program is broken off.

#include <gtest/gtest.h>

#include <chrono>
#include <csignal>
#include <cstdint>
#include <filesystem>
#include <future>
#include <map>
#include <memory>
#include <optional>
#include <sstream>
#include <string>
#include <string_view>
#include <thread>
#include <utility>
#include <vector>

#include "support/png_file.hpp"
#include "support/process.hpp"
#include "support/xvfb.hpp"
#include "support/xwd_image.hpp"
#include "window_scaling.hpp"

namespace {

using screen::detail::ComputeLayout;
using screen::detail::Layout;
using screen::detail::Size;
using screen::detail::WindowOptions;
using testsupport::IndexedImage;
using testsupport::RgbImage;
using namespace std::chrono_literals;

// Big enough for a 3x window (1920x1440): every screen pixel then covers
// several window pixels, so its centre shows its colour unblended.
constexpr int DesktopWidth = 2560;
constexpr int DesktopHeight = 2048;

// Runs a tool of the X server's with DISPLAY set.
testsupport::ProcessResult RunTool(const std::string& display, std::vector<std::string> arguments) {
    testsupport::ProcessOptions options;
    options.arguments = std::move(arguments);
    options.env["DISPLAY"] = display;
    options.timeout = 20s;
    return testsupport::RunProcess("/usr/bin/env", options);
}

// A program running in the window, in the background.
class RunningProgram {
  public:
    RunningProgram(const std::string& name, const std::string& display,
                   const std::string& snapshots,
                   const std::map<std::string, std::string>& extra_env = {})
        : name_(name) {
        testsupport::ProcessOptions options;
        options.env = extra_env;
        options.env["DISPLAY"] = display;
        options.env["RASTERLAB_DISPLAY"] = "window";
        options.env["RASTERLAB_SNAPSHOTS"] = snapshots;
        // Under the leak checker: the X, D-Bus and GL libraries a window
        // loads keep allocations until exit, which are not this program's.
        // The headless runs and valgrind check the program's own memory.
        options.env["ASAN_OPTIONS"] = "detect_leaks=0";
        options.unset_env = {"RASTERLAB_SCALE", "RASTERLAB_ASPECT", "RASTERLAB_TRACE"};
        options.working_directory = snapshots;
        options.timeout = 60s;
        result_ =
            std::async(std::launch::async, [program = testsupport::BuiltProgram(name), options] {
                return testsupport::RunProcess(program, options);
            });
    }
    RunningProgram(const RunningProgram&) = delete;
    RunningProgram& operator=(const RunningProgram&) = delete;
    RunningProgram(RunningProgram&&) = delete;
    RunningProgram& operator=(RunningProgram&&) = delete;
    ~RunningProgram() {
        if (result_.valid()) {
            result_.wait();  // a failed test still lets the program end (timeout)
        }
    }

    testsupport::ProcessResult finish() { return result_.get(); }
    [[nodiscard]] const std::string& name() const { return name_; }

  private:
    std::string name_;
    std::future<testsupport::ProcessResult> result_;
};

class WindowTest : public ::testing::Test {
  protected:
    static void SetUpTestSuite() {
        if (testsupport::Xvfb::installed()) {
            server = std::make_unique<testsupport::Xvfb>(DesktopWidth, DesktopHeight);
        }
    }
    static void TearDownTestSuite() { server.reset(); }

    void SetUp() override {
        if (!server) {
            GTEST_SKIP() << "Xvfb is not installed: the real window cannot be tested here";
        }
        ASSERT_TRUE(server->running()) << "Xvfb did not start";
        snapshots = testsupport::MakeTempDir("window-snapshots");
    }
    void TearDown() override {
        if (!snapshots.empty()) {
            std::filesystem::remove_all(snapshots);
        }
    }

    static const std::string& display() { return server->display(); }

    // The window of the program: its title is the program's name.
    static std::optional<std::string> find_window(const std::string& program) {
        const auto found =
            RunTool(display(), {"xdotool", "search", "--sync", "--name", "^" + program + "$"});
        std::istringstream lines(found.out);
        std::string id;
        if (found.exit_code != 0 || !std::getline(lines, id) || id.empty()) {
            return std::nullopt;
        }
        return id;
    }

    // The key is pressed, then released: a key that ends the program (Enter
    // at the last prompt, Ctrl+C) closes the window before the release can
    // reach it, so only the press must arrive.
    static void press(const std::string& window, const std::string& key) {
        ASSERT_EQ(RunTool(display(), {"xdotool", "keydown", "--window", window, key}).exit_code, 0);
        static_cast<void>(RunTool(display(), {"xdotool", "keyup", "--window", window, key}));
    }

    static std::optional<RgbImage> screenshot(const std::string& window) {
        const auto dump = RunTool(display(), {"xwd", "-id", window, "-silent"});
        if (dump.exit_code != 0) {
            return std::nullopt;
        }
        return testsupport::ParseXwd(dump.out);
    }

    [[nodiscard]] std::string snapshot(const std::string& program, int k) const {
        return snapshots + "/" + program + "-" + std::to_string(k) + ".png";
    }

    // Waits for the program's k-th snapshot and for the window to show the
    // same picture; returns what still differed at the end.
    [[nodiscard]] std::string wait_until_shown(const std::string& window,
                                               const std::string& program, int k,
                                               WindowOptions options) const {
        std::string difference = "snapshot " + snapshot(program, k) + " never appeared";
        const auto deadline = std::chrono::steady_clock::now() + 15s;
        while (std::chrono::steady_clock::now() < deadline) {
            const auto expected = testsupport::ReadIndexedPng(snapshot(program, k));
            const auto shown = expected ? screenshot(window) : std::nullopt;
            if (expected && !shown) {
                difference = "no screenshot of the window";
            }
            if (expected && shown) {
                difference = compare(*shown, *expected, options);
                if (difference.empty()) {
                    return {};
                }
            }
            std::this_thread::sleep_for(100ms);
        }
        return difference;
    }

    // Every screen pixel's centre, through the window's scaling, must show
    // the snapshot's palette colour for it; outside the picture, black.
    static std::string compare(const RgbImage& shown, const IndexedImage& expected,
                               WindowOptions options) {
        const Size screen{expected.width, expected.height};
        const Layout layout = ComputeLayout(screen, {shown.width, shown.height}, options);
        const auto& dest = layout.destination;
        const auto centre = [](int i, int extent, int size, int origin) {
            return origin + static_cast<int>((2LL * i + 1) * extent / (2LL * size));
        };
        int wrong = 0;
        std::ostringstream first;
        for (int y = 0; y < screen.height; ++y) {
            for (int x = 0; x < screen.width; ++x) {
                const int wx = centre(x, dest.width, screen.width, dest.x);
                const int wy = centre(y, dest.height, screen.height, dest.y);
                if (wx < 0 || wy < 0 || wx >= shown.width || wy >= shown.height) {
                    continue;
                }
                const auto want = expected.palette.at(expected.at(x, y));
                if (shown.at(wx, wy) != want && wrong++ == 0) {
                    const auto got = shown.at(wx, wy);
                    first << "screen pixel (" << x << "," << y << ") colour "
                          << int{expected.at(x, y)} << " shows as " << int{got[0]} << ","
                          << int{got[1]} << "," << int{got[2]};
                }
            }
        }
        for (int y = 0; y < shown.height; y += 7) {
            for (int x = 0; x < shown.width; x += 7) {
                const bool inside = x >= dest.x && y >= dest.y && x < dest.x + dest.width &&
                                    y < dest.y + dest.height;
                if (!inside && shown.at(x, y) != std::array<std::uint8_t, 3>{0, 0, 0} &&
                    wrong++ == 0) {
                    first << "window pixel (" << x << "," << y << ") outside the picture not black";
                }
            }
        }
        if (wrong == 0) {
            return {};
        }
        return std::to_string(wrong) + " pixels wrong in a " + std::to_string(shown.width) + "x" +
               std::to_string(shown.height) + " window; first: " + first.str();
    }

    std::string snapshots;
    static std::unique_ptr<testsupport::Xvfb> server;
};

std::unique_ptr<testsupport::Xvfb> WindowTest::server;

struct ShowCase {
    std::string program;
    int waits;
    std::string scale;   // RASTERLAB_SCALE, empty for unset
    std::string aspect;  // RASTERLAB_ASPECT
};

void PrintTo(const ShowCase& c, std::ostream* out) {
    *out << c.program << " scale=" << c.scale << " aspect=" << c.aspect;
}

class WindowShowsTest : public WindowTest, public ::testing::WithParamInterface<ShowCase> {};

TEST_P(WindowShowsTest, EveryWaitShowsTheSnapshotAndEnterGoesOn) {
    const ShowCase& c = GetParam();
    std::map<std::string, std::string> env;
    if (!c.scale.empty()) {
        env["RASTERLAB_SCALE"] = c.scale;
    }
    if (!c.aspect.empty()) {
        env["RASTERLAB_ASPECT"] = c.aspect;
    }
    const WindowOptions options = screen::detail::ParseWindowOptions(c.scale, c.aspect);
    RunningProgram program(c.program, display(), snapshots, env);
    const auto window = find_window(c.program);
    ASSERT_TRUE(window.has_value()) << "no window titled " << c.program;
    for (int k = 1; k <= c.waits; ++k) {
        EXPECT_EQ(wait_until_shown(*window, c.program, k, options), "") << "wait " << k;
        press(*window, "Return");
    }
    const auto result = program.finish();
    EXPECT_EQ(result.exit_code, 0) << result.err;
    // The last snapshot is taken as graphics mode ends.
    EXPECT_TRUE(std::filesystem::exists(snapshot(c.program, c.waits + 1)));
}

INSTANTIATE_TEST_SUITE_P(
    Programs, WindowShowsTest,
    ::testing::Values(ShowCase{"lines", 3, "", ""}, ShowCase{"circles", 2, "", ""},
                      ShowCase{"pie", 1, "", ""}, ShowCase{"piestrokes", 1, "", ""},
                      ShowCase{"lines", 3, "integer", "4:3"},
                      ShowCase{"circles", 2, "sharp", "square"},
                      ShowCase{"pie", 1, "integer", "square"}),
    [](const auto& param_info) {
        return param_info.param.program +
               (param_info.param.scale.empty() ? "" : "_" + param_info.param.scale) +
               (param_info.param.aspect == "square" ? "_square" : "");
    });

// In `lines` the first caption, "Пошаговый алгоритм", stands at column 1 of
// row 16 and what is typed at the first prompt is echoed at column 1 of
// row 18, both in Magenta: a letter typed must show the caption's glyph.
constexpr int CaptionTop = 14 * 15;
constexpr int EchoTop = 14 * 17;
constexpr std::u32string_view Caption = U"Пошаговый алгоритм";

// The 8x14 cells of text in one row from column 1, '#' for a lit pixel;
// lit(x, y) tells whether screen pixel (x, y) is lit. Cell i is taken from
// column cell_column(i).
template <typename Lit, typename Column>
std::string Cells(std::size_t count, int top, Column cell_column, Lit lit) {
    std::string cells;
    for (int row = 0; row < 14; ++row) {
        for (std::size_t cell = 0; cell < count; ++cell) {
            for (int bit = 0; bit < 8; ++bit) {
                cells += lit(cell_column(cell) * 8 + bit, top + row) ? '#' : '.';
            }
            cells += ' ';
        }
        cells += '\n';
    }
    return cells;
}

// The echo of typed and the same letters cut from the caption.
template <typename Lit>
std::pair<std::string, std::string> EchoAndCaption(std::u32string_view typed, Lit lit) {
    const auto same = [](std::size_t cell) { return static_cast<int>(cell); };
    const auto from_caption = [typed](std::size_t cell) {
        return static_cast<int>(Caption.find(typed[cell]));
    };
    return {Cells(typed.size(), EchoTop, same, lit),
            Cells(typed.size(), CaptionTop, from_caption, lit)};
}

TEST_F(WindowTest, CyrillicTypedInTheWindowIsEchoedInCodePage866) {
    const std::string typed = "Пилот шагом";
    const std::u32string_view letters = U"Пилот шагом";

    RunningProgram program("lines", display(), snapshots);
    const auto window = find_window("lines");
    ASSERT_TRUE(window.has_value());
    ASSERT_EQ(wait_until_shown(*window, "lines", 1, {}), "");
    // xdotool maps each Cyrillic keysym onto a spare key for the moment it
    // types it: give the window time to read every key with its mapping.
    ASSERT_EQ(RunTool(display(), {"xdotool", "type", "--delay", "150", "--window", *window, typed})
                  .exit_code,
              0);

    // The window shows the echo ...
    std::pair<std::string, std::string> shown;
    const auto deadline = std::chrono::steady_clock::now() + 15s;
    while (std::chrono::steady_clock::now() < deadline) {
        std::this_thread::sleep_for(100ms);
        const auto shot = screenshot(*window);
        ASSERT_TRUE(shot.has_value());
        const Layout layout = ComputeLayout({640, 350}, {shot->width, shot->height}, {});
        shown = EchoAndCaption(letters, [&](int x, int y) {
            const auto& d = layout.destination;
            const int wx = d.x + static_cast<int>((2LL * x + 1) * d.width / (2LL * 640));
            const int wy = d.y + static_cast<int>((2LL * y + 1) * d.height / (2LL * 350));
            return shot->at(wx, wy) != std::array<std::uint8_t, 3>{0, 0, 0};
        });
        if (shown.first == shown.second) {
            break;
        }
    }
    EXPECT_EQ(shown.first, shown.second) << "echo above, caption's letters below";
    for (int enter = 0; enter < 3; ++enter) {
        press(*window, "Return");
    }
    EXPECT_EQ(program.finish().exit_code, 0);

    // ... and so does the last snapshot: nothing erased it.
    int last = 0;
    while (std::filesystem::exists(snapshot("lines", last + 1))) {
        ++last;
    }
    const auto closing = testsupport::ReadIndexedPng(snapshot("lines", last));
    ASSERT_TRUE(closing.has_value());
    const auto [echo, caption] =
        EchoAndCaption(letters, [&](int x, int y) { return closing->at(x, y) == 5; });
    EXPECT_EQ(echo, caption) << "echo above, caption's letters below";
    EXPECT_NE(echo.find('#'), std::string::npos);
}

TEST_F(WindowTest, F12SavesTheScreenAsShownIntoTheCurrentDirectory) {
    RunningProgram program("pie", display(), snapshots);
    const auto window = find_window("pie");
    ASSERT_TRUE(window.has_value());
    ASSERT_EQ(wait_until_shown(*window, "pie", 1, {}), "");
    press(*window, "F12");
    press(*window, "Print");
    const std::string second = snapshots + "/pie-screenshot-2.png";
    for (int tries = 0; tries < 100 && !std::filesystem::exists(second); ++tries) {
        std::this_thread::sleep_for(50ms);
    }
    press(*window, "Return");
    EXPECT_EQ(program.finish().exit_code, 0);
    const auto shown = testsupport::ReadIndexedPng(snapshot("pie", 1));
    ASSERT_TRUE(shown.has_value());
    for (const char* name : {"/pie-screenshot-1.png", "/pie-screenshot-2.png"}) {
        const auto saved = testsupport::ReadIndexedPng(snapshots + name);
        ASSERT_TRUE(saved.has_value()) << name;
        EXPECT_EQ(saved->pixels, shown->pixels) << name;
        EXPECT_EQ(saved->palette, shown->palette) << name;
    }
}

enum class BreakBy { CtrlC, CloseButton, Interrupt };

void PrintTo(BreakBy way, std::ostream* out) {
    *out << (way == BreakBy::CtrlC         ? "Ctrl+C in the window"
             : way == BreakBy::CloseButton ? "the window closed"
                                           : "SIGINT");
}

class WindowBreakTest : public WindowTest, public ::testing::WithParamInterface<BreakBy> {};

TEST_P(WindowBreakTest, WaitingProgramEndsAtOnceWithCtrlBreak) {
    RunningProgram program("circles", display(), snapshots);
    const auto window = find_window("circles");
    ASSERT_TRUE(window.has_value());
    ASSERT_EQ(wait_until_shown(*window, "circles", 1, {}), "");
    switch (GetParam()) {
        case BreakBy::CtrlC:
            press(*window, "ctrl+c");
            break;
        case BreakBy::CloseButton:
            ASSERT_TRUE(testsupport::RequestWindowClose(display(), std::stoul(*window)));
            break;
        case BreakBy::Interrupt: {
            // A Ctrl+C in the terminal the program was started from.
            const auto pid = RunTool(display(), {"xdotool", "getwindowpid", *window});
            ASSERT_EQ(pid.exit_code, 0);
            ASSERT_EQ(::kill(std::stoi(pid.out), SIGINT), 0);
            break;
        }
    }
    const auto result = program.finish();
    EXPECT_EQ(result.exit_code, 255) << result.err;
    EXPECT_TRUE(result.out.ends_with("^C\n")) << result.out;
}

INSTANTIATE_TEST_SUITE_P(Ways, WindowBreakTest,
                         ::testing::Values(BreakBy::CtrlC, BreakBy::CloseButton,
                                           BreakBy::Interrupt),
                         [](const auto& param_info) {
                             switch (param_info.param) {
                                 case BreakBy::CtrlC:
                                     return std::string("CtrlC");
                                 case BreakBy::CloseButton:
                                     return std::string("CloseButton");
                                 case BreakBy::Interrupt:
                                     return std::string("Interrupt");
                             }
                             return std::string();
                         });

}  // namespace
