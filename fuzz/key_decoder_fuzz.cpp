// Random bytes through the keyboard decoder and the line editor, its echo
// played on the console grid: the line never outgrows its capacity, the
// cursor never leaves the grid, only characters 32..255 are kept.

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <span>
#include <vector>

#include "console_grid.hpp"
#include "keyboard.hpp"
#include "line_editor.hpp"

namespace {

using screen::detail::ConsoleGrid;
using screen::detail::EchoStep;
using screen::detail::KeyEvent;
using screen::detail::LineEditor;

void Require(bool condition) {
    if (!condition) {
        std::abort();
    }
}

void Play(const std::vector<EchoStep>& echo, ConsoleGrid& grid) {
    for (const auto& step : echo) {
        switch (step.kind) {
            case EchoStep::Kind::Put:
                static_cast<void>(grid.advance());
                break;
            case EchoStep::Kind::Erase:
                static_cast<void>(grid.back_across_rows());
                break;
            case EchoStep::Kind::LineEnd:
                static_cast<void>(grid.line_end());
                break;
        }
        Require(grid.column() >= 1 && grid.column() <= ConsoleGrid::Columns);
        Require(grid.row() >= 1 && grid.row() <= ConsoleGrid::Rows);
    }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    // The first byte splits the input into two chunks, as reads may.
    const std::span<const std::uint8_t> input(data, size);
    const std::size_t split = size == 0 ? 0 : input[0] % size;
    screen::detail::KeyDecoder decoder;
    std::vector<KeyEvent> keys;
    decoder.feed(input.first(split), keys);
    decoder.feed(input.subspan(split), keys);
    Require(keys.size() <= size);

    ConsoleGrid grid;
    LineEditor editor;
    std::vector<EchoStep> echo;
    for (const auto& key : keys) {
        if (key.kind == KeyEvent::Kind::Character) {
            Require(key.code >= 32);
        }
        echo.clear();
        const auto outcome = editor.apply(key, echo);
        Play(echo, grid);
        Require(editor.line().size() <= LineEditor::Capacity);
        if (outcome != LineEditor::Outcome::Editing) {
            editor = LineEditor();
        }
    }
    return 0;
}
