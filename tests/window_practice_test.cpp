// The practice program in a real window on a virtual X server: the
// practice view shows the picture a headless run of the same routine and
// inputs draws, enlarged with the ideal shape over it; an end point dragged
// with the mouse is drawn again at once; and predicting the next pixel
// takes the right pick and refuses a wrong one.

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <fstream>
#include <map>
#include <optional>
#include <regex>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "support/png_file.hpp"
#include "support/process.hpp"
#include "window_fixture.hpp"

namespace {

using namespace window_fixture;  // NOLINT(google-build-using-namespace)
using Rgb = std::array<std::uint8_t, 3>;

constexpr Rgb IdealLine{0xFF, 0x8C, 0x00};
constexpr Rgb Pick{0x00, 0xFF, 0x80};
constexpr Rgb WrongPick{0xFF, 0x30, 0x30};

// The headless run's first snapshot of practice on these arguments.
std::optional<IndexedImage> HeadlessPicture(const std::vector<std::string>& arguments) {
    testsupport::ProcessOptions options;
    options.arguments = arguments;
    const std::string dir = testsupport::MakeTempDir("practice-headless");
    options.env = {{"RASTERLAB_DISPLAY", "headless"}, {"RASTERLAB_SNAPSHOTS", dir}};
    options.unset_env = {"RASTERLAB_DRIVE_C", "RASTERLAB_TRACE"};
    const auto run = testsupport::RunProcess(testsupport::BuiltProgram("practice"), options);
    auto picture = testsupport::ReadIndexedPng(dir + "/practice-1.png");
    std::filesystem::remove_all(dir);
    return run.exit_code == 0 ? picture : std::nullopt;
}

// The window scales its frame smoothly at the last: a thin line's colour
// comes blended with what lies beside it.
bool Near(const Rgb& shown, const Rgb& colour) {
    int off = 0;
    for (std::size_t i = 0; i < shown.size(); ++i) {
        off += std::abs(int{shown[i]} - int{colour[i]});
    }
    return off <= 60;
}

std::string ReadFile(const std::string& path) {
    std::ifstream in(path);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

class PracticeWindowTest : public WindowTest {
  protected:
    // Waits until the window shows a pixel of that colour; its place.
    static std::optional<std::pair<int, int>> wait_for_colour(const std::string& window, Rgb colour,
                                                              bool last = false) {
        const auto deadline = std::chrono::steady_clock::now() + 15s;
        while (std::chrono::steady_clock::now() < deadline) {
            if (const auto shot = screenshot(window)) {
                std::optional<std::pair<int, int>> found;
                for (int y = 0; y < shot->height; ++y) {
                    for (int x = 0; x < shot->width; ++x) {
                        if (Near(shot->at(x, y), colour) && (!found || last)) {
                            found = std::pair{x, y};
                        }
                    }
                }
                if (found) {
                    return found;
                }
            }
            std::this_thread::sleep_for(100ms);
        }
        return std::nullopt;
    }

    // Waits for the program's k-th snapshot: it waits for Enter then.
    [[nodiscard]] std::optional<IndexedImage> wait_for_snapshot(int k) const {
        const auto deadline = std::chrono::steady_clock::now() + 15s;
        while (std::chrono::steady_clock::now() < deadline) {
            if (auto picture = testsupport::ReadIndexedPng(snapshot("practice", k))) {
                return picture;
            }
            std::this_thread::sleep_for(100ms);
        }
        return std::nullopt;
    }

    static void mouse(const std::vector<std::string>& steps) {
        std::vector<std::string> command{"xdotool"};
        command.insert(command.end(), steps.begin(), steps.end());
        ASSERT_EQ(testsupport::RunXTool(display(), command).exit_code, 0);
    }
};

TEST_F(PracticeWindowTest, ThePracticeViewShowsWhatItsHeadlessRunDrawsEnlarged) {
    const std::vector<std::string> arguments{
        "MidpointCircle", "20", "320", "175", "6", "320", "175"};
    const auto drawn = HeadlessPicture(arguments);
    ASSERT_TRUE(drawn.has_value());
    RunningProgram program("practice", display(), snapshots, {}, arguments);
    const auto window = find_window("practice");
    ASSERT_TRUE(window.has_value()) << "no window titled practice";
    // The screen is the headless run's, whatever the view makes of it.
    ASSERT_TRUE(wait_for_colour(*window, IdealLine).has_value()) << "the ideal circle over it";
    const auto shown = wait_for_snapshot(1);
    ASSERT_TRUE(shown.has_value());
    EXPECT_TRUE(shown->pixels == drawn->pixels) << "the window's picture is not the headless one";
    // Enlarged: a pixel of the circle spans many window pixels. The
    // circle's top, (320,155), is its pixel nearest the view's top edge.
    const auto shot = screenshot(*window);
    ASSERT_TRUE(shot.has_value());
    const Rgb blue = drawn->palette.at(9);
    long blue_pixels = 0;
    for (int y = 0; y < shot->height; ++y) {
        for (int x = 0; x < shot->width; ++x) {
            blue_pixels += shot->at(x, y) == blue ? 1 : 0;
        }
    }
    const long drawn_pixels = std::count(drawn->pixels.begin(), drawn->pixels.end(), 9);
    EXPECT_GT(blue_pixels, 30 * drawn_pixels) << "each pixel a cell of the grid";
    press(*window, "Return");
    const auto result = program.finish();
    EXPECT_EQ(result.exit_code, 0) << result.err;
}

TEST_F(PracticeWindowTest, ADraggedEndPointIsDrawnAgainAtOnce) {
    const std::string trace = snapshots + "/trace.txt";
    RunningProgram program("practice", display(), snapshots,
                           {{"RASTERLAB_TRACE", trace}, {"RASTERLAB_TRACE_VARS", "1"}},
                           {"BresenhamLine", "10", "10", "30", "18"});
    const auto window = find_window("practice");
    ASSERT_TRUE(window.has_value());
    const auto first = wait_for_snapshot(1);
    ASSERT_TRUE(first.has_value());
    // The end point is the segment's lowest, rightmost pixel: its cell's
    // bottom right corner is the last light blue the window shows.
    const auto end = wait_for_colour(*window, first->palette.at(9), /*last=*/true);
    ASSERT_TRUE(end.has_value());
    const std::string x = std::to_string(end->first - 4);
    const std::string y = std::to_string(end->second - 4);
    mouse({"mousemove", "--window", *window, x, y, "mousedown", "1"});
    mouse({"mousemove", "--window", *window, std::to_string(end->first + 60),
           std::to_string(end->second + 50)});
    mouse({"mousemove", "--window", *window, std::to_string(end->first + 120),
           std::to_string(end->second + 100), "mouseup", "1"});

    // The new segment is drawn and waited at: its picture is what a
    // headless run of its inputs draws. Each move may have been drawn, and
    // the last ones may still be on their way: the drawing to look at is
    // one that went right and down, with its own call in the trace (drawing
    // k begins with its k-th ClearDevice and is the routine's k-th call)
    // and its snapshot taken at its wait.
    std::smatch found;
    std::optional<IndexedImage> second;
    const auto deadline = std::chrono::steady_clock::now() + 15s;
    std::string traced;
    while (!second && std::chrono::steady_clock::now() < deadline) {
        traced = ReadFile(trace);
        int drawings = 0;
        for (auto at = traced.find("ClearDevice()"); at != std::string::npos;
             at = traced.find("ClearDevice()", at + 1)) {
            ++drawings;
        }
        const std::regex drawn(
            "BresenhamLine#" + std::to_string(drawings) +
            R"( BresenhamX1=(\d+) BresenhamY1=(\d+) BresenhamX2=(\d+) BresenhamY2=(\d+))");
        if (drawings >= 2 && std::regex_search(traced, found, drawn) && std::stoi(found[3]) > 30 &&
            std::stoi(found[4]) > 18) {
            second = testsupport::ReadIndexedPng(snapshot("practice", drawings));
        }
        if (!second) {
            std::this_thread::sleep_for(100ms);
        }
    }
    const auto tail = traced.size() - std::min<std::size_t>(traced.size(), 2000);
    ASSERT_TRUE(second.has_value()) << "no drawing to the right and below, waited at:\n"
                                    << traced.substr(tail);
    EXPECT_EQ(found[1], "10");
    EXPECT_EQ(found[2], "10");
    const auto headless =
        HeadlessPicture({"BresenhamLine", found[1], found[2], found[3], found[4]});
    ASSERT_TRUE(headless.has_value());
    EXPECT_TRUE(second->pixels == headless->pixels);
    press(*window, "Return");
    const auto result = program.finish();
    EXPECT_EQ(result.exit_code, 0) << result.err;
}

TEST_F(PracticeWindowTest, PredictingTakesTheRightPixelAndRefusesAWrongOne) {
    // (10,10), (11,10), (12,10): three PutPixels, three picks.
    RunningProgram program("practice", display(), snapshots, {},
                           {"BresenhamLine", "10", "10", "12", "10", "--predict"});
    const auto window = find_window("practice");
    ASSERT_TRUE(window.has_value());
    ASSERT_TRUE(wait_for_colour(*window, Pick).has_value()) << "the first pick is asked for";
    press(*window, "Return");  // the start point, where the pick begins: right
    press(*window, "Right");   // one right of it: right
    press(*window, "Return");
    press(*window, "Up");  // above the last: wrong
    press(*window, "Return");
    EXPECT_TRUE(wait_for_colour(*window, WrongPick).has_value()) << "the wrong pick is shown";
    ASSERT_TRUE(wait_for_snapshot(1).has_value())
        << "after the last pick the drawing is done and waits";
    press(*window, "Return");
    const auto result = program.finish();
    EXPECT_EQ(result.exit_code, 0) << result.err;
    EXPECT_NE(result.err.find("the next pixel predicted 2 of 3 right first time"),
              std::string::npos)
        << result.err;
}

}  // namespace
