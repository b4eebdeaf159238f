/*
 * Runs GraphErrorMsg over a table of codes and compares the text for each one. Codes with a
 * message of their own come first; the rest must fall back to "Graphics error (n)" with the number
 * filled in.
 */
#include <gtest/gtest.h>

#include <string>

#include "screen/graphics.hpp"

namespace {

struct ErrorText {
    std::int16_t code;
    const char* text;
};

TEST(GraphErrorMsg, GivesTheTextOfEveryCode) {
    // -18 has a text although its neighbours -17 and -19 do not, so the known codes are not one
    // unbroken range. 32767 and -32768 are the limits of int16_t and check that the number is
    // printed whole, sign included.
    const ErrorText table[] = {
        {0, "No error"},
        {-1, "(BGI) graphics not installed"},
        {-2, "Graphics hardware not detected"},
        {-3, "Device driver file not found (EGAVGA.BGI)"},
        {-4, "Invalid device driver file (EGAVGA.BGI)"},
        {-5, "Not enough memory to load driver"},
        {-6, "Out of memory in scan fill"},
        {-7, "Out of memory in flood fill"},
        {-8, "Font file not found (LITT.CHR)"},
        {-9, "Not enough memory to load font"},
        {-10, "Invalid graphics mode for selected driver"},
        {-11, "Graphics error"},
        {-12, "Graphics I/O error"},
        {-13, "Invalid font file (LITT.CHR)"},
        {-14, "Invalid font number"},
        {-18, "Invalid version"},
        {-15, "Graphics error (-15)"},
        {-16, "Graphics error (-16)"},
        {-17, "Graphics error (-17)"},
        {-19, "Graphics error (-19)"},
        {1, "Graphics error (1)"},
        {32767, "Graphics error (32767)"},
        {-32768, "Graphics error (-32768)"},
    };
    for (const auto& [code, text] : table) {
        EXPECT_EQ(screen::GraphErrorMsg(code), text) << "code " << code;
    }
}

}  // namespace
