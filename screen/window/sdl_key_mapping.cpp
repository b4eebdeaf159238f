#include "sdl_key_mapping.hpp"

namespace screen::detail {

KeyAction MapKeyDown(const SDL_Keysym& key, bool repeat) {
    const bool ctrl = (key.mod & KMOD_CTRL) != 0;
    const bool alt = (key.mod & KMOD_ALT) != 0;
    const auto editor = [](KeyEvent::Kind kind) { return KeyAction{KeyEvent{kind, 0}, {}}; };
    const auto command = [repeat](WindowCommand c) {
        return repeat ? KeyAction{} : KeyAction{{}, c};
    };
    // On a Russian layout the C key's symbol is a Cyrillic letter: Ctrl+C
    // goes by the key's place.
    if (ctrl && !alt && (key.sym == SDLK_c || key.scancode == SDL_SCANCODE_C)) {
        return editor(KeyEvent::Kind::Break);
    }
    switch (key.sym) {
        case SDLK_RETURN:
        case SDLK_RETURN2:
        case SDLK_KP_ENTER:
            return alt ? command(WindowCommand::ToggleFullscreen) : editor(KeyEvent::Kind::Enter);
        case SDLK_BACKSPACE:
            return editor(KeyEvent::Kind::Backspace);
        case SDLK_ESCAPE:
            return editor(KeyEvent::Kind::Escape);
        case SDLK_PAUSE:
            return ctrl ? editor(KeyEvent::Kind::Break) : KeyAction{};
        case SDLK_CANCEL:
            return editor(KeyEvent::Kind::Break);
        case SDLK_F11:
            return command(WindowCommand::ToggleFullscreen);
        case SDLK_F12:
        case SDLK_PRINTSCREEN:
            return command(WindowCommand::Screenshot);
        default:
            return {};
    }
}

}  // namespace screen::detail
