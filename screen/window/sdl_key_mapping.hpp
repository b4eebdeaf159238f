#pragma once

// What the window's keyboard events mean to the line editor and the window.

#include <SDL_keyboard.h>

#include <optional>

#include "keys.hpp"

namespace screen::detail {

enum class WindowCommand {
    ToggleFullscreen,  // F11, Alt+Enter
    Screenshot,        // F12, PrintScreen
};

struct KeyAction {
    std::optional<KeyEvent> key;
    std::optional<WindowCommand> command;
};

// A key pressed: Backspace, Esc, Enter (and keypad Enter) for the editor;
// Ctrl+C (the C key on any layout), Ctrl+Break and Cancel are Break.
// Printable keys do nothing here: their text arrives as typed text.
// Auto-repeat repeats editor keys only.
KeyAction MapKeyDown(const SDL_Keysym& key, bool repeat);

}  // namespace screen::detail
