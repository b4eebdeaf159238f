#pragma once

// The routines a program declared with screen::watch::Declaration, with
// each watched value listed once however many routines declare it.

#include <cstddef>
#include <optional>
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
    std::optional<Colour> colour;
    void (*run)() = nullptr;
    std::vector<std::string_view> draws_with;
};

class WatchRegistry {
  public:
    void add(const std::vector<watch::Routine>& routines);

    [[nodiscard]] bool empty() const { return routines_.empty(); }
    [[nodiscard]] const std::vector<watch::Value>& values() const { return values_; }
    [[nodiscard]] const std::vector<WatchedRoutine>& routines() const { return routines_; }

    // Every watched value as it is now, in the order of values().
    void sample(std::vector<Real>& into) const;

  private:
    std::size_t index_of(const watch::Value& value);
    void find_own_values();

    std::vector<watch::Value> values_;
    std::vector<WatchedRoutine> routines_;
};

// The program's declarations.
WatchRegistry& DeclaredWatches();

}  // namespace screen::detail
