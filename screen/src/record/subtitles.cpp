/*
 * Gathers the lines a program writes and looks each up in a table of English lines. step joins the
 * texts of Write into the last line until WriteLn closes it, and english translates the lines on
 * demand, skipping those the table lacks. After wait_ended the next step or drawing call clears
 * the lines first.
 */
#include "subtitles.hpp"

#include <algorithm>
#include <variant>

#include "screen/cp866.hpp"

namespace screen::detail {
namespace {

std::string_view Trimmed(std::string_view text) {
    const auto first = text.find_first_not_of(' ');
    if (first == std::string_view::npos) {
        return {};
    }
    return text.substr(first, text.find_last_not_of(' ') - first + 1);
}

}  // namespace

std::optional<std::string_view> EnglishFor(std::string_view utf8) {
    const std::string_view text = Trimmed(utf8);
    const auto table = SubtitleTable();
    const auto found = std::find_if(table.begin(), table.end(),
                                    [text](const Subtitle& entry) { return entry.text == text; });
    if (found == table.end()) {
        return std::nullopt;
    }
    return found->english;
}

void SubtitleTrack::step(std::string_view name, std::span<const TraceArg> args) {
    drawn();
    if (name == "WriteLn") {
        // With no line open, WriteLn still adds one, an empty line.
        if (!open_) {
            lines_.emplace_back();
        }
        open_ = false;
        changed_ = true;
        return;
    }
    if (name != "Write" || args.empty()) {
        return;
    }
    // Only a text as the first argument counts; a number opens no line.
    const auto* text = std::get_if<TraceText>(&args.front());
    if (text == nullptr) {
        return;
    }
    if (!open_) {
        lines_.emplace_back();
        open_ = true;
    }
    lines_.back() += cp866::ToUtf8(text->cp866);
    changed_ = true;
}

void SubtitleTrack::clear() {
    cleared_by_next_ = false;
    // An already empty track reports no change, but a change not yet taken stays.
    changed_ = changed_ || !lines_.empty();
    lines_.clear();
    open_ = false;
}

std::vector<std::string> SubtitleTrack::english() const {
    std::vector<std::string> english;
    for (const auto& line : lines_) {
        if (const auto found = EnglishFor(line)) {
            english.emplace_back(*found);
        }
    }
    return english;
}

}  // namespace screen::detail
