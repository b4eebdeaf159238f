#include "sdl_key_mapping.hpp"

#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "help_text.hpp"
#include "watch_log.hpp"
#include "watch_overlay.hpp"
#include "watch_registry.hpp"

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
    // layouts).
    for (const SDL_Keysym key :
         {Key(SDLK_a), Key(SDLK_c, KMOD_NONE, SDL_SCANCODE_C),
          Key(SDLK_c, KMOD_CTRL | KMOD_RALT, SDL_SCANCODE_C), Key(SDLK_LSHIFT)}) {
        const KeyAction action = MapKeyDown(key, false);
        EXPECT_FALSE(action.key.has_value()) << key.sym;
        EXPECT_FALSE(action.command.has_value()) << key.sym;
    }
}

TEST(WindowKeys, WatchingControlsAreKeysTheEditorNeverUses) {
    struct Case {
        SDL_Keysym key;
        Control control;
        bool repeats;
    };
    const Case cases[] = {
        {Key(SDLK_F1), Control::Help, false},
        {Key(SDLK_F2), Control::InfoLine, false},
        {Key(SDLK_F3), Control::Magnifier, false},
        {Key(SDLK_F4), Control::ZoomIn, false},
        {Key(SDLK_F4, KMOD_LSHIFT), Control::ZoomOut, false},
        {Key(SDLK_F5), Control::Pause, false},
        {Key(SDLK_PAUSE), Control::Pause, false},
        {Key(SDLK_F6), Control::Slower, false},
        {Key(SDLK_F7), Control::Faster, false},
        {Key(SDLK_F8), Control::Record, false},
        {Key(SDLK_F9), Control::TableView, false},
        {Key(SDLK_LEFT), Control::StepBack, true},
        {Key(SDLK_RIGHT), Control::StepForward, true},
        {Key(SDLK_HOME), Control::PictureStart, false},
        {Key(SDLK_END), Control::LiveEnd, false},
    };
    for (const Case& c : cases) {
        const KeyAction action = MapKeyDown(c.key, false);
        EXPECT_EQ(action.control, c.control) << c.key.sym;
        EXPECT_FALSE(action.key.has_value()) << c.key.sym << ": nothing for the line editor";
        const KeyAction held = MapKeyDown(c.key, true);
        EXPECT_EQ(held.control.has_value(), c.repeats) << c.key.sym << " held down";
    }
}

TEST(WindowKeys, WindowCommandsDoNotRepeat) {
    EXPECT_EQ(MapKeyDown(Key(SDLK_F11), false).command, WindowCommand::ToggleFullscreen);
    EXPECT_EQ(MapKeyDown(Key(SDLK_RETURN, KMOD_LALT), false).command,
              WindowCommand::ToggleFullscreen);
    EXPECT_FALSE(MapKeyDown(Key(SDLK_RETURN, KMOD_LALT), false).key.has_value());
    EXPECT_EQ(MapKeyDown(Key(SDLK_F12), false).command, WindowCommand::Screenshot);
    EXPECT_EQ(MapKeyDown(Key(SDLK_PRINTSCREEN), false).command, WindowCommand::Screenshot);
    EXPECT_EQ(MapKeyDown(Key(SDLK_F12, KMOD_LSHIFT), false).command,
              WindowCommand::ScreenshotAsSeen);
    EXPECT_EQ(MapKeyDown(Key(SDLK_PRINTSCREEN, KMOD_RSHIFT), false).command,
              WindowCommand::ScreenshotAsSeen);
    EXPECT_FALSE(MapKeyDown(Key(SDLK_F12), true).command.has_value());
    EXPECT_FALSE(MapKeyDown(Key(SDLK_F11), true).command.has_value());
}

