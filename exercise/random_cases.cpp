/*
 * Draws repeatable inputs for routines that take a segment or a circle. One generator, set from
 * the seed's text, supplies every number in turn, refused draws included, so changing the order of
 * draws or what the caller accepts changes the cases that follow. The case number picks a kind of
 * shape, the shape is placed so that its end points or its whole circle lie on the screen, and the
 * caller's test then decides whether it is kept. FitsTheScreen judges inputs separately, by
 * running the routine and looking at its pixels.
 */
#include "random_cases.hpp"

#include <algorithm>
#include <array>
#include <cstdint>
#include <optional>
#include <random>
#include <string>

#include "routine_run.hpp"

namespace exercise {
namespace {

using screen::detail::KnownRoutine;
using screen::detail::ShapeKind;

// FNV-1a: the seed's text as the generator's 64-bit seed.
std::uint64_t SeedNumber(std::string_view seed) {
    std::uint64_t hash = 14695981039346656037ULL;
    for (const char c : seed) {
        // The cast gives bytes above 0x7F the same value whether char is signed or not.
        hash = (hash ^ static_cast<unsigned char>(c)) * 1099511628211ULL;
    }
    return hash;
}

// std::mt19937_64's numbers are the same everywhere; its distributions are
// not, so the range is taken here.
class Draw {
  public:
    explicit Draw(std::string_view seed) : engine_(SeedNumber(seed)) {}

    // Both ends are included, and low must not exceed high. Values from the last multiple of span
    // upwards are drawn again, as they would favour the low remainders. For between(2, 4) span is
    // 3, and a value of 10 gives 2 + 10 % 3 = 3.
    int between(int low, int high) {
        const auto span = static_cast<std::uint64_t>(high - low) + 1;
        const std::uint64_t limit = UINT64_MAX - UINT64_MAX % span;
        std::uint64_t value = engine_();
        while (value >= limit) {
            value = engine_();
        }
        return low + static_cast<int>(value % span);
    }

