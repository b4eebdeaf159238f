#include "sdl_key_mapping.hpp"

#include <gtest/gtest.h>

#include <string>

namespace screen::detail {
namespace {

using Kind = KeyEvent::Kind;

SDL_Keysym Key(SDL_Keycode sym, std::uint16_t mod = KMOD_NONE,
               SDL_Scancode scancode = SDL_SCANCODE_UNKNOWN) {
    SDL_Keysym key{};
    key.sym = sym;
    key.mod = mod;
    key.scancode = scancode;
    return key;
}

TEST(WindowKeys, EditorKeysAndBreaks) {
    struct Case {
        SDL_Keysym key;
        Kind expected;
    };
    const Case cases[] = {
        {Key(SDLK_RETURN), Kind::Enter},
        {Key(SDLK_KP_ENTER), Kind::Enter},
        {Key(SDLK_BACKSPACE), Kind::Backspace},
        {Key(SDLK_ESCAPE), Kind::Escape},
        {Key(SDLK_c, KMOD_LCTRL, SDL_SCANCODE_C), Kind::Break},
        {Key(SDLK_c, KMOD_RCTRL | KMOD_SHIFT, SDL_SCANCODE_C), Kind::Break},
        // The C key on a Russian layout is the letter es.
        {Key(0x0441, KMOD_LCTRL, SDL_SCANCODE_C), Kind::Break},
        {Key(SDLK_PAUSE, KMOD_CTRL), Kind::Break},
        {Key(SDLK_CANCEL), Kind::Break},
    };
    for (const Case& c : cases) {
        const KeyAction action = MapKeyDown(c.key, false);
        ASSERT_TRUE(action.key.has_value()) << c.key.sym;
        EXPECT_EQ(*action.key, (KeyEvent{c.expected, 0})) << c.key.sym;
        EXPECT_FALSE(action.command.has_value()) << c.key.sym;
    }
    // Held down, editor keys repeat.
    EXPECT_EQ(MapKeyDown(Key(SDLK_BACKSPACE), true).key, (KeyEvent{Kind::Backspace, 0}));
}

TEST(WindowKeys, KeysThatMeanNothingToTheEditor) {
    // Plain letters come as text; C without Ctrl, Alt+Ctrl+C (AltGr on some
    // layouts), Pause without Ctrl.
    for (const SDL_Keysym key : {Key(SDLK_a), Key(SDLK_c, KMOD_NONE, SDL_SCANCODE_C),
                                 Key(SDLK_c, KMOD_CTRL | KMOD_RALT, SDL_SCANCODE_C),
                                 Key(SDLK_PAUSE), Key(SDLK_F1), Key(SDLK_LSHIFT)}) {
        const KeyAction action = MapKeyDown(key, false);
        EXPECT_FALSE(action.key.has_value()) << key.sym;
        EXPECT_FALSE(action.command.has_value()) << key.sym;
    }
}

TEST(WindowKeys, WindowCommandsDoNotRepeat) {
    EXPECT_EQ(MapKeyDown(Key(SDLK_F11), false).command, WindowCommand::ToggleFullscreen);
    EXPECT_EQ(MapKeyDown(Key(SDLK_RETURN, KMOD_LALT), false).command,
              WindowCommand::ToggleFullscreen);
    EXPECT_FALSE(MapKeyDown(Key(SDLK_RETURN, KMOD_LALT), false).key.has_value());
    EXPECT_EQ(MapKeyDown(Key(SDLK_F12), false).command, WindowCommand::Screenshot);
    EXPECT_EQ(MapKeyDown(Key(SDLK_PRINTSCREEN), false).command, WindowCommand::Screenshot);
    EXPECT_FALSE(MapKeyDown(Key(SDLK_F12), true).command.has_value());
    EXPECT_FALSE(MapKeyDown(Key(SDLK_F11), true).command.has_value());
}

}  // namespace
}  // namespace screen::detail
