// Which routine call a step belongs to, found from the watched globals of
// two small routines driven by hand.

#include "step_attribution.hpp"

#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

namespace {

using screen::detail::StepAttribution;
using screen::detail::StepOwner;
using screen::detail::WatchRegistry;
using screen::watch::Real;

// Two routines in the manner of the line demo: each has its own end point
// input and current x, and both work in the shared Shared.
struct Globals {
    std::int16_t a_input = 0;
    std::int16_t a_x = 0;
    std::int16_t b_input = 0;
    std::int16_t b_x = 0;
    Real shared = 0;
};

class StepAttributionTest : public ::testing::Test {
  protected:
    StepAttributionTest() {
        registry.add({
            {.name = "A",
             .inputs = {{"AInput", g.a_input}},
             .working = {{"AX", g.a_x}, {"Shared", g.shared}},
             .ideal = {}},
            {.name = "B",
             .inputs = {{"BInput", g.b_input}},
             .working = {{"BX", g.b_x}, {"Shared", g.shared}},
             .ideal = {}},
        });
    }

    // Each step is attributed twice, from a sample and from the globals,
    // which must agree.
    StepOwner step(std::string_view call = "PutPixel") {
        registry.sample(sample);
        const StepOwner owner = attribution.next(call, sample);
        const StepOwner read = from_globals.next_from_globals(call);
        EXPECT_EQ(read.routine, owner.routine);
        EXPECT_EQ(read.call, owner.call);
        EXPECT_EQ(read.starts_call, owner.starts_call);
        return owner;
    }

    Globals g;
    WatchRegistry registry;
    StepAttribution attribution{registry};
    StepAttribution from_globals{registry};
    std::vector<Real> sample;
};

TEST_F(StepAttributionTest, SharedGlobalsAreWatchedOnceAndDecideNothing) {
    ASSERT_EQ(registry.values().size(), 5U);
    EXPECT_EQ(registry.routines()[0].own, std::vector<std::size_t>{1});
    EXPECT_EQ(registry.routines()[1].own, std::vector<std::size_t>{4});
    EXPECT_FALSE(step("ClearDevice").owned());
    g.shared = 7;
    EXPECT_FALSE(step().owned()) << "only Shared changed";
}

TEST_F(StepAttributionTest, CallsBeginWithNewInputsOrAfterOtherSteps) {
    EXPECT_FALSE(step("ClearDevice").owned());
    g.a_input = 5;
    g.a_x = 1;
    const auto first = step();
    EXPECT_EQ(first.routine, 0);
    EXPECT_EQ(first.call, 1);
    EXPECT_TRUE(first.starts_call);
    // A repeated PutPixel with nothing changed stays with A's call.
    const auto repeat = step();
    EXPECT_EQ(repeat.routine, 0);
    EXPECT_FALSE(repeat.starts_call);
    g.a_x = 2;
    EXPECT_FALSE(step().starts_call);
    // New end point: A's second call.
    g.a_input = 6;
    g.a_x = 1;
    const auto second = step();
    EXPECT_EQ(second.call, 2);
    EXPECT_TRUE(second.starts_call);
    // A caption belongs to no routine.
    EXPECT_FALSE(step("Write").owned());
    // B draws; then A again with unchanged inputs is still a new call,
    // since B's steps came in between.
    g.b_x = 3;
    const auto b = step();
    EXPECT_EQ(b.routine, 1);
    EXPECT_EQ(b.call, 1);
    g.a_x = 9;
    const auto third = step();
    EXPECT_EQ(third.routine, 0);
    EXPECT_EQ(third.call, 3);
    EXPECT_TRUE(third.starts_call);
}

TEST_F(StepAttributionTest, WhenBothChangeTheRoutineJustStartedTakesTheStep) {
    // A leaves its x changed after its last PutPixel, as ParamCircle leaves
    // Angle; B's first PutPixel then sees both changed, and is B's.
    step("ClearDevice");
    g.a_x = 1;
    EXPECT_EQ(step().routine, 0);
    g.a_x = 2;
    g.b_x = 1;
    const auto b = step();
    EXPECT_EQ(b.routine, 1);
    EXPECT_TRUE(b.starts_call);
    step("Line");
    g.a_x = 3;
    g.b_x = 2;
    EXPECT_EQ(step().routine, 0) << "no routine ran before: the first declared";
}

TEST_F(StepAttributionTest, OnlyTheCallsARoutineDrawsWithAreItsSteps) {
    // The DDA's point moves on after its last pixel; the caption written
    // next is not a step of the DDA.
    step("ClearDevice");
    g.a_x = 1;
    EXPECT_EQ(step().routine, 0);
    g.a_x = 2;
    EXPECT_FALSE(step("Write").owned());
    EXPECT_FALSE(step("Write").owned());
}

}  // namespace
