#pragma once

// What the watched session shows of the running program. The presenter
// knows the framebuffer, the timeline and abstract input events; it keeps
// the pace (RASTERLAB_SPEED, pause, step), the position in the history, the
// info line, the magnifier and the help, and draws the picture with all of
// that into an RGBA frame. The session (watched_session.hpp) drives it:
//
//     after each step the program makes:
//         while (auto wait = presenter.hold(now)) { take events for *wait; show frames }
//     whenever it likes: presenter.handle(event, now); if presenter.frame_due() show render()

#include <chrono>
#include <memory>
#include <optional>
#include <span>
#include <string>
#include <vector>

#include "driver_file.hpp"
#include "framebuffer.hpp"
#include "input_event.hpp"
#include "key_table.hpp"
#include "overlay.hpp"
#include "pace.hpp"
#include "palette.hpp"
#include "picture_layer.hpp"
#include "recording.hpp"
#include "rgba_frame.hpp"
#include "text_view.hpp"
#include "timeline.hpp"

namespace screen::detail {

struct PresenterSettings {
    std::optional<double> speed;     // calls a second; nullopt: unlimited
    std::string program;             // names recordings started by a key
    Recording* recording = nullptr;  // the run's recording, if it may have one
    // The display's keys (key_table.hpp's Where), for the F1 help.
    std::uint8_t keys_of = Everywhere;
    // The backend shows the info line, the help and the overlays' text
    // beside the picture (text()): the frame has none of them.
    bool text_beside = false;
};

// At RASTERLAB_SPEED (nullopt: unlimited); a run that records with no speed
// set plays at the recording's pace, so that what is watched is what is
// recorded.
PresenterSettings PresenterSettingsFor(std::string program, Recording& recording,
                                       std::optional<double> speed);

class Presenter {
  public:
    using Clock = std::chrono::steady_clock;

    // The font is the adapter's 8x8 one; timeline, font and recording must
    // outlive the presenter.
    Presenter(const Timeline& timeline, const BitmapFont& font, PresenterSettings settings);

    // An event from the backend, at now. True when the frame has to be
    // drawn again.
    bool handle(const InputEvent& event, Clock::time_point now);

    // Asked after each step of the program: nullopt, it goes on now;
    // otherwise it must wait, at most the duration given (Pace::Forever
    // while paused), delivering events, and then ask again.
    [[nodiscard]] std::optional<Clock::duration> hold(Clock::time_point now);
    // Whether the program must ask after every step (not unlimited, paused,
    // or recording), or may run on between frames.
    [[nodiscard]] bool paces_every_step() const;

    // The frame: the picture (live, or from the history) with its overlays.
    const RgbaFrame& render(const Framebuffer& live, const Palette& live_palette);
    // Which rows of that frame changed since the render before, one flag a
    // row.
    [[nodiscard]] std::span<const std::uint8_t> changed_rows() const { return changed_rows_; }
    // Something the frame shows changed since the last render.
    [[nodiscard]] bool frame_due() const { return dirty_; }
    // The program drew: a live frame is due.
    void picture_changed();
    // The program waits for input; its picture is the live one.
    void program_waits();

    void add_overlay(Overlay* overlay);

    // A short note for a few seconds (a screenshot or a recording saved, or
    // why not): on the info line, or by itself where the info line is when
    // that is hidden.
    static constexpr Clock::duration NoticeTime = std::chrono::seconds(4);
    void notify(std::string note, Clock::time_point now);
    // The time is now: a note whose time is up goes, and so the frame is
    // due; a recording lost on the way is said.
    void tick(Clock::time_point now);
    // When the note shown goes, if one is shown.
    [[nodiscard]] std::optional<Clock::time_point> notice_ends() const;
    // Whether frames show the note (not in a picture taken as seen).
    void show_notes(bool shown);

    // The state, for backends and tests.
    [[nodiscard]] const Pace& pace() const { return pace_; }
    [[nodiscard]] std::optional<StepNumber> viewed_step() const { return viewed_; }
    [[nodiscard]] StepNumber shown_step() const;
    [[nodiscard]] bool info_line_shown() const;
    [[nodiscard]] int zoom() const { return zoom_; }  // 0: no magnifier
    [[nodiscard]] bool help_shown() const { return help_; }
    [[nodiscard]] std::string info_text() const;
    // What the frame shows as text, apart from drawing it: the info line's
    // lines (an overlay's, then the presenter's), empty when it is hidden,
    // the help's, empty when it is hidden, the overlays' panels and the
    // state of the controls.
    [[nodiscard]] TextView text_view(const OverlayContext& context) const;
    // The text of the last frame rendered.
    [[nodiscard]] const TextView& text() const { return text_; }
    // Where the whole picture lies in the frame.
    [[nodiscard]] PictureView picture_view() const;
    [[nodiscard]] std::optional<PictureView> lens_view() const;

  private:
    enum class InfoMode : std::uint8_t { Auto, On, Off };

    bool on_control(Control control, Clock::time_point now);
    void look_back_to(StepNumber step);
    void toggle_recording(Clock::time_point now);
    [[nodiscard]] const Framebuffer& live_picture() const;
    [[nodiscard]] const Palette& live_palette() const;
    [[nodiscard]] std::optional<std::pair<int, int>> pointed_pixel() const;
    void add_panels_and_state(TextView& text, const OverlayContext& context) const;
    void draw_text(const TextView& text);
    void mark_step(RgbaFrame& frame, const PictureView& view, StepNumber step,
                   int text_scale) const;
    const Framebuffer& shown_picture(const Framebuffer& live, const Palette& live_palette,
                                     const Palette*& palette);
    void draw_picture_layer(const PictureView& view, const Framebuffer& picture,
                            const FrameColours& colours);
    void note_what_covers_the_picture();

    const Timeline& timeline_;
    const BitmapFont& font_;
    PresenterSettings settings_;
    Pace pace_;
    std::optional<StepNumber> viewed_;  // nullopt: the live end
    Framebuffer history_picture_;       // the picture after history_step_
    Palette history_palette_{};
    std::optional<StepNumber> history_step_;
    InfoMode info_ = InfoMode::Auto;
    bool help_ = false;
    int zoom_ = 0;
    int last_zoom_ = 4;
    std::optional<std::pair<int, int>> pointer_;  // frame pixels
    int frame_width_ = 0;
    int frame_height_ = 0;
    int picture_width_ = 0;
    int picture_height_ = 0;
    bool dirty_ = true;
    std::string notice_;  // a short note on the info line (recording started, ...)
    Clock::time_point notice_ends_{};
    bool recording_seen_ = false;  // the recording was going at the last look
    bool notes_shown_ = true;
    RgbaFrame frame_;
    TextView text_;
    PictureLayer picture_layer_;
    std::vector<std::uint8_t> covered_rows_;  // rows drawn over the picture in the last frame
    std::vector<std::uint8_t> changed_rows_;  // rows the last render changed
    // The live picture and palette of the last render: the program's own,
    // which outlive the presenter.
    const Framebuffer* live_ = nullptr;
    const Palette* live_palette_ = nullptr;
    std::vector<Overlay*> overlays_;
};

}  // namespace screen::detail
