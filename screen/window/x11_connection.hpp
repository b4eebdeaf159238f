#pragma once

struct SDL_Window;

namespace screen::detail {

// The file descriptor of the X server connection the window's events come
// in on; -1 when the window is not an X11 window.
int X11ConnectionFd(SDL_Window* window);

}  // namespace screen::detail
