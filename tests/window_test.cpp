// The programs in a real window on a virtual X server: what the window shows
// against the program's own snapshots, real key events, and the ways a
// waiting program is broken off.

#include <gtest/gtest.h>

#include <array>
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

#include "screen/cp866.hpp"
#include "settings.hpp"
#include "support/png_file.hpp"
#include "support/process.hpp"
#include "support/xvfb.hpp"
#include "window_fixture.hpp"

namespace {

using namespace window_fixture;  // NOLINT(google-build-using-namespace)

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
    std::string note;
    const WindowOptions options{screen::detail::ReadScale(c.scale, note),
                                screen::detail::ReadAspect(c.aspect, note)};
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

// Whether the last of n cells drawn by Cells is empty in every row.
bool LastCellBlank(const std::string& cells, std::size_t n) {
    std::istringstream rows(cells);
    std::string row;
    while (std::getline(rows, row)) {
        if (row.substr((n - 1) * 9, 8).find('#') != std::string::npos) {
            return false;
        }
    }
    return true;
}

TEST_F(WindowTest, CyrillicTypedInTheWindowIsEchoedInCodePage866) {
    const std::u32string_view letters = U"Пилот шагом";

    RunningProgram program("lines", display(), snapshots);
    const auto window = find_window("lines");
    ASSERT_TRUE(window.has_value());
    ASSERT_EQ(wait_until_shown(*window, "lines", 1, {}), "");

    // The echo and the caption's letters for the first n letters typed, as
    // the window shows them now.
    const auto shown_for = [&](std::size_t n) {
        const auto shot = screenshot(*window);
        if (!shot) {
            return std::pair<std::string, std::string>{"no screenshot", ""};
        }
        const Layout layout = ComputeLayout({640, 350}, {shot->width, shot->height}, {});
        return EchoAndCaption(letters.substr(0, n), [&](int x, int y) {
            const auto& d = layout.destination;
            const int wx = d.x + static_cast<int>((2LL * x + 1) * d.width / (2LL * 640));
            const int wy = d.y + static_cast<int>((2LL * y + 1) * d.height / (2LL * 350));
            return shot->at(wx, wy) != std::array<std::uint8_t, 3>{0, 0, 0};
        });
    };
    // xdotool maps each Cyrillic keysym onto a spare key for the moment it
    // types it, and on a busy machine the window can read the key after the
    // mapping is gone. So the letters go one at a time, each seen in the
    // echo before the next; a letter read as another is erased and typed
    // again, as a person at the keyboard would.
    std::pair<std::string, std::string> shown;
    for (std::size_t n = 1; n <= letters.size(); ++n) {
        std::string letter;
        screen::cp866::AppendUtf8(letter, letters[n - 1]);
        for (int attempt = 0; attempt < 4; ++attempt) {
            ASSERT_EQ(testsupport::RunXTool(display(), {"xdotool", "type", "--delay", "150",
                                                        "--window", *window, letter})
                          .exit_code,
                      0);
            const auto deadline = std::chrono::steady_clock::now() + 5s;
            do {
                std::this_thread::sleep_for(100ms);
                shown = shown_for(n);
            } while (shown.first != shown.second && std::chrono::steady_clock::now() < deadline);
            if (shown.first == shown.second) {
                break;
            }
            // A key read with no letter left nothing to erase.
            if (!LastCellBlank(shown.first, n)) {
                press(*window, "BackSpace");
                std::this_thread::sleep_for(300ms);
            }
        }
    }
    shown = shown_for(letters.size());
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

// F12 and PrintScreen save the screen's own pixels, Shift+F12 the picture
// as the window shows it (4:3, enlarged), each saying where on stderr and,
// for a few seconds, in the window (a note at the foot of the picture,
// the info line being off), but not in the picture taken as seen.
TEST_F(WindowTest, F12SavesTheScreenIntoTheCurrentDirectoryAndSaysWhere) {
    RunningProgram program("circles", display(), snapshots);
    const auto window = find_window("circles");
    ASSERT_TRUE(window.has_value());
    ASSERT_EQ(wait_until_shown(*window, "circles", 1, {}), "");
    // The note's band, at its right end, past its text.
    const auto noted = [&] {
        const auto shot = screenshot(*window);
        if (!shot) {
            return false;
        }
        const auto& dest = ComputeLayout({640, 350}, {shot->width, shot->height}, {}).destination;
        return shot->at(dest.x + dest.width - 4, dest.y + dest.height - 4) ==
               std::array<std::uint8_t, 3>{0x20, 0x20, 0x60};
    };
    const auto within = [](auto&& condition) {
        const auto deadline = std::chrono::steady_clock::now() + 15s;
        while (!condition() && std::chrono::steady_clock::now() < deadline) {
            std::this_thread::sleep_for(50ms);
        }
        return condition();
    };
    ASSERT_FALSE(noted());
    press(*window, "F12");
    EXPECT_TRUE(within(noted)) << "F12 is said in the window";
    EXPECT_TRUE(within([&] { return !noted(); })) << "for a few seconds";
    press(*window, "Print");
    press(*window, "shift+F12");
    const std::string third = snapshots + "/circles-screenshot-3.png";
    for (int tries = 0; tries < 100 && !std::filesystem::exists(third); ++tries) {
        std::this_thread::sleep_for(50ms);
    }
    const auto window_shot = screenshot(*window);
    press(*window, "Return");
    ASSERT_EQ(wait_until_shown(*window, "circles", 2, {}), "");
    press(*window, "Return");
    const auto result = program.finish();
    EXPECT_EQ(result.exit_code, 0);
    const auto shown = testsupport::ReadIndexedPng(snapshot("circles", 1));
    ASSERT_TRUE(shown.has_value());
    for (const char* name : {"/circles-screenshot-1.png", "/circles-screenshot-2.png"}) {
        const auto saved = testsupport::ReadIndexedPng(snapshots + name);
        ASSERT_TRUE(saved.has_value()) << name;
        EXPECT_EQ(saved->pixels, shown->pixels) << name;
        EXPECT_EQ(saved->palette, shown->palette) << name;
        EXPECT_NE(result.err.find("circles: screenshot saved as " + snapshots + name),
                  std::string::npos)
            << result.err;
    }
    EXPECT_NE(result.err.find("circles: screenshot as seen saved as " + third), std::string::npos)
        << result.err;
    const auto seen = testsupport::ReadRgbPng(third);
    ASSERT_TRUE(seen.has_value());
    ASSERT_TRUE(window_shot.has_value());
    const Layout layout =
        ComputeLayout({shown->width, shown->height}, {window_shot->width, window_shot->height}, {});
    EXPECT_EQ(seen->width, layout.destination.width);
    EXPECT_EQ(seen->height, layout.destination.height);
    EXPECT_EQ(seen->width * 3, seen->height * 4) << "a 640x350 screen as seen is 4:3";
    // Each screen pixel's centre in the saved picture has its colour.
    int wrong = 0;
    for (int y = 0; y < shown->height; ++y) {
        for (int x = 0; x < shown->width; ++x) {
            const int sx = static_cast<int>((2LL * x + 1) * seen->width / (2LL * shown->width));
            const int sy = static_cast<int>((2LL * y + 1) * seen->height / (2LL * shown->height));
            wrong += seen->at(sx, sy) != shown->palette.at(shown->at(x, y)) ? 1 : 0;
        }
    }
    EXPECT_EQ(wrong, 0);
}

// With no window manager nothing sends a resize when fullscreen ends: the
// window must still show the whole picture in its old size, not the corner
// of a fullscreen one.
TEST_F(WindowTest, LeavingFullscreenWithoutAWindowManagerShowsTheWholePicture) {
    RunningProgram program("pie", display(), snapshots);
    const auto window = find_window("pie");
    ASSERT_TRUE(window.has_value());
    ASSERT_EQ(wait_until_shown(*window, "pie", 1, {}), "");
    press(*window, "F11");
    // With no manager the window keeps its size while SDL draws for the
    // whole desktop: fullscreen has begun once the picture no longer fits.
    const auto first = testsupport::ReadIndexedPng(snapshot("pie", 1));
    ASSERT_TRUE(first.has_value());
    bool cropped = false;
    for (int tries = 0; tries < 100 && !cropped; ++tries) {
        const auto shot = screenshot(*window);
        cropped = shot && !compare(*shot, *first, {}).empty();
    }
    ASSERT_TRUE(cropped) << "F11 shows the picture for the whole desktop";
    press(*window, "F11");
    EXPECT_EQ(wait_until_shown(*window, "pie", 1, {}), "");
    press(*window, "Return");
    EXPECT_EQ(program.finish().exit_code, 0);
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
            const auto pid = testsupport::RunXTool(display(), {"xdotool", "getwindowpid", *window});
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
