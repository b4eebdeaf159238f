/*
 * Drives LineEditor with lists of key events and compares the finished line, the echo and the
 * outcome with what is expected. Feed hands the keys to one editor until its outcome is no longer
 * Editing. The echo steps gathered on the way are turned into a short text by EchoText, so a whole
 * editing session can be compared as one string.
 */
#include "line_editor.hpp"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

using screen::detail::EchoStep;
using screen::detail::KeyEvent;
using screen::detail::LineEditor;
using Kind = KeyEvent::Kind;

KeyEvent Char(char c) {
    // Plain char may be signed, so '\x8C' can be negative; the cast makes it code 0x8C again.
    return {Kind::Character, static_cast<std::uint8_t>(c)};
}
KeyEvent Key(Kind kind) {
    return {kind, 0};
}

// The echo written as text: a character itself, '<' an erase, '|' the line end.
std::string EchoText(const std::vector<EchoStep>& echo) {
    std::string text;
    for (const auto& step : echo) {
        switch (step.kind) {
            case EchoStep::Kind::Put:
                text.push_back(static_cast<char>(step.code));
                break;
            case EchoStep::Kind::Erase:
                text.push_back('<');
                break;
            case EchoStep::Kind::LineEnd:
                text.push_back('|');
                break;
        }
    }
    return text;
}

struct EditResult {
    std::string line;
    std::string echo;
    LineEditor::Outcome outcome = LineEditor::Outcome::Editing;
    std::size_t keys_taken = 0;
};

// Feeds keys until the editor stops editing.
EditResult Feed(const std::vector<KeyEvent>& keys) {
    LineEditor editor;
    // One list serves all the apply calls, which add their steps to it; the expected echo is that
    // of the whole session.
    std::vector<EchoStep> echo;
    EditResult run;
    for (const auto& key : keys) {
        // Counted before the key is applied, so the key that ends the editing is included.
        ++run.keys_taken;
        run.outcome = editor.apply(key, echo);
        if (run.outcome != LineEditor::Outcome::Editing) {
            break;
        }
    }
    run.line = editor.line();
    run.echo = EchoText(echo);
    return run;
}

std::vector<KeyEvent> Typed(const std::string& text) {
    std::vector<KeyEvent> keys;
    for (const char c : text) {
        keys.push_back(Char(c));
    }
    return keys;
}

TEST(LineEditor, EditingKeys) {
    struct Case {
        const char* name;
        std::vector<KeyEvent> keys;
        std::string line;
        std::string echo;
    };
    const std::vector<Case> cases = {
        {"plain line", {Char('a'), Char('b'), Key(Kind::Enter)}, "ab", "ab|"},
        {"backspace takes the last",
         {Char('a'), Char('b'), Key(Kind::Backspace), Char('c'), Key(Kind::Enter)},
         "ac",
         "ab<c|"},
        {"backspace on empty echoes nothing",
         {Key(Kind::Backspace), Char('x'), Key(Kind::Enter)},
         "x",
         "x|"},
        {"escape takes all",
         {Char('a'), Char('b'), Char('c'), Key(Kind::Escape), Char('d'), Key(Kind::Enter)},
         "d",
         "abc<<<d|"},
        {"escape on empty", {Key(Kind::Escape), Key(Kind::Enter)}, "", "|"},
        {"ctrl-z and other controls ignored",
         {Char('a'), Char('\x1A'), Char('\x01'), Char('b'), Key(Kind::Enter)},
         "ab",
         "ab|"},
        {"a blank is kept, the code below it is not",
         {Char(' '), Char('\x1F'), Char('a'), Key(Kind::Enter)},
         " a",
         " a|"},
        {"end of input ends the line", {Char('q'), Key(Kind::EndOfInput)}, "q", "q|"},
        {"cyrillic and high bytes",
         {Char('\x8C'), Char('\xFF'), Key(Kind::Enter)},
         "\x8C\xFF",
         "\x8C\xFF|"},
    };
    for (const auto& c : cases) {
        const EditResult run = Feed(c.keys);
        EXPECT_EQ(run.outcome, LineEditor::Outcome::Ended) << c.name;
        EXPECT_EQ(run.line, c.line) << c.name;
        EXPECT_EQ(run.echo, c.echo) << c.name;
    }
}

TEST(LineEditor, KeepsAndEchoesAtMost126Characters) {
    // Of 130 characters the last 4 are neither kept nor echoed. Backspace then takes the 126th,
    // leaving 125, and y fills the free place.
    std::vector<KeyEvent> keys = Typed(std::string(130, 'x'));
    keys.push_back(Key(Kind::Backspace));
    keys.push_back(Char('y'));
    keys.push_back(Key(Kind::Enter));
    const EditResult run = Feed(keys);
    EXPECT_EQ(run.line, std::string(125, 'x') + "y");
    EXPECT_EQ(run.echo, std::string(126, 'x') + "<y|");
}

TEST(LineEditor, BreakStopsAtOnceWithoutEcho) {
    // The Enter is there to show that nothing after Break is taken: two keys are counted, and the
    // echo has no '|'.
    const EditResult run = Feed({Char('a'), Key(Kind::Break), Key(Kind::Enter)});
    EXPECT_EQ(run.outcome, LineEditor::Outcome::Break);
    EXPECT_EQ(run.keys_taken, 2U);
    EXPECT_EQ(run.echo, "a");
}

}  // namespace
