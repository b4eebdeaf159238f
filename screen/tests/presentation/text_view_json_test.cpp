// The view model as the page reads it: valid JSON whatever the text holds.

#include "text_view_json.hpp"

#include <gtest/gtest.h>

#include <string>
#include <utility>

namespace screen::detail {
namespace {

TEST(TextViewJson, QuotesEveryTextSoThatThePageCanParseIt) {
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

TEST(TextViewJson, HoldsTheStateTheLinesAndEachPanelsTable) {
    TextView view;
    view.paused = true;
    view.info = {"step 1 of 1"};
    TextPanel panel;
    panel.id = "table";
    panel.title = "T";
    panel.columns = {"step", "x"};
    panel.rows = {{"1", "2"}, {"2", "3"}};
    panel.highlighted_row = 1;
    view.panels.push_back(panel);
    EXPECT_EQ(
        TextViewJson(view, true, "ab"),
        R"({"paused":true,"info_shown":false,"magnifier":false,"help_shown":false,)"
        R"("looking_back":false,"recording":false,"waiting":true,"typing":"ab",)"
        R"("info":["step 1 of 1"],"help":[],"panels":[{"id":"table","title":"T",)"
        R"("lines":[],"columns":["step","x"],"rows":[["1","2"],["2","3"]],"highlighted":1}]})");
}

}  // namespace
}  // namespace screen::detail
