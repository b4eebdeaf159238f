#pragma once

// The routines exercises know: each exercise table's routine joined by name
// with its watch declaration, which says what its inputs and working
// globals are, what it approximates and in which colour it draws.

#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "exercise_tables.hpp"
#include "watch_registry.hpp"

namespace screen::detail {

// What the inputs of a routine stand for in the shape it approximates: the
// end points of a segment (x1, y1, x2, y2) or a circle (centre x, centre y,
// radius). Two roles may share an input (the Bresenham circle's CentreXY).
enum class ShapeKind : std::uint8_t { None, Segment, Circle };

struct ShapeInputs {
    ShapeKind kind = ShapeKind::None;
    // For each role, in the order above, the index of its input.
    std::vector<std::size_t> roles;
};

class KnownRoutine {
  public:
    KnownRoutine(const TableRoutine& table, const WatchRegistry& registry,
                 const WatchedRoutine& watched);

    [[nodiscard]] std::string_view program() const { return program_; }
    [[nodiscard]] std::string_view name() const { return routine_.name; }
    [[nodiscard]] const exercise::Routine& routine() const { return routine_; }
    [[nodiscard]] std::optional<Colour> colour() const { return colour_; }
    // Calls the routine, as its watch declaration names it.
    void run() const { run_(); }
    [[nodiscard]] const ShapeInputs& shape() const { return shape_; }

    // The globals a case sets before the call and compares after it: the
    // inputs first, then the working globals, as declared. Figures worked
    // out from the globals (the exact y) are no globals and not among them.
    [[nodiscard]] std::size_t global_count() const { return globals_.size(); }
    [[nodiscard]] std::size_t input_count() const { return input_count_; }
    [[nodiscard]] const watch::Value& global(std::size_t index) const;
    void store(std::span<const Real> globals) const;
    // Only the inputs; the working globals keep their values.
    void store_inputs(const exercise::Inputs& inputs) const;
    [[nodiscard]] std::vector<Real> read() const;

    // What is shown at each step: the working values, figures too.
    [[nodiscard]] std::size_t step_value_count() const { return step_values_.size(); }
    [[nodiscard]] const watch::Value& step_value(std::size_t index) const;
    void sample_step(std::vector<Real>& into) const;

    // Why the inputs stored lie outside the routine's domain, or empty.
    [[nodiscard]] std::string_view outside_domain() const;

  private:
    std::string_view program_;
    exercise::Routine routine_;
    const WatchRegistry* registry_;
    std::optional<Colour> colour_;
    void (*run_)() = nullptr;
    std::vector<std::size_t> globals_;  // into the registry's values
    std::size_t input_count_ = 0;
    std::vector<std::size_t> step_values_;
    ShapeInputs shape_;
};

class RoutineCatalogue {
  public:
    RoutineCatalogue(const WatchRegistry& registry, const std::vector<TableRoutine>& tables);

    [[nodiscard]] const std::vector<KnownRoutine>& routines() const { return routines_; }
    [[nodiscard]] const KnownRoutine* find(std::string_view program, std::string_view name) const;
    // Of any program.
    [[nodiscard]] const KnownRoutine* find(std::string_view name) const;
    // The programs with exercises (and the textbook), by name: the order
    // their tables are made in is the linker's.
    [[nodiscard]] std::vector<std::string_view> programs() const;
    [[nodiscard]] std::vector<const KnownRoutine*> of_program(std::string_view program) const;
    // Tables that do not fit their declarations: a routine nobody declared
    // for watching, a case of the wrong length. Empty in a sound build.
    [[nodiscard]] const std::vector<std::string>& problems() const { return problems_; }

  private:
    std::vector<KnownRoutine> routines_;
    std::vector<std::string> problems_;
};

// The program's own tables and declarations, joined once.
const RoutineCatalogue& DeclaredRoutines();

}  // namespace screen::detail
