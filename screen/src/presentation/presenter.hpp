#pragma once

// What the watched session shows of the running program. The presenter
// knows the framebuffer, the timeline and abstract input events; it keeps
// the pace (RASTERLAB_SPEED, pause, step), the position in the history, the
// info line, the magnifier, the help, the subtitles, the watched routines'
// table and source, the layout (classic, or the lecture's), and draws the
// picture with all of that into an RGBA frame. What the frame shows as
// text is also given apart from drawing it (text_view), for a page to
// render as it likes. The session (watched_session.hpp) drives it:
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
#include "frame_text.hpp"
#include "framebuffer.hpp"
#include "input_event.hpp"
#include "key_table.hpp"
#include "keys.hpp"
#include "magnifier.hpp"
#include "overlay.hpp"
#include "pace.hpp"
#include "palette.hpp"
#include "part_being_drawn.hpp"
#include "picture_layer.hpp"
#include "recording.hpp"
#include "rgba_frame.hpp"
#include "status_line.hpp"
#include "subtitles.hpp"
#include "text_view.hpp"
#include "timeline.hpp"
#include "watch_overlay.hpp"
#include "window_settings.hpp"

namespace screen::detail {

// What the run's settings say of watching it.
struct ViewSettings {
    std::optional<double> speed;              // RASTERLAB_SPEED, calls a second; nullopt: unlimited
    LayoutMode layout = LayoutMode::Classic;  // RASTERLAB_LAYOUT
    bool subtitles = false;                   // RASTERLAB_SUBTITLES=en
    bool square_pixels = false;               // RASTERLAB_ASPECT=square
};

struct PresenterSettings {
    std::optional<double> speed;     // calls a second; nullopt: unlimited
    std::string program;             // names recordings started by a key
    Recording* recording = nullptr;  // the run's recording, if it may have one
    // The display's keys (key_table.hpp's Where), for the F1 help.
    std::uint8_t keys_of = Everywhere;
    LayoutMode layout = LayoutMode::Classic;
    bool subtitles = false;
    bool square_pixels = false;
    // The backend shows the info line, the help and the overlays' text
    // beside the picture (text_view()): the frame has none of them.
    bool text_beside = false;
};

// At RASTERLAB_SPEED (nullopt: unlimited); a run that records with no speed
// set plays at the recording's pace, so that what is watched is what is
// recorded.
PresenterSettings PresenterSettingsFor(std::string program, Recording& recording,
                                       const ViewSettings& view);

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
    // The watched routines' views (an overlay too): the table, the source,
    // steps by call and by pass, the part the lecture zooms to.
    void watch_routines(WatchOverlay* routines);
    // The adapter's 8x16 glyphs, for large text, and the texts written on
    // the screen as they come (the subtitles where no history is kept);
    // both outlive the presenter.
    void watch_text(const BitmapFont* tall_font, const SubtitleTrack* written);

    // What the program's input is doing: it waits for a key, and these keys
    // wait in its buffer (the first of them first).
    void input_state(bool waiting, std::size_t keys_waiting, std::optional<KeyEvent::Kind> first);
    // Typed text and the editor's keys go to the step number typed after g
    // while the table shows: true when taken (it then does not go to the
    // program).
    bool take_text(std::string_view utf8);
    bool take_key(EditKey key);

