// The practice program in a real window on a virtual X server: it opens the
// watched window as the programs do, shows the picture a headless run of the
// same routine and inputs draws, and ends at Enter.

#include <gtest/gtest.h>

#include <map>
#include <string>
#include <vector>

#include "support/png_file.hpp"
#include "support/process.hpp"
#include "window_fixture.hpp"

namespace {

using namespace window_fixture;  // NOLINT(google-build-using-namespace)

TEST_F(WindowTest, PracticeShowsWhatItsHeadlessRunDraws) {
    const std::vector<std::string> arguments{
        "MidpointCircle", "170", "320", "175", "40", "320", "175"};
    testsupport::ProcessOptions options;
    options.arguments = arguments;
    const std::string headless_dir = testsupport::MakeTempDir("practice-headless");
    options.env = {{"RASTERLAB_DISPLAY", "headless"}, {"RASTERLAB_SNAPSHOTS", headless_dir}};
    options.unset_env = {"RASTERLAB_DRIVE_C", "RASTERLAB_TRACE"};
    const auto headless = testsupport::RunProcess(testsupport::BuiltProgram("practice"), options);
    ASSERT_EQ(headless.exit_code, 0) << headless.err;
    const auto drawn = testsupport::ReadIndexedPng(headless_dir + "/practice-1.png");
    ASSERT_TRUE(drawn.has_value());

    RunningProgram program("practice", display(), snapshots, {}, arguments);
    const auto window = find_window("practice");
    ASSERT_TRUE(window.has_value()) << "no window titled practice";
    EXPECT_EQ(wait_until_shown(*window, "practice", 1, {}), "");
    const auto shown = testsupport::ReadIndexedPng(snapshot("practice", 1));
    ASSERT_TRUE(shown.has_value());
    EXPECT_TRUE(shown->pixels == drawn->pixels) << "the window's picture is not the headless one";
    press(*window, "Return");
    const auto result = program.finish();
    EXPECT_EQ(result.exit_code, 0) << result.err;
}

}  // namespace
