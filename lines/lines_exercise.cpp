// The line routines a student may write in place of the program's own, with
// the segments the program gives each of them. What each reads and works in
// is its watch declaration (lines_watch.cpp).

#include <string_view>

#include "lines_routines.hpp"
#include "lines_segments.hpp"
#include "lines_watch.hpp"
#include "screen/exercise.hpp"
#include "screen/watch.hpp"

namespace {

using namespace lines;
using screen::exercise::Inputs;

// A check runs the routines alone, so the exercise declares them itself.
const screen::watch::Declaration Watched{WatchedRoutines()};

template <std::size_t Count>
std::vector<Inputs> Cases(const std::array<SegmentEnds, Count>& segments) {
    std::vector<Inputs> cases;
    cases.reserve(Count);
    for (const SegmentEnds& segment : segments) {
        cases.push_back({segment.x1, segment.y1, segment.x2, segment.y2});
    }
    return cases;
}

std::string_view StepLineOutsideDomain() {
    return StepX1 == StepX2 ? "StepX1 = StepX2: a vertical segment has no slope to divide by" : "";
}

std::string_view DdaLineOutsideDomain() {
    return DdaX1 == DdaX2 && DdaY1 == DdaY2
               ? "the end points coincide: DdaLength is 0 and the increments divide by it"
               : "";
}

const screen::exercise::Table Exercises{
    "lines",
    {
        {.name = "StepLine", .cases = Cases(StepSegments), .outside_domain = StepLineOutsideDomain},
        {.name = "DdaLine",
         .cases = Cases(DdaSegments),
         .outside_domain = DdaLineOutsideDomain,
         .helpers = {"DdaStartSigns"}},
        {.name = "BresenhamLine", .cases = Cases(BresenhamSegments), .helpers = {"Sign"}},
    }};

}  // namespace
