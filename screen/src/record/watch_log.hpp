#pragma once

// The watched values of the steps that belong to a routine call, kept for
// looking back: the info line and the table view show an earlier step's
// values as they were. A step of lines' widest routine (BresenhamLine, 13
// values) takes about 140 bytes, so the default limit of 32 MiB keeps some
// 240,000 of them; past it the oldest quarter is dropped, as the timeline
// drops its oldest steps. The values are kept in chunks of a sixty-fourth
// of the limit, so that a drop frees whole chunks and moves nothing: no
// step waits for the log.

#include <cstddef>
#include <cstdint>
#include <deque>
#include <optional>
#include <span>
#include <vector>

#include "ideal_shape.hpp"
#include "plotted_pixel.hpp"
#include "step_attribution.hpp"
#include "step_site.hpp"

namespace screen::detail {

// Where a step was made, the move of a walk it made ('H', 'D', 'V'; 0 for
// none), and whether its pixel was lit on the screen before it.
struct StepMade {
    StepSite site;
    char move = 0;
    bool on_lit = false;
};

class WatchLog {
  public:
    static constexpr std::size_t DefaultLimit = std::size_t{32} << 20U;

    explicit WatchLog(std::size_t limit = DefaultLimit);

    // A step of a routine call (steps of none are not kept): its number,
    // counted as the timeline counts, the pixel of a PutPixel, and the
    // routine's values (inputs, then working values) as the step began,
    // the lines it was made at and the move of a walk. Steps come in
    // increasing order.
    using Made = StepMade;
    void add(std::uint64_t step, const StepOwner& owner, std::optional<PlottedPixel> pixel,
             std::span<const Real> values, const Shape& call_shape, Made made = {});

    // Steps before first are no longer wanted (the timeline dropped them).
    void drop_before(std::uint64_t first);

    struct Entry {
        std::uint64_t step = 0;
        StepOwner owner;
        std::optional<PlottedPixel> pixel;
        std::span<const Real> values;
        StepSite site;
        char move = 0;
        bool on_lit = false;
    };

    // The kept step, if it belongs to a routine call.
    [[nodiscard]] std::optional<Entry> at(std::uint64_t step) const;
    // The latest kept step of a routine call at or before step.
    [[nodiscard]] std::optional<std::uint64_t> latest_at_or_before(std::uint64_t step) const;

    // Where the routine call that step belongs to lies among the kept
    // steps: from first to end (not included), the step itself at index.
    struct CallExtent {
        std::size_t first = 0;
        std::size_t end = 0;
        std::size_t index = 0;
    };
    [[nodiscard]] std::optional<CallExtent> extent_of(std::uint64_t step) const;
    // The kept step at an index of an extent.
    [[nodiscard]] Entry entry_at(std::size_t index) const { return entry(records_[index]); }

    // The kept steps of the routine call that step belongs to, in order,
    // up to the end of the call.
    [[nodiscard]] std::vector<Entry> call_of(std::uint64_t step) const;

    // The ideal shape of the call that step belongs to.
    [[nodiscard]] Shape shape_of(std::uint64_t step) const;

    [[nodiscard]] std::size_t bytes() const;
    [[nodiscard]] std::size_t size() const { return records_.size(); }

  private:
    struct Record {
        std::uint64_t step = 0;
        StepOwner owner;
        std::optional<PlottedPixel> pixel;
        std::size_t chunk = 0;        // into chunks_, counted from chunks_dropped_
        std::size_t first_value = 0;  // into its chunk
        std::size_t value_count = 0;
        std::size_t shape = 0;  // into shapes_, counted from shapes_dropped_
        Made made;
    };

    [[nodiscard]] Entry entry(const Record& record) const;
    [[nodiscard]] std::optional<std::size_t> index_of(std::uint64_t step) const;
    void drop_records(std::size_t count);

    std::size_t limit_;
    std::size_t chunk_values_;  // the values a chunk holds, but for a step's longer list
    std::deque<Record> records_;
    std::deque<std::vector<Real>> chunks_;  // never grown past their reserve: spans stay good
    std::size_t chunks_dropped_ = 0;
    std::size_t values_reserved_ = 0;
    std::deque<Shape> shapes_;  // one per routine call
    std::size_t shapes_dropped_ = 0;
};

}  // namespace screen::detail
