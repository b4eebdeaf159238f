#pragma once

// What a backend (the SDL window, the browser canvas) tells the presentation
// layer: its keys already turned into controls, the pointer, the wheel, the
// size of the frame it wants, and the passing of time. Typed text is not
// among them: it goes to the program, never to the presentation.

#include <cstdint>

namespace screen::detail {

// The watching controls. None of them is a key the line editor uses, so
// they never collide with what is typed at a prompt. The page numbers them
// in this order too (site/screen.js): new ones go at the end.
enum class Control : std::uint8_t {
    Help,           // F1: the keys, shown over the picture
    InfoLine,       // F2: the info line on or off
    Magnifier,      // F3: the magnifier on or off
    Pause,          // F5 (and Pause): pause or resume the program's drawing
    Slower,         // F6: half the speed
    Faster,         // F7: twice the speed
    Record,         // F8: start or stop a recording
    StepBack,       // Left: one step back through the history (pauses)
    StepForward,    // Right: one step forward; at the live end the program
                    // runs its next call
    PictureStart,   // Home: the start of the current picture (again: the one before)
    LiveEnd,        // End: back to the live picture
    ZoomIn,         // wheel up, F4: the magnifier twice as large
    ZoomOut,        // wheel down, Shift+F4
    TableView,      // F9: an overlay's table view on or off
    TablePageUp,    // PageUp: the table view's page before
    TablePageDown,  // PageDown: the table view's page after
};

struct InputEvent {
    enum class Kind : std::uint8_t {
        Control,      // control
        Pointer,      // the pointer moved to x, y (frame pixels)
        PointerLeft,  // the pointer left the frame
        Wheel,        // wheel steps at x, y: positive away from the user
        Resize,       // the backend now wants frames of width x height
    };
    Kind kind = Kind::Control;
    Control control = Control::Help;
    int x = 0;
    int y = 0;
    int width = 0;
    int height = 0;
    int wheel = 0;

    static InputEvent of(Control c) { return InputEvent{.kind = Kind::Control, .control = c}; }
    static InputEvent pointer_at(int px, int py) {
        return InputEvent{.kind = Kind::Pointer, .x = px, .y = py};
    }
    static InputEvent left() { return InputEvent{.kind = Kind::PointerLeft}; }
    static InputEvent wheel_at(int px, int py, int steps) {
        return InputEvent{.kind = Kind::Wheel, .x = px, .y = py, .wheel = steps};
    }
    static InputEvent resized(int w, int h) {
        return InputEvent{.kind = Kind::Resize, .width = w, .height = h};
    }
};

}  // namespace screen::detail
