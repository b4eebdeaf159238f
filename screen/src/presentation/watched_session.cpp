#include "watched_session.hpp"

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <filesystem>
#include <span>
#include <system_error>
#include <utility>

#include "changed_bands.hpp"
#include "output_file.hpp"
#include "png_writer.hpp"
#include "screen/cp866.hpp"
#include "screenshot_path.hpp"
#include "text_view_json.hpp"

namespace screen::detail {

namespace {

// Calls due before the next frame would not be seen before it: they wait
// for it and go together, none held longer than this past its time (well
// within what the pace lets a program fall behind by).
constexpr BackendClock::duration MostHeld = std::chrono::milliseconds(50);
// A program that never waits for its pace (it falls behind it) is shown a
// frame between two calls once the frame is this late.
constexpr BackendClock::duration FrameLate = PresentPacing::DrawingInterval / 4;
// Changed rows closer than this go up in one upload, and at most so many
// uploads a frame.
constexpr int JoinGap = 8;
constexpr std::size_t MostBands = 8;

}  // namespace

WatchedSession::WatchedSession(std::string program, std::unique_ptr<Backend> backend,
                               std::uint8_t keys_of, BreakAction on_break, ViewSettings view,
                               CpuClock cpu_time)
    : program_(std::move(program)),
      backend_(std::move(backend)),
      keys_of_(keys_of),
      on_break_(on_break),
      view_(view),
      cpu_time_(cpu_time != nullptr ? cpu_time : ProcessCpuTime),
      presenter_(std::make_unique<Presenter>(no_history_, no_font_, PresenterSettings{})) {}

WatchedSession::~WatchedSession() {
    close();
}

void WatchedSession::watch(const Timeline& timeline, Recording& recording, const BitmapFont& font) {
    auto settings = PresenterSettingsFor(program_, recording, view_);
    settings.keys_of = keys_of_;
    settings.text_beside = backend_->shows_text_beside();
    presenter_ = std::make_unique<Presenter>(timeline, font, std::move(settings));
    presenter_->watch_routines(watch_overlay_.get());  // from an earlier graphics mode, if any
    presenter_->watch_text(tall_font_, written_);
    timeline_ = &timeline;
    add_practice_overlays();
    redraw_ = true;
}

void WatchedSession::watch_text(const BitmapFont& tall_font, const SubtitleTrack& written) {
    tall_font_ = &tall_font;
    written_ = &written;
    presenter_->watch_text(tall_font_, written_);
}

void WatchedSession::watch_routines(const WatchRegistry& registry, const WatchLog& log) {
    if (!watch_overlay_) {
        watch_overlay_ = std::make_unique<WatchOverlay>(registry, log);
        presenter_->watch_routines(watch_overlay_.get());
        redraw_ = true;
    }
    registry_ = &registry;
    log_ = &log;
    if (practice_) {
        practice_->watch_routines(registry_, log_);
    }
}

void WatchedSession::tell_input(bool waiting) {
    waiting_ = waiting;
    presenter_->input_state(waiting, keys_.size(),
                            keys_.empty() ? std::nullopt : std::optional(keys_.front().kind));
}

bool WatchedSession::open(int width, int height) {
    open_ = backend_->open(width, height);
    redraw_ = true;
    return open_;
}

void WatchedSession::close() {
    if (open_) {
        backend_->close();
        open_ = false;
    }
    keys_.clear();
    readback_.reset();
    line_waiting_ = false;
    line_ = LineEditor{};
}

bool WatchedSession::break_pending() const {
    return on_break_.pending != nullptr && on_break_.pending();
}

void WatchedSession::frame_changed(const Framebuffer& fb, const Palette& palette) {
    presenter_->picture_changed();
    // Called for every few pixels: most calls end at the counter.
    constexpr unsigned CallsBetweenClockChecks = 32;
    if (++drawing_calls_ % CallsBetweenClockChecks != 0 || !open_) {
        return;
    }
    const auto now = backend_->now();
    if (!pacing_.due(now, true)) {
        return;
    }
    // The frame goes up first, with what was queued for it (a new size, a
    // key), and then a long drawing lets the page have its turn, so that it
    // paints this frame now rather than with the next one: it may take keys
    // too (Ctrl+C among them), then the program draws on at once.
    take_events(fb, palette);
    presenter_->tick(now);
    render(fb, palette, true);
    backend_->wait(now, WaitFor::Pace);
    take_events(fb, palette);
}

KeyEvent WatchedSession::show_and_wait_for_key(const Framebuffer& fb, const Palette& palette) {
    if (!open_) {
        return {KeyEvent::Kind::EndOfInput, 0};
    }
    presenter_->program_waits();
    line_waiting_ = true;
    tell_input(true);
    if (practice_) {
        if (const auto score = practice_->program_waits()) {
            // Said where it lasts beyond the window, as screenshots are.
            std::fprintf(stderr, "%s: the next pixel predicted %s\n", program_.c_str(),
                         score->c_str());
        }
    }
    presenter_->tick(backend_->now());
    calls_held_until_ = {};  // after the wait, the pace starts afresh
    render(fb, palette, false);
    for (;;) {
        take_events(fb, palette);
        // New inputs: this wait ends, and the program draws them.
        if (practice_ && practice_->restarting()) {
            return {KeyEvent::Kind::Enter, 0};
        }
        if (!keys_.empty()) {
            const KeyEvent key = keys_.front();
            keys_.pop_front();
            follow_line(key);
            tell_input(false);
            return key;
        }
        if (break_pending()) {
            follow_line({KeyEvent::Kind::Break, 0});
            return {KeyEvent::Kind::Break, 0};
        }
        const auto now = backend_->now();
        presenter_->tick(now);
        if (frame_wanted() && pacing_.due(now, false)) {
            render(fb, palette, false);  // may take events in: look at them before waiting
            continue;
        }
        backend_->wait(next_look(now, NoDeadline, false), WaitFor::Input);
    }
}

void WatchedSession::follow_line(const KeyEvent& key) {
    std::vector<EchoStep> echo;
    if (line_.apply(key, echo) != LineEditor::Outcome::Editing) {
        line_ = LineEditor{};
        line_waiting_ = false;
    }
}

const std::string* WatchedSession::changed_text() {
    if (!backend_->shows_text_beside()) {
        return nullptr;
    }
    std::string json =
        TextViewJson(presenter_->text_view(), line_waiting_, cp866::ToUtf8(line_.line()));
    if (json == text_json_) {
        return nullptr;
    }
    text_json_ = std::move(json);
    return &text_json_;
}

void WatchedSession::step_drawn(const Framebuffer& fb, const Palette& palette) {
    if ((practice_ || difference_) && !practice_step(fb, palette)) {
        return;
    }
    if (!presenter_->paces_every_step()) {
        frame_changed(fb, palette);
        return;
    }
    presenter_->picture_changed();
    for (;;) {
        take_events(fb, palette);
        // Ctrl-Break or a closed window: the program goes on to its next
        // console call, which ends it. New practice inputs: the drawing
        // runs out unseen.
        if (!open_ || break_pending() || (practice_ && practice_->restarting())) {
            return;
        }
        const auto now = backend_->now();
        presenter_->tick(now);
        const bool drawing = !presenter_->pace().paused();
        if (drawing && now < calls_held_until_) {
            // Held for the next frame; woken early (by the window system,
            // say), the program still waits for it.
            if (frame_wanted() && pacing_.due(now, drawing)) {
                render(fb, palette, drawing);
                continue;
            }
            backend_->wait(next_look(now, calls_held_until_, drawing), WaitFor::Pace);
            continue;
        }
        const auto wait = presenter_->hold(now);
        if (!wait) {
            // The program goes on; its frame comes when it next waits, with
            // every call due by then, unless it never waits.
            const auto late =
                presenter_->pace().unlimited() ? BackendClock::duration::zero() : FrameLate;
            if (frame_wanted() && now >= pacing_.next(drawing) + late) {
                render(fb, palette, drawing);
            }
            return;
        }
        if (frame_wanted() && pacing_.due(now, drawing)) {
            render(fb, palette, drawing);  // may take events in: look at them before waiting
            // The calls that come due while a frame is shown go with the
            // next frame's, when there are several to a frame.
            const double calls_a_frame =
                presenter_->pace().calls_per_second() *
                std::chrono::duration<double>(PresentPacing::DrawingInterval).count();
            if (drawing && calls_a_frame > 1) {
                calls_held_until_ = std::min(pacing_.next(drawing), now + MostHeld);
            }
            continue;
        }
        const auto call_at = *wait == Pace::Forever ? NoDeadline : now + *wait;
        const auto until = next_look(now, call_at, drawing);
        if (call_at != NoDeadline && until > call_at) {
            calls_held_until_ = until;
        }
        backend_->wait(until, WaitFor::Pace);
    }
}

BackendClock::time_point WatchedSession::next_look(BackendClock::time_point now,
                                                   BackendClock::time_point call_at,
                                                   bool drawing) const {
    const auto frame_at = pacing_.next(drawing);
    auto until = call_at;
    if (call_at == NoDeadline) {
        until = frame_wanted() ? frame_at : NoDeadline;
    } else if (frame_wanted() || call_at < frame_at) {
        // The call would be seen only with the next frame: it waits for
        // that, and goes with the others due by then.
        until = std::min(frame_at, call_at + MostHeld);
    }
    if (const auto note_goes = presenter_->notice_ends()) {
        until = std::min(until, std::max(*note_goes, now));
    }
    return until;
}

void WatchedSession::take_events(const Framebuffer& fb, const Palette& palette) {
    InputEvent event;
    while (open_ && backend_->poll(event)) {
        handle(event, fb, palette);
    }
}

void WatchedSession::handle(const InputEvent& event, const Framebuffer& fb,
                            const Palette& palette) {
    if (event.kind == InputEvent::Kind::Resize) {
        pacing_.set_refresh_rate(event.refresh_rate);
    }
    // With the table shown, g and a step number are the table's, before
    // the practice view's form takes the digits.
    if ((event.kind == InputEvent::Kind::Text && presenter_->take_text(event.typed())) ||
        (event.kind == InputEvent::Kind::Key && presenter_->take_key(event.key))) {
        redraw_ = true;
        return;
    }
    if (practice_ && practice_->take(event)) {
        redraw_ = true;
        return;
    }
    if (event.kind == InputEvent::Kind::Control) {
        calls_held_until_ = {};  // paused, slower, faster: the pace decides afresh
    }
    switch (event.kind) {
        case InputEvent::Kind::Key: {
            static constexpr std::array<KeyEvent::Kind, EditKeyCount> Kinds{
                KeyEvent::Kind::Enter, KeyEvent::Kind::Backspace, KeyEvent::Kind::Escape,
                KeyEvent::Kind::Break};
            const auto index = static_cast<std::size_t>(event.key);
            if (index < Kinds.size()) {
                buffer_key({Kinds.at(index), 0});
            }
            return;
        }
        case InputEvent::Kind::Text:
            for (const KeyEvent key : TextToKeys(event.typed())) {
                buffer_key(key);
            }
            return;
        case InputEvent::Kind::Command:
            if (event.command == Command::Screenshot) {
                save_screenshot(fb, palette);
            } else if (event.command == Command::ScreenshotAsSeen) {
                // Read back at the next show, the picture as the backend shows it.
                as_seen_.resize(static_cast<std::size_t>(std::max(0, event.width)) *
                                static_cast<std::size_t>(std::max(0, event.height)) * 3);
                readback_ = Readback{.rgb = as_seen_.data(), .capacity = as_seen_.size()};
                redraw_ = true;
            }
            return;
        default:
            break;
    }
    if (presenter_->handle(event, backend_->now())) {
        redraw_ = true;
    }
}

void WatchedSession::buffer_key(KeyEvent key) {
    if (key.kind == KeyEvent::Kind::Break) {
        if (on_break_.request != nullptr) {
            on_break_.request();
        }
        keys_.push_back(key);  // always room for Ctrl-Break
        return;
    }
    if (keys_.size() < KeyBufferSize) {
        keys_.push_back(key);
    }
    // Typed while the program draws, a key waits for its next line input:
    // the info line says so.
    tell_input(waiting_);
}

void WatchedSession::render(const Framebuffer& fb, const Palette& palette, bool drawing) {
    if (!open_) {
        return;
    }
    const auto start = backend_->now();
    const auto cpu_before = cpu_time_();
    redraw_ = false;
    // A picture as seen is taken without the notes about the last one.
    presenter_->show_notes(!readback_);
    const RgbaFrame& frame = presenter_->render(fb, palette);
    copy_screen(fb, palette);
    Readback* readback = readback_ ? &*readback_ : nullptr;
    ChangedBands(presenter_->changed_rows(), JoinGap, MostBands, bands_);
    const int first = bands_.empty() ? 0 : bands_.front().first;
    const int end = bands_.empty() ? 0 : bands_.back().first + bands_.back().count;
    FrameView view{
        .frame = {frame.pixels().data(), frame.width(), frame.height()},
        .first_changed_row = first,
        .changed_rows = end - first,
        .changed_bands = bands_.data(),
        .changed_band_count = static_cast<int>(bands_.size()),
        .screen = {screen_.pixels().data(), screen_.width(), screen_.height()},
        .readback = readback,
        .has_table = watch_overlay_ != nullptr,
        .whole_area = presenter_->wants_whole_area(),
        .practice = nullptr,
    };
    if (practice_) {
        practice_state_ = practice_->state();
        view.practice = practice_state_.c_str();
    }
    if (const std::string* text = changed_text()) {
        view.text = text->data();
        view.text_size = text->size();
    }
    backend_->show(view);
    if (readback_) {
        const Readback taken = *readback_;
        readback_.reset();
        presenter_->show_notes(true);
        save_screenshot_as_seen(taken);
    }
    pacing_.presented(start, drawing, cpu_time_() - cpu_before);
}

void WatchedSession::copy_screen(const Framebuffer& fb, const Palette& palette) {
    const bool whole = screen_.width() != fb.width() || screen_.height() != fb.height() ||
                       screen_palette_ != palette;
    if (whole) {
        screen_.resize(fb.width(), fb.height());
        screen_source_ = fb;
        screen_palette_ = palette;
    }
    std::array<RgbaPixel, ColourCount> colours{};
    std::transform(palette.begin(), palette.end(), colours.begin(),
                   [](Rgb colour) { return PackRgba(colour); });
    for (int y = 0; y < fb.height(); ++y) {
        const auto row = fb.row(y);
        if (!whole) {
            const auto before = screen_source_.row(y);
            if (std::equal(row.begin(), row.end(), before.begin())) {
                continue;
            }
            std::copy(row.begin(), row.end(), screen_source_.row(y).begin());
        }
        std::transform(row.begin(), row.end(), screen_.row(y).begin(),
                       [&](Colour colour) { return colours[colour % ColourCount]; });
    }
}

void WatchedSession::save_screenshot(const Framebuffer& fb, const Palette& palette) {
    std::error_code ignored;
    std::string error;
    const auto path = SaveUnderNextScreenshotPath(
        std::filesystem::current_path(ignored), program_,
        [&](const std::filesystem::path& name, std::string& why) {
            return WriteIndexedPng(name, fb, palette, why, OutputFile::Existing::Keep);
        },
        error);
    if (!path) {
        say("screenshot not saved: " + error);
    } else {
        say("screenshot saved as " + path->string());
    }
}

void WatchedSession::save_screenshot_as_seen(const Readback& readback) {
    std::string error = "the window shows no picture";
    if (readback.done && readback.width > 0 && readback.height > 0) {
        const std::size_t size = static_cast<std::size_t>(readback.width) *
                                 static_cast<std::size_t>(readback.height) * 3;
        if (size <= readback.capacity) {
            std::error_code ignored;
            const auto path = SaveUnderNextScreenshotPath(
                std::filesystem::current_path(ignored), program_,
                [&](const std::filesystem::path& name, std::string& why) {
                    return WriteRgbPng(name, readback.width, readback.height,
                                       std::span<const std::uint8_t>(readback.rgb, size), why,
                                       OutputFile::Existing::Keep);
                },
                error);
            if (path) {
                say("screenshot as seen saved as " + path->string());
                return;
            }
        }
    }
    say("screenshot not saved: " + error);
}

// On standard error, and in the window for a desktop user who never sees
// that.
void WatchedSession::say(const std::string& note) {
    std::fprintf(stderr, "%s: %s\n", program_.c_str(), note.c_str());
    presenter_->notify(note, backend_->now());
}

}  // namespace screen::detail
