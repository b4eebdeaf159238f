/*
 * One global pointer holds the current capture, and nested scopes save and restore it.
 */
#include "call_capture.hpp"

namespace screen::detail {
namespace {

CallCapture* active_capture =
    nullptr;  // NOLINT(cppcoreguidelines-avoid-non-const-global-variables)

}  // namespace

CallCapture* ActiveCapture() {
    return active_capture;
}

CapturingCalls::CapturingCalls(CallCapture& capture) : previous_(active_capture) {
    active_capture = &capture;
}

CapturingCalls::~CapturingCalls() {
    // Scopes must end in reverse order of creation, or this reinstates a stale capture.
    active_capture = previous_;
}

}  // namespace screen::detail
