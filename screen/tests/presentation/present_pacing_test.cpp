// When frames may be shown: the display's refresh, thirty a second while
// the program draws, on the beat, and never more than half a processor.
// Also the changed rows as the bands a backend uploads.

#include "present_pacing.hpp"

#include <gtest/gtest.h>

#include <chrono>
#include <cstdint>
#include <string>
#include <vector>

#include "changed_bands.hpp"

namespace {

using screen::detail::ChangedBands;
using screen::detail::PresentPacing;
using screen::detail::RowBand;
using namespace std::chrono_literals;
using Clock = PresentPacing::Clock;

constexpr Clock::time_point Start = Clock::time_point{} + 1h;

TEST(PresentPacing, TheRefreshRateSpacesFramesAndTheDrawingAtMostThirtyASecond) {
    struct Case {
        int refresh;  // as the backend tells it
        bool drawing;
        Clock::duration apart;
    };
    const Case cases[] = {
        {0, false, 16'666'666ns},     // unknown: 60 a second
        {0, true, 33'334us},          // thirty a second while drawing
        {75, false, 13'333'333ns},    // the display's own
        {144, true, 33'334us},        // a fast display: still thirty
        {24, true, 41'666'666ns},     // a slow one: slower still
        {5, false, 16'666'666ns},     // not believable: unknown
        {9999, false, 16'666'666ns},  // nor this
    };
    for (const Case& c : cases) {
        PresentPacing pacing;
        pacing.set_refresh_rate(c.refresh);
        pacing.presented(Start, c.drawing, 0ms);
        EXPECT_EQ(pacing.next(c.drawing), Start + c.apart) << c.refresh << " Hz";
        EXPECT_FALSE(pacing.due(Start + c.apart - 1ns, c.drawing));
        EXPECT_TRUE(pacing.due(Start + c.apart, c.drawing));
    }
}

TEST(PresentPacing, AFrameShownLateDoesNotPutOffTheOnesAfterIt) {
    PresentPacing pacing;
    const auto beat = PresentPacing::DrawingInterval;
    pacing.presented(Start, true, 0ms);
    // A millisecond late (a wait rounded up, a busy machine): the beat holds.
    pacing.presented(Start + beat + 1ms, true, 0ms);
    EXPECT_EQ(pacing.next(true), Start + 2 * beat);
    // Over a beat late: it starts afresh from then.
    const auto late = Start + 4 * beat;
    pacing.presented(late, true, 0ms);
    EXPECT_EQ(pacing.next(true), late + beat);
    // A frame shown early (the program waits for a key: now) starts afresh too.
    pacing.presented(late + 5ms, false, 0ms);
    EXPECT_EQ(pacing.next(true), late + 5ms + beat);
}

TEST(PresentPacing, FramesTakeAtMostHalfAProcessorCountedOverAllThreads) {
    PresentPacing pacing;
    // A renderer that spends 40 ms of processor time a frame over its
    // threads, however quickly each frame is done: 80 ms between frames.
    auto now = Start;
    for (int frame = 0; frame < 40; ++frame) {
        pacing.presented(now, true, 40ms);
        now += 100ms;
    }
    pacing.presented(now, true, 40ms);
    const std::chrono::duration<double, std::milli> apart = pacing.next(true) - now;
    EXPECT_NEAR(apart.count(), 80, 0.5);
    // One slow frame (the first, with its shaders) holds the next back a
    // little, not for four times its cost.
    PresentPacing fresh;
    fresh.presented(Start, true, 200ms);
    EXPECT_LE(fresh.next(true) - Start, 100ms);
    EXPECT_GE(fresh.next(true) - Start, PresentPacing::DrawingInterval);
}

std::string Bands(const std::string& rows, int join_gap, std::size_t most) {
    std::vector<std::uint8_t> changed;
    for (const char c : rows) {
        changed.push_back(c == '#' ? 1 : 0);
    }
    std::vector<RowBand> bands{{99, 99}};  // what was there goes
    ChangedBands(changed, join_gap, most, bands);
    std::string said;
    for (const RowBand& band : bands) {
        said += std::to_string(band.first) + "+" + std::to_string(band.count) + " ";
    }
    return said;
}

TEST(ChangedBands, RunsOfChangedRowsJoinedAcrossSmallGapsAndAtMostSoMany) {
    EXPECT_EQ(Bands("", 4, 8), "");
    EXPECT_EQ(Bands("......", 4, 8), "");
    EXPECT_EQ(Bands("######", 4, 8), "0+6 ");
    EXPECT_EQ(Bands("#.....#", 4, 8), "0+1 6+1 ");
    EXPECT_EQ(Bands("#...#", 4, 8), "0+5 ") << "a gap under four rows is uploaded with them";
    EXPECT_EQ(Bands("..##....#..", 1, 8), "2+2 8+1 ");
    EXPECT_EQ(Bands("#.#..#...#", 1, 2), "0+6 9+1 ") << "the smallest gaps go first";
    EXPECT_EQ(Bands("#.#.#", 1, 0), "0+5 ") << "always one band at least";
}

}  // namespace
