// The pie chart's angles, sectors and labels, read back from the trace.

#include "pie_chart.hpp"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <array>
#include <cstdint>
#include <string>
#include <vector>

#include "support/traced_drawing.hpp"

namespace {

struct AngleCase {
    pie::Shares shares;
    std::array<std::uint16_t, 6> inner;
    std::array<std::uint16_t, 4> outer;
};

TEST(SectorAngles, AreRunningSumsOfEachShareRoundedOnItsOwn) {
    const std::vector<AngleCase> cases = {
        {pie::PieShares, {0, 36, 90, 216, 270, 360}, {0, 90, 216, 360}},
        // 13 % is 46.8 degrees, rounded to 47; the chart then ends at 361,
        // and a zero share gives a sector that starts where it ends.
        {{13, 13, 13, 61, 0}, {0, 47, 94, 141, 361, 361}, {0, 94, 141, 361}},
        {{1, 91, 0, 2, 5}, {0, 4, 332, 332, 339, 357}, {0, 332, 332, 357}},
    };
    for (const auto& c : cases) {
        const auto angles = pie::SectorAngles(c.shares);
        EXPECT_EQ(angles.inner, c.inner);
        EXPECT_EQ(angles.outer, c.outer);
    }
}

std::vector<std::string> ChartCalls() {
    return testsupport::TracedCalls({.driver = screen::Detect,
                                     .mode = 0,
                                     .directory = "E:\\BGI",
                                     .drives_dir = RASTERLAB_DRIVES_DIR},
                                    [] { pie::DrawPie(319, 239); });
}

TEST(DrawPie, DrawsTheOuterRingThenTheInnerDiscFromTheSharedBoundaries) {
    const auto calls = ChartCalls();
    EXPECT_THAT(
        testsupport::CallsNamed(calls, "Sector"),
        testing::ElementsAre("Sector(319,239,0,90,100,100)", "Sector(319,239,90,216,100,100)",
                             "Sector(319,239,216,360,100,100)", "Sector(319,239,0,36,80,80)",
                             "Sector(319,239,36,90,80,80)", "Sector(319,239,90,216,80,80)",
                             "Sector(319,239,216,270,80,80)", "Sector(319,239,270,360,80,80)"));
    // Thick outlines for the ring, thin ones for the disc, no colour set
    // before the sectors (the outlines are in the default White).
    const auto thick = std::find(calls.begin(), calls.end(), "SetLineStyle(0,1,3)");
    const auto thin = std::find(calls.begin(), calls.end(), "SetLineStyle(0,1,1)");
    const auto first_sector = std::find(calls.begin(), calls.end(), "Sector(319,239,0,90,100,100)");
    const auto first_inner = std::find(calls.begin(), calls.end(), "Sector(319,239,0,36,80,80)");
    ASSERT_NE(thick, calls.end());
    ASSERT_NE(thin, calls.end());
    EXPECT_LT(thick, first_sector);
    EXPECT_LT(first_sector, thin);
    EXPECT_LT(thin, first_inner);
    const auto first_colour = std::find_if(calls.begin(), calls.end(), [](const std::string& c) {
        return c.rfind("SetColor(", 0) == 0;
    });
    ASSERT_NE(first_colour, calls.end());
    EXPECT_EQ(*first_colour, "SetColor(0)");
    EXPECT_GT(first_colour, first_inner);
}

TEST(DrawPie, WritesEightLabelsWithTheirOwnValues) {
    // Share 3 twice; the band labels sum shares 5 + 1 and 4 + 2.
    EXPECT_THAT(testsupport::CallsNamed(ChartCalls(), "OutTextXY"),
                testing::ElementsAre(R"(OutTextXY(354,219,"10%"))", R"(OutTextXY(344,254,"15%"))",
                                     R"(OutTextXY(279,219,"35%"))", R"(OutTextXY(289,269,"15%"))",
                                     R"(OutTextXY(324,199,"25%"))", R"(OutTextXY(369,164,"35%"))",
                                     R"(OutTextXY(339,319,"30%"))", R"(OutTextXY(229,199,"35%"))"));
}

}  // namespace
