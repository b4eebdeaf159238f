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

// Each number is written with just enough digits to read back as the same double: 10.0 / 3.0 needs
// 17 of them, 0.2 only one. A real with no fraction, such as 2750, gets no decimal point.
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
    // A comma, a quote or a line break brings on the quotes, and quotes inside are doubled;
    // parentheses alone do not, and an empty field stays empty. The third text needs the csv
    // delimiter because it contains a parenthesis followed by a quote, which would end a plain raw
    // string early.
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
        // Position in this list is the routine number a StepOwner uses: 0 is StepLine, 1 is Other.
        registry.add({
            {.name = "StepLine",
             .inputs = {{"StepX1", x1}},
             .working = {{"StepX", x}, {"Slope", slope}},
             .ideal = {}},
            {.name = "Other", .inputs = {}, .working = {{"OtherX", other}}, .ideal = {}},
        });
        // A copy of the values as they stand now, in registration order: 120, 121, -22.5, 4. Later
        // changes to the members do not reach it.
        registry.sample(sample);
    }

    // The registry goes on reading these variables, so they must outlive it. Members are destroyed
    // in reverse order, so being declared ahead of it keeps them alive long enough.
    std::int16_t x1 = 120;
    std::int16_t x = 121;
    Real slope = -22.5;
    std::int16_t other = 4;
    WatchRegistry registry;
    std::vector<Real> sample;
};

TEST_F(WatchedRowTest, RowShowsItsOwnRoutinesValuesOnly) {
    // The header has a column for the values of every routine, whichever one owns a given row.
    EXPECT_EQ(screen::detail::CsvHeader(registry),
              "step,call,x,y,colour,routine,routine_call,StepX1,StepX,Slope,OtherX");
    const StepOwner owner{.routine = 0, .call = 2, .starts_call = false};
    const std::vector<TraceArg> pixel{std::int64_t{121}, std::int64_t{28}, std::int64_t{15}};
    // The sample holds 4 for OtherX, but that belongs to routine 1, so its cell is empty and the
    // row ends in a comma.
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
    // With neither pixel nor owner, the nine cells after the call are empty. The line's
    // coordinates appear in the call text only, since x, y and colour are for a plotted pixel.
    EXPECT_EQ(screen::detail::CsvRow(
                  registry, {.number = 18, .name = "Line", .args = line, .pixel = {}, .owner = {}},
                  sample),
              "18,\"Line(0,100,200,100)\",,,,,,,,,");
}

TEST_F(WatchedRowTest, PixelCallIsWrittenFromThePixelAsFromItsArguments) {
    const StepOwner owner{.routine = 0, .call = 1, .starts_call = false};
    // The pixels take in both ends of the 16-bit coordinates, negative numbers, and colours of one
    // to three digits.
    for (const auto& p : std::vector<screen::detail::PlottedPixel>{
             {121, 28, 15}, {0, 0, 0}, {-32768, -1, 255}, {32767, 32767, 7}, {9999, -10000, 12}}) {
        const std::vector<TraceArg> args{std::int64_t{p.x}, std::int64_t{p.y},
                                         std::int64_t{p.colour}};
        const screen::detail::TableStep step{
            .number = 25119, .name = "PutPixel", .args = args, .pixel = p, .owner = owner};
        // This copy has no arguments, only the mark that it is a pixel call, so text such as
        // PutPixel(121,28,15) has to be made from the pixel itself.
        auto from_pixel = step;
        from_pixel.args = {};
        from_pixel.pixel_call = true;
        EXPECT_EQ(screen::detail::CsvRow(registry, from_pixel, sample),
                  screen::detail::CsvRow(registry, step, sample))
            << p.x << "," << p.y << "," << p.colour;
    }
}

