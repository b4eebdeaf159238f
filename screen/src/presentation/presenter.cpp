/*
 * Turns the recorded steps, the live picture and the user's controls into one RGBA frame, and
 * gives the text around the picture as a view model too. Events change the state (pace, step
 * looked at, zoom, layout) and set dirty_; render() then picks the picture, draws it, the overlays
 * and the lens, and the text last. viewed_ ties this together: empty means the live end, else it
 * is the step whose picture look_back_to() has built in history_picture_. render() also keeps the
 * live picture's address and the sizes it drew, which pointer lookups, recording and text_view()
 * use between frames.
 */
#include "presenter.hpp"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstdio>
#include <filesystem>
#include <system_error>
#include <utility>

#include "colour_names.hpp"
#include "frame_layout.hpp"
#include "help_text.hpp"
#include "panels.hpp"
#include "picture_region.hpp"

namespace screen::detail {
namespace {

// Zooming doubles and halves between these two: 2, 4, 8, 16, 32. A zoom of 0 is the magnifier
// switched off, not a scale.
constexpr int SmallestZoom = 2;
constexpr int LargestZoom = 32;

constexpr RgbaPixel InfoInk = PackRgba(Rgb{0xFF, 0xFF, 0xFF});
constexpr RgbaPixel InfoPaper = PackRgba(Rgb{0x20, 0x20, 0x60});
constexpr RgbaPixel SubtitleInk = PackRgba(Rgb{0xFF, 0xFF, 0x80});
constexpr RgbaPixel SubtitlePaper = PackRgba(Rgb{0x00, 0x00, 0x00});
constexpr RgbaPixel HelpPaper = PackRgba(Rgb{0x10, 0x10, 0x10});
constexpr RgbaPixel HelpInk = PackRgba(Rgb{0xFF, 0xFF, 0x80});
constexpr RgbaPixel StepMark = PackRgba(Rgb{0xFF, 0xFF, 0x00});
constexpr RgbaPixel LectureBackground = PackRgba(Rgb{0x18, 0x18, 0x18});

// A step number typed after g has at most this many digits.
constexpr std::size_t MostDigits = 12;

// From one call a second on, the rate is rounded to a whole number (2.6 reads "3 calls/s"); below
// that it keeps two decimals (0.25 reads "0.25 calls/s"), as rounding would show slow rates as 0.
std::string SpeedText(const Pace& pace) {
    if (pace.unlimited()) {
        return "unlimited";
    }
    const double rate = pace.calls_per_second();
    if (rate >= 1) {
        return std::to_string(std::llround(rate)) + " calls/s";
    }
    // Two decimals by printf: the browser build's C++ library writes no
    // floating point with to_chars.
    std::array<char, 32> digits{};
    const int length = std::snprintf(digits.data(), digits.size(), "%.2f", rate);
    // snprintf answers a failure with a negative length; taken as 0 it gives an empty number,
    // where the cast to size_t would make it a huge one.
    return std::string(digits.data(), static_cast<std::size_t>(std::max(length, 0))) + " calls/s";
}

// <program>-<n>.gif in the current directory, n the first number not taken.
std::filesystem::path NextRecordingPath(const std::string& program) {
    std::error_code ignored;
    const auto dir = std::filesystem::current_path(ignored);
    for (int n = 1;; ++n) {
        auto path = dir / (program + "-" + std::to_string(n) + ".gif");
        // The calls with an error code do not throw. A current directory that cannot be read
        // leaves dir empty, so the name is a relative one, and a test that fails counts as "not
        // there", so the search ends instead of running on.
        if (!std::filesystem::exists(path, ignored)) {
            return path;
        }
    }
}

// Without a default label a compiler can warn when a new kind of key is not dealt with here. The
// kinds that have no name of their own leave the switch and share the answer below it.
std::string KeyName(KeyEvent::Kind kind) {
    switch (kind) {
        case KeyEvent::Kind::Enter:
            return "Enter";
        case KeyEvent::Kind::Backspace:
            return "Backspace";
        case KeyEvent::Kind::Escape:
            return "Esc";
        case KeyEvent::Kind::Break:
            return "Ctrl-Break";
        case KeyEvent::Kind::Character:
        case KeyEvent::Kind::EndOfInput:
            break;
    }
    return "a key";
}

}  // namespace

// A speed asked for in the view settings comes first; an active recording's own speed stands in
// when there is none. With neither, the speed stays unset. The recording's address is kept in the
// settings, so it has to outlive the presenter made from them.
PresenterSettings PresenterSettingsFor(std::string program, Recording& recording,
                                       const ViewSettings& view) {
    PresenterSettings settings;
    settings.speed = view.speed;
    if (!settings.speed && recording.active()) {
        settings.speed = recording.speed();
    }
    settings.program = std::move(program);
    settings.recording = &recording;
    settings.layout = view.layout;
    settings.subtitles = view.subtitles;
    settings.square_pixels = view.square_pixels;
    return settings;
}

// The later initialisers read settings_, not the parameter, which has been moved from by then.
// Members are initialised in the order the class declares them, so settings_ has to stay declared
// before pace_, layout_ and subtitles_.
Presenter::Presenter(const Timeline& timeline, const BitmapFont& font, PresenterSettings settings)
    : timeline_(timeline),
      font_(font),
      settings_(std::move(settings)),
      pace_(settings_.speed),
      style_(SquareText(font, 1)),
      layout_(settings_.layout),
      subtitles_(settings_.subtitles) {
    if (settings_.recording != nullptr && settings_.speed) {
        settings_.recording->set_speed(*settings_.speed);
    }
}

// The pointer is kept and followed at later events and renders, so the overlay has to stay alive.
// The order of adding counts: a later overlay draws over an earlier one, and the first to take a
// control keeps it from the rest.
void Presenter::add_overlay(Overlay* overlay) {
    if (overlay != nullptr) {
        overlays_.push_back(overlay);
        dirty_ = true;
    }
}

// Giving the same overlay again changes nothing; added twice it would be drawn twice and answer
// the table's controls twice.
void Presenter::watch_routines(WatchOverlay* routines) {
    if (routines != nullptr && routines_ != routines) {
        routines_ = routines;
        add_overlay(routines);
    }
}

// Without a written track there are no subtitles where the timeline cannot supply them
// (subtitle_lines).
void Presenter::watch_text(const BitmapFont* tall_font, const SubtitleTrack* written) {
    tall_font_ = tall_font;
    written_ = written;
    dirty_ = true;
}

// May be called as often as the caller likes: a new frame is asked for only when one of the three
// values differs from the last ones, since the status items are made from them.
void Presenter::input_state(bool waiting, std::size_t keys_waiting,
                            std::optional<KeyEvent::Kind> first) {
    if (waiting != waiting_ || keys_waiting != keys_waiting_ || first != first_key_) {
        waiting_ = waiting;
        keys_waiting_ = keys_waiting;
        first_key_ = first;
        dirty_ = true;
    }
    if (waiting) {
        running_to_pass_.reset();  // the program stopped before reaching it
    }
}

// False only for a run at unlimited speed that is neither paused nor recorded.
bool Presenter::paces_every_step() const {
    return !pace_.unlimited() || pace_.paused() ||
           (settings_.recording != nullptr && settings_.recording->active());
}

// The run to the next pass comes first: the step it grants has to be there when the pace is asked,
// or the paused pace would hold the program back.
std::optional<Presenter::Clock::duration> Presenter::hold(Clock::time_point now) {
    keep_running_to_pass();
    return pace_.hold(now);
}

void Presenter::picture_changed() {
    // Looking back, only the info line's count of steps goes on.
    if (!viewed_ || info_line_shown()) {
        dirty_ = true;
    }
}

void Presenter::program_waits() {
    dirty_ = true;
}

// Without a history last_step() stays behind the count of steps made, so the larger of the two is
// the live end. look_back_to() takes that same difference as the sign that there is nothing to
// look back to.
StepNumber Presenter::live_step() const {
    return std::max(timeline_.last_step(), timeline_.steps_made());
}

StepNumber Presenter::shown_step() const {
    return viewed_.value_or(live_step());
}

bool Presenter::info_line_shown() const {
    switch (info_) {
        case InfoMode::On:
            return true;
        case InfoMode::Off:
            return false;
        case InfoMode::Auto:
            break;
    }
    // Left to itself, the line shows in the lecture, on pause, at a limited speed and while
    // looking back. A run at full speed in the classic layout has the bare picture.
    return layout_ == LayoutMode::Lecture || pace_.paused() || !pace_.unlimited() ||
           viewed_.has_value();
}

bool Presenter::table_shown() const {
    return routines_ != nullptr && routines_->table_shown();
}

// Says whether the event was taken here or bears on what is shown. Pointer events do not set
// dirty_; their answer tells whether the lens or the info line, which follow the pointer, are
// there to be drawn again.
bool Presenter::handle(const InputEvent& event, Clock::time_point now) {
    switch (event.kind) {
        case InputEvent::Kind::Control:
            return on_control(event.control, now);
        case InputEvent::Kind::Pointer:
        case InputEvent::Kind::Press:
        case InputEvent::Kind::Release: {
            // The first the frame hears of the pointer is where it was when
            // the window came under it: only a move takes the lens along.
            const std::pair at{event.x, event.y};
            // Compared before pointer_ takes the new place. With no pointer known, a first event
            // at (10,10) leaves the lens on the step; one at (12,10) after it moves the lens to
            // the pointer, while a repeat of (10,10) would not. A press or release does so at
            // once.
            lens_on_pointer_ = lens_on_pointer_ || (pointer_ && *pointer_ != at) ||
                               event.kind != InputEvent::Kind::Pointer;
            pointer_ = at;
            return zoom_ != 0 || info_line_shown();
        }
        case InputEvent::Kind::PointerLeft:
            pointer_.reset();
            // With no pointer to follow, the lens returns to the step shown.
            lens_on_pointer_ = false;
            return zoom_ != 0 || info_line_shown();
        case InputEvent::Kind::Wheel:
            // The place is noted before the zoom changes, so a magnifier opened by the wheel comes
            // up under the pointer. ZoomIn and ZoomOut leave lens_on_pointer_ alone for this
            // reason, unlike the Magnifier control.
            pointer_ = std::pair{event.x, event.y};
            lens_on_pointer_ = true;
            if (event.wheel > 0) {
                return on_control(Control::ZoomIn, now);
            }
            if (event.wheel < 0) {
                return on_control(Control::ZoomOut, now);
            }
            return false;
        case InputEvent::Kind::Resize:
            // A size of 0, and so a negative one, means that none is known: render() then makes
            // the frame as large as the picture.
            frame_width_ = std::max(0, event.width);
            frame_height_ = std::max(0, event.height);
            dirty_ = true;
            return true;
        case InputEvent::Kind::Exposed:
            dirty_ = true;
            return true;
        case InputEvent::Kind::GoToStep:
            go_to(event.step);
            dirty_ = true;
            return true;
        case InputEvent::Kind::Key:
        case InputEvent::Kind::Text:
        case InputEvent::Kind::Command:
        case InputEvent::Kind::Inputs:
            break;  // the program's and the session's, not the presenter's
    }
    return false;
}

// Collects the step number to go to. "g" opens the entry, and only with the table shown; "1", "5",
// "0" and Enter then lead to step 150. True means the text was used here; false leaves it to the
// program, also for the character that breaks off the entry.
bool Presenter::take_text(std::string_view utf8) {
    if (!go_to_) {
        if (utf8 != "g" || !table_shown()) {
            return false;
        }
        go_to_ = std::string();
        dirty_ = true;
        return true;
    }
    const bool digits = !utf8.empty() && std::all_of(utf8.begin(), utf8.end(),
                                                     [](char c) { return c >= '0' && c <= '9'; });
    if (!digits) {
        go_to_.reset();  // not a number: it is the program's again
        dirty_ = true;
        return false;
    }
    // Text that would pass the limit is dropped whole, yet still counts as taken, so surplus
    // digits do not end up as the program's input.
    if (go_to_->size() + utf8.size() <= MostDigits) {
        go_to_->append(utf8);
    }
    dirty_ = true;
    return true;
}

// Does nothing unless a number is being typed, and lets Break through even then, so that the
// program can be stopped in the middle of an entry. Backspace with no digit left falls through to
// the last branch and closes the entry.
bool Presenter::take_key(EditKey key) {
    if (!go_to_ || key == EditKey::Break) {
        return false;
    }
    if (key == EditKey::Backspace && !go_to_->empty()) {
        go_to_->pop_back();
    } else if (key == EditKey::Enter && !go_to_->empty()) {
        // The digits are copied because the entry closes before they are read. A number too large
        // for StepNumber makes from_chars leave step at 0; look_back_to() then clamps it to the
        // steps kept, as it does with any number out of range.
        const std::string typed = *go_to_;
        go_to_.reset();
        StepNumber step = 0;
        std::from_chars(typed.data(), typed.data() + typed.size(), step);
        go_to(step);
    } else {
        go_to_.reset();  // Esc, or Enter with nothing typed
    }
    dirty_ = true;
    return true;
}

// The presenter's own controls end below the switch, ask for a new frame and return true. Those of
// the table, the source and the practice inputs go to the overlays and return from inside it, with
// the answer whether one of them took it.
bool Presenter::on_control(Control control, Clock::time_point now) {
    if (control != Control::Record) {
        notice_.clear();  // a note goes with the next key, or in a few seconds
    }
    switch (control) {
        case Control::Help:
            help_ = !help_;
            break;
        case Control::InfoLine:
            // Turns over what is seen rather than the mode: in Auto with the line showing, the key
            // gives Off, and with it hidden, On. Auto is not come back to from here.
            info_ = info_line_shown() ? InfoMode::Off : InfoMode::On;
            break;
        case Control::Magnifier:
            // Comes back at the zoom used last. ZoomOut never leaves last_zoom_ under the smallest
            // zoom, so switching on cannot give 0, which would be off again.
            zoom_ = zoom_ != 0 ? 0 : last_zoom_;
            lens_on_pointer_ = false;  // it comes on at the step shown
            break;
        case Control::ZoomIn:
            zoom_ = zoom_ == 0 ? SmallestZoom : std::min(LargestZoom, zoom_ * 2);
            last_zoom_ = zoom_;
            break;
        case Control::ZoomOut:
            // From the smallest zoom the next step down is off: 4, 2, 0. last_zoom_ is then held
            // at 2 for the Magnifier control to return to.
            zoom_ = zoom_ <= SmallestZoom ? 0 : zoom_ / 2;
            last_zoom_ = std::max(SmallestZoom, zoom_);
            break;
        case Control::Pause:
            pace_.toggle_pause(now);
            // A run to the next pass works on a paused pace with steps granted one by one, so
            // turning the pause over ends it.
            running_to_pass_.reset();
            if (!pace_.paused()) {
                viewed_.reset();  // going on means watching the live end
            }
            break;
        case Control::Slower:
            pace_.slower();
            break;
        case Control::Faster:
            pace_.faster();
            break;
        case Control::StepBack:
            step_back();
            break;
        case Control::StepForward:
            step_forward();
            break;
        case Control::PictureStart:
            call_start_or_picture_start();
            break;
        case Control::LiveEnd:
            call_end_or_live_end();
            break;
        case Control::PassBack:
            pass_move(false);
            break;
        case Control::PassForward:
            pass_move(true);
            break;
        case Control::Record:
            toggle_recording(now);
            break;
        case Control::Layout:
            layout_ = layout_ == LayoutMode::Lecture ? LayoutMode::Classic : LayoutMode::Lecture;
            break;
        case Control::Subtitles:
            subtitles_ = !subtitles_;
            break;
        case Control::TableView:
        case Control::TablePageUp:
        case Control::TablePageDown:
        case Control::SourcePanel:
        case Control::Predict:
        case Control::PickUp:
        case Control::PickDown:
        case Control::NextField:
        case Control::PreviousField: {
            if (control == Control::TableView) {
                // The number being typed belongs to the table, so it goes when the table is
                // switched.
                go_to_.reset();
            }
            // any_of stops at the first overlay that answers true, so one key acts on one overlay,
            // and the later ones do not hear of it.
            const bool taken = std::any_of(overlays_.begin(), overlays_.end(),
                                           [control](Overlay* o) { return o->handle(control); });
            dirty_ = dirty_ || taken;
            return taken;
        }
    }
    // The pace may just have changed, so a recording is told the speed now in force. Unlimited has
    // no rate to pass on, and the recording keeps the one it had.
    if (settings_.recording != nullptr && !pace_.unlimited()) {
        settings_.recording->set_speed(pace_.calls_per_second());
    }
    dirty_ = true;
    return true;
}

void Presenter::step_back() {
    // The picture before the first step kept can be shown too: with steps 101 to 500 kept, the
    // earliest to go back to is 100. A further press there stays at it.
    const StepNumber oldest = timeline_.first_step() - 1;
    pace_.pause();
    lens_on_pointer_ = false;
    look_back_to(shown_step() > oldest ? shown_step() - 1 : oldest);
}

// One key for three cases. While the program runs it only pauses; looking back it moves on by one
// step, which at the last step becomes the live end again; paused at the live end it lets the
// program draw one more step.
void Presenter::step_forward() {
    lens_on_pointer_ = false;
    if (!pace_.paused()) {
        pace_.pause();
    } else if (viewed_) {
        look_back_to(*viewed_ + 1);
    } else {
        pace_.grant_step();
    }
}

// Goes to the start of the picture shown or, when already there, to that of the picture before.
// With pictures starting at step 1 and at a ClearDevice at step 50, from step 80 it goes to 50.
// From 50 the target is 50 again, so step 49 is asked about instead, which leads to 0, before the
// first step.
void Presenter::picture_start() {
    const StepNumber oldest = timeline_.first_step() - 1;
    pace_.pause();
    // Nothing recorded means no picture to find the start of, but the pause asked for above still
    // holds.
    if (timeline_.last_step() == 0) {
        return;
    }
    const auto target = [this](StepNumber step) {
        const StepNumber start = timeline_.picture_start(step);
        // A picture that begins by clearing the screen starts blank.
        return timeline_.name(start) == "ClearDevice" ? start : start - 1;
    };
    const StepNumber shown = std::min(shown_step(), timeline_.last_step());
    StepNumber to = target(std::max(shown, timeline_.first_step()));
    // Not having moved back means that the step shown is itself the start. At the oldest picture
    // there is none before it to try.
    if (to >= shown && to > oldest) {
        to = target(std::max(timeline_.first_step(), std::min(shown, to) - 1));
    }
    // Home must not move forward: at the oldest picture, with a ClearDevice as the first step
    // kept, the target would be one step later than the one shown.
    look_back_to(std::min(to, shown));
}

// With the table shown, Home and End first go to the ends of the routine
// call whose rows it lists.
void Presenter::call_start_or_picture_start() {
    lens_on_pointer_ = false;
    const auto call = table_shown() ? routines_->call_steps(shown_step()) : std::nullopt;
    // Only from a later step of the call, so a second press, made at its first step, goes on to
    // the start of the picture. A call whose first step has been dropped from the history cannot
    // be shown from its start and goes there straight away.
    if (call && call->first < shown_step() && timeline_.kept(call->first)) {
        pace_.pause();
        look_back_to(call->first);
        return;
    }
    picture_start();
}

void Presenter::call_end_or_live_end() {
    lens_on_pointer_ = false;
    const auto call = table_shown() ? routines_->call_steps(shown_step()) : std::nullopt;
    // A call that reaches up to the live step has no end behind it to look back to, so the live
    // end is shown instead. That way does not touch the pace: a program that was running goes on
    // running.
    if (call && call->last > shown_step() && call->last < live_step()) {
        pace_.pause();
        look_back_to(call->last);
        return;
    }
    viewed_.reset();
}

// Moves to the pass before or after the step shown, and pauses in either case. When the overlay
// has no step to give, going back stays where it is, while going forward may let the program draw
// on until the next pass begins.
void Presenter::pass_move(bool forward) {
    lens_on_pointer_ = false;
    if (routines_ == nullptr) {
        return;
    }
    pace_.pause();
    const StepNumber shown = shown_step();
    const auto target = routines_->pass_target(shown, forward);
    if (target.step) {
        look_back_to(*target.step);
    } else if (target.more_to_come && forward) {
        // The pass is being drawn: the program draws on until the next one
        // begins.
        // (hold() lets the steps through, as long as the pass is this one).
        viewed_.reset();
        // The pass at the live end is kept to compare with, not as a goal: the run is over as soon
        // as the live step belongs to another.
        running_to_pass_ = routines_->pass_of(live_step());
    }
}

// Called from hold(), it grants one step at a time while the live step is still in the pass
// remembered. The pace stays paused throughout, so nothing has to be stopped when the next pass
// begins; the steps just cease to be granted. An end of the pause, from whatever cause, ends the
// run.
void Presenter::keep_running_to_pass() {
    if (!running_to_pass_ || routines_ == nullptr || !pace_.paused()) {
        running_to_pass_.reset();
        return;
    }
    if (routines_->pass_of(live_step()) == running_to_pass_) {
        pace_.grant_step();
    } else {
        running_to_pass_.reset();
        dirty_ = true;
    }
}

void Presenter::go_to(StepNumber step) {
    lens_on_pointer_ = false;
    pace_.pause();
    // Otherwise hold() would go on granting steps, and the program would draw on behind the
    // picture looked at.
    running_to_pass_.reset();
    look_back_to(step);
}

// Makes history_picture_ the picture after the step asked for, clamped to what is kept. The last
// step is not looked back to: viewed_ is emptied there, so the view follows the program again.
void Presenter::look_back_to(StepNumber step) {
    const StepNumber oldest = timeline_.first_step() - 1;
    if (timeline_.last_step() < live_step()) {
        viewed_.reset();  // no history kept: only the live picture
        return;
    }
    const StepNumber target = std::clamp(step, oldest, timeline_.last_step());
    if (target == timeline_.last_step()) {
        viewed_.reset();
        return;
    }
    // The picture at hand can be worked on only if its step is still within the history, since the
    // way from it needs the steps between, and if its size is that of the latest picture.
    const bool usable = history_step_ && *history_step_ >= oldest &&
                        *history_step_ <= timeline_.last_step() &&
                        history_picture_.width() == timeline_.latest().width() &&
                        history_picture_.height() == timeline_.latest().height();
    const StepNumber from_here =
        usable ? (*history_step_ > target ? *history_step_ - target : target - *history_step_) : 0;
    // Takes the shorter way. With 1000 steps and the picture of step 400 at hand, step 410 is 10
    // steps away against 590 from the end, so it is reached from here; step 990 is 590 away
    // against 10, so the timeline builds it.
    if (!usable || from_here > timeline_.last_step() - target) {
        timeline_.picture_after(target, history_picture_, history_palette_);
    } else {
        // Undoing step s leaves the picture after s - 1, so going back from 410 to 400 undoes 410
        // down to 401, in that order. Going forward redoes 401 to 410. One of the two loops has
        // nothing to do, and on the same step neither has.
        for (StepNumber s = *history_step_; s > target; --s) {
            timeline_.undo(s, history_picture_, history_palette_);
        }
        for (StepNumber s = *history_step_ + 1; s <= target; ++s) {
            timeline_.redo(s, history_picture_, history_palette_);
        }
    }
    // These two are set together, after the picture is complete. shown_picture() uses the history
    // picture only while they agree.
    history_step_ = target;
    viewed_ = target;
}

void Presenter::toggle_recording(Clock::time_point now) {
    auto* recording = settings_.recording;
    if (recording == nullptr) {
        notify("no recording here", now);
        return;
    }
    if (recording->active()) {
        // A recording follows the program, so it is closed with the live picture even when an
        // earlier step is on the screen.
        const bool whole = recording->finish(live_picture(), live_palette());
        // Cleared here so that tick() does not take this stop for a recording lost on the way and
        // report it a second time.
        recording_seen_ = false;
        notify(whole ? "recording saved as " + recording->path().string()
                     : "recording not saved: " + recording->error(),
               now);
        return;
    }
    if (!pace_.unlimited()) {
        // The speed goes in before the start, so the recording begins at the pace being watched.
        recording->set_speed(pace_.calls_per_second());
    }
    if (recording->start(NextRecordingPath(settings_.program), live_picture(), live_palette())) {
        recording_seen_ = true;
        notify("recording to " + recording->path().string(), now);
    } else {
        notify("cannot record: " + recording->error(), now);
    }
}

void Presenter::notify(std::string note, Clock::time_point now) {
    notice_ = std::move(note);
    notice_ends_ = now + NoticeTime;
    dirty_ = true;
}

// Has to be called from time to time even when nothing is drawn: notes run out here, and this is
// where a recording that ended by itself is noticed.
void Presenter::tick(Clock::time_point now) {
    // A recording lost on the way (a full disk) is said as one stopped is.
    const Recording* recording = settings_.recording;
    const bool active = recording != nullptr && recording->active();
    // Active at the last look, not now, and with an error to tell: the recording broke off. As
    // recording_seen_ is brought up to date right after, this is said once.
    if (recording_seen_ && !active && recording != nullptr && !recording->error().empty()) {
        notify("recording not saved: " + recording->error(), now);
    }
    recording_seen_ = active;
    if (!notice_.empty() && now >= notice_ends_) {
        notice_.clear();
        dirty_ = true;
    }
}

void Presenter::show_notes(bool shown) {
    // Whether notes are shown makes a difference to the frame only while there is one.
    if (shown != notes_shown_ && !notice_.empty()) {
        dirty_ = true;
    }
    notes_shown_ = shown;
}

// The time by which tick() is next needed for the note to disappear; empty when there is none.
std::optional<Presenter::Clock::time_point> Presenter::notice_ends() const {
    if (notice_.empty()) {
        return std::nullopt;
    }
    return notice_ends_;
}

// Before the first render there is no live picture to point to, and the timeline's latest stands
// in. After it, this is the very object render() was given, so the caller has to keep that one
// alive between frames.
const Framebuffer& Presenter::live_picture() const {
    return live_ != nullptr ? *live_ : timeline_.latest();
}

const Palette& Presenter::live_palette() const {
    return live_palette_ != nullptr ? *live_palette_ : timeline_.latest_palette();
}

// The whole picture stretched over the whole frame, each direction with its own scale: 640x350 in
// a frame of 1280x960 gives 2 across and about 2.74 down. Sizes not known yet come from the
// timeline and the picture, and the floor of 1 keeps the divisions from meeting a 0.
PictureView Presenter::whole_view() const {
    const int w = std::max(1, picture_width_ > 0 ? picture_width_ : timeline_.latest().width());
    const int h = std::max(1, picture_height_ > 0 ? picture_height_ : timeline_.latest().height());
    const int fw = frame_width_ > 0 ? frame_width_ : w;
    const int fh = frame_height_ > 0 ? frame_height_ : h;
    return PictureView{FrameRect{0, 0, fw, fh}, 0, 0, static_cast<double>(fw) / w,
                       static_cast<double>(fh) / h};
}

// A picture pixel's height over its width in frame pixels. The classic
// frame is the screen enlarged, so its own proportions hold them; the
// lecture's frame is the backend's pixels, in which 640x350 shown at 4:3
// has pixels 1.37 times as tall as wide.
double Presenter::pixel_aspect() const {
    const int w = std::max(1, picture_width_);
    const int h = std::max(1, picture_height_);
    if (settings_.square_pixels) {
        return 1;
    }
    // At 4:3 a picture 640 wide is 480 high. Spread over 350 rows that makes 480 / 350 = 1.37 for
    // one pixel, over 480 rows exactly 1.
    return (static_cast<double>(w) * 3 / 4) / h;
}

// Where a step drew, in picture coordinates: the middle of the pixel it plotted, or else the
// middle of the box around its changes. A step that is not kept, changed nothing or changed more
// than a quarter of the pixels has no such place and gets focus_, the one of an earlier frame, so
// the lens does not jump.
std::optional<std::pair<double, double>> Presenter::step_focus(StepNumber step) const {
    if (timeline_.kept(step)) {
        if (const auto pixel = timeline_.plotted(step)) {
            return std::pair{pixel->x + 0.5, pixel->y + 0.5};
        }
        const auto changes = timeline_.changes(step);
        // A quarter is counted in pixels changed: of 640x350, which is 224000, up to 56000.
        if (!changes.empty() && changes.size() * 4 <= timeline_.latest().pixels().size()) {
            int left = changes.front().x;
            int right = left;
            int top = changes.front().y;
            int bottom = top;
            for (const auto& change : changes) {
                left = std::min(left, change.x);
                right = std::max(right, change.x);
                top = std::min(top, change.y);
                bottom = std::max(bottom, change.y);
            }
            // The 1 makes it the middle between the outer edges: columns 10 to 13 cover 10.0 to
            // 14.0, so the middle is 12.
            return std::pair{(left + right + 1) / 2.0, (top + bottom + 1) / 2.0};
        }
    }
    return focus_;
}

// The frame pixels taken by the picture pixel at the focus. The size is rounded up, so that a
// scale of 2.5 gives a box of 3 that leaves no part out, and a scale under 1 still gives one
// pixel.
std::optional<FrameRect> Presenter::step_box(const PictureView& view, StepNumber step) const {
    const auto focus = step_focus(step);
    if (!focus) {
        return std::nullopt;
    }
    const double px = std::floor(focus->first);
    const double py = std::floor(focus->second);
    const int x0 = static_cast<int>(std::floor(view.frame_x(px)));
    const int y0 = static_cast<int>(std::floor(view.frame_y(py)));
    return FrameRect{x0, y0, std::max(1, static_cast<int>(std::ceil(view.scale_x))),
                     std::max(1, static_cast<int>(std::ceil(view.scale_y)))};
}

// Three places for the lens, in this order: the pointer, if it has moved and is over the picture;
// the step shown; and the middle of the picture while no step has given a place yet.
std::optional<PictureView> Presenter::lens_view() const {
    if (zoom_ == 0) {
        return std::nullopt;
    }
    const PictureView whole = picture_view();
    if (lens_on_pointer_ && pointer_ && whole.area.contains(pointer_->first, pointer_->second)) {
        return LensView(whole, pointer_->first, pointer_->second, zoom_);
    }
    const auto focus = step_focus(shown_step());
    if (focus) {
        const auto box = step_box(whole, shown_step());
        return LensOnStep(whole, focus->first, focus->second, box.value_or(FrameRect{}), zoom_);
    }
    return LensView(whole, whole.area.x + whole.area.width / 2,
                    whole.area.y + whole.area.height / 2, zoom_);
}

std::optional<std::pair<int, int>> Presenter::pointed_pixel() const {
    if (!pointer_) {
        return std::nullopt;
    }
    // Under the lens the pointer is over its pixels.
    const auto lens = lens_view();
    const PictureView view =
        lens && lens->area.contains(pointer_->first, pointer_->second) ? *lens : picture_view();
    if (!view.area.contains(pointer_->first, pointer_->second)) {
        return std::nullopt;
    }
    // Half a pixel is added to ask about the middle of the frame pixel: at a scale of 2 from the
    // left edge, frame pixel 7 gives 7.5 / 2 = 3.75, so picture pixel 3. The floor comes before
    // the cast, which would turn -0.3 into 0 and so let a place outside pass for column 0.
    const int x = static_cast<int>(std::floor(view.picture_x(pointer_->first + 0.5)));
    const int y = static_cast<int>(std::floor(view.picture_y(pointer_->second + 0.5)));
    const int width = picture_width_ > 0 ? picture_width_ : timeline_.latest().width();
    const int height = picture_height_ > 0 ? picture_height_ : timeline_.latest().height();
    if (x < 0 || y < 0 || x >= width || y >= height) {
        return std::nullopt;
    }
    return std::pair{x, y};
}

// The order here is the order on the line. An item's second text is a shorter form of the first,
// for a line with too little room, and is empty where there is none.
std::vector<StatusItem> Presenter::status_items() const {
    std::vector<StatusItem> items;
    const StepNumber step = shown_step();
    const bool history = timeline_.recording();
    if (history) {
        items.push_back({"step " + std::to_string(step) + " of " + std::to_string(live_step()),
                         std::to_string(step) + "/" + std::to_string(live_step())});
    } else {
        items.push_back({"step " + std::to_string(step), std::to_string(step)});
    }
    if (timeline_.kept(step)) {
        items.push_back({timeline_.call(step), {}});
    }
    if (const auto pixel = pointed_pixel()) {
        // The colour is read from the picture on the screen, so while looking back it is the one
        // the pixel had then.
        const Framebuffer& picture = viewed_ ? history_picture_ : live_picture();
        const Colour colour = picture.at(pixel->first, pixel->second);
        const std::string at = "(" + std::to_string(pixel->first) + "," +
                               std::to_string(pixel->second) + ") " + std::to_string(colour);
        // The number is shown as it is, while the name goes by its remainder modulo 16, which
        // keeps the lookup within sixteen names: 17 shows as 17 with the name of colour 1.
        items.push_back({at + " " + std::string(ColourNames.at(colour % 16U)), at});
    }
    items.push_back({SpeedText(pace_), pace_.unlimited() ? "max" : SpeedText(pace_)});
    if (pace_.paused()) {
        items.push_back({"paused", {}});
    }
    if (viewed_) {
        items.push_back({"history", "hist"});
    }
    // While the program waits for Enter this alone is said; keys in the buffer are mentioned only
    // when it is not waiting.
    if (waiting_) {
        items.push_back({"waiting for Enter", "wait"});
    } else if (keys_waiting_ > 0) {
        const std::string first = KeyName(first_key_.value_or(KeyEvent::Kind::Character));
        items.push_back(
            {keys_waiting_ == 1
                 ? first + " waiting in the keyboard buffer"
                 : std::to_string(keys_waiting_) + " keys waiting in the keyboard buffer",
             keys_waiting_ == 1 ? first + " waits" : std::to_string(keys_waiting_) + " keys wait"});
    }
    if (go_to_) {
        items.push_back({"go to step " + *go_to_ + "_", "go " + *go_to_ + "_"});
    }
    if (settings_.recording != nullptr && settings_.recording->active()) {
        items.push_back({"REC", {}});
    }
    if (!history) {
        items.push_back({"no history kept", "no history"});
    } else if (timeline_.dropped_steps() > 0) {
        items.push_back({"kept from step " + std::to_string(timeline_.first_step()),
                         "from " + std::to_string(timeline_.first_step())});
    }
    if (!notice_.empty() && notes_shown_) {
        items.push_back({notice_, {}});
    }
    return items;
}

std::string Presenter::info_text() const {
    std::string text;
    for (const auto& item : status_items()) {
        if (!text.empty()) {
            text += StatusSeparator;
        }
        text += item.text;
    }
    return text;
}

// Sets picture and palette as a pair, so colours of one step are never shown with pixels of
// another. A step looked at that has no matching history picture is given up for the live end,
// which is why render() calls this before it asks for shown_step().
const Framebuffer& Presenter::shown_picture(const Framebuffer& live, const Palette& live_palette,
                                            const Palette*& palette) {
    if (viewed_ && history_step_ == viewed_) {
        palette = &history_palette_;
        return history_picture_;
    }
    viewed_.reset();
    palette = &live_palette;
    return live;
}

// Paused or looking back, the shown step's pixels are framed in the whole
// picture too, so that one sees where the last call drew without the
// magnifier; a step that covers much of the screen (ClearDevice) is not.
// The frame goes with the info line: F2 leaves the bare picture.
void Presenter::mark_step(RgbaFrame& frame, const PictureView& view, StepNumber step,
                          int text_scale) const {
    if (!timeline_.kept(step) || timeline_.change_count(step) == 0) {
        return;
    }
    // Starting from an empty box turned inside out, the first change sets all four sides. There is
    // at least one, as a step without changes has returned above.
    int left = picture_width_;
    int top = picture_height_;
    int right = -1;
    int bottom = -1;
    for (const auto& change : timeline_.changes(step)) {
        left = std::min(left, change.x);
        top = std::min(top, change.y);
        right = std::max(right, change.x);
        bottom = std::max(bottom, change.y);
    }
    // Both ends belong to the box, hence the 1: columns 10 to 13 are 4. It is the box that is
    // measured here, not the pixels changed, so a thin diagonal across the screen is left unframed
    // although it changes few of them.
    const long long area = static_cast<long long>(right - left + 1) * (bottom - top + 1);
    if (area * 4 > static_cast<long long>(picture_width_) * picture_height_) {
        return;
    }
    const int margin = 2 * text_scale;
    const int x0 = static_cast<int>(std::floor(view.frame_x(left))) - margin;
    const int y0 = static_cast<int>(std::floor(view.frame_y(top))) - margin;
    // The far side is the outer edge of the last pixel, which is where the next one begins;
    // without the 1 the frame would cut through it.
    const int x1 = static_cast<int>(std::floor(view.frame_x(right + 1))) + margin;
    const int y1 = static_cast<int>(std::floor(view.frame_y(bottom + 1))) + margin;
    OutlineFrameRect(frame, FrameRect{x0, y0, x1 - x0, y1 - y0}, text_scale, StepMark, view.area);
}

std::vector<std::string> Presenter::subtitle_lines() const {
    if (!subtitles_) {
        return {};
    }
    const StepNumber shown = shown_step();
    // No history to go by, or the picture began before the oldest step
    // kept: the texts as the program writes them.
    const bool begun_before = timeline_.dropped_steps() > 0 && timeline_.kept(shown) &&
                              timeline_.picture_start(shown) == timeline_.first_step();
    // The written track knows only the texts of the present moment, so it can serve the live end
    // but not a step looked back to, which gets no subtitles when its own step is not kept.
    if (!timeline_.kept(shown) || (begun_before && written_ != nullptr)) {
        return written_ != nullptr && !viewed_ ? written_->english() : std::vector<std::string>{};
    }
    // The picture of the last step of the program's own (the echo of what
    // is typed at its prompt belongs to the picture prompting).
    StepNumber last = shown;
    while (last > timeline_.first_step() && timeline_.name(last) == "ReadLn") {
        --last;
    }
    const StepNumber start = timeline_.picture_start(last);
    // shown_texts_ holds the texts of one picture up to texts_up_to_. Moving forward within it
    // adds just the new steps; another picture, or an earlier step, starts afresh, since texts
    // cannot be taken out. In a picture from step 50 read up to 80, step 90 reads 81 to 90, and
    // step 70 reads 50 to 70 again.
    if (start != texts_picture_ || shown < texts_up_to_) {
        shown_texts_.clear();
        texts_picture_ = start;
        texts_up_to_ = start - 1;
    }
    // Runs up to the step shown, not to last, so the input steps left out above are passed over by
    // name and not read again in the next frame.
    for (StepNumber s = texts_up_to_ + 1; s <= shown; ++s) {
        const auto name = timeline_.name(s);
        if (name == "Write" || name == "WriteLn") {
            shown_texts_.step(name, timeline_.args(s));
        }
    }
    texts_up_to_ = shown;
    return shown_texts_.english();
}

// Gathers everything the frame says in words, whether it is drawn by the render methods or shown
// by a backend beside the picture.
Presenter::TextView Presenter::text_view(const OverlayContext& context) const {
    TextView text;
    text.layout = layout_;
    text.waiting = waiting_;
    text.keys_waiting = keys_waiting_;
    text.history_kept = timeline_.recording();
    if (info_line_shown()) {
        for (const auto* overlay : overlays_) {
            const auto more = overlay->info_lines(context);
            text.info.insert(text.info.end(), more.begin(), more.end());
        }
        text.status = status_items();
        // The status has to be the last line: band_lines() takes the last one for it and fits its
        // items to the width instead of cutting the joined text.
        text.info.push_back(info_text());
    } else if (!notice_.empty() && notes_shown_) {
        // Seen without the info line too, as the status line by itself.
        text.status = {{notice_, {}}};
        text.info.push_back(notice_);
    }
    if (help_) {
        std::vector<std::string> keys;
        for (const auto* overlay : overlays_) {
            const auto more = overlay->help();
            keys.insert(keys.end(), more.begin(), more.end());
        }
        text.help = HelpLines(keys, settings_.keys_of);
    }
    text.subtitles = subtitle_lines();
    if (routines_ != nullptr) {
        // The rows and source lines asked for are those the panels had room for when last drawn,
        // so the amount settles a frame after the room changes.
        text.table = routines_->table_view(context.step, table_rows_);
        if (text.table) {
            text.table->go_to = go_to_;
        }
        text.source = routines_->source_view(context.step, source_lines_);
    }
    if (settings_.text_beside) {
        add_panels_and_state(text, context);
    }
    return text;
}

// For a backend that shows the text beside the picture: what the overlays
// show as text, and what its buttons should say of the controls.
void Presenter::add_panels_and_state(TextView& text, const OverlayContext& context) const {
    for (auto* overlay : overlays_) {
        auto more = overlay->panels(context);
        std::move(more.begin(), more.end(), std::back_inserter(text.panels));
    }
    text.paused = pace_.paused();
    text.info_shown = info_line_shown();
    text.magnifier = zoom_ != 0;
    text.help_shown = help_;
    text.looking_back = viewed_.has_value();
    text.recording = settings_.recording != nullptr && settings_.recording->active();
    text.source_shown = routines_ != nullptr && routines_->source_shown();
    text.subtitles_shown = subtitles_;
}

// For use between frames: chooses picture and palette by the test shown_picture() makes, but
// leaves viewed_ as it is, and takes the width of the frame last drawn.
Presenter::TextView Presenter::text_view() const {
    const Framebuffer& picture =
        viewed_ && history_step_ == viewed_ ? history_picture_ : live_picture();
    const Palette& palette =
        viewed_ && history_step_ == viewed_ ? history_palette_ : live_palette();
    return text_view(context_for(picture, palette, picture_view(), style_.columns(frame_.width())));
}

// The lens is placed once here and handed on, so the overlays and draw_over_picture() work with
// the same one.
OverlayContext Presenter::context_for(const Framebuffer& picture, const Palette& palette,
                                      const PictureView& view, std::size_t info_columns) const {
    OverlayContext context{timeline_, picture,     palette, shown_step(),  !viewed_.has_value(),
                           view,      lens_view(), font_,   style_.scale_x};
    context.info_columns = info_columns;
    context.text_beside = settings_.text_beside;
    return context;
}

Presenter::BandLines Presenter::band_lines(const TextView& text, std::size_t columns) {
    BandLines lines;
    for (const auto& subtitle : text.subtitles) {
        // Long subtitles go on over further lines, so the count that fit() works with is of lines
        // on the screen and not of texts.
        const auto wrapped = WrapStatusItems({subtitle}, columns);
        lines.subtitles.insert(lines.subtitles.end(), wrapped.begin(), wrapped.end());
    }
    if (!text.info.empty()) {
        // The overlays' lines come wrapped already; the status is fitted.
        for (std::size_t i = 0; i + 1 < text.info.size(); ++i) {
            lines.info.push_back(FitText(text.info[i], columns));
        }
        const auto status = FitStatusItems(text.status, columns);
        lines.info.insert(lines.info.end(), status.begin(), status.end());
    }
    return lines;
}

// The band takes half the frame at most (a frame too small for its lines
// keeps its picture): the status keeps its room, then the overlays' lines,
// the subtitles have the rest.
void Presenter::BandLines::fit(std::size_t most) {
    // Lines go from the front because the status is at the end. With room for 5, info of 7 lines
    // loses its first two and the subtitles get none; info of 3 lines leaves 2 for the subtitles.
    // This cut comes first so that the subtraction below cannot go under zero.
    if (info.size() > most) {
        info.erase(info.begin(), info.end() - static_cast<std::ptrdiff_t>(most));
    }
    subtitles.resize(std::min(subtitles.size(), most - info.size()));
}

// The subtitles above the info lines, both from top on.
void Presenter::draw_band(const BandLines& lines, int top, const TextStyle& style) {
    const FrameRect band{0, top, frame_.width(), frame_.height() - top};
    draw_lines(lines.subtitles, band, style, SubtitlePaper, SubtitleInk);
    const int below = top + static_cast<int>(lines.subtitles.size()) * style.line_height();
    draw_lines(lines.info, FrameRect{0, below, frame_.width(), frame_.height() - below}, style,
               InfoPaper, InfoInk);
}

void Presenter::draw_lines(const std::vector<std::string>& lines, const FrameRect& band,
                           const TextStyle& style, RgbaPixel paper, RgbaPixel ink) {
    const int line_height = style.line_height();
    int top = band.y;
    for (const auto& line : lines) {
        const FrameRect row{band.x, top, band.width, line_height};
        FillFrameRect(frame_, row, paper);
        const int x = band.x + style.margin();
        DrawFrameText(frame_, style, x, top + style.scale_y, line, ink, std::nullopt, row);
        // Notes where the letters stand, without the paper around them; render() empties the list
        // before each frame.
        text_boxes_.push_back(FrameRect{x, top + style.scale_y,
                                        static_cast<int>(TextLength(line)) * style.cell_width(),
                                        style.glyph_height()});
        top += line_height;
    }
}

// Works from the bottom up. The lens covers what lies under it with enlarged pixels, so overlays
// draw a second time for its layer, then its border goes over their marks, and the top layer over
// everything here.
void Presenter::draw_over_picture(const Framebuffer& picture, const FrameColours& colours,
                                  const OverlayContext& context) {
    const StepNumber step = context.step;
    if ((pace_.paused() || viewed_) && info_line_shown()) {
        mark_step(frame_, context.view, step, std::max(1, style_.scale_x));
    }
    for (auto* overlay : overlays_) {
        overlay->draw(frame_, context, OverlayLayer::Picture);
    }
    if (context.lens) {
        const auto changed =
            timeline_.kept(step) ? timeline_.changes(step) : std::vector<PixelChange>{};
        DrawLens(frame_, *context.lens, picture, colours, changed, font_,
                 std::max(1, style_.scale_x));
        for (auto* overlay : overlays_) {
            overlay->draw(frame_, context, OverlayLayer::Lens);
        }
        OutlineFrameRect(frame_, context.lens->area, std::max(1, style_.scale_x),
                         PackRgba(Rgb{0xFF, 0xFF, 0xFF}));
    }
    for (auto* overlay : overlays_) {
        overlay->draw(frame_, context, OverlayLayer::Top);
    }
}

void Presenter::draw_panels(const TextView& text, const FrameRect& rect, const TextStyle& style) {
    if ((!text.table && !text.source) || rect.width <= 0 || rect.height <= 0) {
        return;
    }
    // The lecture's text is never made smaller than the back of the room
    // can read.
    auto styles = SmallerStyles(style, font_, tall_font_);
    if (layout_ == LayoutMode::Lecture) {
        const int least = std::min(style.glyph_height(), 16);
        // The first style stays whatever its height, so the list is not left empty and the panels
        // can fall back on its last entry. The limit is 16 pixels, or the given style's own height
        // where that is less.
        styles.erase(
            std::remove_if(styles.begin() + 1, styles.end(),
                           [least](const TextStyle& s) { return s.glyph_height() < least; }),
            styles.end());
    }
    // Both shown: the table above with its fixed lines and a few rows,
    // within half the room, the source below it.
    FrameRect table_rect = rect;
    FrameRect source_rect = rect;
    if (text.table && text.source) {
        constexpr int SomeRows = 8;
        const std::size_t columns = style.columns(rect.width);
        const int wanted =
            (static_cast<int>(TableFixedLines(*text.table, columns)) + SomeRows + 1) *
            style.line_height();
        // Room for the fixed lines, 8 rows and a spare line, held between two fifths and half. In
        // 500 pixels with 3 fixed lines of height 20, that is (3 + 8 + 1) * 20 = 240, within 200
        // to 250, and the source gets 260.
        table_rect.height = std::clamp(wanted, rect.height * 2 / 5, rect.height / 2);
        source_rect.y = rect.y + table_rect.height;
        source_rect.height = rect.height - table_rect.height;
    }
    if (text.table) {
        draw_table_panel(table_rect, styles);
    }
    if (text.source) {
        draw_source_panel(source_rect, styles);
    }
}

// The table in the largest style whose lines fit across; in the smallest
// else, its lines shortened. Its page has as many rows as there is room for.
void Presenter::draw_table_panel(const FrameRect& rect, const std::vector<TextStyle>& styles) {
    const TextStyle* chosen = &styles.back();
    std::vector<PanelLine> lines;
    for (const auto& candidate : styles) {
        const std::size_t columns = candidate.columns(rect.width);
        // Asked for a single row just to count the fixed lines; the second call below has the rows
        // that fit. At a height of 400 and lines of 20, 19 lines are left after one is kept free,
        // and 5 fixed ones leave 14 rows.
        auto table = routines_->table_view(shown_step(), 1);
        if (!table) {
            return;
        }
        const int room = rect.height / candidate.line_height() - 1;
        const int rows = std::max(1, room - static_cast<int>(TableFixedLines(*table, columns)));
        table = routines_->table_view(shown_step(), rows);
        table->go_to = go_to_;
        lines = TablePanelLines(*table, columns);
        const auto too_wide = [columns](const std::string& line) {
            return TextLength(line) > columns;
        };
        // Set before the test, so that when no style is narrow enough the last one tried stays,
        // together with the lines made for it. table_rows_ goes with them to the next text_view().
        chosen = &candidate;
        table_rows_ = rows;
        if (!too_wide(table->page.header) &&
            std::none_of(table->page.rows.begin(), table->page.rows.end(), too_wide)) {
            break;
        }
    }
    DrawPanel(frame_, rect, *chosen, lines, text_boxes_);
}

// The source in the largest style that holds what sets the routine apart
// whole and a dozen lines of its code; in the smallest else, the words cut
// short.
void Presenter::draw_source_panel(const FrameRect& rect, const std::vector<TextStyle>& styles) {
    constexpr std::size_t CodeLines = 12;
    const TextStyle* chosen = &styles.back();
    std::size_t about = 0;
    for (const auto& candidate : styles) {
        const std::size_t columns = candidate.columns(rect.width);
        const auto room =
            static_cast<std::size_t>(std::max(1, rect.height / candidate.line_height() - 1));
        // One line of code is enough here, as only the notes and the number of excerpts are
        // counted.
        const auto whole = routines_->source_view(shown_step(), 1);
        if (!whole) {
            return;
        }
        const auto lines = SourcePanelLines(*whole, columns, room);
        const auto notes = static_cast<std::size_t>(std::count_if(
            lines.begin(), lines.end(),
            [](const PanelLine& line) { return line.kind == PanelLine::Kind::Note; }));
        const std::size_t titles = whole->excerpts.size() + 2;
        chosen = &candidate;
        about = std::min(notes, room / 3);
        // With room for 40 lines, 10 notes, 2 excerpts (so 4 titles) and the 12 code lines need
        // 26, and this style is taken with its notes whole. A style that is too large gets a third
        // of its room for notes, which counts only if no smaller one does better.
        if (room >= notes + titles + CodeLines) {
            about = notes;
            break;
        }
    }
    const std::size_t columns = chosen->columns(rect.width);
    const auto room =
        static_cast<std::size_t>(std::max(1, rect.height / chosen->line_height() - 1));
    const std::size_t titles = 4;
    // The code has what notes and titles leave: 40 - 10 - 4 = 26 lines. The comparison comes first
    // because these are unsigned: a difference below zero would turn into a huge count.
    source_lines_ = room > about + titles ? room - about - titles : 1;
    if (const auto source = routines_->source_view(shown_step(), source_lines_)) {
        DrawPanel(frame_, rect, *chosen, SourcePanelLines(*source, columns, about), text_boxes_);
    }
}

void Presenter::draw_help(const std::vector<std::string>& help, const TextStyle& style) {
    if (help.empty()) {
        return;
    }
    // The help in the largest style that holds it whole, its lines
    // wrapped where even the smallest does not.
    const auto styles = SmallerStyles(style, font_, tall_font_);
    const TextStyle* chosen = &styles.back();
    for (const auto& candidate : styles) {
        std::size_t widest = 0;
        for (const auto& line : help) {
            widest = std::max(widest, TextLength(line));
        }
        // Four columns are kept free at the sides: a line of 80 characters in cells 8 wide needs
        // 84 * 8 = 672 pixels, so a frame of 640 moves on to the next style.
        const bool across = (widest + 4) * static_cast<std::size_t>(candidate.cell_width()) <=
                            static_cast<std::size_t>(frame_.width());
        const bool down =
            static_cast<int>(help.size() + 2) * candidate.line_height() <= frame_.height();
        if (across && down) {
            chosen = &candidate;
            break;
        }
    }
    const TextStyle& used = *chosen;
    const std::size_t columns =
        static_cast<std::size_t>(std::max(1, frame_.width() / used.cell_width() - 4));
    std::vector<std::string> lines;
    for (const auto& line : help) {
        if (TextLength(line) <= columns) {
            lines.push_back(line);
            continue;
        }
        // Word by word, the continuation under the words.
        std::vector<std::string> words;
        std::size_t start = 0;
        // Runs of spaces give no empty words, so the indent and the gaps between columns are lost
        // in a wrapped line. At the last word find() returns npos, which min turns into the end of
        // the line.
        while (start < line.size()) {
            const std::size_t end = std::min(line.find(' ', start), line.size());
            if (end > start) {
                words.push_back(line.substr(start, end - start));
            }
            start = end + 1;
        }
        const auto wrapped = WrapStatusItems(words, columns, " ");
        lines.insert(lines.end(), wrapped.begin(), wrapped.end());
    }
    const int line_height = used.line_height();
    // Two lines are kept for the margin above and below the text. Help that is still too long
    // loses its end, not its beginning.
    const int most = std::max(1, frame_.height() / line_height - 2);
    if (static_cast<int>(lines.size()) > most) {
        lines.resize(static_cast<std::size_t>(most));
    }
    int widest = 0;
    for (const auto& line : lines) {
        widest = std::max(widest, static_cast<int>(TextLength(line)) * used.cell_width());
    }
    const int width = std::min(frame_.width(), widest + 2 * used.cell_width());
    const int height =
        std::min(frame_.height(), static_cast<int>(lines.size()) * line_height + 2 * line_height);
    const FrameRect box{(frame_.width() - width) / 2, (frame_.height() - height) / 2, width,
                        height};
    FillFrameRect(frame_, box, HelpPaper);
    OutlineFrameRect(frame_, box, used.scale_x, HelpInk);
    int y = box.y + line_height;
    for (const auto& line : lines) {
        const int x = box.x + used.cell_width();
        DrawFrameText(frame_, used, x, y, line, HelpInk, std::nullopt, box);
        text_boxes_.push_back(FrameRect{
            x, y, static_cast<int>(TextLength(line)) * used.cell_width(), used.glyph_height()});
        y += line_height;
    }
}

// Draws from back to front: picture, marks and lens, panels, the band at the foot, and help over
// it all. The text lies on the picture here, so the panels and the band cover part of it.
void Presenter::render_classic(const Framebuffer& picture, const Palette& palette,
                               const FrameColours& colours) {
    view_ = picture_view();
    draw_picture_layer(view_, picture, colours);
    // Set before the context is made, which takes its text scale from it.
    style_ = SquareText(font_, text_scale());
    const std::size_t columns = style_.columns(frame_.width());
    const auto context = context_for(picture, palette, view_, columns);
    draw_over_picture(picture, colours, context);
    if (settings_.text_beside) {
        return;  // the backend shows the text itself
    }
    const TextView text = text_view(context);
    BandLines lines = band_lines(text, columns);
    lines.fit(static_cast<std::size_t>(std::max(1, frame_.height() / 2 / style_.line_height())));
    const int band =
        std::min(frame_.height(), static_cast<int>(lines.size()) * style_.line_height());
    // The panels over the picture on the side away from the step, above
    // the lines.
    if (text.table || text.source) {
        // As wide as the side away from the step leaves, two to three
        // fifths of the frame.
        const auto step = step_box(view_, context.step);
        const int gap = 4 * style_.scale_x;
        const int left_room = step ? step->x - gap : 0;
        const int right_room = step ? frame_.width() - (step->x + step->width) - gap : 0;
        const bool on_right = !step || right_room >= left_room;
        // In a frame 1280 wide with the step's box at 300, 2 wide, and a gap of 8, there are 292
        // pixels on its left and 970 on its right. The panel goes right, held to three fifths: 768
        // wide from 512 on, clear of the step. With room under two fifths it keeps that width and
        // may reach over the step.
        const int width = std::clamp(std::max(left_room, right_room), frame_.width() * 2 / 5,
                                     frame_.width() * 3 / 5);
        draw_panels(
            text,
            FrameRect{on_right ? frame_.width() - width : 0, 0, width, frame_.height() - band},
            style_);
    }
    draw_band(lines, frame_.height() - band, style_);
    draw_help(text.help, style_);
}

// Divides the frame instead of covering the picture: text in a band and a dock, the picture in the
// area that is left. The amount of text is therefore found before anything of the picture is
// drawn.
void Presenter::render_lecture(const Framebuffer& picture, const Palette& palette,
                               const FrameColours& colours) {
    FillFrameRect(frame_, FrameRect{0, 0, frame_.width(), frame_.height()}, LectureBackground);
    style_ = LectureTextStyle(frame_.width(), frame_.height(), font_, tall_font_);
    const std::size_t columns = style_.columns(frame_.width());
    // The view model first, with the view of the frame before: the lines
    // it has decide the room the picture gets.
    TextView text = text_view(context_for(picture, palette, view_, columns));
    if (settings_.text_beside) {
        text = TextView{};  // the backend shows the text itself: all the room is the picture's
    }
    BandLines lines = band_lines(text, columns);
    int dock = 0;
    if (text.table || text.source) {
        // As wide as the lines want, two fifths of the frame at least.
        std::size_t wanted = 40;
        if (text.table) {
            // Measured at 1000 columns so that the lines have their own length and are not
            // shortened to a panel whose width is still to be found.
            wanted = std::max(wanted, WidestLine(TablePanelLines(*text.table, 1000)));
        }
        if (text.source) {
            wanted = std::max<std::size_t>(wanted, 64);
        }
        dock = static_cast<int>(wanted + 1) * style_.cell_width() + 2 * style_.margin();
        dock = std::max(dock, frame_.width() * 2 / 5);
    }
    lines.fit(static_cast<std::size_t>(std::max(1, frame_.height() / 2 / style_.line_height())));
    const auto areas = LectureLayout(frame_.width(), frame_.height(), style_, lines.size(), dock);
    // The routine's shape at this step helps to choose which part of the picture is enlarged; with
    // no routines watched it is an empty one.
    const Shape shape = routines_ != nullptr ? routines_->shape_of(shown_step()) : Shape{};
    const PictureRegion part =
        part_.region(timeline_, shown_step(), shape, picture.width(), picture.height());
    view_ = ViewOfRegion(part, areas.picture, pixel_aspect());
    draw_picture_layer(view_, picture, colours);
    // Made anew because view_ has changed: the context above still held the view of the frame
    // before.
    const auto context = context_for(picture, palette, view_, columns);
    draw_over_picture(picture, colours, context);
    draw_panels(text, areas.dock, style_);
    draw_band(lines, areas.band.y, style_);
    draw_help(text.help, style_);
}

// Draws a whole frame and returns the presenter's own, which the next call overwrites. The picture
// to show is settled first, since that may drop viewed_, and the sizes, the focus and the lens are
// all worked out for the step that remains.
const RgbaFrame& Presenter::render(const Framebuffer& live, const Palette& live_palette) {
    const Palette* palette = &live_palette;
    const Framebuffer& picture = shown_picture(live, live_palette, palette);
    live_ = &live;
    live_palette_ = &live_palette;
    picture_width_ = picture.width();
    picture_height_ = picture.height();
    // Kept for later steps that have no place of their own, such as one that clears the screen;
    // step_focus() falls back on it.
    if (const auto focus = step_focus(shown_step())) {
        focus_ = focus;
    }
    const int width = frame_width_ > 0 ? frame_width_ : picture.width();
    const int height = frame_height_ > 0 ? frame_height_ : picture.height();
    // The marks of rows written start empty, so that they tell of this frame alone.
    frame_.forget_writes();
    if (frame_.width() != width || frame_.height() != height) {
        frame_.resize(width, height);
    }
    std::array<RgbaPixel, ColourCount> colours{};
    for (std::size_t i = 0; i < colours.size(); ++i) {
        colours[i] = PackRgba((*palette)[i]);
    }
    text_boxes_.clear();
    if (layout_ == LayoutMode::Lecture) {
        render_lecture(picture, *palette, colours);
    } else {
        render_classic(picture, *palette, colours);
    }
    note_what_covers_the_picture();
    dirty_ = false;
    return frame_;
}

void Presenter::draw_picture_layer(const PictureView& view, const Framebuffer& picture,
                                   const FrameColours& colours) {
    if (region_shown()) {
        // Enlarged: the pixels on their grid, those of the step shown
        // outlined, drawn whole each time (the marks move with the step).
        FillFrameRect(frame_, FrameRect{0, 0, frame_.width(), frame_.height()}, PackRgba(Rgb{}));
        const StepNumber step = shown_step();
        const auto changed =
            timeline_.kept(step) ? timeline_.changes(step) : std::vector<PixelChange>{};
        DrawLens(frame_, view, picture, colours, changed, font_, text_scale());
        // The frame has been drawn past the picture layer, so what that remembers of it no longer
        // holds; it must start afresh when the whole picture is shown again.
        picture_layer_.forget();
        changed_rows_.assign(frame_.written().begin(), frame_.written().end());
        frame_.forget_writes();
        return;
    }
    // Under what covered the picture in the last frame, and under anything
    // drawn in this one so far, the picture is drawn again.
    const auto written = frame_.written();
    // Rows added by a larger frame count as covered, so the picture is drawn there though nothing
    // is known of them.
    covered_rows_.resize(written.size(), 1);
    std::transform(written.begin(), written.end(), covered_rows_.begin(), covered_rows_.begin(),
                   [](std::uint8_t now, std::uint8_t before) { return now | before; });
    picture_layer_.draw(frame_, view, picture, colours, covered_rows_);
    // The rows written up to here are set aside and the marks emptied, so that what is marked from
    // now on is what lies over the picture.
    changed_rows_.assign(frame_.written().begin(), frame_.written().end());
    frame_.forget_writes();
}

// Closes the frame's account of rows. Those written over the picture must have it drawn again next
// time; joined with those the picture itself wrote, they are the rows that changed. A row covered
// in the last frame and free in this one is among them, as the picture was redrawn there.
void Presenter::note_what_covers_the_picture() {
    const auto written = frame_.written();
    covered_rows_.assign(written.begin(), written.end());
    changed_rows_.resize(written.size(), 1);
    std::transform(written.begin(), written.end(), changed_rows_.begin(), changed_rows_.begin(),
                   [](std::uint8_t over, std::uint8_t under) { return over | under; });
}

}  // namespace screen::detail
