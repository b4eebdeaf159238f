/*
 * Builds the page's JSON by appending to one string, so the order of the appends fixes the order
 * of the members and the place of each comma. The table and source views are first turned into
 * plain panels, and these share one writer with the presenter's own panels. Text values go through
 * JsonString, where the escaping is done; numbers and booleans are written bare. The session
 * compares the result with the last one to see whether anything changed, so the output must depend
 * on the arguments alone.
 */
#include "text_view_json.hpp"

#include <algorithm>
#include <array>
#include <vector>

namespace screen::detail {
namespace {

void AppendStrings(std::string& json, const std::vector<std::string>& texts) {
    json += '[';
    for (std::size_t i = 0; i < texts.size(); ++i) {
        json += (i == 0 ? "" : ",") + JsonString(texts[i]);
    }
    json += ']';
}

// Each row becomes an array of its own, so two rows of two cells give [["1","a"],["2","b"]]. The
// highlighted row is a bare number counted from 0, negative for none.
void AppendPanel(std::string& json, const TextPanel& panel) {
    json += R"({"id":)" + JsonString(panel.id) + R"(,"title":)" + JsonString(panel.title) +
            R"(,"lines":)";
    AppendStrings(json, panel.lines);
    json += R"(,"columns":)";
    AppendStrings(json, panel.columns);
    json += R"(,"rows":[)";
    for (std::size_t r = 0; r < panel.rows.size(); ++r) {
        json += r == 0 ? "" : ",";
        AppendStrings(json, panel.rows[r]);
    }
    json += R"(],"highlighted":)" + std::to_string(panel.highlighted_row) + '}';
}

// Items on one line, for the page to wrap.
std::string Joined(const std::vector<std::string>& items, std::string_view between) {
    std::string line;
    for (const auto& item : items) {
        // The separator depends on the line so far, not on the item's position: empty items at the
        // front add none.
        line += (line.empty() ? "" : std::string(between)) + item;
    }
    return line;
}

// The table of the shown step's call: its title and page, the step being
// typed after g, the call's fixed values and figures, and its rows.
TextPanel TablePanel(const TableView& table) {
    TextPanel panel;
    panel.id = "table";
    const TablePage& page = table.page;
    // Comes before the check for pages, so that the number being typed shows even at a step of no
    // call.
    if (table.go_to) {
        panel.lines.push_back("Go to step: " + *table.go_to);
    }
    if (page.pages == 0) {
        panel.title = "This step belongs to no watched routine call";
        return panel;
    }
    // Pages count from 0 inside: page 0 of 3 reads "page 1 of 3".
    panel.title = page.title + ", page " + std::to_string(page.page + 1) + " of " +
                  std::to_string(page.pages);
    for (const auto* items : {&page.inputs, &page.counts, &page.distances}) {
        if (!items->empty()) {
            panel.lines.push_back(Joined(*items, " "));
        }
    }
    panel.columns = page.column_names;
    panel.rows = page.cells;
    panel.highlighted_row = page.shown_row;
    return panel;
}

// The routine's own lines around the step's, numbered by file and line, the
// step's line highlighted, and what sets the routine apart.
TextPanel SourcePanel(const SourceView& source) {
    TextPanel panel;
    panel.id = "source";
    panel.title = "The source of " + source.routine;
    panel.columns = {"line", "code"};
    for (const auto& excerpt : source.excerpts) {
        for (std::size_t i = 0; i < excerpt.lines.size(); ++i) {
            const bool marked =
                std::find(excerpt.marked.begin(), excerpt.marked.end(), i) != excerpt.marked.end();
            if (marked && panel.highlighted_row < 0) {
                panel.highlighted_row = static_cast<int>(panel.rows.size());
            }
            panel.rows.push_back(
                {excerpt.path + ":" + std::to_string(excerpt.first_line + i), excerpt.lines[i]});
        }
    }
    if (!source.about.empty()) {
        panel.lines.push_back("What sets " + source.routine + " apart: " + source.about);
    }
    return panel;
}

}  // namespace

std::string JsonString(std::string_view text) {
    constexpr std::array<char, 16> Hex{'0', '1', '2', '3', '4', '5', '6', '7',
                                       '8', '9', 'a', 'b', 'c', 'd', 'e', 'f'};
    constexpr unsigned char FirstPrintable = 0x20;
    std::string json = "\"";
    for (const char c : text) {
        // Where char is signed, UTF-8 bytes from 0x80 up are negative and would pass for control
        // characters without this cast.
        const auto byte = static_cast<unsigned char>(c);
        if (c == '"' || c == '\\') {
            json += '\\';
            json += c;
        } else if (byte < FirstPrintable || byte == 0x7F) {
            json += "\\u00";
            json += Hex.at(byte >> 4U);
            json += Hex.at(byte & 0xFU);
        } else {
            json += c;  // UTF-8 passes as it is
        }
    }
    return json + '"';
}

std::string TextViewJson(const Presenter::TextView& text, bool waiting, std::string_view typing) {
    // Each flag ends with a comma, so another member has to follow the last one; "typing" does.
    const auto flag = [](const char* name, bool value) {
        return std::string("\"") + name + "\":" + (value ? "true" : "false") + ",";
    };
    std::string json = "{";
    json += flag("paused", text.paused) + flag("info_shown", text.info_shown) +
            flag("magnifier", text.magnifier) + flag("help_shown", text.help_shown) +
            flag("looking_back", text.looking_back) + flag("recording", text.recording) +
            flag("source_shown", text.source_shown) +
            flag("subtitles_shown", text.subtitles_shown) + flag("waiting", waiting);
    json += R"("typing":)" + JsonString(typing) + R"(,"subtitles":)";
    AppendStrings(json, text.subtitles);
    json += R"(,"info":)";
    AppendStrings(json, text.info);
    json += R"(,"help":)";
    AppendStrings(json, text.help);
    std::vector<TextPanel> panels;
    if (text.table) {
        panels.push_back(TablePanel(*text.table));
    }
    if (text.source) {
        panels.push_back(SourcePanel(*text.source));
    }
    // The presenter's panels come after the table and the source, and this is the order the page
    // receives.
    panels.insert(panels.end(), text.panels.begin(), text.panels.end());
    json += R"(,"panels":[)";
    for (std::size_t i = 0; i < panels.size(); ++i) {
        json += i == 0 ? "" : ",";
        AppendPanel(json, panels[i]);
    }
    return json + "]}";
}

}  // namespace screen::detail
