#pragma once

// The routines the practice program runs: the programs' own, with their
// globals, and the textbook forms, as their watch declarations describe
// them.

#include <string_view>
#include <vector>

#include "screen/watch.hpp"

namespace practice {

struct CatalogueEntry {
    std::string_view origin;  // where the routine comes from: lines, circles, textbook
    const screen::watch::Routine* routine = nullptr;
};

// lines', circles' and the textbook routines, in that order.
const std::vector<CatalogueEntry>& Catalogue();

// Their names, in that order.
std::vector<std::string_view> RoutineNames();

// The routine of that name, whatever the case of its letters; null if none.
const CatalogueEntry* FindRoutine(std::string_view name);

}  // namespace practice