  private:
    std::mt19937_64 engine_;
};

struct Range {
    int low;
    int high;
};

// Short, middling and long; a length of 1 has no octant inside.
constexpr std::array<Range, 3> SegmentLengths = {{{2, 4}, {5, 40}, {41, 200}}};
// The largest radius still fits the height: at 170 a centre's y can lie from 170 to 179.
constexpr std::array<Range, 3> Radii = {{{0, 3}, {4, 40}, {41, 170}}};
constexpr int Directions = 16;  // the 8 octants, then the 8 directions between them
constexpr int TriesPerKind = 50;

// The end point's offsets for direction d with a major distance of length,
// y growing upwards.
std::array<int, 2> Offsets(int direction, int length, Draw& draw) {
    // These directions are fully fixed by the length, so no number is drawn for them.
    if (direction >= 8) {
        constexpr std::array<std::array<int, 2>, 8> Unit = {
            {{1, 0}, {1, 1}, {0, 1}, {-1, 1}, {-1, 0}, {-1, -1}, {0, -1}, {1, -1}}};
        const auto& unit = Unit[static_cast<std::size_t>(direction - 8)];
        return {unit[0] * length, unit[1] * length};
    }
    // Staying between 1 and length - 1 keeps the end point off the axis and the diagonal. It needs
    // a length of at least 2, which SegmentLengths ensures.
    const int minor = draw.between(1, length - 1);
    constexpr std::array<std::array<int, 4>, 8> Octant = {{
        {1, 0, 0, 1},    // (length, minor)
        {0, 1, 1, 0},    // (minor, length)
        {0, -1, 1, 0},   // (-minor, length)
        {-1, 0, 0, 1},   // (-length, minor)
        {-1, 0, 0, -1},  // (-length, -minor)
        {0, -1, -1, 0},  // (-minor, -length)
        {0, 1, -1, 0},   // (minor, -length)
        {1, 0, 0, -1},   // (length, -minor)
    }};
    // Each row holds the factors of length and minor for x, then for y. Direction 2 with length 10
    // and minor 4 gives (-4, 10).
    const auto& o = Octant[static_cast<std::size_t>(direction)];
    return {o[0] * length + o[1] * minor, o[2] * length + o[3] * minor};
}

Inputs SegmentCase(const KnownRoutine& routine, int kind, Draw& draw) {
    // As 16 and 3 share no factor, 48 successive kinds pair each direction with each length range.
    // Kind 17 is direction 1 with lengths 41 to 200.
    const int direction = kind % Directions;
    const Range lengths = SegmentLengths[static_cast<std::size_t>(kind % 3)];
    const int length = draw.between(direction >= 8 ? 1 : lengths.low, lengths.high);
    const auto [dx, up] = Offsets(direction, length, draw);
    // Offsets counts y upwards, but the screen's y grows downwards.
    const int dy = -up;
    // Leaves room for the other end point: dx = -30 allows x1 from 30 to 639, dx = 30 from 0 to
    // 609. Offsets reach 200 at most, so neither range is ever empty.
    const int x1 = draw.between(std::max(0, -dx), std::min(ScreenWidth - 1, ScreenWidth - 1 - dx));
    const int y1 =
        draw.between(std::max(0, -dy), std::min(ScreenHeight - 1, ScreenHeight - 1 - dy));
    Inputs inputs(routine.input_count(), 0);
    const auto& roles = routine.shape().roles;
    inputs[roles[0]] = static_cast<std::int16_t>(x1);
    inputs[roles[1]] = static_cast<std::int16_t>(y1);
    inputs[roles[2]] = static_cast<std::int16_t>(x1 + dx);
    inputs[roles[3]] = static_cast<std::int16_t>(y1 + dy);
    return inputs;
}

Inputs CircleCase(const KnownRoutine& routine, int kind, Draw& draw) {
    const Range radii = Radii[static_cast<std::size_t>(kind % 3)];
    const int radius = draw.between(radii.low, radii.high);
    Inputs inputs(routine.input_count(), 0);
    const auto& roles = routine.shape().roles;
    const bool one_centre = roles[0] == roles[1];  // CentreXY: the same x and y
    // A shared coordinate must fit the smaller side, the height: radius 100 allows 100 to 249.
    const int x = draw.between(radius, (one_centre ? ScreenHeight : ScreenWidth) - 1 - radius);
    const int y = one_centre ? x : draw.between(radius, ScreenHeight - 1 - radius);
    inputs[roles[0]] = static_cast<std::int16_t>(x);
    inputs[roles[1]] = static_cast<std::int16_t>(y);
    inputs[roles[2]] = static_cast<std::int16_t>(radius);
    return inputs;
}

}  // namespace

// The inputs fill the first globals and the rest start at 0, so there must be no more inputs than
// globals. A run that plots nothing within the limit fits.
bool FitsTheScreen(const KnownRoutine& routine, const Inputs& inputs, std::size_t call_limit) {
    std::vector<double> globals(routine.global_count(), 0.0);
    std::copy(inputs.begin(), inputs.end(), globals.begin());
    const auto run =
        screen::detail::RecordRun(routine, globals, call_limit, screen::detail::KeepValues::No);
    return !run.over_limit &&
           std::all_of(run.calls.begin(), run.calls.end(), [](const auto& pixel) {
               return pixel.x >= 0 && pixel.x < ScreenWidth && pixel.y >= 0 &&
                      pixel.y < ScreenHeight;
           });
}

std::vector<Case> DrawRandomCases(const KnownRoutine& routine, std::size_t count,
                                  std::string_view seed,
                                  const std::function<bool(const Inputs&)>& acceptable) {
    const ShapeKind shape = routine.shape().kind;
    if (shape == ShapeKind::None) {
        return {};
    }
    Draw draw(seed);
    std::vector<Case> cases;
    for (std::size_t k = 0; k < count; ++k) {
        int kind = static_cast<int>(k);
        std::optional<Inputs> drawn;
        // A kind the routine never takes (a vertical segment for the
        // step-by-step method) gives way to the next.
        for (int tries = 0; !drawn && tries < TriesPerKind * Directions; ++tries) {
            // After every 50 refusals the next kind is tried, up to 16 kinds or 800 tries for a
            // case. The following case still starts from its own number.
            if (tries > 0 && tries % TriesPerKind == 0) {
                ++kind;
            }
            Inputs inputs = shape == ShapeKind::Segment ? SegmentCase(routine, kind, draw)
                                                        : CircleCase(routine, kind, draw);
            if (acceptable(inputs)) {
                drawn = std::move(inputs);
            }
        }
        // Giving up on one case ends the list, so the caller may get fewer than count.
        if (!drawn) {
            break;
        }
        cases.push_back(
            Case{*drawn, Visibility::Visible,
                 "random case " + std::to_string(k + 1) + " of seed " + std::string(seed)});
    }
    return cases;
}

}  // namespace exercise
