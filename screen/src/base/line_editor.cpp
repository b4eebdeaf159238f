/*
 * Keeps the typed line and its echo in step: each character added or removed appends one matching
 * EchoStep.
 */
#include "line_editor.hpp"

namespace screen::detail {

LineEditor::Outcome LineEditor::apply(const KeyEvent& key, std::vector<EchoStep>& echo) {
    switch (key.kind) {
        case KeyEvent::Kind::Character:
            // With 126 characters held, a further one changes neither line nor echo, so Backspace
            // still matches what is shown.
            if (key.code >= 32 && line_.size() < Capacity) {
                line_.push_back(static_cast<char>(key.code));
                echo.push_back({EchoStep::Kind::Put, key.code});
            }
            return Outcome::Editing;
        case KeyEvent::Kind::Backspace:
            if (!line_.empty()) {
                line_.pop_back();
                echo.push_back({EchoStep::Kind::Erase, 0});
            }
            return Outcome::Editing;
        case KeyEvent::Kind::Escape:
            // One Erase per character held: after abc, Escape appends three.
            for (; !line_.empty(); line_.pop_back()) {
                echo.push_back({EchoStep::Kind::Erase, 0});
            }
            return Outcome::Editing;
        case KeyEvent::Kind::Enter:
        case KeyEvent::Kind::EndOfInput:
            // The line is not cleared, so line() still gives it after Ended.
            echo.push_back({EchoStep::Kind::LineEnd, 0});
            return Outcome::Ended;
        case KeyEvent::Kind::Break:
            return Outcome::Break;
    }
    return Outcome::Editing;
}

}  // namespace screen::detail
