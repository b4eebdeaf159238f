#include "step_attribution.hpp"

#include <algorithm>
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

// The drawing calls name themselves with literals: the same characters at
// the same place are the same name, and only another place is compared.
bool SameName(std::string_view a, std::string_view b) {
    return (a.data() == b.data() && a.size() == b.size()) || a == b;
}

}  // namespace

StepAttribution::StepAttribution(const WatchRegistry& registry) : registry_(registry) {}

int StepAttribution::routine_with_changed_globals(std::string_view call_name,
                                                  std::span<const Real> sample) const {
    if (previous_.size() != sample.size()) {
        return StepOwner::None;  // the first step: nothing to compare with
    }
    const auto changed = [&](const WatchedRoutine& routine) {
        // The globals first: they rule out most routines at most steps. The
        // iterator forms: the browser build's C++ library has no range
        // algorithms.
        return std::any_of(
                   routine.own.begin(), routine.own.end(),
                   [&](std::size_t value) { return !Same(sample[value], previous_[value]); }) &&
               std::any_of(routine.draws_with.begin(), routine.draws_with.end(),
                           [&](std::string_view name) { return SameName(name, call_name); });
    };
    const auto& routines = registry_.routines();
    int found = StepOwner::None;
    for (std::size_t r = 0; r < routines.size(); ++r) {
        if (!changed(routines[r])) {
            continue;
        }
        if (static_cast<int>(r) != previous_owner_.routine) {
            return static_cast<int>(r);
        }
        found = static_cast<int>(r);
    }
    return found;
}

StepOwner StepAttribution::next(std::string_view call_name, std::span<const Real> sample) {
    // Declarations made after the first step count from then on.
    if (calls_.size() != registry_.routines().size()) {
        calls_.resize(registry_.routines().size(), 0);
        call_inputs_.resize(registry_.routines().size());
        compared_.clear();
        for (const auto& declared : registry_.routines()) {
            compared_.insert(compared_.end(), declared.own.begin(), declared.own.end());
        }
    }
    int routine = routine_with_changed_globals(call_name, sample);
    if (routine == StepOwner::None && previous_owner_.owned() &&
        SameName(call_name, previous_call_)) {
        routine = previous_owner_.routine;
    }
    StepOwner owner;
    if (routine != StepOwner::None) {
        const auto index = static_cast<std::size_t>(routine);
        const auto& inputs = registry_.routines()[index].inputs;
        auto& began_with = call_inputs_[index];
        bool same_inputs = began_with.size() == inputs.size();
        for (std::size_t i = 0; same_inputs && i < inputs.size(); ++i) {
            same_inputs = Same(began_with[i], sample[inputs[i]]);
        }
        owner.routine = routine;
        owner.starts_call = previous_owner_.routine != routine || !same_inputs;
        if (owner.starts_call) {
            ++calls_[index];
            began_with.clear();
            for (const std::size_t input : inputs) {
                began_with.push_back(sample[input]);
            }
        }
        owner.call = calls_[index];
    }
    if (previous_.size() == sample.size()) {
        for (const std::size_t value : compared_) {
            previous_[value] = sample[value];
        }
    } else {
        previous_.assign(sample.begin(), sample.end());
    }
    previous_call_ = call_name;
    previous_owner_ = owner;
    return owner;
}

}  // namespace screen::detail
