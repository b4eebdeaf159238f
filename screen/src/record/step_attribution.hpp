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

#include <cstdint>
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
    // The same, with the values that decide read from the globals
    // themselves.
    StepOwner next_from_globals(std::string_view call_name);

  private:
    // A routine's own global, as it was at the step before.
    template <typename Global>
    struct Own {
        const Global* global = nullptr;
        Global previous{};
        std::uint32_t word = 0;  // the routine's bit in changed_
        std::uint64_t bit = 0;
        std::size_t index = 0;  // into the registry's values
    };
    // A routine's input, and its value as the routine's current call began
    // (16-bit globals, most inputs, apart from the rest).
    struct Input16 {
        const std::int16_t* global = nullptr;
        std::uint32_t index = 0;
        std::int16_t began = 0;
    };
    struct Input {
        ValueReader reader;
        Real began = 0;
    };
    struct RoutineState {
        std::vector<Input16> inputs16;
        std::vector<Input> inputs;
        int calls = 0;  // so far
    };

    // Catches up with declarations made since the step before; true when
    // it had to (this is then the first step: nothing to compare with).
    bool prepare() {
        return (prepared_values_ != registry_.values().size() ||
                prepared_routines_ != registry_.routines().size()) &&
               prepare_again();
    }
    bool prepare_again();
    // Marks the routines of the own globals whose values (as now_of reads
    // them) changed since the step before.
    template <typename Global, typename Now>
    void note_changes(std::vector<Own<Global>>& owns, Now now_of);
    // Which routine the step belongs to, once changed_ says whose own
    // globals changed, and which call of it; read16 and read read its
    // inputs. choose_among_changed: the routine (or None) when it is not
    // simply that of the step before.
    int choose_among_changed(std::string_view call_name, bool first);
    template <typename Read16, typename Read>
    StepOwner decide(std::string_view call_name, bool first, Read16 read16, Read read);
    // A bit per routine that draws with the call, by words as changed_:
    // for the same literal as the step before, most steps by far, the
    // answer of that step.
    const std::uint64_t* drawing_with(std::string_view call_name) {
        if (call_name.data() == drawing_call_.data() && call_name.size() == drawing_call_.size()) {
            return drawing_.data();
        }
        return drawing_with_again(call_name);
    }
    const std::uint64_t* drawing_with_again(std::string_view call_name);

    const WatchRegistry& registry_;
    std::size_t prepared_values_ = 0;
    std::size_t prepared_routines_ = 0;
    std::vector<Own<std::int16_t>> own16_;
    std::vector<Own<Real>> own_reals_;
    std::vector<std::uint64_t> changed_;  // a bit per routine whose own globals changed
    // drawing_with's last answer, and the call it was for.
    std::vector<std::uint64_t> drawing_;
    std::string_view drawing_call_;
    std::vector<RoutineState> routines_;
    std::string_view previous_call_;
    StepOwner previous_owner_;
};

}  // namespace screen::detail
