// The window module, loaded when a window is to be opened: then SDL and the
// desktop's libraries are mapped; a module that cannot be loaded leaves
// `auto` without an adapter, quietly, while an explicit `window` says why.

#include <dlfcn.h>
#include <gtest/gtest.h>
#include <zlib.h>

#include <chrono>
#include <csignal>
#include <filesystem>
#include <ostream>
#include <string>

#include "support/crafted_files.hpp"
#include "support/process.hpp"
#include "support/xvfb.hpp"

namespace {

namespace fs = std::filesystem;
using namespace std::chrono_literals;

TEST(WindowModule, IsMappedOnceAWindowOpens) {
    if (!testsupport::Xvfb::installed()) {
        GTEST_SKIP() << "Xvfb is not installed: no window can open here";
    }
    const testsupport::Xvfb server(640, 480);
    ASSERT_TRUE(server.running());
    const testsupport::ScratchDir snapshots("window-module");
    testsupport::ProcessOptions options;
    options.env = {{"RASTERLAB_DISPLAY", "window"},
                   {"DISPLAY", server.display()},
                   {"RASTERLAB_SNAPSHOTS", snapshots.str()},
                   {"ASAN_OPTIONS", "detect_leaks=0"}};  // the desktop's libraries keep theirs
    options.unset_env = {"WAYLAND_DISPLAY", "SDL_VIDEODRIVER", "RASTERLAB_TRACE"};
    std::string maps;
    options.while_running = [&](int pid) {
        // Its first snapshot: the window is open and pie waits for Enter.
        if (testsupport::WaitUntil([&] { return fs::exists(snapshots.path() / "pie-1.png"); })) {
            maps = testsupport::ReadFile("/proc/" + std::to_string(pid) + "/maps");
        }
        kill(pid, SIGINT);
    };
    const auto result = testsupport::RunProcess(testsupport::BuiltProgram("pie"), options);
    EXPECT_EQ(result.exit_code, 255) << result.err;  // Ctrl-Break
    EXPECT_NE(maps.find("lib/rasterlab/window.so"), std::string::npos) << maps;
    EXPECT_NE(maps.find("libSDL2"), std::string::npos) << maps;
}

// A copy of pie in a prefix of its own, with the build's drive table and
// in lib/rasterlab/ whatever the case puts there.
class InstalledPie {
  public:
    InstalledPie() : prefix_("window-module") {
        fs::create_directories(prefix_.path() / "bin");
        fs::create_directories(prefix_.path() / "share" / "rasterlab");
        fs::copy_file(testsupport::BuiltProgram("pie"), program());
        fs::create_directory_symlink(RASTERLAB_DRIVES_DIR,
                                     prefix_.path() / "share" / "rasterlab" / "drives");
    }
    [[nodiscard]] fs::path program() const { return prefix_.path() / "bin" / "pie"; }
    [[nodiscard]] fs::path module() const {
        return prefix_.path() / "lib" / "rasterlab" / "window.so";
    }

    // pie asked for the display, on a desktop that is never reached: the
    // module is loaded, or fails to load, before any connection is tried.
    [[nodiscard]] testsupport::ProcessResult run(const char* display) const {
        testsupport::ProcessOptions options;
        options.env = {
            {"RASTERLAB_DISPLAY", display}, {"DISPLAY", ":31999"}, {"LC_ALL", "C.UTF-8"}};
        options.unset_env = {"WAYLAND_DISPLAY", "SDL_VIDEODRIVER", "RASTERLAB_DRIVE_E",
                             "RASTERLAB_SNAPSHOTS", "RASTERLAB_TRACE"};
        return testsupport::RunProcess(program().string(), options);
    }

  private:
    testsupport::ScratchDir prefix_;
};

struct BrokenModule {
    const char* name;
    friend void PrintTo(const BrokenModule& c, std::ostream* os) { *os << c.name; }
    bool some_other_library;  // a shared object that is not the module; else none there
    const char* reason;       // part of what an explicit window says
};

// zlib's shared object, as this test itself has it loaded.
fs::path ZlibFile() {
    Dl_info found{};
    EXPECT_NE(dladdr(reinterpret_cast<const void*>(&zlibVersion), &found), 0);
    return found.dli_fname;
}

class UnloadableModule : public ::testing::TestWithParam<BrokenModule> {};

TEST_P(UnloadableModule, AutoHasNoAdapterQuietlyAndWindowSaysWhy) {
    const InstalledPie pie;
    if (GetParam().some_other_library) {
        fs::create_directories(pie.module().parent_path());
        fs::copy_file(ZlibFile(), pie.module());
    }
    // pie's failure line: InitGraph found no adapter.
    const std::string no_adapter = "Graphics hardware not detected";

    const auto automatic = pie.run("auto");
    EXPECT_NE(automatic.out.find(no_adapter), std::string::npos) << automatic.out;
    EXPECT_EQ(automatic.err, "");

    const auto window = pie.run("window");
    EXPECT_NE(window.out.find(no_adapter), std::string::npos) << window.out;
    EXPECT_EQ(window.err.rfind("rasterlab: no window: ", 0), 0U) << window.err;
    EXPECT_NE(window.err.find(GetParam().reason), std::string::npos) << window.err;
}

INSTANTIATE_TEST_SUITE_P(
    Modules, UnloadableModule,
    ::testing::Values(BrokenModule{"Missing", false, "lib/rasterlab/window.so"},
                      BrokenModule{"NotOurs", true, "is not this build's window module"}),
    [](const auto& run) { return std::string(run.param.name); });

}  // namespace
