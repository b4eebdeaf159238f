// The drawing timeline: every earlier picture comes back exactly, within
// its memory limit, and observers see each step as it is recorded.

#include "timeline.hpp"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <optional>
#include <random>
#include <string>
#include <string_view>
#include <vector>

namespace {

using screen::detail::Framebuffer;
using screen::detail::Palette;
using screen::detail::PixelChange;
using screen::detail::PlottedPixel;
using screen::detail::Rgb;
using screen::detail::StepNumber;
using screen::detail::Timeline;
using screen::detail::TraceText;

struct Picture {
    Framebuffer fb;
    Palette palette;
};

Palette SomePalette() {
    Palette palette{};
    for (std::size_t i = 0; i < palette.size(); ++i) {
        palette[i] = Rgb{static_cast<std::uint8_t>(i * 16), 0, static_cast<std::uint8_t>(255 - i)};
    }
    return palette;
}

// A program's worth of drawing calls on a small screen, with a snapshot of
// the picture after each: single pixels (some off the screen, some not
// changing anything), blocks as a Line or Sector paints them, clearing, and
// a background colour change.
class DrawingRun {
  public:
    explicit DrawingRun(std::size_t limit = Timeline::DefaultHistoryLimit)
        : timeline(limit), fb(37, 23), palette(SomePalette()) {
        timeline.reset(fb, palette);
        pictures.push_back({fb, palette});
    }

    void pixel(int x, int y, int colour) {
        fb.set(x, y, static_cast<std::uint8_t>(colour & 15));
        timeline.put_pixel(static_cast<std::int16_t>(x), static_cast<std::int16_t>(y),
                           static_cast<std::uint8_t>(colour));
        drawn("PutPixel", PlottedPixel{x, y, colour});
    }

    void block(int x, int y, int w, int h, int colour) {
        timeline.begin_call("Line", {x, y, x + w, y + h});
        for (int j = y; j < y + h; ++j) {
            for (int i = x; i < x + w; ++i) {
                fb.set(i, j, static_cast<std::uint8_t>(colour));
            }
        }
        timeline.end_call(fb, palette);
        drawn("Line");
    }

    void clear() {
        timeline.mark_picture_start();
        timeline.begin_call("ClearDevice", {});
        fb.fill(0);
        timeline.end_call(fb, palette);
        picture_starts.back() = pictures.size();
        drawn("ClearDevice");
    }

    void background(std::uint8_t colour) {
        timeline.begin_call("SetBkColor", {colour});
        palette[0] = SomePalette()[colour];
        timeline.end_call(fb, palette);
        drawn("SetBkColor");
    }

    void random_calls(int count, unsigned seed) {
        std::mt19937 random(seed);
        for (int k = 0; k < count; ++k) {
            const auto r = random();
            const int x = static_cast<int>(r % 41) - 2;
            const int y = static_cast<int>((r >> 8U) % 27) - 2;
            const int colour = static_cast<int>((r >> 16U) % 20);
            switch ((r >> 24U) % 10) {
                case 0:
                    block(x, y, 5, 3, colour & 15);
                    break;
                case 1:
                    background(static_cast<std::uint8_t>(colour & 15));
                    break;
                case 2:
                    if ((r & 3U) == 0) {
                        clear();
                        break;
                    }
                    [[fallthrough]];
                default:
                    pixel(x, y, colour);
            }
        }
    }

    Timeline timeline;
    Framebuffer fb;
    Palette palette;
    // Of step k at k: the picture after it, its call, the step that began
    // its picture.
    std::vector<Picture> pictures;
    std::vector<std::string_view> names{""};
    std::vector<std::optional<PlottedPixel>> plotted{std::nullopt};
    std::vector<StepNumber> picture_starts{1, 1};

