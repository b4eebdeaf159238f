#include "watched_session.hpp"

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <span>
#include <system_error>
#include <utility>

#include "png_writer.hpp"
#include "screen/cp866.hpp"
#include "screenshot_path.hpp"
#include "text_view_json.hpp"

namespace screen::detail {

WatchedSession::WatchedSession(std::string program, std::unique_ptr<Backend> backend,
                               std::uint8_t keys_of, BreakAction on_break)
    : program_(std::move(program)),
      backend_(std::move(backend)),
      keys_of_(keys_of),
      on_break_(on_break),
      presenter_(std::make_unique<Presenter>(no_history_, no_font_, PresenterSettings{})) {}

WatchedSession::~WatchedSession() {
    close();
}

void WatchedSession::watch(const Timeline& timeline, Recording& recording, const BitmapFont& font) {
    auto settings = SettingsFromEnvironment(program_, recording);
    settings.keys_of = keys_of_;
    settings.text_beside = backend_->shows_text_beside();
    presenter_ = std::make_unique<Presenter>(timeline, font, std::move(settings));
    presenter_->add_overlay(watch_overlay_.get());  // from an earlier graphics mode, if any
    redraw_ = true;
}

void WatchedSession::watch_routines(const WatchRegistry& registry, const WatchLog& log) {
    if (!watch_overlay_) {
        watch_overlay_ = std::make_unique<WatchOverlay>(registry, log);
        presenter_->add_overlay(watch_overlay_.get());
        redraw_ = true;
    }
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
    waiting_ = false;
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
    if (!pacing_.due(now)) {
        return;
    }
    // A long drawing must not freeze a page: it may paint and take keys
    // (Ctrl+C among them), then the program draws on at once.
    backend_->wait(now, WaitFor::Pace);
    take_events(fb, palette);
    render(fb, palette);
}

KeyEvent WatchedSession::show_and_wait_for_key(const Framebuffer& fb, const Palette& palette) {
    if (!open_) {
        return {KeyEvent::Kind::EndOfInput, 0};
    }
    presenter_->program_waits();
    waiting_ = true;
    render(fb, palette);
    for (;;) {
        take_events(fb, palette);
        if (!keys_.empty()) {
            const KeyEvent key = keys_.front();
            keys_.pop_front();
            follow_line(key);
            return key;
        }
        if (break_pending()) {
            follow_line({KeyEvent::Kind::Break, 0});
            return {KeyEvent::Kind::Break, 0};
        }
        if (frame_wanted()) {
            render(fb, palette);  // may take events in: look at them before waiting
            continue;
        }
        backend_->wait(NoDeadline, WaitFor::Input);
    }
}

void WatchedSession::follow_line(const KeyEvent& key) {
    std::vector<EchoStep> echo;
    if (line_.apply(key, echo) != LineEditor::Outcome::Editing) {
        line_ = LineEditor{};
        waiting_ = false;
    }
}

const std::string* WatchedSession::changed_text() {
    if (!backend_->shows_text_beside()) {
        return nullptr;
    }
    std::string json = TextViewJson(presenter_->text(), waiting_, cp866::ToUtf8(line_.line()));
    if (json == text_json_) {
        return nullptr;
    }
    text_json_ = std::move(json);
    return &text_json_;
}

void WatchedSession::step_drawn(const Framebuffer& fb, const Palette& palette) {
    if (!presenter_->paces_every_step()) {
        frame_changed(fb, palette);
        return;
    }
    presenter_->picture_changed();
    for (;;) {
        take_events(fb, palette);
        // Ctrl-Break or a closed window: the program goes on to its next
        // console call, which ends it.
        if (!open_ || break_pending()) {
            return;
        }
        const auto now = backend_->now();
        const auto wait = presenter_->hold(now);
        if (!wait) {
            break;
        }
        if (frame_wanted() && pacing_.due(now)) {
            render(fb, palette);  // may take events in: look at them before waiting
            continue;
        }
        const auto longest = frame_wanted() ? std::min(*wait, pacing_.next() - now) : *wait;
        backend_->wait(longest == Pace::Forever ? NoDeadline : now + longest, WaitFor::Pace);
    }
    if (frame_wanted() && pacing_.due(backend_->now())) {
        render(fb, palette);
    }
}

void WatchedSession::take_events(const Framebuffer& fb, const Palette& palette) {
    InputEvent event;
    while (open_ && backend_->poll(event)) {
        handle(event, fb, palette);
    }
}

void WatchedSession::handle(const InputEvent& event, const Framebuffer& fb,
                            const Palette& palette) {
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
}

void WatchedSession::render(const Framebuffer& fb, const Palette& palette) {
    if (!open_) {
        return;
    }
    const auto start = backend_->now();
    redraw_ = false;
    const RgbaFrame& frame = presenter_->render(fb, palette);
    std::array<RgbaPixel, ColourCount> colours{};
    std::transform(palette.begin(), palette.end(), colours.begin(),
                   [](Rgb colour) { return PackRgba(colour); });
    if (screen_.width() != fb.width() || screen_.height() != fb.height()) {
        screen_.resize(fb.width(), fb.height());
    }
    std::transform(fb.pixels().begin(), fb.pixels().end(), screen_.pixels().begin(),
                   [&](Colour colour) { return colours[colour % ColourCount]; });
    FrameView view{
        .frame = {frame.pixels().data(), frame.width(), frame.height()},
        .first_changed_row = 0,
        .changed_rows = frame.height(),
        .screen = {screen_.pixels().data(), screen_.width(), screen_.height()},
        .readback = readback_ ? &*readback_ : nullptr,
        .has_table = watch_overlay_ != nullptr,
    };
    if (const std::string* text = changed_text()) {
        view.text = text->data();
        view.text_size = text->size();
    }
    backend_->show(view);
    if (readback_) {
        save_screenshot_as_seen(*readback_);
        readback_.reset();
    }
    pacing_.presented(start, backend_->now());
}

void WatchedSession::save_screenshot(const Framebuffer& fb, const Palette& palette) const {
    std::error_code ignored;
    const auto path = NextScreenshotPath(std::filesystem::current_path(ignored), program_);
    std::string error;
    if (!WriteIndexedPng(path, fb, palette, error)) {
        std::fprintf(stderr, "%s: screenshot not saved: %s\n", program_.c_str(), error.c_str());
    } else {
        std::fprintf(stderr, "%s: screenshot saved as %s\n", program_.c_str(), path.c_str());
    }
}

void WatchedSession::save_screenshot_as_seen(const Readback& readback) const {
    std::error_code ignored;
    const auto path = NextScreenshotPath(std::filesystem::current_path(ignored), program_);
    std::string error = "the window shows no picture";
    if (readback.done && readback.width > 0 && readback.height > 0) {
        const std::size_t size = static_cast<std::size_t>(readback.width) *
                                 static_cast<std::size_t>(readback.height) * 3;
        if (size <= readback.capacity &&
            WriteRgbPng(path, readback.width, readback.height,
                        std::span<const std::uint8_t>(readback.rgb, size), error)) {
            std::fprintf(stderr, "%s: screenshot as seen saved as %s\n", program_.c_str(),
                         path.c_str());
            return;
        }
    }
    std::fprintf(stderr, "%s: screenshot not saved: %s\n", program_.c_str(), error.c_str());
}

}  // namespace screen::detail
