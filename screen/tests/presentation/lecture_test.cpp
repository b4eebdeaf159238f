// The lecture on the projector, through the presenter: every line of text
// inside the frame at every window size and in every state, in both
// layouts; the lecture's zoom to the part being drawn and its large text;
// the magnifier on the shown step and off it; the table's row of the shown
// step on its page whatever paging came before, its Home, End, go to and
// passes; the subtitles; what the info line says of history and input.

#include <gtest/gtest.h>

#include <array>
#include <chrono>
#include <cmath>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "presenter.hpp"
#include "screen/cp866.hpp"
#include "support/process.hpp"
#include "watch_overlay.hpp"

namespace screen::detail {
namespace {

// Plays a drawing program and its projector view without opening a window. A Lecture writes each
// step to the framebuffer, the timeline and the watch log under one step number, and MakePresenter
// attaches a Presenter to these records. The tests then send it input events, typed text and keys,
// and read back what it shows: text boxes, views, the table's page, the info line. What depends on
// a drawn frame is read after render(). All events carry this one fixed time, so no result depends
// on how fast a test runs.
constexpr auto Now = Presenter::Clock::time_point{} + std::chrono::hours(1);
constexpr int Width = 640;
constexpr int Height = 350;

// Each of the 256 character codes gets a solid block, one byte of set bits per row, so any CP866
// character has a glyph and takes up its full box. The fonts made here differ in height alone,
// which is what the tests of text size look at.
BitmapFont BlockFont(int height) {
    BitmapFont font;
    font.height = height;
    font.rows.assign(std::size_t{256} * static_cast<std::size_t>(height), 0xFF);
    return font;
}

// A routine's file as the build embeds one: its line 3 plots.
constexpr std::string_view FakeSource =
    "void Walk() {\n"
    "    for (Step = 0; Step < Count; ++Step) {\n"
    "        PutPixel(X + Step, Y, 15);\n"
    "    }\n"
    "}\n";
constexpr std::string_view FakePath = "lines/walk.cpp";
// The logged steps name the source by this longer path, while the registry holds the text under
// FakePath; the two agree only in their ending.
constexpr const char* CompiledPath = "/build/tree/lines/walk.cpp";

// A program of 640x350 that draws a caption, then a routine call of
// count pixels along a circle's top, one a step, watched: each step's
// values and its line kept as the watch keeps them.
class Lecture {
  public:
    // The timeline gets its history limit here; 0 asks for no history at all. The reset hands it
    // the untouched framebuffer and palette as the picture before step 1.
    explicit Lecture(std::size_t history = Timeline::DefaultHistoryLimit)
        : timeline(history), fb(Width, Height) {
        // The values that walk() logs follow this order: first the inputs, then the working
        // variables, so Count, Step, X, Y. Change one list and the other must change too. The pass
        // entry names the variable whose changes divide the steps into passes.
        registry.add({{.name = "Walk",
                       .inputs = {{"Count", count}},
                       .working = {{"Step", step}, {"X", x}, {"Y", y}},
                       .ideal = watch::Circle{centre, centre, radius},
                       .source = {{FakePath, FakeSource}},
                       .pass = "Step",
                       .about = "A walk along the top of a circle, for the tests."}});
        timeline.reset(fb, palette);
    }

    // One caption makes two steps, the Write and the WriteLn, and the tests count on that in their
    // step numbers. Subtitles come from the traced text; the framebuffer gets no letters, just one
    // dot.
    void text(std::string_view utf8) {
        const std::string cp866 = to_cp866(utf8);
        timeline.begin_call("Write", {TraceText{cp866}});
        // Column 0 lies outside the circle's box, which starts at column 20.
        fb.set(0, 300, 5);
        timeline.end_call(fb, palette);
        timeline.begin_call("WriteLn", {});
        timeline.end_call(fb, palette);
    }

