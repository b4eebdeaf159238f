// Hostile values of the settings in a whole run: each numeric setting fed
// 0, a negative, 1e-300, 1e300, nan, inf and a huge integer, with a
// recording that uses the pace and a history that keeps the steps. Under
// the sanitizers' build any undefined arithmetic ends the run; here every
// run goes through, says each value it did not take as it stands in one
// line naming the variable, and leaves a whole film.

#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <filesystem>
#include <ostream>
#include <string>

#include "support/crafted_files.hpp"
#include "support/gif_film.hpp"
#include "support/process.hpp"

namespace {

struct HostileValue {
    const char* variable;
    const char* value;
    bool noted;  // a line on standard error says it was not taken as it stands
};

void PrintTo(const HostileValue& c, std::ostream* os) {
    *os << c.variable << "=" << c.value;
}

class HostileSetting : public testing::TestWithParam<HostileValue> {};

TEST_P(HostileSetting, IsClampedOrRefusedAndTheRunGoesThrough) {
    const auto& c = GetParam();
    const testsupport::ScratchDir scratch("rasterlab-settings");
    const std::string film = scratch.str() + "/film.gif";
    testsupport::ProcessOptions options;
    options.env = {{"RASTERLAB_DISPLAY", "headless"},
                   {"LC_ALL", "C.UTF-8"},
                   {"RASTERLAB_RECORD", film},
                   {"RASTERLAB_HISTORY", "1"}};
    options.env[c.variable] = c.value;
    options.unset_env = {"RASTERLAB_SNAPSHOTS", "RASTERLAB_TRACE",     "RASTERLAB_TABLE",
                         "RASTERLAB_COMPARE",   "RASTERLAB_SPEED",     "RASTERLAB_DRIVE_C",
                         "RASTERLAB_DRIVE_E",   "RASTERLAB_TRACE_VARS"};
    std::erase(options.unset_env, c.variable);
    options.stdin_bytes = "\n\n\n";
    options.working_directory = scratch.str();
    options.timeout = std::chrono::milliseconds(60000);
    const auto result = testsupport::RunProcess(testsupport::BuiltProgram("lines"), options);
    EXPECT_FALSE(result.timed_out);
    EXPECT_EQ(result.signal, 0) << result.err;
    EXPECT_EQ(result.exit_code, 0) << result.err;
    if (c.noted) {
        EXPECT_EQ(
            result.err.rfind("rasterlab: " + std::string(c.variable) + "=" + c.value + " ", 0), 0U)
            << result.err;
        EXPECT_EQ(std::count(result.err.begin(), result.err.end(), '\n'), 1) << result.err;
    } else {
        EXPECT_EQ(result.err, "");
    }
    const auto recording = testsupport::ReadGifFilm(film);
    ASSERT_TRUE(recording.has_value()) << "the recording is not a whole GIF";
    EXPECT_FALSE(recording->frames.empty());
    for (const auto& frame : recording->frames) {
        EXPECT_GE(frame.delay_cs, 2);
    }
}

INSTANTIATE_TEST_SUITE_P(
    Cases, HostileSetting,
    testing::Values(HostileValue{"RASTERLAB_SPEED", "0", false},
                    HostileValue{"RASTERLAB_SPEED", "-3", true},
                    HostileValue{"RASTERLAB_SPEED", "1e-300", true},
                    HostileValue{"RASTERLAB_SPEED", "1e300", true},
                    HostileValue{"RASTERLAB_SPEED", "nan", true},
                    HostileValue{"RASTERLAB_SPEED", "inf", true},
                    HostileValue{"RASTERLAB_SPEED", "99999999999999999999999", true},
                    HostileValue{"RASTERLAB_HISTORY", "0", false},
                    HostileValue{"RASTERLAB_HISTORY", "-3", true},
                    HostileValue{"RASTERLAB_HISTORY", "1e-300", false},
                    HostileValue{"RASTERLAB_HISTORY", "1e300", true},
                    HostileValue{"RASTERLAB_HISTORY", "nan", true},
                    HostileValue{"RASTERLAB_HISTORY", "inf", true},
                    HostileValue{"RASTERLAB_HISTORY", "99999999999999999999999", true},
                    HostileValue{"RASTERLAB_TRACE_VARS", "yes", false},
                    HostileValue{"RASTERLAB_TRACE_VARS", "2", true}),
    [](const auto& test) {
        std::string name = std::string(test.param.variable).substr(10) + "_" + test.param.value;
        std::replace_if(
            name.begin(), name.end(), [](char ch) { return std::isalnum(ch) == 0; }, '_');
        return name;
    });

}  // namespace
