// The practice view and the difference overlay in the watched session,
// through the tests' backend and its fake clock: the drawing enlarged to
// fill the view, a dragged end point or typed inputs drawn again at once,
// refused inputs said in the view, the next pixel predicted, and a run held
// against a reference, paused at the first difference.

#include <gtest/gtest.h>

#include <algorithm>
#include <charconv>
#include <chrono>
#include <cstdint>
#include <memory>
#include <span>
#include <string>
#include <vector>

#include "difference_overlay.hpp"
#include "next_pixel_quiz.hpp"
#include "practice_form.hpp"
#include "test_backend.hpp"
#include "watched_session.hpp"

namespace screen::detail {
namespace {

using std::chrono::milliseconds;
using testsupport::TestBackend;

constexpr int Width = 640;
constexpr int Height = 350;

BitmapFont SolidFont() {
    BitmapFont font;
    font.height = 8;
    font.rows.assign(std::size_t{256} * 8, 0xFF);
    return font;
}

// The routine's globals, as a program's are.
std::int16_t line_x1 = 0;  // NOLINT(cppcoreguidelines-avoid-non-const-global-variables)
std::int16_t line_y1 = 0;  // NOLINT(cppcoreguidelines-avoid-non-const-global-variables)
std::int16_t line_x2 = 0;  // NOLINT(cppcoreguidelines-avoid-non-const-global-variables)
std::int16_t line_y2 = 0;  // NOLINT(cppcoreguidelines-avoid-non-const-global-variables)
std::int16_t test_x = 0;   // NOLINT(cppcoreguidelines-avoid-non-const-global-variables)

const watch::Routine& TestLine() {
    static const watch::Routine routine{
        .name = "TestLine",
        .inputs = {{"X1", line_x1}, {"Y1", line_y1}, {"X2", line_x2}, {"Y2", line_y2}},
        .working = {{"TestX", test_x}},
        .ideal = watch::Segment{line_x1, line_y1, line_x2, line_y2},
        .colour = White};
    return routine;
}

// Reads words as the practice program would: four whole numbers, the end
// points on a 640x350 screen.
practice::Reading ReadFour(std::span<const std::string> words) {
    practice::Reading reading;
    if (words.size() != 4) {
        reading.refused = "four inputs, please";
        return reading;
    }
    for (const auto& word : words) {
        int value = 0;
        const auto [end, error] = std::from_chars(word.data(), word.data() + word.size(), value);
        if (error != std::errc() || end != word.data() + word.size()) {
            reading.refused = word + " is not a whole number";
            return reading;
        }
        reading.inputs.push_back(static_cast<std::int16_t>(value));
    }
    const bool on_screen = reading.inputs[0] >= 0 && reading.inputs[0] < Width &&
                           reading.inputs[2] >= 0 && reading.inputs[2] < Width;
    if (!on_screen) {
        reading.refused = "an end point is off the 640x350 screen";
    }
    return reading;
}

class PracticeViewTest : public ::testing::Test {
  protected:
    PracticeViewTest() : fb(Width, Height) {
        registry.add({TestLine()});
        auto owned = std::make_unique<TestBackend>();
        backend = owned.get();
        backend->frame_size_asked = 1;
        session = std::make_unique<WatchedSession>("practice", std::move(owned), Window,
                                                   BreakAction{}, ViewSettings{.speed = speed});
        EXPECT_TRUE(session->open(Width, Height));
        timeline.reset(fb, palette);
        session->watch(timeline, recording, font);
        session->watch_routines(registry, log);
    }

    // The program begins a drawing of the segment (x1,y1) to (x2,y2).
    void begin(std::vector<std::int16_t> inputs, bool predict = false) {
        drawing = practice::Drawing{.routine = &TestLine(),
                                    .calls = {inputs},
                                    .read = ReadFour,
                                    .predict = predict,
                                    .routines = {"TestLine"}};
        line_x1 = inputs[0], line_y1 = inputs[1], line_x2 = inputs[2], line_y2 = inputs[3];
        session->practise(drawing);
    }

