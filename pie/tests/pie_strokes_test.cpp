// The pointer strokes: which pixels each brush stamps, in which order.

#include "pie_strokes.hpp"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <cstdint>
#include <set>
#include <vector>

#include "support/traced_drawing.hpp"

namespace {

using testsupport::Pixel;
using testsupport::Point;

constexpr int CentreX = 319;
constexpr int CentreY = 239;

// Returns the PutPixel calls of one stroke in plotting order, with repeated points kept, so the
// tests can check the count and the order as well as the area.
std::vector<Pixel> Stroke(int x1, int y1, int x2, int y2, int brush) {
    const auto at = [](int v) { return static_cast<std::int16_t>(v); };
    return testsupport::PutPixels(
        testsupport::TracedCalls({.driver = screen::Detect,
                                  .mode = 0,
                                  .directory = "E:\\BGI",
                                  .drives_dir = RASTERLAB_DRIVES_DIR},
                                 [&] {
                                     pie::DrawStroke(at(x1), at(y1), at(x2), at(y2), screen::White,
                                                     static_cast<std::uint8_t>(brush));
                                 }));
}

// Keeps the order of the offsets, so comparing with its result also checks the order in which a
// brush plots.
std::vector<Point> Around(int x, int y, const std::vector<Point>& offsets) {
    std::vector<Point> points;
    points.reserve(offsets.size());
    for (const auto& offset : offsets) {
        points.push_back({x + offset.x, y + offset.y});
    }
    return points;
}

// Both corners belong to the rectangle: 400 to 419 is twenty columns.
std::set<Point> Rectangle(int x1, int y1, int x2, int y2) {
    std::set<Point> points;
    for (int y = y1; y <= y2; ++y) {
        for (int x = x1; x <= x2; ++x) {
            points.insert({x, y});
        }
    }
    return points;
}

TEST(DrawStroke, StrokeOneFillsTwentyColumnsFromTheRimInwards) {
    const auto pixels = Stroke(CentreX + 100, CentreY, CentreX + 80, CentreY, 1);
    // Twenty steps of nine pixels. The rectangle checked below also holds 20 x 9 = 180 points, so
    // no pixel is plotted twice.
    ASSERT_EQ(pixels.size(), 180U);
    EXPECT_THAT(pixels, testing::Each(testing::Field(&Pixel::colour, screen::White)));
    const auto points = testsupport::PointsOf(pixels);
    const std::vector<Point> first(points.begin(), points.begin() + 9);
    EXPECT_EQ(first,
              Around(CentreX + 100, CentreY,
                     {{0, 0}, {0, -4}, {0, -3}, {0, -2}, {0, -1}, {0, 1}, {0, 2}, {0, 3}, {0, 4}}));
    // The columns are 419 down to 400: halves round up, so the start column is drawn and the end
    // column 399 is not.
    EXPECT_EQ(testsupport::DistinctPoints(pixels), Rectangle(400, 235, 419, 243));
}

TEST(DrawStroke, StrokeTwoSkipsItsStartRow) {
    const auto pixels = Stroke(CentreX, CentreY - 100, CentreX, CentreY - 80, 2);
    ASSERT_EQ(pixels.size(), 180U);
    const auto points = testsupport::PointsOf(pixels);
    const std::vector<Point> first(points.begin(), points.begin() + 9);
    // The first position is 139 + 0.5, which rounds to 140. Walking towards larger y therefore
    // leaves out row 139 and includes the end row 159, the reverse of stroke one.
    EXPECT_EQ(first,
              Around(CentreX, CentreY - 99,
                     {{0, 0}, {-4, 0}, {-3, 0}, {-2, 0}, {-1, 0}, {1, 0}, {2, 0}, {3, 0}, {4, 0}}));
    EXPECT_EQ(testsupport::DistinctPoints(pixels), Rectangle(315, 140, 323, 159));
}

TEST(DrawStroke, StrokeThreeIsACheckerboardBand) {
    const auto pixels = Stroke(CentreX - 80, CentreY + 60, CentreX - 65, CentreY + 45, 3);
    // Both distances are 15, so there are 15 steps of nine pixels.
    ASSERT_EQ(pixels.size(), 135U);
    const std::vector<Point> falling = {{0, 0}, {-4, -4}, {-3, -3}, {-2, -2}, {-1, -1},
                                        {1, 1}, {2, 2},   {3, 3},   {4, 4}};
    const auto points = testsupport::PointsOf(pixels);
    // The lead works on each axis by its own direction: x starts at 239.5 and is plotted as 240, y
    // starts at 298.5 and is plotted as 299.
    EXPECT_EQ(std::vector<Point>(points.begin(), points.begin() + 9),
              Around(CentreX - 79, CentreY + 60, falling));
    EXPECT_EQ(std::vector<Point>(points.end() - 9, points.end()),
              Around(CentreX - 65, CentreY + 46, falling));

    // j counts the steps, up and to the right; k runs along the brush, down and to the right.
    std::set<Point> band;
    for (int j = 0; j <= 14; ++j) {
        for (int k = -4; k <= 4; ++k) {
            band.insert({CentreX - 79 + j + k, CentreY + 60 - j + k});
        }
    }
    const auto distinct = testsupport::DistinctPoints(pixels);
    EXPECT_EQ(distinct, band);
    EXPECT_EQ(distinct.size(), 135U);
    for (const auto& p : distinct) {
        // A step leaves x + y unchanged and the brush changes it by 2k, so the sum relative to the
        // centre is -19 + 2k, which is odd throughout. The test is against 0 because the remainder
        // of a negative odd number is -1.
        EXPECT_NE(((p.x - CentreX) + (p.y - CentreY)) % 2, 0) << p.x << ", " << p.y;
    }
    // Relative to the centre both end points have the even sum -20, so they fall on the squares
    // the band leaves empty.
    EXPECT_FALSE(distinct.contains({CentreX - 80, CentreY + 60}));
    EXPECT_FALSE(distinct.contains({CentreX - 65, CentreY + 45}));
}

TEST(DrawStroke, DrawsNothingForOtherBrushesOrCoincidingPoints) {
    // The segment is 20 pixels long, so only the brush kind can be the reason that nothing is
    // drawn.
    for (const int brush : {0, 4, 255}) {
        EXPECT_THAT(Stroke(400, 239, 420, 239, brush), testing::IsEmpty()) << brush;
    }
    // Here the brushes are valid and the length is zero, which ends DrawStroke before its division
    // by the step count.
    for (const int brush : {1, 2, 3}) {
        EXPECT_THAT(Stroke(400, 239, 400, 239, brush), testing::IsEmpty()) << brush;
    }
}

TEST(DrawStroke, UsesThePenColourNotTheDrawingColour) {
    const auto pixels = testsupport::PutPixels(
        testsupport::TracedCalls({.driver = screen::Detect,
                                  .mode = 0,
                                  .directory = "E:\\BGI",
                                  .drives_dir = RASTERLAB_DRIVES_DIR},
                                 [] {
                                     screen::SetColor(screen::Red);
                                     pie::DrawStroke(10, 10, 12, 10, screen::Cyan, 2);
                                     // Checked inside the callback, straight after the stroke, to
                                     // show that the drawing colour was left as it was set.
                                     EXPECT_EQ(screen::GetColor(), screen::Red);
                                 }));
    // Two steps of nine pixels, repeats included: the bars around x = 11 and x = 12 overlap.
    ASSERT_EQ(pixels.size(), 18U);
    EXPECT_THAT(pixels, testing::Each(testing::Field(&Pixel::colour, screen::Cyan)));
}

}  // namespace
