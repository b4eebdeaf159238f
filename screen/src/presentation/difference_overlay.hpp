#pragma once

// Two runs of a routine on the same inputs held against each other,
// PutPixel by PutPixel: the pixels only the first plots and those only the
// second plots, each marked in a colour of its own, over the picture and in
// the magnifier (never in the picture itself, a snapshot or a recording).
//
// Both runs may be drawn, one after the other (the practice view's two
// routines): then what each has drawn up to the step shown is compared,
// once the second has begun. Or the first is a reference that is not drawn
// (an exercise's program routine, against the student's): its calls are
// taken in step with the second's, as many as the second has made, all of
// them once the second has made all its own; a reference's missing pixels
// are filled in, since the picture lacks them, and its table view (F9)
// shows both runs' values side by side at the step shown.

#include <array>
#include <cstddef>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "overlay.hpp"
#include "plotted_pixel.hpp"
#include "screen/practice.hpp"

namespace screen::detail {

class DifferenceOverlay final : public Overlay {
  public:
    static constexpr RgbaPixel FirstOnlyColour = PackRgba(Rgb{0xA0, 0x50, 0xFF});
    static constexpr RgbaPixel SecondOnlyColour = PackRgba(Rgb{0xFF, 0x50, 0xA0});
    static constexpr std::string_view FirstOnlyName = "violet";
    static constexpr std::string_view SecondOnlyName = "pink";

    // The two runs' names as the marks' legend says them: "BresenhamLine",
    // "EightWayLine"; "the program's", "yours".
    DifferenceOverlay(std::string first, std::string second);

    // A drawing begins after this step: what came before is not compared.
    void begin(StepNumber after);
    // A PutPixel of the first (0) or the second (1) run was drawn as step.
    void drawn(StepNumber step, int run, const PlottedPixel& pixel);
    // The first run is this reference, not drawn (begin() keeps it).
    void hold_against(const practice::Reference& reference);

    struct Marks {
        std::vector<PlottedPixel> first_only;
        std::vector<PlottedPixel> second_only;
    };
    // What is marked with step shown.
    [[nodiscard]] Marks marks_at(StepNumber step) const;
    // How many calls of the second run are drawn up to step.
    [[nodiscard]] std::size_t second_calls_at(StepNumber step) const;

    void draw(RgbaFrame& frame, const OverlayContext& context, OverlayLayer layer) override;
    bool handle(Control control) override;
    [[nodiscard]] std::vector<std::string> help() const override;
    [[nodiscard]] std::vector<std::string> info_lines(const OverlayContext& context) const override;

    [[nodiscard]] bool table_shown() const { return table_; }
    [[nodiscard]] const std::string& first_name() const { return first_; }
    [[nodiscard]] const std::string& second_name() const { return second_; }
    [[nodiscard]] bool has_reference() const { return reference_.has_value(); }
    // Against a reference: the drawn run's call of that number, as it made it.
    [[nodiscard]] std::optional<PlottedPixel> drawn_call(std::size_t index) const;

  private:
    [[nodiscard]] const Marks& cached_marks(StepNumber step);
    void draw_marks(RgbaFrame& frame, const PictureView& view, const Marks& marks) const;
    void draw_table(RgbaFrame& frame, const OverlayContext& context) const;

    std::string first_;
    std::string second_;
    StepNumber begun_after_ = 0;
    std::array<std::vector<std::pair<StepNumber, PlottedPixel>>, 2> drawn_;
    std::optional<practice::Reference> reference_;
    bool table_ = false;
    std::optional<StepNumber> marked_step_;
    Marks marks_;
};

}  // namespace screen::detail
