#include "timeline.hpp"

#include <algorithm>
#include <bit>
#include <cstdio>
#include <cstring>
#include <limits>

#include "trace_file.hpp"

namespace screen::detail {
namespace {

constexpr std::uint32_t PackChange(std::size_t index, Colour before, Colour after) {
    return (static_cast<std::uint32_t>(index) << 8U) | (std::uint32_t{before} << 4U) |
           std::uint32_t{after};
}

constexpr std::size_t ChangeIndex(std::uint32_t packed) {
    return packed >> 8U;
}
constexpr Colour ChangeBefore(std::uint32_t packed) {
    return static_cast<Colour>((packed >> 4U) & 0x0FU);
}
constexpr Colour ChangeAfter(std::uint32_t packed) {
    return static_cast<Colour>(packed & 0x0FU);
}

// Every drawing call's arguments are 16-bit; a wider value is kept clamped.
std::int32_t Narrow(std::int64_t value) {
    return static_cast<std::int32_t>(std::clamp<std::int64_t>(
        value, std::numeric_limits<std::int32_t>::min(), std::numeric_limits<std::int32_t>::max()));
}

void SetPixelAt(Framebuffer& fb, std::size_t index, Colour colour) {
    const auto width = static_cast<std::size_t>(fb.width());
    fb.set(static_cast<int>(index % width), static_cast<int>(index / width), colour);
}

}  // namespace

Timeline::Timeline(std::size_t history_limit) : limit_(history_limit) {}

void Timeline::reset(const Framebuffer& fb, const Palette& palette) {
    steps_.clear();
    changes_.clear();
    args_.clear();
    texts_.clear();
    text_bytes_ = 0;
    unchecked_room_ = 0;
    palette_changes_.clear();
    dropped_ = 0;
    next_starts_picture_ = true;
    recording_ = limit_ > 0 && fb.pixels().size() <= LargestScreen;
    // Not recording, the timeline holds no copy of the screen.
    latest_ = recording_ ? fb : Framebuffer();
    latest_palette_ = palette;
    if (recording_) {
        // Room for a demo's worth of steps at once: growing a vector step by
        // step copies it and faults its pages in again each time it doubles.
        constexpr std::size_t ExpectedSteps = std::size_t{32} * 1024;
        steps_.reserve(ExpectedSteps);
        args_.reserve(3 * ExpectedSteps);
        changes_.reserve(ExpectedSteps);
    }
}

std::uint8_t Timeline::intern(std::string_view name) {
    const auto found = std::find(names_.begin(), names_.end(), name);
    if (found != names_.end()) {
        return static_cast<std::uint8_t>(found - names_.begin());
    }
    // The drawing calls are a handful; the table cannot realistically fill.
    if (names_.size() > std::numeric_limits<std::uint8_t>::max()) {
        return 0;
    }
    names_.push_back(name);
    return static_cast<std::uint8_t>(names_.size() - 1);
}

void Timeline::push_step(std::string_view name, std::span<const TraceArg> args) {
    Step step;
    step.first_change = static_cast<std::uint32_t>(changes_.size());
    step.first_arg = static_cast<std::uint32_t>(args_.size());
    step.name = intern(name);
    constexpr std::size_t MaxArgs = 16;
    step.arg_count = static_cast<std::uint8_t>(std::min(args.size(), MaxArgs));
    for (std::size_t k = 0; k < step.arg_count; ++k) {
        if (const auto* number = std::get_if<std::int64_t>(&args[k])) {
            args_.push_back(Narrow(*number));
        } else {
            step.text_args = static_cast<std::uint16_t>(step.text_args | (1U << k));
            args_.push_back(static_cast<std::int32_t>(texts_.size()));
            texts_.emplace_back(std::get<TraceText>(args[k]).cp866);
            text_bytes_ += texts_.back().size();
        }
    }
    if (next_starts_picture_) {
        step.flags |= StartsPicture;
        next_starts_picture_ = false;
    }
    steps_.push_back(step);
}

void Timeline::begin_call(std::string_view name, std::initializer_list<TraceArg> args) {
    begin_call(name, std::span<const TraceArg>(args.begin(), args.size()));
}

void Timeline::begin_call(std::string_view name, std::span<const TraceArg> args) {
    if (!recording_) {
        return;
    }
    push_step(name, args);
    steps_.back().flags |= IsPending;
}

void Timeline::end_call(const Framebuffer& fb, const Palette& palette) {
    if (!recording_ || steps_.empty() || (steps_.back().flags & IsPending) == 0) {
        return;
    }
    steps_.back().flags &= static_cast<std::uint8_t>(~IsPending);
    if (fb.width() != latest_.width() || fb.height() != latest_.height()) {
        reset(fb, palette);  // cannot happen within one graphics mode
        return;
    }
    // Whole blocks first: most of a big screen is unchanged, and the C
    // library compares a block far faster than a loop of ours would.
    const auto now = fb.pixels();
    const auto before = latest_.pixels();
    constexpr std::size_t Block = 512;
    for (std::size_t start = 0; start < now.size(); start += Block) {
        const std::size_t end = std::min(now.size(), start + Block);
        if (std::memcmp(now.data() + start, before.data() + start, end - start) == 0) {
            continue;
        }
        for (std::size_t k = start; k < end; ++k) {
            if (now[k] != before[k]) {
                changes_.push_back(PackChange(k, before[k], now[k]));
            }
        }
    }
    for (auto k = static_cast<std::size_t>(steps_.back().first_change); k < changes_.size(); ++k) {
        SetPixelAt(latest_, ChangeIndex(changes_[k]), ChangeAfter(changes_[k]));
    }
    for (std::size_t entry = 0; entry < palette.size(); ++entry) {
        if (palette[entry] != latest_palette_[entry]) {
            palette_changes_.push_back(PaletteChange{last_step(), static_cast<std::uint8_t>(entry),
                                                     latest_palette_[entry], palette[entry]});
            latest_palette_[entry] = palette[entry];
        }
    }
    finish_step();
}

void Timeline::put_pixel(std::int16_t x, std::int16_t y, Colour colour) {
    if (!recording_) {
        return;
    }
    // The call of most steps by far, so it skips the general argument path.
    if (!put_pixel_name_) {
        put_pixel_name_ = intern("PutPixel");
    }
    Step step;
    step.first_change = static_cast<std::uint32_t>(changes_.size());
    step.first_arg = static_cast<std::uint32_t>(args_.size());
    step.name = *put_pixel_name_;
    step.arg_count = 3;
    step.flags = IsPutPixel;
    if (next_starts_picture_) {
        step.flags |= StartsPicture;
        next_starts_picture_ = false;
    }
    steps_.push_back(step);
    args_.push_back(x);
    args_.push_back(y);
    args_.push_back(colour);
    if (latest_.contains(x, y)) {
        Colour& pixel = latest_.row(y)[static_cast<std::size_t>(x)];
        const auto index = static_cast<std::size_t>(y) * static_cast<std::size_t>(latest_.width()) +
                           static_cast<std::size_t>(x);
        const auto after = static_cast<Colour>(colour & 0x0FU);
        changes_.push_back(PackChange(index, pixel, after));
        pixel = after;
    }
    // A PutPixel step adds at most this much: the limit need not be looked
    // at again until that much room is used.
    constexpr std::size_t PutPixelBytes =
        sizeof(Step) + 3 * sizeof(std::int32_t) + sizeof(std::uint32_t);
    if (unchecked_room_ >= PutPixelBytes) {
        unchecked_room_ -= PutPixelBytes;
        return;
    }
    finish_step();
}

void Timeline::finish_step() {
    keep_within_limit();
}

void Timeline::mark_picture_start() {
    if (!steps_.empty() && (steps_.back().flags & IsPending) != 0) {
        steps_.back().flags |= StartsPicture;
    } else {
        next_starts_picture_ = true;
    }
}

void Timeline::mark_wait() {
    if (!steps_.empty()) {
        steps_.back().flags |= WaitedAfter;
    }
    next_starts_picture_ = true;
}

std::size_t Timeline::history_bytes() const {
    constexpr std::size_t StringOverhead = sizeof(std::string);
    return steps_.size() * sizeof(Step) + changes_.size() * sizeof(std::uint32_t) +
           args_.size() * sizeof(std::int32_t) + texts_.size() * StringOverhead + text_bytes_ +
           palette_changes_.size() * sizeof(PaletteChange);
}

void Timeline::keep_within_limit() {
    if (const std::size_t bytes = history_bytes(); bytes <= limit_ || steps_.size() < 2) {
        unchecked_room_ = bytes <= limit_ ? limit_ - bytes : 0;
        return;
    }
    // A quarter at a time, so that dropping stays rare; the latest step stays.
    drop_oldest(std::max<std::size_t>(1, std::min(steps_.size() / 4, steps_.size() - 1)));
    while (history_bytes() > limit_ && steps_.size() > 1) {
        drop_oldest(std::max<std::size_t>(1, (steps_.size() - 1) / 2));
    }
    const std::size_t bytes = history_bytes();
    unchecked_room_ = bytes <= limit_ ? limit_ - bytes : 0;
    if (!drop_reported_) {
        drop_reported_ = true;
        static_cast<void>(std::fprintf(
            stderr,
            "rasterlab: the drawing history is over its %zu MiB; the oldest steps are dropped\n",
            limit_ >> 20U));
    }
}

void Timeline::drop_oldest(std::size_t count) {
    const std::uint32_t change_base = steps_[count].first_change;
    const std::uint32_t arg_base = steps_[count].first_arg;
    std::size_t text_base = 0;
    for (std::size_t s = 0; s < count; ++s) {
        text_base += static_cast<std::size_t>(std::popcount(steps_[s].text_args));
    }
    for (std::size_t t = 0; t < text_base; ++t) {
        text_bytes_ -= texts_[t].size();
    }
    texts_.erase(texts_.begin(), texts_.begin() + static_cast<std::ptrdiff_t>(text_base));
    changes_.erase(changes_.begin(), changes_.begin() + static_cast<std::ptrdiff_t>(change_base));
    args_.erase(args_.begin(), args_.begin() + static_cast<std::ptrdiff_t>(arg_base));
    steps_.erase(steps_.begin(), steps_.begin() + static_cast<std::ptrdiff_t>(count));
    dropped_ += count;
    for (auto& step : steps_) {
        step.first_change -= change_base;
        for (std::size_t k = 0; k < step.arg_count; ++k) {
            if ((step.text_args & (1U << k)) != 0) {
                args_[step.first_arg - arg_base + k] -= static_cast<std::int32_t>(text_base);
            }
        }
        step.first_arg -= arg_base;
    }
    std::erase_if(palette_changes_,
                  [this](const PaletteChange& change) { return change.step <= dropped_; });
}

const Timeline::Step& Timeline::at(StepNumber step) const {
    return steps_.at(static_cast<std::size_t>(step - first_step()));
}

std::uint32_t Timeline::change_end(std::size_t index) const {
    return index + 1 < steps_.size() ? steps_[index + 1].first_change
                                     : static_cast<std::uint32_t>(changes_.size());
}

std::string_view Timeline::name(StepNumber step) const {
    return names_.at(at(step).name);
}

std::vector<TraceArg> Timeline::args(StepNumber step) const {
    const Step& s = at(step);
    std::vector<TraceArg> result;
    result.reserve(s.arg_count);
    for (std::size_t k = 0; k < s.arg_count; ++k) {
        const std::int32_t value = args_[s.first_arg + k];
        if ((s.text_args & (1U << k)) != 0) {
            result.emplace_back(TraceText{texts_.at(static_cast<std::size_t>(value))});
        } else {
            result.emplace_back(std::int64_t{value});
        }
    }
    return result;
}

std::string Timeline::call(StepNumber step) const {
    const auto arguments = args(step);
    return FormatTraceCall(name(step), arguments);
}

std::optional<PlottedPixel> Timeline::plotted(StepNumber step) const {
    const Step& s = at(step);
    if ((s.flags & IsPutPixel) == 0 || s.arg_count != 3) {
        return std::nullopt;
    }
    return PlottedPixel{args_[s.first_arg], args_[s.first_arg + 1], args_[s.first_arg + 2]};
}

std::size_t Timeline::change_count(StepNumber step) const {
    const auto index = static_cast<std::size_t>(step - first_step());
    return change_end(index) - at(step).first_change;
}

std::vector<PixelChange> Timeline::changes(StepNumber step) const {
    const auto index = static_cast<std::size_t>(step - first_step());
    const auto width = static_cast<std::size_t>(std::max(1, latest_.width()));
    std::vector<PixelChange> result;
    for (auto k = static_cast<std::size_t>(at(step).first_change); k < change_end(index); ++k) {
        const std::size_t pixel = ChangeIndex(changes_[k]);
        result.push_back(PixelChange{static_cast<int>(pixel % width),
                                     static_cast<int>(pixel / width), ChangeBefore(changes_[k]),
                                     ChangeAfter(changes_[k])});
    }
    return result;
}

bool Timeline::starts_picture(StepNumber step) const {
    return (at(step).flags & StartsPicture) != 0;
}

bool Timeline::waited_after(StepNumber step) const {
    return (at(step).flags & WaitedAfter) != 0;
}

StepNumber Timeline::picture_start(StepNumber step) const {
    StepNumber s = std::clamp(step, first_step(), last_step());
    while (s > first_step() && !starts_picture(s)) {
        --s;
    }
    return s;
}

void Timeline::undo(StepNumber step, Framebuffer& fb, Palette& palette) const {
    const auto index = static_cast<std::size_t>(step - first_step());
    const std::uint32_t first = at(step).first_change;
    for (std::uint32_t k = change_end(index); k > first; --k) {
        SetPixelAt(fb, ChangeIndex(changes_[k - 1]), ChangeBefore(changes_[k - 1]));
    }
    for (std::size_t k = palette_changes_.size(); k > 0; --k) {
        const auto& change = palette_changes_[k - 1];
        if (change.step == step) {
            palette[change.entry] = change.before;
        }
    }
}

void Timeline::redo(StepNumber step, Framebuffer& fb, Palette& palette) const {
    const auto index = static_cast<std::size_t>(step - first_step());
    for (std::uint32_t k = at(step).first_change; k < change_end(index); ++k) {
        SetPixelAt(fb, ChangeIndex(changes_[k]), ChangeAfter(changes_[k]));
    }
    for (const auto& change : palette_changes_) {
        if (change.step == step) {
            palette[change.entry] = change.after;
        }
    }
}

void Timeline::picture_after(StepNumber step, Framebuffer& fb, Palette& palette) const {
    fb = latest_;
    palette = latest_palette_;
    const StepNumber target = std::max(step, first_step() - 1);
    for (StepNumber s = last_step(); s > target; --s) {
        undo(s, fb, palette);
    }
}

}  // namespace screen::detail