  private:
    void drawn(std::string_view name, std::optional<PlottedPixel> pixel = std::nullopt) {
        pictures.push_back({fb, palette});
        names.push_back(name);
        plotted.push_back(pixel);
        picture_starts.push_back(picture_starts.back());
    }
};

void ExpectSamePicture(const Framebuffer& fb, const Palette& palette, const Picture& want,
                       StepNumber step) {
    EXPECT_TRUE(std::equal(fb.pixels().begin(), fb.pixels().end(), want.fb.pixels().begin(),
                           want.fb.pixels().end()))
        << "pixels after step " << step;
    EXPECT_EQ(palette, want.palette) << "palette after step " << step;
}

TEST(TimelineTest, EveryEarlierPictureIsRebuiltExactly) {
    DrawingRun run;
    run.random_calls(600, 7);
    const auto& timeline = run.timeline;
    ASSERT_EQ(timeline.last_step(), 600U);
    ExpectSamePicture(timeline.latest(), timeline.latest_palette(), run.pictures.back(), 600);

    // At once, from the latest picture.
    for (StepNumber step : {StepNumber{0}, StepNumber{1}, StepNumber{299}, StepNumber{599}}) {
        Framebuffer fb;
        Palette palette{};
        timeline.picture_after(step, fb, palette);
        ExpectSamePicture(fb, palette, run.pictures[step], step);
    }
    // Walking back one step at a time and forward again.
    Framebuffer fb = timeline.latest();
    Palette palette = timeline.latest_palette();
    for (StepNumber step = 600; step > 0; --step) {
        timeline.undo(step, fb, palette);
        ExpectSamePicture(fb, palette, run.pictures[step - 1], step - 1);
    }
    for (StepNumber step = 1; step <= 600; ++step) {
        timeline.redo(step, fb, palette);
        ExpectSamePicture(fb, palette, run.pictures[step], step);
    }
}

// Kept in many chunks, the oldest dropped: stepping back one step at a time
// and forward again crosses from chunk to chunk, and every step kept is
// its own call, begins its own picture and comes back as drawn live.
TEST(TimelineTest, SteppingThroughManyChunksShowsEveryPictureDrawnLive) {
    DrawingRun run(std::size_t{16} << 10U);
    run.random_calls(3000, 5);
    // Clearing a full screen does not fit beside the full block before it:
    // the picture begins with a chunk's first step.
    run.block(0, 0, 37, 23, 5);
    run.clear();
    run.pixel(1, 1, 15);
    run.pixel(2, 1, 15);
    const auto& t = run.timeline;
    ASSERT_GT(t.dropped_steps(), 0U);
    ASSERT_EQ(t.last_step(), 3004U);
    for (StepNumber step = t.first_step(); step <= t.last_step(); ++step) {
        EXPECT_EQ(t.name(step), run.names[step]) << "step " << step;
        EXPECT_EQ(t.plotted(step), run.plotted[step]) << "step " << step;
        EXPECT_EQ(t.picture_start(step), std::max(run.picture_starts[step], t.first_step()))
            << "step " << step;
    }
    Framebuffer fb = t.latest();
    Palette palette = t.latest_palette();
    for (StepNumber step = t.last_step(); step >= t.first_step(); --step) {
        t.undo(step, fb, palette);
        ExpectSamePicture(fb, palette, run.pictures[step - 1], step - 1);
    }
    for (StepNumber step = t.first_step(); step <= t.last_step(); ++step) {
        t.redo(step, fb, palette);
        ExpectSamePicture(fb, palette, run.pictures[step], step);
    }
    for (StepNumber step = t.first_step() - 1; step <= t.last_step(); step += 97) {
        t.picture_after(step, fb, palette);
        ExpectSamePicture(fb, palette, run.pictures[step], step);
    }
}

TEST(TimelineTest, StepsKeepTheirCallsAndPixels) {
    DrawingRun run;
    run.pixel(3, 4, 0x1F);  // colour as called; the pixel takes its low four bits
    run.pixel(3, 4, 15);    // changes nothing, still the pixel the call set
    run.pixel(-1, 4, 2);    // off the screen
    std::string text = "10%";
    run.timeline.begin_call("OutTextXY", {std::int64_t{5}, std::int64_t{6}, TraceText{text}});
    text = "xx";  // the caller's buffer is gone; the step kept its copy
    run.timeline.end_call(run.fb, run.palette);
    const auto& t = run.timeline;

    EXPECT_EQ(t.call(1), "PutPixel(3,4,31)");
    EXPECT_EQ(t.plotted(1), (PlottedPixel{3, 4, 31}));
    EXPECT_EQ(t.changes(1), (std::vector<PixelChange>{{3, 4, 0, 15}}));
    EXPECT_EQ(t.changes(2), (std::vector<PixelChange>{{3, 4, 15, 15}}));
    EXPECT_TRUE(t.changes(3).empty());
    EXPECT_EQ(t.plotted(3), (PlottedPixel{-1, 4, 2}));
    EXPECT_EQ(t.call(4), "OutTextXY(5,6,\"10%\")");
    EXPECT_EQ(t.name(4), "OutTextXY");
    EXPECT_FALSE(t.plotted(4).has_value());
}

TEST(TimelineTest, PicturesStartAtClearingAndAfterEachWait) {
    DrawingRun run;
    run.pixel(1, 1, 15);  // 1: the first picture
    run.pixel(2, 1, 15);
    run.timeline.mark_wait();
    run.pixel(3, 1, 15);  // 3: after the wait
    run.pixel(4, 1, 15);
    run.clear();  // 5
    run.pixel(5, 1, 15);
    const auto& t = run.timeline;
    EXPECT_TRUE(t.waited_after(2));
    EXPECT_FALSE(t.waited_after(3));
    EXPECT_EQ(t.picture_start(2), 1U);
    EXPECT_EQ(t.picture_start(4), 3U);
    EXPECT_EQ(t.picture_start(6), 5U);
}

TEST(TimelineTest, PastItsLimitTheOldestHistoryGoesAndTheRestStillRebuilds) {
    constexpr std::size_t Limit = std::size_t{16} * 1024;
    DrawingRun run(Limit);
    run.random_calls(3000, 11);
    const auto& t = run.timeline;
    EXPECT_EQ(t.last_step(), 3000U);
    EXPECT_GT(t.dropped_steps(), 0U);
    EXPECT_EQ(t.first_step(), t.dropped_steps() + 1);
    EXPECT_LE(t.history_bytes(), Limit);
    ExpectSamePicture(t.latest(), t.latest_palette(), run.pictures.back(), 3000);
    for (StepNumber step : {t.first_step() - 1, t.first_step() + 10, StepNumber{2999}}) {
        Framebuffer fb;
        Palette palette{};
        t.picture_after(step, fb, palette);
        ExpectSamePicture(fb, palette, run.pictures[step], step);
        if (step >= t.first_step()) {
            EXPECT_FALSE(t.call(step).empty());
        }
    }
}

// The history is kept in chunks and the oldest are dropped whole: of
// PutPixel steps, which all take the same room, every drop takes the same
// number of steps, a small part of what is kept, and the history never
// holds more than its limit.
TEST(TimelineTest, DroppingTakesWholeChunksAndStaysWithinTheLimit) {
    constexpr std::size_t Limit = std::size_t{256} << 10U;
    Timeline timeline(Limit);
    Framebuffer fb(64, 64);
    timeline.reset(fb, Palette{});
    std::vector<StepNumber> drops;
    StepNumber dropped = 0;
    testing::internal::CaptureStderr();
    for (int k = 0; k < 100'000; ++k) {
        timeline.put_pixel(static_cast<std::int16_t>(k % 64),
                           static_cast<std::int16_t>(k / 64 % 64),
                           static_cast<std::uint8_t>(k % 16));
        ASSERT_LE(timeline.history_bytes(), Limit) << "step " << k + 1;
        if (timeline.dropped_steps() != dropped) {
            drops.push_back(timeline.dropped_steps() - dropped);
            dropped = timeline.dropped_steps();
        }
    }
    EXPECT_THAT(testing::internal::GetCapturedStderr(),
                testing::HasSubstr("history is over its 0.25 MiB"));
    ASSERT_GT(drops.size(), 10U);
    for (const StepNumber drop : drops) {
        EXPECT_EQ(drop, drops.front());
    }
    const StepNumber kept = timeline.last_step() - timeline.dropped_steps();
    EXPECT_LE(drops.front() * 16, kept);
    EXPECT_GE(timeline.history_bytes(), Limit - Limit / 16) << "the history stays near its limit";
}

// A call whose pixels do not fit beside the steps before it (here 800
// pixels after 300 PutPixels) moves to a chunk of its own, texts and all;
// one larger than the whole limit is kept alone, as the latest step always
// is.
TEST(TimelineTest, ACallIsKeptWholeHoweverLarge) {
    constexpr std::size_t Limit = std::size_t{64} << 10U;
    DrawingRun run(Limit);
    for (int k = 0; k < 300; ++k) {
        run.pixel(k % 37, k % 23, k % 16);
    }
    run.timeline.begin_call("OutTextXY", {std::int64_t{5}, std::int64_t{6}, TraceText{"caption"}});
    for (int y = 0; y < run.fb.height(); ++y) {
        for (int x = 0; x < run.fb.width(); ++x) {
            run.fb.set(x, y, static_cast<std::uint8_t>((x + y) % 16));
        }
    }
    run.timeline.end_call(run.fb, run.palette);
    run.pictures.push_back({run.fb, run.palette});
    const auto& t = run.timeline;
    EXPECT_EQ(t.call(301), "OutTextXY(5,6,\"caption\")");
    EXPECT_EQ(t.change_count(301), 800U);
    for (StepNumber step : {t.first_step() - 1, StepNumber{300}}) {
        Framebuffer fb;
        Palette palette{};
        t.picture_after(step, fb, palette);
        ExpectSamePicture(fb, palette, run.pictures[step], step);
    }

    // On a screen whose clearing alone takes more than the limit.
    Timeline small(std::size_t{16} << 10U);
    Framebuffer screen(100, 100);
    screen.fill(9);
    small.reset(screen, Palette{});
    small.put_pixel(1, 1, 2);
    testing::internal::CaptureStderr();
    small.begin_call("ClearDevice", {});
    screen.fill(0);
    small.end_call(screen, Palette{});
    static_cast<void>(testing::internal::GetCapturedStderr());
    EXPECT_EQ(small.first_step(), 2U);
    EXPECT_EQ(small.last_step(), 2U);
    Framebuffer before;
    Palette palette{};
    small.picture_after(1, before, palette);
    EXPECT_EQ(before.at(50, 50), 9);
}

TEST(TimelineTest, AScreenTooLargeToPackIsNotRecorded) {
    Timeline timeline;
    timeline.reset(Framebuffer(4097, 4097), Palette{});
    EXPECT_FALSE(timeline.recording());
    timeline.put_pixel(1, 1, 15);
    EXPECT_EQ(timeline.last_step(), 0U);
}

}  // namespace
