#include <gtest/gtest.h>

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
    EXPECT_EQ(FormatTraceCall("PutPixel", {x, y, colour}), "PutPixel(-5,65535,12)");
    EXPECT_EQ(FormatTraceCall("OutTextXY", {354, 219, TraceText{"10%"}}),
              "OutTextXY(354,219,\"10%\")");
    EXPECT_EQ(FormatTraceCall("InitGraph", {9, 1, TraceText{"C:\\BGI"}}),
              "InitGraph(9,1,\"C:\\\\BGI\")");
    EXPECT_EQ(FormatTraceCall("Write", {TraceText{"say \"hi\""}}), "Write(\"say \\\"hi\\\"\")");
    EXPECT_EQ(FormatTraceCall("Write", {TraceText{"Метод ЦДА"_cp866}}), "Write(\"Метод ЦДА\")");
    EXPECT_EQ(FormatTraceCall("Write", {TraceText{"a\nb\x1b"}}), "Write(\"a\\x0ab\\x1b\")")
        << "a call stays on one line";
    EXPECT_EQ(FormatTraceCall("Write", {TraceText{""}}), "Write(\"\")");
}

}  // namespace
