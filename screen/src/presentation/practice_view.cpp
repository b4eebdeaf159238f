/*
 * Lets the user reshape a routine's calls and quizzes them on the next pixel plotted. practise
 * takes in a drawing and fills the form; take routes events, and typed edits, whole lines of
 * inputs and drags all end in submit. Accepted inputs wait in changed_ until take_changed hands
 * them over to be drawn. step_drawn opens a question for a plotted step and answer reports how it
 * went. draw stores the view of the frame, and pixel_at and grip_at read pointer positions through
 * it, so they follow what was last drawn.
 */
#include "practice_view.hpp"

#include <algorithm>
#include <cmath>
#include <string_view>
#include <variant>

#include "difference_overlay.hpp"
#include "frame_text.hpp"
#include "help_text.hpp"
#include "key_table.hpp"
#include "step_table_page.hpp"
#include "watch_overlay.hpp"

namespace screen::detail {
namespace {

// The form (on two lines where one is too narrow), a message, and what
// goes with it.
constexpr int BandLines = 4;

const RgbaPixel band_paper = PackRgba(Rgb{0x18, 0x18, 0x28});
const RgbaPixel band_ink = PackRgba(Rgb{0xE0, 0xE0, 0xE0});
const RgbaPixel field_paper = PackRgba(Rgb{0x30, 0x30, 0x50});
const RgbaPixel focus_paper = PackRgba(Rgb{0x60, 0x60, 0xC0});
const RgbaPixel hint_ink = PackRgba(Rgb{0xA0, 0xA0, 0xB0});
const RgbaPixel refused_ink = PackRgba(Rgb{0xFF, 0x70, 0x70});
const RgbaPixel right_ink = PackRgba(Rgb{0x70, 0xFF, 0x90});
const RgbaPixel score_ink = PackRgba(Rgb{0xFF, 0xFF, 0x80});
const RgbaPixel shape_ink = PackRgba(Rgb{0xFF, 0x8C, 0x00});
const RgbaPixel handle_ink = PackRgba(Rgb{0xFF, 0xFF, 0xFF});
const RgbaPixel pick_ink = PackRgba(Rgb{0x00, 0xFF, 0x80});
const RgbaPixel around_ink = PackRgba(Rgb{0x50, 0x70, 0x60});
const RgbaPixel wrong_ink = PackRgba(Rgb{0xFF, 0x30, 0x30});

// The words of a line of inputs, split at blanks as a stream's >> splits
// them; no stream, so that the browser's build carries no locale code.
std::vector<std::string> Words(std::string_view line) {
    constexpr std::string_view Blanks = " \t\n\v\f\r";
    std::vector<std::string> words;
    for (std::size_t begin = line.find_first_not_of(Blanks); begin != std::string_view::npos;) {
        // After the last word find_first_of returns npos; taking the smaller of it and the size
        // ends the word at the line's end, and the next search from there finds nothing and stops
        // the loop. " 10  20" gives "10" and "20".
        const std::size_t end = std::min(line.find_first_of(Blanks, begin), line.size());
        words.emplace_back(line.substr(begin, end - begin));
        begin = line.find_first_not_of(Blanks, end);
    }
    return words;
}

// The key that turns predicting on, as the key table has it.
std::string PredictKey() {
    for (const auto& binding : KeyBindings) {
        if (binding.action == ControlAction(Control::Predict)) {
            return std::string((binding.modifiers & Shift) != 0 ? "Shift+" : "") +
                   std::string(binding.sdl);
        }
    }
    return "the Predict button";
}

// The words of text that fit in width at this scale, and the rest.
std::pair<std::string, std::string> SplitToFit(const std::string& text, int width, int scale) {
    if (FrameTextWidth(text, scale) <= width) {
        return {text, ""};
    }
    // Cuts are tried from the last blank backwards, so the first that fits keeps the most words:
    // with room for five characters "AB CD EF" splits into "AB CD" and "EF", the blank between
    // them dropped. Text with no fitting cut comes back whole, with an empty rest.
    for (auto cut = text.rfind(' '); cut != std::string::npos && cut > 0;
         cut = text.rfind(' ', cut - 1)) {
        if (FrameTextWidth(text.substr(0, cut), scale) <= width) {
            return {text.substr(0, cut), text.substr(cut + 1)};
        }
    }
    return {text, ""};
}

int FloorInt(double value) {
    return static_cast<int>(std::floor(value));
}

// The shape one call's inputs make, through the routine's declaration.
Shape ShapeOf(const watch::Routine& routine, const practice::Inputs& inputs) {
    // indices runs by role in the shape (x1, y1, x2, y2 or centre x, centre y, radius), each entry
    // telling which input fills that role. A role without an input counts as 0. A routine with
    // neither ideal gives the empty shape.
    const auto indices = watch::ShapeInputIndices(routine);
    std::vector<double> point;
    point.reserve(indices.size());
    for (const auto& index : indices) {
        point.push_back(index && *index < inputs.size() ? inputs[*index] : 0.0);
    }
    if (std::holds_alternative<watch::Segment>(routine.ideal) && point.size() == 4) {
        return SegmentShape{point[0], point[1], point[2], point[3]};
    }
    if (std::holds_alternative<watch::Circle>(routine.ideal) && point.size() == 3) {
        return CircleShape{point[0], point[1], point[2]};
    }
    return {};
}

// Where a pixel's cell lies on the frame.
FrameRect Cell(const PictureView& view, int x, int y) {
    const int x0 = FloorInt(view.frame_x(x));
    const int y0 = FloorInt(view.frame_y(y));
    // The size comes from where the next pixel starts, so neighbouring cells meet without gaps at
    // a fractional scale: at 2.5 from origin 0, pixel 0 is 2 wide and pixel 1 is 3. Below one
    // frame pixel a cell still gets a size of 1.
    return FrameRect{x0, y0, std::max(1, FloorInt(view.frame_x(x + 1)) - x0),
                     std::max(1, FloorInt(view.frame_y(y + 1)) - y0)};
}

// A handle's picture pixel.
PixelPoint HandlePixel(const Shape& shape, int handle) {
    // Handle 0 is a segment's start or a circle's centre; handle 1 is the segment's end or the
    // circle's rightmost point. A circle round (100,50) of radius 20 has them at (100,50) and
    // (120,50).
    if (const auto* segment = std::get_if<SegmentShape>(&shape)) {
        return handle == 0
                   ? PixelPoint{static_cast<int>(segment->x1), static_cast<int>(segment->y1)}
                   : PixelPoint{static_cast<int>(segment->x2), static_cast<int>(segment->y2)};
    }
    const auto& circle = std::get<CircleShape>(shape);
    return handle == 0
               ? PixelPoint{static_cast<int>(circle.centre_x), static_cast<int>(circle.centre_y)}
               : PixelPoint{static_cast<int>(circle.centre_x + circle.radius),
                            static_cast<int>(circle.centre_y)};
}

std::string PointText(int x, int y) {
    return "(" + std::to_string(x) + "," + std::to_string(y) + ")";
}

}  // namespace

// presenter is kept as a pointer and must stay alive until show_on names another. registry and log
// may be null: step_drawn then asks nothing and answer adds no values.
PracticeView::PracticeView(Presenter& presenter, const WatchRegistry* registry, const WatchLog* log,
                           std::uint8_t keys_of)
    : presenter_(&presenter), registry_(registry), log_(log), keys_of_(keys_of) {}

void PracticeView::watch_routines(const WatchRegistry* registry, const WatchLog* log) {
    registry_ = registry;
    log_ = log;
}

void PracticeView::show_on(Presenter& presenter) {
    presenter_ = &presenter;
    // The new presenter has not been told the region yet, so it is sent at once rather than with
    // the next drawing.
    show_region();
}

void PracticeView::practise(const practice::Drawing& drawing, StepNumber after) {
    // drawing.predict sets the quiz's switch for the first drawing alone; a redraw after changed
    // inputs must not overrule what the user has since chosen with the Predict control.
    const bool first = !drawn_;
    drawn_ = true;
    drawing_ = drawing;
    after_ = after;
    changed_.reset();
    asked_step_.reset();
    quiz_.reset();
    if (first) {
        quiz_.set_on(drawing.predict);
    }
    // The new drawing may hold fewer calls, so the selection is pulled back to the last one, or to
    // 0 when there are none.
    selected_ = std::min(selected_, drawing_.calls.empty() ? 0 : drawing_.calls.size() - 1);
    if (drawing_.routine != nullptr) {
        std::vector<std::string_view> names;
        for (const auto& input : drawing_.routine->inputs) {
            names.push_back(input.name());
        }
        form_.fill(names, drawing_.calls.empty() ? practice::Inputs{} : drawing_.calls[selected_]);
    }
    // During a drag each accepted move brings a new drawing; framing it anew would shift the
    // picture under the pointer. The release does the framing instead.
    if (!dragging_) {
        show_region();
    }
    // A refusal stays readable across a redraw. submit sets the tone back to Hint once inputs are
    // accepted, which lets this message replace the old one.
    if (tone_ != Tone::Refused) {
        say(quiz_.on() ? "Predict the next pixel: arrow keys or a click, then Enter."
                       : "Drag an end point, or type new inputs; " + PredictKey() +
                             ": predict the next pixel.",
            Tone::Hint, legend());
    }
}

std::vector<std::string> PracticeView::legend() const {
    if (drawing_.routine == nullptr || drawing_.compared == nullptr) {
        return {};
    }
    return {"Marked: " + std::string(DifferenceOverlay::FirstOnlyName) + ", only " +
                std::string(drawing_.routine->name) + "'s;",
            std::string(DifferenceOverlay::SecondOnlyName) + ", only " +
                std::string(drawing_.compared->name) + "'s."};
}

std::vector<Shape> PracticeView::shapes() const {
    std::vector<Shape> shapes;
    if (drawing_.routine == nullptr) {
        return shapes;
    }
    // One shape for each call in the same order, empty shapes included, because grip_at uses the
    // position in this list as the index of the call.
    for (const auto& inputs : drawing_.calls) {
        shapes.push_back(ShapeOf(*drawing_.routine, inputs));
    }
    return shapes;
}

// The shapes with a margin round them, so that the pixels near the ends
// and the handles lie inside.
void PracticeView::show_region() {
    // right below left marks the bounds as empty, so the first shape sets them outright instead of
    // being joined with (0,0). If they are still empty after the loop, no region is asked for.
    int left = 0;
    int top = 0;
    int right = -1;
    int bottom = -1;
    const auto take = [&](double x0, double y0, double x1, double y1) {
        const int l = FloorInt(std::min(x0, x1));
        const int t = FloorInt(std::min(y0, y1));
        const int r = FloorInt(std::max(x0, x1));
        const int b = FloorInt(std::max(y0, y1));
        if (right < left) {
            left = l, top = t, right = r, bottom = b;
        } else {
            left = std::min(left, l), top = std::min(top, t);
            right = std::max(right, r), bottom = std::max(bottom, b);
        }
    };
    for (const auto& shape : shapes()) {
        if (const auto* segment = std::get_if<SegmentShape>(&shape)) {
            take(segment->x1, segment->y1, segment->x2, segment->y2);
        } else if (const auto* circle = std::get_if<CircleShape>(&shape)) {
            // A negative radius spans the same box as its positive twin.
            const double r = std::abs(circle->radius);
            take(circle->centre_x - r, circle->centre_y - r, circle->centre_x + r,
                 circle->centre_y + r);
        }
    }
    if (right < left) {
        presenter_->show_region(std::nullopt);
        return;
    }
    const int width = right - left + 1;
    const int height = bottom - top + 1;
    // The margin is a tenth of the longer side, rounded up, and at least 2. A segment from x = 0
    // to 99 on one row is 100 wide and gets 10, so its region starts at -10 and is 120 wide.
    const int margin = std::max(2, (std::max(width, height) + 9) / 10);
    presenter_->show_region(Presenter::Region{left - margin, top - margin, width + 2 * margin,
                                              height + 2 * margin, BandLines});
}

std::optional<std::vector<practice::Inputs>> PracticeView::take_changed() {
    // A moved-from optional still counts as holding a value, so the reset is what makes the next
    // call return nothing.
    auto changed = std::move(changed_);
    changed_.reset();
    return changed;
}

void PracticeView::say(std::string text, Tone tone, std::vector<std::string> details) {
    message_ = std::move(text);
    tone_ = tone;
    details_ = std::move(details);
}

void PracticeView::submit(const std::vector<std::string>& words, std::size_t call) {
    if (!drawing_.read || call >= drawing_.calls.size()) {
        return;
    }
    const practice::Reading reading = drawing_.read(words);
    // A refusal leaves the calls, the selection and the edit as they were, so that the user can
    // correct the text and press Enter again.
    if (!reading.refused.empty()) {
        say(reading.refused, Tone::Refused);
        return;
    }
    // Changes not yet taken are the base here, not the drawing's calls; otherwise changing a
    // second call before take_changed would undo the first.
    auto calls = changed_.value_or(drawing_.calls);
    calls[call] = reading.inputs;
    changed_ = std::move(calls);
    selected_ = call;
    form_.done();
    quiz_.close();  // the drawing under way runs out unasked
    tone_ = Tone::Hint;
}

bool PracticeView::step_drawn(StepNumber step) {
    if (log_ == nullptr || registry_ == nullptr || drawing_.routine == nullptr) {
        return false;
    }
    const auto entry = log_->at(step);
    // The owner is checked before its routine number serves as an index into the registry's
    // routines. Steps without a pixel, or that no routine owns, raise no question.
    if (!entry || !entry->pixel || !entry->owner.owned()) {
        return false;
    }
    const auto& name = registry_->routines()[static_cast<std::size_t>(entry->owner.routine)].name;
    // Pixels of the routine compared with are asked about as well as those of the routine
    // practised.
    const bool ours = name == drawing_.routine->name ||
                      (drawing_.compared != nullptr && name == drawing_.compared->name);
    if (!ours) {
        return false;
    }
    // With predicting off the quiz is still told of the pixel, but false lets the drawing run on
    // without a question.
    if (!quiz_.on()) {
        quiz_.plotted(*entry->pixel);
        return false;
    }
    PixelPoint start{entry->pixel->x, entry->pixel->y};
    const Shape shape = log_->shape_of(step);
    if (const auto* segment = std::get_if<SegmentShape>(&shape)) {
        start = {static_cast<int>(segment->x1), static_cast<int>(segment->y1)};
    } else if (const auto* circle = std::get_if<CircleShape>(&shape)) {
        start = {static_cast<int>(circle->centre_x + circle->radius),
                 static_cast<int>(circle->centre_y)};
    }
    quiz_.ask(*entry->pixel, start);
    // The step is remembered so that answer can look up its log entry and show the values behind
    // the pixel.
    asked_step_ = step;
    return true;
}

void PracticeView::answer() {
    const auto result = quiz_.answer();
    std::vector<std::string> values;
    // The values come from the entry of the step asked about, not the latest one. Without a log,
    // or when the entry is gone, the verdict appears without them.
    if (asked_step_ && log_ != nullptr && registry_ != nullptr) {
        if (const auto entry = log_->at(*asked_step_)) {
            values = InfoValues(*registry_, *entry);
        }
    }
    const std::string plotted = PointText(result.answer.x, result.answer.y);
    if (result.right) {
        say("Right: it plots " + plotted + ". " + quiz_.score() + ".", Tone::Right, values);
    } else {
        say("Wrong: not " + PointText(result.picked.x, result.picked.y) + " but " + plotted + ". " +
                quiz_.score() + ".",
            Tone::Wrong, values);
    }
}

std::optional<std::string> PracticeView::program_waits() {
    // The Score tone marks the result as already announced, so repeated calls while the program
    // waits return it once. Nothing is announced when no question was asked or while a restart is
    // pending.
    if (!quiz_.on() || quiz_.asked() == 0 || restarting() || tone_ == Tone::Score) {
        return std::nullopt;
    }
    // Passing details_ by value copies it first, so the values shown with the last answer stay
    // beside the score.
    say("The drawing is done: " + quiz_.score() + ".", Tone::Score, details_);
    return quiz_.score();
}

std::optional<PixelPoint> PracticeView::pixel_at(int frame_x, int frame_y) const {
    if (!drawn_ || view_.scale_x <= 0 || view_.scale_y <= 0) {
        return std::nullopt;
    }
    // Half a frame pixel is added to measure from its centre: at scale 4 from origin 0, frame
    // column 7 gives 7.5 / 4 = 1.875, picture column 1. The result may lie outside the picture, as
    // floor also takes positions left of it to negative columns.
    return PixelPoint{FloorInt(view_.picture_x(frame_x + 0.5)),
                      FloorInt(view_.picture_y(frame_y + 0.5))};
}

std::optional<PracticeView::Grip> PracticeView::grip_at(int frame_x, int frame_y) const {
    const auto all = shapes();
    // A handle can be caught from 6 frame pixels away for each step of text scale, or from one
    // picture pixel when that is larger, so that clicking anywhere in a large pixel's cell reaches
    // its handle.
    const double reach = std::max({6.0 * presenter_->text_scale(), view_.scale_x, view_.scale_y});
    std::optional<Grip> nearest;
    double best = reach;
    for (std::size_t call = 0; call < all.size(); ++call) {
        const bool circle = std::holds_alternative<CircleShape>(all[call]);
        if (!circle && !std::holds_alternative<SegmentShape>(all[call])) {
            continue;
        }
        for (int handle = 0; handle < 2; ++handle) {
            const PixelPoint at = HandlePixel(all[call], handle);
            const double dx = view_.frame_x(at.x + 0.5) - frame_x;
            const double dy = view_.frame_y(at.y + 0.5) - frame_y;
            const double distance = std::hypot(dx, dy);
            // On a tie the later handle wins. A circle of radius 0 has both handles on one pixel,
            // and a press there takes the radius, so the circle can be pulled open; a segment of
            // one point gives its end.
            if (distance <= best) {
                best = distance;
                const Handle which = circle ? (handle == 0 ? Handle::Centre : Handle::Radius)
                                            : (handle == 0 ? Handle::Start : Handle::End);
                nearest = Grip{call, which};
            }
        }
    }
    return nearest;
}

void PracticeView::drag_to(int frame_x, int frame_y) {
    const auto pixel = pixel_at(frame_x, frame_y);
    if (!pixel || !dragging_ || drawing_.routine == nullptr ||
        dragging_->call >= drawing_.calls.size()) {
        return;
    }
    // The drag goes on from the inputs last accepted, even if no drawing has been made of them
    // yet.
    const practice::Inputs current = changed_.value_or(drawing_.calls)[dragging_->call];
    practice::Inputs inputs = current;
    const auto indices = watch::ShapeInputIndices(*drawing_.routine);
    const auto set = [&](std::size_t role, int value) {
        if (role < indices.size() && indices[role] && *indices[role] < inputs.size()) {
            // Out of 16 bits it is refused for that, not wrapped round.
            inputs[*indices[role]] = static_cast<std::int16_t>(std::clamp(value, -32768, 32767));
        }
    };
    // The same change is kept twice: inputs, clamped to 16 bits, serves to tell whether anything
    // moved, while words holds the true number for submit to read. A drag to x = 40000 puts 32767
    // in inputs and "40000" in words.
    std::vector<std::string> words;
    const auto word = [&](std::size_t role, long value) {
        if (role < indices.size() && indices[role] && *indices[role] < words.size()) {
            words[*indices[role]] = std::to_string(value);
        }
    };
    for (const auto value : current) {
        words.push_back(std::to_string(value));
    }
    // Roles 0 and 1 are the start or the centre, 2 and 3 a segment's end, and 2 alone a circle's
    // radius. The inputs not named by the handle keep their current values.
    switch (dragging_->handle) {
        case Handle::Start:
        case Handle::Centre:
            set(1, pixel->y), word(1, pixel->y);
            set(0, pixel->x), word(0, pixel->x);  // one global for both: it follows x
            break;
        case Handle::End:
            set(2, pixel->x), word(2, pixel->x);
            set(3, pixel->y), word(3, pixel->y);
            break;
        case Handle::Radius: {
            const auto shape = ShapeOf(*drawing_.routine, current);
            const auto& circle = std::get<CircleShape>(shape);
            // The radius is the pointer's distance from the centre, rounded to the nearest whole
            // number: from (100,50) to (110,55) it is 11.18, so 11. The pointer may be on any
            // side, not just where the handle is drawn.
            const long radius =
                std::lround(std::hypot(pixel->x - circle.centre_x, pixel->y - circle.centre_y));
            set(2, static_cast<int>(radius)), word(2, radius);
            break;
        }
    }
    // Pointer moves within one picture pixel give the same inputs and cause no new drawing.
    if (inputs != current) {
        submit(words, dragging_->call);
    }
}

bool PracticeView::take(const InputEvent& event) {
    // The result tells the caller whether the event was used here; false leaves it to others.
    // Before the first drawing nothing is taken.
    if (!drawn_) {
        return false;
    }
    switch (event.kind) {
        case InputEvent::Kind::Control:
            switch (event.control) {
                case Control::Predict:
                    quiz_.set_on(!quiz_.on());
                    say(quiz_.on() ? "Predicting: before each PutPixel, pick the next pixel."
                                   : "Predicting off. " + quiz_.score() + ".",
                        Tone::Hint);
                    return true;
                case Control::NextField:
                case Control::PreviousField:
                    form_.move_focus(event.control == Control::NextField ? 1 : -1);
                    return true;
                case Control::StepBack:
                case Control::StepForward:
                case Control::PickUp:
                case Control::PickDown:
                    // These keys move the pick while a question is open. Otherwise they are passed
                    // on, which leaves stepping to its usual handler.
                    if (!quiz_.asking()) {
                        return false;
                    }
                    quiz_.move(event.control == Control::StepBack      ? -1
                               : event.control == Control::StepForward ? 1
                                                                       : 0,
                               event.control == Control::PickUp     ? -1
                               : event.control == Control::PickDown ? 1
                                                                    : 0);
                    return true;
                default:
                    return false;
            }
        case InputEvent::Kind::Key:
            switch (event.key) {
                case EditKey::Enter:
                    // An open question comes before the form: Enter answers it first, and a field
                    // being edited waits for the next Enter.
                    if (quiz_.asking()) {
                        answer();
                        return true;
                    }
                    if (form_.editing()) {
                        submit(form_.words(), selected_);
                        return true;
                    }
                    return false;
                case EditKey::Backspace:
                    return form_.backspace();
                case EditKey::Escape:
                    if (!form_.editing()) {
                        return false;
                    }
                    form_.cancel();
                    say("What was typed is given up.", Tone::Hint);
                    return true;
                case EditKey::Break:
                    return false;
            }
            return false;
        case InputEvent::Kind::Text:
            // Typed text goes to the form, never on the picture as an echo.
            for (const char c : event.typed()) {
                // Going through unsigned char keeps a byte above 127 from turning into a huge
                // char32_t where char is signed. The form ignores what fits no field.
                form_.type(static_cast<unsigned char>(c));
            }
            return true;
        case InputEvent::Kind::Inputs: {
            // A whole line of inputs goes straight to submit without passing through the form's
            // fields.
            submit(Words(event.typed()), selected_);
            return true;
        }
        case InputEvent::Kind::Press:
            // While a question is open a click both picks and answers, and is used up even where
            // it yields no pixel, so it can't start a drag by accident.
            if (quiz_.asking()) {
                if (const auto pixel = pixel_at(event.x, event.y)) {
                    quiz_.pick(*pixel);
                    answer();
                }
                return true;
            }
            dragging_ = grip_at(event.x, event.y);
            if (dragging_) {
                // The call gripped becomes the selected one, the one that later typed inputs apply
                // to.
                selected_ = dragging_->call;
            }
            return dragging_.has_value();
        case InputEvent::Kind::Pointer:
            if (!dragging_) {
                return false;
            }
            drag_to(event.x, event.y);
            return true;
        case InputEvent::Kind::Release:
            if (!dragging_) {
                return false;
            }
            // The release point counts as a last move. The drag is then over, so this framing, and
            // that of a drawing still to come, may move the view again.
            drag_to(event.x, event.y);
            dragging_.reset();
            show_region();
            return true;
        default:
            return false;
    }
}

std::string PracticeView::state() const {
    std::string text;
    // The state is text with one name=value pair on each line; lists within a value are joined by
    // single blanks.
    const auto line = [&text](std::string_view name, const std::string& value) {
        text.append(name).append("=").append(value).append("\n");
    };
    line("routine", drawing_.routine != nullptr ? std::string(drawing_.routine->name) : "");
    line("compared", drawing_.compared != nullptr ? std::string(drawing_.compared->name) : "");
    std::string names;
    std::string values;
    for (const auto& field : form_.fields()) {
        names += (names.empty() ? "" : " ") + std::string(field.name);
        values += (values.empty() ? "" : " ") + field.text;
    }
    line("names", names);
    line("inputs", values);
    line("message", message_);
    // Indexed by the tone's number, as is the ink table in draw_band: both must keep the order of
    // Tone's values.
    const char* tones[] = {"hint", "refused", "right", "wrong", "score"};
    line("tone", tones[static_cast<int>(tone_)]);
    std::string routines;
    for (const auto name : drawing_.routines) {
        routines += (routines.empty() ? "" : " ") + std::string(name);
    }
    line("routines", routines);
    // Where picture pixel (x, y) lies on the frame: from origin + x * scale
    // on, for a page that places things over it.
    line("view", std::to_string(view_.origin_x) + " " + std::to_string(view_.origin_y) + " " +
                     std::to_string(view_.scale_x) + " " + std::to_string(view_.scale_y));
    line("predict", quiz_.on() ? "1" : "0");
    line("asking", quiz_.asking() ? "1" : "0");
    line("right", std::to_string(quiz_.right()));
    line("asked", std::to_string(quiz_.asked()));
    return text;
}

std::vector<std::string> PracticeView::help() const {
    return PracticeHelpLines(keys_of_);
}

void PracticeView::draw(RgbaFrame& frame, const OverlayContext& context, OverlayLayer layer) {
    if (layer == OverlayLayer::Picture) {
        // Kept for the pointer events that follow, which have to be read against the view the user
        // sees.
        view_ = context.view;
        for (const auto& shape : shapes()) {
            DrawIdealShape(frame, context.view, shape, shape_ink);
        }
        draw_marks(frame, context.view);
    } else if (layer == OverlayLayer::Top) {
        draw_band(frame, context);
    }
}

void PracticeView::draw_marks(RgbaFrame& frame, const PictureView& view) const {
    // Lines grow with the picture: a sixth of the smaller scale, at least 1, so scale 20 gives 3.
    const int thick = std::max(1, FloorInt(std::min(view.scale_x, view.scale_y) / 6));
    // Handles are hidden during a question, when a press answers and can't grip them.
    if (!quiz_.asking()) {
        for (const auto& shape : shapes()) {
            for (int handle = 0; handle < 2; ++handle) {
                const PixelPoint at = HandlePixel(shape, handle);
                const double cx = view.frame_x(at.x + 0.5);
                const double cy = view.frame_y(at.y + 0.5);
                // Six tenths of a picture pixel, but no less than 6 frame pixels, which keeps a
                // handle visible at small scales: 12 at scale 20, 6 at scale 4.
                const int size = std::max(6, FloorInt(std::min(view.scale_x, view.scale_y) * 0.6));
                OutlineFrameRect(
                    frame, FrameRect{FloorInt(cx) - size / 2, FloorInt(cy) - size / 2, size, size},
                    std::max(1, thick / 2), handle_ink, view.area);
            }
        }
    }
    if (const auto around = quiz_.around()) {
        for (int dy = -1; dy <= 1; ++dy) {
            for (int dx = -1; dx <= 1; ++dx) {
                OutlineFrameRect(frame, Cell(view, around->x + dx, around->y + dy), 1, around_ink,
                                 view.area);
            }
        }
    }
    // An open pick hides the last verdict. With no pick, and while predicting is on, the right
    // pixel is outlined, and after a wrong answer the picked one too, in its own colour.
    if (const auto pick = quiz_.picked()) {
        OutlineFrameRect(frame, Cell(view, pick->x, pick->y), std::max(2, thick), pick_ink,
                         view.area);
    } else if (const auto& last = quiz_.last(); last && quiz_.on()) {
        if (!last->right) {
            OutlineFrameRect(frame, Cell(view, last->picked.x, last->picked.y), thick, wrong_ink,
                             view.area);
        }
        OutlineFrameRect(frame, Cell(view, last->answer.x, last->answer.y), thick, pick_ink,
                         view.area);
    }
}

void PracticeView::draw_band(RgbaFrame& frame, const OverlayContext& context) const {
    const int scale = context.text_scale;
    // With a font 16 high at scale 1 a line takes 18 rows and the band 72: the form has the first
    // two lines, the message starts at row 37 and the details at row 55.
    const int line_height = (context.font.height + 2) * scale;
    const FrameRect band{0, 0, frame.width(), BandLines * line_height};
    FillFrameRect(frame, band, band_paper);
    const int margin = GlyphWidth * scale;
    int x = margin;
    int text_y = scale;
    const auto room_for = [&](int width) {
        // The form breaks once at most: text_y equals scale just on the first line, so fields that
        // overrun the second run on and are clipped by the band.
        if (x > margin && x + width > band.width - margin && text_y == scale) {
            x = margin + 2 * GlyphWidth * scale;  // the form's second line
            text_y += line_height;
        }
    };
    const auto put = [&](const std::string& text, RgbaPixel ink,
                         std::optional<RgbaPixel> paper = std::nullopt) {
        DrawFrameText(frame, context.font, x, text_y, text, scale, ink, paper, band);
        x += FrameTextWidth(text, scale);
    };
    std::string title = drawing_.routine != nullptr ? std::string(drawing_.routine->name) : "";
    if (drawing_.compared != nullptr) {
        title += " over " + std::string(drawing_.compared->name);
    }
    if (drawing_.calls.size() > 1) {
        title += " #" + std::to_string(selected_ + 1);
    }
    put(title + ":", band_ink);
    const auto& fields = form_.fields();
    for (std::size_t i = 0; i < fields.size(); ++i) {
        // The focus shows while an edit is under way; its underscore stands where the other fields
        // have a blank.
        const bool focused = form_.editing() && i == form_.focus();
        const std::string name = "  " + std::string(fields[i].name) + " ";
        const std::string value = " " + fields[i].text + (focused ? "_" : " ");
        // Name and value are measured together so that a line break can't part them.
        room_for(FrameTextWidth(name + value, scale));
        put(name, band_ink);
        put(value, band_ink, focused ? focus_paper : field_paper);
    }
    // A wrong answer shares the refusal's ink; the brighter wrong_ink is kept for the outline on
    // the picture.
    const RgbaPixel tones[] = {hint_ink, refused_ink, right_ink, refused_ink, score_ink};
    const RgbaPixel ink = tones[static_cast<int>(tone_)];
    std::string details;
    for (const auto& item : details_) {
        details += (details.empty() ? "" : " ") + item;
    }
    // A message too long for its line goes on in the details' when there
    // are none (a refusal says where the shape goes off the screen).
    auto [message, more] = details.empty() ? SplitToFit(message_, band.width - 2 * margin, scale)
                                           : std::pair{message_, std::string{}};
    DrawFrameText(frame, context.font, margin, 2 * line_height + scale, message, scale, ink,
                  std::nullopt, band);
    DrawFrameText(frame, context.font, margin, 3 * line_height + scale,
                  details.empty() ? more : details, scale, details.empty() ? ink : band_ink,
                  std::nullopt, band);
}

}  // namespace screen::detail
