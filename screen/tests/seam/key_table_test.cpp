// The key table is the one list of keys: the README's key tables are
// written from it, and it never gives one key press two meanings.

#include "key_table.hpp"

#include <gtest/gtest.h>

#include <fstream>
#include <sstream>
#include <string>

namespace screen::detail {
namespace {

// A file that cannot be opened gives an empty string, not an error, which is why the caller
// asserts that the text is not empty.
std::string ReadFile(const std::string& path) {
    std::ifstream in(path);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

// The README's table of a section, as the key table writes it.
std::string MarkdownTable(KeySection section) {
    // The header, the spaces and the order of KeyRows all count, since the README is compared
    // character by character: a change to a row or its place has to be made in both.
    std::string table = "| key | does |\n|---|---|\n";
    for (const KeyRow& row : KeyRows) {
        if (row.section == section) {
            table.append("| ").append(row.keys).append(" | ").append(row.does).append(" |\n");
        }
    }
    return table;
}

TEST(KeyTable, TheReadmesKeyTablesAreTheTables) {
    const std::string readme = ReadFile(std::string(RASTERLAB_SOURCE_DIR) + "/README.md");
    ASSERT_FALSE(readme.empty());
    const std::pair<std::string_view, KeySection> sections[] = {
        {"## In the window\n", KeySection::Program},
        {"## Watching the programs draw\n", KeySection::Watching},
        {"### The practice view's keys\n", KeySection::Practice},
    };
    for (const auto& [heading, section] : sections) {
        const auto at = readme.find(heading);
        ASSERT_NE(at, std::string::npos) << heading;
        // The first table after the heading is taken as the section's own, and only as many
        // characters as the expected text has are compared, so the prose below it is free to
        // change.
        const auto table = readme.find("| key | does |", at);
        const std::string expected = MarkdownTable(section);
        EXPECT_EQ(readme.substr(table, expected.size()), expected)
            << "the README's table under " << heading << " differs from the key table; it is:\n"
            << expected;
    }
}

TEST(KeyTable, NoKeyPressMeansTwoThingsOnOneDisplay) {
    for (std::size_t i = 0; i < KeyBindings.size(); ++i) {
        // Starting after i visits each pair once and never compares a binding with itself.
        for (std::size_t j = i + 1; j < KeyBindings.size(); ++j) {
            const KeyBinding& a = KeyBindings[i];
            const KeyBinding& b = KeyBindings[j];
            // The where field is a set of bits: one binding for the window alone and another for
            // the page alone share none, so they may give the same key different actions. Two
            // bindings with the same action never clash.
            const bool same_press = a.modifiers == b.modifiers && (a.where & b.where) != 0;
            EXPECT_FALSE(same_press && a.sdl == b.sdl && (a.where & b.where & Window) != 0 &&
                         a.action != b.action)
                << a.sdl << " in the window";
            // The page is checked by the browser's name for the key, the window by SDL's, as one
            // key can be named differently in each.
            EXPECT_FALSE(same_press && a.browser == b.browser && (a.where & b.where & Page) != 0 &&
                         a.action != b.action)
                << a.browser << " on the page";
        }
    }
}

}  // namespace
}  // namespace screen::detail
