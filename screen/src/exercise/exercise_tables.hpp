#pragma once

// The exercise tables the program's files declared (screen/exercise.hpp),
// in the order they were declared.

#include <string_view>
#include <vector>

#include "screen/exercise.hpp"

namespace screen::detail {

struct TableRoutine {
    std::string_view program;
    exercise::Routine routine;
};

std::vector<TableRoutine>& DeclaredExercises();

}  // namespace screen::detail
