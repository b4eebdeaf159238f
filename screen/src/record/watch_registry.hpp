#pragma once

// The routines a program declared with screen::watch::Declaration, with
// each watched value listed once however many routines declare it.

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string_view>
#include <vector>

#include "screen/watch.hpp"

namespace screen::detail {

using watch::Real;

// Where a watched value is read: a 16-bit global, a Real global, or the
// function that works it out.
struct ValueReader {
    const std::int16_t* global16 = nullptr;
    const Real* real = nullptr;
    Real (*derived)() = nullptr;
    std::size_t index = 0;  // into WatchRegistry::values()

    [[nodiscard]] Real read() const {
        return global16 != nullptr ? Real(*global16) : real != nullptr ? *real : derived();
    }
};

struct WatchedRoutine {
    std::string_view name;
    std::vector<std::size_t> inputs;  // indices into WatchRegistry::values()
    std::vector<std::size_t> working;
    // Working globals no other routine declares, as input or working
    // value: a change of one of them marks a step of this routine.
    std::vector<std::size_t> own;
    watch::IdealShape ideal;
    std::optional<Colour> colour;
    void (*run)() = nullptr;
    std::vector<std::string_view> draws_with;
    std::vector<watch::SourceFile> source;
    // The working value counting the routine's loop, as its place in
    // working; nullopt when it names none.
    std::optional<std::size_t> pass;
    std::optional<watch::Walk> walk;
    std::string_view about;

    // Worked out once from the above, for the text of every step: its
    // inputs, then its working values, as a step shows them;
    std::vector<std::size_t> shown;
    // and where each of them is read.
    std::vector<ValueReader> shown_readers;
};

class WatchRegistry {
  public:
    void add(const std::vector<watch::Routine>& routines);

    [[nodiscard]] bool empty() const { return routines_.empty(); }
    [[nodiscard]] const std::vector<watch::Value>& values() const { return values_; }
    [[nodiscard]] const std::vector<WatchedRoutine>& routines() const { return routines_; }
    // Whether a routine names the moves of a walk: the table then has a
    // move column.
    [[nodiscard]] bool has_walk() const;
    // The embedded file a step's line is in, by the path the compiler gave
    // it (its end is the file's path from the project's top); nullptr when
    // no routine embeds it.
    [[nodiscard]] const watch::SourceFile* source_file(const char* compiled_path) const;

    // Every watched value as it is now, in the order of values().
    void sample(std::vector<Real>& into) const;
    // The same for the values routine shows alone (into is as long as
    // values()). (A value worked out from the globals costs a call.)
    static void sample_shown(const WatchedRoutine& routine, std::vector<Real>& into);
    // Where values()[index] is read.
    [[nodiscard]] ValueReader reader(std::size_t index) const;

  private:
    std::size_t index_of(const watch::Value& value);
    void prepare_routines();

    std::vector<watch::Value> values_;
    std::vector<WatchedRoutine> routines_;
};

// The program's declarations.
WatchRegistry& DeclaredWatches();

}  // namespace screen::detail
