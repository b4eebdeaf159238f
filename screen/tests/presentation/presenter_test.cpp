// The presentation layer on its own: events in, RGBA frames and pacing out.

#include "presenter.hpp"

#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdlib>
#include <functional>
#include <memory>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include "help_text.hpp"

namespace {

// The presenter is handed the time with each event: any fixed moment will do.
constexpr auto Now = screen::detail::Presenter::Clock::time_point{} + std::chrono::hours(1);
using namespace std::chrono_literals;

using screen::detail::BitmapFont;
using screen::detail::Control;
using screen::detail::Framebuffer;
using screen::detail::HelpLines;
using screen::detail::InputEvent;
using screen::detail::Overlay;
using screen::detail::OverlayContext;
using screen::detail::OverlayLayer;
using screen::detail::Pace;
using screen::detail::PackRgba;
using screen::detail::Palette;
using screen::detail::Presenter;
using screen::detail::PresenterSettings;
using screen::detail::Rgb;
using screen::detail::RgbaFrame;
using screen::detail::RgbaPixel;
using screen::detail::StepNumber;
using screen::detail::Timeline;

// Every glyph but the blank a solid block: text leaves solid cells.
BitmapFont BlockFont() {
    BitmapFont font;
    font.height = 8;
    font.rows.assign(std::size_t{256} * 8, 0xFF);
    std::fill_n(font.rows.begin() + std::ptrdiff_t{32} * 8, 8, std::uint8_t{0});
    return font;
}

Palette Colours() {
    Palette palette{};
    for (std::size_t i = 0; i < palette.size(); ++i) {
        palette[i] = Rgb{static_cast<std::uint8_t>(i * 16), static_cast<std::uint8_t>(i * 8),
                         static_cast<std::uint8_t>(200 - i * 4)};
    }
    return palette;
}

constexpr RgbaPixel StepMark = PackRgba(Rgb{0xFF, 0xFF, 0x00});

constexpr int Width = 64;
constexpr int Height = 35;

class PresenterTest : public ::testing::Test {
  protected:
    PresenterTest() : fb(Width, Height), palette(Colours()) { timeline.reset(fb, palette); }

    void pixel(int x, int y, int colour) {
        fb.set(x, y, static_cast<std::uint8_t>(colour));
        timeline.put_pixel(static_cast<std::int16_t>(x), static_cast<std::int16_t>(y),
                           static_cast<std::uint8_t>(colour));
        pictures.push_back(fb);
    }

    // The picture colour a frame pixel should show with the frame twice
    // the picture each way.
    [[nodiscard]] RgbaPixel expected(const Framebuffer& picture, int fx, int fy) const {
        return PackRgba(palette[picture.at(fx / 2, fy / 2)]);
    }

    // Whether the frame shows exactly this picture, two frame pixels a
    // pixel, but for the frame around the shown step's pixels.
    [[nodiscard]] bool shows(const RgbaFrame& frame, const Framebuffer& picture) const {
        for (int y = 0; y < frame.height(); ++y) {
            for (int x = 0; x < frame.width(); ++x) {
                if (frame.at(x, y) != expected(picture, x, y) && frame.at(x, y) != StepMark) {
                    return false;
                }
            }
        }
        return true;
    }

    std::unique_ptr<Presenter> make(PresenterSettings settings = {}) {
        auto presenter = std::make_unique<Presenter>(timeline, font, std::move(settings));
        presenter->handle(InputEvent::resized(2 * Width, 2 * Height), Now);
        return presenter;
    }

