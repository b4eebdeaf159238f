/*
 * Joins exercise tables to watch declarations by routine name and gives access to the result. The
 * RoutineCatalogue constructor checks each table entry, keeping a KnownRoutine for one that fits
 * and a message in problems_ for one that does not. A KnownRoutine holds indices into the
 * registry, not values, so its reads and writes go through the registry's watch::Value objects.
 * The registry must therefore outlive the catalogue.
 */
#include "routine_catalogue.hpp"

#include <algorithm>
#include <functional>

namespace screen::detail {
namespace {

// The inputs standing for the shape's roles; no shape when one of them is
// not an input (then cases cannot be drawn for it or handed to another
// routine of the same shape).
ShapeInputs FindShapeInputs(const WatchRegistry& registry, const WatchedRoutine& watched) {
    std::vector<std::reference_wrapper<const std::int16_t>> globals;
    ShapeKind kind = ShapeKind::None;
    if (const auto* segment = std::get_if<watch::Segment>(&watched.ideal)) {
        kind = ShapeKind::Segment;
        globals = {segment->x1, segment->y1, segment->x2, segment->y2};
    } else if (const auto* circle = std::get_if<watch::Circle>(&watched.ideal)) {
        kind = ShapeKind::Circle;
        globals = {circle->centre_x, circle->centre_y, circle->radius};
    }
    ShapeInputs shape;
    for (const auto& global : globals) {
        // Roles are matched by variable, not by position, and two roles may find the same input:
        // inputs CentreXY and Radius, with CentreXY as both centre coordinates, give roles 0, 0,
        // 1.
        const auto input = std::find_if(
            watched.inputs.begin(), watched.inputs.end(),
            [&](std::size_t value) { return registry.values()[value].is(global.get()); });
        if (input == watched.inputs.end()) {
            // One role without an input drops the whole shape, kind and roles together, so roles
            // is either complete or empty.
            return {};
        }
        shape.roles.push_back(static_cast<std::size_t>(input - watched.inputs.begin()));
    }
    shape.kind = kind;
    return shape;
}

}  // namespace

KnownRoutine::KnownRoutine(const TableRoutine& table, const WatchRegistry& registry,
                           const WatchedRoutine& watched)
    : program_(table.program),
      routine_(table.routine),
      registry_(&registry),
      colour_(watched.colour),
      run_(watched.run),
      input_count_(watched.inputs.size()),
      shape_(FindShapeInputs(registry, watched)) {
    // Inputs come first, so an index below input_count_ means the same input in globals_, in a
    // case and in shape_.roles.
    globals_ = watched.inputs;
    for (const std::size_t value : watched.working) {
        if (!registry.values()[value].is_derived()) {
            globals_.push_back(value);
        }
    }
    // Derived values stay in this list, unlike in globals_: a step shows them, but store never
    // writes them.
    step_values_ = watched.working;
}

const watch::Value& KnownRoutine::global(std::size_t index) const {
    return registry_->values()[globals_[index]];
}

const watch::Value& KnownRoutine::step_value(std::size_t index) const {
    return registry_->values()[step_values_[index]];
}

void KnownRoutine::store(std::span<const Real> globals) const {
    // The shorter length decides: with five globals, a span of two sets the first two and leaves
    // the other three as they were.
    for (std::size_t i = 0; i < globals.size() && i < globals_.size(); ++i) {
        global(i).write(globals[i]);
    }
}

void KnownRoutine::store_inputs(const exercise::Inputs& inputs) const {
    for (std::size_t i = 0; i < inputs.size() && i < input_count_; ++i) {
        global(i).write(inputs[i]);
    }
}

// The order is the one store takes, so a result can be handed back to it.
std::vector<Real> KnownRoutine::read() const {
    std::vector<Real> values;
    values.reserve(globals_.size());
    for (std::size_t i = 0; i < globals_.size(); ++i) {
        values.push_back(global(i).read());
    }
    return values;
}

void KnownRoutine::sample_step(std::vector<Real>& into) const {
    into.resize(step_values_.size());
    for (std::size_t i = 0; i < step_values_.size(); ++i) {
        into[i] = step_value(i).read();
    }
}

std::string_view KnownRoutine::outside_domain() const {
    // The check takes no arguments, so the inputs to be judged have to be stored before it is
    // called.
    return routine_.outside_domain == nullptr ? std::string_view{} : routine_.outside_domain();
}

RoutineCatalogue::RoutineCatalogue(const WatchRegistry& registry,
                                   const std::vector<TableRoutine>& tables) {
    for (const auto& table : tables) {
        const auto& declared = registry.routines();
        const auto watched = std::find_if(
            declared.begin(), declared.end(),
            [&](const WatchedRoutine& routine) { return routine.name == table.routine.name; });
        const std::string name =
            std::string(table.program) + "'s " + std::string(table.routine.name);
        // This test has to come first, as the checks below dereference watched.
        if (watched == declared.end()) {
            problems_.push_back(name + " has no watch declaration");
            continue;
        }
        if (watched->run == nullptr) {
            problems_.push_back(name + " has no routine to call in its watch declaration");
            continue;
        }
        // The search is by name alone, so a second program's routine of the same name is refused
        // too and the first one stays.
        if (find(table.routine.name) != nullptr) {
            problems_.push_back(name + " is listed twice");
            continue;
        }
        // With two inputs, a case of three numbers fails; a table routine without cases passes.
        const bool cases_fit = std::all_of(table.routine.cases.begin(), table.routine.cases.end(),
                                           [&](const exercise::Inputs& inputs) {
                                               return inputs.size() == watched->inputs.size();
                                           });
        if (!cases_fit) {
            problems_.push_back(name + " has a case that does not give each input once");
            continue;
        }
        routines_.emplace_back(table, registry, *watched);
    }
}

const RoutineCatalogue& DeclaredRoutines() {
    // Joined at the first call and then kept, so that call has to wait until the program's tables
    // and watches are declared.
    static const RoutineCatalogue catalogue(DeclaredWatches(), DeclaredExercises());
    return catalogue;
}

// The pointer leads into routines_, which grows only in the constructor, so it holds as long as
// the catalogue does.
const KnownRoutine* RoutineCatalogue::find(std::string_view program, std::string_view name) const {
    const auto found =
        std::find_if(routines_.begin(), routines_.end(), [&](const KnownRoutine& known) {
            return known.program() == program && known.name() == name;
        });
    return found == routines_.end() ? nullptr : &*found;
}

const KnownRoutine* RoutineCatalogue::find(std::string_view name) const {
    const auto found =
        std::find_if(routines_.begin(), routines_.end(),
                     [&](const KnownRoutine& known) { return known.name() == name; });
    return found == routines_.end() ? nullptr : &*found;
}

std::vector<std::string_view> RoutineCatalogue::programs() const {
    std::vector<std::string_view> programs;
    for (const auto& known : routines_) {
        if (std::find(programs.begin(), programs.end(), known.program()) == programs.end()) {
            programs.push_back(known.program());
        }
    }
    std::sort(programs.begin(), programs.end());
    return programs;
}

std::vector<const KnownRoutine*> RoutineCatalogue::of_program(std::string_view program) const {
    std::vector<const KnownRoutine*> found;
    for (const auto& known : routines_) {
        if (known.program() == program) {
            found.push_back(&known);
        }
    }
    return found;
}

}  // namespace screen::detail
