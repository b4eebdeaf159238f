#pragma once

// A terminal Ctrl+C (SIGINT) while the window waits for a key.
//
// SDL's event wait does not return on a signal, so the window waits on its
// X connection itself and lets SIGINT interrupt that wait. SDL is told to
// leave signals alone; if nobody else handles SIGINT, InterruptGuard does,
// for as long as the window is open.

namespace screen::detail {

class InterruptGuard {
  public:
    InterruptGuard();
    ~InterruptGuard();
    InterruptGuard(const InterruptGuard&) = delete;
    InterruptGuard& operator=(const InterruptGuard&) = delete;
    InterruptGuard(InterruptGuard&&) = delete;
    InterruptGuard& operator=(InterruptGuard&&) = delete;

  private:
    bool installed_ = false;
};

// True once a SIGINT caught by InterruptGuard's handler has arrived.
[[nodiscard]] bool InterruptArrived();

// Blocks, using no CPU, until fd is readable or a signal arrives; returns
// at once if stop() is already true. stop() is asked with SIGINT held back,
// so a SIGINT just before the wait cannot be missed.
void WaitReadable(int fd, bool (*stop)());

}  // namespace screen::detail
