/*
 * Gathers the routines of each declared table in one list, a function-local static that exists
 * before the first table adds to it.
 */
#include "exercise_tables.hpp"

namespace screen {

exercise::Table::Table(std::string_view program, const std::vector<Routine>& routines) {
    for (const auto& routine : routines) {
        detail::DeclaredExercises().push_back({program, routine});
    }
}

namespace detail {

std::vector<TableRoutine>& DeclaredExercises() {
    static std::vector<TableRoutine> tables;
    return tables;
}

}  // namespace detail
}  // namespace screen
