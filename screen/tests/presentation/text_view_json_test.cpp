// The view model as the page reads it: valid JSON whatever the text holds.

#include "text_view_json.hpp"

#include <gtest/gtest.h>

#include <string>
#include <utility>

namespace screen::detail {
namespace {

TEST(TextViewJson, QuotesEveryTextSoThatThePageCanParseIt) {
    // The second of each pair is the expected JSON, outer quotes included. Quotes and backslashes
    // gain a backslash, while control characters, tab and newline among them, take the long form
    // with four lowercase hex digits. DEL is escaped the same way, and text beyond ASCII passes
    // through as it is.
    const std::pair<std::string, std::string> cases[] = {
        {"plain", R"("plain")"},
        {R"(a "quote" and \ back)", R"("a \"quote\" and \\ back")"},
        {"tab\there\nnew line\x01\x7F", R"("tab\u0009here\u000anew line\u0001\u007f")"},
        {"step 3 \u00B7 Привет", "\"step 3 \u00B7 Привет\""},
    };
    for (const auto& [text, json] : cases) {
        EXPECT_EQ(JsonString(text), json);
    }
}

// The whole string is compared, so this test also fixes the order of the fields and the value of
// each flag left at its default; a field added to the output has to be added here.
TEST(TextViewJson, HoldsTheStateTheLinesAndEachPanelsTable) {
    Presenter::TextView view;
    view.paused = true;
    view.info = {"step 1 of 1"};
    TextPanel panel;
    panel.id = "table";
    panel.title = "T";
    panel.columns = {"step", "x"};
    panel.rows = {{"1", "2"}, {"2", "3"}};
    // Counted from 0, so this is the row holding 2 and 3.
    panel.highlighted_row = 1;
    view.panels.push_back(panel);
    EXPECT_EQ(
        TextViewJson(view, true, "ab"),
        R"({"paused":true,"info_shown":false,"magnifier":false,"help_shown":false,)"
        R"("looking_back":false,"recording":false,"source_shown":false,"subtitles_shown":false,)"
        R"("waiting":true,"typing":"ab","subtitles":[],)"
        R"("info":["step 1 of 1"],"help":[],"panels":[{"id":"table","title":"T",)"
        R"("lines":[],"columns":["step","x"],"rows":[["1","2"],["2","3"]],"highlighted":1}]})");
}

// Looks for fragments instead of the whole string, so fields outside them can change without
// touching this test.
TEST(TextViewJson, TheTableAndTheSourceArePanelsTheirShownLinesHighlighted) {
    Presenter::TextView view;
    view.subtitles = {"Step-by-step algorithm"};
    TableView table;
    table.page.title = "StepLine#1";
    table.page.pages = 2;
    // Pages count from 0 here but from 1 in the title, hence "page 2 of 2" below.
    table.page.page = 1;
    table.page.inputs = {"StepX1=1", "StepY1=2"};
    table.page.column_names = {"step", "x"};
    table.page.cells = {{"7", "1"}, {"8", "2"}};
    table.page.shown_row = 1;
    // The typed step number becomes the panel's first line, ahead of the inputs, which are joined
    // by a space into one line.
    table.go_to = "12";
    view.table = table;
    SourceView source;
    source.routine = "StepLine";
    source.excerpts = {SourceExcerpt{.path = "lines/step_line.cpp",
                                     .first_line = 10,
                                     .lines = {"for (;;) {", "    PutPixel(x, y, c);"},
                                     .marked = {1}}};
    source.about = "no rounding.";
    view.source = source;
    const std::string json = TextViewJson(view, false, "");
    EXPECT_NE(json.find(R"("subtitles":["Step-by-step algorithm"])"), std::string::npos) << json;
    EXPECT_NE(json.find(R"({"id":"table","title":"StepLine#1, page 2 of 2",)"
                        R"("lines":["Go to step: 12","StepX1=1 StepY1=2"],"columns":["step","x"],)"
                        R"("rows":[["7","1"],["8","2"]],"highlighted":1})"),
              std::string::npos)
        << json;
    EXPECT_NE(
        json.find(R"({"id":"source","title":"The source of StepLine",)"
                  R"("lines":["What sets StepLine apart: no rounding."],)"
                  R"("columns":["line","code"],"rows":[["lines/step_line.cpp:10","for (;;) {"],)"
                  R"(["lines/step_line.cpp:11","    PutPixel(x, y, c);"]],"highlighted":1})"),
        std::string::npos)
        << json;
}

}  // namespace
}  // namespace screen::detail
