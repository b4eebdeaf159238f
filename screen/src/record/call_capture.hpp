#pragma once

// Drawing outside graphics mode, handed to a capture: an exercise runs one
// routine by itself, with no screen, and sees its PutPixel calls in order.
// Without a capture a drawing call outside graphics mode ends the program
// ("Graphics not initialized"), as it always has.

#include <cstdint>

#include "step_site.hpp"

namespace screen::detail {

class CallCapture {
  public:
    CallCapture() = default;
    CallCapture(const CallCapture&) = delete;
    CallCapture& operator=(const CallCapture&) = delete;
    CallCapture(CallCapture&&) = delete;
    CallCapture& operator=(CallCapture&&) = delete;
    virtual ~CallCapture() = default;

    // PutPixel(x, y, colour) as it was called: nothing is drawn.
    virtual void put_pixel(std::int16_t x, std::int16_t y, std::uint8_t colour) = 0;
    // The same with the lines it was called at (the PutPixel's, and the
    // routine's line that called its helper, if one said).
    virtual void put_pixel_at(std::int16_t x, std::int16_t y, std::uint8_t colour,
                              const StepSite& /*site*/) {
        put_pixel(x, y, colour);
    }
};

// The capture in force, or nullptr.
[[nodiscard]] CallCapture* ActiveCapture();

// Hands the drawing calls to capture for as long as the object lives.
class CapturingCalls {
  public:
    explicit CapturingCalls(CallCapture& capture);
    CapturingCalls(const CapturingCalls&) = delete;
    CapturingCalls& operator=(const CapturingCalls&) = delete;
    CapturingCalls(CapturingCalls&&) = delete;
    CapturingCalls& operator=(CapturingCalls&&) = delete;
    ~CapturingCalls();

  private:
    CallCapture* previous_;
};

}  // namespace screen::detail
