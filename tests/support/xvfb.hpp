#pragma once

// A virtual X server for tests of the real window, and the few things the
// tests do to windows on it.

#include <sys/types.h>

#include <optional>
#include <string>

namespace testsupport {

class Xvfb {
  public:
    // Starts Xvfb on a free display with one screen of this size; check
    // running() after.
    Xvfb(int width, int height);
    ~Xvfb();
    Xvfb(const Xvfb&) = delete;
    Xvfb& operator=(const Xvfb&) = delete;
    Xvfb(Xvfb&&) = delete;
    Xvfb& operator=(Xvfb&&) = delete;

    [[nodiscard]] bool running() const { return !display_.empty(); }
    // ":N", for DISPLAY.
    [[nodiscard]] const std::string& display() const { return display_; }

    // False when Xvfb is not installed here.
    static bool installed();

  private:
    pid_t pid_ = -1;
    std::string display_;
};

// Asks the window to close, as a window manager's close button does.
bool RequestWindowClose(const std::string& display, unsigned long window);

}  // namespace testsupport
