#pragma once

// The view model as a page reads it (site/text_view.js): one JSON object,
// UTF-8, of the presenter's text view, its table and source as panels
// (text_view.hpp), and the session's own state:
//
//   {"paused":false,"info_shown":true,"magnifier":false,"help_shown":false,
//    "looking_back":false,"recording":false,"source_shown":false,
//    "subtitles_shown":true,"waiting":true,"typing":"при",
//    "subtitles":["Step-by-step algorithm"],
//    "info":["step 12 of 40 · PutPixel(…)"],"help":[],
//    "panels":[{"id":"table","title":"…","lines":["…"],"columns":["step",…],
//               "rows":[["1",…],…],"highlighted":0}]}

#include <string>
#include <string_view>

#include "presenter.hpp"

namespace screen::detail {

// waiting: the program waits for a line; typing: what is typed of it so far.
std::string TextViewJson(const Presenter::TextView& text, bool waiting, std::string_view typing);

// A JSON string of UTF-8 text, quoted.
std::string JsonString(std::string_view text);

}  // namespace screen::detail
