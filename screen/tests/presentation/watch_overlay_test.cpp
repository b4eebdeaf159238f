// The watched routines' overlay: the ideal shape over the magnifier only,
// the table view on its key, and its paging.

#include "watch_overlay.hpp"

#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <cstdint>
#include <string>
#include <vector>

#include "presenter.hpp"

namespace {

// The presenter is handed the time with each event: any fixed moment will do.
constexpr auto Now = screen::detail::Presenter::Clock::time_point{} + std::chrono::hours(1);

using screen::detail::BitmapFont;
using screen::detail::CircleShape;
using screen::detail::Control;
using screen::detail::Framebuffer;
using screen::detail::InputEvent;
using screen::detail::PackRgba;
using screen::detail::Palette;
using screen::detail::PictureView;
using screen::detail::PlottedPixel;
using screen::detail::Presenter;
using screen::detail::Rgb;
using screen::detail::RgbaFrame;
using screen::detail::SegmentShape;
using screen::detail::Timeline;
using screen::detail::WatchLog;
using screen::detail::WatchOverlay;
using screen::detail::WatchRegistry;
using screen::watch::Real;

// Expected colour of the ideal shape. The tests count it across whole frames, so nothing else
// drawn there may share it; the fixture's value-initialised palette doesn't.
const auto orange = PackRgba(Rgb{0xFF, 0x8C, 0x00});

// Counts exact matches in a half-open rectangle: column x + width and row y + height are left out.
// The area must lie within the frame, since each pixel is read through at().
int CountColour(const RgbaFrame& frame, screen::detail::RgbaPixel colour,
                const screen::detail::FrameRect& area) {
    int count = 0;
    for (int y = area.y; y < area.y + area.height; ++y) {
        for (int x = area.x; x < area.x + area.width; ++x) {
            count += frame.at(x, y) == colour ? 1 : 0;
        }
    }
    return count;
}

TEST(IdealShape, RunsThroughThePixelCentresInsideTheLensOnly) {
    RgbaFrame frame(100, 100);
    // At 8 frame pixels to a screen pixel, the centre of pixel n lies at 8n + 4: 12 for pixel 1,
    // 44 for pixel 5. The area ends at 40, so the segment's far end falls outside and has to be
    // clipped.
    const PictureView view{.area = {0, 0, 40, 100}, .scale_x = 8, .scale_y = 8};
    // (1,1) to (5,1): the centres lie on frame row 12, from frame x 12 on;
    // the lens ends at x 40.
    DrawIdealShape(frame, view, SegmentShape{1, 1, 5, 1}, orange);
    EXPECT_EQ(frame.at(12, 12), orange);
    EXPECT_EQ(frame.at(39, 12), orange);
    EXPECT_NE(frame.at(40, 12), orange) << "outside the lens";
    EXPECT_NE(frame.at(20, 11), orange);
    EXPECT_NE(frame.at(20, 13), orange);
    // Columns 12 to 39 of a line one pixel thick make 28; a thicker line, or one that spills past
    // the lens, changes the count.
    EXPECT_EQ(CountColour(frame, orange, {0, 0, 100, 100}), 28);

    RgbaFrame ring(100, 100);
    const PictureView whole{.area = {0, 0, 100, 100}, .scale_x = 8, .scale_y = 8};
    // The radius scales with the picture: 3 pixels are 24 frame pixels, so from centre 44 the ring
    // passes x 68 on the right and y 20 at the top.
    DrawIdealShape(ring, whole, CircleShape{5, 5, 3}, orange);
    EXPECT_EQ(ring.at(68, 44), orange) << "3 pixels right of the centre (44,44)";
    EXPECT_EQ(ring.at(44, 20), orange) << "3 pixels above it";
    EXPECT_NE(ring.at(44, 44), orange);
}

constexpr int Width = 64;
constexpr int Height = 35;

// Each of the 256 glyphs is 8 rows of set bits, so any character, even a space, draws as a solid
// block.
BitmapFont BlockFont() {
    BitmapFont font;
    font.height = 8;
    font.rows.assign(std::size_t{256} * 8, 0xFF);
    return font;
}

class WatchOverlayTest : public ::testing::Test {
  protected:
    WatchOverlayTest() : fb(Width, Height) {
        // One input and one working variable; the values logged with each step follow this order,
        // StepX1 and then StepX. No ideal is registered, as the segment is handed to the log
        // directly.
        registry.add({{.name = "StepLine",
                       .inputs = {{"StepX1", step_x1}},
                       .working = {{"StepX", step_x}},
                       .ideal = {}}});
        timeline.reset(fb, palette);
        // A routine call that plots (20,15) and (21,15) of the segment
        // (20,15) to (30,20).
        const SegmentShape segment{20, 15, 30, 20};
        for (int step = 1; step <= 2; ++step) {
            // Steps count from 1, so step 1 plots column 20 and step 2 column 21.
            const int column = 19 + step;
            fb.set(column, 15, 14);
            // Each pixel goes into both the framebuffer and the timeline, so that the recorded
            // steps match the picture on screen.
            timeline.put_pixel(static_cast<std::int16_t>(column), 15, 14);
            const std::vector<Real> values{20, static_cast<Real>(column)};
            // The step number ties this entry to the timeline's step of the same number. Both
            // entries belong to call 1, and just the first starts it.
            log.add(static_cast<std::uint64_t>(step),
                    {.routine = 0, .call = 1, .starts_call = step == 1},
                    PlottedPixel{column, 15, 14}, values, segment);
        }
        presenter->watch_routines(&overlay);
        // Four frame pixels to each screen pixel: the tests find screen pixel (x, y) at frame (4x,
        // 4y).
        presenter->handle(InputEvent::resized(4 * Width, 4 * Height), Now);
    }

