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

watch::Real watch::Value::read() const {
    if (const auto* const* global16 = std::get_if<std::int16_t*>(&source_)) {
        return **global16;
    }
    if (const auto* const* real = std::get_if<Real*>(&source_)) {
        return **real;
    }
    return std::get<Real (*)()>(source_)();
}

void watch::Value::write(Real value) const {
    if (auto* const* global16 = std::get_if<std::int16_t*>(&source_)) {
        **global16 = static_cast<std::int16_t>(value);
    } else if (auto* const* real = std::get_if<Real*>(&source_)) {
        **real = value;
    }
}

watch::Declaration::Declaration(const std::vector<Routine>& routines) {
    detail::DeclaredWatches().add(routines);
}

namespace detail {

WatchRegistry& DeclaredWatches() {
    static WatchRegistry registry;
    return registry;
}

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
            if (!routine.pass.empty() && value.name() == routine.pass) {
                watched.pass = watched.working.size();
            }
            watched.working.push_back(index_of(value));
        }
        routines_.push_back(std::move(watched));
    }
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
    std::vector<bool> deciding(values_.size(), false);
    for (std::size_t routine = 0; routine < routines_.size(); ++routine) {
        auto& watched = routines_[routine];
        watched.own.clear();
        for (const std::size_t value : watched.working) {
            if (!values_[value].is_derived() && !declared_elsewhere(value, routine) &&
                !Lists(watched.inputs, value)) {
                watched.own.push_back(value);
                deciding[value] = true;
            }
        }
        for (const std::size_t value : watched.inputs) {
            deciding[value] = true;
        }
    }
    for (auto& watched : routines_) {
        watched.shown = watched.inputs;
        watched.shown.insert(watched.shown.end(), watched.working.begin(), watched.working.end());
        watched.only_shown.clear();
        for (const std::size_t value : watched.working) {
            if (!deciding[value]) {
                watched.only_shown.push_back(value);
            }
        }
    }
    globals16_.clear();
    real_globals_.clear();
    derived_deciding_.clear();
    for (std::size_t value = 0; value < values_.size(); ++value) {
        if (!deciding[value]) {
            continue;
        }
        const auto& source = values_[value].source();
        if (const auto* const* global16 = std::get_if<std::int16_t*>(&source)) {
            globals16_.push_back({*global16, value});
        } else if (const auto* const* real = std::get_if<Real*>(&source)) {
            real_globals_.push_back({*real, value});
        } else {
            derived_deciding_.push_back(value);  // an input worked out from the globals
        }
    }
}

void WatchRegistry::sample(std::vector<Real>& into) const {
    into.resize(values_.size());
    for (std::size_t i = 0; i < values_.size(); ++i) {
        into[i] = values_[i].read();
    }
}

void WatchRegistry::sample_deciding(std::vector<Real>& into) const {
    into.resize(values_.size());
    for (const auto& reader : globals16_) {
        into[reader.index] = *reader.global;
    }
    for (const auto& reader : real_globals_) {
        into[reader.index] = *reader.global;
    }
    for (const std::size_t value : derived_deciding_) {
        into[value] = values_[value].read();
    }
}

void WatchRegistry::sample_shown(const WatchedRoutine& routine, std::vector<Real>& into) const {
    for (const std::size_t value : routine.only_shown) {
        into[value] = values_[value].read();
    }
}

}  // namespace detail
}  // namespace screen
