// The comparison figures of one routine call against figures worked out by
// hand, and the table they are printed in.

#include "shape_comparison.hpp"

#include <gtest/gtest.h>

#include <cmath>
#include <map>
#include <random>
#include <set>
#include <vector>

namespace {

using screen::detail::CircleShape;
using screen::detail::CompareWithShape;
using screen::detail::Pixel;
using screen::detail::PixelTally;
using screen::detail::SegmentShape;

TEST(ShapeComparison, SteepStepSegmentIsThreeSeparateDots) {
    // The step method's (120,50) to (122,5): one pixel per column. The line
    // through the end points has direction (2,-45); (121,28) lies
    // |1*(-45) - (-22)*2| / sqrt(2029) = 1/sqrt(2029) from it.
    const std::vector<Pixel> points{{120, 50}, {121, 28}, {122, 5}};
    const auto figures = CompareWithShape(points, SegmentShape{120, 50, 122, 5});
    EXPECT_EQ(figures.drawn, 3);
    EXPECT_EQ(figures.distinct, 3);
    EXPECT_NEAR(figures.largest_distance, 1 / std::sqrt(2029.0), 1e-12);
    EXPECT_NEAR(figures.mean_distance, 1 / std::sqrt(2029.0) / 3, 1e-12);
    EXPECT_EQ(figures.gaps, 2);
    EXPECT_EQ(figures.pixels_set_again, 0);
    EXPECT_EQ(figures.points_on_set, 0);
}

TEST(ShapeComparison, DistanceBeyondAnEndIsToThatEnd) {
    // (0,0) to (4,0): (7,4) is 3 right and 4 below the end (4,0).
    EXPECT_DOUBLE_EQ(screen::detail::DistanceFromShape(7, 4, SegmentShape{0, 0, 4, 0}), 5.0);
    EXPECT_DOUBLE_EQ(screen::detail::DistanceFromShape(2, -3, SegmentShape{0, 0, 4, 0}), 3.0);
}

TEST(ShapeComparison, WholeRingOfRadiusTwoDrawnWithRepeats) {
    // Eight pixels around (10,10): the four on the axes lie on the circle,
    // the four diagonal ones sqrt(2) from the centre, 2 - sqrt(2) inside.
    // (12,10) is plotted three times, (10,12) twice.
    const std::vector<Pixel> points{{12, 10}, {12, 10}, {11, 11}, {10, 12}, {9, 11}, {8, 10},
                                    {9, 9},   {10, 8},  {11, 9},  {12, 10}, {10, 12}};
    const auto figures = CompareWithShape(points, CircleShape{10, 10, 2});
    EXPECT_EQ(figures.drawn, 11);
    EXPECT_EQ(figures.distinct, 8);
    EXPECT_DOUBLE_EQ(figures.largest_distance, 2 - std::sqrt(2.0));
    EXPECT_DOUBLE_EQ(figures.mean_distance, (2 - std::sqrt(2.0)) / 2);
    EXPECT_EQ(figures.gaps, 0);
    EXPECT_EQ(figures.pixels_set_again, 2);
    EXPECT_EQ(figures.points_on_set, 3);
}

TEST(ShapeComparison, RingGapsAreCountedAroundTheCircle) {
    struct Case {
        const char* what;
        std::vector<Pixel> points;
        int gaps;
    };
    const std::vector<Case> cases{
        // Only the four axis points: four pieces, and the walk from the
        // centre gets out between them.
        {"four dots", {{12, 10}, {10, 12}, {8, 10}, {10, 8}}, 4},
        // The ring of radius two less its top pixel (10,8): one piece, open.
        {"one break", {{12, 10}, {11, 11}, {10, 12}, {9, 11}, {8, 10}, {9, 9}, {11, 9}}, 1},
        // Less its top and its bottom pixel: two pieces, as the Bresenham
        // circle of circles leaves its top and bottom unset.
        {"two breaks", {{12, 10}, {11, 11}, {9, 11}, {8, 10}, {9, 9}, {11, 9}}, 2},
        // A set centre counts as closed: the circle of radius 0.
        {"radius 0 dot", {{10, 10}}, 0},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(CompareWithShape(c.points, CircleShape{10, 10, 2}).gaps, c.gaps) << c.what;
    }
}

TEST(ShapeComparison, TallyCountsPointsOnAndOffTheScreenFromCallToCall) {
    // The screen's pixels and those clipped away (beside each edge, and at
    // the far ends of the coordinates) are tallied alike, and a call begun
    // after clear() sees none of the last call's pixels.
    const std::vector<std::vector<Pixel>> calls{
        {{0, 0},
         {639, 479},
         {0, 0},
         {-1, 0},
         {640, 0},
         {0, 480},
         {0, -1},
         {5, 7},
         {-1, 0},
         {-32768, 32767},
         {639, 479},
         {0, 0},
         {7, 5},
         {640, 0}},
        {{5, 7}, {5, 7}, {-1, 0}, {320, 175}, {0, 0}},
        {},
        {{639, 479}},
    };
    PixelTally tally;
    for (const auto& points : calls) {
        tally.clear();
        std::vector<Pixel> first_order;
        std::map<Pixel, int> counts;
        for (const Pixel pixel : points) {
            tally.add(pixel);
            if (counts[pixel]++ == 0) {
                first_order.push_back(pixel);
            }
        }
        EXPECT_EQ(tally.drawn(), static_cast<int>(points.size()));
        ASSERT_EQ(tally.distinct().size(), first_order.size());
        for (std::size_t i = 0; i < first_order.size(); ++i) {
            EXPECT_EQ(tally.distinct()[i].pixel, first_order[i]) << i;
            EXPECT_EQ(tally.distinct()[i].count, counts[first_order[i]]) << i;
        }
    }
}

// The rings closed or open as a plain walk from the centre finds them:
// set pixels at random in a box around an unset centre, and the walk over
// unset pixels, four ways, either gets to the box's edge or not. The
// pieces are counted eight ways, as the figures count them.
TEST(ShapeComparison, RingGapsAgreeWithAPlainWalkFromTheCentre) {
    static constexpr int Size = 13;
    static constexpr Pixel Centre{6, 6};
    const auto pieces = [](const std::set<Pixel>& set) {
        std::set<Pixel> seen;
        int count = 0;
        for (const Pixel start : set) {
            if (!seen.insert(start).second) {
                continue;
            }
            ++count;
            std::vector<Pixel> pending{start};
            while (!pending.empty()) {
                const Pixel at = pending.back();
                pending.pop_back();
                for (int dx = -1; dx <= 1; ++dx) {
                    for (int dy = -1; dy <= 1; ++dy) {
                        const Pixel next{at.x + dx, at.y + dy};
                        if (set.contains(next) && seen.insert(next).second) {
                            pending.push_back(next);
                        }
                    }
                }
            }
        }
        return count;
    };
    const auto gets_out = [](const std::set<Pixel>& set) {
        int min_x = Size;
        int max_x = -1;
        int min_y = Size;
        int max_y = -1;
        for (const Pixel p : set) {
            min_x = std::min(min_x, p.x);
            max_x = std::max(max_x, p.x);
            min_y = std::min(min_y, p.y);
            max_y = std::max(max_y, p.y);
        }
        std::set<Pixel> seen{Centre};
        std::vector<Pixel> pending{Centre};
        while (!pending.empty()) {
            const Pixel at = pending.back();
            pending.pop_back();
            if (at.x <= min_x || at.x >= max_x || at.y <= min_y || at.y >= max_y) {
                return true;
            }
            for (const Pixel next : {Pixel{at.x + 1, at.y}, Pixel{at.x - 1, at.y},
                                     Pixel{at.x, at.y + 1}, Pixel{at.x, at.y - 1}}) {
                if (!set.contains(next) && seen.insert(next).second) {
                    pending.push_back(next);
                }
            }
        }
        return false;
    };
    std::mt19937 random(27);
    int closed = 0;
    int open = 0;
    for (int round = 0; round < 1200; ++round) {
        // Dense enough that many centres are shut in, often by walls that
        // wind about (a way out that goes up, then down, then up again).
        const double density = 0.45 + 0.1 * (round % 3);
        std::bernoulli_distribution set_here(density);
        std::set<Pixel> set;
        std::vector<Pixel> points;
        for (int y = 0; y < Size; ++y) {
            for (int x = 0; x < Size; ++x) {
                if (Pixel{x, y} != Centre && set_here(random)) {
                    set.insert({x, y});
                    points.push_back({x, y});
                }
            }
        }
        const bool out = gets_out(set);
        (out ? open : closed) += 1;
        const int expected = pieces(set) - (out ? 0 : 1);
        ASSERT_EQ(CompareWithShape(points, CircleShape{6, 6, 5}).gaps, expected)
            << "round " << round;
    }
    // Both kinds were met.
    EXPECT_GT(closed, 50);
    EXPECT_GT(open, 50);
}

TEST(ShapeComparison, NoShapeOrNoPixelsLeavesDistancesOut) {
    const std::vector<Pixel> points{{1, 1}, {5, 5}};
    const auto unshaped = CompareWithShape(points, {});
    EXPECT_TRUE(std::isnan(unshaped.largest_distance));
    EXPECT_EQ(unshaped.gaps, 1);
    const auto empty = CompareWithShape(std::span<const Pixel>{}, SegmentShape{0, 0, 1, 1});
    EXPECT_EQ(empty.drawn, 0);
    EXPECT_EQ(empty.gaps, 0);
    EXPECT_TRUE(std::isnan(empty.mean_distance));
}

TEST(ShapeComparison, MarkdownTableHasOneRowPerCall) {
    const std::vector<screen::detail::ComparisonRow> rows{
        {"StepLine", 1, SegmentShape{120, 50, 122, 5},
         CompareWithShape(std::vector<Pixel>{{120, 50}, {121, 28}, {122, 5}},
                          SegmentShape{120, 50, 122, 5})},
        {"BresenhamCircle", 1, CircleShape{150, 150, 40}, {}},
    };
    EXPECT_EQ(
        screen::detail::MarkdownComparison(rows),
        "| routine | call | ideal shape | pixels drawn | distinct pixels | largest distance | "
        "mean distance | gaps | pixels drawn more than once | points on a pixel already "
        "set | points on a pixel already on the screen |\n"
        "|---|--:|---|--:|--:|--:|--:|--:|--:|--:|--:|\n"
        "| StepLine | 1 | (120,50) to (122,5) | 3 | 3 | 0.022 | 0.007 | 2 | 0 | 0 | 0 |\n"
        "| BresenhamCircle | 1 | centre (150,150), radius 40 | 0 | 0 | 0.000 | 0.000 | 0 | "
        "0 | 0 | 0 |\n"
        "\n" +
            std::string(screen::detail::ComparisonNotes));
}

}  // namespace
