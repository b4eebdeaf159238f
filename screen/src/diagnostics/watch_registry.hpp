#pragma once

// The routines a program declared with screen::watch::Declaration, with
// each watched value listed once however many routines declare it.

#include <cstddef>
#include <string_view>
#include <vector>

#include "screen/watch.hpp"

namespace screen::detail {

using watch::Real;

struct WatchedRoutine {
    std::string_view name;
    std::vector<std::size_t> inputs;  // indices into WatchRegistry::values()
    std::vector<std::size_t> working;
    // Working globals no other routine declares, as input or working
    // value: a change of one of them marks a step of this routine.
    std::vector<std::size_t> own;
    watch::IdealShape ideal;
    std::vector<std::string_view> draws_with;

    // Worked out once from the above, for the text of every step: its
    // inputs, then its working values, as a step shows them;
    std::vector<std::size_t> shown;
    // and its working values worked out from the globals (no routine's
    // input), which only its own steps need.
    std::vector<std::size_t> derived;
};

class WatchRegistry {
  public:
    void add(const std::vector<watch::Routine>& routines);

    [[nodiscard]] bool empty() const { return routines_.empty(); }
    [[nodiscard]] const std::vector<watch::Value>& values() const { return values_; }
    [[nodiscard]] const std::vector<WatchedRoutine>& routines() const { return routines_; }

    // Every watched value as it is now, in the order of values().
    void sample(std::vector<Real>& into) const;
    // The same, but for the values worked out from the globals that are no
    // routine's input, which decide nothing about the steps: each costs a
    // call, so they are read only for a step whose routine's values are
    // shown (sample_derived).
    void sample_globals(std::vector<Real>& into) const;
    void sample_derived(const WatchedRoutine& routine, std::vector<Real>& into) const;

  private:
    std::size_t index_of(const watch::Value& value);
    void prepare_routines();

    std::vector<watch::Value> values_;
    std::vector<WatchedRoutine> routines_;
    std::vector<std::size_t> eager_;  // the values sample_globals reads
};

// The program's declarations.
WatchRegistry& DeclaredWatches();

}  // namespace screen::detail
