// pie and piestrokes run as real processes: the chart on the headless
// screen, the strokes on top of it, and the one failure line.

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <cmath>
#include <cstddef>
#include <cstdint>
#include <map>
#include <numbers>
#include <optional>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "support/process.hpp"
#include "support/snapshot_run.hpp"

namespace {

using testsupport::IndexedImage;

constexpr int CentreX = 319;
constexpr int CentreY = 239;

testsupport::SnapshotRun RunChart(const std::string& program) {
    return testsupport::RunWithSnapshots(program, "\n");
}

// The point at `radius` and `degrees` counter-clockwise from 3 o'clock.
std::pair<int, int> Polar(double radius, double degrees) {
    const double a = degrees * std::numbers::pi / 180.0;
    return {CentreX + static_cast<int>(std::lround(radius * std::cos(a))),
            CentreY - static_cast<int>(std::lround(radius * std::sin(a)))};
}

// Colours in the (2 half + 1) square around (x, y), with their counts.
std::map<std::uint8_t, int> Around(const IndexedImage& image, std::pair<int, int> at, int half) {
    std::map<std::uint8_t, int> colours;
    for (int y = at.second - half; y <= at.second + half; ++y) {
        for (int x = at.first - half; x <= at.first + half; ++x) {
            ++colours[image.at(x, y)];
        }
    }
    return colours;
}

struct Area {
    const char* name;
    double radius;
    double degrees;  // the middle of the sector
    std::uint8_t fill;
};

constexpr Area Areas[] = {
    {"inner 1", 40, 18, 2},   {"inner 2", 40, 63, 4},   {"inner 3", 40, 153, 1},
    {"inner 4", 40, 243, 6},  {"inner 5", 40, 315, 14}, {"outer 1", 90, 45, 3},
    {"outer 2", 90, 153, 10}, {"outer 3", 90, 288, 13},
};

void ExpectChart(const IndexedImage& image) {
    ASSERT_EQ(image.width, 640);
    ASSERT_EQ(image.height, 480);
    for (const Area& area : Areas) {
        // The fill, and at most a label's black strokes over it.
        const auto colours = Around(image, Polar(area.radius, area.degrees), 3);
        EXPECT_GT(colours.count(area.fill) == 1 ? colours.at(area.fill) : 0, 25) << area.name;
        for (const auto& [colour, count] : colours) {
            EXPECT_TRUE(colour == area.fill || colour == 0)
                << area.name << " has colour " << int{colour};
        }
    }
    // White outlines on the boundaries, on the disc and on the band.
    for (const double degrees : {0.0, 36.0, 90.0, 216.0, 270.0}) {
        EXPECT_GT(Around(image, Polar(70, degrees), 1).count(15), 0U) << "inner " << degrees;
    }
    for (const double degrees : {0.0, 90.0, 216.0}) {
        EXPECT_GT(Around(image, Polar(90, degrees), 1).count(15), 0U) << "outer " << degrees;
    }
    // Outside the rim the screen is still blank.
    EXPECT_EQ(image.at(CentreX + 110, CentreY), 0);
    EXPECT_EQ(image.at(CentreX, CentreY - 110), 0);
    // Each label leaves black pixels inside the chart near its corner.
    const std::pair<int, int> labels[] = {{354, 219}, {344, 254}, {279, 219}, {289, 269},
                                          {324, 199}, {369, 164}, {339, 319}, {229, 199}};
    for (const auto& [x, y] : labels) {
        int black = 0;
        for (int dy = 0; dy < 12; ++dy) {
            for (int dx = 0; dx < 20; ++dx) {
                const int px = x + dx;
                const int py = y + dy;
                const int rx = px - CentreX;
                const int ry = py - CentreY;
                if (rx * rx + ry * ry < 96 * 96 && image.at(px, py) == 0) {
                    ++black;
                }
            }
        }
        EXPECT_GT(black, 0) << "label at " << x << ", " << y;
    }
}

using PixelSet = std::set<std::pair<int, int>>;

// The pixels each of the three pointer strokes sets.
std::vector<PixelSet> StrokePixels() {
    std::vector<PixelSet> strokes(3);
    for (int y = -4; y <= 4; ++y) {
        for (int x = 81; x <= 100; ++x) {
            strokes[0].insert({CentreX + x, CentreY + y});
        }
    }
    for (int y = -99; y <= -80; ++y) {
        for (int x = -4; x <= 4; ++x) {
            strokes[1].insert({CentreX + x, CentreY + y});
        }
    }
    for (int j = 0; j <= 14; ++j) {
        for (int k = -4; k <= 4; ++k) {
            strokes[2].insert({CentreX - 79 + j + k, CentreY + 60 - j + k});
        }
    }
    return strokes;
}

TEST(PieProgram, ShowsTheChartUntilEnter) {
    const auto run = RunChart("pie");
    ASSERT_EQ(run.result.exit_code, 0) << run.result.err;
    EXPECT_EQ(run.result.out, "");
    // One snapshot at the wait, one at CloseGraph; nothing drawn in between.
    ASSERT_EQ(run.shots.size(), 2U);
    ExpectChart(run.shots[0]);
    EXPECT_EQ(run.shots[0].pixels, run.shots[1].pixels);
}

TEST(PieProgram, PiestrokesIsThePieWithWhiteStrokesOnTop) {
    const auto pie = RunChart("pie");
    const auto strokes = RunChart("piestrokes");
    ASSERT_EQ(strokes.result.exit_code, 0) << strokes.result.err;
    ASSERT_EQ(pie.shots.size(), 2U);
    ASSERT_EQ(strokes.shots.size(), 2U);
    ExpectChart(strokes.shots[0]);
    const IndexedImage& plain = pie.shots[0];
    const IndexedImage& marked = strokes.shots[0];
    const auto stroke_sets = StrokePixels();
    PixelSet stroke_pixels;
    for (const auto& stroke : stroke_sets) {
        stroke_pixels.insert(stroke.begin(), stroke.end());
    }
    std::size_t differing = 0;
    for (int y = 0; y < plain.height; ++y) {
        for (int x = 0; x < plain.width; ++x) {
            if (stroke_pixels.contains({x, y})) {
                EXPECT_EQ(marked.at(x, y), 15) << x << ", " << y;
            } else if (marked.at(x, y) != plain.at(x, y)) {
                ++differing;
            }
        }
    }
    EXPECT_EQ(differing, 0U);
    // Each stroke lies across the band: under it, pie shows the fills of
    // the two outer sectors it separates.
    const std::set<std::uint8_t> band_fills[] = {{13, 3}, {3, 10}, {10, 13}};
    for (std::size_t i = 0; i < stroke_sets.size(); ++i) {
        std::set<std::uint8_t> under;
        for (const auto& [x, y] : stroke_sets[i]) {
            under.insert(plain.at(x, y));
        }
        for (const std::uint8_t fill : band_fills[i]) {
            EXPECT_TRUE(under.contains(fill)) << "stroke " << i + 1 << ", fill " << int{fill};
        }
    }
}

// The main block's own calls, in the order it makes them, from the trace.
TEST(PieProgram, MainBlockCallsInOrder) {
    for (const std::string program : {"pie", "piestrokes"}) {
        const std::string trace = testsupport::MakeTempDir(program + "-trace") + "/trace.txt";
        testsupport::ProcessOptions options;
        options.env = {
            {"RASTERLAB_DISPLAY", "headless"}, {"RASTERLAB_TRACE", trace}, {"LC_ALL", "C.UTF-8"}};
        options.unset_env = {"RASTERLAB_DRIVE_E", "RASTERLAB_SNAPSHOTS"};
        options.stdin_bytes = "\n";
        const auto result = testsupport::RunProcess(testsupport::BuiltProgram(program), options);
        ASSERT_EQ(result.exit_code, 0) << program << ": " << result.err;
        std::vector<std::string> calls;
        std::istringstream lines(testsupport::ReadFile(trace));
        for (std::string line; std::getline(lines, line);) {
            calls.push_back(line);
        }
        ASSERT_GE(calls.size(), 7U) << program;
        EXPECT_THAT(std::vector<std::string>(calls.begin(), calls.begin() + 5),
                    testing::ElementsAre(R"(InitGraph(0,0,"E:\\BGI"))", "GraphResult()",
                                         "GetMaxX()", "GetMaxY()", "GetFillPattern()"))
            << program;
        EXPECT_THAT(std::vector<std::string>(calls.end() - 2, calls.end()),
                    testing::ElementsAre("ReadLn()", "CloseGraph()"))
            << program;
    }
}

struct FailureCase {
    std::map<std::string, std::string> env;
    std::string message;
};

TEST(PieProgram, FailureLineNamesTheErrorAndEndsWithExitCodeOne) {
    const std::string empty = testsupport::MakeTempDir("pie-no-driver");
    const std::string error_text = "Ошибка графического режима";
    const std::vector<FailureCase> cases = {
        {{{"RASTERLAB_DISPLAY", "none"}}, "Graphics hardware not detected"},
        {{{"RASTERLAB_DISPLAY", "headless"}, {"RASTERLAB_DRIVE_E", empty}},
         "Device driver file not found (EGAVGA.BGI)"},
    };
    for (const std::string program : {"pie", "piestrokes"}) {
        for (const auto& c : cases) {
            testsupport::ProcessOptions options;
            options.env = c.env;
            options.env["LC_ALL"] = "C.UTF-8";
            options.stdin_bytes = "\n";
            const auto result =
                testsupport::RunProcess(testsupport::BuiltProgram(program), options);
            EXPECT_EQ(result.exit_code, 1) << program << ": " << c.message;
            EXPECT_EQ(result.out, error_text + c.message + "\n") << program;
            // A display of none was asked for and goes unexplained; a
            // missing driver is explained on standard error.
            EXPECT_EQ(result.err.empty(), c.env.at("RASTERLAB_DISPLAY") == "none") << result.err;
        }
    }
}

}  // namespace
