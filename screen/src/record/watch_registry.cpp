/*
 * Turns the routines a program declares into index lists over one shared table of values, and
 * reads that table. Each Declaration hands its routines to the single registry, where add gives
 * each value its index and then prepare_routines works out what depends on all the routines
 * together. Sampling fills a vector laid out like the table, so an index from a routine's lists
 * finds its value in the sample as well. Indices stay good because values are only ever appended.
 */
#include "watch_registry.hpp"

#include <algorithm>

namespace screen {
namespace {

// std::find rather than a range algorithm, which the browser build's C++
// library lacks.
bool Lists(const std::vector<std::size_t>& list, std::size_t index) {
    return std::find(list.begin(), list.end(), index) != list.end();
}

}  // namespace

// get_if gives a pointer to the stored pointer, hence the two dereferences. A source that is
// neither kind of global is a function, called anew at each read.
watch::Real watch::Value::read() const {
    if (const auto* const* global16 = std::get_if<std::int16_t*>(&source_)) {
        return **global16;
    }
    if (const auto* const* real = std::get_if<Real*>(&source_)) {
        return **real;
    }
    return std::get<Real (*)()>(source_)();
}

// A value worked out by a function has no place to store to, so writing it does nothing. A 16-bit
// global gets the value cast to its type, so it must fit there.
void watch::Value::write(Real value) const {
    if (auto* const* global16 = std::get_if<std::int16_t*>(&source_)) {
        **global16 = static_cast<std::int16_t>(value);
    } else if (auto* const* real = std::get_if<Real*>(&source_)) {
        **real = value;
    }
}

// The result follows the shape's order, not that of the inputs: for a circle whose inputs are
// radius, centre_x, centre_y it is 1, 2, 0. A point that is no input gives nullopt, and a routine
// with neither shape gives an empty list.
std::vector<std::optional<std::size_t>> watch::ShapeInputIndices(const Routine& routine) {
    std::vector<Global16> points;
    if (const auto* segment = std::get_if<Segment>(&routine.ideal)) {
        points = {segment->x1, segment->y1, segment->x2, segment->y2};
    } else if (const auto* circle = std::get_if<Circle>(&routine.ideal)) {
        points = {circle->centre_x, circle->centre_y, circle->radius};
    }
    std::vector<std::optional<std::size_t>> indices;
    for (const Global16 point : points) {
        const auto input = std::find_if(routine.inputs.begin(), routine.inputs.end(),
                                        [&](const Value& value) { return value.is(point.get()); });
        indices.push_back(input == routine.inputs.end()
                              ? std::nullopt
                              : std::optional<std::size_t>(input - routine.inputs.begin()));
    }
    return indices;
}

watch::Declaration::Declaration(const std::vector<Routine>& routines) {
    detail::DeclaredWatches().add(routines);
}

namespace detail {

// Built at the first call, so a Declaration constructed during static initialization finds it
// ready, whichever source file's turn comes first.
WatchRegistry& DeclaredWatches() {
    static WatchRegistry registry;
    return registry;
}

// Adds the value if no known one has the same source, so two routines declaring one global share
// an index; the Value declared first is the one kept.
std::size_t WatchRegistry::index_of(const watch::Value& value) {
    const auto found = std::find_if(values_.begin(), values_.end(), [&](const watch::Value& known) {
        return known.same_source(value);
    });
    if (found != values_.end()) {
        return static_cast<std::size_t>(found - values_.begin());
    }
    values_.push_back(value);
    return values_.size() - 1;
}

void WatchRegistry::add(const std::vector<watch::Routine>& routines) {
    for (const auto& routine : routines) {
        WatchedRoutine watched;
        watched.name = routine.name;
        watched.ideal = routine.ideal;
        watched.colour = routine.colour;
        watched.run = routine.run;
        watched.draws_with = routine.draws_with;
        watched.source = routine.source;
        watched.walk = routine.walk;
        watched.about = routine.about;
        for (const auto& value : routine.inputs) {
            watched.inputs.push_back(index_of(value));
        }
        for (const auto& value : routine.working) {
            // The size before the push is the place this value is about to take: with working
            // values x, y, i and pass "i", it is 2.
            if (!routine.pass.empty() && value.name() == routine.pass) {
                watched.pass = watched.working.size();
            }
            watched.working.push_back(index_of(value));
        }
        routines_.push_back(std::move(watched));
    }
    // Earlier routines are prepared again too, since a new one may declare a global that was
    // theirs alone until now.
    prepare_routines();
}

bool WatchRegistry::has_walk() const {
    return std::any_of(routines_.begin(), routines_.end(),
                       [](const WatchedRoutine& routine) { return routine.walk.has_value(); });
}

const watch::SourceFile* WatchRegistry::source_file(const char* compiled_path) const {
    if (compiled_path == nullptr) {
        return nullptr;
    }
    const std::string_view path = compiled_path;
    for (const auto& routine : routines_) {
        for (const auto& file : routine.source) {
            const bool ends_so = path.size() >= file.path.size() &&
                                 path.substr(path.size() - file.path.size()) == file.path;
            // The match must begin at a directory boundary: "/p/circles/main.cpp" fits
            // "circles/main.cpp", but "/p/mycircles/main.cpp" does not. The index before the match
            // is computed only once ends_so holds and the sizes differ, so it cannot fall below
            // zero.
            const bool whole = path.size() == file.path.size() ||
                               (ends_so && path[path.size() - file.path.size() - 1] == '/');
            if (ends_so && whole) {
                return &file;
            }
        }
    }
    return nullptr;
}

void WatchRegistry::prepare_routines() {
    const auto declared_elsewhere = [&](std::size_t value, std::size_t routine) {
        for (std::size_t other = 0; other < routines_.size(); ++other) {
            if (other == routine) {
                continue;
            }
            const auto& candidate = routines_[other];
            if (Lists(candidate.inputs, value) || Lists(candidate.working, value)) {
                return true;
            }
        }
        return false;
    };
    for (std::size_t routine = 0; routine < routines_.size(); ++routine) {
        auto& watched = routines_[routine];
        watched.own.clear();
        for (const std::size_t value : watched.working) {
            // A derived value can change through globals of other routines, and an input is set
            // from outside the routine, so neither counts as its own.
            if (!values_[value].is_derived() && !declared_elsewhere(value, routine) &&
                !Lists(watched.inputs, value)) {
                watched.own.push_back(value);
            }
        }
        watched.shown = watched.inputs;
        watched.shown.insert(watched.shown.end(), watched.working.begin(), watched.working.end());
        watched.shown_readers.clear();
        for (const std::size_t value : watched.shown) {
            watched.shown_readers.push_back(reader(value));
        }
    }
}

// Sorts out the kind of source once, so that reading a shown value at each step needs no variant
// lookup.
ValueReader WatchRegistry::reader(std::size_t index) const {
    ValueReader reader{.index = index};
    const auto& source = values_[index].source();
    if (const auto* const* global16 = std::get_if<std::int16_t*>(&source)) {
        reader.global16 = *global16;
    } else if (const auto* const* real = std::get_if<Real*>(&source)) {
        reader.real = *real;
    } else {
        reader.derived = std::get<Real (*)()>(source);
    }
    return reader;
}

void WatchRegistry::sample(std::vector<Real>& into) const {
    into.resize(values_.size());
    for (std::size_t i = 0; i < values_.size(); ++i) {
        into[i] = values_[i].read();
    }
}

// Writes only the routine's own slots and leaves the others as they were; it does not resize into,
// which must already have a slot for each value.
void WatchRegistry::sample_shown(const WatchedRoutine& routine, std::vector<Real>& into) {
    for (const ValueReader& reader : routine.shown_readers) {
        into[reader.index] = reader.read();
    }
}

}  // namespace detail
}  // namespace screen
