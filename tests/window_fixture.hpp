#pragma once

// The fixture of the tests that run the programs in a real window on a
// virtual X server: the server, a directory for the snapshots, and the
// comparison of what the window shows with a snapshot.

#include <gtest/gtest.h>

#include <array>
#include <chrono>
#include <cstdint>
#include <filesystem>
#include <memory>
#include <optional>
#include <sstream>
#include <string>
#include <thread>
#include <utility>
#include <vector>

#include "support/png_file.hpp"
#include "support/process.hpp"
#include "support/window_session.hpp"
#include "support/xvfb.hpp"
#include "support/xwd_image.hpp"
#include "window_scaling.hpp"

namespace window_fixture {

using screen::detail::ComputeLayout;
using screen::detail::Layout;
using screen::detail::Size;
using screen::detail::WindowOptions;
using testsupport::IndexedImage;
using testsupport::RgbImage;
using RunningProgram = testsupport::WindowedProgram;
using namespace std::chrono_literals;

// Big enough for a 3x window (1920x1440): every screen pixel then covers
// several window pixels, so its centre shows its colour unblended.
constexpr int DesktopWidth = 2560;
constexpr int DesktopHeight = 2048;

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

    static std::optional<std::string> find_window(const std::string& program) {
        return testsupport::FindWindow(display(), program);
    }

    static void press(const std::string& window, const std::string& key) {
        ASSERT_TRUE(testsupport::PressKey(display(), window, key)) << key;
    }

    static std::optional<RgbImage> screenshot(const std::string& window) {
        return testsupport::Screenshot(display(), window);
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

    // Where the centre of screen pixel (x, y) lies in a window of this size.
    static std::pair<int, int> window_point(Size screen, Size window, int x, int y,
                                            WindowOptions options = {}) {
        const auto& dest = ComputeLayout(screen, window, options).destination;
        return {dest.x + static_cast<int>((2LL * x + 1) * dest.width / (2LL * screen.width)),
                dest.y + static_cast<int>((2LL * y + 1) * dest.height / (2LL * screen.height))};
    }

    // The colour the window shows for each screen pixel, row by row.
    static std::vector<std::array<std::uint8_t, 3>> shown_screen(const RgbImage& shown, Size screen,
                                                                 WindowOptions options = {}) {
        std::vector<std::array<std::uint8_t, 3>> pixels;
        for (int y = 0; y < screen.height; ++y) {
            for (int x = 0; x < screen.width; ++x) {
                const auto [wx, wy] =
                    window_point(screen, {shown.width, shown.height}, x, y, options);
                const bool inside = wx >= 0 && wy >= 0 && wx < shown.width && wy < shown.height;
                pixels.push_back(inside ? shown.at(wx, wy) : std::array<std::uint8_t, 3>{});
            }
        }
        return pixels;
    }

    // Every screen pixel's centre, through the window's scaling, must show
    // the snapshot's palette colour for it; outside the picture, black.
    static std::string compare(const RgbImage& shown, const IndexedImage& expected,
                               WindowOptions options) {
        const Size screen{expected.width, expected.height};
        const Layout layout = ComputeLayout(screen, {shown.width, shown.height}, options);
        const auto& dest = layout.destination;
        int wrong = 0;
        std::ostringstream first;
        for (int y = 0; y < screen.height; ++y) {
            for (int x = 0; x < screen.width; ++x) {
                const auto [wx, wy] =
                    window_point(screen, {shown.width, shown.height}, x, y, options);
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
    static inline std::unique_ptr<testsupport::Xvfb> server;
};

}  // namespace window_fixture
