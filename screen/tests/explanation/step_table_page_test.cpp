// The watched values kept per step, and the lab sheet the table view shows
// of one routine call: its rows, pages and figures.

#include "step_table_page.hpp"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <vector>

#include "shape_comparison.hpp"

namespace {

using screen::detail::PlottedPixel;
using screen::detail::SegmentShape;
using screen::detail::WatchLog;
using screen::detail::WatchRegistry;
using screen::watch::Real;

class TablePageTest : public ::testing::Test {
  protected:
    TablePageTest() {
        // Inputs come first, then working values, which fixes the index of each logged value: 0 is
        // StepX1, 1 is StepX, 2 is Slope. values() below has to keep to that order.
        registry.add({{.name = "StepLine",
                       .inputs = {{"StepX1", x1}},
                       .working = {{"StepX", x}, {"Slope", slope}},
                       .ideal = {}}});
        // StepLine's (120,50) to (122,5) as steps 10 to 12, a caption as
        // step 13 (not kept), then a second call as steps 14 and 15.
        const SegmentShape first{120, 50, 122, 5};
        // The steps are given their values outright instead of sampling the members below, so the
        // tests can state a whole call without running a routine.
        log.add(10, {.routine = 0, .call = 1, .starts_call = true}, PlottedPixel{120, 50, 15},
                values(120, 120, -22.5), first);
        log.add(11, {.routine = 0, .call = 1}, PlottedPixel{121, 28, 15}, values(120, 121, -22.5),
                first);
        log.add(12, {.routine = 0, .call = 1}, PlottedPixel{122, 5, 15}, values(120, 122, -22.5),
                first);
        log.add(13, {}, std::nullopt, {}, {});
        const SegmentShape second{140, 50, 141, 50};
        log.add(14, {.routine = 0, .call = 2, .starts_call = true}, PlottedPixel{140, 50, 15},
                values(140, 140, 0), second);
        log.add(15, {.routine = 0, .call = 2}, PlottedPixel{141, 50, 15}, values(140, 141, 0),
                second);
    }

    static std::vector<Real> values(Real input, Real step_x, Real step_slope) {
        return {input, step_x, step_slope};
    }

