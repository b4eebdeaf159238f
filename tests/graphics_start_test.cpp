// Why graphics cannot start, said in one line on standard error before the
// program's own message; and a window that nobody could see or type into is
// never opened, so the program cannot wait forever for an Enter.

#include <gtest/gtest.h>

#include <chrono>
#include <map>
#include <string>

#include "support/process.hpp"

namespace {

const std::string not_initialised = "BGI Error: Graphics not initialized (use InitGraph)\n";

struct NoWindowCase {
    std::string name;
    friend void PrintTo(const NoWindowCase& c, std::ostream* os) { *os << c.name; }
    std::map<std::string, std::string> env;
    std::string why;  // the start of the line after "graphics cannot start: "
};

// The build without the window says so instead (desktop_libraries_test).
#if RASTERLAB_WITH_WINDOW
class NoWindow : public testing::TestWithParam<NoWindowCase> {};

TEST_P(NoWindow, GraphicsFailsAtOnceSayingWhy) {
    const auto& c = GetParam();
    testsupport::ProcessOptions options;
    options.env = c.env;
    options.env["LC_ALL"] = "C.UTF-8";
    // SDL and the desktop's libraries, once tried, keep allocations until
    // exit that are not the program's.
    options.env["ASAN_OPTIONS"] = "detect_leaks=0";
    options.unset_env = {"RASTERLAB_SNAPSHOTS", "RASTERLAB_TRACE", "RASTERLAB_DRIVE_C"};
    for (const char* variable : {"DISPLAY", "WAYLAND_DISPLAY", "SDL_VIDEODRIVER"}) {
        if (!c.env.contains(variable)) {
            options.unset_env.emplace_back(variable);
        }
    }
    options.timeout = std::chrono::milliseconds(20000);
    const auto result = testsupport::RunProcess(testsupport::BuiltProgram("lines"), options);
    EXPECT_FALSE(result.timed_out) << "the program waited for a key that can never come";
    EXPECT_EQ(result.exit_code, 1);
    EXPECT_EQ(result.out, not_initialised);
    const std::string prefix = "rasterlab: graphics cannot start: " + c.why;
    EXPECT_EQ(result.err.rfind(prefix, 0), 0U) << result.err;
    EXPECT_EQ(result.err.find('\n'), result.err.size() - 1) << "one line: " << result.err;
}

INSTANTIATE_TEST_SUITE_P(
    Cases, NoWindow,
    testing::Values(
        NoWindowCase{"NoDesktop", {}, "no desktop for a window (DISPLAY and WAYLAND_DISPLAY"},
        NoWindowCase{"UnreachableXDisplay",
                     {{"DISPLAY", ":4099"}},
                     "cannot open a window on X display :4099: "},
        NoWindowCase{"DummyDriverUnderAuto",
                     {{"SDL_VIDEODRIVER", "dummy"}},
                     "SDL_VIDEODRIVER=dummy shows no window and gives no keys"},
        NoWindowCase{"OffscreenDriverAskedForByName",
                     {{"SDL_VIDEODRIVER", "offscreen"}, {"RASTERLAB_DISPLAY", "window"}},
                     "SDL_VIDEODRIVER=offscreen shows no window and gives no keys"}),
    [](const auto& test) { return test.param.name; });
#endif

}  // namespace
