#pragma once

// The practice program's command line:
//
//   practice [ROUTINE [INPUTS...]] [--headless]   draws ROUTINE on INPUTS
//   practice [ROUTINE] --help                     what it takes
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
    std::vector<Inputs> calls;  // Draw: one call of the routine each
    bool headless = false;      // Draw: off-screen, as RASTERLAB_DISPLAY=headless
    std::string text;           // Help: the help; Refuse: why
};

Command ReadCommand(std::span<const std::string_view> arguments);

// What `practice --help` prints: the command, and every routine with its
// inputs.
std::string Usage();

// What `practice ROUTINE --help` prints: the routine's inputs in the order
// of its declaration, what each is and the values it may take.
std::string RoutineHelp(const CatalogueEntry& entry);

}  // namespace practice
