#pragma once

#include <string_view>

struct SDL_Window;

namespace screen::detail {

// The exit code of a program whose display went away under it: the X
// server ended, or the window's client was killed.
inline constexpr int DisplayLostExitCode = 254;

// The file descriptor of the X server connection the window's events come
// in on; -1 when the window is not an X11 window.
int X11ConnectionFd(SDL_Window* window);

// From now on, losing the X connection ends the program at once: one line
// on standard error naming the program, exit code DisplayLostExitCode.
// Nothing is torn down through the dead connection, which would wait for
// ever; handlers registered with std::at_quick_exit still run.
void EndWithTheX11Connection(std::string_view program_name);

// Whether a window manager runs on the window's X display (one that says
// so, as EWMH asks, on the root window). Without one nothing makes a window
// fullscreen but the window itself. True where the window is not an X11 one.
bool WindowManagerRunning(SDL_Window* window);

}  // namespace screen::detail
