#include "watched_values.hpp"

#include <cstring>

#include "decimal_digits.hpp"
#include "step_table_csv.hpp"

namespace screen::detail {
namespace {

// The most a routine call's number takes: an int.
constexpr std::size_t MostCallNumberLength = 11;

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

std::string TraceValuesSuffix(const WatchRegistry& registry, const StepOwner& owner,
                              std::span<const Real> sample) {
    WatchedTexts texts(registry);
    std::string suffix(texts.most_trace_values(owner), '\0');
    suffix.resize(static_cast<std::size_t>(texts.put_trace_values(suffix.data(), owner, sample) -
                                           suffix.data()));
    return suffix;
}

void WatchedTexts::prepare() {
    values_.assign(registry_.values().size(), ValueText{});
    routines_.clear();
    for (const auto& routine : registry_.routines()) {
        RoutineTexts texts;
        texts.name = ShortText(" " + std::string(routine.name) + "#");
        texts.field = ShortText(CsvField(routine.name) + ",");
        texts.most_trace_values = texts.name.room() + MostCallNumberLength;
        texts.shows.assign(values_.size(), 0);
        for (const std::size_t index : routine.shown) {
            texts.labels.emplace_back(" " + std::string(registry_.values()[index].name()) + "=");
            texts.most_trace_values += texts.labels.back().room() + MostWatchedNumberLength;
            texts.shows[index] = 1;
        }
        routines_.push_back(std::move(texts));
    }
}

void WatchedTexts::remember(ValueText& text, std::size_t index, Real value) {
    const bool integer = registry_.values()[index].is_integer();
    text.length = static_cast<std::uint8_t>(WriteWatchedNumber(text.chars.data(), value, integer) -
                                            text.chars.data());
    std::memcpy(&text.bits, &value, sizeof text.bits);
    text.known = true;
}

std::size_t WatchedTexts::most_trace_values(const StepOwner& owner) {
    refresh();
    return owner.owned() ? routines_[static_cast<std::size_t>(owner.routine)].most_trace_values : 0;
}

char* WatchedTexts::put_trace_values(char* out, const StepOwner& owner,
                                     std::span<const Real> sample) {
    if (!owner.owned()) {
        return out;
    }
    refresh();
    const auto routine = static_cast<std::size_t>(owner.routine);
    const RoutineTexts& texts = routines_[routine];
    out = texts.name.put(out);
    out = PutInteger(out, owner.call);
    const auto& shown = registry_.routines()[routine].shown;
    for (std::size_t k = 0; k < shown.size(); ++k) {
        out = texts.labels[k].put(out);
        out = put_value(out, shown[k], sample);
    }
    return out;
}

std::size_t WatchedTexts::most_routine_field(const StepOwner& owner) {
    refresh();
    return owner.owned() ? routines_[static_cast<std::size_t>(owner.routine)].field.room() +
                               MostCallNumberLength
                         : 1;
}

char* WatchedTexts::put_routine_field(char* out, const StepOwner& owner) {
    if (!owner.owned()) {
        *out++ = ',';
        return out;
    }
    refresh();
    out = routines_[static_cast<std::size_t>(owner.routine)].field.put(out);
    return PutInteger(out, owner.call);
}

std::size_t WatchedTexts::most_csv_values() {
    refresh();
    return values_.size() * (1 + MostWatchedNumberLength);
}

char* WatchedTexts::put_csv_values(char* out, const StepOwner& owner,
                                   std::span<const Real> sample) {
    refresh();
    if (!owner.owned()) {
        std::memset(out, ',', values_.size());
        return out + values_.size();
    }
    const auto& shows = routines_[static_cast<std::size_t>(owner.routine)].shows;
    for (std::size_t index = 0; index < shows.size(); ++index) {
        *out++ = ',';
        if (shows[index] != 0) {
            out = put_value(out, index, sample);
        }
    }
    return out;
}

}  // namespace screen::detail
