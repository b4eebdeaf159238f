// The pace: unlimited, so many calls a second, paused with single steps.

#include "pace.hpp"

#include <gtest/gtest.h>

#include <chrono>

namespace {

using screen::detail::Pace;
using namespace std::chrono_literals;

TEST(PaceTest, UnlimitedNeverHolds) {
    Pace pace;
    const auto now = Pace::Clock::now();
    for (int k = 0; k < 1000; ++k) {
        EXPECT_FALSE(pace.hold(now).has_value());
    }
}

TEST(PaceTest, ALimitedPaceLetsOneCallThroughPerInterval) {
    Pace pace(10);  // 100 ms a call
    const auto start = Pace::Clock::now();
    EXPECT_FALSE(pace.hold(start).has_value());
    const auto wait = pace.hold(start);
    ASSERT_TRUE(wait.has_value());
    EXPECT_GT(*wait, 90ms);
    EXPECT_LE(*wait, 100ms);
    EXPECT_TRUE(pace.hold(start + 50ms).has_value());
    EXPECT_FALSE(pace.hold(start + 100ms).has_value());
    // Due times add up exactly: ten calls in a second, however late each asks.
    int through = 2;
    for (auto t = start + 101ms; t < start + 1s; t += 7ms) {
        through += pace.hold(t).has_value() ? 0 : 1;
    }
    EXPECT_EQ(through, 10);
}

TEST(PaceTest, AProgramFarBehindDoesNotCatchUpInABurst) {
    Pace pace(1000);
    const auto start = Pace::Clock::now();
    EXPECT_FALSE(pace.hold(start).has_value());
    EXPECT_FALSE(pace.hold(start + 5s).has_value());
    EXPECT_TRUE(pace.hold(start + 5s).has_value());
}

TEST(PaceTest, PausedHoldsUntilAStepIsGranted) {
    Pace pace(100);
    const auto now = Pace::Clock::now();
    pace.pause();
    EXPECT_EQ(pace.hold(now), Pace::Forever);
    pace.grant_step();
    EXPECT_FALSE(pace.hold(now).has_value());
    EXPECT_EQ(pace.hold(now), Pace::Forever);
    pace.toggle_pause(now);
    EXPECT_FALSE(pace.paused());
    EXPECT_FALSE(pace.hold(now).has_value());
}

TEST(PaceTest, SlowerAndFasterHalveAndDoubleWithinBounds) {
    Pace pace;
    pace.slower();
    EXPECT_EQ(pace.calls_per_second(), Pace::FirstLimited);
    pace.faster();
    EXPECT_EQ(pace.calls_per_second(), 2 * Pace::FirstLimited);
    Pace slow(0.5);
    slow.slower();
    slow.slower();
    EXPECT_EQ(slow.calls_per_second(), Pace::Slowest);
    Pace fast(Pace::Fastest);
    fast.faster();
    EXPECT_TRUE(fast.unlimited());
    Pace nothing(0);
    EXPECT_TRUE(nothing.unlimited());
}

}  // namespace
