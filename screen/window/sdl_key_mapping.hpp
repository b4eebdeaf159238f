#pragma once

// What the window's keyboard events mean to the line editor and the window.

#include <SDL_keyboard.h>

#include <optional>
#include <string>
#include <vector>

#include "input_event.hpp"
#include "keys.hpp"

namespace screen::detail {

enum class WindowCommand {
    ToggleFullscreen,  // F11, Alt+Enter
    Screenshot,        // F12, PrintScreen: the screen's own pixels
    ScreenshotAsSeen,  // Shift+F12, Shift+PrintScreen: the picture as the window shows it
};

struct KeyAction {
    std::optional<KeyEvent> key;
    std::optional<WindowCommand> command;
    std::optional<Control> control;  // for the presentation layer
};

// A key pressed: Backspace, Esc, Enter (and keypad Enter) for the editor;
// Ctrl+C (the C key on any layout), Ctrl+Break and Cancel are Break.
// Printable keys do nothing here: their text arrives as typed text.
// The watching controls are keys the editor never uses: F1 to F9, Pause,
// Left, Right, Home, End, PageUp and PageDown. Auto-repeat repeats editor
// keys, the single steps and the table's pages only.
KeyAction MapKeyDown(const SDL_Keysym& key, bool repeat);

// The window's own keys (its commands), for the F1 help beside the
// watching keys.
std::vector<std::string> WindowKeyHelp();

}  // namespace screen::detail