    Timeline timeline;
    BitmapFont font = BlockFont();
    Framebuffer fb;
    Palette palette;
    std::vector<Framebuffer> pictures;  // after step k at k - 1
};

TEST_F(PresenterTest, UnlimitedWithNothingOnTheFrameIsThePictureEnlarged) {
    pixel(3, 4, 15);
    pixel(10, 20, 9);
    auto presenter = make();
    const auto& frame = presenter->render(fb, palette);
    EXPECT_EQ(frame.width(), 2 * Width);
    EXPECT_EQ(frame.height(), 2 * Height);
    EXPECT_TRUE(shows(frame, fb));
    EXPECT_FALSE(presenter->info_line_shown());
    EXPECT_FALSE(presenter->paces_every_step());
    EXPECT_FALSE(presenter->hold(Now).has_value());
}

TEST_F(PresenterTest, TheInfoLineTellsStepCallPixelAndSpeed) {
    pixel(1, 2, 15);
    pixel(5, 6, 12);
    PresenterSettings slowed;
    slowed.speed = 2500;
    slowed.program = "test";
    auto presenter = make(slowed);
    EXPECT_TRUE(presenter->info_line_shown()) << "slowed: shown by itself";
    EXPECT_TRUE(presenter->paces_every_step());
    presenter->handle(InputEvent::pointer_at(2 * 5 + 1, 2 * 6), Now);
    EXPECT_EQ(presenter->info_text(),
              "step 2 of 2 \u00B7 PutPixel(5,6,12) \u00B7 (5,6) 12 LightRed \u00B7 2500 calls/s");
    const auto& frame = presenter->render(fb, palette);
    // The band at the bottom, the picture above it.
    EXPECT_NE(frame.at(0, frame.height() - 1), expected(fb, 0, frame.height() - 1));
    EXPECT_EQ(frame.at(0, 0), expected(fb, 0, 0));
    presenter->handle(InputEvent::of(Control::InfoLine), Now);
    EXPECT_FALSE(presenter->info_line_shown()) << "F2 turns it off";
    EXPECT_TRUE(shows(presenter->render(fb, palette), fb));
    presenter->handle(InputEvent::of(Control::Pause), Now);
    EXPECT_TRUE(presenter->pace().paused());
    EXPECT_NE(presenter->info_text().find("paused"), std::string::npos);
}

TEST_F(PresenterTest, SteppingBackShowsEachEarlierPictureAndForwardComesBack) {
    for (int k = 0; k < 6; ++k) {
        pixel(k, k, 10);
    }
    auto presenter = make();
    presenter->handle(InputEvent::of(Control::StepBack), Now);
    EXPECT_TRUE(presenter->pace().paused()) << "looking back pauses the program";
    EXPECT_TRUE(presenter->info_line_shown()) << "and shows the info line";
    presenter->handle(InputEvent::of(Control::InfoLine),
                      Now);  // the frame is then the bare picture
    EXPECT_EQ(presenter->shown_step(), 5U);
    EXPECT_TRUE(shows(presenter->render(fb, palette), pictures[4]));
    for (int k = 0; k < 5; ++k) {
        presenter->handle(InputEvent::of(Control::StepBack), Now);
    }
    EXPECT_EQ(presenter->shown_step(), 0U);
    EXPECT_TRUE(shows(presenter->render(fb, palette), Framebuffer(Width, Height)));
    presenter->handle(InputEvent::of(Control::StepBack), Now);
    EXPECT_EQ(presenter->shown_step(), 0U) << "nothing before the start";
    presenter->handle(InputEvent::of(Control::StepForward), Now);
    presenter->handle(InputEvent::of(Control::StepForward), Now);
    EXPECT_TRUE(shows(presenter->render(fb, palette), pictures[1]));
    presenter->handle(InputEvent::of(Control::LiveEnd), Now);
    EXPECT_FALSE(presenter->viewed_step().has_value());
    EXPECT_TRUE(shows(presenter->render(fb, palette), fb));
}

// A run of four pictures with the picture and palette after every step:
// pixels, blocks as a Line paints them, a wait, a ClearDevice, a background
// colour change and another wait.
class LookingBackTest : public ::testing::Test {
  protected:
    struct Picture {
        Framebuffer fb;
        Palette palette;
    };

    LookingBackTest() : fb(Width, Height), palette(Colours()) {
        timeline.reset(fb, palette);
        pictures.push_back({fb, palette});
        for (int k = 0; k < 5; ++k) {  // steps 1-5
            pixel(3 * k, k, 9 + k);
        }
        timeline.mark_wait();
        pixel(1, 1, 2);  // 6-10: over the first picture
        block(2, 2, 20, 6, 12);
        pixel(40, 30, 15);
        block(0, 0, 3, 3, 0);
        pixel(63, 34, 7);
        clear();                       // 11
        background(3);                 // 12
        for (int k = 0; k < 4; ++k) {  // 13-16
            pixel(10 + k, 10, 14);
        }
        timeline.mark_wait();
        block(30, 5, 8, 8, 5);  // 17-20
        background(0);
        pixel(31, 6, 1);
        pixel(62, 1, 11);
    }

