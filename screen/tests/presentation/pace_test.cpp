// The pace: unlimited, so many calls a second, paused with single steps.

#include "pace.hpp"

#include <gtest/gtest.h>

#include <chrono>
#include <optional>
#include <vector>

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

// Asked every 30 ms, a pace of 10 calls a second lets three calls through
// each 300 ms: a call due at 100 ms and let through at 120 ms makes the next
// due at 200 ms, not at 220.
TEST(PaceTest, DueTimesDoNotSlipWithCallsThatAskLate) {
    Pace pace(10);
    const auto start = Pace::Clock::time_point{} + 1h;
    int through = 0;
    for (auto t = start; t < start + 3s; t += 30ms) {
        through += pace.hold(t).has_value() ? 0 : 1;
    }
    EXPECT_EQ(through, 30);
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

// The wait a pace sets between two calls, on a clock of the test's own.
double IntervalNanoseconds(Pace& pace) {
    const auto now = Pace::Clock::time_point{} + 1h;
    EXPECT_FALSE(pace.hold(now).has_value()) << "the first call after a change goes at once";
    const auto wait = pace.hold(now);
    EXPECT_TRUE(wait.has_value());
    return static_cast<double>(std::chrono::nanoseconds(wait.value_or(Pace::Forever)).count());
}

// Each F6 (slower) and F7 (faster) from unlimited and from a speed set by
// RASTERLAB_SPEED: the rate it gives, and a call every 1/rate seconds then.
TEST(PaceTest, EachSlowerAndFasterStepHalvesOrDoublesTheRateItKeeps) {
    struct Walk {
        std::optional<double> start;
        bool faster;
        std::vector<double> rates;  // after each key; 0: unlimited
    };
    const std::vector<Walk> walks = {
        // From unlimited, F6 starts at 1024 calls a second and halves down
        // to a call every four seconds, which it keeps.
        {std::nullopt, false, {1024, 512, 256, 128, 64, 32, 16, 8, 4, 2, 1, 0.5, 0.25, 0.25}},
        // F7 doubles up to 2^20 calls a second; past that is unlimited,
        // which F7 keeps.
        {0.25, true, {0.5,   1,     2,      4,      8,      16,      32,   64,
                      128,   256,   512,    1024,   2048,   4096,    8192, 16384,
                      32768, 65536, 131072, 262144, 524288, 1048576, 0,    0}},
        {2500,
         false,
         {1250, 625, 312.5, 156.25, 78.125, 39.0625, 19.53125, 9.765625, 4.8828125, 2.44140625,
          1.220703125, 0.6103515625, 0.30517578125, 0.25}},
        {2500, true, {5000, 10000, 20000, 40000, 80000, 160000, 320000, 640000, 0}},
    };
    for (const Walk& walk : walks) {
        Pace pace(walk.start);
        for (const double rate : walk.rates) {
            SCOPED_TRACE(testing::Message()
                         << "from " << walk.start.value_or(0) << ", "
                         << (walk.faster ? "faster" : "slower") << " to " << rate);
            if (walk.faster) {
                pace.faster();
            } else {
                pace.slower();
            }
            if (rate == 0) {
                EXPECT_TRUE(pace.unlimited());
                EXPECT_FALSE(pace.hold(Pace::Clock::time_point{}).has_value());
                continue;
            }
            ASSERT_FALSE(pace.unlimited());
            EXPECT_EQ(pace.calls_per_second(), rate);
            EXPECT_NEAR(IntervalNanoseconds(pace), 1e9 / rate, 1);
        }
    }
}

}  // namespace
