#pragma once

// One routine run by itself, as an exercise runs it: its globals stored,
// the routine called, and each of its PutPixel calls seen in order with the
// routine's watched values as they are at that call. Nothing is drawn; no
// graphics mode is needed.

#include <cstddef>
#include <span>
#include <vector>

#include "plotted_pixel.hpp"
#include "routine_catalogue.hpp"

namespace screen::detail {

class CallSink {
  public:
    CallSink() = default;
    CallSink(const CallSink&) = delete;
    CallSink& operator=(const CallSink&) = delete;
    CallSink(CallSink&&) = delete;
    CallSink& operator=(CallSink&&) = delete;
    virtual ~CallSink() = default;

    // One PutPixel call, with the routine's step values (in the order of
    // KnownRoutine::step_value) as the call finds them.
    virtual void plotted(const PlottedPixel& pixel, std::span<const Real> step_values) = 0;
};

// Calls the routine on the globals as they are stored now; what it throws
// goes to the caller.
void RunRoutine(const KnownRoutine& routine, CallSink& sink);

// A whole run kept: the reference an exercise compares a student's run
// with, step by step.
struct RecordedRun {
    std::vector<PlottedPixel> calls;
    std::size_t values_per_call = 0;
    std::vector<Real> values;  // values_per_call of them for each call, in order
    std::vector<Real> left;    // the globals on return (KnownRoutine::read)
    bool over_limit = false;   // it made more calls than it was allowed

    [[nodiscard]] std::span<const Real> values_at(std::size_t call) const {
        return std::span<const Real>(values).subspan(call * values_per_call, values_per_call);
    }
};

enum class KeepValues : std::uint8_t { No, Yes };

// Stores globals, runs the routine and keeps its calls, at most call_limit
// of them: past that the run stops there, over_limit set.
RecordedRun RecordRun(const KnownRoutine& routine, std::span<const Real> globals,
                      std::size_t call_limit, KeepValues keep);

}  // namespace screen::detail