    // Pixels of the call, each its own pass but every fourth, which shares
    // the pass before it.
    void walk(int pixels) {
        // The angle starts again at 0 with each call of walk(), while drawn goes on counting. 400
        // pixels make half a turn: i = 0 is (320, 170), i = 100 is (276, 64), i = 200 is (170,
        // 20). Longer walks go round again and plot over earlier pixels.
        for (int i = 0; i < pixels; ++i) {
            const double angle = 3.14159 * i / 400.0;
            const int px = static_cast<int>(std::lround(centre + radius * std::cos(angle)));
            const int py = static_cast<int>(std::lround(centre - radius * std::sin(angle)));
            fb.set(px, py, 15);
            // This must come before log.add: steps_made() then gives the number of this very
            // pixel, and the values are filed under it.
            timeline.put_pixel(static_cast<std::int16_t>(px), static_cast<std::int16_t>(py), 15);
            // True for the first pixel of the whole Lecture, so several walk() calls make one long
            // routine call in the log.
            const bool first = drawn == 0;
            // Step runs 0 1 2 2 4 5 6 6 8: when drawn is 3 the remainder is 3 and Step stays at 2.
            // A pass of two steps thus sits among passes of one, which the pass key test needs.
            step = static_cast<std::int16_t>(drawn % 4 == 3 ? drawn - 1 : drawn);
            const std::vector<Real> values{Real(count), Real(step), Real(px), Real(py)};
            log.add(timeline.steps_made(), {.routine = 0, .call = 1, .starts_call = first},
                    PlottedPixel{px, py, 15}, values,
                    CircleShape{Real(centre), Real(centre), Real(radius)},
                    {.site = {.call = {CompiledPath, 3}, .via = {}}});
            ++drawn;
        }
    }

    // Text reaches the trace in the program's own character set. DecodeUtf8 moves pos on, which is
    // what ends the loop. A sequence that does not decode, or a character that CP866 lacks,
    // becomes a question mark.
    static std::string to_cp866(std::string_view utf8) {
        std::string out;
        std::size_t pos = 0;
        while (pos < utf8.size()) {
            const auto c = cp866::DecodeUtf8(utf8, pos);
            out.push_back(static_cast<char>(cp866::FromUnicode(c.value_or('?')).value_or('?')));
        }
        return out;
    }

