#pragma once

// Which routine call a drawing step belongs to, found from the watched
// values alone, without any help from the routines:
//
// - A step belongs to a routine that draws with the step's call and one of
//   whose own working globals (see WatchedRoutine::own) changed since the
//   step before. When several did, a routine other than that of the step
//   before wins, the first declared among them: a routine may leave its
//   globals changed after its last step (ParamCircle's Angle, the DDA's
//   point), and the next routine's first step then sees both changed.
// - A step that changes no routine's own globals belongs to the routine of
//   the step before if it is the same kind of call (the second, third and
//   fourth PutPixel of Plot4); otherwise to no routine (axes, captions).
// - A step starts a new call of its routine when the step before belonged
//   to something else, or when the routine's inputs differ from those its
//   current call began with. Two calls in a row with the same inputs are
//   therefore seen as one, and a call that draws nothing is not seen.

#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "watch_registry.hpp"

namespace screen::detail {

struct StepOwner {
    static constexpr int None = -1;
    int routine = None;  // index into WatchRegistry::routines()
    int call = 0;        // 1, 2, … counted per routine
    bool starts_call = false;

    [[nodiscard]] bool owned() const { return routine != None; }
};

class StepAttribution {
  public:
    explicit StepAttribution(const WatchRegistry& registry);

    [[nodiscard]] const WatchRegistry& registry() const { return registry_; }

    // The next step: its call's name (PutPixel, Line, …, which lives as
    // long as the program, as the drawing calls' literals do) and every
    // watched value as the step begins, in the order of the registry's
    // values (those worked out from the globals may be left out: they
    // decide nothing).
    StepOwner next(std::string_view call_name, std::span<const Real> sample);

  private:
    // Also keeps the routines' own globals as they are now, for the next.
    [[nodiscard]] int routine_with_changed_globals(std::string_view call_name,
                                                   std::span<const Real> sample);

    const WatchRegistry& registry_;
    std::vector<Real> previous_;  // of the step before: its routines' own globals
    std::string_view previous_call_;
    StepOwner previous_owner_;
    std::vector<int> calls_;                      // per routine, so far
    std::vector<std::vector<Real>> call_inputs_;  // per routine, as its current call began
};

}  // namespace screen::detail
