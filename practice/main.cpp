// practice: one of the programs' routines, or a textbook form, drawn on
// inputs given on the command line, on the screen of lines and circles,
// watched as the programs are, and a wait for Enter. In a window it is the
// practice view: the inputs changed there are drawn anew at once; another
// routine may be drawn over it on the same inputs.

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "practice_command.hpp"
#include "screen/practice.hpp"
#include "screen/screen.hpp"

namespace {

constexpr int Refused = 2;
constexpr int NoGraphics = 1;
constexpr int WriteError = 101;  // as the run time's, when standard output fails

void Say(const std::string& text) {
    static_cast<void>(std::fputs(text.c_str(), stderr));
}

}  // namespace

int main(int argc, char** argv) {
    const std::vector<std::string_view> arguments(argv + 1, argv + argc);
    const auto command = practice::ReadCommand(arguments);
    switch (command.action) {
        case practice::Command::Action::Help:
            if (std::fputs(command.text.c_str(), stdout) < 0 || std::fflush(stdout) != 0) {
                Say("rasterlab practice: cannot write the help\n");
                return WriteError;
            }
            return 0;
        case practice::Command::Action::Refuse:
            Say("rasterlab practice: " + command.text +
                "\n(rasterlab practice --help lists the routines and their inputs)\n");
            return Refused;
        case practice::Command::Action::Draw:
            break;
    }
    if (command.headless) {
        ::setenv("RASTERLAB_DISPLAY", "headless", 1);
    }
    const auto& routine = *command.entry->routine;
    const auto* compared = command.compared != nullptr ? command.compared->routine : nullptr;
    // Only the routines drawn are watched: the table has their columns alone.
    std::vector<screen::watch::Routine> watched_routines{routine};
    if (compared != nullptr && compared != &routine) {
        watched_routines.push_back(*compared);
    }
    const screen::watch::Declaration watched{watched_routines};

    std::int16_t driver = screen::VGA;
    std::int16_t mode = screen::VGAMed;
    screen::InitGraph(driver, mode, "C:\\BGI");
    if (const auto result = screen::GraphResult(); result != screen::grOk) {
        Say("rasterlab practice: graphics mode could not be entered: " +
            std::string(screen::GraphErrorMsg(result)) +
            "\n(--headless draws off-screen, for RASTERLAB_SNAPSHOTS and the others)\n");
        return NoGraphics;
    }
    screen::practice::Drawing drawing{
        .routine = &routine,
        .compared = compared,
        .calls = command.calls,
        .read =
            [&command](std::span<const std::string> words) {
                auto view = practice::ReadViewInputs(command, words);
                return screen::practice::Reading{std::move(view.inputs), std::move(view.refused)};
            },
        .predict = command.predict,
        .routines = practice::RoutineNames(),
    };
    // In a window the inputs can be changed in the view: each change is
    // drawn anew, until Enter ends the drawing as it stands.
    for (;;) {
        screen::ClearDevice();
        screen::SetBkColor(screen::Black);
        screen::practice::Show(drawing);
        for (const auto& inputs : drawing.calls) {
            practice::StoreInputs(routine, inputs);
            routine.run();
        }
        if (compared != nullptr) {
            for (const auto& inputs : drawing.calls) {
                practice::StoreInputs(*compared,
                                      practice::CarryOver(routine, *compared, inputs).inputs);
                compared->run();
            }
        }
        auto changed = screen::practice::WaitForChange();
        if (!changed) {
            break;
        }
        drawing.calls = std::move(*changed);
    }
    screen::CloseGraph();
    return 0;
}
