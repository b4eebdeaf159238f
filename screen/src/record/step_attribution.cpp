#include "step_attribution.hpp"

#include <algorithm>
#include <bit>
#include <cstdint>
#include <cstring>
#include <variant>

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
    changed_.assign((routines.size() + 63) / 64, 0);
    routines_.resize(routines.size());
    for (std::size_t r = 0; r < routines.size(); ++r) {
        const auto word = static_cast<std::uint32_t>(r / 64);
        const std::uint64_t bit = std::uint64_t{1} << (r % 64);
        for (const std::size_t value : routines[r].own) {
            const auto& source = values[value].source();
            if (const auto* const* global16 = std::get_if<std::int16_t*>(&source)) {
                own16_.push_back({.global = *global16,
                                  .index = value,
                                  .previous = **global16,
                                  .word = word,
                                  .bit = bit});
            } else if (const auto* const* real = std::get_if<Real*>(&source)) {
                own_reals_.push_back({.global = *real,
                                      .index = value,
                                      .previous = **real,
                                      .word = word,
                                      .bit = bit});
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

template <typename Global>
void StepAttribution::note(Own<Global>& own, Global now) {
    own.previous = now;
    changed_[own.word] |= own.bit;
}

bool StepAttribution::draws_with(std::size_t routine, std::string_view call_name) const {
    // The iterator form: the browser build's C++ library has no range
    // algorithms.
    const auto& names = registry_.routines()[routine].draws_with;
    return std::any_of(names.begin(), names.end(),
                       [&](std::string_view name) { return SameName(name, call_name); });
}

template <typename Read16, typename Read>
StepOwner StepAttribution::decide(std::string_view call_name, bool first, Read16 read16,
                                  Read read) {
    int routine = StepOwner::None;
    int found = StepOwner::None;
    // When several routines' own globals changed, one other than that of
    // the step before wins, the first declared among them.
    std::size_t first_of_word = 0;
    for (std::uint64_t& word : changed_) {
        std::uint64_t bits = first ? 0 : word;
        word = 0;
        for (; bits != 0 && routine == StepOwner::None; bits &= bits - 1) {
            const std::size_t r = first_of_word + static_cast<std::size_t>(std::countr_zero(bits));
            if (!draws_with(r, call_name)) {
                continue;
            }
            if (static_cast<int>(r) != previous_owner_.routine) {
                routine = static_cast<int>(r);
            } else {
                found = static_cast<int>(r);
            }
        }
        first_of_word += 64;
    }
    if (routine == StepOwner::None) {
        routine = found;
    }
    if (routine == StepOwner::None && previous_owner_.owned() &&
        SameName(call_name, previous_call_)) {
        routine = previous_owner_.routine;
    }
    StepOwner owner;
    if (routine != StepOwner::None) {
        const auto index = static_cast<std::size_t>(routine);
        RoutineState& state = routines_[index];
        owner.routine = routine;
        owner.starts_call = previous_owner_.routine != routine;
        for (const Input16& input : state.inputs16) {
            if (owner.starts_call) {
                break;
            }
            owner.starts_call = read16(input) != input.began;
        }
        for (const Input& input : state.inputs) {
            if (owner.starts_call) {
                break;
            }
            owner.starts_call = !Same(read(input.reader), input.began);
        }
        if (owner.starts_call) {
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

StepOwner StepAttribution::next(std::string_view call_name, std::span<const Real> sample) {
    const bool first = prepare();
    for (auto& own : own16_) {
        const auto now = static_cast<std::int16_t>(sample[own.index]);
        if (now != own.previous) {
            note(own, now);
        }
    }
    for (auto& own : own_reals_) {
        const Real now = sample[own.index];
        if (!Same(now, own.previous)) {
            note(own, now);
        }
    }
    return decide(
        call_name, first,
        [&](const Input16& input) { return static_cast<std::int16_t>(sample[input.index]); },
        [&](const ValueReader& input) { return sample[input.index]; });
}

StepOwner StepAttribution::next_from_globals(std::string_view call_name) {
    const bool first = prepare();
    for (auto& own : own16_) {
        const std::int16_t now = *own.global;
        if (now != own.previous) [[unlikely]] {
            note(own, now);
        }
    }
    for (auto& own : own_reals_) {
        const Real now = *own.global;
        if (!Same(now, own.previous)) [[unlikely]] {
            note(own, now);
        }
    }
    return decide(
        call_name, first, [](const Input16& input) { return *input.global; },
        [](const ValueReader& input) { return input.read(); });
}

}  // namespace screen::detail
