#include "sdl_key_mapping.hpp"

namespace screen::detail {

KeyAction MapKeyDown(const SDL_Keysym& key, bool repeat) {
    const bool ctrl = (key.mod & KMOD_CTRL) != 0;
    const bool alt = (key.mod & KMOD_ALT) != 0;
    const bool shift = (key.mod & KMOD_SHIFT) != 0;
    const auto editor = [](KeyEvent::Kind kind) { return KeyAction{KeyEvent{kind, 0}, {}, {}}; };
    const auto command = [repeat](WindowCommand c) {
        return repeat ? KeyAction{} : KeyAction{{}, c, {}};
    };
    const auto control = [repeat](Control c) {
        return repeat ? KeyAction{} : KeyAction{{}, {}, c};
    };
    const auto step = [](Control c) { return KeyAction{{}, {}, c}; };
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
            return ctrl ? editor(KeyEvent::Kind::Break) : control(Control::Pause);
        case SDLK_CANCEL:
            return editor(KeyEvent::Kind::Break);
        case SDLK_F1:
            return control(Control::Help);
        case SDLK_F2:
            return control(Control::InfoLine);
        case SDLK_F3:
            return control(Control::Magnifier);
        case SDLK_F4:
            return control(shift ? Control::ZoomOut : Control::ZoomIn);
        case SDLK_F5:
            return control(Control::Pause);
        case SDLK_F6:
            return control(Control::Slower);
        case SDLK_F7:
            return control(Control::Faster);
        case SDLK_F8:
            return control(Control::Record);
        case SDLK_F9:
            return control(Control::TableView);
        case SDLK_PAGEUP:
            return step(Control::TablePageUp);
        case SDLK_PAGEDOWN:
            return step(Control::TablePageDown);
        case SDLK_LEFT:
            return step(Control::StepBack);
        case SDLK_RIGHT:
            return step(Control::StepForward);
        case SDLK_HOME:
            return control(Control::PictureStart);
        case SDLK_END:
            return control(Control::LiveEnd);
        case SDLK_F11:
            return command(WindowCommand::ToggleFullscreen);
        case SDLK_F12:
        case SDLK_PRINTSCREEN:
            return command(shift ? WindowCommand::ScreenshotAsSeen : WindowCommand::Screenshot);
        default:
            return {};
    }
}

std::vector<std::string> WindowKeyHelp() {
    return {"F11         full screen on / off (Alt+Enter too)",
            "F12         screenshot; Shift+F12: as shown (PrintScreen too)"};
}

}  // namespace screen::detail
