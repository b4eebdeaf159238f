#pragma once

// The watched values of one step as text, for the trace and the table.

#include <span>
#include <string>
#include <string_view>

#include "step_attribution.hpp"
#include "watch_registry.hpp"

namespace screen::detail {

// A 16-bit value in decimal; a Real in the shortest form that reads back
// as the same double (0.2, -22.5, 3.3333333333333335).
std::string FormatWatchedNumber(Real value, bool integer);

// value, finite, in the form std::to_chars writes its shortest text (fixed
// or scientific, whichever is shorter, fixed on a tie), laid out from its
// shortest digits in scientific form ("-2.25e+1" or "-2.25e+01"). The
// browser build's C++ library has no floating-point to_chars; its
// JavaScript has the shortest digits.
std::string ShortestFromScientific(Real value, std::string_view scientific);

// What RASTERLAB_TRACE_VARS=1 appends to the trace line of a step that
// belongs to a routine call: " Routine#call name=value name=value …", the
// routine's inputs and then its working values. Names and values hold no
// blank, so the line still reads as the call, then the routine call, then
// one name=value per blank. Empty for a step of no routine.
std::string TraceValuesSuffix(const WatchRegistry& registry, const StepOwner& owner,
                              std::span<const Real> sample);

}  // namespace screen::detail
