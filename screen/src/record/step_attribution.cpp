/*
 * Decides for each drawing step which watched routine made it and in which of its calls, by
 * comparing values with those seen earlier. next and next_from_globals differ only in where the
 * values are read: both call prepare, then mark the changed routines in changed_, a bit per
 * routine, then let decide pick the owner. decide clears the bits and remembers the call's name
 * and the owner, so steps must come in order, each once. A routine's index in the registry is also
 * its bit and its place in routines_.
 */
#include "step_attribution.hpp"

#include <algorithm>
#include <bit>
#include <cstdint>
#include <cstring>

namespace screen::detail {
namespace {

// Bit for bit: a NaN left in a global is not a change at every step.
// (memcpy, not std::bit_cast, which the browser build's C++ library lacks.)
bool Same(Real a, Real b) {
    static_assert(sizeof(Real) == sizeof(std::uint64_t));
    std::uint64_t a_bits = 0;
    std::uint64_t b_bits = 0;
    std::memcpy(&a_bits, &a, sizeof a);
    std::memcpy(&b_bits, &b, sizeof b);
    return a_bits == b_bits;
}

bool Differ(std::int16_t a, std::int16_t b) {
    return a != b;
}

bool Differ(Real a, Real b) {
    return !Same(a, b);
}

// The drawing calls name themselves with literals: the same characters at
// the same place are the same name, and only another place is compared.
bool SameName(std::string_view a, std::string_view b) {
    return (a.data() == b.data() && a.size() == b.size()) || a == b;
}

}  // namespace

StepAttribution::StepAttribution(const WatchRegistry& registry) : registry_(registry) {}

bool StepAttribution::prepare_again() {
    const auto& values = registry_.values();
    const auto& routines = registry_.routines();
    prepared_values_ = values.size();
    prepared_routines_ = routines.size();
    own16_.clear();
    own_reals_.clear();
    // One word for 64 routines, rounded up: 65 routines give (65 + 63) / 64 = 2 words.
    changed_.assign((routines.size() + 63) / 64, 0);
    drawing_.assign(changed_.size(), 0);
    // Forgets which call the mask was made for, so that drawing_with works it out for the new
    // routines.
    drawing_call_ = {};
    // resize leaves the call counts of the routines already there, so their numbering goes on; the
    // input lists are built anew.
    routines_.resize(routines.size());
    for (std::size_t r = 0; r < routines.size(); ++r) {
        const auto word = static_cast<std::uint32_t>(r / 64);
        const std::uint64_t bit = std::uint64_t{1} << (r % 64);
        for (const std::size_t value : routines[r].own) {
            const ValueReader reader = registry_.reader(value);
            if (reader.global16 != nullptr) {
                // previous starts as the value now, so a global counts as changed only when it
                // moves after this point.
                own16_.push_back({.global = reader.global16,
                                  .previous = *reader.global16,
                                  .word = word,
                                  .bit = bit,
                                  .index = value});
            } else if (reader.real != nullptr) {
                own_reals_.push_back({.global = reader.real,
                                      .previous = *reader.real,
                                      .word = word,
                                      .bit = bit,
                                      .index = value});
            }
        }
        auto& state = routines_[r];
        state.inputs16.clear();
        state.inputs.clear();
        for (const std::size_t value : routines[r].inputs) {
            const ValueReader reader = registry_.reader(value);
            if (reader.global16 != nullptr) {
                state.inputs16.push_back(
                    {.global = reader.global16, .index = static_cast<std::uint32_t>(value)});
            } else {
                state.inputs.push_back({.reader = reader});
            }
        }
    }
    return true;
}

// Fills the mask for a call: routine 70, for one, is bit 6 of word 1. The result points into
// drawing_, which the next other call name overwrites.
const std::uint64_t* StepAttribution::drawing_with_again(std::string_view call_name) {
    drawing_call_ = call_name;
    std::fill(drawing_.begin(), drawing_.end(), 0);
    const auto& routines = registry_.routines();
    for (std::size_t r = 0; r < routines.size(); ++r) {
        // The iterator form: the browser build's C++ library has no range
        // algorithms.
        const auto& names = routines[r].draws_with;
        if (std::any_of(names.begin(), names.end(),
                        [&](std::string_view name) { return SameName(name, call_name); })) {
            drawing_[r / 64] |= std::uint64_t{1} << (r % 64);
        }
    }
    return drawing_.data();
}

// Example: the step before was routine 0's, and routines 0 and 2 both changed and draw with this
// call. candidates is 101 in binary, others is 100, and countr_zero gives 2, so routine 2 takes
// the step. Had routine 0 alone changed, others would be 0 and routine 0 would go on, even under
// another call name.
int StepAttribution::choose_among_changed(std::string_view call_name, bool first) {
    const std::uint64_t* const drawing = drawing_with(call_name);
    // Of the routines that draw with the call and whose own globals
    // changed, one other than that of the step before wins, the first
    // declared among them; else that of the step before.
    const auto previous_word = static_cast<std::size_t>(previous_owner_.routine) / 64;
    int routine = StepOwner::None;
    bool previous_changed = false;
    for (std::size_t word = 0; word < changed_.size(); ++word) {
        // On the first step nothing is known to have changed, so only a repeated call name can
        // give it an owner.
        const std::uint64_t candidates = first ? 0 : changed_[word] & drawing[word];
        // Each word is cleared, even once the routine is found: a change left marked would count
        // again at the next step.
        changed_[word] = 0;
        if (routine != StepOwner::None || candidates == 0) {
            continue;
        }
        const std::uint64_t previous =
            previous_owner_.owned() && word == previous_word
                ? std::uint64_t{1} << (static_cast<unsigned>(previous_owner_.routine) % 64)
                : 0;
        if (const std::uint64_t others = candidates & ~previous; others != 0) {
            routine = static_cast<int>(64 * word) + std::countr_zero(others);
        } else {
            previous_changed = true;
        }
    }
    if (routine == StepOwner::None && previous_owner_.owned() &&
        (previous_changed || SameName(call_name, previous_call_))) {
        routine = previous_owner_.routine;
    }
    return routine;
}

template <typename Read16, typename Read>
StepOwner StepAttribution::decide(std::string_view call_name, bool first, Read16 read16,
                                  Read read) {
    int routine = StepOwner::None;
    // Most steps: the routine of the step before goes on, with the same
    // call (the same literal), and no other routine's own globals changed.
    if (changed_.size() == 1 && previous_owner_.owned() && !first &&
        call_name.data() == previous_call_.data() && call_name.size() == previous_call_.size())
        [[likely]] {
        // One word means at most 64 routines, so the shift stays in range. The outcome is that of
        // choose_among_changed: under the same call name the previous routine keeps the step
        // unless another one changed.
        const std::uint64_t others =
            changed_[0] & drawing_with(call_name)[0] &
            ~(std::uint64_t{1} << static_cast<unsigned>(previous_owner_.routine));
        changed_[0] = 0;
        routine = others == 0 ? previous_owner_.routine : std::countr_zero(others);
    } else {
        routine = choose_among_changed(call_name, first);
    }
    StepOwner owner;
    if (routine != StepOwner::None) {
        const auto index = static_cast<std::size_t>(routine);
        RoutineState& state = routines_[index];
        owner.routine = routine;
        // A step without an owner in between also ends the call: its routine is None, so the next
        // owned step starts a new one.
        owner.starts_call = previous_owner_.routine != routine;
        if (!owner.starts_call) {
            // Compared with the values at the call's start, not at the step before. With inputs
            // (10, 20), then (10, 20), then (10, 21), the first two steps share call 1 and the
            // third starts call 2.
            bool differ = false;
            for (const Input16& input : state.inputs16) {
                differ |= read16(input) != input.began;
            }
            for (const Input& input : state.inputs) {
                differ |= !Same(read(input.reader), input.began);
            }
            owner.starts_call = differ;
        }
        if (owner.starts_call) [[unlikely]] {
            ++state.calls;
            for (auto& input : state.inputs16) {
                input.began = read16(input);
            }
            for (auto& input : state.inputs) {
                input.began = read(input.reader);
            }
        }
        owner.call = state.calls;
    }
    previous_call_ = call_name;
    previous_owner_ = owner;
    return owner;
}

// Each own global's routine is marked changed when it differs from the
// step before (at most steps one or two of them do).
template <typename Global, typename Now>
void StepAttribution::note_changes(std::vector<Own<Global>>& owns, Now now_of) {
    // previous follows the global at each change, so a value that moves once marks one step only.
    for (auto& own : owns) {
        const Global now = now_of(own);
        if (Differ(now, own.previous)) [[unlikely]] {
            own.previous = now;
            changed_[own.word] |= own.bit;
        }
    }
}

StepOwner StepAttribution::next(std::string_view call_name, std::span<const Real> sample) {
    const bool first = prepare();
    note_changes(own16_, [&](const Own<std::int16_t>& own) {
        return static_cast<std::int16_t>(sample[own.index]);
    });
    note_changes(own_reals_, [&](const Own<Real>& own) { return sample[own.index]; });
    return decide(
        call_name, first,
        [&](const Input16& input) { return static_cast<std::int16_t>(sample[input.index]); },
        [&](const ValueReader& input) { return sample[input.index]; });
}

StepOwner StepAttribution::next_from_globals(std::string_view call_name) {
    // The globals are read during this call, so it has to come before the program changes them
    // again.
    const bool first = prepare();
    note_changes(own16_, [](const Own<std::int16_t>& own) { return *own.global; });
    note_changes(own_reals_, [](const Own<Real>& own) { return *own.global; });
    return decide(
        call_name, first, [](const Input16& input) { return *input.global; },
        [](const ValueReader& input) { return input.read(); });
}

}  // namespace screen::detail
