#pragma once

// The table and the source panel as lines of text, and a panel of lines
// drawn into a rectangle of the frame: beside the picture in the lecture
// layout, over it in the classic one. Every line is made to fit the
// panel's width (a longer one is shortened, ending in "~"), and only whole
// lines are drawn: nothing is cut at the panel's edge.

#include <cstddef>
#include <string>
#include <vector>

#include "frame_text.hpp"
#include "rgba_frame.hpp"
#include "watch_overlay.hpp"

namespace screen::detail {

struct PanelLine {
    enum class Kind : std::uint8_t { Title, Body, Header, Shown, Marked, Note };
    std::string text;
    Kind kind = Kind::Body;
};

// The table's lines for a panel of columns characters: the title, the
// step being typed after g, the call's fixed values, its figures, the
// header and the rows (the shown one marked Shown).
std::vector<PanelLine> TablePanelLines(const TableView& table, std::size_t columns);
// How many of those are not rows, for a page of rows to fill the rest.
std::size_t TableFixedLines(const TableView& table, std::size_t columns);

// The source panel's lines: each excerpt's file, its numbered lines (those
// that made the step marked), then what sets the routine apart, in at most
// about_lines lines.
std::vector<PanelLine> SourcePanelLines(const SourceView& source, std::size_t columns,
                                        std::size_t about_lines);

// The widest of the lines, in characters.
std::size_t WidestLine(const std::vector<PanelLine>& lines);

// Paints rect and writes the lines into it from the top, as many whole
// ones as fit; the box of each line written is added to boxes.
void DrawPanel(RgbaFrame& frame, const FrameRect& rect, const TextStyle& style,
               const std::vector<PanelLine>& lines, std::vector<FrameRect>& boxes);

}  // namespace screen::detail
