#pragma once

// The watched session: a program run on a backend it can be watched on
// (the SDL window, the browser canvas). It is the graphics side's display,
// and it owns the whole of watching: the loop of frames, steps and waits,
// the pace, the key buffer, the controls, the presenter with its info
// line, help, magnifier and overlays, the screenshots and recordings asked
// for by a key. The backend only delivers events, waits, shows frames and
// tells the time (backend.hpp), so this is written once for every backend.

#include <cstdint>
#include <deque>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "backend.hpp"
#include "difference_overlay.hpp"
#include "display.hpp"
#include "key_table.hpp"
#include "line_editor.hpp"
#include "practice_display.hpp"
#include "practice_view.hpp"
#include "present_pacing.hpp"
#include "presenter.hpp"
#include "watch_overlay.hpp"
#include "watched_display.hpp"

namespace screen::detail {

class WatchedSession final : public Display, public WatchedDisplay, public PracticeDisplay {
  public:
    // Keys typed while the program draws wait here for the next line input,
    // as in a PC's keyboard buffer; beyond this many they are dropped.
    static constexpr std::size_t KeyBufferSize = 64;

    // The processor time used so far (ProcessCpuTime).
    using CpuClock = BackendClock::duration (*)();

    // keys_of: which of the key table's keys this backend answers, for the
    // help; view: what the settings say of watching (the speed, the
    // layout, the subtitles); cpu_time: what frames are paced by besides
    // the backend's clock (the tests give their own). The backend is closed
    // and destroyed with the session.
    WatchedSession(std::string program, std::unique_ptr<Backend> backend, std::uint8_t keys_of,
                   BreakAction on_break, ViewSettings view = {},
                   CpuClock cpu_time = ProcessCpuTime);
    ~WatchedSession() override;
    WatchedSession(const WatchedSession&) = delete;
    WatchedSession& operator=(const WatchedSession&) = delete;
    WatchedSession(WatchedSession&&) = delete;
    WatchedSession& operator=(WatchedSession&&) = delete;

    bool open(int width, int height) override;
    void close() override;
    void frame_changed(const Framebuffer& fb, const Palette& palette) override;
    KeyEvent show_and_wait_for_key(const Framebuffer& fb, const Palette& palette) override;
    void watch(const Timeline& timeline, Recording& recording, const BitmapFont& font) override;
    void watch_text(const BitmapFont& tall_font, const SubtitleTrack& written) override;
    void watch_routines(const WatchRegistry& registry, const WatchLog& log) override;
    void step_drawn(const Framebuffer& fb, const Palette& palette) override;
    void practise(const practice::Drawing& drawing) override;
    void hold_against(const practice::Reference& reference) override;
    std::optional<std::vector<practice::Inputs>> take_changed_inputs() override;

    // For tests.
    [[nodiscard]] const Presenter& presenter() const { return *presenter_; }
    [[nodiscard]] const PracticeView* practice_view() const { return practice_.get(); }
    [[nodiscard]] const DifferenceOverlay* difference() const { return difference_.get(); }

  private:
    [[nodiscard]] bool frame_wanted() const { return redraw_ || presenter_->frame_due(); }
    // Takes every event that has come: keys into the buffer, the rest to
    // the presenter or carried out here.
    void take_events(const Framebuffer& fb, const Palette& palette);
    void handle(const InputEvent& event, const Framebuffer& fb, const Palette& palette);
    void buffer_key(KeyEvent key);
    // The presenter hears of the program's input: it waits, keys wait.
    void tell_input(bool waiting);
    [[nodiscard]] bool break_pending() const;
    // When to look again at the events: the program's next call is due at
    // call_at (NoDeadline: none).
    [[nodiscard]] BackendClock::time_point next_look(BackendClock::time_point now,
                                                     BackendClock::time_point call_at,
                                                     bool drawing) const;
    // Shows a frame, while the program draws or not (for the pacing).
    void render(const Framebuffer& fb, const Palette& palette, bool drawing);
    // The screen at its own size, again where it changed.
    void copy_screen(const Framebuffer& fb, const Palette& palette);
    void save_screenshot(const Framebuffer& fb, const Palette& palette);
    void save_screenshot_as_seen(const Readback& readback);
    // A note on what a key did (saved where, or why not).
    void say(const std::string& note);
    // The practice view's and the difference overlay's part of a step
    // (watched_session_practice.cpp): false when the step is not to be
    // watched (the drawing under way runs out unseen).
    bool practice_step(const Framebuffer& fb, const Palette& palette);
    void add_practice_overlays();
    // A key handed to the program's line input: followed by the same rules,
    // for what a page says is typed.
    void follow_line(const KeyEvent& key);
    // The view model for a backend that shows text beside the picture,
    // when it changed since the last frame.
    [[nodiscard]] const std::string* changed_text();

    std::string program_;
    std::unique_ptr<Backend> backend_;
    std::uint8_t keys_of_;
    BreakAction on_break_;
    ViewSettings view_;
    CpuClock cpu_time_;
    const BitmapFont* tall_font_ = nullptr;
    const SubtitleTrack* written_ = nullptr;
    bool waiting_ = false;
    bool open_ = false;
    bool redraw_ = false;
    // Until graphics mode hands over the run's timeline: nothing to look back on.
    Timeline no_history_{0};
    BitmapFont no_font_;
    std::unique_ptr<Presenter> presenter_;
    std::unique_ptr<WatchOverlay> watch_overlay_;  // the watched routines' views, if any
    const Timeline* timeline_ = nullptr;
    const WatchRegistry* registry_ = nullptr;
    const WatchLog* log_ = nullptr;
    std::unique_ptr<PracticeView> practice_;         // a practice drawing's view, if any
    std::unique_ptr<DifferenceOverlay> difference_;  // two runs held against each other
    std::size_t reference_steps_ = 0;           // the drawn run's calls drawn, against a reference
    std::optional<std::size_t> pause_at_call_;  // the reference's first difference
    std::string practice_state_;                // for the page (FrameView::practice)
    std::deque<KeyEvent> keys_;
    unsigned drawing_calls_ = 0;
    PresentPacing pacing_;
    // The program's next call, though due, waits for the next frame until then.
    BackendClock::time_point calls_held_until_{};
    std::vector<RowBand> bands_;  // the rows of the frame shown that changed
    RgbaFrame screen_;            // the screen itself, for the backend's own screenshots
    Framebuffer screen_source_;   // what screen_ shows, as colour numbers
    Palette screen_palette_{};
    std::vector<std::uint8_t> as_seen_;  // where a screenshot as seen is read back
    std::optional<Readback> readback_;   // asked for, taken at the next show
    bool line_waiting_ = false;          // for a line: from its first key asked to its end
    LineEditor line_;                    // what is typed of it so far
    std::string text_json_;              // the view model of the last frame shown
};

}  // namespace screen::detail
