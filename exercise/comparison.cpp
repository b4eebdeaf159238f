/*
 * Compares two lists of plotted pixels, and two lists of globals. FirstDifference walks both pixel
 * lists in step; CountPixels packs each call into an integer key, tallies the keys of each side
 * and derives missing and extra from the tallies. Its reordered count comes last, because picking
 * out the shared calls of one side needs the finished tally of the other.
 */
#include "comparison.hpp"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <unordered_map>

namespace exercise {
namespace {

// The three fields land on separate bits, so the XOR merges them without overlap: x=1, y=2,
// colour=3 gives 0x100000203. The unsigned casts keep a negative y from spreading its sign over
// the bits of x.
std::uint64_t Key(const PlottedPixel& pixel) {
    return (static_cast<std::uint64_t>(static_cast<std::uint32_t>(pixel.x)) << 32U) ^
           (static_cast<std::uint64_t>(static_cast<std::uint16_t>(pixel.y)) << 8U) ^
           static_cast<std::uint64_t>(static_cast<std::uint8_t>(pixel.colour));
}

using Counts = std::unordered_map<std::uint64_t, std::size_t>;

Counts CountEach(std::span<const PlottedPixel> calls) {
    Counts counts;
    for (const auto& call : calls) {
        ++counts[Key(call)];
    }
    return counts;
}

// The calls that the other side makes too, each as often as both make it
// (its first occurrences), in order.
std::vector<std::uint64_t> Shared(std::span<const PlottedPixel> calls, const Counts& other) {
    Counts taken;
    std::vector<std::uint64_t> shared;
    for (const auto& call : calls) {
        const auto key = Key(call);
        const auto found = other.find(key);
        // taken[key] starts at 0 and stops at the other side's count: three equal calls here
        // against two there keep the first two.
        if (found != other.end() && taken[key] < found->second) {
            ++taken[key];
            shared.push_back(key);
        }
    }
    return shared;
}

}  // namespace

std::optional<std::size_t> FirstDifference(std::span<const PlottedPixel> expected,
                                           std::span<const PlottedPixel> actual) {
    const auto [at_expected, at_actual] =
        std::mismatch(expected.begin(), expected.end(), actual.begin(), actual.end());
    if (at_expected == expected.end() && at_actual == actual.end()) {
        return std::nullopt;
    }
    // When expected is a prefix of actual, this is expected.size().
    return static_cast<std::size_t>(at_expected - expected.begin());
}

PixelCounts CountPixels(std::span<const PlottedPixel> expected,
                        std::span<const PlottedPixel> actual) {
    const Counts expected_counts = CountEach(expected);
    const Counts actual_counts = CountEach(actual);
    PixelCounts counts;
    for (const auto& [key, count] : expected_counts) {
        const auto found = actual_counts.find(key);
        const std::size_t made = found == actual_counts.end() ? 0 : found->second;
        counts.missing += count > made ? count - made : 0;
        counts.extra += made > count ? made - count : 0;
    }
    for (const auto& [key, count] : actual_counts) {
        // Keys on both sides were settled in the loop above; adding them here would count them
        // twice.
        if (!expected_counts.contains(key)) {
            counts.extra += count;
        }
    }
    const auto expected_shared = Shared(expected, actual_counts);
    const auto actual_shared = Shared(actual, expected_counts);
    // Both lists hold a key as often as the smaller of its two counts, so they are equally long. A
    // B C against A C B gives 2.
    for (std::size_t i = 0; i < expected_shared.size() && i < actual_shared.size(); ++i) {
        counts.reordered += expected_shared[i] != actual_shared[i] ? 1U : 0U;
    }
    return counts;
}

std::vector<std::size_t> DifferingGlobals(std::span<const double> expected,
                                          std::span<const double> actual) {
    std::vector<std::size_t> differing;
    for (std::size_t i = 0; i < expected.size() && i < actual.size(); ++i) {
        // Two NaNs (a Real left after a division by zero) are the same.
        const bool both_nan = std::isnan(expected[i]) && std::isnan(actual[i]);
        // The comparison is exact, with no tolerance.
        if (expected[i] != actual[i] && !both_nan) {
            differing.push_back(i);
        }
    }
    return differing;
}

}  // namespace exercise