// F1 lists every key the window answers: each key that does something,
// alone or with Shift, Ctrl or Alt, is named on a line of the help, with
// the modifier where that changes what the key does.
TEST(WindowKeys, TheHelpNamesEveryKeyTheWindowAnswers) {
    const WatchRegistry registry;
    const WatchLog log;
    std::vector<std::string> more = WatchOverlay(registry, log).help();
    const auto window = WindowKeyHelp();
    more.insert(more.end(), window.begin(), window.end());
    const auto lines = HelpLines(more);
    // A name as a word of its own: F1 is not found in F11.
    const auto has_word = [](std::string_view line, std::string_view word) {
        const auto apart = [line](std::size_t at) {
            return at >= line.size() || std::isalnum(static_cast<unsigned char>(line[at])) == 0;
        };
        for (auto at = line.find(word); at != std::string_view::npos;
             at = line.find(word, at + 1)) {
            if ((at == 0 || apart(at - 1)) && apart(at + word.size())) {
                return true;
            }
        }
        return word.empty();
    };
    const auto named = [&](std::string_view name, std::string_view modifier) {
        return std::any_of(lines.begin(), lines.end(), [&](const std::string& line) {
            return has_word(line, name) && has_word(line, modifier);
        });
    };
    struct Named {
        SDL_Keycode sym;
        std::string_view name;         // as the help writes it
        std::string_view ctrl_name{};  // with Ctrl, when the keycap says another
    };
    const Named keys[] = {
        {SDLK_F1, "F1"},
        {SDLK_F2, "F2"},
        {SDLK_F3, "F3"},
        {SDLK_F4, "F4"},
        {SDLK_F5, "F5"},
        {SDLK_F6, "F6"},
        {SDLK_F7, "F7"},
        {SDLK_F8, "F8"},
        {SDLK_F9, "F9"},
        {SDLK_F10, "F10"},
        {SDLK_F11, "F11"},
        {SDLK_F12, "F12"},
        {SDLK_PAUSE, "Pause", "Break"},
        {SDLK_CANCEL, "Break"},
        {SDLK_PRINTSCREEN, "PrintScreen"},
        {SDLK_RETURN, "Enter"},
        {SDLK_KP_ENTER, "Enter"},
        {SDLK_BACKSPACE, "Backspace"},
        {SDLK_ESCAPE, "Esc"},
        {SDLK_TAB, "Tab"},
        {SDLK_LEFT, "Left"},
        {SDLK_RIGHT, "Right"},
        {SDLK_UP, "Up"},
        {SDLK_DOWN, "Down"},
        {SDLK_HOME, "Home"},
        {SDLK_END, "End"},
        {SDLK_PAGEUP, "PgUp"},
        {SDLK_PAGEDOWN, "PgDn"},
        {SDLK_INSERT, "Insert"},
        {SDLK_DELETE, "Delete"},
        {SDLK_c, "C"},
    };
    struct Modifier {
        std::uint16_t mod;
        std::string_view name;
    };
    const Modifier modifiers[] = {
        {KMOD_NONE, ""}, {KMOD_LSHIFT, "Shift"}, {KMOD_LCTRL, "Ctrl"}, {KMOD_LALT, "Alt"}};
    const auto same = [](const KeyAction& a, const KeyAction& b) {
        return a.key == b.key && a.command == b.command && a.control == b.control;
    };
    int answered = 0;
    for (const Named& key : keys) {
        const KeyAction plain = MapKeyDown(Key(key.sym), false);
        for (const Modifier& modifier : modifiers) {
            const KeyAction action = MapKeyDown(Key(key.sym, modifier.mod), false);
            if (!action.key && !action.command && !action.control) {
                continue;
            }
            ++answered;
            const bool changed = !same(action, plain);
            const bool ctrl_named = modifier.mod == KMOD_LCTRL && !key.ctrl_name.empty();
            const std::string_view name = ctrl_named ? key.ctrl_name : key.name;
            EXPECT_TRUE(named(name, changed ? modifier.name : ""))
                << modifier.name << (modifier.name.empty() ? "" : "+") << name
                << " is not in the help";
        }
    }
    EXPECT_GT(answered, 60);  // the table above reaches the window's keys
}

}  // namespace
}  // namespace screen::detail
