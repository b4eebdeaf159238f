// How promptly the window shows a drawing as it plays: circles' parametric
// circle, one PutPixel a step, played at 2,500 calls a second through the
// watched session into the real window, as graphics mode plays it. For
// every step it knows when the pace let it be drawn (its due time, one
// 2,500th of a second after the one before), when the program drew it, and
// when the present that showed it first returned; it prints how late the
// steps were shown, against their due time and against their drawing, and
// the presents a second.
//
// With --fake-clock it plays the same steps to a backend that shows
// nothing, on a clock that moves only when the session waits: the session's
// own work for ten seconds of playing, the same from run to run, for
// callgrind (bench/window_playing.sh counts it).
//
//   window_pacing [--fake-clock] [SECONDS]        (default 6)

#include <poll.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <iterator>
#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "backend.hpp"
#include "create_window_backend.hpp"
#include "driver_file.hpp"
#include "framebuffer.hpp"
#include "key_table.hpp"
#include "palette.hpp"
#include "program_settings.hpp"
#include "recording.hpp"
#include "timeline.hpp"
#include "watched_session.hpp"

namespace {

using screen::detail::Backend;
using screen::detail::BackendClock;
using screen::detail::BackendHost;
using screen::detail::BitmapFont;
using screen::detail::FrameView;
using screen::detail::InputEvent;
using screen::detail::WaitFor;

constexpr double Speed = 2500;
constexpr int Width = 640;
constexpr int Height = 350;

// As circles' parametric circle: a circle of radius 40, most steps on a
// pixel already set.
std::pair<std::int16_t, std::int16_t> CirclePoint(int step) {
    const double t = step * 0.01;
    return {static_cast<std::int16_t>(std::lround(160 + 40 * std::cos(t))),
            static_cast<std::int16_t>(std::lround(175 + 40 * std::sin(t)))};
}

// The steps drawn so far; each show's start and end, and how many steps
// its frame has.
struct Show {
    BackendClock::time_point start;
    BackendClock::time_point end;
    int steps = 0;
};
struct Shows {
    int steps_drawn = 0;
    std::vector<Show> shown;
};

// The real window, each show timed.
class TimedBackend final : public Backend {
  public:
    TimedBackend(std::unique_ptr<Backend> window, Shows& shows)
        : window_(std::move(window)), shows_(shows) {}
    bool open(int width, int height) override { return window_->open(width, height); }
    void close() override { window_->close(); }
    bool poll(InputEvent& event) override { return window_->poll(event); }
    void wait(BackendClock::time_point until, WaitFor why) override { window_->wait(until, why); }
    void show(const FrameView& view) override {
        const auto start = BackendClock::now();
        window_->show(view);
        shows_.shown.push_back({start, BackendClock::now(), shows_.steps_drawn});
    }
    BackendClock::time_point now() override { return window_->now(); }

  private:
    std::unique_ptr<Backend> window_;
    Shows& shows_;
};

// Shows nothing; its clock moves only when the session waits.
class FakeClockBackend final : public Backend {
  public:
    bool open(int width, int height) override {
        resize_ = InputEvent::resized(width * 2, height * 2, 60);
        return true;
    }
    void close() override {}
    bool poll(InputEvent& event) override {
        if (!resize_) {
            return false;
        }
        event = *resize_;
        resize_.reset();
        return true;
    }
    void wait(BackendClock::time_point until, WaitFor /*why*/) override {
        now_ = std::max(now_, until == screen::detail::NoDeadline ? now_ : until);
    }
    void show(const FrameView& /*view*/) override { ++shown; }
    BackendClock::time_point now() override { return now_; }

    int shown = 0;

  private:
    std::optional<InputEvent> resize_;
    BackendClock::time_point now_ = BackendClock::time_point{} + std::chrono::hours(1);
};

BackendClock::duration NoCpu() {
    return {};
}

bool NoBreak() {
    return false;
}

bool WaitReadable(int fd, int timeout_ms) {
    pollfd watched{fd, POLLIN, 0};
    return ::poll(&watched, 1, timeout_ms) > 0;
}

BitmapFont AdapterFont() {
    std::ifstream file(std::string(RASTERLAB_DRIVES_DIR) + "/c/BGI/EGAVGA.BGI", std::ios::binary);
    const std::vector<std::uint8_t> bytes{std::istreambuf_iterator<char>(file), {}};
    const auto driver = screen::detail::ParseDriver(bytes);
    return driver ? driver->font8 : BitmapFont{};
}

double Percentile(std::vector<double> values, double share) {
    if (values.empty()) {
        return 0;
    }
    std::sort(values.begin(), values.end());
    return values[static_cast<std::size_t>(share * static_cast<double>(values.size() - 1))];
}

}  // namespace

