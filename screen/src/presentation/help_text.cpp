/*
 * Builds the help's lines from KeyRows, the one table the texts come from. Each function picks
 * rows by section, table flag or display, keeps the table's order, and formats them with HelpLine.
 * HelpLines puts an overlay's ready-made lines between the watching and the program keys.
 */
#include "help_text.hpp"

#include <algorithm>

#include "key_table.hpp"

namespace screen::detail {
namespace {

// The keys in a column of their own, the words after it.
constexpr std::size_t KeyColumn = 12;

std::string HelpLine(const KeyRow& row) {
    std::string line(row.help_keys);
    // "F1" is padded to 12 characters; keys 12 long or more still get one space before the words.
    line.resize(std::max(line.size() + 1, KeyColumn), ' ');
    return line.append(row.help);
}

}  // namespace

std::vector<std::string> HelpLines(const std::vector<std::string>& more_keys, std::uint8_t where) {
    std::vector<std::string> lines = {"Watching the program draw", ""};
    for (const KeyRow& row : KeyRows) {
        // Table keys are left out here and come from TableHelpLines, so that they need not show
        // without a table view.
        if (row.section == KeySection::Watching && !row.table && !row.help.empty()) {
            lines.push_back(HelpLine(row));
        }
    }
    lines.insert(lines.end(), more_keys.begin(), more_keys.end());
    for (const KeyRow& row : KeyRows) {
        // where is a set of bits: a row shows if it shares at least one with the display.
        if (row.section == KeySection::Program && (row.where & where) != 0 && !row.help.empty()) {
            lines.push_back(HelpLine(row));
        }
    }
    lines.emplace_back("");
    lines.emplace_back("Typing, Backspace, Esc and Enter go to the program as always.");
    return lines;
}

std::vector<std::string> PracticeHelpLines(std::uint8_t where) {
    std::vector<std::string> lines;
    for (const KeyRow& row : KeyRows) {
        if (row.section == KeySection::Practice && (row.where & where) != 0 && !row.help.empty()) {
            lines.push_back(HelpLine(row));
        }
    }
    return lines;
}

std::vector<std::string> TableHelpLines() {
    std::vector<std::string> lines;
    for (const KeyRow& row : KeyRows) {
        // The table flag alone decides, whatever the row's section.
        if (row.table) {
            lines.push_back(HelpLine(row));
        }
    }
    return lines;
}

}  // namespace screen::detail
