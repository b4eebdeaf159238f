// The watched values as the table (RASTERLAB_TABLE) and the trace
// (RASTERLAB_TRACE_VARS) write them.

#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

#include "step_table_csv.hpp"
#include "watched_values.hpp"

namespace {

using screen::detail::CsvField;
using screen::detail::FormatWatchedNumber;
using screen::detail::StepOwner;
using screen::detail::TraceArg;
using screen::detail::WatchRegistry;
using screen::watch::Real;

TEST(StepTable, NumbersReadBackExactly) {
    struct Case {
        Real value;
        bool integer;
        const char* text;
    };
    for (const auto& c : std::vector<Case>{{-22.5, false, "-22.5"},
                                           {0.2, false, "0.2"},
                                           {10.0 / 3.0, false, "3.3333333333333335"},
                                           {2750, false, "2750"},
                                           {-32768, true, "-32768"},
                                           {0, true, "0"}}) {
        EXPECT_EQ(FormatWatchedNumber(c.value, c.integer), c.text);
    }
}

TEST(StepTable, CsvFieldsAreQuotedOnlyWhenNeeded) {
    struct Case {
        const char* field;
        const char* written;
    };
    const std::vector<Case> cases{{"PutPixel(1,2,15)", "\"PutPixel(1,2,15)\""},
                                  {"ClearDevice()", "ClearDevice()"},
                                  {R"(OutTextXY(1,2,"10%"))", R"csv("OutTextXY(1,2,""10%"")")csv"},
                                  {"a\nb", "\"a\nb\""},
                                  {"", ""}};
    for (const auto& c : cases) {
        EXPECT_EQ(CsvField(c.field), c.written);
    }
}

class WatchedRowTest : public ::testing::Test {
  protected:
    WatchedRowTest() {
        registry.add({
            {.name = "StepLine",
             .inputs = {{"StepX1", x1}},
             .working = {{"StepX", x}, {"Slope", slope}},
             .ideal = {}},
            {.name = "Other", .inputs = {}, .working = {{"OtherX", other}}, .ideal = {}},
        });
        registry.sample(sample);
    }

    std::int16_t x1 = 120;
    std::int16_t x = 121;
    Real slope = -22.5;
    std::int16_t other = 4;
    WatchRegistry registry;
    std::vector<Real> sample;
};

TEST_F(WatchedRowTest, RowShowsItsOwnRoutinesValuesOnly) {
    EXPECT_EQ(screen::detail::CsvHeader(registry),
              "step,call,x,y,colour,routine,routine_call,StepX1,StepX,Slope,OtherX");
    const StepOwner owner{.routine = 0, .call = 2, .starts_call = false};
    const std::vector<TraceArg> pixel{std::int64_t{121}, std::int64_t{28}, std::int64_t{15}};
    EXPECT_EQ(screen::detail::CsvRow(registry,
                                     {.number = 17,
                                      .name = "PutPixel",
                                      .args = pixel,
                                      .pixel = screen::detail::PlottedPixel{121, 28, 15},
                                      .owner = owner},
                                     sample),
              "17,\"PutPixel(121,28,15)\",121,28,15,StepLine,2,120,121,-22.5,");
    const std::vector<TraceArg> line{std::int64_t{0}, std::int64_t{100}, std::int64_t{200},
                                     std::int64_t{100}};
    EXPECT_EQ(screen::detail::CsvRow(
                  registry, {.number = 18, .name = "Line", .args = line, .pixel = {}, .owner = {}},
                  sample),
              "18,\"Line(0,100,200,100)\",,,,,,,,,");
}

TEST_F(WatchedRowTest, TraceSuffixNamesTheCallAndEachValue) {
    const StepOwner owner{.routine = 0, .call = 2, .starts_call = true};
    EXPECT_EQ(screen::detail::TraceValuesSuffix(registry, owner, sample),
              " StepLine#2 StepX1=120 StepX=121 Slope=-22.5");
    EXPECT_EQ(screen::detail::TraceValuesSuffix(registry, {}, sample), "");
}

}  // namespace
