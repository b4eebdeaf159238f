#pragma once

// The one table of keys: what each key does, and how the F1 help and the
// README name it. The window's key map reads it (by SDL's key names), the
// page's key map is generated from it (by the browser's key names), the
// F1 help is made from it, and a test holds the README's key tables
// against it. A new key is a line here.

#include <array>
#include <cstdint>
#include <optional>
#include <string_view>

#include "input_event.hpp"

namespace screen::detail {

// Which displays answer a key: the browser keeps F11 and F12 for itself.
enum Where : std::uint8_t { Window = 1U, Page = 2U, Everywhere = Window | Page };

// What a key does: a key for the line editor, a watching control, a
// command the session carries out, or the backend's own full screen.
struct KeyAction {
    enum class Kind : std::uint8_t { Edit, Control, Command, Fullscreen };
    Kind kind = Kind::Edit;
    EditKey key = EditKey::Enter;
    Control control = Control::Help;
    Command command = Command::Screenshot;
    friend constexpr bool operator==(const KeyAction&, const KeyAction&) = default;
};

constexpr KeyAction EditAction(EditKey key) {
    return {.kind = KeyAction::Kind::Edit, .key = key};
}
constexpr KeyAction ControlAction(Control control) {
    return {.kind = KeyAction::Kind::Control, .control = control};
}
constexpr KeyAction CommandAction(Command command) {
    return {.kind = KeyAction::Kind::Command, .command = command};
}
inline constexpr KeyAction FullscreenAction{.kind = KeyAction::Kind::Fullscreen};

enum Modifier : std::uint8_t { NoModifier = 0, Shift = 1U, Ctrl = 2U, Alt = 4U };

// One key press and what it does. The key as the browser names it
// (KeyboardEvent.key) and as SDL does (SDL_GetKeyName); by_place: the key
// is also known by where it lies, so that Ctrl+C is Break on a Russian
// layout too (KeyboardEvent.code, SDL's scancode name). A binding holds
// when its modifiers are all down and none of those it refuses; a key's
// bindings with modifiers are tried before its plain one.
struct KeyBinding {
    std::string_view browser;
    std::string_view sdl;
    std::uint8_t modifiers = NoModifier;
    KeyAction action;
    // Held down: editor keys, single steps and table pages repeat; the
    // toggles and commands do not.
    bool repeats = false;
    std::uint8_t where = Everywhere;
    std::uint8_t refused = NoModifier;
    std::string_view browser_place = {};
    std::string_view sdl_place = {};
};

// clang-format off
inline constexpr std::array KeyBindings{
    KeyBinding{"Enter", "Return", NoModifier, EditAction(EditKey::Enter), true},
    KeyBinding{"Enter", "Keypad Enter", NoModifier, EditAction(EditKey::Enter), true},
    KeyBinding{"Backspace", "Backspace", NoModifier, EditAction(EditKey::Backspace), true},
    KeyBinding{"Escape", "Escape", NoModifier, EditAction(EditKey::Escape), true},
    KeyBinding{"c", "C", Ctrl, EditAction(EditKey::Break), true, Everywhere, Alt, "KeyC", "C"},
    KeyBinding{"Pause", "Pause", Ctrl, EditAction(EditKey::Break), true},
    KeyBinding{"Cancel", "Cancel", NoModifier, EditAction(EditKey::Break), true},
    KeyBinding{"F11", "F11", NoModifier, FullscreenAction, false, Window},
    KeyBinding{"Enter", "Return", Alt, FullscreenAction, false, Window},
    KeyBinding{"Enter", "Keypad Enter", Alt, FullscreenAction, false, Window},
    KeyBinding{"F12", "F12", NoModifier, CommandAction(Command::Screenshot), false, Window},
    KeyBinding{"PrintScreen", "PrintScreen", NoModifier, CommandAction(Command::Screenshot), false, Window},
    KeyBinding{"F12", "F12", Shift, CommandAction(Command::ScreenshotAsSeen), false, Window},
    KeyBinding{"PrintScreen", "PrintScreen", Shift, CommandAction(Command::ScreenshotAsSeen), false, Window},
    KeyBinding{"F1", "F1", NoModifier, ControlAction(Control::Help)},
    KeyBinding{"F2", "F2", NoModifier, ControlAction(Control::InfoLine)},
    KeyBinding{"F2", "F2", Shift, ControlAction(Control::Subtitles)},
    KeyBinding{"F3", "F3", NoModifier, ControlAction(Control::Magnifier)},
    KeyBinding{"F4", "F4", NoModifier, ControlAction(Control::ZoomIn)},
    KeyBinding{"F4", "F4", Shift, ControlAction(Control::ZoomOut)},
    KeyBinding{"F5", "F5", NoModifier, ControlAction(Control::Pause)},
    KeyBinding{"Pause", "Pause", NoModifier, ControlAction(Control::Pause)},
    KeyBinding{"F6", "F6", NoModifier, ControlAction(Control::Slower)},
    KeyBinding{"F7", "F7", NoModifier, ControlAction(Control::Faster)},
    KeyBinding{"F8", "F8", NoModifier, ControlAction(Control::Record)},
    KeyBinding{"F9", "F9", NoModifier, ControlAction(Control::TableView)},
    KeyBinding{"F9", "F9", Shift, ControlAction(Control::SourcePanel)},
    KeyBinding{"F10", "F10", NoModifier, ControlAction(Control::Layout)},
    KeyBinding{"PageUp", "PageUp", NoModifier, ControlAction(Control::TablePageUp), true},
    KeyBinding{"PageDown", "PageDown", NoModifier, ControlAction(Control::TablePageDown), true},
    KeyBinding{"ArrowLeft", "Left", NoModifier, ControlAction(Control::StepBack), true},
    KeyBinding{"ArrowRight", "Right", NoModifier, ControlAction(Control::StepForward), true},
    KeyBinding{"ArrowLeft", "Left", Shift, ControlAction(Control::PassBack), true},
    KeyBinding{"ArrowRight", "Right", Shift, ControlAction(Control::PassForward), true},
    KeyBinding{"Home", "Home", NoModifier, ControlAction(Control::PictureStart)},
    KeyBinding{"End", "End", NoModifier, ControlAction(Control::LiveEnd)},
};
// clang-format on

// The rows of the key lists: the README's two tables ("In the window",
// "Watching the programs draw") and the F1 help. help_keys and help are
// the help's short words; an empty help is no line there.
enum class KeySection : std::uint8_t { Program, Watching };

struct KeyRow {
    KeySection section = KeySection::Program;
    std::string_view keys;  // as the README names them
    std::string_view does;  // the README's words
    std::string_view help_keys = {};
    std::string_view help = {};
    std::uint8_t where = Everywhere;
    // The row of an overlay's table view: in the help only where an
    // overlay has a table to show.
    bool table = false;
};

// clang-format off
inline constexpr std::array KeyRows{
    KeyRow{KeySection::Program, "Enter",
           "goes on (what you type before it is echoed on the screen, Cyrillic too)"},
    KeyRow{KeySection::Program, "Backspace, Esc", "removes the last character, all of them"},
    KeyRow{KeySection::Program, "F11 or Alt+Enter", "fullscreen on and off",
           "F11", "full screen on / off (Alt+Enter too)", Window},
    KeyRow{KeySection::Program, "F12 or PrintScreen",
           "saves the screen's own pixels as `<program>-screenshot-<n>.png` in the current "
           "directory, and says where (or why not) in the window for a few seconds and on "
           "standard error",
           "F12", "screenshot; Shift+F12: as shown (PrintScreen too)", Window},
    KeyRow{KeySection::Program, "Shift+F12, Shift+PrintScreen",
           "saves the picture as the window shows it (4:3, enlarged, RGB) under the same name",
           {}, {}, Window},
    KeyRow{KeySection::Program, "Ctrl+C, Ctrl+Break, closing the window",
           "Ctrl-Break: `^C`, exit code 255", "Ctrl+C", "stop the program (Ctrl+Break too)"},
    KeyRow{KeySection::Watching, "F1", "this list, over the picture", "F1", "this help"},
    KeyRow{KeySection::Watching, "F5 or Pause", "pauses the drawing, and goes on",
           "F5, Pause", "pause / go on"},
    KeyRow{KeySection::Watching, "F6 / F7",
           "half / twice the speed (from unlimited, F6 starts at 1024 calls a second)",
           "F6 / F7", "half / twice the speed"},
    KeyRow{KeySection::Watching, "Right",
           "pauses; paused: one step forward, and at the live end the program makes its next "
           "call",
           "Right", "one step forward; at the end the program draws its next call"},
    KeyRow{KeySection::Watching, "Left", "one step back through what was drawn (pauses)",
           "Left", "one step back (pauses)"},
    KeyRow{KeySection::Watching, "Home",
           "the start of the current picture (after the last wait, or the last ClearDevice); "
           "again: the one before",
           "Home", "start of this picture (again: the one before)"},
    KeyRow{KeySection::Watching, "End", "back to the live picture", "End",
           "back to the live picture"},
    KeyRow{KeySection::Watching, "F2",
           "the info line on and off; it shows by itself while paused, slowed or looking back, "
           "and with it, paused, a yellow frame round the pixels of the step shown",
           "F2", "info line (and the frame round the step) on / off"},
    KeyRow{KeySection::Watching, "F3, F4, mouse wheel",
           "the magnifier on and off, larger (F4, wheel up) and smaller (Shift+F4, wheel down), "
           "2x to 32x around the shown step, placed off it; once the pointer moves, around the "
           "pointer until the next step key",
           "F3, F4", "magnifier on / off, larger (Shift+F4, wheel: smaller)"},
    KeyRow{KeySection::Watching, "F8",
           "starts and stops a recording, `<program>-<n>.gif` in the current directory, and "
           "says where (or why not) in the window for a few seconds and on standard error",
           "F8", "start / stop a recording (<program>-<n>.gif)"},
    KeyRow{KeySection::Watching, "Shift+F2",
           "English subtitles under the picture for the Russian captions and prompts, on and off",
           "Shift+F2", "English subtitles on / off"},
    KeyRow{KeySection::Watching, "F10",
           "the lecture layout on and off: the picture zoomed to the part being drawn, the table "
           "and the source beside it, text for the back of the room (*A lecture on the "
           "projector*)",
           "F10", "lecture layout on / off"},
    KeyRow{KeySection::Watching, "F9, PageUp, PageDown",
           "`lines` and `circles`: the table of the shown step's routine call on and off, and "
           "its pages (below); stepping brings the shown step's row back onto the page",
           "F9", "table of this routine call's steps (PageUp, PageDown: pages)", Everywhere,
           true},
    KeyRow{KeySection::Watching, "g, a step number, Enter",
           "with the table shown: the step of that number (Backspace, Esc edit it)",
           "g 123 Enter", "with the table: go to step 123", Everywhere, true},
    KeyRow{KeySection::Watching, "Home, End",
           "with the table shown: the first and the last step of its routine call; there, as "
           "above",
           "Home, End", "with the table: first, last step of the call", Everywhere, true},
    KeyRow{KeySection::Watching, "Shift+Left, Shift+Right",
           "the start of this pass of the routine's loop (again: the pass before) and of the "
           "next; at the live end the program draws on to it",
           "Shift+Left/Right", "previous / next pass of the routine's loop", Everywhere, true},
    KeyRow{KeySection::Watching, "Shift+F9",
           "`lines` and `circles`: the routine's own source, the line of the PutPixel that made "
           "the shown step marked (and the routine's branch that called it), with what sets the "
           "routine apart",
           "Shift+F9", "the routine's source, the step's line marked", Everywhere, true},
};
// clang-format on

// What a key does on this display, with these modifiers down; nullopt for
// a key that means nothing here. name is the key's name as the display
// names it, place its name by where it lies (empty if unknown).
template <typename Name>
constexpr std::optional<KeyBinding> FindKeyBinding(Name name_of, std::string_view name,
                                                   std::string_view place, std::uint8_t modifiers,
                                                   Where where) {
    const KeyBinding* plain = nullptr;
    for (const KeyBinding& binding : KeyBindings) {
        const auto [own_name, own_place] = name_of(binding);
        const bool same_key = (!name.empty() && own_name == name) ||
                              (!place.empty() && !own_place.empty() && own_place == place);
        if (!same_key || (binding.where & where) == 0 ||
            (modifiers & binding.modifiers) != binding.modifiers ||
            (modifiers & binding.refused) != 0) {
            continue;
        }
        if (binding.modifiers != NoModifier) {
            return binding;
        }
        if (plain == nullptr) {
            plain = &binding;
        }
    }
    return plain != nullptr ? std::optional<KeyBinding>(*plain) : std::nullopt;
}

}  // namespace screen::detail
