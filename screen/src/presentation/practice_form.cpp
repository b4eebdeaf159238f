/*
 * Holds the text typed for a routine's inputs, with the text last filled in kept beside it so that
 * cancel can restore it. type, backspace and move_focus steer two flags: editing_ says an edit is
 * under way, replace_ that the next key clears the field first.
 */
#include "practice_form.hpp"

#include <algorithm>

namespace screen::detail {
namespace {

// Room for -32768 and a digit more, so that a number out of range is typed
// whole and refused with its reason rather than cut short.
constexpr std::size_t LongestField = 7;

}  // namespace

void PracticeForm::fill(const std::vector<std::string_view>& names,
                        const std::vector<std::int16_t>& values) {
    fields_.clear();
    filled_.clear();
    for (std::size_t i = 0; i < names.size(); ++i) {
        const std::string text = i < values.size() ? std::to_string(values[i]) : "0";
        // The name is kept as a view, so the characters behind names must outlive the fields.
        fields_.push_back(Field{names[i], text});
        filled_.push_back(text);
    }
    // The focus survives a refill and moves back just when fewer fields are left.
    focus_ = std::min(focus_, fields_.empty() ? 0 : fields_.size() - 1);
    editing_ = false;
    replace_ = true;
}

std::vector<std::string> PracticeForm::words() const {
    std::vector<std::string> words;
    words.reserve(fields_.size());
    for (const auto& field : fields_) {
        words.push_back(field.text);
    }
    return words;
}

bool PracticeForm::type(char32_t character) {
    const bool digit = character >= U'0' && character <= U'9';
    if ((!digit && character != U'-') || fields_.empty()) {
        return false;
    }
    std::string& text = fields_[focus_].text;
    if (!editing_ || replace_) {
        text.clear();
    }
    editing_ = true;
    replace_ = false;
    // A full field swallows the character, yet the key still counts as taken.
    if (text.size() < LongestField) {
        text.push_back(static_cast<char>(character));
    }
    return true;
}

bool PracticeForm::backspace() {
    if (!editing_ || fields_.empty()) {
        return false;
    }
    std::string& text = fields_[focus_].text;
    if (replace_) {
        text.clear();
    } else if (!text.empty()) {
        text.pop_back();
    }
    replace_ = false;
    return true;
}

void PracticeForm::move_focus(int direction) {
    if (fields_.empty()) {
        return;
    }
    const auto count = static_cast<long>(fields_.size());
    // Adding count keeps the remainder from going negative: from field 0 of 3, -1 gives (0 - 1 +
    // 3) % 3 = 2.
    const long next = (static_cast<long>(focus_) + (direction < 0 ? -1 : 1) + count) % count;
    focus_ = static_cast<std::size_t>(next);
    editing_ = true;
    replace_ = true;
}

void PracticeForm::cancel() {
    for (std::size_t i = 0; i < fields_.size() && i < filled_.size(); ++i) {
        fields_[i].text = filled_[i];
    }
    editing_ = false;
    replace_ = true;
}

}  // namespace screen::detail
