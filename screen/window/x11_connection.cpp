#include "x11_connection.hpp"

#include <SDL_syswm.h>
#if defined(SDL_VIDEO_DRIVER_X11)
#include <X11/Xatom.h>
#endif

#include <algorithm>
#include <array>
#include <cstdio>
#include <cstdlib>

namespace screen::detail {

#if defined(SDL_VIDEO_DRIVER_X11)
namespace {

// Read by the handler, which can be called from any Xlib call.
std::array<char, 64> lost_program{};  // NOLINT(cppcoreguidelines-avoid-non-const-global-variables)

// Xlib's own handler calls exit(): the teardown that follows (SDL's window
// and renderer) talks to the dead server and waits for ever. Only what
// needs no server happens here: the C library's buffers (the trace) go out,
// and quick_exit runs the terminal's restoration and nothing else.
extern "C" int EndOnConnectionLoss(Display* display) {
    static_cast<void>(std::fflush(nullptr));
    const char* name = display != nullptr ? DisplayString(display) : nullptr;  // NOLINT: macro
    static_cast<void>(std::fprintf(stderr, "%s: lost the connection to the display %s\n",
                                   lost_program.data(), name != nullptr ? name : ""));
    std::quick_exit(DisplayLostExitCode);
}

}  // namespace
#endif

int X11ConnectionFd(SDL_Window* window) {
#if defined(SDL_VIDEO_DRIVER_X11)
    SDL_SysWMinfo info;
    SDL_VERSION(&info.version);
    if (SDL_GetWindowWMInfo(window, &info) == SDL_TRUE && info.subsystem == SDL_SYSWM_X11) {
        return ConnectionNumber(info.info.x11.display);  // NOLINT: Xlib's accessor macro
    }
#else
    (void)window;
#endif
    return -1;
}

bool WindowManagerRunning(SDL_Window* window) {
#if defined(SDL_VIDEO_DRIVER_X11)
    SDL_SysWMinfo info;
    SDL_VERSION(&info.version);
    if (SDL_GetWindowWMInfo(window, &info) != SDL_TRUE || info.subsystem != SDL_SYSWM_X11) {
        return true;
    }
    Display* display = info.info.x11.display;
    const Atom check = XInternAtom(display, "_NET_SUPPORTING_WM_CHECK", True);
    if (check == None) {
        return false;
    }
    Atom type = None;
    int format = 0;
    unsigned long items = 0;
    unsigned long left = 0;
    unsigned char* data = nullptr;
    const int got =
        XGetWindowProperty(display, DefaultRootWindow(display),  // NOLINT: macro
                           check, 0, 1, False, XA_WINDOW, &type, &format, &items, &left, &data);
    const bool running = got == Success && type == XA_WINDOW && items == 1;
    if (data != nullptr) {
        XFree(data);
    }
    return running;
#else
    (void)window;
    return true;
#endif
}

void EndWithTheX11Connection(std::string_view program_name) {
#if defined(SDL_VIDEO_DRIVER_X11)
    const std::size_t length = std::min(program_name.size(), lost_program.size() - 1);
    std::copy_n(program_name.begin(), length, lost_program.begin());
    lost_program.at(length) = '\0';
    XSetIOErrorHandler(EndOnConnectionLoss);
#else
    (void)program_name;
#endif
}

}  // namespace screen::detail
