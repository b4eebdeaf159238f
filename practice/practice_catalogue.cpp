/*
 * Gathers the watched routines of three modules into one list, built on first use and unchanged
 * afterwards, and looks routines up in it by name. The name list and the lookup both go through
 * Catalogue, so they agree on what can be run.
 */
#include "practice_catalogue.hpp"

#include <algorithm>
#include <cctype>

#include "circles_watch.hpp"
#include "lines_watch.hpp"
#include "textbook_watch.hpp"

namespace practice {
namespace {

bool SameNameAnyCase(std::string_view a, std::string_view b) {
    // The sizes are compared first because std::equal reads as many characters of b as a has.
    return a.size() == b.size() && std::equal(a.begin(), a.end(), b.begin(), [](char x, char y) {
               return std::tolower(static_cast<unsigned char>(x)) ==
                      std::tolower(static_cast<unsigned char>(y));
           });
}

}  // namespace

const std::vector<CatalogueEntry>& Catalogue() {
    static const std::vector<CatalogueEntry> catalogue = [] {
        std::vector<CatalogueEntry> entries;
        const auto add = [&](std::string_view origin,
                             const std::vector<screen::watch::Routine>& routines) {
            for (const auto& routine : routines) {
                if (routine.run != nullptr) {  // nothing to call otherwise
                    // Only the address is stored, so the module's list must outlive the catalogue
                    // and must not be reallocated.
                    entries.push_back({origin, &routine});
                }
            }
        };
        add("lines", lines::WatchedRoutines());
        add("circles", circles::WatchedRoutines());
        add("textbook", textbook::WatchedRoutines());
        return entries;
    }();
    return catalogue;
}

std::vector<std::string_view> RoutineNames() {
    std::vector<std::string_view> names;
    for (const auto& entry : Catalogue()) {
        names.push_back(entry.routine->name);
    }
    return names;
}

const CatalogueEntry* FindRoutine(std::string_view name) {
    const auto& catalogue = Catalogue();
    const auto found = std::find_if(catalogue.begin(), catalogue.end(), [&](const auto& entry) {
        return SameNameAnyCase(entry.routine->name, name);
    });
    // The pointer stays valid because the catalogue is static and does not grow after it is built.
    return found == catalogue.end() ? nullptr : &*found;
}

}  // namespace practice
