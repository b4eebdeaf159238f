#pragma once

// The practice view's form in the window: a field for each input of the
// routine, filled with one call's inputs. Digits and a minus sign typed go
// into the field that has the focus (the first one typed after the focus
// came replaces what it held), Backspace takes the last one back, Tab and
// Shift+Tab move between the fields, Esc gives the edit up; the words it
// holds are read by the program when Enter asks for them.

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace screen::detail {

class PracticeForm {
  public:
    struct Field {
        std::string_view name;
        std::string text;
    };

    // The fields anew; an edit under way is given up.
    void fill(const std::vector<std::string_view>& names, const std::vector<std::int16_t>& values);

    [[nodiscard]] bool editing() const { return editing_; }
    [[nodiscard]] std::size_t focus() const { return focus_; }
    [[nodiscard]] const std::vector<Field>& fields() const { return fields_; }
    [[nodiscard]] std::vector<std::string> words() const;

    // False for a character that goes in no field.
    bool type(char32_t character);
    // False when no edit is under way (the key is someone else's).
    bool backspace();
    // The focus to the next field (direction 1) or the one before (-1); the
    // edit begins.
    void move_focus(int direction);
    // The edit given up: the fields as they were filled.
    void cancel();
    // The edit taken: the fields stay as typed.
    void done() { editing_ = false; }

  private:
    std::vector<Field> fields_;
    std::vector<std::string> filled_;
    std::size_t focus_ = 0;
    bool editing_ = false;
    bool replace_ = true;  // the next character typed replaces the field's text
};

}  // namespace screen::detail
