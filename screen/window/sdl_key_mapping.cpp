/*
 * Turns an SDL key press into an action by looking up the key's name, its place on the keyboard
 * and the held modifiers in one table.
 */
#include "sdl_key_mapping.hpp"

#include <string_view>
#include <utility>

namespace screen::detail {

std::optional<KeyAction> MapKeyDown(const SDL_Keysym& key, bool repeat) {
    // The KMOD masks cover the left and right keys alike; Caps Lock and Num Lock do not take part.
    const auto modifiers = static_cast<std::uint8_t>(((key.mod & KMOD_SHIFT) != 0 ? Shift : 0) |
                                                     ((key.mod & KMOD_CTRL) != 0 ? Ctrl : 0) |
                                                     ((key.mod & KMOD_ALT) != 0 ? Alt : 0));
    const auto by_sdl_names = [](const KeyBinding& binding) {
        return std::pair{binding.sdl, binding.sdl_place};
    };
    const auto binding = FindKeyBinding(by_sdl_names, SDL_GetKeyName(key.sym),
                                        SDL_GetScancodeName(key.scancode), modifiers, Window);
    if (!binding || (repeat && !binding->repeats)) {
        return std::nullopt;
    }
    return binding->action;
}

}  // namespace screen::detail
