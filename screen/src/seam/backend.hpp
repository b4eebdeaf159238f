#pragma once

// The backend seam: all that a display on which the program is watched
// (the SDL window, the browser canvas, the tests' own) does. The watched
// session (presentation's) owns everything else: the loop of frames, steps
// and waits, the pace, the key buffer, the controls and what is drawn. A
// backend does four things:
//
//     poll(event)        hands over the next input event, if one has come
//     wait(until, why)   blocks, using no CPU, until an event comes or until
//                        `until`; the host's Ctrl-Break cuts it short
//     show(frame)        shows an RGBA frame (and may read back what it shows)
//     now()              tells the time
//
// and lives from open() to close() for each graphics mode. Only plain data
// crosses: the window is a module with a C++ run time of its own, so no
// memory allocated on one side is freed on the other, and no exception
// leaves a call. docs/architecture.md has the table a new backend is written from.

#include <chrono>
#include <cstddef>
#include <cstdint>

#include "input_event.hpp"

namespace screen::detail {

using BackendClock = std::chrono::steady_clock;

// A wait with no deadline: until an event comes.
inline constexpr BackendClock::time_point NoDeadline = BackendClock::time_point::max();

// Why the session waits: the program waits for a key (a page may answer at
// once), or for its pace or a pause to let it go on.
enum class WaitFor : std::uint8_t { Input, Pace };

// An RGBA frame, 4 bytes a pixel (red, green, blue, alpha in memory order),
// rows one after another, owned by the session and valid for the call.
struct RgbaImage {
    const std::uint32_t* pixels = nullptr;
    int width = 0;
    int height = 0;
};

// Where the backend writes back the picture it shows, when the session asks
// (Command::ScreenshotAsSeen): RGB, 3 bytes a pixel, in a buffer the
// session owns. The backend sets width and height and done, or leaves done
// false (the picture is larger than capacity, or cannot be read).
struct Readback {
    std::uint8_t* rgb = nullptr;
    std::size_t capacity = 0;
    int width = 0;
    int height = 0;
    bool done = false;
};

// Rows first to first + count - 1 of a frame.
struct RowBand {
    int first = 0;
    int count = 0;
};

struct FrameView {
    // The picture with its overlays, the size the backend asked for.
    RgbaImage frame;
    // The rows of frame that changed since the frame shown before lie from
    // first_changed_row on, changed_rows of them; of those, only the
    // changed_band_count bands listed changed (none listed: all of them).
    // A backend may upload only those, as long as it was shown the frame
    // before whole: one it dropped, or a texture it lost, takes all rows.
    int first_changed_row = 0;
    int changed_rows = 0;
    const RowBand* changed_bands = nullptr;
    int changed_band_count = 0;
    // The screen itself at its own size, without overlays (for a page's
    // own screenshots).
    RgbaImage screen;
    // Set when the session wants the shown picture back.
    Readback* readback = nullptr;
    // The session has a table view to show (Control::TableView): a page
    // offers its buttons.
    bool has_table = false;
    // The session lays the frame out itself (the lecture layout): it wants
    // frames of the backend's whole area in the area's own pixels, not the
    // screen enlarged by whole factors. A backend that asks for those
    // (InputEvent::resized) shows them unscaled; one that does not is still
    // shown its frames laid out in the size it asked for.
    bool whole_area = false;
    // For a backend that shows text beside the picture (shows_text_beside):
    // the view model as JSON, UTF-8 (text_view_json.hpp), when it changed
    // since the frame before; null when it did not.
    const char* text = nullptr;
    std::size_t text_size = 0;
    // The practice view's state, for a page that keeps its form in step
    // with it: "name=value" lines (routine, inputs, message, predict,
    // asking, score), UTF-8, NUL-terminated; null when there is no
    // practice view.
    const char* practice = nullptr;
};

// What the program's side lends a backend for its waits, as plain
// functions: whether Ctrl-Break was asked for (a terminal's SIGINT, say),
// and a wait on a file descriptor that Ctrl-Break cuts short.
struct BackendHost {
    bool (*break_pending)() = nullptr;
    // True when fd is readable, false after timeout_ms (negative: none) or
    // on Ctrl-Break.
    bool (*wait_readable)(int fd, int timeout_ms) = nullptr;
};

class Backend {
  public:
    Backend() = default;
    Backend(const Backend&) = delete;
    Backend& operator=(const Backend&) = delete;
    Backend(Backend&&) = delete;
    Backend& operator=(Backend&&) = delete;
    virtual ~Backend() = default;

    // Graphics mode of this size begins (640x200, 640x350 or 640x480);
    // false if it cannot be shown.
    virtual bool open(int width, int height) = 0;
    // Graphics mode ends: stop showing the screen, drop pending events.
    virtual void close() = 0;

    // The next input event, if one has come; false when none has.
    virtual bool poll(InputEvent& event) = 0;
    // Returns when an event has come, at `until` (NoDeadline: no
    // deadline), or on Ctrl-Break; at once when `until` has passed, having
    // let the backend take its events in.
    virtual void wait(BackendClock::time_point until, WaitFor why) = 0;
    // Show this frame now.
    virtual void show(const FrameView& view) = 0;
    // The time, on the clock every wait's deadline is on.
    [[nodiscard]] virtual BackendClock::time_point now() = 0;
    // Whether this backend shows the info line, the help and the tables
    // itself, as text beside the picture (a page does, in HTML): the frame
    // then has none of them, and FrameView::text holds them.
    [[nodiscard]] virtual bool shows_text_beside() const { return false; }
};

}  // namespace screen::detail