    // One PutPixel of the routine, recorded as graphics records it, then
    // watched.
    void plot(int x, int y) {
        test_x = static_cast<std::int16_t>(x);
        fb.set(x, y, White);
        timeline.put_pixel(static_cast<std::int16_t>(x), static_cast<std::int16_t>(y), White);
        const std::vector<watch::Real> values{
            static_cast<double>(line_x1), static_cast<double>(line_y1),
            static_cast<double>(line_x2), static_cast<double>(line_y2), static_cast<double>(x)};
        log.add(timeline.last_step(), {.routine = 0, .call = 1, .starts_call = log.size() == 0},
                PlottedPixel{x, y, White}, values,
                SegmentShape{double(line_x1), double(line_y1), double(line_x2), double(line_y2)});
        session->step_drawn(fb, palette);
    }

    // Where a picture pixel's centre lies on the frame, as the view shows it.
    [[nodiscard]] std::pair<int, int> on_frame(int x, int y) const {
        const PictureView view = session->presenter().picture_view();
        return {static_cast<int>(view.frame_x(x + 0.5)), static_cast<int>(view.frame_y(y + 0.5))};
    }

    std::optional<double> speed = 100;  // calls a second: each step waits its turn
    Framebuffer fb;
    Palette palette{};
    Timeline timeline;
    Recording recording;
    BitmapFont font = SolidFont();
    WatchRegistry registry;
    WatchLog log;
    practice::Drawing drawing;
    TestBackend* backend = nullptr;
    std::unique_ptr<WatchedSession> session;
};

TEST_F(PracticeViewTest, TheSegmentFillsTheViewAndADraggedEndPointIsDrawnAgainAtOnce) {
    begin({100, 100, 110, 104});
    const auto region = session->presenter().region();
    ASSERT_TRUE(region.has_value());
    EXPECT_LE(region->x, 100);
    EXPECT_GE(region->x + region->width, 111);
    EXPECT_GT(session->presenter().picture_view().scale_x, 20)
        << "eleven columns and a margin fill a 640-pixel frame";

    plot(100, 100);
    // The end point's handle, dragged three pixels right and one down.
    const auto [from_x, from_y] = on_frame(110, 104);
    const auto [to_x, to_y] = on_frame(113, 105);
    backend->push(InputEvent::pressed_at(from_x, from_y));
    backend->push(InputEvent::pointer_at(to_x, to_y));
    backend->push(InputEvent::released_at(to_x, to_y));
    plot(101, 100);
    const auto waits = backend->waits.size();
    // The rest of the drawing runs out unseen, and its wait ends at once.
    plot(102, 101);
    EXPECT_EQ(session->show_and_wait_for_key(fb, palette).kind, KeyEvent::Kind::Enter);
    EXPECT_EQ(backend->waits.size(), waits) << "no wait once the inputs changed";
    const auto changed = session->take_changed_inputs();
    ASSERT_TRUE(changed.has_value());
    EXPECT_EQ(*changed, (std::vector<practice::Inputs>{{100, 100, 113, 105}}));
    EXPECT_FALSE(session->take_changed_inputs().has_value()) << "handed over once";

    // The program draws them: the view follows the new segment.
    begin(changed->front());
    EXPECT_GE(session->presenter().region()->x + session->presenter().region()->width, 114);
    EXPECT_NE(session->practice_view()->state().find("inputs=100 100 113 105"), std::string::npos);
}

TEST_F(PracticeViewTest, TypedInputsAreDrawnAgainAndRefusedOnesAreSaidInTheView) {
    begin({10, 10, 70, 30});
    plot(10, 10);
    // Tab to the third field, a number off the screen, Enter: refused, said,
    // and the drawing stays.
    for (const auto& event :
         {InputEvent::of(Control::NextField), InputEvent::of(Control::NextField),
          InputEvent::typed_text("700"), InputEvent::of(EditKey::Enter)}) {
        backend->push(event);
    }
    std::string said;
    backend->on_idle = [&](TestBackend& idle, const TestBackend::Wait& wait) {
        if (wait.until == NoDeadline && said.empty()) {
            said = session->practice_view()->state();
            idle.push(InputEvent::of(EditKey::Escape));  // the edit given up
            idle.push(InputEvent::of(EditKey::Enter));   // and the program's Enter
        }
    };
    EXPECT_EQ(session->show_and_wait_for_key(fb, palette).kind, KeyEvent::Kind::Enter);
    EXPECT_FALSE(session->take_changed_inputs().has_value());
    EXPECT_NE(said.find("tone=refused"), std::string::npos) << said;
    EXPECT_NE(said.find("message=an end point is off the 640x350 screen"), std::string::npos);
    EXPECT_NE(session->practice_view()->state().find("inputs=10 10 70 30"), std::string::npos)
        << "Esc gave the typed field up";

    // A page's form hands its inputs over whole, split at any run of blanks.
    backend->push(InputEvent::inputs(" 20\t10  60\n40 "));
    EXPECT_EQ(session->show_and_wait_for_key(fb, palette).kind, KeyEvent::Kind::Enter);
    EXPECT_EQ(session->take_changed_inputs(),
              (std::optional<std::vector<practice::Inputs>>{{{20, 10, 60, 40}}}));
}

TEST_F(PracticeViewTest, BeforeEachPutPixelThePickIsAnsweredAndScored) {
    begin({10, 10, 13, 11}, /*predict=*/true);
    // The first: the pick begins at the start point, which it plots: right.
    backend->push(InputEvent::of(EditKey::Enter));
    plot(10, 10);
    // The next: one to the right of the last, Enter: right.
    backend->push(InputEvent::of(Control::StepForward));
    backend->push(InputEvent::of(EditKey::Enter));
    plot(11, 10);
    EXPECT_EQ(session->practice_view()->quiz().right(), 2);
    // The third: the pixel clicked is not the one it plots.
    std::optional<StepNumber> viewed_while_asked;
    backend->on_idle = [&](TestBackend& idle, const TestBackend::Wait& wait) {
        if (wait.until == NoDeadline && !viewed_while_asked) {
            viewed_while_asked = session->presenter().viewed_step();
            const auto [x, y] = on_frame(12, 12);
            idle.push(InputEvent::pressed_at(x, y));
        }
    };
    plot(12, 11);
    const auto& quiz = session->practice_view()->quiz();
    EXPECT_EQ(quiz.asked(), 3);
    EXPECT_EQ(quiz.right(), 2);
    ASSERT_TRUE(quiz.last().has_value());
    EXPECT_FALSE(quiz.last()->right);
    EXPECT_EQ(quiz.last()->picked, (PixelPoint{12, 12}));
    EXPECT_EQ(viewed_while_asked, timeline.last_step() - 1)
        << "asked before the PutPixel: its picture is the step before's";
    EXPECT_FALSE(session->presenter().viewed_step().has_value()) << "answered, it goes on live";
    EXPECT_NE(session->practice_view()->message().find("Wrong: not (12,12) but (12,11)"),
              std::string::npos);
    EXPECT_NE(session->practice_view()->message().find("2 of 3 right first time"),
              std::string::npos);
}

TEST_F(PracticeViewTest, ARunHeldAgainstItsReferencePausesAtTheFirstDifference) {
    const practice::Reference reference{
        .name = "TestLine, the program's",
        .drawn = "yours",
        .calls = {{100, 100, 15}, {101, 100, 15}, {102, 100, 15}, {103, 100, 15}},
        .value_names = {"TestX"},
        .integer = {true},
        .values = {{0}, {1}, {2}, {3}},
        .drawn_values = {{0}, {1}, {2}},
        .drawn_calls = {{100, 100, 15}, {101, 101, 15}, {102, 100, 15}},
        .first_difference = 1,
    };
    session->hold_against(reference);
    plot(100, 100);
    EXPECT_FALSE(session->presenter().pace().paused());
    // Paused, each call waits for a step forward.
    bool paused_there = false;
    int zoom_there = 0;
    bool marked_there = false;
    backend->on_idle = [&](TestBackend& idle, const TestBackend::Wait& wait) {
        if (wait.until != NoDeadline) {
            return;  // a frame is yet to come
        }
        if (!paused_there) {
            paused_there = session->presenter().pace().paused();
            zoom_there = session->presenter().zoom();
            const auto& frame = backend->frames.back();
            const auto shows = [&frame](RgbaPixel colour) {
                return std::find(frame.pixels().begin(), frame.pixels().end(), colour) !=
                       frame.pixels().end();
            };
            marked_there = shows(DifferenceOverlay::FirstOnlyColour) &&
                           shows(DifferenceOverlay::SecondOnlyColour);
        }
        idle.push(InputEvent::of(Control::StepForward));
    };
    plot(101, 101);
    EXPECT_TRUE(paused_there) << "paused once the difference is drawn";
    EXPECT_GT(zoom_there, 0) << "the magnifier on it";
    EXPECT_TRUE(marked_there) << "the missing and the extra pixel marked, each in its colour";
    const auto& difference = *session->difference();
    const auto marks = difference.marks_at(timeline.last_step());
    EXPECT_EQ(marks.first_only, (std::vector<PlottedPixel>{{101, 100, 15}}));
    EXPECT_EQ(marks.second_only, (std::vector<PlottedPixel>{{101, 101, 15}}));
    EXPECT_EQ(fb.at(101, 100), Black) << "the picture itself never carries the marks";

    // Once the run has made all its calls, the reference's last, never
    // made, is marked too.
    plot(102, 100);
    const auto end = difference.marks_at(timeline.last_step());
    EXPECT_EQ(end.first_only, (std::vector<PlottedPixel>{{101, 100, 15}, {103, 100, 15}}));
    // Stepping back moves both runs: one call each, no difference yet.
    EXPECT_TRUE(difference.marks_at(timeline.last_step() - 2).first_only.empty());
}

TEST(DifferenceOverlay, TwoDrawnRunsAreComparedOnceTheSecondHasBegun) {
    DifferenceOverlay overlay("A", "B");
    overlay.begin(10);
    overlay.drawn(11, 0, {5, 5, 9});
    overlay.drawn(12, 0, {6, 5, 9});
    EXPECT_TRUE(overlay.marks_at(12).first_only.empty()) << "B has not begun";
    overlay.drawn(13, 1, {5, 5, 14});  // another colour, the same pixel
    overlay.drawn(14, 1, {6, 6, 14});
    const auto marks = overlay.marks_at(14);
    EXPECT_EQ(marks.first_only, (std::vector<PlottedPixel>{{6, 5, 9}}));
    EXPECT_EQ(marks.second_only, (std::vector<PlottedPixel>{{6, 6, 14}}));
    EXPECT_TRUE(overlay.marks_at(10).second_only.empty()) << "before the drawing, nothing";
}

TEST(PracticeForm, TypingReplacesTheFieldThenAddsToItAndEscGivesItUp) {
    PracticeForm form;
    form.fill({"X1", "Y1"}, {10, 20});
    EXPECT_FALSE(form.backspace()) << "no edit under way: Backspace is the program's";
    EXPECT_FALSE(form.type(U'x'));
    EXPECT_TRUE(form.type(U'7'));
    EXPECT_TRUE(form.type(U'5'));
    form.move_focus(1);
    EXPECT_TRUE(form.type(U'-'));
    EXPECT_TRUE(form.type(U'3'));
    EXPECT_TRUE(form.backspace());
    EXPECT_EQ(form.words(), (std::vector<std::string>{"75", "-"}));
    form.move_focus(1);  // round to the first, whose next key replaces it
    form.type(U'1');
    EXPECT_EQ(form.words(), (std::vector<std::string>{"1", "-"}));
    form.cancel();
    EXPECT_EQ(form.words(), (std::vector<std::string>{"10", "20"}));
    EXPECT_FALSE(form.editing());
}

TEST(NextPixelQuiz, ArrowsKeepThePickAmongTheLastPixelsNeighbours) {
    NextPixelQuiz quiz;
    quiz.set_on(true);
    quiz.ask({5, 5, 9}, {4, 4});
    quiz.move(1, 0);
    quiz.move(1, 0);
    quiz.move(0, 1);
    EXPECT_EQ(quiz.picked(), (PixelPoint{5, 5})) << "two right is still one right";
    EXPECT_TRUE(quiz.answer().right);
    quiz.ask({7, 5, 9}, {0, 0});
    EXPECT_EQ(quiz.around(), (PixelPoint{5, 5})) << "around the pixel plotted last";
    quiz.pick({7, 5});  // a click may pick any pixel
    EXPECT_TRUE(quiz.answer().right);
    quiz.ask({8, 5, 9}, {0, 0});
    EXPECT_FALSE(quiz.answer().right);
    EXPECT_EQ(quiz.score(), "2 of 3 right first time");
}

}  // namespace
}  // namespace screen::detail
