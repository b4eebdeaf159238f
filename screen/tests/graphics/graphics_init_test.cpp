/*
 * Exercises InitGraph: which modes it accepts, where it looks for the driver file, what it sets up
 * and how it fails. The fixture prepares a directory with a valid driver but does not enter
 * graphics mode, so each test changes the files, the current directory or the display setting
 * first and then makes the call. InitGraph takes driver and mode by reference; after a failure the
 * driver variable holds the same error code that GraphResult returns. Tests that enter the mode
 * repeatedly close it between attempts, except where a second InitGraph is the point.
 */
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>

#include "graphics_fixture.hpp"
#include "graphics_port.hpp"
#include "screen/graphics.hpp"

namespace {

namespace fs = std::filesystem;
using graphics_fixture::GraphicsTest;
using namespace screen;

class InitGraphTest : public GraphicsTest {};

// Runs fn with the process's current directory at dir.
template <typename Fn>
void InDirectory(const fs::path& dir, Fn fn) {
    // The current directory belongs to the whole process, so it is put back for the tests that
    // follow. A failed EXPECT inside fn does not throw and still reaches that step.
    const fs::path before = fs::current_path();
    fs::current_path(dir);
    fn();
    fs::current_path(before);
}

TEST_F(InitGraphTest, ModesAndDetection) {
    // max_y is -1 where graphics mode must not be entered; the loop uses its sign to decide what
    // to check.
    struct Case {
        std::int16_t driver, mode;
        std::int16_t result, driver_after, mode_after;
        int max_y;
    };
    // Detect ignores the requested mode 7 and picks VGAHi, the highest the driver offers. In the
    // failing cases the driver variable is replaced by the error code while the mode keeps its
    // value.
    const Case cases[] = {
        {VGA, VGALo, grOk, VGA, VGALo, 199},
        {VGA, VGAMed, grOk, VGA, VGAMed, 349},
        {VGA, VGAHi, grOk, VGA, VGAHi, 479},
        {Detect, 7, grOk, VGA, VGAHi, 479},
        {VGA, 3, grInvalidMode, grInvalidMode, 3, -1},
        {VGA, -1, grInvalidMode, grInvalidMode, -1, -1},
        {1, 0, grNotDetected, grNotDetected, 0, -1},
        {10, 0, grNotDetected, grNotDetected, 0, -1},
    };
    for (const auto& c : cases) {
        // Copies are needed because InitGraph writes to both variables and the table is const.
        std::int16_t driver = c.driver;
        std::int16_t mode = c.mode;
        InitGraph(driver, mode, "C:\\BGI");
        EXPECT_EQ(GraphResult(), c.result) << c.driver << "/" << c.mode;
        EXPECT_EQ(GraphResult(), grOk) << "reading the result clears it";
        EXPECT_EQ(driver, c.driver_after);
        EXPECT_EQ(mode, c.mode_after);
        EXPECT_EQ(detail::InGraphicsMode(), c.max_y > 0);
        if (c.max_y > 0) {
            EXPECT_EQ(GetMaxX(), 639);
            EXPECT_EQ(GetMaxY(), c.max_y);
            // The console font follows the height of the mode: 16 rows for 480 lines, 14 for 350
            // and 8 for 200.
            EXPECT_EQ(detail::ConsoleFont().height, c.max_y == 479 ? 16 : c.max_y == 349 ? 14 : 8);
        }
        CloseGraph();
    }
}

TEST_F(InitGraphTest, SetsTheDefaults) {
    ASSERT_EQ(enter(), grOk);
    EXPECT_EQ(GetColor(), White);
    FillPatternType pattern{};
    GetFillPattern(pattern);
    EXPECT_EQ(pattern, (FillPatternType{0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF}));
    EXPECT_EQ(graphics_fixture::CountColour(0, 0, 639, 349, Black), 640 * 350);

    // The pie chart relies on a sector being filled solid White at once.
    Sector(320, 175, 0, 90, 100, 80);
    // Screen y grows downwards, so angles 0 to 90 lie up and to the right of (320,175). (370,140)
    // is 50 across and 35 up, well inside radii of 100 and 80; (300,190) is in the opposite
    // quarter.
    EXPECT_EQ(GetPixel(340, 160), White);
    EXPECT_EQ(GetPixel(370, 140), White);
    EXPECT_EQ(GetPixel(300, 190), Black) << "outside the quarter";
}

TEST_F(InitGraphTest, DefaultsComeBackAfterASecondInitGraph) {
    ASSERT_EQ(enter(), grOk);
    SetColor(Red);
    SetFillPattern({1, 2, 3, 4, 5, 6, 7, 8}, Green);
    PutPixel(5, 5, Yellow);
    // There is no CloseGraph before this call: InitGraph on its own must reset the colour and fill
    // pattern, clear the pixels and switch to 480 lines.
    ASSERT_EQ(enter(screen::VGA, screen::VGAHi), grOk);
    EXPECT_EQ(GetColor(), White);
    FillPatternType pattern{};
    GetFillPattern(pattern);
    EXPECT_EQ(pattern[0], 0xFF);
    EXPECT_EQ(GetPixel(5, 5), Black);
    EXPECT_EQ(GetMaxY(), 479);
}

TEST_F(InitGraphTest, FindsTheDriverInTheCurrentDirectory) {
    // Without the fixture's copy, the driver can be found in the current directory alone. The
    // mixed case of the name written there shows that the search ignores case.
    fs::remove(bgi() / "egavga.bgi");
    const fs::path elsewhere = root() / "cwd";
    fs::create_directories(elsewhere);
    write_driver(elsewhere / "EgaVga.Bgi");
    InDirectory(elsewhere, [] {
        EXPECT_EQ(enter(), grOk) << "the directory exists but lacks the driver";
        CloseGraph();
        std::int16_t driver = VGA;
        std::int16_t mode = VGAMed;
        InitGraph(driver, mode, "C:\\NOWHERE");
        EXPECT_EQ(GraphResult(), grOk) << "the directory does not exist";
        CloseGraph();
        // driver and mode can be used again here because a successful InitGraph leaves VGA and
        // VGAMed in them.
        InitGraph(driver, mode, "");
        EXPECT_EQ(GraphResult(), grOk) << "no directory given";
    });
}

TEST_F(InitGraphTest, MissingDriver) {
    fs::remove(bgi() / "egavga.bgi");
    // The search also looks in the current directory, so an empty one is used to be sure no driver
    // turns up there.
    const fs::path empty = root() / "empty";
    fs::create_directories(empty);
    InDirectory(empty, [] {
        std::int16_t driver = VGA;
        std::int16_t mode = VGAMed;
        InitGraph(driver, mode, "C:\\BGI");
        EXPECT_EQ(driver, grFileNotFound);
        EXPECT_EQ(GraphResult(), grFileNotFound);
        EXPECT_FALSE(detail::InGraphicsMode());
        EXPECT_EQ(GraphErrorMsg(grFileNotFound), "Device driver file not found (EGAVGA.BGI)");
    });
}

TEST_F(InitGraphTest, InvalidDriverFiles) {
    const auto valid =
        graphics_fixture::Bytes(detail::SerializeDriver(graphics_fixture::TestDriver()));
    const auto driver_path = bgi() / "egavga.bgi";
    struct Case {
        const char* what;
        std::function<void()> make;
    };
    // In each case something with the driver's name exists, so the answer must be grInvalidDriver
    // and not grFileNotFound.
    const Case cases[] = {
        {"empty", [&] { testsupport::WriteFile(driver_path, ""); }},
        {"not a driver", [&] { testsupport::WriteFile(driver_path, std::string(4000, 'x')); }},
        {"truncated",
         [&] { testsupport::WriteFile(driver_path, valid.substr(0, valid.size() / 2)); }},
        {"a directory of that name",
         [&] {
             fs::remove(driver_path);
             fs::create_directory(driver_path);
         }},
        {"far too large",
         [&] {
             // The file starts with a complete driver, so it is refused for what follows it, up to
             // 64 MiB.
             testsupport::WriteFile(driver_path, valid);
             fs::resize_file(driver_path, std::uintmax_t{64} << 20U);
         }},
        {"unreadable",
         [&] {
             testsupport::WriteFile(driver_path, valid);
             fs::permissions(driver_path, fs::perms::none);
         }},
    };
    for (const auto& c : cases) {
        std::error_code ignored;
        // remove_all and not remove, as an earlier case may have left a directory here. The
        // unreadable file can go too, since deleting needs rights on the parent directory and not
        // on the file.
        fs::remove_all(driver_path, ignored);
        c.make();
        if (std::string_view(c.what) == "unreadable" && ::geteuid() == 0) {
            continue;  // root reads it anyway
        }
        std::int16_t driver = VGA;
        std::int16_t mode = VGAMed;
        InitGraph(driver, mode, "C:\\BGI");
        EXPECT_EQ(driver, grInvalidDriver) << c.what;
        EXPECT_EQ(GraphResult(), grInvalidDriver) << c.what;
        EXPECT_FALSE(detail::InGraphicsMode()) << c.what;
    }
}

TEST_F(InitGraphTest, NoAdapter) {
    // "none" must fail everywhere. "auto" and "window" depend on the machine: success is accepted
    // and closed again, and failure must look just like "none".
    for (const char* display : {"none", "auto", "window"}) {
        ::setenv("RASTERLAB_DISPLAY", display, 1);
        // The display setting is read again after the variable changes. The next test's SetUp puts
        // it back to headless.
        detail::ReloadProgramSettings();
        for (std::int16_t requested : {Detect, VGA}) {
            std::int16_t driver = requested;
            std::int16_t mode = VGAMed;
            InitGraph(driver, mode, "C:\\BGI");
            const std::int16_t result = GraphResult();
            if (std::string_view(display) != "none" && result == grOk) {
                CloseGraph();  // a window could be opened here
                continue;
            }
            EXPECT_EQ(result, grNotDetected) << display;
            EXPECT_EQ(driver, grNotDetected) << display;
            EXPECT_FALSE(detail::InGraphicsMode()) << display;
        }
    }
}

}  // namespace
