/*
 * Writes watched values as text for trace lines and CSV rows. WatchedTexts prepares the unchanging
 * pieces of each routine once (labels, names, runs of commas) and keeps number texts beside them,
 * so that a step is mostly copying. A caller asks a most_ method for an upper bound, provides that
 * much room, and passes it to the matching put_ method, which writes without a length check and
 * returns the new end. A change to what a put_ method writes therefore needs the same change in
 * its bound.
 */
#include "watched_values.hpp"

#include <algorithm>
#include <array>
#include <cstring>

#include "decimal_digits.hpp"
#include "step_table_csv.hpp"

namespace screen::detail {
namespace {

// The most a routine call's number takes: an int.
constexpr std::size_t MostCallNumberLength = 11;

// The commas of empty columns, a few at a time by a copy of fixed size
// (which may write past the end it returns, within Commas.size()).
constexpr std::array<char, 32> Commas = [] {
    std::array<char, 32> commas{};
    commas.fill(',');
    return commas;
}();

// A count of 3 still copies all 32 commas and returns out + 3, so the next write covers the
// surplus. The buffer needs those 32 bytes of room even when count is 0.
char* PutCommas(char* out, std::size_t count) {
    if (count <= Commas.size()) {
        std::memcpy(out, Commas.data(), Commas.size());
    } else {
        std::memset(out, ',', count);
    }
    return out + count;
}

// put(read) with the reader of the step's values: the globals themselves,
// or the sample taken of them when there is one.
template <typename Put>
char* WithValuesOf(std::span<const Real> sample, Put put) {
    // A sample is indexed by registry number, not by place in the routine's list, so it must reach
    // as far as the highest index read.
    if (sample.empty()) {
        return put([](const ValueReader& reader) { return reader.read(); });
    }
    return put([&](const ValueReader& reader) { return sample[reader.index]; });
}

}  // namespace

char* WriteWatchedNumber(char* out, Real value, bool integer) {
    if (integer) {
        return PutInteger(out, static_cast<std::int64_t>(value));
    }
    return WriteShortestReal(out, value);
}

std::string FormatWatchedNumber(Real value, bool integer) {
    std::array<char, MostWatchedNumberLength> text{};
    return {text.data(), WriteWatchedNumber(text.data(), value, integer)};
}

// The slow way, which prepares the texts anew on each call; trace_line uses it when the trace
// gives no buffer space. The string starts at the upper bound and is cut to what was written.
std::string TraceValuesSuffix(const WatchRegistry& registry, const StepOwner& owner,
                              std::span<const Real> sample) {
    WatchedTexts texts(registry);
    std::string suffix(texts.most_trace_values(owner), '\0');
    suffix.resize(static_cast<std::size_t>(texts.put_trace_values(suffix.data(), owner, sample) -
                                           suffix.data()));
    return suffix;
}

void WatchedTexts::prepare() {
    has_walk_ = registry_.has_walk();
    values_.assign(registry_.values().size(), ValueText{});
    routines_.clear();
    for (const auto& routine : registry_.routines()) {
        RoutineTexts texts;
        texts.trace_name = " " + std::string(routine.name);
        texts.field = CsvField(routine.name);
        texts.most_trace_values =
            std::max(ShortText::Slot, texts.trace_name.size() + 1 + MostCallNumberLength);
        for (const ValueReader& reader : routine.shown_readers) {
            texts.labelled.push_back(
                {.label =
                     ShortText(" " + std::string(registry_.values()[reader.index].name()) + "="),
                 .reader = reader});
            texts.most_trace_values += texts.labelled.back().label.room() + MostWatchedNumberLength;
        }
        // CSV columns stand in registry order whatever order the routine shows its values in, and
        // a value shown twice gets one column.
        std::vector<std::size_t> in_order = routine.shown;
        std::sort(in_order.begin(), in_order.end());
        in_order.erase(std::unique(in_order.begin(), in_order.end()), in_order.end());
        std::size_t next = 0;  // the column after the last value put
        for (const std::size_t index : in_order) {
            texts.columns.push_back(
                {.commas = index - next + 1, .reader = registry_.reader(index)});
            next = index + 1;
        }
        texts.trailing = static_cast<std::uint32_t>(values_.size() - next);
        routines_.push_back(std::move(texts));
    }
}

// Keeps the number's text with the value's bit pattern, in which 0.0 and -0.0 differ though they
// compare equal.
void WatchedTexts::remember(ValueText& text, std::size_t index, Real value) {
    const bool integer = registry_.values()[index].is_integer();
    text.length = static_cast<std::uint8_t>(WriteWatchedNumber(text.chars.data(), value, integer) -
                                            text.chars.data());
    std::memcpy(&text.bits, &value, sizeof text.bits);
    text.known = true;
}

void WatchedTexts::remake_step_text(long long number) {
    static_assert(MostWatchedNumberLength >= MostIntegerLength);
    step_text_.length = static_cast<std::uint8_t>(PutInteger(step_text_.chars.data(), number) -
                                                  step_text_.chars.data());
}

// Joins a name, a separator and the call number: " StepLine", "#" and 12 give " StepLine#12",
// while "," in place of "#" makes two CSV fields, "StepLine,12". text.call records which number
// the text stands for.
void WatchedTexts::remake_call_text(CallText& text, std::string_view before,
                                    std::string_view between, int call) {
    text.call = call;
    std::string made(before.size() + between.size() + MostCallNumberLength + 1, '\0');
    char* out = std::copy(before.begin(), before.end(), made.data());
    out = std::copy(between.begin(), between.end(), out);
    made.resize(static_cast<std::size_t>(PutInteger(out, call) - made.data()));
    text.text = ShortText(made);
}

std::size_t WatchedTexts::most_trace_values(const StepOwner& owner) {
    refresh();
    return owner.owned() ? routines_[static_cast<std::size_t>(owner.routine)].most_trace_values : 0;
}

char* WatchedTexts::put_trace_values(char* out, const StepOwner& owner,
                                     std::span<const Real> sample) {
    // A step outside a routine call adds nothing to its line, in keeping with the bound of 0 from
    // most_trace_values.
    if (!owner.owned()) {
        return out;
    }
    refresh();
    const auto routine = static_cast<std::size_t>(owner.routine);
    RoutineTexts& texts = routines_[routine];
    out = call_text(texts.trace_call, texts.trace_name, "#", owner.call).put(out);
    return WithValuesOf(sample, [&](auto read) { return put_trace(out, texts, read); });
}

template <typename Read>
char* WatchedTexts::put_trace(char* out, const RoutineTexts& texts, Read read) {
    for (const Labelled& value : texts.labelled) {
        out = value.label.put(out);
        out = put_text(out, value.reader.index, read(value.reader));
    }
    return out;
}

std::size_t WatchedTexts::most_routine_field(const StepOwner& owner) {
    refresh();
    if (!owner.owned()) {
        return 1;
    }
    const auto& texts = routines_[static_cast<std::size_t>(owner.routine)];
    return std::max(ShortText::Slot, texts.field.size() + 1 + MostCallNumberLength);
}

char* WatchedTexts::put_routine_field(char* out, const StepOwner& owner) {
    // The lone comma leaves the name and the call number empty but keeps both columns in the row.
    if (!owner.owned()) {
        *out++ = ',';
        return out;
    }
    refresh();
    RoutineTexts& texts = routines_[static_cast<std::size_t>(owner.routine)];
    return call_text(texts.field_call, texts.field, ",", owner.call).put(out);
}

std::size_t WatchedTexts::most_csv_values() {
    refresh();
    // A comma and a number for each value, and then the surplus that PutCommas may write past the
    // end it returns.
    return values_.size() * (1 + MostWatchedNumberLength) + Commas.size();
}

char* WatchedTexts::put_csv_values(char* out, const StepOwner& owner,
                                   std::span<const Real> sample) {
    refresh();
    if (!owner.owned()) {
        return PutCommas(out, values_.size());
    }
    const RoutineTexts& texts = routines_[static_cast<std::size_t>(owner.routine)];
    return WithValuesOf(sample, [&](auto read) { return put_csv(out, texts, read); });
}

template <typename Read>
char* WatchedTexts::put_csv(char* out, const RoutineTexts& texts, Read read) {
    for (const Column& column : texts.columns) {
        if (column.commas == 1) {
            *out++ = ',';
        } else {
            out = PutCommas(out, column.commas);
        }
        out = put_text(out, column.reader.index, read(column.reader));
    }
    // Fills the columns after the last shown value. With trailing 0 the end does not move, but the
    // surplus bytes are still written.
    return PutCommas(out, texts.trailing);
}

}  // namespace screen::detail