    std::int16_t step_x1 = 0;
    // Stays 0 throughout: the 21 the tests expect for StepX comes from the values logged with the
    // step.
    std::int16_t step_x = 0;
    WatchRegistry registry;
    WatchLog log;
    Timeline timeline;
    BitmapFont font = BlockFont();
    Framebuffer fb;
    Palette palette{};
    // Declared after the registry and log it is built from, and before the presenter, which is
    // given its address and so is destroyed first.
    WatchOverlay overlay{registry, log};
    std::unique_ptr<Presenter> presenter =
        std::make_unique<Presenter>(timeline, font, screen::detail::PresenterSettings{});
};

TEST_F(WatchOverlayTest, TheIdealShapeShowsUnderTheMagnifierAndNowhereElse) {
    const auto whole = presenter->picture_view().area;
    EXPECT_EQ(CountColour(presenter->render(fb, palette), orange, whole), 0);
    // The middle of screen pixel (21,15), at frame (86,62), so that the magnifier opens over the
    // plotted pixels.
    presenter->handle(InputEvent::pointer_at(4 * 21 + 2, 4 * 15 + 2), Now);
    presenter->handle(InputEvent::of(Control::Magnifier), Now);
    const auto lens = presenter->lens_view();
    ASSERT_TRUE(lens.has_value());
    const auto& frame = presenter->render(fb, palette);
    const int inside = CountColour(frame, orange, lens->area);
    EXPECT_GT(inside, 0);
    EXPECT_EQ(CountColour(frame, orange, whole), inside) << "orange only inside the lens";
    // The line leaves the centre of (20,15) towards (30,20).
    EXPECT_EQ(
        frame.at(static_cast<int>(lens->frame_x(20.5)), static_cast<int>(lens->frame_y(15.5))),
        orange);
}

TEST_F(WatchOverlayTest, F9ShowsTheTableBesideTheStepAndPagingKeysAreTakenOnlyThen) {
    const auto paper = PackRgba(Rgb{0x10, 0x10, 0x30});
    // With the table hidden the overlay declines the paging key and leaves it to others.
    EXPECT_FALSE(overlay.handle(Control::TablePageDown));
    EXPECT_TRUE(presenter->handle(InputEvent::of(Control::TableView), Now));
    EXPECT_TRUE(overlay.table_shown());
    const auto& frame = presenter->render(fb, palette);
    // The step, (21,15), is in the left half: the table takes the right.
    EXPECT_EQ(frame.at(frame.width() - 2, 1), paper) << "the table's paper";
    EXPECT_NE(frame.at(4 * 21 + 1, 4 * 15 + 1), paper) << "the step stays in sight";
    const auto table = presenter->text_view().table;
    ASSERT_TRUE(table.has_value());
    // Checked before the cast below, which would turn a negative row into a huge index.
    ASSERT_GE(table->page.shown_row, 0);
    EXPECT_EQ(table->page.row_steps.at(static_cast<std::size_t>(table->page.shown_row)), 2U);
    EXPECT_TRUE(overlay.handle(Control::TablePageDown));
    presenter->handle(InputEvent::of(Control::TableView), Now);
    EXPECT_FALSE(overlay.table_shown());
    EXPECT_FALSE(presenter->text_view().table.has_value());
    EXPECT_NE(presenter->render(fb, palette).at(frame.width() - 2, 1), paper);
}

// Rows of the info lines' paper up from the bottom, at the left edge.
int InfoRows(const RgbaFrame& frame) {
    const auto paper = PackRgba(Rgb{0x20, 0x20, 0x60});
    int rows = 0;
    // Stops at the first row of another colour, so the result is 0 without an info line, and at
    // most the frame's height.
    while (rows < frame.height() && frame.at(0, frame.height() - 1 - rows) == paper) {
        ++rows;
    }
    return rows;
}

TEST_F(WatchOverlayTest, TheInfoLineGetsLinesOfTheRoutinesValues) {
    presenter->handle(InputEvent::of(Control::InfoLine), Now);
    EXPECT_GT(InfoRows(presenter->render(fb, palette)), 0);
    // This narrow frame takes "StepLine#1" and "StepX=21" a line each,
    // above the status.
    const auto with_values = presenter->text_view().info;
    ASSERT_EQ(with_values.size(), 3U);
    EXPECT_EQ(with_values[0], "StepLine#1");
    EXPECT_EQ(with_values[1], "StepX=21");
    // A step of no routine call: the info line alone.
    fb.set(0, 0, 3);
    // This is step 3, which has no entry in the log, so the routine's lines must go.
    timeline.put_pixel(0, 0, 3);
    presenter->picture_changed();
    presenter->render(fb, palette);
    EXPECT_EQ(presenter->text_view().info.size(), 1U);
}

TEST_F(WatchOverlayTest, BesideThePictureTheTableIsCellsAndTheFrameHasNoText) {
    auto settings = screen::detail::PresenterSettings{};
    settings.text_beside = true;
    // The setting is passed at construction, so a new presenter replaces the fixture's and needs
    // the overlay and the window size again.
    presenter = std::make_unique<Presenter>(timeline, font, settings);
    presenter->watch_routines(&overlay);
    presenter->handle(InputEvent::resized(4 * Width, 4 * Height), Now);
    // Kept by value, so that later renders can't alter the picture compared against.
    const RgbaFrame bare = presenter->render(fb, palette);
    presenter->handle(InputEvent::of(Control::InfoLine), Now);
    presenter->handle(InputEvent::of(Control::TableView), Now);
    presenter->handle(InputEvent::of(Control::Help), Now);
    const RgbaFrame& frame = presenter->render(fb, palette);
    EXPECT_TRUE(std::equal(bare.pixels().begin(), bare.pixels().end(), frame.pixels().begin()))
        << "no info line, table or help drawn into the frame";

    const auto text = presenter->text_view();
    EXPECT_TRUE(text.info_shown && text.help_shown);
    ASSERT_EQ(text.info.size(), 2U) << "the routine's values, then the info line";
    EXPECT_EQ(text.info[0], "StepLine#1 StepX=21");
    EXPECT_FALSE(text.help.empty());
    ASSERT_TRUE(text.table);
    const auto& page = text.table->page;
    // The working variable gets a column; the input StepX1 doesn't.
    EXPECT_EQ(page.column_names, (std::vector<std::string>{"step", "x", "y", "c", "StepX"}));
    ASSERT_EQ(page.cells.size(), 2U);
    EXPECT_EQ(page.cells[1], (std::vector<std::string>{"2", "21", "15", "14", "21"}));
    EXPECT_EQ(page.shown_row, 1) << "the step shown is the last";
    // Back from step 2 to step 1, which is row 0 of the table.
    presenter->handle(InputEvent::of(Control::StepBack), Now);
    presenter->render(fb, palette);
    const auto back = presenter->text_view();
    ASSERT_TRUE(back.table);
    EXPECT_EQ(back.table->page.shown_row, 0);
    EXPECT_TRUE(back.paused && back.looking_back);
}

}  // namespace