    // The layout wants frames of the backend's whole area in its own pixels
    // (the lecture's), not the screen enlarged by whole factors.
    [[nodiscard]] bool wants_whole_area() const { return layout_ == LayoutMode::Lecture; }
    [[nodiscard]] LayoutMode layout() const { return layout_; }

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
    // The info line's items (the step, its call, the pointed pixel, the
    // speed, the states), long and short forms.
    [[nodiscard]] std::vector<StatusItem> status_items() const;
    // What the frame shows as text, apart from drawing it (the view model a
    // page renders from):
    struct TextView {
        // The info line's lines (an overlay's, then the presenter's), each
        // whole, as wide as it is; empty when it is hidden. The frame
        // fits them to its width; status holds the presenter's items.
        std::vector<std::string> info;
        std::vector<StatusItem> status;
        // The help's lines, empty when it is hidden.
        std::vector<std::string> help;
        // The English lines of the shown picture's captions and prompts,
        // empty when the subtitles are off.
        std::vector<std::string> subtitles;
        // The table of the shown step's routine call and the source panel,
        // when shown.
        std::optional<TableView> table;
        std::optional<SourceView> source;
        LayoutMode layout = LayoutMode::Classic;
        // The program waits for a key; keys wait in its buffer.
        bool waiting = false;
        std::size_t keys_waiting = 0;
        // Earlier pictures can be looked back on.
        bool history_kept = true;
        // Beside the picture only (PresenterSettings::text_beside): the
        // overlays' panels, and what a page's buttons and status say.
        std::vector<TextPanel> panels;
        bool paused = false;
        bool info_shown = false;
        bool magnifier = false;
        bool help_shown = false;
        bool looking_back = false;
        bool recording = false;
        bool source_shown = false;
        bool subtitles_shown = false;
    };
    [[nodiscard]] TextView text_view(const OverlayContext& context) const;
    // The same for the picture of the last frame drawn.
    [[nodiscard]] TextView text_view() const;
    // Where the picture lies in the frame: all of it in the classic layout,
    // the part being drawn in the lecture's, or the region a practice view
    // shows enlarged.
    [[nodiscard]] PictureView picture_view() const;
    [[nodiscard]] std::optional<PictureView> lens_view() const;
    // The box of every line of text the last frame drew, for the tests that
    // hold each to the frame.
    [[nodiscard]] const std::vector<FrameRect>& text_boxes() const { return text_boxes_; }
    // The step a steps' live end is at: the calls made so far.
    [[nodiscard]] StepNumber live_step() const;

    // What the practice view and an exercise's reference ask of the view
    // (presenter_views.cpp).
    //
    // A part of the picture shown enlarged, as large as whole frame pixels
    // per picture pixel let it fill the frame below top_lines lines of text,
    // with a grid once its pixels are large; nullopt: the whole picture.
    struct Region {
        int x = 0;
        int y = 0;
        int width = 0;
        int height = 0;
        int top_lines = 0;
        friend bool operator==(const Region&, const Region&) = default;
    };
    void show_region(std::optional<Region> region);
    [[nodiscard]] const std::optional<Region>& region() const { return region_; }
    // The magnifier on, on the shown step until the pointer moves (from
    // where it was when the next pointer event came: a window's pointer may
    // be over it already, standing still).
    void magnify_step();
    // Paused, as F5 pauses; the picture after step, from the history
    // (pausing nothing); the live picture again.
    void pause();
    void look_at(StepNumber step);
    void go_live();
    // Before the overlays there are: the first to be offered the controls.
    void add_overlay_first(Overlay* overlay);
    // Frame pixels per glyph pixel, and a text line's height, for text
    // drawn over the frame.
    [[nodiscard]] int text_scale() const;
    [[nodiscard]] int line_height() const;

  private:
    // The whole picture as the classic layout shows it; the enlarged
    // region shown instead of it.
    [[nodiscard]] PictureView whole_view() const;
    [[nodiscard]] bool region_shown() const;

    enum class InfoMode : std::uint8_t { Auto, On, Off };

    bool on_control(Control control, Clock::time_point now);
    // The stepping controls, each in a function of its own.
    void step_back();
    void step_forward();
    void picture_start();
    void call_start_or_picture_start();
    void call_end_or_live_end();
    void pass_move(bool forward);
    void go_to(StepNumber step);
    void look_back_to(StepNumber step);
    void toggle_recording(Clock::time_point now);
    // Whether a pass run to at the live end is reached: more steps are let
    // through until it is.
    void keep_running_to_pass();
    [[nodiscard]] bool table_shown() const;

