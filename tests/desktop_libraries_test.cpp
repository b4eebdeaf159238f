// A run without a window maps none of the desktop's libraries: the window
// is a module loaded only when a window is to be opened, and a build
// without the window has none to load.

#include <gtest/gtest.h>

#include <ostream>
#include <string>

#include "support/process.hpp"

namespace {

// Libraries of the window and the desktop, as they appear in a memory map.
constexpr const char* DesktopLibraries[] = {"libSDL2",   "libX11",   "libxcb",  "libwayland",
                                            "libasound", "libpulse", "libdbus", "window.so"};

struct Run {
    const char* name;
    friend void PrintTo(const Run& c, std::ostream* os) { *os << c.name; }
    const char* display;  // RASTERLAB_DISPLAY
    const char* desktop;  // DISPLAY, empty for none
};

class NoWindowRun : public ::testing::TestWithParam<Run> {};

TEST_P(NoWindowRun, MapsNoDesktopLibrary) {
    testsupport::ProcessOptions options;
    options.env = {{"RASTERLAB_DISPLAY", GetParam().display}, {"RASTERLAB_PROBE", "maps"}};
    options.unset_env = {"WAYLAND_DISPLAY", "SDL_VIDEODRIVER", "RASTERLAB_DRIVE_C"};
    if (*GetParam().desktop != '\0') {
        options.env["DISPLAY"] = GetParam().desktop;
    } else {
        options.unset_env.emplace_back("DISPLAY");
    }
    const auto result =
        testsupport::RunProcess(testsupport::BuiltProgram("graphics_probe"), options);
    ASSERT_EQ(result.exit_code, 0) << result.err;
    ASSERT_NE(result.out.find("graphics_probe"), std::string::npos) << "not a memory map:\n"
                                                                    << result.out;
    for (const char* library : DesktopLibraries) {
        EXPECT_EQ(result.out.find(library), std::string::npos) << library << " is mapped:\n"
                                                               << result.out;
    }
}

INSTANTIATE_TEST_SUITE_P(Displays, NoWindowRun,
                         ::testing::Values(Run{"Headless", "headless", ":0"},
                                           Run{"None", "none", ":0"},
                                           Run{"AutoWithoutDesktop", "auto", ""},
                                           Run{"WindowWithoutDesktop", "window", ""}),
                         [](const auto& run) { return std::string(run.param.name); });

#if !RASTERLAB_WITH_WINDOW
TEST(WindowlessBuild, AnExplicitWindowSaysThereIsNone) {
    testsupport::ProcessOptions options;
    options.env = {{"RASTERLAB_DISPLAY", "window"}, {"DISPLAY", ":31999"}, {"LC_ALL", "C.UTF-8"}};
    options.unset_env = {"RASTERLAB_DRIVE_E", "RASTERLAB_SNAPSHOTS", "RASTERLAB_TRACE"};
    const auto result = testsupport::RunProcess(testsupport::BuiltProgram("pie"), options);
    EXPECT_NE(result.out.find("Graphics hardware not detected"), std::string::npos) << result.out;
    EXPECT_EQ(result.err, "rasterlab: no window: this build has none (RASTERLAB_WINDOW=OFF)\n");
}
#endif

}  // namespace
