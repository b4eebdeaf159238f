#pragma once

// The watched values of one step as text, for the trace and the table.

#include <array>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "short_text.hpp"
#include "shortest_real.hpp"
#include "step_attribution.hpp"
#include "watch_registry.hpp"

namespace screen::detail {

// A 16-bit value in decimal; a Real in the shortest form that reads back
// as the same double (0.2, -22.5, 3.3333333333333335).
inline constexpr std::size_t MostWatchedNumberLength = MostRealTextLength;
std::string FormatWatchedNumber(Real value, bool integer);
// The same, written from out on, which must have room for
// MostWatchedNumberLength bytes; returns its end.
char* WriteWatchedNumber(char* out, Real value, bool integer);

// What RASTERLAB_TRACE_VARS=1 appends to the trace line of a step that
// belongs to a routine call: " Routine#call name=value name=value …", the
// routine's inputs and then its working values. Names and values hold no
// blank, so the line still reads as the call, then the routine call, then
// one name=value per blank. Empty for a step of no routine.
std::string TraceValuesSuffix(const WatchRegistry& registry, const StepOwner& owner,
                              std::span<const Real> sample);

// The texts of the steps' values as a run writes them at every step: each
// routine's labels worked out once, and each value's text once for as long
// as it keeps its value (a call's inputs keep theirs for the whole call).
// Everything is written from a given place on with copies of a fixed size,
// which may write past the end they return, within the room they ask for.
// The values are those of a sample (in the order of the registry's
// values), or, given an empty one, read from the globals as they are now.
class WatchedTexts {
  public:
    explicit WatchedTexts(const WatchRegistry& registry) : registry_(registry) {}
    [[nodiscard]] const WatchRegistry& registry() const { return registry_; }

    // TraceValuesSuffix, and the room it needs.
    [[nodiscard]] std::size_t most_trace_values(const StepOwner& owner);
    char* put_trace_values(char* out, const StepOwner& owner, std::span<const Real> sample);

    // The table's routine and routine_call fields, "StepLine,2" (empty for
    // a step of no routine: ","), and the room they need.
    [[nodiscard]] std::size_t most_routine_field(const StepOwner& owner);
    char* put_routine_field(char* out, const StepOwner& owner);

    // A row's step number: the text of the number before with its last
    // digits counted on, as a run numbers its steps one after another;
    // written afresh for any other number.
    char* put_step_number(char* out, long long number) {
        if (number <= 0 || number != step_number_ + 1 || !count_on(step_text_)) [[unlikely]] {
            remake_step_text(number);
        }
        step_number_ = number;
        std::memcpy(out, step_text_.chars.data(), step_text_.chars.size());
        return out + step_text_.length;
    }

    // Whether the table has a move column (WatchRegistry::has_walk).
    [[nodiscard]] bool has_walk() {
        refresh();
        return has_walk_;
    }

    // ",value" for every watched value in the order of the registry's
    // values, those of owner's routine filled in, and the room it needs.
    [[nodiscard]] std::size_t most_csv_values();
    char* put_csv_values(char* out, const StepOwner& owner, std::span<const Real> sample);

  private:
    struct ValueText {
        std::uint64_t bits = 0;
        bool known = false;
        std::uint8_t length = 0;
        std::array<char, MostWatchedNumberLength> chars{};
    };
    // A shown value among the table's columns: the commas before it, which
    // end the columns since the value before (1 when it is next to it).
    struct Column {
        std::size_t commas = 0;
        ValueReader reader;
    };
    // A text that holds a routine call's number ("StepLine,2"), made again
    // only when another call begins.
    struct CallText {
        int call = -1;
        ShortText text;
    };
    // A shown value on the trace line, after its label (" StepX=").
    struct Labelled {
        ShortText label;
        ValueReader reader;
    };
    struct RoutineTexts {
        std::string trace_name;          // " StepLine"
        std::string field;               // "StepLine" as a CSV field
        std::vector<Labelled> labelled;  // its shown values, in the order shown
        std::size_t most_trace_values = 0;
        std::vector<Column> columns;  // its shown values in the table's order
        std::uint32_t trailing = 0;   // the commas after the last of them
        CallText trace_call;          // " StepLine#2"
        CallText field_call;          // "StepLine,2"
    };

    void remember(ValueText& text, std::size_t index, Real value);
    // Adds one to the number of digits text holds; false when that takes
    // another digit, which it leaves for a new text.
    static bool count_on(ValueText& text) {
        for (std::size_t digit = text.length; digit-- > 0;) {
            char& c = text.chars[digit];
            if (c != '9') {
                ++c;
                return true;
            }
            c = '0';
        }
        return false;
    }
    void remake_step_text(long long number);
    char* put_text(char* out, std::size_t index, Real value) {
        ValueText& text = values_[index];
        std::uint64_t bits = 0;
        std::memcpy(&bits, &value, sizeof bits);
        if (!text.known || text.bits != bits) [[unlikely]] {
            remember(text, index, value);
        }
        std::memcpy(out, text.chars.data(), text.chars.size());
        return out + text.length;
    }
    // put_csv_values and put_trace_values with the values read by read.
    template <typename Read>
    char* put_csv(char* out, const RoutineTexts& texts, Read read);
    template <typename Read>
    char* put_trace(char* out, const RoutineTexts& texts, Read read);
    // The text is made again only when another call begins.
    static const ShortText& call_text(CallText& text, std::string_view before,
                                      std::string_view between, int call) {
        if (text.call != call) [[unlikely]] {
            remake_call_text(text, before, between, call);
        }
        return text.text;
    }
    static void remake_call_text(CallText& text, std::string_view before, std::string_view between,
                                 int call);

    // Catches up with declarations made since the last step.
    void refresh() {
        if (routines_.size() != registry_.routines().size()) {
            prepare();
        }
    }
    void prepare();

    const WatchRegistry& registry_;
    std::vector<ValueText> values_;
    std::vector<RoutineTexts> routines_;
    bool has_walk_ = false;
    // The last row's step number and its text (a ValueText's room holds
    // any long long).
    long long step_number_ = -2;
    ValueText step_text_;
};

}  // namespace screen::detail
