// The watched session, once for every backend: driven through the tests'
// own backend, by the program's steps and a fake clock. Pace, pause, steps
// forward and back, the picture's start and the live end, the help, the
// magnifier and the info line, the table, recordings, screenshots, typed
// keys and waits.

#include "watched_session.hpp"

#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <cstdint>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "support/gif_film.hpp"
#include "support/png_file.hpp"
#include "support/process.hpp"
#include "test_backend.hpp"

namespace screen::detail {
namespace {

using std::chrono::milliseconds;
using testsupport::TestBackend;

constexpr int Width = 64;
constexpr int Height = 48;

bool break_asked = false;  // NOLINT(cppcoreguidelines-avoid-non-const-global-variables)

// The processor time frames take, as the session measures it: none, unless
// a test sets how much each frame costs.
BackendClock::duration
    cpu_per_frame{};  // NOLINT(cppcoreguidelines-avoid-non-const-global-variables)
BackendClock::duration FakeCpuTime() {
    static BackendClock::duration
        used{};             // NOLINT(cppcoreguidelines-avoid-non-const-global-variables)
    used += cpu_per_frame;  // read before and after each frame
    return used;
}

Palette Colours() {
    Palette palette{};
    for (std::size_t i = 0; i < palette.size(); ++i) {
        palette[i] = Rgb{static_cast<std::uint8_t>(i * 16), static_cast<std::uint8_t>(255 - i * 8),
                         static_cast<std::uint8_t>(i * 4)};
    }
    return palette;
}

BitmapFont SolidFont() {
    BitmapFont font;
    font.height = 8;
    font.rows.assign(std::size_t{256} * 8, 0xFF);
    return font;
}

class WatchedSessionTest : public ::testing::Test {
  protected:
    WatchedSessionTest() : fb(Width, Height), palette(Colours()) {
        break_asked = false;
        cpu_per_frame = {};
        auto owned = std::make_unique<TestBackend>();
        backend = owned.get();
        session = std::make_unique<WatchedSession>(
            "lines", std::move(owned), Window,
            BreakAction{[] { break_asked = true; }, [] { return break_asked; }}, ViewSettings{},
            FakeCpuTime);
        EXPECT_TRUE(session->open(Width, Height));
        timeline.reset(fb, palette);
        session->watch(timeline, recording, font);
    }
    void TearDown() override {
        EXPECT_EQ(backend->frames_with_unsaid_changes, 0)
            << "each frame says every row it changed, so that only those need uploading";
    }

    // The program's next drawing call: one pixel, recorded, then watched.
    void draw(int x, int y, int colour = 15) {
        fb.set(x, y, static_cast<Colour>(colour));
        timeline.put_pixel(static_cast<std::int16_t>(x), static_cast<std::int16_t>(y),
                           static_cast<Colour>(colour));
        // As graphics tells the recording of each step, before the display.
        if (recording.active()) {
            recording.pixel_step(fb, palette, x, y);
        }
        session->step_drawn(fb, palette);
    }
    void draw_row(int y, int count) {
        for (int i = 0; i < count; ++i) {
            draw(i % Width, y);
        }
    }

    // The program waits at a prompt while these come, and goes on at Enter.
    void at_a_prompt(std::initializer_list<InputEvent> events) {
        timeline.mark_wait();
        for (const auto& event : events) {
            backend->push(event);
        }
        backend->push(InputEvent::of(EditKey::Enter));
        EXPECT_EQ(session->show_and_wait_for_key(fb, palette).kind, KeyEvent::Kind::Enter);
    }

    // Whether the last frame shows this colour at screen pixel (x, y).
    [[nodiscard]] bool shows(int x, int y, Colour colour) const {
        const int scale = backend->frame_size_asked;
        return backend->frames.back().at(x * scale, y * scale) == PackRgba(palette[colour]);
    }

