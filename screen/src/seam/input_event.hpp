#pragma once

// The one input vocabulary every backend (the SDL window, the browser
// canvas, the tests' own) delivers to the watched session: the program's
// keys and typed text, the watching controls, the commands the session
// carries out, the pointer, the wheel, and the size of the frame the
// backend wants. A backend turns its own keys into these through the key
// table (key_table.hpp); plain data only, so that it crosses the window
// module's boundary as it is.

#include <algorithm>
#include <array>
#include <cstdint>
#include <string_view>

namespace screen::detail {

// The watching controls. None of them is a key the line editor uses, so
// they never collide with what is typed at a prompt.
enum class Control : std::uint8_t {
    Help,           // the keys, shown over the picture
    InfoLine,       // the info line on or off
    Magnifier,      // the magnifier on or off
    Pause,          // pause or resume the program's drawing
    Slower,         // half the speed
    Faster,         // twice the speed
    Record,         // start or stop a recording
    StepBack,       // one step back through the history (pauses)
    StepForward,    // one step forward; at the live end the program runs its next call
    PictureStart,   // the start of the current picture (again: the one before)
    LiveEnd,        // back to the live picture
    ZoomIn,         // the magnifier twice as large
    ZoomOut,        // the magnifier half as large
    TableView,      // an overlay's table view on or off
    TablePageUp,    // the table view's page before
    TablePageDown,  // the table view's page after
    SourcePanel,    // the routine's source, the line that made the step marked, on or off
    PassBack,       // the start of this pass of the routine's loop (again: the one before)
    PassForward,    // the start of the next pass; at the live end the program draws on to it
    Layout,         // the lecture layout on or off
    Subtitles,      // the English subtitles on or off
};
inline constexpr int ControlCount = static_cast<int>(Control::Subtitles) + 1;

// The keys that go to the program's line editor, besides typed text.
enum class EditKey : std::uint8_t {
    Enter,
    Backspace,
    Escape,
    Break,  // Ctrl+C, Ctrl+Break, the window closed, the page gone
};
inline constexpr int EditKeyCount = static_cast<int>(EditKey::Break) + 1;

// What the session does for a backend, with what only the program's side
// has (the screen's own pixels, the PNG writer).
enum class Command : std::uint8_t {
    Screenshot,        // the screen's own pixels as a PNG
    ScreenshotAsSeen,  // the picture as the backend shows it, read back at the next show
};
inline constexpr int CommandCount = static_cast<int>(Command::ScreenshotAsSeen) + 1;

struct InputEvent {
    enum class Kind : std::uint8_t {
        Key,          // key, for the program's line editor
        Text,         // text typed, as UTF-8
        Control,      // control, for the watching
        Command,      // command; width x height is the picture as shown, for ScreenshotAsSeen
        Pointer,      // the pointer moved to x, y (frame pixels)
        PointerLeft,  // the pointer left the frame
        Press,        // the pointer's button went down at x, y
        Release,      // and up again at x, y
        Wheel,        // wheel steps at x, y: positive away from the user
        Resize,       // the backend now wants frames of width x height, shown on a
                      // display that refreshes refresh_rate times a second (0: unknown)
        Exposed,      // the backend lost what it showed: show the frame again
        GoToStep,     // show step number step (a page's field for it)
    };
    // Room for one text event of a window system (SDL's is 32 bytes).
    static constexpr std::size_t TextSize = 32;

    Kind kind = Kind::Control;
    Control control = Control::Help;
    EditKey key = EditKey::Enter;
    Command command = Command::Screenshot;
    int x = 0;
    int y = 0;
    int width = 0;
    int height = 0;
    int wheel = 0;
    int refresh_rate = 0;
    std::uint64_t step = 0;
    std::array<char, TextSize> text{};  // NUL-terminated

    [[nodiscard]] std::string_view typed() const {
        return {text.data(),
                static_cast<std::size_t>(std::find(text.begin(), text.end(), '\0') - text.begin())};
    }

    static InputEvent of(Control c) { return InputEvent{.kind = Kind::Control, .control = c}; }
    static InputEvent of(EditKey k) { return InputEvent{.kind = Kind::Key, .key = k}; }
    static InputEvent of(Command c, int shown_width = 0, int shown_height = 0) {
        return InputEvent{
            .kind = Kind::Command, .command = c, .width = shown_width, .height = shown_height};
    }
    // Text longer than TextSize - 1 bytes is cut there; the session drops a
    // sequence cut short.
    static InputEvent typed_text(std::string_view utf8) {
        InputEvent event{.kind = Kind::Text};
        const std::size_t length = std::min(utf8.size(), TextSize - 1);
        std::copy_n(utf8.begin(), length, event.text.begin());
        return event;
    }
    static InputEvent pointer_at(int px, int py) {
        return InputEvent{.kind = Kind::Pointer, .x = px, .y = py};
    }
    static InputEvent left() { return InputEvent{.kind = Kind::PointerLeft}; }
    static InputEvent pressed_at(int px, int py) {
        return InputEvent{.kind = Kind::Press, .x = px, .y = py};
    }
    static InputEvent released_at(int px, int py) {
        return InputEvent{.kind = Kind::Release, .x = px, .y = py};
    }
    static InputEvent wheel_at(int px, int py, int steps) {
        return InputEvent{.kind = Kind::Wheel, .x = px, .y = py, .wheel = steps};
    }
    static InputEvent exposed() { return InputEvent{.kind = Kind::Exposed}; }
    static InputEvent go_to(std::uint64_t number) {
        return InputEvent{.kind = Kind::GoToStep, .step = number};
    }
    static InputEvent resized(int w, int h, int refresh_hz = 0) {
        return InputEvent{
            .kind = Kind::Resize, .width = w, .height = h, .refresh_rate = refresh_hz};
    }
};

}  // namespace screen::detail
