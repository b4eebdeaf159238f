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
                                                  std::span<const Real> sample) {
    if (previous_.size() != sample.size()) {
        previous_.assign(sample.begin(), sample.end());
        return StepOwner::None;  // the first step: nothing to compare with
    }
    const auto& routines = registry_.routines();
    int found = StepOwner::None;
    int other = StepOwner::None;
    for (std::size_t r = 0; r < routines.size(); ++r) {
        // A routine's own globals are no other's: each is compared with the
        // step before and kept for the next in one pass.
        bool changed = false;
        for (const std::size_t value : routines[r].own) {
            changed = changed || !Same(sample[value], previous_[value]);
            previous_[value] = sample[value];
        }
        // The iterator form: the browser build's C++ library has no range
        // algorithms.
        const auto& names = routines[r].draws_with;
        if (!changed || std::none_of(names.begin(), names.end(), [&](std::string_view name) {
                return SameName(name, call_name);
            })) {
            continue;
        }
        if (static_cast<int>(r) == previous_owner_.routine) {
            found = static_cast<int>(r);
        } else if (other == StepOwner::None) {
            other = static_cast<int>(r);
        }
    }
    return other != StepOwner::None ? other : found;
}

StepOwner StepAttribution::next(std::string_view call_name, std::span<const Real> sample) {
    // Declarations made after the first step count from then on.
    if (calls_.size() != registry_.routines().size()) {
        calls_.resize(registry_.routines().size(), 0);
        call_inputs_.resize(registry_.routines().size());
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
    previous_call_ = call_name;
    previous_owner_ = owner;
    return owner;
}

}  // namespace screen::detail