    Framebuffer fb;
    Palette palette;
    Timeline timeline;
    Recording recording;
    BitmapFont font = SolidFont();
    TestBackend* backend = nullptr;
    std::unique_ptr<WatchedSession> session;
};

TEST_F(WatchedSessionTest, AWaitingProgramGetsItsKeysInOrderAndWaitsWithoutADeadline) {
    backend->push(InputEvent::typed_text("аб"));
    backend->push(InputEvent::of(EditKey::Backspace));
    backend->after(milliseconds(1500), InputEvent::of(EditKey::Enter));
    const std::vector<KeyEvent> expected{{KeyEvent::Kind::Character, 0xA0},
                                         {KeyEvent::Kind::Character, 0xA1},
                                         {KeyEvent::Kind::Backspace, 0},
                                         {KeyEvent::Kind::Enter, 0}};
    for (const KeyEvent& key : expected) {
        EXPECT_EQ(session->show_and_wait_for_key(fb, palette), key);
    }
    ASSERT_EQ(backend->waits.size(), 1U) << "one wait, until Enter came";
    EXPECT_EQ(backend->waits[0].until, NoDeadline);
    EXPECT_EQ(backend->waits[0].why, WaitFor::Input);
    EXPECT_EQ(backend->elapsed(), milliseconds(1500));
    ASSERT_FALSE(backend->frames.empty()) << "the picture is shown before the wait";
    EXPECT_EQ(backend->frames.back().width(), 2 * Width) << "at the size the backend asked for";
    // With nothing more to come, the program would wait for ever.
    EXPECT_THROW(static_cast<void>(session->show_and_wait_for_key(fb, palette)),
                 testsupport::WaitsForEver);
}

TEST_F(WatchedSessionTest, KeysTypedAheadAreKeptUpToTheBufferButBreakAlwaysGetsIn) {
    for (std::size_t i = 0; i < WatchedSession::KeyBufferSize + 6; ++i) {
        backend->push(InputEvent::typed_text("x"));
    }
    backend->push(InputEvent::of(EditKey::Break));
    for (std::size_t i = 0; i < WatchedSession::KeyBufferSize; ++i) {
        ASSERT_EQ(session->show_and_wait_for_key(fb, palette),
                  (KeyEvent{KeyEvent::Kind::Character, 'x'}));
    }
    EXPECT_TRUE(break_asked) << "the run time hears of the Break at once";
    EXPECT_EQ(session->show_and_wait_for_key(fb, palette).kind, KeyEvent::Kind::Break);
}

// A Ctrl-Break the run time has from elsewhere (SIGINT, a terminal's
// Ctrl+C) ends a wait for a key before it begins.
TEST_F(WatchedSessionTest, ACtrlBreakFromOutsideEndsTheWaitForAKey) {
    break_asked = true;
    EXPECT_EQ(session->show_and_wait_for_key(fb, palette).kind, KeyEvent::Kind::Break);
    EXPECT_TRUE(backend->waits.empty());
}

TEST_F(WatchedSessionTest, AtAPaceEachCallTakesItsShareOfTheClock) {
    at_a_prompt({InputEvent::of(Control::Slower)});  // from unlimited: 1024 calls a second
    ASSERT_EQ(session->presenter().pace().calls_per_second(), 1024);
    // The calls due before a frame go together just before it, so the
    // last of them may wait for it.
    const auto within_a_frame = [this](BackendClock::time_point start, milliseconds pace) {
        const auto took = backend->now() - start;
        return took >= pace && took <= pace + PresentPacing::DrawingInterval;
    };
    const auto frames_before = backend->frames.size();
    const auto start = backend->now();
    backend->waits.clear();
    draw_row(0, 1025);
    EXPECT_TRUE(within_a_frame(start, milliseconds(1000)));
    for (const auto& wait : backend->waits) {
        EXPECT_EQ(wait.why, WaitFor::Pace);
        EXPECT_NE(wait.until, NoDeadline);
    }
    // At most 30 frames a second while the program draws, however many
    // calls, and a look at the events only about twice a frame.
    const auto frames = backend->frames.size() - frames_before;
    EXPECT_LE(frames, 31U);
    EXPECT_GE(frames, 28U);
    EXPECT_LE(backend->waits.size(), 2 * frames + 2);

    at_a_prompt({InputEvent::of(Control::Faster), InputEvent::of(Control::Faster)});
    const auto faster = backend->now();
    draw_row(1, 1025);
    EXPECT_TRUE(within_a_frame(faster, milliseconds(250)));
}

TEST_F(WatchedSessionTest, UnlimitedTheProgramNeverWaitsAndFramesStayWithinThirtyASecond) {
    for (int ms = 0; ms < 1000; ++ms) {
        draw_row(ms % Height, 32);
        backend->advance(milliseconds(1));  // the program's own time
    }
    for (const auto& wait : backend->waits) {
        EXPECT_LE(wait.until, wait.at) << "a look at the events, never a wait";
    }
    EXPECT_LE(backend->frames.size(), 31U);
    EXPECT_GE(backend->frames.size(), 25U);
}

// Each look at the events follows a frame of its own, shown just before it:
// a page, which paints only while the program gives it its turn, paints
// the frame then, not a frame's interval later with the next one.
TEST_F(WatchedSessionTest, UnlimitedEachFrameIsShownBeforeThePageHasItsTurn) {
    for (int ms = 0; ms < 200; ++ms) {
        draw_row(ms % Height, 32);
        backend->advance(milliseconds(1));
    }
    ASSERT_GE(backend->waits.size(), 2U);
    std::size_t shown_before = 0;
    for (const auto& wait : backend->waits) {
        EXPECT_GT(wait.frames_shown, shown_before) << "a look with no new frame before it";
        shown_before = wait.frames_shown;
    }
}

// A program whose calls are slow (a few a millisecond) is still shown about
// thirty times a second: the clock is looked at often enough.
TEST_F(WatchedSessionTest, UnlimitedSlowCallsAreStillShownThirtyTimesASecond) {
    for (int ms = 0; ms < 1000; ++ms) {
        draw_row(ms % Height, 4);
        backend->advance(milliseconds(1));
    }
    EXPECT_LE(backend->frames.size(), 31U);
    EXPECT_GE(backend->frames.size(), 25U);
}

// A renderer that works on many threads takes much processor time for a
// frame however quickly the frame is done: frames then come further apart.
TEST_F(WatchedSessionTest, FramesThatCostMuchProcessorTimeComeFurtherApart) {
    at_a_prompt({InputEvent::of(Control::Slower)});  // 1024 calls a second
    cpu_per_frame = std::chrono::milliseconds(25);
    const auto frames_before = backend->frames.size();
    draw_row(0, 1024);
    const auto frames = backend->frames.size() - frames_before;
    EXPECT_LE(frames, 24U) << "half a processor: soon a frame each 50 ms";
    EXPECT_GE(frames, 18U);
}

// A backend slow to present (a software renderer on a big window, its time
// the processor's) is shown fewer frames: presenting takes no more than
// half the time, and the program draws in the rest.
TEST_F(WatchedSessionTest, ASlowPresentTakesAtMostHalfTheTime) {
    backend->show_takes = milliseconds(20);
    cpu_per_frame = milliseconds(20);
    for (int ms = 0; ms < 1000; ++ms) {
        draw_row(ms % Height, 32);
        backend->advance(milliseconds(1));
    }
    const auto presenting = static_cast<int>(backend->frames.size()) * backend->show_takes;
    // The pace learns a frame's cost over its first few frames.
    EXPECT_LE(presenting, backend->elapsed() / 2 + 4 * backend->show_takes);
    EXPECT_GE(backend->frames.size(), 10U) << "but it is still shown as the program draws";
}

TEST_F(WatchedSessionTest, PausedNothingIsDrawnAndEachStepForwardLetsOneCallThrough) {
    at_a_prompt({InputEvent::of(Control::Slower)});
    draw_row(0, 10);
    backend->push(InputEvent::of(Control::Pause));
    int steps_granted = 0;
    backend->on_idle = [&](TestBackend& b, const TestBackend::Wait& wait) {
        if (wait.until != NoDeadline) {
            return;  // a frame is due first
        }
        ++steps_granted;
        // However soon after the frame before, the picture shows the call
        // the program is held at while it waits for its step.
        EXPECT_TRUE(shows(10 + steps_granted, 0, 15)) << "call " << steps_granted << " held unseen";
        b.after(milliseconds(300), InputEvent::of(Control::StepForward));
    };
    for (int call = 1; call <= 3; ++call) {
        const auto shown = backend->frames.size();
        draw(10 + call, 0);
        EXPECT_EQ(steps_granted, call) << "call " << call << " waited for its step";
        EXPECT_GT(backend->frames.size(), shown);
        EXPECT_TRUE(shows(10 + call, 0, 15)) << "and is shown";
    }
    EXPECT_TRUE(session->presenter().pace().paused());
    EXPECT_TRUE(session->presenter().info_line_shown()) << "the info line shows while paused";

    // Ctrl-Break ends the hold at once.
    bool pressed = false;
    backend->on_idle = [&](TestBackend& b, const TestBackend::Wait&) {
        ASSERT_FALSE(pressed) << "the program is held on after Ctrl-Break";
        pressed = true;
        b.push(InputEvent::of(EditKey::Break));
    };
    draw(20, 0);
    EXPECT_TRUE(break_asked);
}

TEST_F(WatchedSessionTest, BackHomeAndEndShowEarlierPicturesAndTheLiveOne) {
    draw(1, 1, 9);
    draw(2, 1, 10);
    at_a_prompt({});  // a wait: the next picture starts after it
    draw(3, 1, 11);
    draw(4, 1, 12);
    struct Look {
        std::optional<StepNumber> viewed;  // after the control
        int x;                             // a pixel that shows, or not, in the picture looked at
        Control control;
        bool drawn;
    };
    const Look looks[] = {
        {3, 4, Control::StepBack, false},     {2, 3, Control::StepBack, false},
        {3, 3, Control::StepForward, true},   {2, 2, Control::PictureStart, true},
        {0, 1, Control::PictureStart, false}, {std::nullopt, 4, Control::LiveEnd, true},
    };
    std::size_t next = 0;
    backend->on_idle = [&](TestBackend& b, const TestBackend::Wait& wait) {
        if (wait.until != NoDeadline) {
            return;  // the frame of the look before is due first
        }
        if (next > 0) {
            const Look& look = looks[next - 1];
            EXPECT_EQ(session->presenter().viewed_step(), look.viewed) << "after look " << next;
            EXPECT_EQ(shows(look.x, 1, fb.at(look.x, 1)), look.drawn) << "after look " << next;
        }
        b.push(next < std::size(looks) ? InputEvent::of(looks[next].control)
                                       : InputEvent::of(EditKey::Enter));
        ++next;
    };
    EXPECT_EQ(session->show_and_wait_for_key(fb, palette).kind, KeyEvent::Kind::Enter);
    EXPECT_EQ(next, std::size(looks) + 1);
}

TEST_F(WatchedSessionTest, HelpMagnifierAndInfoLineComeAndGoWithTheirKeys) {
    draw(5, 5);
    // Each prompt shows the picture as the keys before it left it; the
    // first is before the backend's frame size was taken.
    at_a_prompt({});
    at_a_prompt({InputEvent::of(Control::Help)});
    const RgbaFrame bare = backend->frames.back();
    at_a_prompt({InputEvent::of(Control::Help)});
    EXPECT_FALSE(backend->frames.back().pixels().size() == bare.pixels().size() &&
                 std::equal(bare.pixels().begin(), bare.pixels().end(),
                            backend->frames.back().pixels().begin()))
        << "the help is shown over the picture";
    at_a_prompt({InputEvent::pointer_at(20, 20), InputEvent::of(Control::Magnifier),
                 InputEvent::wheel_at(20, 20, 1)});
    EXPECT_FALSE(session->presenter().help_shown());
    EXPECT_EQ(session->presenter().zoom(), 8) << "F3 at 4x, the wheel up: twice that";
    at_a_prompt({InputEvent::of(Control::Magnifier), InputEvent::of(Control::InfoLine)});
    EXPECT_EQ(session->presenter().zoom(), 0);
    EXPECT_TRUE(session->presenter().info_line_shown());
    at_a_prompt({InputEvent::of(Control::InfoLine)});
    at_a_prompt({});
    EXPECT_TRUE(std::equal(bare.pixels().begin(), bare.pixels().end(),
                           backend->frames.back().pixels().begin()))
        << "all gone again: the bare picture";
    // The screen itself, handed over with every frame, has none of it.
    EXPECT_EQ(backend->screen.at(5, 5), PackRgba(palette[15]));
    EXPECT_EQ(backend->screen.at(6, 5), PackRgba(palette[0]));
}

TEST_F(WatchedSessionTest, TheTableViewIsOfferedOnceRoutinesAreWatched) {
    at_a_prompt({});
    EXPECT_FALSE(backend->has_table);
    const WatchRegistry registry;
    const WatchLog log;
    session->watch_routines(registry, log);
    at_a_prompt({InputEvent::of(Control::TableView)});
    EXPECT_TRUE(backend->has_table);
}

TEST_F(WatchedSessionTest, BesideThePictureTheViewModelSaysWhatIsTypedAndComesOnlyWhenItChanged) {
    backend->text_beside = true;
    session->watch(timeline, recording, font);
    draw(5, 5);
    backend->push(InputEvent::typed_text("п\"р"));
    for (int key = 0; key < 3; ++key) {
        EXPECT_EQ(session->show_and_wait_for_key(fb, palette).kind, KeyEvent::Kind::Character);
    }
    const std::size_t before = backend->texts.size();
    backend->push(InputEvent::of(EditKey::Enter));
    EXPECT_EQ(session->show_and_wait_for_key(fb, palette).kind, KeyEvent::Kind::Enter);
    ASSERT_GT(backend->texts.size(), before);
    const std::string& waiting = backend->texts.back();
    EXPECT_NE(waiting.find(R"("waiting":true,"typing":"п\"р")"), std::string::npos) << waiting;
    // The line ended: the next is typed afresh; a frame whose text did not
    // change hands over none.
    draw(6, 5);
    backend->push(InputEvent::typed_text("x"));
    EXPECT_EQ(session->show_and_wait_for_key(fb, palette).kind, KeyEvent::Kind::Character);
    const std::size_t texts = backend->texts.size();
    const std::size_t frames = backend->frames.size();
    backend->push(InputEvent::exposed());
    // Enter once the session has nothing more to show (the frame after the
    // exposure may wait for its pace).
    backend->on_idle = [](TestBackend& b, const TestBackend::Wait& wait) {
        if (wait.until == NoDeadline) {
            b.push(InputEvent::of(EditKey::Enter));
        }
    };
    EXPECT_EQ(session->show_and_wait_for_key(fb, palette).kind, KeyEvent::Kind::Enter);
    EXPECT_EQ(backend->frames.size(), frames + 2) << "shown, and shown again once exposed";
    ASSERT_EQ(backend->texts.size(), texts + 1);
    EXPECT_NE(backend->texts.back().find(R"("waiting":true,"typing":"x")"), std::string::npos)
        << backend->texts.back();
}

// An Enter typed while the program draws ends its next wait, as a PC's
// keyboard buffer always did; meanwhile the info line says it waits, and at
// a wait that the program waits for Enter.
TEST_F(WatchedSessionTest, AKeyTypedWhileDrawingWaitsInTheBufferAndTheInfoLineSaysSo) {
    // Paced, the session takes the events in at every call.
    at_a_prompt({InputEvent::of(Control::Slower)});
    backend->push(InputEvent::of(EditKey::Enter));
    draw_row(0, 40);
    const auto& presenter = session->presenter();
    EXPECT_NE(presenter.info_text().find("Enter waiting in the keyboard buffer"), std::string::npos)
        << presenter.info_text();
    EXPECT_EQ(presenter.text_view().keys_waiting, 1U);
    backend->waits.clear();
    EXPECT_EQ(session->show_and_wait_for_key(fb, palette).kind, KeyEvent::Kind::Enter);
    EXPECT_TRUE(backend->waits.empty()) << "the wait ended at once";
    EXPECT_EQ(presenter.info_text().find("waiting"), std::string::npos) << presenter.info_text();
    // Nothing typed ahead: at the wait, the info line says what it waits for.
    bool said = false;
    backend->on_idle = [&](TestBackend& b, const TestBackend::Wait&) {
        said = session->presenter().info_text().find("waiting for Enter") != std::string::npos;
        b.push(InputEvent::of(EditKey::Enter));
    };
    EXPECT_EQ(session->show_and_wait_for_key(fb, palette).kind, KeyEvent::Kind::Enter);
    EXPECT_TRUE(said);
}

// The lecture layout asks the backend for frames of its whole area, and
// the classic one for the screen enlarged again.
TEST_F(WatchedSessionTest, TheLectureLayoutTakesTheBackendsWholeArea) {
    backend->area_width = 1024;
    backend->area_height = 768;
    at_a_prompt({InputEvent::of(Control::Layout)});
    // The frame after the backend asked for the new size is of it.
    at_a_prompt({});
    at_a_prompt({});
    EXPECT_EQ(backend->frames.back().width(), 1024);
    EXPECT_EQ(backend->frames.back().height(), 768);
    at_a_prompt({InputEvent::of(Control::Layout)});
    at_a_prompt({});
    at_a_prompt({});
    EXPECT_EQ(backend->frames.back().width(), 2 * Width);
}

class WatchedSessionFilesTest : public WatchedSessionTest {
  protected:
    WatchedSessionFilesTest() : dir(testsupport::MakeTempDir("watched-session")) {
        std::filesystem::current_path(dir);
    }
    ~WatchedSessionFilesTest() override {
        std::filesystem::current_path(start);
        std::filesystem::remove_all(dir);
    }
    std::filesystem::path start = std::filesystem::current_path();
    std::string dir;
};

TEST_F(WatchedSessionFilesTest, F8RecordsWhatIsWatchedUntilF8Again) {
    at_a_prompt({InputEvent::of(Control::Record)});
    EXPECT_TRUE(recording.active());
    draw_row(3, 40);
    at_a_prompt({InputEvent::of(Control::Record)});
    EXPECT_FALSE(recording.active());
    const auto film = testsupport::ReadGifFilm(dir + "/lines-1.gif");
    ASSERT_TRUE(film.has_value());
    ASSERT_GE(film->frames.size(), 2U);
    const auto& last = film->frames.back().pixels;
    EXPECT_EQ(last[static_cast<std::size_t>(3 * Width + 39)],
              (testsupport::Rgb{palette[15].r, palette[15].g, palette[15].b}))
        << "the film ends on the picture as it was";
}

TEST_F(WatchedSessionFilesTest, ScreenshotsAreTheScreenItselfOrThePictureAsShown) {
    draw(7, 8, 12);
    at_a_prompt({InputEvent::of(Command::Screenshot),
                 InputEvent::of(Command::ScreenshotAsSeen, 2 * Width, 2 * Height)});
    at_a_prompt({});  // the picture as shown is read back as it is shown next
    const auto own = testsupport::ReadIndexedPng(dir + "/lines-screenshot-1.png");
    ASSERT_TRUE(own.has_value());
    EXPECT_EQ(own->width, Width);
    EXPECT_EQ(own->at(7, 8), 12);
    const auto seen = testsupport::ReadRgbPng(dir + "/lines-screenshot-2.png");
    ASSERT_TRUE(seen.has_value());
    EXPECT_EQ(seen->width, 2 * Width) << "the backend's picture, read back";
    EXPECT_EQ(seen->at(14, 16), (testsupport::Rgb{palette[12].r, palette[12].g, palette[12].b}));
}

// A desktop user, whose window has no terminal beside it, sees what F12
// and F8 did too: a note for a few seconds, with the info line off as well.
TEST_F(WatchedSessionFilesTest, F12AndF8SayInTheWindowWhatBecameOfTheFile) {
    draw(7, 8, 12);
    at_a_prompt({});
    at_a_prompt({});  // the first was shown before the backend's frame size was taken
    ASSERT_FALSE(session->presenter().info_line_shown());
    const RgbaFrame bare = backend->frames.back();
    const auto same = [&bare](const RgbaFrame& frame) {
        return std::equal(bare.pixels().begin(), bare.pixels().end(), frame.pixels().begin());
    };
    timeline.mark_wait();
    const auto shown = backend->frames.size();
    const auto pressed = backend->now();
    backend->push(InputEvent::of(Command::Screenshot));
    backend->after(std::chrono::seconds(10), InputEvent::of(EditKey::Enter));
    std::string said;
    backend->on_idle = [&](TestBackend&, const TestBackend::Wait&) {
        said = said.empty() ? session->presenter().info_text() : said;
    };
    EXPECT_EQ(session->show_and_wait_for_key(fb, palette).kind, KeyEvent::Kind::Enter);
    backend->on_idle = nullptr;
    EXPECT_TRUE(said.ends_with(" \u00B7 screenshot saved as " + dir + "/lines-screenshot-1.png"))
        << said;
    const auto noted =
        std::find_if(backend->frames.begin() + static_cast<std::ptrdiff_t>(shown),
                     backend->frames.end(), [&](const RgbaFrame& frame) { return !same(frame); });
    ASSERT_NE(noted, backend->frames.end()) << "the note is shown";
    EXPECT_TRUE(same(backend->frames.back())) << "and goes again";
    const bool woken = std::any_of(backend->waits.begin(), backend->waits.end(), [&](auto& wait) {
        return wait.until == pressed + Presenter::NoticeTime;
    });
    EXPECT_TRUE(woken) << "the program waiting for Enter is woken to take the note away";

    at_a_prompt({InputEvent::of(Control::Record)});
    EXPECT_TRUE(session->presenter().info_text().ends_with("recording to " + dir + "/lines-1.gif"));
    at_a_prompt({InputEvent::of(Control::Record)});
    EXPECT_TRUE(
        session->presenter().info_text().ends_with("recording saved as " + dir + "/lines-1.gif"));

    // Where nothing can be written, why not.
    const std::string gone = dir + "/gone";
    std::filesystem::create_directory(gone);
    std::filesystem::current_path(gone);
    std::filesystem::remove(gone);
    at_a_prompt({InputEvent::of(Command::Screenshot)});
    EXPECT_NE(session->presenter().info_text().find("screenshot not saved: "), std::string::npos)
        << session->presenter().info_text();
    at_a_prompt({InputEvent::of(Control::Record)});
    EXPECT_NE(session->presenter().info_text().find("cannot record: "), std::string::npos)
        << session->presenter().info_text();
    std::filesystem::current_path(dir);
}

}  // namespace
}  // namespace screen::detail
