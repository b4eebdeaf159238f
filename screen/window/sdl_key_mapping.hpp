#pragma once

// What the window's key presses mean: the key table (key_table.hpp) read by
// SDL's names of the keys.

#include <SDL_keyboard.h>

#include <optional>

#include "key_table.hpp"

namespace screen::detail {

// What a key pressed in the window does; nullopt for a key that means
// nothing here (printable keys: their text arrives as typed text), and for
// a key held down that does not repeat.
std::optional<KeyAction> MapKeyDown(const SDL_Keysym& key, bool repeat);

}  // namespace screen::detail
