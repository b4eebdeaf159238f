#include "window_scaling.hpp"

#include <gtest/gtest.h>

#include <span>

namespace screen::detail {
namespace {

constexpr Size Med{640, 350};
constexpr Size Hi{640, 480};
constexpr WindowOptions Sharp{ScaleMode::Sharp, AspectMode::FourThree};
constexpr WindowOptions Integer{ScaleMode::Integer, AspectMode::FourThree};
constexpr WindowOptions SquareSharp{ScaleMode::Sharp, AspectMode::Square};
constexpr WindowOptions SquareInteger{ScaleMode::Integer, AspectMode::Square};

struct LayoutCase {
    Size screen;
    Size drawable;
    WindowOptions options;
    Layout expected;
};

void ExpectLayouts(std::span<const LayoutCase> cases) {
    for (const LayoutCase& c : cases) {
        const Layout layout = ComputeLayout(c.screen, c.drawable, c.options);
        EXPECT_EQ(layout.enlarged, c.expected.enlarged)
            << c.drawable.width << "x" << c.drawable.height;
        EXPECT_EQ(layout.destination, c.expected.destination)
            << c.drawable.width << "x" << c.drawable.height;
    }
}

TEST(WindowScaling, BothModesFillTheSameFourThreePicture) {
    EXPECT_EQ(PictureSize(Med, AspectMode::FourThree), (Size{640, 480}));
    EXPECT_EQ(PictureSize(Hi, AspectMode::FourThree), (Size{640, 480}));
    EXPECT_EQ(PictureSize(Med, AspectMode::Square), Med);
}

TEST(WindowScaling, OpensAtLargestWholeMultipleThatFitsNinetyPercent) {
    struct Case {
        Size screen;
        WindowOptions options;
        Size desktop;
        Size expected;
    };
    const Case cases[] = {
        {Med, Sharp, {1280, 1024}, {640, 480}},  // 2x is 960 > 921
        {Med, Sharp, {1920, 1080}, {1280, 960}},
        {Hi, Sharp, {2560, 2048}, {1920, 1440}},
        {Med, SquareSharp, {1920, 1080}, {1280, 700}},
        {Hi, Sharp, {800, 600}, {640, 480}},  // never below 1x
        {Hi, Sharp, {0, 0}, {640, 480}},      // desktop unknown
        // Whole factors only: the desktop's own integer layout.
        {Med, Integer, {1920, 1080}, {1280, 1050}},
        {Med, Integer, {1920, 1040}, {1280, 700}},
        {Hi, Integer, {800, 600}, {640, 480}},
        {Med, Integer, {0, 0}, {640, 480}},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(InitialWindowSize(c.screen, c.options, c.desktop), c.expected)
            << c.desktop.width << "x" << c.desktop.height;
    }
}

TEST(WindowScaling, SharpEnlargesByWholeFactorsThenFitsCentred) {
    const LayoutCase cases[] = {
        // 640x350 rows grow 4x, the last 40 rows of 1440 come from smoothing.
        {Med, {1920, 1440}, Sharp, {{1920, 1400}, {0, 0, 1920, 1440}}},
        {Hi, {1920, 1440}, Sharp, {{1920, 1440}, {0, 0, 1920, 1440}}},
        // A wide window: pillarboxed.
        {Hi, {1920, 1080}, Sharp, {{1280, 960}, {240, 0, 1440, 1080}}},
        // A tall window: letterboxed.
        {Med, {800, 1000}, Sharp, {{640, 350}, {0, 200, 800, 600}}},
        // Smaller than the screen: shrunk smoothly from the screen itself.
        {Hi, {320, 240}, Sharp, {{640, 480}, {0, 0, 320, 240}}},
        {Med, {1280, 700}, SquareSharp, {{1280, 700}, {0, 0, 1280, 700}}},
        {Med, {1920, 1080}, SquareSharp, {{1920, 1050}, {0, 15, 1920, 1050}}},
    };
    ExpectLayouts(cases);
}

// The largest whole factors within 10% of the wanted shape, else the largest
// of the nearest shapes.
TEST(WindowScaling, IntegerUsesTheLargestWholeFactorsNearestFourThree) {
    const LayoutCase cases[] = {
        {Hi, {1920, 1080}, Integer, {{1280, 960}, {320, 60, 1280, 960}}},
        // 640x350 in 4:3: 2x3 wherever it fits, 3x4 on a larger desktop,
        // and 2x2 rather than 1x1 where 2x3 is too tall.
        {Med, {1920, 1080}, Integer, {{1280, 1050}, {320, 15, 1280, 1050}}},
        {Med, {1280, 1050}, Integer, {{1280, 1050}, {0, 0, 1280, 1050}}},
        {Med, {1920, 1440}, Integer, {{1920, 1400}, {0, 20, 1920, 1400}}},
        {Med, {2600, 2200}, Integer, {{2560, 2100}, {20, 50, 2560, 2100}}},
        {Med, {1280, 1024}, Integer, {{1280, 700}, {0, 162, 1280, 700}}},
        {Med, {1000, 1000}, Integer, {{640, 350}, {180, 325, 640, 350}}},  // 1x2 is further off
        {Med, {1920, 1080}, SquareInteger, {{1920, 1050}, {0, 15, 1920, 1050}}},
        {Med, {1900, 1080}, SquareInteger, {{1280, 700}, {310, 190, 1280, 700}}},
        // Too small for 1x: shown at 1x, centred and cut.
        {Hi, {600, 400}, Integer, {{640, 480}, {-20, -40, 640, 480}}},
    };
    ExpectLayouts(cases);
}

// A driver file may describe a mode only a pixel or two wide: the window
// must still get a picture at least one pixel high, not a division by zero.
TEST(WindowScaling, ANarrowModeStillHasAPicture) {
    for (const Size screen : {Size{1, 1}, Size{1, 4096}, Size{3, 2}}) {
        EXPECT_GE(PictureSize(screen, AspectMode::FourThree).height, 1) << screen.width;
        for (const WindowOptions options : {Sharp, Integer}) {
            const Size window = InitialWindowSize(screen, options, {1920, 1080});
            EXPECT_GE(window.width, 1) << screen.width;
            EXPECT_GE(window.height, 1) << screen.width;
        }
        const Layout sharp = ComputeLayout(screen, {800, 600}, Sharp);
        EXPECT_GE(sharp.destination.height, 1) << screen.width;
        EXPECT_LE(sharp.destination.height, 600) << screen.width;
        EXPECT_GE(ComputeLayout(screen, {800, 600}, Integer).destination.height, 1);
    }
}

TEST(WindowScaling, MinimisedWindowGivesAnEmptyDestination) {
    const Layout layout = ComputeLayout(Hi, {0, 0}, Sharp);
    EXPECT_EQ(layout.destination.width, 0);
    EXPECT_EQ(layout.destination.height, 0);
}

}  // namespace
}  // namespace screen::detail
