/*
 * Marks the pixels that only one of two runs has drawn up to the step shown. Pixels arrive through
 * drawn, kept per run with their steps; once hold_against has given a reference, its list of calls
 * takes the place of the first run and colours are compared too. marks_at computes the two sets of
 * differences, cached_marks keeps them for one step, and draw paints them on the picture and the
 * lens. With a reference, a table can also set both runs' values for the latest call side by side.
 */
#include "difference_overlay.hpp"

#include <algorithm>
#include <cmath>

#include "frame_text.hpp"
#include "watched_values.hpp"

namespace screen::detail {
namespace {

const RgbaPixel table_paper = PackRgba(Rgb{0x10, 0x10, 0x30});
const RgbaPixel table_ink = PackRgba(Rgb{0xE0, 0xE0, 0xE0});
const RgbaPixel title_ink = PackRgba(Rgb{0xFF, 0xFF, 0x80});
const RgbaPixel differs_ink = PackRgba(Rgb{0xFF, 0x80, 0x80});

// A pixel by where it is, and, against a reference, by its colour too: the
// check compares the colour as well.
using PixelKey = long long;

// Adding Span makes negative coordinates positive; each row then has 262144 places for x, and each
// place 256 for the colour. So x = -1 and x = 0 in one row give keys 256 apart, and no x can run
// into the next row. Without the colour, two pixels drawn at one place share a key.
PixelKey KeyOf(const PlottedPixel& pixel, bool with_colour) {
    constexpr long long Span = 1 << 17;  // more than a 16-bit coordinate's range
    const long long colour = with_colour ? pixel.colour & 0xFF : 0;
    return ((static_cast<long long>(pixel.y) + Span) * Span * 2 + pixel.x + Span) * 256 + colour;
}

// The pixels of from whose keys are not among those of other, each once.
std::vector<PlottedPixel> OnlyIn(const std::vector<PlottedPixel>& from,
                                 const std::vector<PlottedPixel>& other, bool with_colour) {
    std::vector<PixelKey> others;
    others.reserve(other.size());
    for (const auto& pixel : other) {
        others.push_back(KeyOf(pixel, with_colour));
    }
    std::sort(others.begin(), others.end());
    std::vector<std::pair<PixelKey, PlottedPixel>> keyed;
    keyed.reserve(from.size());
    for (const auto& pixel : from) {
        keyed.emplace_back(KeyOf(pixel, with_colour), pixel);
    }
    // Sorting puts equal keys side by side, so a look at the previous entry is enough to drop
    // repeats. The result comes out by row, then by x. Which of several pixels with the same key
    // is kept is not fixed.
    std::sort(keyed.begin(), keyed.end(),
              [](const auto& a, const auto& b) { return a.first < b.first; });
    std::vector<PlottedPixel> only;
    for (std::size_t i = 0; i < keyed.size(); ++i) {
        const PixelKey key = keyed[i].first;
        if ((i == 0 || keyed[i - 1].first != key) &&
            !std::binary_search(others.begin(), others.end(), key)) {
            only.push_back(keyed[i].second);
        }
    }
    return only;
}

// A plain cast rounds towards zero and would put -0.5 in cell 0 instead of -1, shifting marks at
// the left and top edges.
int FloorInt(double value) {
    return static_cast<int>(std::floor(value));
}

std::string Count(std::size_t count) {
    return std::to_string(count);
}

std::string CallText(const practice::Call& call) {
    return "PutPixel(" + std::to_string(call.x) + "," + std::to_string(call.y) + "," +
           std::to_string(call.colour) + ")";
}

}  // namespace

DifferenceOverlay::DifferenceOverlay(std::string first, std::string second)
    : first_(std::move(first)), second_(std::move(second)) {}

// Both runs' pixels are forgotten but a reference stays in force. Steps up to and including this
// one show no marks.
void DifferenceOverlay::begin(StepNumber after) {
    begun_after_ = after;
    drawn_[0].clear();
    drawn_[1].clear();
    marked_step_.reset();
}

// Runs other than 0 and 1 are ignored. Run 1's pixels must come in step order, because
// second_calls_at searches them by halving. A pixel at or before the cached step makes the cached
// marks out of date, while a later one cannot change them.
void DifferenceOverlay::drawn(StepNumber step, int run, const PlottedPixel& pixel) {
    if (run != 0 && run != 1) {
        return;
    }
    drawn_[static_cast<std::size_t>(run)].emplace_back(step, pixel);
    if (marked_step_ && step <= *marked_step_) {
        marked_step_.reset();
    }
}

void DifferenceOverlay::hold_against(const practice::Reference& reference) {
    reference_ = reference;
    first_ = reference.name;
    second_ = reference.drawn;
    // The cached marks were worked out against the former first run, perhaps without colours.
    marked_step_.reset();
}

// The index counts from 0; without a reference, or past its last drawn call, there is no pixel.
std::optional<PlottedPixel> DifferenceOverlay::drawn_call(std::size_t index) const {
    if (!reference_ || index >= reference_->drawn_calls.size()) {
        return std::nullopt;
    }
    const auto& call = reference_->drawn_calls[index];
    return PlottedPixel{call.x, call.y, call.colour};
}

// Counts the second run's pixels drawn at or before the step: with pixels at steps 5, 8, 8 and 12,
// step 8 gives 3 and step 4 gives 0.
std::size_t DifferenceOverlay::second_calls_at(StepNumber step) const {
    const auto& calls = drawn_[1];
    return static_cast<std::size_t>(
        std::upper_bound(calls.begin(), calls.end(), step,
                         [](StepNumber s, const auto& call) { return s < call.first; }) -
        calls.begin());
}

DifferenceOverlay::Marks DifferenceOverlay::marks_at(StepNumber step) const {
    const std::size_t second_count = second_calls_at(step);
    // Until the second run has drawn something there is nothing to compare, and the first run's
    // whole picture would be marked.
    if (step <= begun_after_ || second_count == 0) {
        return {};
    }
    std::vector<PlottedPixel> second;
    second.reserve(second_count);
    for (std::size_t i = 0; i < second_count; ++i) {
        second.push_back(drawn_[1][i].second);
    }
    std::vector<PlottedPixel> first;
    if (reference_) {
        const auto& calls = reference_->calls;
        // While the second run is under way it is held against as many reference calls as it has
        // made; once it has made them all, the whole reference counts, so that calls it never made
        // show up. With 10 reference calls and 7 drawn, call 4 is compared with the first 4 and
        // call 7 with all 10.
        const std::size_t count = second_count >= reference_->drawn_calls.size()
                                      ? calls.size()
                                      : std::min(second_count, calls.size());
        for (std::size_t i = 0; i < count; ++i) {
            first.push_back(PlottedPixel{calls[i].x, calls[i].y, calls[i].colour});
        }
    } else {
        for (const auto& [drawn_step, pixel] : drawn_[0]) {
            if (drawn_step <= step) {
                first.push_back(pixel);
            }
        }
    }
    const bool with_colour = reference_.has_value();
    return Marks{OnlyIn(first, second, with_colour), OnlyIn(second, first, with_colour)};
}

const DifferenceOverlay::Marks& DifferenceOverlay::cached_marks(StepNumber step) {
    // An empty marked_step_ equals no step, so a reset forces a new computation. The returned
    // reference is to the one cache, whose contents change when another step is asked for.
    if (marked_step_ != step) {
        marks_ = marks_at(step);
        marked_step_ = step;
    }
    return marks_;
}

void DifferenceOverlay::draw_marks(RgbaFrame& frame, const PictureView& view,
                                   const Marks& marks) const {
    const auto mark = [&](const PlottedPixel& pixel, RgbaPixel colour, bool on_picture) {
        // The size is the distance between two rounded edges, not a rounded width, so neighbouring
        // cells meet without gaps or overlaps. At 2.5 frame pixels to a pixel, edges at 0, 2.5 and
        // 5 become 0, 2 and 5, giving widths of 2 and 3.
        const int x0 = FloorInt(view.frame_x(pixel.x));
        const int y0 = FloorInt(view.frame_y(pixel.y));
        const FrameRect cell{x0, y0, FloorInt(view.frame_x(pixel.x + 1)) - x0,
                             FloorInt(view.frame_y(pixel.y + 1)) - y0};
        if (cell.x + cell.width <= view.area.x || cell.y + cell.height <= view.area.y ||
            cell.x >= view.area.x + view.area.width || cell.y >= view.area.y + view.area.height) {
            return;
        }
        const int small = std::min(cell.width, cell.height);
        constexpr int Roomy = 5;
        // Below 5 frame pixels there is no room to tell the two shapes apart, so the outline is as
        // thick as the cell's shorter side, and at least 1. A cell of 12 by 12 gets either a frame
        // 2 thick or an inner square of 6, inset by 3.
        if (small < Roomy) {
            OutlineFrameRect(frame, cell, std::max(1, small), colour, view.area);
        } else if (on_picture) {
            // The pixel is on the picture: a frame round it leaves its colour seen.
            OutlineFrameRect(frame, cell, std::max(1, small / 6), colour, view.area);
        } else {
            // A pixel the picture lacks: a square inside its cell.
            const int inset = small / 4;
            OutlineFrameRect(frame,
                             FrameRect{cell.x + inset, cell.y + inset, cell.width - 2 * inset,
                                       cell.height - 2 * inset},
                             std::max(1, small / 2), colour, view.area);
        }
    };
    for (const auto& pixel : marks.first_only) {
        // Against a reference, the first run's pixels come from its list of calls and are not on
        // the picture; without one, both runs have drawn on it.
        mark(pixel, FirstOnlyColour, !reference_);
    }
    for (const auto& pixel : marks.second_only) {
        mark(pixel, SecondOnlyColour, true);
    }
}

// The picture and the lens use the same cached marks, so showing both at one step computes them
// once.
void DifferenceOverlay::draw(RgbaFrame& frame, const OverlayContext& context, OverlayLayer layer) {
    switch (layer) {
        case OverlayLayer::Picture:
            draw_marks(frame, context.view, cached_marks(context.step));
            break;
        case OverlayLayer::Lens:
            if (context.lens) {
                draw_marks(frame, *context.lens, cached_marks(context.step));
            }
            break;
        case OverlayLayer::Top:
            if (table_ && reference_) {
                draw_table(frame, context);
            }
            break;
    }
}

bool DifferenceOverlay::handle(Control control) {
    // Without a reference the key is not taken, and false tells the caller so.
    if (control == Control::TableView && reference_) {
        table_ = !table_;
        return true;
    }
    return false;
}

std::vector<std::string> DifferenceOverlay::help() const {
    std::vector<std::string> lines{
        std::string(FirstOnlyName) + "      only " + first_ + "'s pixels",
        std::string(SecondOnlyName) + "        only " + second_ + "'s pixels",
    };
    if (reference_) {
        lines.emplace_back("F9          both runs' values side by side at the step shown");
    }
    return lines;
}

std::vector<std::string> DifferenceOverlay::info_lines(const OverlayContext& context) const {
    // Computed afresh, since a const method cannot refill the cache.
    const Marks marks = marks_at(context.step);
    std::string line = "only " + first_ + ": " + Count(marks.first_only.size()) + " (" +
                       std::string(FirstOnlyName) + ") \u00B7 only " + second_ + ": " +
                       Count(marks.second_only.size()) + " (" + std::string(SecondOnlyName) + ")";
    if (reference_) {
        line += " \u00B7 call " + Count(second_calls_at(context.step)) + " of " +
                Count(reference_->drawn_calls.size()) + ", " + Count(reference_->calls.size()) +
                " expected";
    }
    return {line};
}

// Reads the reference without a test, so it may be called only when there is one, as draw makes
// sure.
void DifferenceOverlay::draw_table(RgbaFrame& frame, const OverlayContext& context) const {
    const int scale = context.text_scale;
    const int line_height = (context.font.height + 2) * scale;
    const FrameRect panel{0, 0, frame.width(), frame.height() * 4 / 5};
    FillFrameRect(frame, panel, table_paper);
    const int margin = GlyphWidth * scale;
    int y = scale;
    const auto write = [&](const std::string& text, RgbaPixel ink) {
        DrawFrameText(frame, context.font, margin, y, text, scale, ink, std::nullopt, panel);
        y += line_height;
    };
    const auto& reference = *reference_;
    const std::size_t calls = second_calls_at(context.step);
    write("Step " + std::to_string(context.step) + ": call " + Count(calls) + " of " + second_ +
              ", " + Count(reference.drawn_calls.size()) + " in all",
          title_ink);
    // Returns before calls - 1 below, which would wrap round to a huge index.
    if (calls == 0) {
        write("No call of " + second_ + " yet.", table_ink);
        return;
    }
    const std::size_t k = calls - 1;
    // The second run may make more calls than the reference has, and those extra ones have no
    // expected call.
    const std::string expected =
        k < reference.calls.size() ? CallText(reference.calls[k]) : std::string("no call");
    const auto& shown = drawn_[1][k].second;
    write(
        "expected " + expected + ", " + second_ + " " + CallText({shown.x, shown.y, shown.colour}),
        table_ink);
    y += line_height;
    std::size_t widest = 8;
    for (const auto name : reference.value_names) {
        widest = std::max(widest, name.size());
    }
    // Pads to the width but leaves at least two spaces, so an overlong text pushes the next column
    // along instead of touching it: 21 characters in a column of 22 become 23.
    const auto column = [](std::string text, std::size_t width) {
        text.resize(std::max(text.size() + 2, width), ' ');
        return text;
    };
    constexpr std::size_t ValueWidth = 22;
    write(column("", widest + 2) + column(reference.name, ValueWidth) + second_, title_ink);
    for (std::size_t v = 0; v < reference.value_names.size(); ++v) {
        // A value without a flag of its own is formatted as not an integer.
        const bool integer = v < reference.integer.size() && reference.integer[v];
        // A call or value that a run has no number for shows as a dash.
        const auto text = [&](const std::vector<std::vector<double>>& values) -> std::string {
            return k < values.size() && v < values[k].size()
                       ? FormatWatchedNumber(values[k][v], integer)
                       : std::string("-");
        };
        const std::string ours = text(reference.values);
        const std::string theirs = text(reference.drawn_values);
        // The formatted texts are compared, not the numbers, so a row is marked only when the
        // difference can be seen in the table. A dash against a number counts as a difference.
        write(column(std::string(reference.value_names[v]), widest + 2) + column(ours, ValueWidth) +
                  column(theirs, ValueWidth) + (ours != theirs ? "<" : ""),
              ours != theirs ? differs_ink : table_ink);
    }
}

}  // namespace screen::detail
