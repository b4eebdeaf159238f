// The lines a step was made at, for every routine of the programs and the
// textbook: the source panel marks the line of the PutPixel that plotted
// the step, in the routine's own embedded file, and for a step of
// BresenhamCircle's walk also the branch of the routine that called the
// step's helper.

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "call_capture.hpp"
#include "practice_catalogue.hpp"
#include "practice_inputs.hpp"
#include "source_listing.hpp"
#include "watch_log.hpp"
#include "watch_registry.hpp"

namespace {

using screen::detail::SourceLine;
using screen::detail::StepSite;

struct Made {
    std::int16_t x;
    std::int16_t y;
    StepSite site;
};

// Takes the place of the screen while a routine runs and keeps its pixels in drawing order. A
// pixel reported without a site is kept with an empty one, so that element n - 1 is still step n.
class Sites final : public screen::detail::CallCapture {
  public:
    void put_pixel(std::int16_t x, std::int16_t y, std::uint8_t /*colour*/) override {
        made.push_back({x, y, {}});
    }
    void put_pixel_at(std::int16_t x, std::int16_t y, std::uint8_t /*colour*/,
                      const StepSite& site) override {
        made.push_back({x, y, site});
    }
    std::vector<Made> made;
};

// The text of line (1-based) of an embedded file.
std::string LineOf(std::string_view text, std::uint32_t line) {
    std::size_t start = 0;
    for (std::uint32_t n = 1; n < line && start != std::string_view::npos; ++n) {
        start = text.find('\n', start);
        start = start == std::string_view::npos ? start : start + 1;
    }
    if (start == std::string_view::npos) {
        return {};
    }
    // On a last line without a line break find gives npos. The length is then far too large, and
    // substr cuts it at the end of the text.
    return std::string(text.substr(start, text.find('\n', start) - start));
}

TEST(SourceLines, EachStepsMarkedLineIsThePutPixelThatMadeIt) {
    for (const auto& entry : practice::Catalogue()) {
        const auto& routine = *entry.routine;
        SCOPED_TRACE(std::string(routine.name));
        // A new registry for each routine, so that the routine under test has index 0, as the log
        // entries below say.
        screen::detail::WatchRegistry registry;
        registry.add({routine});
        practice::StoreInputs(routine, practice::DefaultInputs(routine));
        Sites sites;
        {
            // The block limits the capture to the run itself; the checks after it work on the
            // pixels kept in sites.
            const screen::detail::CapturingCalls capturing(sites);
            routine.run();
        }
        ASSERT_FALSE(sites.made.empty());
        screen::detail::WatchLog log;
        std::uint64_t step = 0;
        for (const auto& made : sites.made) {
            ++step;
            const auto* file = registry.source_file(made.site.call.file);
            ASSERT_NE(file, nullptr) << "step " << step << " was made in an embedded file";
            EXPECT_NE(LineOf(file->text, made.site.call.line).find("PutPixel("), std::string::npos)
                << file->path << ":" << made.site.call.line;
            // Only BresenhamCircle plots through a helper. Its PutPixel line is the same whichever
            // branch was taken, so the branch is known from via, the line that called Step(). For
            // the other routines via has to stay unknown.
            if (routine.name == "BresenhamCircle") {
                const auto* via = registry.source_file(made.site.via.file);
                ASSERT_NE(via, nullptr) << "the walk's steps say the branch that made them";
                EXPECT_EQ(via->path, "circles/bresenham_circle.cpp");
                EXPECT_NE(LineOf(via->text, made.site.via.line).find("Step();"), std::string::npos)
                    << via->path << ":" << made.site.via.line;
            } else {
                EXPECT_FALSE(made.site.via.known());
            }
            // Steps count from 1 and all belong to one call, which the first of them starts. The
            // colour is logged as 0 because nothing here looks at it.
            log.add(step, {.routine = 0, .call = 1, .starts_call = step == 1},
                    screen::detail::PlottedPixel{made.x, made.y, 0}, {}, {}, {.site = made.site});
        }
        // The panel of a step marks those lines and no other.
        for (const std::uint64_t shown : {std::uint64_t{1}, step / 2 + 1, step}) {
            const auto view = screen::detail::BuildSourceView(registry, log, shown, 20);
            ASSERT_TRUE(view.has_value());
            EXPECT_EQ(view->about, routine.about);
            const auto& made = sites.made[shown - 1];
            std::vector<SourceLine> marked;
            for (const auto& excerpt : view->excerpts) {
                for (const std::size_t index : excerpt.marked) {
                    marked.push_back(
                        {nullptr, excerpt.first_line + static_cast<std::uint32_t>(index)});
                    EXPECT_EQ(excerpt.lines[index],
                              LineOf(registry.source_file(excerpt.path.c_str())->text,
                                     marked.back().line));
                }
            }
            std::vector<std::uint32_t> lines(marked.size());
            std::transform(marked.begin(), marked.end(), lines.begin(),
                           [](const auto& site) { return site.line; });
            // The order counts: the panel has to show the branch in the routine before the
            // PutPixel in the helper, so via goes in front.
            std::vector<std::uint32_t> expected{made.site.call.line};
            if (made.site.via.known()) {
                expected.insert(expected.begin(), made.site.via.line);
            }
            EXPECT_EQ(lines, expected) << "step " << shown;
        }
    }
}

}  // namespace
