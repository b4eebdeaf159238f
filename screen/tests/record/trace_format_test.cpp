/*
 * Pins down the text a traced call is written as. FormatTraceCall takes the call's name and a
 * braced list that mixes integers of several types with TraceText, and joins them into one line
 * with brackets and commas. The integers are then checked on their own: PutInteger must write the
 * same characters as std::to_chars.
 */
#include <gtest/gtest.h>

#include <charconv>
#include <cstdint>
#include <limits>
#include <string>

#include "decimal_digits.hpp"
#include "screen/colours.hpp"
#include "screen/cp866.hpp"
#include "trace.hpp"

namespace {

using screen::detail::FormatTraceCall;
using screen::detail::TraceText;
using namespace screen;

TEST(TraceFormat, IntegersAndTexts) {
    EXPECT_EQ(FormatTraceCall("CloseGraph", {}), "CloseGraph()");
    const std::int16_t x = -5;
    const std::uint16_t y = 65535;
    const Colour colour = 12;
    // The unsigned 65535 has to keep its value: read as a signed 16-bit number it would come out
    // as -1.
    EXPECT_EQ(FormatTraceCall("PutPixel", {x, y, colour}), "PutPixel(-5,65535,12)");
    EXPECT_EQ(FormatTraceCall("OutTextXY", {354, 219, TraceText{"10%"}}),
              "OutTextXY(354,219,\"10%\")");
    EXPECT_EQ(FormatTraceCall("InitGraph", {9, 1, TraceText{"C:\\BGI"}}),
              "InitGraph(9,1,\"C:\\\\BGI\")");
    EXPECT_EQ(FormatTraceCall("Write", {TraceText{"say \"hi\""}}), "Write(\"say \\\"hi\\\"\")");
    // The text goes in as code page 866, one byte a letter, and comes out as UTF-8.
    EXPECT_EQ(FormatTraceCall("Write", {TraceText{"Метод ЦДА"_cp866}}), "Write(\"Метод ЦДА\")");
    EXPECT_EQ(FormatTraceCall("Write", {TraceText{"a\nb\x1b"}}), "Write(\"a\\x0ab\\x1b\")")
        << "a call stays on one line";
    EXPECT_EQ(FormatTraceCall("Write", {TraceText{""}}), "Write(\"\")");
}

// Each way a number is written: from the table of the small ones, by
// pairs of digits, and the widest.
TEST(TraceFormat, IntegersOfEveryLength) {
    using Limits = std::numeric_limits<std::int64_t>;
    for (const std::int64_t value :
         {std::int64_t{0}, std::int64_t{7}, std::int64_t{10}, std::int64_t{99}, std::int64_t{100},
          std::int64_t{639}, std::int64_t{999}, std::int64_t{1000}, std::int64_t{9999},
          std::int64_t{10000}, std::int64_t{32767}, std::int64_t{-32768}, std::int64_t{-1},
          std::int64_t{123456789012}, Limits::max(), Limits::min()}) {
        // MostIntegerLength has to cover the lowest 64-bit value, which takes 20 characters with
        // its sign.
        char ours[screen::detail::MostIntegerLength];
        char library[screen::detail::MostIntegerLength];
        // What PutInteger returns marks where the digits end, so the buffer needs no terminating
        // zero.
        const std::string written(ours, screen::detail::PutInteger(ours, value));
        EXPECT_EQ(
            written,
            std::string(library, std::to_chars(library, library + sizeof library, value).ptr));
    }
}

}  // namespace