int main(int argc, char** argv) {
    bool fake_clock = false;
    int seconds = 6;
    for (int i = 1; i < argc; ++i) {
        if (std::strcmp(argv[i], "--fake-clock") == 0) {
            fake_clock = true;
        } else {
            seconds = std::max(1, std::atoi(argv[i]));
        }
    }
    Shows shows;
    FakeClockBackend* fake = nullptr;
    std::unique_ptr<Backend> backend;
    if (fake_clock) {
        auto owned = std::make_unique<FakeClockBackend>();
        fake = owned.get();
        backend = std::move(owned);
    } else {
        std::string why_not;
        auto window = screen::detail::CreateWindowBackend(
            "window_pacing", BackendHost{NoBreak, WaitReadable},
            screen::detail::ProgramSettings().window(), why_not);
        if (!window) {
            std::fprintf(stderr, "window_pacing: no window: %s\n", why_not.c_str());
            return 1;
        }
        backend = std::make_unique<TimedBackend>(std::move(window), shows);
    }
    Backend& clock = *backend;
    screen::detail::WatchedSession session(
        "window_pacing", std::move(backend), screen::detail::Window, {},
        screen::detail::ViewSettings{.speed = Speed}, fake_clock ? NoCpu : nullptr);
    screen::detail::Framebuffer fb(Width, Height);
    const screen::detail::Palette palette{};
    screen::detail::Timeline timeline;
    screen::detail::Recording recording;
    const BitmapFont font = AdapterFont();
    if (!session.open(Width, Height)) {
        std::fprintf(stderr, "window_pacing: the window did not open\n");
        return 1;
    }
    timeline.reset(fb, palette);
    session.watch(timeline, recording, font);

    const int steps = static_cast<int>(Speed) * seconds;
    std::vector<BackendClock::time_point> drawn(static_cast<std::size_t>(steps));
    for (int step = 0; step < steps; ++step) {
        const auto [x, y] = CirclePoint(step);
        fb.set(x, y, 12);
        timeline.put_pixel(x, y, 12);
        drawn[static_cast<std::size_t>(step)] = clock.now();
        shows.steps_drawn = step + 1;
        session.step_drawn(fb, palette);
    }
    session.close();
    if (fake_clock) {
        std::printf("%d steps, %d frames\n", steps, fake->shown);
        return 0;
    }

    // The pace lets step k go one interval after step k - 1 was let go.
    const auto interval = std::chrono::duration_cast<BackendClock::duration>(
        std::chrono::duration<double>(1 / Speed));
    const auto ms = [](BackendClock::duration d) {
        return std::chrono::duration<double, std::milli>(d).count();
    };
    std::vector<double> after_due;
    std::vector<double> after_drawn;
    std::size_t show = 0;
    for (int step = 1; step < steps; ++step) {
        while (show < shows.shown.size() && shows.shown[show].steps <= step) {
            ++show;
        }
        if (show == shows.shown.size()) {
            break;  // not shown before the end
        }
        const auto shown = shows.shown[show].end;
        after_due.push_back(ms(shown - (drawn[0] + step * interval)));
        after_drawn.push_back(ms(shown - drawn[static_cast<std::size_t>(step)]));
    }
    std::vector<double> show_took;
    std::vector<double> spacing;
    for (std::size_t i = 0; i < shows.shown.size(); ++i) {
        show_took.push_back(ms(shows.shown[i].end - shows.shown[i].start));
        if (i > 0) {
            spacing.push_back(ms(shows.shown[i].start - shows.shown[i - 1].start));
        }
    }
    const auto print = [](const char* what, const std::vector<double>& values) {
        std::printf("%s %5.1f / %5.1f / %5.1f / %5.1f ms\n", what, Percentile(values, 0.5),
                    Percentile(values, 0.9), Percentile(values, 0.99), Percentile(values, 1));
    };
    std::printf("(median / 90%% / 99%% / most)\n");
    print("steps shown after their drawing:", after_drawn);
    print("steps shown after their time:   ", after_due);
    print("a frame shown in:               ", show_took);
    print("frames begun apart:             ", spacing);
    const double took = ms(drawn.back() - drawn.front()) / 1000;
    std::printf("%.1f presents a second; %d steps in %.2f s (the pace: %.2f s)\n",
                static_cast<double>(shows.shown.size()) / took, steps, took, (steps - 1) / Speed);
    return 0;
}
