#pragma once

// The practice program's command line:
//
//   practice [ROUTINE [INPUTS...]] [--compare OTHER] [--predict] [--headless]
//                                  draws ROUTINE on INPUTS (OTHER over it)
//   practice [ROUTINE] --help      what it takes
//
// Options may stand anywhere; a word that begins with a minus sign and a
// digit is a negative number, not an option.

#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "practice_catalogue.hpp"
#include "practice_inputs.hpp"

namespace practice {

// The routine drawn when none is named.
inline constexpr std::string_view DefaultRoutine = "BresenhamLine";

struct Command {
    enum class Action { Draw, Help, Refuse };
    Action action = Action::Refuse;
    const CatalogueEntry* entry = nullptr;
    const CatalogueEntry* compared = nullptr;  // Draw: drawn over it on the same inputs
    std::vector<Inputs> calls;                 // Draw: one call of the routine each
    bool headless = false;                     // Draw: off-screen, as RASTERLAB_DISPLAY=headless
    bool predict = false;                      // Draw: the view begins predicting the next pixel
    std::string text;                          // Help: the help; Refuse: why
};

Command ReadCommand(std::span<const std::string_view> arguments);

// One call's inputs as the practice view was given them (typed, or a point
// dragged), read as the command line's are, and carried over to the
// compared routine if there is one: the inputs, or why they are refused.
struct ViewReading {
    Inputs inputs;
    std::string refused;
};
ViewReading ReadViewInputs(const Command& command, std::span<const std::string> words);

// What `practice --help` prints: the command, and every routine with its
// inputs.
std::string Usage();

// What `practice ROUTINE --help` prints: the routine's inputs in the order
// of its declaration, what each is and the values it may take.
std::string RoutineHelp(const CatalogueEntry& entry);

}  // namespace practice