    // Drawing, the classic layout and the lecture's.
    void render_classic(const Framebuffer& picture, const Palette& palette,
                        const FrameColours& colours);
    void render_lecture(const Framebuffer& picture, const Palette& palette,
                        const FrameColours& colours);
    // Over the picture of view: the step's frame, the overlays, the lens.
    void draw_over_picture(const Framebuffer& picture, const FrameColours& colours,
                           const OverlayContext& context);
    void draw_lines(const std::vector<std::string>& lines, const FrameRect& band,
                    const TextStyle& style, RgbaPixel paper, RgbaPixel ink);
    void draw_help(const std::vector<std::string>& help, const TextStyle& style);
    [[nodiscard]] OverlayContext context_for(const Framebuffer& picture, const Palette& palette,
                                             const PictureView& view,
                                             std::size_t info_columns) const;
    // The lines of the bottom band: the subtitles, then the overlays' info
    // lines and the status, fitted to columns.
    struct BandLines {
        std::vector<std::string> subtitles;
        std::vector<std::string> info;
        [[nodiscard]] std::size_t size() const { return subtitles.size() + info.size(); }
        void fit(std::size_t most);
    };
    [[nodiscard]] static BandLines band_lines(const TextView& text, std::size_t columns);
    void draw_band(const BandLines& lines, int top, const TextStyle& style);
    [[nodiscard]] std::vector<std::string> subtitle_lines() const;
    // The centre of the shown step's pixels, where the magnifier looks.
    [[nodiscard]] std::optional<std::pair<double, double>> step_focus(StepNumber step) const;
    [[nodiscard]] std::optional<FrameRect> step_box(const PictureView& view, StepNumber step) const;
    [[nodiscard]] double pixel_aspect() const;
    [[nodiscard]] const Framebuffer& live_picture() const;
    [[nodiscard]] const Palette& live_palette() const;
    [[nodiscard]] std::optional<std::pair<int, int>> pointed_pixel() const;
    void add_panels_and_state(TextView& text, const OverlayContext& context) const;
    void mark_step(RgbaFrame& frame, const PictureView& view, StepNumber step,
                   int text_scale) const;
    // The side panels (table, source) in rect, each in the largest of the
    // styles its lines fit; the table's rows per page follow the room.
    void draw_panels(const TextView& text, const FrameRect& rect, const TextStyle& style);
    void draw_table_panel(const FrameRect& rect, const std::vector<TextStyle>& styles);
    void draw_source_panel(const FrameRect& rect, const std::vector<TextStyle>& styles);
    const Framebuffer& shown_picture(const Framebuffer& live, const Palette& live_palette,
                                     const Palette*& palette);
    void draw_picture_layer(const PictureView& view, const Framebuffer& picture,
                            const FrameColours& colours);
    void note_what_covers_the_picture();

    const Timeline& timeline_;
    const BitmapFont& font_;
    // The live picture and palette of the last render: the program's own,
    // which outlive the presenter.
    const Framebuffer* live_ = nullptr;
    const Palette* live_palette_ = nullptr;
    const BitmapFont* tall_font_ = nullptr;
    const SubtitleTrack* written_ = nullptr;
    WatchOverlay* routines_ = nullptr;
    std::size_t keys_waiting_ = 0;
    std::size_t source_lines_ = 20;
    Clock::time_point notice_ends_{};
    std::optional<StepNumber> viewed_;  // nullopt: the live end
    std::optional<StepNumber> history_step_;
    std::optional<std::pair<double, double>> focus_;  // the last step's centre, in picture pixels
    std::optional<std::pair<int, int>> pointer_;      // frame pixels
    std::optional<std::string> go_to_;                // the step number typed after g
    std::optional<WatchOverlay::PassOf> running_to_pass_;  // the pass the program runs on from
    std::optional<KeyEvent::Kind> first_key_;
    PresenterSettings settings_;
    Pace pace_;
    Framebuffer history_picture_;  // the picture after history_step_
    std::string notice_;           // a short note on the info line (recording started, ...)
    RgbaFrame frame_;
    PictureLayer picture_layer_;
    std::vector<std::uint8_t> covered_rows_;  // rows drawn over the picture in the last frame
    std::vector<std::uint8_t> changed_rows_;  // rows the last render changed
    std::vector<Overlay*> overlays_;
    mutable PartBeingDrawn part_;
    PictureView view_;  // the picture's view in the last frame
    TextStyle style_;   // the text of the last frame
    std::vector<FrameRect> text_boxes_;
    // The subtitles of the picture shown: the track of its texts as far
    // as fed, by the step that began the picture.
    mutable SubtitleTrack shown_texts_;
    mutable StepNumber texts_picture_ = 0;
    mutable StepNumber texts_up_to_ = 0;
    Palette history_palette_{};
    int zoom_ = 0;
    int last_zoom_ = 4;
    int frame_width_ = 0;
    int frame_height_ = 0;
    int picture_width_ = 0;
    int picture_height_ = 0;
    int table_rows_ = 20;  // rows a page of the table had in the last frame
    InfoMode info_ = InfoMode::Auto;
    LayoutMode layout_ = LayoutMode::Classic;
    bool help_ = false;
    // The magnifier follows the shown step unless the pointer moved since
    // the last step key.
    bool lens_on_pointer_ = false;
    bool dirty_ = true;
    bool recording_seen_ = false;  // the recording was going at the last look
    bool notes_shown_ = true;
    bool subtitles_ = false;
    bool waiting_ = false;
    std::optional<Region> region_;
};

}  // namespace screen::detail
