// The window's keys: SDL's key codes, by SDL's names, reach the key table.

#include "sdl_key_mapping.hpp"

#include <gtest/gtest.h>

#include <cstdint>
#include <optional>

namespace screen::detail {
namespace {

// Builds the key record the mapping receives. With the scancode left unknown, a row must be
// recognised by its key code alone; the rows with the letter C also give the key's place on the
// keyboard.
SDL_Keysym Key(SDL_Keycode sym, std::uint16_t mod = KMOD_NONE,
               SDL_Scancode scancode = SDL_SCANCODE_UNKNOWN) {
    // The braces zero the whole record, so a field not set below holds no stray value.
    SDL_Keysym key{};
    key.sym = sym;
    key.mod = mod;
    key.scancode = scancode;
    return key;
}

// The same key can mean different things by its modifiers: Enter stays Enter with Ctrl but
// switches full screen with Alt, and Pause pauses alone but breaks with Ctrl.
TEST(WindowKeys, EachKeyDoesWhatTheTableSaysAndRepeatsOnlyWhereItShould) {
    // An empty expected action means the mapping leaves the key alone. Since repeats starts as
    // false, a row names it only when holding the key must go on acting.
    struct Case {
        SDL_Keysym key;
        std::optional<KeyAction> expected;
        bool repeats = false;
    };
    // Editing, paging and stepping keys repeat; switches and one-time commands do not. Some rows
    // use the left or right modifier and others the mask for both, so either side has to work.
    const Case cases[] = {
        {Key(SDLK_RETURN), EditAction(EditKey::Enter), true},
        {Key(SDLK_RETURN2), EditAction(EditKey::Enter), true},
        {Key(SDLK_KP_ENTER), EditAction(EditKey::Enter), true},
        {Key(SDLK_RETURN, KMOD_LCTRL), EditAction(EditKey::Enter), true},
        {Key(SDLK_BACKSPACE), EditAction(EditKey::Backspace), true},
        {Key(SDLK_ESCAPE), EditAction(EditKey::Escape), true},
        {Key(SDLK_c, KMOD_LCTRL, SDL_SCANCODE_C), EditAction(EditKey::Break), true},
        {Key(SDLK_c, KMOD_RCTRL | KMOD_SHIFT, SDL_SCANCODE_C), EditAction(EditKey::Break), true},
        // The C key on a Russian layout is the letter es: Ctrl+C by its place.
        {Key(0x0441, KMOD_LCTRL, SDL_SCANCODE_C), EditAction(EditKey::Break), true},
        {Key(SDLK_PAUSE, KMOD_CTRL), EditAction(EditKey::Break), true},
        {Key(SDLK_CANCEL), EditAction(EditKey::Break), true},
        // Plain letters come as text; so do C without Ctrl, and Ctrl+Alt+C
        // (AltGr on some layouts).
        {Key(SDLK_a), std::nullopt},
        {Key(SDLK_c, KMOD_NONE, SDL_SCANCODE_C), std::nullopt},
        {Key(SDLK_c, KMOD_CTRL | KMOD_RALT, SDL_SCANCODE_C), std::nullopt},
        {Key(SDLK_LSHIFT), std::nullopt},
        {Key(SDLK_F10), ControlAction(Control::Layout)},
        {Key(SDLK_F13), std::nullopt},
        {Key(SDLK_F11), FullscreenAction},
        {Key(SDLK_RETURN, KMOD_LALT), FullscreenAction},
        {Key(SDLK_KP_ENTER, KMOD_RALT), FullscreenAction},
        {Key(SDLK_F12), CommandAction(Command::Screenshot)},
        {Key(SDLK_PRINTSCREEN), CommandAction(Command::Screenshot)},
        {Key(SDLK_F12, KMOD_LSHIFT), CommandAction(Command::ScreenshotAsSeen)},
        {Key(SDLK_PRINTSCREEN, KMOD_RSHIFT), CommandAction(Command::ScreenshotAsSeen)},
        {Key(SDLK_F1), ControlAction(Control::Help)},
        {Key(SDLK_F2), ControlAction(Control::InfoLine)},
        {Key(SDLK_F3), ControlAction(Control::Magnifier)},
        {Key(SDLK_F4), ControlAction(Control::ZoomIn)},
        {Key(SDLK_F4, KMOD_LSHIFT), ControlAction(Control::ZoomOut)},
        {Key(SDLK_F5), ControlAction(Control::Pause)},
        {Key(SDLK_PAUSE), ControlAction(Control::Pause)},
        {Key(SDLK_F6), ControlAction(Control::Slower)},
        {Key(SDLK_F7), ControlAction(Control::Faster)},
        {Key(SDLK_F8), ControlAction(Control::Record)},
        {Key(SDLK_F9), ControlAction(Control::TableView)},
        {Key(SDLK_PAGEUP), ControlAction(Control::TablePageUp), true},
        {Key(SDLK_PAGEDOWN), ControlAction(Control::TablePageDown), true},
        {Key(SDLK_LEFT), ControlAction(Control::StepBack), true},
        {Key(SDLK_RIGHT), ControlAction(Control::StepForward), true},
        {Key(SDLK_HOME), ControlAction(Control::PictureStart)},
        {Key(SDLK_END), ControlAction(Control::LiveEnd)},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(MapKeyDown(c.key, false), c.expected)
            << SDL_GetKeyName(c.key.sym) << " with modifiers " << c.key.mod;
        // The second argument marks a key-down that comes from holding the key. Left held down
        // still gives StepBack, while F11 gives nothing, so full screen does not flip back and
        // forth under a resting finger. Rows that expect no action must give none here too.
        EXPECT_EQ(MapKeyDown(c.key, true), c.repeats ? c.expected : std::nullopt)
            << SDL_GetKeyName(c.key.sym) << " held down";
    }
}

}  // namespace
}  // namespace screen::detail
