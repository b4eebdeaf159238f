// Each line routine's whole ordered list of PutPixel calls, against the list
// worked out here from the routine's definition in exact integer arithmetic:
// the program's own segments, every octant, the screen's edges, corners and
// longest segment, ties of the rounding, and the smallest segments.

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <utility>
#include <vector>

#include "lines_routines.hpp"
#include "support/traced_drawing.hpp"

namespace {

using testsupport::Pixel;

struct Segment {
    int x1;
    int y1;
    int x2;
    int y2;
};

std::string Describe(const Segment& s) {
    return "(" + std::to_string(s.x1) + ", " + std::to_string(s.y1) + ") to (" +
           std::to_string(s.x2) + ", " + std::to_string(s.y2) + ")";
}

std::vector<Pixel> Drawn(void (*routine)()) {
    return testsupport::PutPixels(
        testsupport::TracedCalls({.drives_dir = RASTERLAB_DRIVES_DIR}, [&] { routine(); }));
}

// numerator / denominator (> 0) to the nearest integer, halves away from
// zero, exactly.
int RoundedQuotient(long long numerator, long long denominator) {
    const long long twice = 2 * denominator;
    return static_cast<int>(numerator >= 0 ? (2 * numerator + denominator) / twice
                                           : -((-2 * numerator + denominator) / twice));
}

int SignOf(int value) {
    return value > 0 ? 1 : value < 0 ? -1 : 0;
}

// The step-by-step line: one pixel per column from x1 to x2, at the line's
// y for that column rounded half away from zero; nothing from right to left
// (every octant's list holds segments of both directions).
std::vector<Pixel> StepLineOracle(const Segment& s) {
    std::vector<Pixel> pixels;
    const long long run = s.x2 - s.x1;
    const long long rise = s.y2 - s.y1;
    for (int x = s.x1; x <= s.x2; ++x) {
        pixels.push_back({x, RoundedQuotient(s.y1 * run + (x - s.x1) * rise, run), screen::White});
    }
    return pixels;
}

// The DDA: as many steps as the longer distance; each step plots the current
// point, then adds the increments (the distances over the step count) and
// rounds, so the end point itself is not plotted.
std::vector<Pixel> DdaOracle(const Segment& s) {
    std::vector<Pixel> pixels;
    const int length = std::max(std::abs(s.x2 - s.x1), std::abs(s.y2 - s.y1));
    int x = s.x1;
    int y = s.y1;
    for (int step = 0; step < length; ++step) {
        pixels.push_back({x, y, screen::LightRed});
        x = RoundedQuotient(static_cast<long long>(x) * length + (s.x2 - s.x1), length);
        y = RoundedQuotient(static_cast<long long>(y) * length + (s.y2 - s.y1), length);
    }
    return pixels;
}

// Bresenham's line as a staircase along the major axis (y when the y
// distance is strictly the larger): pass i plots its point at major offset
// i, then takes minor steps, a pixel each, until the minor offset is that of
// the ideal line one major step further on, rounded half up: its error term
// 2 minor (i + 1) - major - 2 major m is not negative exactly while
// m < (i + 1) minor / major + 1/2. The end point comes last.
std::vector<Pixel> BresenhamOracle(const Segment& s) {
    const int dx = std::abs(s.x2 - s.x1);
    const int dy = std::abs(s.y2 - s.y1);
    const bool exchanged = dy > dx;
    const int major = exchanged ? dy : dx;
    const int minor = exchanged ? dx : dy;
    std::vector<Pixel> pixels;
    const auto plot = [&](int along, int across) {
        const int x = s.x1 + SignOf(s.x2 - s.x1) * (exchanged ? across : along);
        const int y = s.y1 + SignOf(s.y2 - s.y1) * (exchanged ? along : across);
        pixels.push_back({x, y, screen::LightBlue});
    };
    int m = 0;
    for (int i = 0; i < major; ++i) {
        plot(i, m);
        const int target = (2 * minor * (i + 1) + major) / (2 * major);
        while (m < target) {
            ++m;
            plot(i, m);
        }
    }
    plot(major, m);
    return pixels;
}

// A routine with its four end-point variables and the oracle of its calls.
struct Routine {
    std::int16_t* x1;
    std::int16_t* y1;
    std::int16_t* x2;
    std::int16_t* y2;
    void (*draw)();
    std::vector<Pixel> (*oracle)(const Segment&);
};

const Routine StepLine{&lines::StepX1, &lines::StepY1,   &lines::StepX2,
                       &lines::StepY2, &lines::StepLine, StepLineOracle};
const Routine Dda{&lines::DdaX1, &lines::DdaY1,   &lines::DdaX2,
                  &lines::DdaY2, &lines::DdaLine, DdaOracle};
const Routine Bresenham{&lines::BresenhamX1, &lines::BresenhamY1,   &lines::BresenhamX2,
                        &lines::BresenhamY2, &lines::BresenhamLine, BresenhamOracle};

// From (100, 100) into each octant, once each way, with slopes of every
// kind of rounding: 2/5, 5/2, 1/3 and 3 and their mirror images.
std::vector<Segment> EveryOctant() {
    std::vector<Segment> segments;
    for (const auto& [dx, dy] :
         {std::pair{5, 2}, std::pair{2, 5}, std::pair{9, 3}, std::pair{3, 9}}) {
        for (const int sx : {1, -1}) {
            for (const int sy : {1, -1}) {
                const Segment out{100, 100, 100 + sx * dx, 100 + sy * dy};
                segments.push_back(out);
                segments.push_back({out.x2, out.y2, out.x1, out.y1});
            }
        }
    }
    return segments;
}

// The screen's edges and its two diagonals, the longest segments there are,
// each way round.
std::vector<Segment> ScreenEdges() {
    const std::vector<Segment> one_way = {{0, 0, 639, 0},   {639, 0, 639, 349}, {639, 349, 0, 349},
                                          {0, 349, 0, 0},   {0, 0, 639, 349},   {0, 349, 639, 0},
                                          {0, 0, 349, 349}, {639, 0, 290, 349}};
    std::vector<Segment> segments = one_way;
    for (const Segment& s : one_way) {
        segments.push_back({s.x2, s.y2, s.x1, s.y1});
    }
    return segments;
}

// Each segment's calls, its end points stored as the main block stores
// them (X1, X2, Y1, Y2), against the oracle's, naming the first that differs.
void ExpectOracle(const Routine& routine, const std::vector<Segment>& segments) {
    for (const Segment& s : segments) {
        *routine.x1 = static_cast<std::int16_t>(s.x1);
        *routine.x2 = static_cast<std::int16_t>(s.x2);
        *routine.y1 = static_cast<std::int16_t>(s.y1);
        *routine.y2 = static_cast<std::int16_t>(s.y2);
        EXPECT_EQ(testsupport::FirstDifference(Drawn(routine.draw), routine.oracle(s)), "")
            << Describe(s);
    }
}

template <typename... Lists>
std::vector<Segment> Joined(const Lists&... lists) {
    std::vector<Segment> all;
    (all.insert(all.end(), lists.begin(), lists.end()), ...);
    return all;
}

TEST(StepLinePixelList, EveryCallAsTheLineEquationRoundedGivesIt) {
    const std::vector<Segment> program = {
        {120, 50, 122, 5},  {140, 50, 145, 5}, {160, 50, 170, 5},  {120, 95, 170, 95},
        {110, 90, 140, 60}, {65, 35, 80, 85},  {40, 125, 90, 115}, {110, 115, 160, 125}};
    // Halves: 12.5 rounds up to 13; below the screen's top -1.5 rounds down
    // to -2, away from zero. Two columns; and one column apart.
    const std::vector<Segment> small = {
        {10, 10, 12, 15}, {0, 1, 2, -4}, {5, 5, 6, 9}, {7, 3, 8, 3}};
    // A vertical segment has no slope: it is outside the routine's domain.
    auto segments = Joined(program, EveryOctant(), ScreenEdges(), small);
    std::erase_if(segments, [](const Segment& s) { return s.x1 == s.x2; });
    ExpectOracle(StepLine, segments);
}

TEST(DdaPixelList, EveryCallAsTheRoundedIncrementsGiveIt) {
    const std::vector<Segment> program = {
        {320, 80, 320, 35}, {360, 90, 410, 87}, {360, 75, 410, 70},   {360, 60, 410, 50},
        {320, 90, 350, 60}, {265, 35, 290, 85}, {250, 125, 300, 115}, {320, 115, 370, 125}};
    // Increments of +0.5 and -0.5, on the screen and across its top left
    // corner, where -0.5 from 0 rounds to -1; one step each way.
    const std::vector<Segment> small = {{10, 10, 8, 14}, {10, 10, 12, 14}, {0, 0, -2, 4},
                                        {2, 0, 0, 4},    {5, 5, 6, 5},     {5, 5, 5, 4},
                                        {5, 5, 4, 6}};
    ExpectOracle(Dda, Joined(program, EveryOctant(), ScreenEdges(), small));
}

TEST(BresenhamPixelList, EveryCallAsTheStaircaseOfTheIdealLineGivesIt) {
    const std::vector<Segment> program = {
        {540, 50, 540, 5},  {560, 50, 565, 5},  {580, 50, 590, 5},    {540, 95, 590, 95},
        {530, 90, 560, 60}, {485, 35, 500, 85}, {460, 125, 510, 115}, {530, 115, 580, 125}};
    // Ties of the error term (a half step at 1/2 and 3/2 of 2/4), 45 degrees
    // every way, the axes every way, one step, and a single point at two
    // corners of the screen.
    const std::vector<Segment> small = {
        {100, 100, 104, 102}, {100, 100, 96, 98}, {100, 100, 102, 104}, {10, 10, 30, 30},
        {30, 30, 10, 10},     {10, 30, 30, 10},   {30, 10, 10, 30},     {50, 50, 60, 50},
        {60, 50, 50, 50},     {50, 50, 50, 60},   {50, 60, 50, 50},     {5, 5, 6, 6},
        {5, 5, 6, 5},         {0, 0, 0, 0},       {639, 349, 639, 349}};
    ExpectOracle(Bresenham, Joined(program, EveryOctant(), ScreenEdges(), small));
}

}  // namespace
