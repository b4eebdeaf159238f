// What a program tells the display it is watched on of a practice drawing
// or an exercise's reference run (screen/practice.hpp), and its wait at the
// end of a drawing.

#include "graphics_state.hpp"
#include "practice_display.hpp"
#include "screen/console.hpp"
#include "screen/practice.hpp"

namespace screen::practice {
namespace {

detail::PracticeDisplay* PracticeSide() {
    auto& state = detail::graphics_state;
    return state.active ? dynamic_cast<detail::PracticeDisplay*>(state.display.get()) : nullptr;
}

}  // namespace

void Show(const Drawing& drawing) {
    if (auto* display = PracticeSide()) {
        display->practise(drawing);
    }
}

void HoldAgainst(const Reference& reference) {
    if (auto* display = PracticeSide()) {
        display->hold_against(reference);
    }
}

std::optional<std::vector<Inputs>> WaitForChange() {
    ReadLn();
    auto* display = PracticeSide();
    if (display == nullptr) {
        return std::nullopt;
    }
    auto changed = display->take_changed_inputs();
    if (changed) {
        // The wait ended without a line typed, but its Enter moved the
        // cursor down: back to where the next drawing's wait begins, so that
        // no number of drawings ever scrolls the screen.
        GotoXY(1, 1);
    }
    return changed;
}

}  // namespace screen::practice