    std::int16_t x1 = 0;
    std::int16_t x = 0;
    Real slope = 0;
    WatchRegistry registry;
    WatchLog log;
};

TEST_F(TablePageTest, LogKeepsTheStepsOfRoutineCallsAndTellsCallsApart) {
    // Six steps were added and the caption is not among those kept.
    EXPECT_EQ(log.size(), 5U);
    EXPECT_FALSE(log.at(13));
    ASSERT_TRUE(log.at(11));
    EXPECT_EQ(log.at(11)->values[1], 121);
    // Any step of a call finds the whole call: 11 gives steps 10 to 12, and 15 gives 14 and 15.
    EXPECT_EQ(log.call_of(11).size(), 3U);
    EXPECT_EQ(log.call_of(15).size(), 2U);
    EXPECT_EQ(log.call_of(15).front().step, 14U);
    // This cuts call 1 in the middle. Step 12 stays, and its call must still be found although the
    // step that started it is gone.
    log.drop_before(12);
    EXPECT_FALSE(log.at(11));
    EXPECT_EQ(log.call_of(12).size(), 1U);
    EXPECT_EQ(log.at(15)->values[1], 141) << "values move with their steps";
    EXPECT_EQ(screen::detail::DescribeShape(log.shape_of(14)), "(140,50) to (141,50)");
}

TEST_F(TablePageTest, PageListsTheCallWithTheShownStepAndItsFiguresSoFar) {
    // Step 11 is the shown one, with room for 10 rows and no paging away from it.
    const auto page = screen::detail::BuildTablePage(registry, log, 11, 10, 0);
    EXPECT_EQ(page.title, "StepLine call 1: (120,50) to (122,5)");
    // The slope stays the same through the call: written once, no column.
    EXPECT_EQ(page.inputs, (std::vector<std::string>{"StepX1=120", "Slope=-22.5"}));
    // A column is as wide as the wider of its name and its values: x takes 3 for 120, y takes 2
    // for 50, StepX takes 5 for its own name.
    EXPECT_EQ(page.header, "step   x  y  c StepX");
    ASSERT_EQ(page.rows.size(), 3U);
    EXPECT_EQ(page.rows[1], "  11 121 28 15   121");
    EXPECT_EQ(page.shown_row, 1);
    EXPECT_EQ(page.pages, 1);
    EXPECT_EQ(page.row_steps, (std::vector<std::uint64_t>{10, 11, 12}));
    EXPECT_EQ(page.first_step, 10U);
    // The rows reach to the end of the call at step 12, while the figures below stop at the shown
    // step.
    EXPECT_EQ(page.last_step, 12U);
    // Two of the three dots drawn so far: one gap.
    EXPECT_EQ(page.counts,
              (std::vector<std::string>{"drawn 2", "distinct 2", "gaps 1", "drawn more than once 0",
                                        "on a pixel this call set 0", "on a pixel already lit 0"}));
    // (120,50) is an end point, at distance 0, and (121,28) lies 1/sqrt(2029) = 0.0222 away. The
    // mean over the two is 0.0111.
    EXPECT_EQ(page.distances,
              (std::vector<std::string>{"distance from the ideal shape",
                                        "in pixel widths:", "largest 0.022", "mean 0.011"}));
    // The input StepX1 is left out here; only the call and its working values are listed.
    EXPECT_EQ(screen::detail::InfoValues(registry, *log.at(11)),
              (std::vector<std::string>{"StepLine#1", "StepX=121", "Slope=-22.5"}));
    // Enough digits to tell ParamCircle's last angle from its limit.
    log.add(16, {.routine = 0, .call = 3, .starts_call = true}, std::nullopt,
            values(0, 0, 251.1999999999165), {});
    EXPECT_EQ(screen::detail::InfoValues(registry, *log.at(16)).back(), "Slope=251.1999999999");
}

TEST_F(TablePageTest, PagesFollowTheShownStepAndMoveOnRequest) {
    // Two rows to a page split the three steps into 10 and 11, then 12. Pages count from 0, so
    // step 12 is row 0 of page 1.
    const auto last = screen::detail::BuildTablePage(registry, log, 12, 2, 0);
    EXPECT_EQ(last.pages, 2);
    EXPECT_EQ(last.page, 1);
    ASSERT_EQ(last.rows.size(), 1U);
    EXPECT_EQ(last.shown_row, 0);
    // The last argument moves relative to the page holding the shown step, which home_page still
    // names after the move.
    const auto back = screen::detail::BuildTablePage(registry, log, 12, 2, -1);
    EXPECT_EQ(back.page, 0);
    EXPECT_EQ(back.home_page, 1);
    EXPECT_EQ(back.shown_row, -1) << "the shown step is on the other page";
    // Moving further back than there are pages stops at the first one.
    EXPECT_EQ(screen::detail::BuildTablePage(registry, log, 12, 2, -5).page, 0);
    EXPECT_EQ(screen::detail::BuildTablePage(registry, log, 13, 2, 0).pages, 0) << "a caption";
}

TEST(WrapItems, FillsLinesUpToTheWidth) {
    const std::vector<std::string> items{"StepLine#1", "StepX=121", "Slope=-22.5",
                                         "a-very-long-item"};
    // "StepLine#1 StepX=121" is 10 + 1 + 9 = 20 characters and just fits. Slope=-22.5 and the long
    // item would need 11 + 1 + 16 = 28, so they part.
    EXPECT_EQ(
        screen::detail::WrapItems(items, 20),
        (std::vector<std::string>{"StepLine#1 StepX=121", "Slope=-22.5", "a-very-long-item"}));
    // Slope=-22.5 has 11 characters and is wider than the line; such an item gets a line to itself
    // and is not split.
    EXPECT_EQ(
        screen::detail::WrapItems(items, 10),
        (std::vector<std::string>{"StepLine#1", "StepX=121", "Slope=-22.5", "a-very-long-item"}));
    EXPECT_TRUE(screen::detail::WrapItems({}, 10).empty());
}

TEST(WatchLog, DropsTheOldestQuarterPastItsLimit) {
    WatchLog log(4096);
    const std::vector<Real> values{1, 2, 3};
    for (std::uint64_t step = 1; step <= 200; ++step) {
        log.add(step, {.routine = 0, .call = 1, .starts_call = step == 1}, PlottedPixel{0, 0, 15},
                values, {});
        // Checked after every add, so room has to be made within the add that would pass the
        // limit. The values alone come to 200 * 3 * 8 = 4800 bytes, so some steps must go.
        ASSERT_LE(log.bytes(), 4096U);
    }
    EXPECT_TRUE(log.at(200));
    EXPECT_FALSE(log.at(1));
    EXPECT_EQ(log.at(200)->values[2], 3);
}

// Values live in chunks that drops free whole: every kept step still reads
// its own values, a step with more values than a chunk holds among them.
TEST(WatchLog, KeptStepsReadTheirOwnValuesAcrossDrops) {
    WatchLog log(8192);
    // Each value is its step's own number, so reading another step's storage shows at once. Every
    // fiftieth step has 40 values in place of 3, which also makes the lengths differ.
    const auto values_of = [](std::uint64_t step) {
        return std::vector<Real>(step % 50 == 0 ? 40 : 3, static_cast<Real>(step));
    };
    for (std::uint64_t step = 1; step <= 1000; ++step) {
        const auto values = values_of(step);
        log.add(step, {.routine = 0, .call = 1, .starts_call = step == 1}, PlottedPixel{0, 0, 15},
                values, {});
    }
    // Without a drop the loop below would show nothing about storage that has been freed, so the
    // test stops here if step 1 is still kept.
    ASSERT_FALSE(log.at(1));
    std::size_t kept = 0;
    for (std::uint64_t step = 1; step <= 1000; ++step) {
        if (const auto entry = log.at(step)) {
            ++kept;
            const auto expected = values_of(step);
            EXPECT_TRUE(std::equal(entry->values.begin(), entry->values.end(), expected.begin(),
                                   expected.end()))
                << "step " << step;
        }
    }
    // The steps found one by one must add up to the log's own count, or it would be holding
    // entries that no lookup reaches.
    EXPECT_EQ(kept, log.size());
    EXPECT_LE(log.bytes(), 8192U);
}

}  // namespace
