/*
 * Checks how the watch settings are read from text. ParseSpeed gives no speed both for "unlimited"
 * and for text it refuses, so it tells the two apart through its second argument; ParseHistoryMiB
 * needs no such flag, since 0 is a size of its own and no value means refused.
 */
#include "watch_settings.hpp"

#include <gtest/gtest.h>

namespace {

using screen::detail::ParseSpeed;

TEST(WatchSettingsTest, NumbersOfCallsASecondOrUnlimited) {
    struct Case {
        const char* text;
        std::optional<double> speed;
        bool valid;
    };
    const Case cases[] = {
        {"2500", 2500, true},
        {"0.5", 0.5, true},
        {"", std::nullopt, true},
        {"0", std::nullopt, true},
        {"unlimited", std::nullopt, true},
        {"max", std::nullopt, true},
        {"fast", std::nullopt, false},
        {"-3", std::nullopt, false},
        {"10x", std::nullopt, false},
        {"inf", std::nullopt, false},
        {"nan", std::nullopt, false},
    };
    for (const auto& c : cases) {
        // Starts as the opposite of what is expected, so a ParseSpeed that never sets it fails.
        bool valid = !c.valid;
        EXPECT_EQ(ParseSpeed(c.text, valid), c.speed) << c.text;
        EXPECT_EQ(valid, c.valid) << c.text;
    }
}

TEST(WatchSettingsTest, HistoryInWholeMebibytes) {
    using screen::detail::ParseHistoryMiB;
    EXPECT_EQ(ParseHistoryMiB("0"), 0U);
    EXPECT_EQ(ParseHistoryMiB("8"), std::size_t{8} << 20U);
    // Too large a number is cut to 1024 MiB, 1073741824 bytes, and not refused.
    EXPECT_EQ(ParseHistoryMiB("999999"), std::size_t{1024} << 20U)
        << "kept within what steps can address";
    EXPECT_FALSE(ParseHistoryMiB("").has_value());
    EXPECT_FALSE(ParseHistoryMiB("-1").has_value());
    EXPECT_FALSE(ParseHistoryMiB("8M").has_value());
}

}  // namespace
