#pragma once

// What a program tells the screen services about its drawing routines, so
// that every drawing step can be shown with the routine's own variables:
// which globals each routine reads and works in, and the ideal shape it
// approximates. A program describes its routines once, in a small file of
// its own beside them, and its main block declares them with a
// namespace-scope Declaration:
//
//   const std::vector<screen::watch::Routine>& WatchedRoutines() {
//       static const std::vector<screen::watch::Routine> routines{
//           {.name = "StepLine",
//            .inputs = {{"StepX1", StepX1}, {"StepY1", StepY1}, ...},
//            .working = {{"StepX", StepX}, {"Slope", Slope}, ...},
//            .ideal = screen::watch::Segment{StepX1, StepY1, StepX2, StepY2},
//            .run = StepLine,
//            .colour = screen::White},
//       };
//       return routines;
//   }
//
//   const screen::watch::Declaration watched{WatchedRoutines()};
//
// A tool that runs routines on inputs of its own (the practice program)
// reads the same descriptions: it stores its inputs through them, calls
// the routine, and declares only what it runs; an exercise stores a case's
// inputs and working globals through them too.
//
// The routines themselves do not change: the library reads the globals at
// every drawing call. A step belongs to a routine that draws with that call
// and whose own working variables (those no other routine declares)
// changed since the step before; a step that changes none of them but
// repeats the previous step's call (the second of Plot4's four PutPixels)
// stays with the routine of that step. A new call of a routine begins when
// its inputs differ from those of its current call, or when a step of
// something else came in between.

#include <cstdint>
#include <functional>
#include <optional>
#include <string_view>
#include <variant>
#include <vector>

#include "screen/call_site.hpp"
#include "screen/colours.hpp"

namespace screen::watch {

// The programs' Real (screen/numbers.hpp), which this header does not need.
using Real = double;

// One watched value: a 16-bit or Real global of the program, read where it
// lives, or a figure worked out from the globals at each step (such as the
// exact y before rounding), which is not a global and so never decides
// which routine a step belongs to. A global can also be stored into: an
// exercise runs a routine by itself, its inputs and working globals set
// first.
class Value {
  public:
    // Where it is read: a 16-bit global, a Real global, or the function that
    // works it out.
    using Source = std::variant<std::int16_t*, Real*, Real (*)()>;

    Value(std::string_view name, std::int16_t& global) : name_(name), source_(&global) {}
    Value(std::string_view name, Real& global) : name_(name), source_(&global) {}
    Value(std::string_view name, Real (*derived)()) : name_(name), source_(derived) {}

    [[nodiscard]] std::string_view name() const { return name_; }
    [[nodiscard]] bool is_integer() const { return std::holds_alternative<std::int16_t*>(source_); }
    [[nodiscard]] bool is_derived() const { return std::holds_alternative<Real (*)()>(source_); }
    [[nodiscard]] Real read() const;
    // Stores into the global (a 16-bit one takes the value's integer part);
    // a derived figure has nowhere to go and is left alone.
    void write(Real value) const;
    // The same global, or the same derivation: declared twice, watched once.
    [[nodiscard]] bool same_source(const Value& other) const { return source_ == other.source_; }
    // Whether this is that 16-bit global.
    [[nodiscard]] bool is(const std::int16_t& global) const {
        const auto* const* integer = std::get_if<std::int16_t*>(&source_);
        return integer != nullptr && *integer == &global;
    }
    [[nodiscard]] const Source& source() const { return source_; }

  private:
    std::string_view name_;
    Source source_;
};

using Global16 = std::reference_wrapper<const std::int16_t>;

// The segment from (x1, y1) to (x2, y2), read from the globals when a call
// begins.
struct Segment {
    Global16 x1;
    Global16 y1;
    Global16 x2;
    Global16 y2;
};

// The circle around (centre_x, centre_y) with the given radius.
struct Circle {
    Global16 centre_x;
    Global16 centre_y;
    Global16 radius;
};

using IdealShape = std::variant<std::monostate, Segment, Circle>;

// A file of the program's source as the build embedded it: its path from
// the project's top ("circles/plot4.cpp") and its text.
struct SourceFile {
    std::string_view path;
    std::string_view text;
};

// A walk of unit steps over a pair of offsets (BresenhamCircle's OffsetX,
// OffsetY): each step is named by its move, horizontal (H: x alone
// changed), vertical (V: y alone) or diagonal (D: both), from the offsets
// before it, the first from those start() gives as the call begins. A step
// that changes neither (Plot4's second to fourth PutPixel) keeps the move
// of the step before.
struct Offsets {
    int x = 0;
    int y = 0;
};
struct Walk {
    Global16 x;
    Global16 y;
    Offsets (*start)() = nullptr;
};

struct Routine {
    std::string_view name;
    // Stored by the caller before each call: a change of them starts a call.
    std::vector<Value> inputs;
    // Set by the routine as it runs.
    std::vector<Value> working;
    IdealShape ideal;
    // The drawing calls it makes: only these can be its steps.
    std::vector<std::string_view> draws_with = {"PutPixel"};
    // The routine itself, for a tool that stores inputs of its own and
    // calls it (the practice program, an exercise), and the colour of its
    // pixels, by which two routines drawn over each other are told apart.
    void (*run)() = nullptr;
    std::optional<Colour> colour = std::nullopt;
    // The files the routine is written in, the first its own (the source
    // panel shows the one holding the line that made a step).
    std::vector<SourceFile> source = {};
    // The working value that counts the routine's loop (StepX, I, Angle,
    // Pass): stepping by pass goes to where it changes.
    std::string_view pass = {};
    std::optional<Walk> walk = std::nullopt;
    // What sets this form apart from the textbook's, and what to look for
    // when it draws, in a few plain sentences.
    std::string_view about = {};
};

// While one lives, the drawing calls are also said to be made for the line
// that called the helper holding it: a helper of a routine (one of
// BresenhamCircle's steps) takes its caller's line as a default argument,
//
//     void HorizontalStep(screen::CallSite from = screen::CallSite::current()) {
//         const screen::watch::CalledFrom called{from};
//         ...
//
// so that the source panel shows the routine's branch that made a step
// beside the line of the PutPixel itself.
class CalledFrom {
  public:
    explicit CalledFrom(const CallSite& site) noexcept;
    ~CalledFrom();
    CalledFrom(const CalledFrom&) = delete;
    CalledFrom& operator=(const CalledFrom&) = delete;
    CalledFrom(CalledFrom&&) = delete;
    CalledFrom& operator=(CalledFrom&&) = delete;

  private:
    const char* file_;
    std::uint_least32_t line_;
};

// Declares the program's routines; the names must outlive the program run
// (string literals). A second declaration adds to the first.
class Declaration {
  public:
    explicit Declaration(const std::vector<Routine>& routines);
};

}  // namespace screen::watch