    std::int16_t count = 400;
    std::int16_t step = 0;
    std::int16_t x = 0;
    std::int16_t y = 0;
    std::int16_t centre = 170;
    // With the centre at 170 the circle spans 20 to 320 both ways, the numbers the zoom test
    // expects.
    std::int16_t radius = 150;
    // Pixels plotted over all walk() calls, not just the current one.
    int drawn = 0;
    WatchRegistry registry;
    WatchLog log;
    Timeline timeline;
    Framebuffer fb;
    Palette palette{};
    BitmapFont small = BlockFont(8);
    BitmapFont tall = BlockFont(16);
    // Built from registry and log, so it has to stay declared after them: members are initialised
    // in the order of their declaration.
    WatchOverlay routines{registry, log};
};

// The presenter receives pointers into the lecture, so the lecture must outlive it; the tests
// declare the lecture first for that reason.
std::unique_ptr<Presenter> MakePresenter(Lecture& lecture, LayoutMode layout, int frame_width,
                                         int frame_height, Recording* recording = nullptr) {
    PresenterSettings settings;
    settings.layout = layout;
    settings.subtitles = true;
    settings.program = "lines";
    settings.recording = recording;
    auto presenter = std::make_unique<Presenter>(lecture.timeline, lecture.small, settings);
    presenter->watch_routines(&lecture.routines);
    presenter->watch_text(&lecture.tall, nullptr);
    // Sets the frame's size before any other event, so the first render already has the size that
    // the test asked for.
    presenter->handle(InputEvent::resized(frame_width, frame_height), Now);
    return presenter;
}

// The frames the window asks for at these window sizes: the screen
// enlarged by whole factors in the classic layout, the window's own
// pixels in the lecture's.
struct WindowSize {
    int width;
    int height;
    int classic_width;
    int classic_height;
};
// The classic sizes are written out, not computed, and the factors across and down may differ. For
// 1024x768 they are 1 and 2, giving 640x700. For 1920x1080 they are 2 and 3, giving 1280x1050; 3
// across would fit too, but would make the picture far wider than 4:3.
constexpr std::array<WindowSize, 4> WindowSizes{{{640, 480, 640, 350},
                                                 {1024, 768, 640, 700},
                                                 {1280, 960, 1280, 700},
                                                 {1920, 1080, 1280, 1050}}};

enum class State : std::uint8_t { Paused, Recording, HistoryTrimmed, LookingBack, Waiting, Help };
// A new state needs an entry here to be tested at all, and a name in NameOf, whose list is indexed
// by the enum's value and so must keep its order.
constexpr std::array<State, 6> States{State::Paused,      State::Recording, State::HistoryTrimmed,
                                      State::LookingBack, State::Waiting,   State::Help};

std::string NameOf(State state) {
    constexpr std::array<const char*, 6> Names{"Paused",      "Recording", "HistoryTrimmed",
                                               "LookingBack", "Waiting",   "Help"};
    return Names.at(static_cast<std::size_t>(state));
}

struct FitCase {
    LayoutMode layout;
    WindowSize size;
    State state;
};

class EveryLineFits : public ::testing::TestWithParam<FitCase> {};

TEST_P(EveryLineFits, EveryLineOfTextEndsInsideTheFrame) {
    const FitCase& c = GetParam();
    const bool lecture_layout = c.layout == LayoutMode::Lecture;
    const int width = lecture_layout ? c.size.width : c.size.classic_width;
    const int height = lecture_layout ? c.size.height : c.size.classic_height;
    // A history so small that the oldest steps go.
    Lecture lecture(c.state == State::HistoryTrimmed ? std::size_t{16} << 10U
                                                     : Timeline::DefaultHistoryLimit);
    // Ten times the usual pixels, enough to overflow the small limit. The captions come after the
    // walk, so they are among the newest steps and are still there when the oldest have gone.
    lecture.walk(c.state == State::HistoryTrimmed ? 3000 : 300);
    lecture.text("Пошаговый алгоритм");
    lecture.text("Нажмите Enter...");
    Recording recording;
    const auto film = testsupport::MakeTempDir("lecture-film");
    auto presenter = MakePresenter(lecture, c.layout, width, height, &recording);
    presenter->handle(InputEvent::pointer_at(width - 1, height / 3), Now);
    // With both panels, the lens and the pause on together, the frame has the most text to place.
    // Each key switches its item on, as a new presenter starts with them off.
    for (const Control control :
         {Control::TableView, Control::SourcePanel, Control::Magnifier, Control::Pause}) {
        presenter->handle(InputEvent::of(control), Now);
    }
    switch (c.state) {
        case State::Recording:
            ASSERT_TRUE(recording.start(film + "/walk.gif", lecture.fb, lecture.palette));
            break;
        case State::LookingBack:
            presenter->handle(InputEvent::of(Control::StepBack), Now);
            break;
        case State::Waiting:
            presenter->input_state(true, 0, std::nullopt);
            break;
        case State::Help:
            presenter->handle(InputEvent::of(Control::Help), Now);
            break;
        case State::Paused:
        case State::HistoryTrimmed:
            break;
    }
    // A program that waits has no keys left to read; in the other states three keys lie unread.
    // The info line must tell the two apart, though Enter is passed in both.
    presenter->input_state(c.state == State::Waiting, c.state == State::Waiting ? 0 : 3,
                           KeyEvent::Kind::Enter);
    const auto& frame = presenter->render(lecture.fb, lecture.palette);
    ASSERT_EQ(frame.width(), width);
    const auto& boxes = presenter->text_boxes();
    // Without this floor, a frame with no text would pass the loop below with nothing checked.
    ASSERT_GT(boxes.size(), 10U) << "the info lines, the table and the source at least";
    for (const auto& box : boxes) {
        EXPECT_GE(box.x, 0);
        EXPECT_GE(box.y, 0);
        // The sum is one past the box's last column, so equality is still inside: a box at 632, 8
        // wide, ends exactly at 640.
        EXPECT_LE(box.x + box.width, frame.width()) << "a line runs out at the right";
        EXPECT_LE(box.y + box.height, frame.height()) << "a line runs out at the bottom";
    }
    const auto text = presenter->text_view();
    EXPECT_FALSE(text.subtitles.empty());
    ASSERT_TRUE(text.table.has_value());
    ASSERT_TRUE(text.source.has_value());
    const std::string info = presenter->info_text();
    const auto says = [&info](const std::string& words) {
        return info.find(words) != std::string::npos;
    };
    EXPECT_TRUE(says("paused"));
    // Comparing with the state checks both ways: the words must appear in their own state and be
    // absent in the other five. So the info line of a trimmed history may not contain the word
    // "history" either.
    EXPECT_EQ(says("REC"), c.state == State::Recording);
    EXPECT_EQ(says("kept from step"), c.state == State::HistoryTrimmed);
    EXPECT_EQ(says("history"), c.state == State::LookingBack);
    EXPECT_EQ(says("waiting for Enter"), c.state == State::Waiting);
    EXPECT_EQ(says("3 keys waiting"), c.state != State::Waiting);
    if (lecture_layout && c.size.width == 1024) {
        // Readable from the back of a room: glyphs 16 pixels high at least.
        for (const auto& box : boxes) {
            EXPECT_GE(box.height, 16);
        }
    }
    // Called in every state, also where no recording was started. It comes before the directory is
    // removed because the film is written there.
    recording.finish(lecture.fb, lecture.palette);
    std::filesystem::remove_all(film);
}

// Two layouts, four sizes and six states make 48 cases.
std::vector<FitCase> AllFitCases() {
    std::vector<FitCase> cases;
    for (const auto layout : {LayoutMode::Classic, LayoutMode::Lecture}) {
        for (const auto& size : WindowSizes) {
            for (const auto state : States) {
                cases.push_back({layout, size, state});
            }
        }
    }
    return cases;
}

INSTANTIATE_TEST_SUITE_P(LayoutsSizesStates, EveryLineFits, ::testing::ValuesIn(AllFitCases()),
                         [](const auto& param) {
                             // Builds names such as Lecture1024x768Help. GoogleTest wants them
                             // unique and made of letters, digits and underscores, so a state's
                             // name may hold no spaces.
                             const auto& c = param.param;
                             return std::string(c.layout == LayoutMode::Lecture ? "Lecture"
                                                                                : "Classic") +
                                    std::to_string(c.size.width) + "x" +
                                    std::to_string(c.size.height) + NameOf(c.state);
                         });

TEST(Lecture, ZoomsToThePartBeingDrawnWithItsIdealShapeAndKeepsThePixelsShape) {
    Lecture lecture;
    // Five pixels lie close together at the circle's right edge. A view fitted to them alone would
    // be tiny in extent; the expected box can come only from the ideal circle.
    lecture.walk(5);
    auto presenter = MakePresenter(lecture, LayoutMode::Lecture, 1024, 768);
    presenter->render(lecture.fb, lecture.palette);
    const PictureView view = presenter->picture_view();
    // The circle (20..320 x 20..320), not the whole screen, from its first
    // pixels: its ideal shape frames it, filling the height it has.
    const double top = view.frame_y(20);
    // Row 320 is the circle's last, and 321 is that row's lower edge, so the difference is the
    // height of all 301 rows.
    const double bottom = view.frame_y(321);
    EXPECT_GE(top, view.area.y);
    EXPECT_LE(bottom, view.area.y + view.area.height);
    EXPECT_GT(bottom - top, 0.9 * view.area.height);
    EXPECT_GT(view.scale_x, 1.0) << "larger than the screen's own pixels";
    // A 640x350 screen shown at 4:3 has pixels 1.371 times as tall as wide. The tolerance admits
    // whole factors such as 2 by 3, whose ratio of 1.5 is 0.129 off.
    EXPECT_NEAR(view.scale_y / view.scale_x, 640.0 * 3 / 4 / 350, 0.14) << "taller than wide";
    EXPECT_TRUE(presenter->wants_whole_area());
    presenter->handle(InputEvent::of(Control::Layout), Now);
    EXPECT_FALSE(presenter->wants_whole_area()) << "F10: the classic layout again";
}

// Whether the lens shows picture pixel (x, y) and leaves the step's place
// in the picture in sight.
::testing::AssertionResult LensHolds(const Presenter& presenter, int x, int y) {
    const auto lens = presenter.lens_view();
    if (!lens) {
        return ::testing::AssertionFailure() << "no lens";
    }
    // Half a pixel is added to test the pixel's centre, as its corner could fall on the lens's
    // border.
    const double fx = lens->frame_x(x + 0.5);
    const double fy = lens->frame_y(y + 0.5);
    if (!lens->area.contains(static_cast<int>(fx), static_cast<int>(fy))) {
        return ::testing::AssertionFailure()
               << "the step (" << x << "," << y << ") is off the lens";
    }
    // The lens lies over the picture, so the same pixel is also looked up through the main view:
    // that spot must not be under the lens.
    const PictureView whole = presenter.picture_view();
    if (lens->area.contains(static_cast<int>(whole.frame_x(x + 0.5)),
                            static_cast<int>(whole.frame_y(y + 0.5)))) {
        return ::testing::AssertionFailure() << "the lens hides the step";
    }
    return ::testing::AssertionSuccess();
}

TEST(Lecture, TheMagnifierFollowsTheShownStepAndThePointerOnlyWhenItMoves) {
    for (const auto layout : {LayoutMode::Classic, LayoutMode::Lecture}) {
        Lecture lecture;
        auto presenter = MakePresenter(lecture, layout, 1280, 700);
        // Where the window came under the pointer: not a move.
        presenter->handle(InputEvent::pointer_at(20, 20), Now);
        presenter->handle(InputEvent::of(Control::Magnifier), Now);
        int done = 0;
        for (const int steps : {1, 12, 200}) {
            // The list holds totals, so the batches are 1, 11 and 188 pixels. Their last pixels
            // are (320, 170), (320, 158) and (185, 21), far enough apart that the lens has to
            // move.
            lecture.walk(steps - done);
            done = steps;
            // The presenter was made before these pixels were drawn, so it is told of them before
            // it renders.
            presenter->picture_changed();
            presenter->render(lecture.fb, lecture.palette);
            const auto pixel = lecture.timeline.plotted(lecture.timeline.last_step());
            ASSERT_TRUE(pixel.has_value());
            EXPECT_TRUE(LensHolds(*presenter, pixel->x, pixel->y)) << steps << " steps";
        }
        // Moved, the pointer takes the lens; a step key brings it back.
        presenter->handle(InputEvent::pointer_at(30, 30), Now);
        EXPECT_TRUE(presenter->lens_view()->area.contains(30, 30));
        presenter->handle(InputEvent::of(Control::StepBack), Now);
        presenter->render(lecture.fb, lecture.palette);
        const auto back = lecture.timeline.plotted(presenter->shown_step());
        ASSERT_TRUE(back.has_value());
        EXPECT_TRUE(LensHolds(*presenter, back->x, back->y));
        // And when the pointer leaves, the lens stays on the step, not empty.
        presenter->handle(InputEvent::pointer_at(600, 600), Now);
        // The move just before gave the lens to the pointer, so this checks that the lens returns
        // to the step, not merely that it stayed there.
        presenter->handle(InputEvent::left(), Now);
        EXPECT_TRUE(LensHolds(*presenter, back->x, back->y));
    }
}

// The shown step's row is on the table's page.
::testing::AssertionResult RowShown(const Presenter& presenter) {
    const auto table = presenter.text_view().table;
    // A negative shown_row means that the page has no row for the shown step.
    if (!table || table->page.shown_row < 0) {
        return ::testing::AssertionFailure() << "no row of step " << presenter.shown_step();
    }
    const auto row = table->page.row_steps.at(static_cast<std::size_t>(table->page.shown_row));
    if (row != presenter.shown_step()) {
        return ::testing::AssertionFailure() << "the row is step " << row;
    }
    return ::testing::AssertionSuccess();
}

TEST(Lecture, TheShownStepsRowIsOnThePageWhateverPagingCameBefore) {
    Lecture lecture;
    lecture.walk(300);
    auto presenter = MakePresenter(lecture, LayoutMode::Classic, 1280, 700);
    presenter->handle(InputEvent::of(Control::TableView), Now);
    presenter->render(lecture.fb, lecture.palette);
    EXPECT_TRUE(RowShown(*presenter));
    const std::vector<std::vector<Control>> pagings{
        {Control::TablePageUp},
        {Control::TablePageUp, Control::TablePageUp},
        {Control::TablePageDown},
        {Control::TablePageUp, Control::TablePageDown, Control::TablePageUp}};
    // The presenter is kept through all 28 combinations, so each move starts where the last one
    // ended, and LiveEnd closes the round for the next paging. PictureStart stands once in a
    // round: it goes to the call's first step, and a second press would go on to step 0, which has
    // no row.
    const std::vector<Control> moves{Control::StepBack, Control::StepForward, Control::StepBack,
                                     Control::PassBack, Control::PassForward, Control::PictureStart,
                                     Control::LiveEnd};
    for (const auto& paging : pagings) {
        for (const Control move : moves) {
            for (const Control page : paging) {
                presenter->handle(InputEvent::of(page), Now);
            }
            // Rendered between the paging and the move, so the paged-away table has really been
            // laid out before the move has to bring the row back.
            presenter->render(lecture.fb, lecture.palette);
            presenter->handle(InputEvent::of(move), Now);
            presenter->render(lecture.fb, lecture.palette);
            EXPECT_TRUE(RowShown(*presenter)) << "after " << paging.size() << " pagings";
        }
    }
}

TEST(Lecture, HomeEndAndATypedStepNumberMoveThroughTheCallWithTheTable) {
    Lecture lecture;
    lecture.text("Пошаговый алгоритм");  // steps 1 and 2
    lecture.walk(300);                   // steps 3 to 302
    auto presenter = MakePresenter(lecture, LayoutMode::Lecture, 1024, 768);
    // The result says who gets the input: true means that the presenter used it, false that it
    // goes on to the program.
    EXPECT_FALSE(presenter->take_text("g")) << "without the table, g is the program's";
    presenter->handle(InputEvent::of(Control::TableView), Now);
    presenter->handle(InputEvent::of(Control::StepBack), Now);
    ASSERT_EQ(presenter->shown_step(), 301U);
    presenter->handle(InputEvent::of(Control::PictureStart), Now);
    EXPECT_EQ(presenter->shown_step(), 3U) << "Home: the call's first step";
    presenter->handle(InputEvent::of(Control::PictureStart), Now);
    EXPECT_EQ(presenter->shown_step(), 0U) << "again: the picture's start";

    // g, digits, Enter: to that step; what is not a digit is the program's.
    EXPECT_TRUE(presenter->take_text("g"));
    EXPECT_TRUE(presenter->take_text("1"));
    EXPECT_TRUE(presenter->take_text("2"));
    EXPECT_TRUE(presenter->take_text("7"));
    EXPECT_TRUE(presenter->take_key(EditKey::Backspace));
    // The entry read 127 until Backspace took the 7 away; the table shows the number as typed so
    // far.
    EXPECT_EQ(presenter->text_view().table->go_to, std::optional<std::string>("12"));
    EXPECT_TRUE(presenter->take_key(EditKey::Enter));
    EXPECT_EQ(presenter->shown_step(), 12U);
    EXPECT_TRUE(presenter->take_text("g"));
    EXPECT_FALSE(presenter->take_text("x")) << "not a number: the entry ends";
    EXPECT_FALSE(presenter->take_key(EditKey::Enter)) << "and Enter is the program's again";
    EXPECT_TRUE(presenter->take_text("g"));
    // Escape is used up by the entry and ends it without a move, so step 12 stays shown.
    EXPECT_TRUE(presenter->take_key(EditKey::Escape));
    EXPECT_EQ(presenter->shown_step(), 12U);
    presenter->handle(InputEvent::go_to(100000), Now);
    // An empty viewed_step means the live end, not a failed request; the last step here is 302.
    EXPECT_FALSE(presenter->viewed_step().has_value()) << "past the end: the live end";
    presenter->handle(InputEvent::go_to(40), Now);
    presenter->handle(InputEvent::of(Control::LiveEnd), Now);
    EXPECT_FALSE(presenter->viewed_step().has_value()) << "the call is the live one";
}

TEST(Lecture, PassKeysGoWhereTheRoutinesPassVariableChanges) {
    Lecture lecture;
    lecture.walk(8);  // steps 1..8, passes 0 1 2 2 4 5 6 6
    auto presenter = MakePresenter(lecture, LayoutMode::Classic, 1280, 700);
    presenter->handle(InputEvent::of(Control::StepBack), Now);
    ASSERT_EQ(presenter->shown_step(), 7U);
    // Step 7 already opens pass 6, so going back lands on step 6, the single step of pass 5, and
    // the next press on step 5, pass 4.
    presenter->handle(InputEvent::of(Control::PassBack), Now);
    EXPECT_EQ(presenter->shown_step(), 6U) << "the start of this pass (steps 7 and 8)";
    presenter->handle(InputEvent::of(Control::PassBack), Now);
    EXPECT_EQ(presenter->shown_step(), 5U);
    presenter->handle(InputEvent::go_to(3), Now);
    presenter->handle(InputEvent::of(Control::PassForward), Now);
    EXPECT_EQ(presenter->shown_step(), 5U) << "over pass 2's two steps";
    // No later pass has been drawn yet, so going forward from here leads to the live end.
    presenter->handle(InputEvent::go_to(7), Now);
    presenter->handle(InputEvent::of(Control::PassForward), Now);
    EXPECT_FALSE(presenter->viewed_step().has_value());
    // At the live end the program draws on until the pass changes: the
    // step it makes now is still pass 6's, the next one pass 8's.
    EXPECT_FALSE(presenter->hold(Now).has_value());
    // drawn is 8, whose remainder by 4 is 0, so Step becomes 8 and differs from the 6 before it.
    lecture.walk(1);  // step 9, pass 8
    EXPECT_EQ(presenter->hold(Now), Pace::Forever) << "and stops at the new pass";
}

TEST(Lecture, SubtitlesAreThePicturesCaptionsInEnglish) {
    Lecture lecture;
    lecture.text("Метод ЦДА");
    // The leading spaces must not keep the caption from being matched with its translation. The
    // third text has none and is left out of the subtitles instead of being shown as it is.
    lecture.text("               Нажмите Enter...");
    lecture.text("no translation for this");
    auto presenter = MakePresenter(lecture, LayoutMode::Classic, 640, 350);
    presenter->render(lecture.fb, lecture.palette);
    EXPECT_EQ(presenter->text_view().subtitles,
              (std::vector<std::string>{"The DDA method (digital differential analyser)",
                                        "Press Enter..."}));
    // Step 1 is the Write of the first caption and step 2 its WriteLn; the second caption starts
    // at step 3, so it is not yet written here.
    presenter->handle(InputEvent::go_to(1), Now);
    EXPECT_EQ(presenter->text_view().subtitles,
              (std::vector<std::string>{"The DDA method (digital differential analyser)"}))
        << "looking back, what was written by then";
    presenter->handle(InputEvent::of(Control::Subtitles), Now);
    EXPECT_TRUE(presenter->text_view().subtitles.empty()) << "Shift+F2: off";
}

TEST(Lecture, WithNoHistoryKeptTheInfoLineSaysSoAndCountsTheSteps) {
    Lecture lecture(0);
    // Steps are counted even when none are kept, so the info line can still say 25.
    lecture.walk(25);
    auto presenter = MakePresenter(lecture, LayoutMode::Classic, 640, 350);
    presenter->handle(InputEvent::of(Control::Pause), Now);
    presenter->handle(InputEvent::of(Control::StepBack), Now);
    EXPECT_FALSE(presenter->viewed_step().has_value()) << "nothing to look back on";
    const std::string info = presenter->info_text();
    // Finding the words at position 0 means that the line begins with them, and the separator
    // after 25 rules out a longer number.
    EXPECT_EQ(info.rfind("step 25 \u00B7 ", 0), 0U) << info;
    EXPECT_NE(info.find("no history kept"), std::string::npos) << info;
}

}  // namespace
}  // namespace screen::detail