    void pixel(int x, int y, int colour) {
        fb.set(x, y, static_cast<std::uint8_t>(colour));
        timeline.put_pixel(static_cast<std::int16_t>(x), static_cast<std::int16_t>(y),
                           static_cast<std::uint8_t>(colour));
        pictures.push_back({fb, palette});
    }
    void block(int x, int y, int w, int h, int colour) {
        timeline.begin_call("Line", {x, y, x + w, y + h});
        for (int j = y; j < y + h; ++j) {
            for (int i = x; i < x + w; ++i) {
                fb.set(i, j, static_cast<std::uint8_t>(colour));
            }
        }
        timeline.end_call(fb, palette);
        pictures.push_back({fb, palette});
    }
    void clear() {
        timeline.mark_picture_start();
        timeline.begin_call("ClearDevice", {});
        fb.fill(0);
        timeline.end_call(fb, palette);
        pictures.push_back({fb, palette});
    }
    void background(std::size_t colour) {
        timeline.begin_call("SetBkColor", {static_cast<std::int64_t>(colour)});
        palette[0] = Colours()[colour];
        timeline.end_call(fb, palette);
        pictures.push_back({fb, palette});
    }

    // Paused and looking back, with the info line and its frame off: the
    // frame is the bare picture, two frame pixels a pixel.
    std::unique_ptr<Presenter> watch() {
        auto presenter = std::make_unique<Presenter>(timeline, font, PresenterSettings{});
        presenter->handle(InputEvent::resized(2 * Width, 2 * Height), Now);
        presenter->handle(InputEvent::of(Control::Pause), Now);
        presenter->handle(InputEvent::of(Control::InfoLine), Now);
        return presenter;
    }

    // Whether the presenter shows the picture after this step.
    testing::AssertionResult shows(Presenter& presenter, StepNumber step) {
        if (presenter.shown_step() != step) {
            return testing::AssertionFailure() << "shows step " << presenter.shown_step();
        }
        const auto& frame = presenter.render(fb, palette);
        const Picture& want = pictures.at(step);
        for (int y = 0; y < frame.height(); ++y) {
            for (int x = 0; x < frame.width(); ++x) {
                if (frame.at(x, y) != PackRgba(want.palette[want.fb.at(x / 2, y / 2)])) {
                    return testing::AssertionFailure()
                           << "frame pixel (" << x << ", " << y << ") differs after step " << step;
                }
            }
        }
        return testing::AssertionSuccess();
    }

