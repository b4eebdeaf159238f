#pragma once

// The practice view: the practice program's drawing (screen/practice.hpp)
// shown to be played with. The shapes of its calls fill the view on the
// grid of their enlarged pixels, the ideal shapes drawn over them; a form
// above holds one call's inputs (practice_form.hpp); the end points, or a
// circle's centre and radius, are handles to drag with the mouse or a
// finger; and the next pixel can be predicted (next_pixel_quiz.hpp).
// Inputs changed by the form, a page's form or a drag are read by the
// program's own reader: refused, the reason shows in the view and the
// drawing stays; taken, the drawing starts again at once, the one under way
// running out unseen. Everything else the window shows of the run (the
// pace, the history, the info line, the table) is the watched session's,
// as for any program.

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "ideal_shape.hpp"
#include "next_pixel_quiz.hpp"
#include "overlay.hpp"
#include "practice_form.hpp"
#include "presenter.hpp"
#include "screen/practice.hpp"
#include "watch_log.hpp"
#include "watch_registry.hpp"

namespace screen::detail {

class PracticeView final : public Overlay {
  public:
    // The presenter the view is shown on, and the run's watched routines
    // and their log (nullptr until declared); all outlive the view.
    PracticeView(Presenter& presenter, const WatchRegistry* registry, const WatchLog* log,
                 std::uint8_t keys_of);

    void watch_routines(const WatchRegistry* registry, const WatchLog* log);
    void show_on(Presenter& presenter);

    // A drawing begins after step after.
    void practise(const practice::Drawing& drawing, StepNumber after);
    // A step was drawn: true when a question waits for its answer before
    // the program may go on.
    bool step_drawn(StepNumber step);
    // The program waits at the end of its drawing: the score, the first
    // time there is one to say.
    std::optional<std::string> program_waits();

    [[nodiscard]] bool asking() const { return quiz_.asking(); }
    // Inputs were taken: the drawing under way runs out unseen, the wait at
    // its end ends at once.
    [[nodiscard]] bool restarting() const { return changed_.has_value(); }
    std::optional<std::vector<practice::Inputs>> take_changed();

    // An event from the backend: true when the view took it.
    bool take(const InputEvent& event);

    // The state as a page's form follows it (FrameView::practice).
    [[nodiscard]] std::string state() const;
    [[nodiscard]] const NextPixelQuiz& quiz() const { return quiz_; }
    [[nodiscard]] const std::string& message() const { return message_; }
    [[nodiscard]] const PracticeForm& form() const { return form_; }

    void draw(RgbaFrame& frame, const OverlayContext& context, OverlayLayer layer) override;
    [[nodiscard]] std::vector<std::string> help() const override;

  private:
    enum class Tone : std::uint8_t { Hint, Refused, Right, Wrong, Score };
    enum class Handle : std::uint8_t { Start, End, Centre, Radius };
    struct Grip {
        std::size_t call = 0;
        Handle handle = Handle::Start;
    };

    [[nodiscard]] std::vector<Shape> shapes() const;
    // What the marks of a routine drawn over another mean.
    [[nodiscard]] std::vector<std::string> legend() const;
    void show_region();
    void submit(const std::vector<std::string>& words, std::size_t call);
    void answer();
    [[nodiscard]] std::optional<PixelPoint> pixel_at(int frame_x, int frame_y) const;
    [[nodiscard]] std::optional<Grip> grip_at(int frame_x, int frame_y) const;
    void drag_to(int frame_x, int frame_y);
    void say(std::string text, Tone tone, std::vector<std::string> details = {});
    void draw_band(RgbaFrame& frame, const OverlayContext& context) const;
    void draw_marks(RgbaFrame& frame, const PictureView& view) const;

    Presenter* presenter_;
    const WatchRegistry* registry_;
    const WatchLog* log_;
    std::uint8_t keys_of_;
    practice::Drawing drawing_;
    StepNumber after_ = 0;
    std::size_t selected_ = 0;  // the call the form holds
    std::optional<std::vector<practice::Inputs>> changed_;
    PracticeForm form_;
    NextPixelQuiz quiz_;
    std::optional<StepNumber> asked_step_;
    std::optional<Grip> dragging_;
    std::string message_;
    std::vector<std::string> details_;
    Tone tone_ = Tone::Hint;
    PictureView view_;  // as drawn last, for the pointer
    bool drawn_ = false;
};

}  // namespace screen::detail
