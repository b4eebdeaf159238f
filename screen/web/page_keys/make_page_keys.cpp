// Writes the page's key map (site/keys.js) from the library's key table and
// the page's event words, so that no key number is written by hand on the
// page: make_page_keys OUTPUT.

#include <cstdio>
#include <fstream>
#include <iostream>
#include <string>
#include <string_view>
#include <utility>

#include "canvas_events.hpp"
#include "key_table.hpp"

namespace {

using screen::detail::CanvasEventKind;
using screen::detail::Control;
using screen::detail::EditKey;

// Each name beside its enumerator: the compiler holds the two together.
constexpr std::pair<std::string_view, CanvasEventKind> EventKinds[] = {
    {"Text", CanvasEventKind::Text},
    {"Key", CanvasEventKind::Key},
    {"Control", CanvasEventKind::Control},
    {"Pointer", CanvasEventKind::Pointer},
    {"PointerLeft", CanvasEventKind::PointerLeft},
    {"Wheel", CanvasEventKind::Wheel},
    {"Resize", CanvasEventKind::Resize},
    {"Press", CanvasEventKind::Press},
    {"Release", CanvasEventKind::Release},
    {"GoToStep", CanvasEventKind::GoToStep},
};
constexpr std::pair<std::string_view, EditKey> EditKeys[] = {
    {"Enter", EditKey::Enter},
    {"Backspace", EditKey::Backspace},
    {"Escape", EditKey::Escape},
    {"Break", EditKey::Break},
};
static_assert(std::size(EditKeys) == screen::detail::EditKeyCount);
constexpr std::pair<std::string_view, Control> Controls[] = {
    {"Help", Control::Help},
    {"InfoLine", Control::InfoLine},
    {"Magnifier", Control::Magnifier},
    {"Pause", Control::Pause},
    {"Slower", Control::Slower},
    {"Faster", Control::Faster},
    {"Record", Control::Record},
    {"StepBack", Control::StepBack},
    {"StepForward", Control::StepForward},
    {"PictureStart", Control::PictureStart},
    {"LiveEnd", Control::LiveEnd},
    {"ZoomIn", Control::ZoomIn},
    {"ZoomOut", Control::ZoomOut},
    {"TableView", Control::TableView},
    {"TablePageUp", Control::TablePageUp},
    {"TablePageDown", Control::TablePageDown},
    {"SourcePanel", Control::SourcePanel},
    {"PassBack", Control::PassBack},
    {"PassForward", Control::PassForward},
    {"Layout", Control::Layout},
    {"Subtitles", Control::Subtitles},
};
static_assert(std::size(Controls) == screen::detail::ControlCount);

template <typename Entries>
void WriteEnum(std::ostream& out, std::string_view name, const Entries& entries) {
    out << "export const " << name << " = Object.freeze({\n";
    for (const auto& [entry, value] : entries) {
        out << "  " << entry << ": " << static_cast<unsigned>(value) << ",\n";
    }
    out << "});\n\n";
}

std::string Quoted(std::string_view text) {
    return text.empty() ? "null" : "'" + std::string(text) + "'";
}

}  // namespace

int main(int argc, char** argv) {
    if (argc != 2) {
        std::cerr << "usage: make_page_keys OUTPUT\n";
        return 2;
    }
    std::ofstream out(argv[1]);
    out << "// The page's key map, generated from the library's key table\n"
           "// (screen/src/seam/key_table.hpp) by make_page_keys: do not edit.\n\n";
    WriteEnum(out, "EventKind", EventKinds);
    WriteEnum(out, "EditKey", EditKeys);
    WriteEnum(out, "Control", Controls);
    out << "export const Modifier = Object.freeze({ Shift: " << unsigned{screen::detail::Shift}
        << ", Ctrl: " << unsigned{screen::detail::Ctrl}
        << ", Alt: " << unsigned{screen::detail::Alt} << " });\n\n";
    out << "// The keys the page answers: KeyboardEvent.key (place: .code), the\n"
           "// modifiers they need and refuse, the event and its value, and whether\n"
           "// a key held down repeats.\n"
           "export const KeyBindings = Object.freeze([\n";
    for (const auto& binding : screen::detail::KeyBindings) {
        if ((binding.where & screen::detail::Page) == 0) {
            continue;
        }
        const auto& action = binding.action;
        if (action.kind != screen::detail::KeyAction::Kind::Edit &&
            action.kind != screen::detail::KeyAction::Kind::Control) {
            std::cerr << "make_page_keys: the page has no command or full screen of its own ("
                      << binding.browser << ")\n";
            return 1;
        }
        const bool edit = action.kind == screen::detail::KeyAction::Kind::Edit;
        const auto kind =
            static_cast<unsigned>(edit ? CanvasEventKind::Key : CanvasEventKind::Control);
        const unsigned value =
            edit ? static_cast<unsigned>(action.key) : static_cast<unsigned>(action.control);
        out << "  Object.freeze({ key: " << Quoted(binding.browser)
            << ", place: " << Quoted(binding.browser_place)
            << ", modifiers: " << unsigned{binding.modifiers}
            << ", refused: " << unsigned{binding.refused} << ", kind: " << kind
            << ", value: " << value << ", repeats: " << (binding.repeats ? "true" : "false")
            << " }),\n";
    }
    out << "]);\n";
    out.close();
    if (!out) {
        std::cerr << "make_page_keys: cannot write " << argv[1] << "\n";
        return 1;
    }
    return 0;
}