    Timeline timeline;
    BitmapFont font = BlockFont();
    Framebuffer fb;
    Palette palette;
    std::vector<Picture> pictures;  // after step k at k
};

TEST_F(LookingBackTest, EveryStepBackAndForwardShowsThePictureDrawnLiveThere) {
    const StepNumber last = timeline.last_step();
    ASSERT_EQ(last, 20U);
    auto presenter = watch();
    ASSERT_TRUE(shows(*presenter, last));
    for (StepNumber step = last; step-- > 0;) {
        presenter->handle(InputEvent::of(Control::StepBack), Now);
        ASSERT_TRUE(shows(*presenter, step));
    }
    for (StepNumber step = 1; step <= last; ++step) {
        presenter->handle(InputEvent::of(Control::StepForward), Now);
        ASSERT_TRUE(shows(*presenter, step));
    }
    EXPECT_FALSE(presenter->viewed_step().has_value()) << "the last step is the live end";
}

TEST_F(LookingBackTest, BackAndForthAndJumpsShowThePictureDrawnLiveThere) {
    auto presenter = watch();
    // Back and forth by varying distances, so that a picture is rebuilt both
    // from the one shown before and from the latest.
    StepNumber step = timeline.last_step();
    for (const int move : {-3, 1, -7, 2, 2, -9, 5, -1, -1, 12, -20, 4, -2, 6}) {
        for (int k = 0; k < std::abs(move); ++k) {
            presenter->handle(InputEvent::of(move < 0 ? Control::StepBack : Control::StepForward),
                              Now);
        }
        step = static_cast<StepNumber>(std::clamp<long long>(
            static_cast<long long>(step) + move, 0, static_cast<long long>(timeline.last_step())));
        ASSERT_TRUE(shows(*presenter, step)) << "after a move of " << move;
    }
    // Home: the start of the picture shown (the step before its first call,
    // or its ClearDevice), then of the one before, down to the start.
    presenter->handle(InputEvent::of(Control::LiveEnd), Now);
    for (const StepNumber start : {16U, 11U, 5U, 0U, 0U}) {
        presenter->handle(InputEvent::of(Control::PictureStart), Now);
        ASSERT_TRUE(shows(*presenter, start));
    }
    presenter->handle(InputEvent::of(Control::LiveEnd), Now);
    EXPECT_TRUE(shows(*presenter, timeline.last_step()));
    EXPECT_FALSE(presenter->viewed_step().has_value());
    // Going on with F5 while looking back is watching the live end again.
    presenter->handle(InputEvent::of(Control::StepBack), Now);
    presenter->handle(InputEvent::of(Control::Pause), Now);
    EXPECT_FALSE(presenter->pace().paused());
    EXPECT_FALSE(presenter->viewed_step().has_value());
    EXPECT_EQ(presenter->shown_step(), timeline.last_step());
}

TEST_F(PresenterTest, AtTheLiveEndAStepForwardLetsTheProgramMakeOneCall) {
    pixel(1, 1, 15);
    auto presenter = make();
    const auto now = Now;
    presenter->handle(InputEvent::of(Control::Pause), Now);
    EXPECT_TRUE(presenter->paces_every_step());
    EXPECT_EQ(presenter->hold(now), Pace::Forever);
    presenter->handle(InputEvent::of(Control::StepForward), Now);
    EXPECT_FALSE(presenter->hold(now).has_value()) << "the program goes on to its next call";
    EXPECT_EQ(presenter->hold(now), Pace::Forever) << "and stops after it";
    presenter->handle(InputEvent::of(Control::Pause), Now);
    EXPECT_FALSE(presenter->hold(now).has_value());
}

TEST_F(PresenterTest, PausedTheShownStepsPixelsAreFramedInTheWholePicture) {
    pixel(30, 20, 15);
    auto presenter = make();
    EXPECT_TRUE(shows(presenter->render(fb, palette), fb));
    EXPECT_EQ(std::count(presenter->render(fb, palette).pixels().begin(),
                         presenter->render(fb, palette).pixels().end(), StepMark),
              0)
        << "not while the program draws";
    presenter->handle(InputEvent::of(Control::Pause), Now);
    const auto& frame = presenter->render(fb, palette);
    // The pixel covers frame pixels 60..61 x 40..41; the frame stands four
    // frame pixels off it, two wide.
    EXPECT_EQ(frame.at(56, 41), StepMark);
    EXPECT_EQ(frame.at(65, 41), StepMark);
    EXPECT_EQ(frame.at(60, 36), StepMark);
    EXPECT_EQ(frame.at(60, 40), PackRgba(palette[15]));
    EXPECT_EQ(frame.at(58, 41), PackRgba(palette[0]));
}

TEST_F(PresenterTest, HomeGoesToTheStartOfThePictureThenTheOneBefore) {
    pixel(1, 1, 15);
    pixel(2, 1, 15);
    timeline.mark_wait();
    pixel(3, 1, 15);  // the second panel: steps 3 and 4
    pixel(4, 1, 15);
    auto presenter = make();
    presenter->handle(InputEvent::of(Control::PictureStart), Now);
    EXPECT_EQ(presenter->shown_step(), 2U) << "as the panel began: the first one finished";
    presenter->handle(InputEvent::of(Control::PictureStart), Now);
    EXPECT_EQ(presenter->shown_step(), 0U);
}

TEST_F(PresenterTest, TheMagnifierEnlargesAroundThePointerAndOutlinesTheStepsPixels) {
    pixel(20, 15, 14);
    pixel(21, 15, 3);  // the shown step
    auto presenter = make();
    const int px = 2 * 21 + 1;
    const int py = 2 * 15 + 1;
    presenter->handle(InputEvent::wheel_at(px, py, 1), Now);
    EXPECT_EQ(presenter->zoom(), 2);
    for (int k = 0; k < 6; ++k) {
        presenter->handle(InputEvent::wheel_at(px, py, 1), Now);
    }
    EXPECT_EQ(presenter->zoom(), 32) << "at most 32x";
    for (int k = 0; k < 3; ++k) {
        presenter->handle(InputEvent::wheel_at(px, py, -1), Now);
    }
    EXPECT_EQ(presenter->zoom(), 4);
    const auto lens = presenter->lens_view();
    ASSERT_TRUE(lens.has_value());
    EXPECT_EQ(lens->scale_x, 8);
    EXPECT_EQ(lens->scale_y, 8);
    EXPECT_TRUE(lens->area.contains(px, py));
    const auto& frame = presenter->render(fb, palette);
    // The cell of the pointed pixel, and its neighbour's, in their colours
    // at their middles.
    const auto middle = [&](int x, int y) {
        return frame.at(static_cast<int>(lens->frame_x(x + 0.5)),
                        static_cast<int>(lens->frame_y(y + 0.5)));
    };
    EXPECT_EQ(middle(21, 15), PackRgba(palette[3]));
    EXPECT_EQ(middle(20, 15), PackRgba(palette[14]));
    EXPECT_EQ(middle(19, 15), PackRgba(palette[0]));
    // The shown step's cell is outlined; the cell beside it is not.
    const int left_edge = static_cast<int>(lens->frame_x(21)) + 1;
    const int row = static_cast<int>(lens->frame_y(15.5));
    EXPECT_NE(frame.at(left_edge, row), PackRgba(palette[3]));
    EXPECT_EQ(frame.at(static_cast<int>(lens->frame_x(20)) + 3, row), PackRgba(palette[14]));
    // Grid lines between the cells at this size.
    const int between = static_cast<int>(lens->frame_x(19));
    EXPECT_NE(frame.at(between, static_cast<int>(lens->frame_y(14.5))), PackRgba(palette[0]));
    presenter->handle(InputEvent::of(Control::Magnifier), Now);
    EXPECT_EQ(presenter->zoom(), 0);
    EXPECT_TRUE(shows(presenter->render(fb, palette), fb));
}

// The pointed pixel's centre sits under the pointer, and each frame pixel
// shows the picture pixel under its centre: at twice the size, the pixel at
// the pointer's frame pixel (20, 15) covers frame pixels 19 and 20 each way.
TEST_F(PresenterTest, UnderTheLensThePointedPixelCoversTheFramePixelsAroundThePointer) {
    pixel(20, 15, 15);
    pixel(60, 30, 9);  // the shown step, outlined, away from the lens
    auto presenter = std::make_unique<Presenter>(timeline, font, PresenterSettings{});
    presenter->handle(InputEvent::resized(Width, Height), Now);
    presenter->handle(InputEvent::wheel_at(20, 15, 1), Now);
    ASSERT_EQ(presenter->zoom(), 2);
    const auto lens = presenter->lens_view();
    ASSERT_TRUE(lens.has_value());
    const auto& frame = presenter->render(fb, palette);
    std::set<std::pair<int, int>> white;
    for (int y = lens->area.y; y < lens->area.y + lens->area.height; ++y) {
        for (int x = lens->area.x; x < lens->area.x + lens->area.width; ++x) {
            if (frame.at(x, y) == PackRgba(palette[15])) {
                white.emplace(x, y);
            }
        }
    }
    EXPECT_EQ(white, (std::set<std::pair<int, int>>{{19, 14}, {20, 14}, {19, 15}, {20, 15}}));
}

// The shown step's pixel is outlined in the lens on its first row and
// column too, where the lens stops at the frame's corner.
TEST_F(PresenterTest, TheLensOutlinesTheStepsPixelAtThePicturesCorner) {
    pixel(0, 0, 15);
    auto presenter = make();
    presenter->handle(InputEvent::wheel_at(1, 1, 1), Now);
    presenter->handle(InputEvent::wheel_at(1, 1, 1), Now);
    ASSERT_EQ(presenter->zoom(), 4);
    const auto lens = presenter->lens_view();
    ASSERT_TRUE(lens.has_value());
    ASSERT_EQ(lens->area.x, 0);
    ASSERT_EQ(lens->area.y, 0);
    const auto& frame = presenter->render(fb, palette);
    // The cell of pixel (0, 0) reaches frame pixel 4 each way, inside the
    // lens's own border of two; its outline is the two frame pixels at its
    // inner edge.
    const int edge = static_cast<int>(std::floor(lens->frame_x(1))) - 1;
    ASSERT_EQ(edge, 4);
    EXPECT_EQ(frame.at(2, 2), PackRgba(palette[15]));
    EXPECT_NE(frame.at(edge, 2), PackRgba(palette[15]));
    EXPECT_NE(frame.at(2, edge), PackRgba(palette[15]));
}

TEST(PresenterLensTest, FromEightTimesTheLensNumbersItsColumnsAndRows) {
    // A black picture and solid glyphs: any white in the lens is a number.
    Timeline timeline;
    const Framebuffer picture(320, 200);
    const Palette palette = Colours();
    timeline.reset(picture, palette);
    const BitmapFont font = BlockFont();
    Presenter presenter(timeline, font, PresenterSettings{});
    presenter.handle(InputEvent::resized(640, 400), Now);
    const auto white_in_lens = [&] {
        const auto lens = presenter.lens_view();
        const auto& frame = presenter.render(picture, palette);
        int white = 0;
        for (int y = lens->area.y + 2; y < lens->area.y + lens->area.height - 2; ++y) {
            for (int x = lens->area.x + 2; x < lens->area.x + lens->area.width - 2; ++x) {
                white += frame.at(x, y) == PackRgba(Rgb{0xFF, 0xFF, 0xFF}) ? 1 : 0;
            }
        }
        return white;
    };
    presenter.handle(InputEvent::wheel_at(320, 200, 1), Now);
    presenter.handle(InputEvent::wheel_at(320, 200, 1), Now);
    ASSERT_EQ(presenter.zoom(), 4);
    EXPECT_EQ(white_in_lens(), 0);
    presenter.handle(InputEvent::wheel_at(320, 200, 1), Now);
    ASSERT_EQ(presenter.zoom(), 8);
    EXPECT_GT(white_in_lens(), 0);
}

TEST_F(PresenterTest, PixelsOfTheTallModeStayTallerThanWideUnderTheLens) {
    // A frame of 2 x 3 frame pixels a picture pixel, as a 640x350 picture
    // is enlarged before its fit to 4:3: the lens keeps that shape.
    auto presenter = std::make_unique<Presenter>(timeline, font, PresenterSettings{});
    presenter->handle(InputEvent::resized(2 * Width, 3 * Height), Now);
    presenter->handle(InputEvent::wheel_at(10, 10, 1), Now);
    const auto lens = presenter->lens_view();
    ASSERT_TRUE(lens.has_value());
    EXPECT_EQ(lens->scale_x, 4);
    EXPECT_EQ(lens->scale_y, 6);
}

TEST_F(PresenterTest, HelpAndOverlaysDrawOverThePicture) {
    struct Marks : Overlay {
        void draw(RgbaFrame& frame, const OverlayContext& context, OverlayLayer layer) override {
            layers.insert(layer);
            lens_given = lens_given || context.lens.has_value();
            if (layer == OverlayLayer::Top) {
                frame.set(0, 0, PackRgba(Rgb{1, 2, 3}));
            }
        }
        bool handle(Control control) override { return control == Control::TableView; }
        [[nodiscard]] std::vector<std::string> help() const override { return {"F9 table"}; }
        std::set<OverlayLayer> layers;
        bool lens_given = false;
    } marks;
    pixel(5, 5, 15);
    auto presenter = make();
    presenter->add_overlay(&marks);
    EXPECT_EQ(presenter->render(fb, palette).at(0, 0), PackRgba(Rgb{1, 2, 3}));
    EXPECT_EQ(marks.layers, (std::set<OverlayLayer>{OverlayLayer::Picture, OverlayLayer::Top}));
    presenter->handle(InputEvent::of(Control::Magnifier), Now);
    static_cast<void>(presenter->render(fb, palette));
    EXPECT_TRUE(marks.layers.contains(OverlayLayer::Lens));
    EXPECT_TRUE(marks.lens_given);
    EXPECT_TRUE(presenter->handle(InputEvent::of(Control::TableView), Now));

    presenter->handle(InputEvent::of(Control::Magnifier), Now);
    const std::vector<RgbaPixel> before(presenter->render(fb, palette).pixels().begin(),
                                        presenter->render(fb, palette).pixels().end());
    presenter->handle(InputEvent::of(Control::Help), Now);
    EXPECT_TRUE(presenter->help_shown());
    const auto& with_help = presenter->render(fb, palette);
    EXPECT_FALSE(std::equal(before.begin(), before.end(), with_help.pixels().begin()));
}

// A frame is drawn again only where it has to be; what it then shows is
// what a whole redraw shows, and it says every row it changed, so that a
// backend may upload only those.
TEST_F(PresenterTest, EachFrameIsWhatAWholeRedrawShowsAndSaysEveryRowItChanged) {
    PresenterSettings slowed;
    slowed.speed = 2500;  // the info line shows by itself
    Palette shown = palette;
    using Act = std::function<void(Presenter&)>;
    std::vector<Act> acts;  // all the presenter was told, to tell a fresh one
    auto presenter = make(slowed);
    std::vector<RgbaPixel> before;
    const auto check = [&](const std::string& what) {
        const auto& frame = presenter->render(fb, shown);
        auto fresh = make(slowed);
        for (const auto& act : acts) {
            act(*fresh);
        }
        const auto& whole = fresh->render(fb, shown);
        ASSERT_EQ(frame.pixels().size(), whole.pixels().size()) << what;
        EXPECT_TRUE(
            std::equal(frame.pixels().begin(), frame.pixels().end(), whole.pixels().begin()))
            << what;
        const auto changed = presenter->changed_rows();
        ASSERT_EQ(changed.size(), static_cast<std::size_t>(frame.height())) << what;
        for (int y = 0; !before.empty() && y < frame.height(); ++y) {
            const auto row = frame.row(y);
            const bool same = std::equal(row.begin(), row.end(),
                                         before.begin() + std::ptrdiff_t{y} * frame.width());
            EXPECT_TRUE(same || changed[static_cast<std::size_t>(y)] != 0)
                << what << ": row " << y << " changed unsaid";
        }
        before.assign(frame.pixels().begin(), frame.pixels().end());
    };
    const auto tell = [&](const Act& act) {
        act(*presenter);
        acts.push_back(act);
    };
    const auto event = [&](const InputEvent& e) { tell([e](Presenter& p) { p.handle(e, Now); }); };
    check("the first frame");
    pixel(3, 4, 15);
    check("a pixel drawn");
    EXPECT_LT(std::count(presenter->changed_rows().begin(), presenter->changed_rows().end(), 1),
              Height)
        << "only the rows of the pixel and of the info line";
    pixel(10, 20, 9);
    pixel(11, 20, 9);
    check("two more");
    event(InputEvent::pointer_at(40, 30));
    event(InputEvent::of(Control::Magnifier));
    check("the magnifier");
    event(InputEvent::pointer_at(90, 50));
    check("the magnifier moved");
    pixel(45, 25, 12);
    check("a pixel drawn under it");
    event(InputEvent::of(Control::Magnifier));
    check("the magnifier gone");
    event(InputEvent::of(Control::Help));
    check("the help");
    event(InputEvent::of(Control::Help));
    check("the help gone");
    shown[0] = Rgb{0x00, 0x00, 0xAA};
    check("the background colour changed");
    tell([](Presenter& p) { p.notify("screenshot saved as /tmp/lines-screenshot-1.png", Now); });
    check("a note");
    event(InputEvent::of(Control::InfoLine));
    tell([](Presenter& p) { p.notify("screenshot saved as /tmp/lines-screenshot-2.png", Now); });
    check("the note alone");
    tell([](Presenter& p) { p.tick(Now + Presenter::NoticeTime); });
    check("the note gone");
    event(InputEvent::of(Control::InfoLine));
    event(InputEvent::of(Control::StepBack));
    check("a step back, framed");
    event(InputEvent::of(Control::StepBack));
    check("another");
    event(InputEvent::of(Control::LiveEnd));
    check("the live picture again");
}

// F8 and F12 say what became of the file in the window too, for a few
// seconds: on the info line, or where it would be when it is hidden.
TEST_F(PresenterTest, ANoteShowsForAFewSecondsWithOrWithoutTheInfoLine) {
    pixel(3, 4, 15);
    auto presenter = make();
    const OverlayContext context{timeline,     fb,   palette, 1, true, presenter->picture_view(),
                                 std::nullopt, font, 1};
    const auto& bare = presenter->render(fb, palette);
    const std::vector<RgbaPixel> picture(bare.pixels().begin(), bare.pixels().end());
    ASSERT_FALSE(presenter->info_line_shown());
    presenter->notify("screenshot saved as /home/me/lines-screenshot-1.png", Now);
    EXPECT_TRUE(presenter->frame_due());
    EXPECT_EQ(presenter->text_view(context).info,
              std::vector<std::string>{"screenshot saved as /home/me/lines-screenshot-1.png"});
    const auto& noted = presenter->render(fb, palette);
    EXPECT_NE(noted.at(1, noted.height() - 1), picture.back()) << "a band at the bottom";
    EXPECT_EQ(noted.at(1, 1), picture.front()) << "the picture above it";
    // Not in a picture taken as seen.
    presenter->show_notes(false);
    EXPECT_TRUE(presenter->text_view(context).info.empty());
    presenter->show_notes(true);
    // With the info line, at its end.
    presenter->handle(InputEvent::of(Control::InfoLine), Now);
    presenter->notify("recording saved as /home/me/lines-1.gif", Now);
    EXPECT_TRUE(
        presenter->info_text().ends_with(" \u00B7 recording saved as /home/me/lines-1.gif"));
    EXPECT_EQ(presenter->notice_ends(), Now + Presenter::NoticeTime);
    presenter->tick(Now + Presenter::NoticeTime - 1ms);
    EXPECT_TRUE(presenter->notice_ends().has_value());
    presenter->tick(Now + Presenter::NoticeTime);
    EXPECT_FALSE(presenter->notice_ends().has_value());
    EXPECT_FALSE(presenter->info_text().ends_with(".gif"));
    presenter->handle(InputEvent::of(Control::InfoLine), Now);
    EXPECT_TRUE(presenter->text_view(context).info.empty()) << "gone, and the info line off";
    const auto& after = presenter->render(fb, palette);
    EXPECT_TRUE(std::equal(picture.begin(), picture.end(), after.pixels().begin()));
}

// The window's full screen and screenshot keys are its own: the page has
// buttons for them, and in a browser F11 and F12 are the browser's.
TEST(HelpTextTest, TheDisplaysOwnKeysAreListedOnlyWhereItHasThem) {
    const auto names = [](const std::vector<std::string>& lines, std::string_view key) {
        return std::any_of(lines.begin(), lines.end(),
                           [key](const std::string& line) { return line.starts_with(key); });
    };
    const auto page = HelpLines({}, screen::detail::Page);
    const auto window = HelpLines({"F9   more"}, screen::detail::Window);
    EXPECT_FALSE(names(page, "F11") || names(page, "F12"));
    EXPECT_TRUE(names(window, "F11") && names(window, "F12"));
    EXPECT_TRUE(names(page, "Ctrl+C") && names(window, "Ctrl+C")) << "every display has Break";
    EXPECT_TRUE(names(page, "F1 ") && names(page, "Home "));
    // An overlay's keys come after the watching keys, before the program's.
    const auto more = std::find(window.begin(), window.end(), "F9   more");
    const auto end = std::find_if(window.begin(), window.end(),
                                  [](const std::string& line) { return line.starts_with("End"); });
    const auto full = std::find_if(window.begin(), window.end(),
                                   [](const std::string& line) { return line.starts_with("F11"); });
    EXPECT_TRUE(end < more && more < full);
    EXPECT_EQ(window.back(), page.back());
}

}  // namespace
