/*
 * Fills lines greedily in item order, first with the long forms, then again from the start with
 * the short ones if that took more than two lines.
 */
#include "status_line.hpp"

#include "frame_text.hpp"

namespace screen::detail {

std::vector<std::string> WrapStatusItems(const std::vector<std::string>& items, std::size_t columns,
                                         std::string_view separator) {
    std::vector<std::string> lines;
    std::size_t length = 0;  // of lines.back(), in characters
    const std::size_t gap = TextLength(separator);
    for (const auto& item : items) {
        const std::string text = FitText(item, columns);
        const std::size_t size = TextLength(text);
        // The separator counts towards the width only when joining: with 20 columns, a line of 10
        // and a gap of 3, an item of 7 just fits and one of 8 starts a new line.
        if (!lines.empty() && length + gap + size <= columns) {
            lines.back().append(separator).append(text);
            length += gap + size;
        } else {
            lines.push_back(text);
            length = size;
        }
    }
    return lines;
}

std::vector<std::string> FitStatusItems(const std::vector<StatusItem>& items, std::size_t columns) {
    std::vector<std::string> long_forms;
    std::vector<std::string> short_forms;
    for (const auto& item : items) {
        long_forms.push_back(item.text);
        short_forms.push_back(item.short_text.empty() ? item.text : item.short_text);
    }
    auto lines = WrapStatusItems(long_forms, columns);
    // An empty list gives no lines and returns here too.
    if (lines.size() <= 2) {
        return lines;
    }
    return WrapStatusItems(short_forms, columns);
}

}  // namespace screen::detail
