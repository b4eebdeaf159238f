// The console calls. Text goes to the text screen (standard output) unless
// DirectVideo is false in graphics mode, when it is painted into cells of
// the graphics screen; the echo of ReadLn is painted in graphics mode
// whatever DirectVideo says, as the keyboard echo always went through the
// screen itself.

#include "screen/console.hpp"

#include <cstdio>
#include <string_view>
#include <vector>

#include "console_grid.hpp"
#include "console_port.hpp"
#include "graphics_console.hpp"
#include "graphics_port.hpp"
#include "keyboard.hpp"
#include "line_editor.hpp"
#include "runtime.hpp"
#include "terminal_mode.hpp"
#include "text_output.hpp"
#include "trace.hpp"

namespace screen {
namespace {

using detail::ConsoleGrid;

// The one console state: the cursor on the current screen, and where the
// text screen's cursor stood while graphics mode was on.
struct ConsoleState {
    ConsoleGrid grid;
    int text_column = 1;
    int text_row = 1;
};

ConsoleState& State() {
    static ConsoleState state;
    return state;
}

ConsoleGrid& Grid() {
    return State().grid;
}

detail::GraphicsConsole CellConsole() {
    return {detail::GraphicsScreen(), detail::ConsoleFont(), Grid()};
}

void Check(int failure_code) {
    if (failure_code != 0) {
        detail::RunTimeError(failure_code);
    }
}

// The text screen keeps no cells of its own; the cursor follows the text.
void TrackText(std::string_view cp866) {
    auto& grid = Grid();
    for (const char c : cp866) {
        const auto byte = static_cast<std::uint8_t>(c);
        // Scrolling the text screen is the terminal's business.
        static_cast<void>(detail::IsTeletypeControl(byte) ? detail::ApplyTeletypeControl(grid, byte)
                                                          : grid.advance());
    }
}

void ShowOnTextScreen(std::string_view cp866) {
    TrackText(cp866);
    Check(detail::WriteText(cp866));
}

bool PaintsCells() {
    return detail::InGraphicsMode() && !DirectVideo;
}

void EchoInCells(const std::vector<detail::EchoStep>& echo) {
    auto console = CellConsole();
    for (const auto& step : echo) {
        switch (step.kind) {
            case detail::EchoStep::Kind::Put:
                console.put(step.code);
                break;
            case detail::EchoStep::Kind::Erase:
                console.erase_back();
                break;
            case detail::EchoStep::Kind::LineEnd:
                console.line_end();
                break;
        }
    }
    detail::GraphicsScreenChanged();
}

// On the text screen only a terminal needs the echo: it has stopped echoing
// itself while the key was awaited. Input from a file or pipe was not typed.
void EchoOnTextScreen(const std::vector<detail::EchoStep>& echo) {
    if (!detail::StandardInputIsTerminal()) {
        return;
    }
    for (const auto& step : echo) {
        switch (step.kind) {
            case detail::EchoStep::Kind::Put: {
                const char code = static_cast<char>(step.code);
                ShowOnTextScreen(std::string_view(&code, 1));
                break;
            }
            case detail::EchoStep::Kind::Erase:
                static_cast<void>(Grid().back_across_rows());
                Check(detail::WriteBytes("\b \b"));
                break;
            case detail::EchoStep::Kind::LineEnd:
                static_cast<void>(Grid().line_end());
                Check(detail::WriteBytes("\n"));
                break;
        }
    }
}

void Trace(std::string_view name, std::initializer_list<detail::TraceArg> args = {}) {
    detail::TraceCall(name, args);
}

}  // namespace

void GotoXY(int column, int row) {
    detail::CheckBreak();
    Trace("GotoXY", {std::int64_t{column}, std::int64_t{row}});
    Grid().move_to(column, row);
}

int WhereX() {
    detail::CheckBreak();
    Trace("WhereX");
    return Grid().column();
}

int WhereY() {
    detail::CheckBreak();
    Trace("WhereY");
    return Grid().row();
}

void TextColor(Colour colour) {
    detail::CheckBreak();
    Trace("TextColor", {std::int64_t{colour}});
    Grid().set_colour(colour);
}

void Write(std::string_view text) {
    detail::CheckBreak();
    Trace("Write", {detail::TraceText{text}});
    if (PaintsCells()) {
        CellConsole().write(text);
        detail::GraphicsScreenChanged();
    } else {
        ShowOnTextScreen(text);
    }
}

void WriteLn() {
    detail::CheckBreak();
    Trace("WriteLn");
    if (PaintsCells()) {
        CellConsole().line_end();
        detail::GraphicsScreenChanged();
    } else {
        static_cast<void>(Grid().line_end());
        Check(detail::WriteBytes("\n"));
    }
}

void WriteLn(std::string_view text) {
    Write(text);
    WriteLn();
}

void ReadLn() {
    detail::CheckBreak();
    Trace("ReadLn");
    // What was written reaches a pipe before the program waits. Output of
    // this console is unbuffered; this is for anyone else's use of stdio.
    static_cast<void>(std::fflush(stdout));
    detail::LineEditor editor;
    std::vector<detail::EchoStep> echo;
    detail::BeginWait();
    for (;;) {
        const auto key = detail::WaitForKey();
        echo.clear();
        const auto outcome = editor.apply(key, echo);
        if (outcome == detail::LineEditor::Outcome::Break) {
            detail::BreakNow();
        }
        if (detail::InGraphicsMode()) {
            EchoInCells(echo);
        } else {
            EchoOnTextScreen(echo);
        }
        detail::CheckBreak();
        if (outcome == detail::LineEditor::Outcome::Ended) {
            break;
        }
    }
    Check(detail::InputFailureCode());
}

}  // namespace screen

namespace screen::detail {

void OnGraphicsModeEntered() {
    auto& state = State();
    state.text_column = state.grid.column();
    state.text_row = state.grid.row();
    state.grid.home();
}

void OnGraphicsModeLeft() {
    auto& state = State();
    state.grid.move_to(state.text_column, state.text_row);
}

}  // namespace screen::detail