TEST_F(WatchedRowTest, RowsOfARunShowTheGlobalsAsTheyAreAtEachStep) {
    // A run's rows read the globals as they are written, and keep each
    // value's text only for as long as the value stays the same.
    screen::detail::WatchedTexts texts(registry);
    const StepOwner owner{.routine = 0, .call = 3, .starts_call = false};
    const auto row = [&] {
        const screen::detail::TableStep step{.number = 5,
                                             .name = "PutPixel",
                                             .args = {},
                                             .pixel = screen::detail::PlottedPixel{1, 2, 3},
                                             .pixel_call = true,
                                             .owner = owner};
        // PutCsvRow writes into memory the caller provides and returns the end of what it wrote.
        // The buffer is first made as long as the row could possibly be, then cut to the real
        // length.
        std::string text(screen::detail::MostCsvRowLength(step, texts), '\0');
        // The empty argument stands where a sample would go; with none given, the values come from
        // the variables themselves. Unlike CsvRow, this row ends with its own line break.
        text.resize(static_cast<std::size_t>(
            screen::detail::PutCsvRow(text.data(), step, {}, texts) - text.data()));
        return text;
    };
    EXPECT_EQ(row(), "5,\"PutPixel(1,2,3)\",1,2,3,StepLine,3,120,121,-22.5,\n");
    x = -7;
    slope = 0.1;
    EXPECT_EQ(row(), "5,\"PutPixel(1,2,3)\",1,2,3,StepLine,3,120,-7,0.1,\n");
    // Back to a value written two rows ago: the text -7 must give way again, while the unchanged
    // slope keeps 0.1.
    x = 121;
    EXPECT_EQ(row(), "5,\"PutPixel(1,2,3)\",1,2,3,StepLine,3,120,121,0.1,\n");
    std::string trace(texts.most_trace_values(owner), '\0');
    trace.resize(
        static_cast<std::size_t>(texts.put_trace_values(trace.data(), owner, {}) - trace.data()));
    EXPECT_EQ(trace, " StepLine#3 StepX1=120 StepX=121 Slope=0.1");
}

TEST_F(WatchedRowTest, StepNumbersCountOnAcrossEveryCarryAndAfterAJump) {
    // A run's rows number its steps one after another, past each new digit;
    // a run begun again, a number repeated or gone back, or a jump is
    // written as it is.
    screen::detail::WatchedTexts texts(registry);
    // Counting from 1 to 10001 passes the carries at 9, 99, 999 and 9999, where the number gains a
    // digit.
    std::vector<long long> numbers;
    for (long long n = 1; n <= 10'001; ++n) {
        numbers.push_back(n);
    }
    // In turn: a repeat of 10001, a fall to 7 that counts on to 8, a restart through 1, 0 and 1, a
    // jump to twelve digits with a carry into thirteen, and a fall to 19 that carries to 20.
    for (const long long n : {10'001LL, 7LL, 8LL, 1LL, 0LL, 1LL, 999'999'999'999LL,
                              1'000'000'000'000LL, 1'000'000'000'001LL, 19LL, 20LL}) {
        numbers.push_back(n);
    }
    for (const long long number : numbers) {
        // No pixel and no owner, so the step number is all that changes from row to row. All rows
        // share one texts object, so digits left from the number before would show.
        const screen::detail::TableStep step{
            .number = number, .name = "ClearDevice", .args = {}, .pixel = {}, .owner = {}};
        std::string text(screen::detail::MostCsvRowLength(step, texts), '\0');
        text.resize(static_cast<std::size_t>(
            screen::detail::PutCsvRow(text.data(), step, {}, texts) - text.data()));
        ASSERT_EQ(text, std::to_string(number) + ",ClearDevice(),,,,,,,,,\n") << number;
    }
}

TEST_F(WatchedRowTest, TraceSuffixNamesTheCallAndEachValue) {
    const StepOwner owner{.routine = 0, .call = 2, .starts_call = true};
    // The suffix begins with a space so that it can follow a trace line directly. Unlike the info
    // values of the table page, it includes the input.
    EXPECT_EQ(screen::detail::TraceValuesSuffix(registry, owner, sample),
              " StepLine#2 StepX1=120 StepX=121 Slope=-22.5");
    // A step that belongs to no routine call adds nothing, not even the space.
    EXPECT_EQ(screen::detail::TraceValuesSuffix(registry, {}, sample), "");
}

}  // namespace
