/*
 * Turns the table and the source excerpts into lines of text, each with a kind, and paints such
 * lines into a rectangle of the frame. The line builders know only a width in characters;
 * DrawPanel alone deals with frame pixels and picks the colours from each line's kind. The lines
 * above the table's rows come from one helper, used both to build the panel and to count them, so
 * a page size worked out from the count agrees with what is drawn.
 */
#include "panels.hpp"

#include <algorithm>
#include <cstdio>

#include "status_line.hpp"

namespace screen::detail {
namespace {

constexpr RgbaPixel PanelPaper = PackRgba(Rgb{0x10, 0x10, 0x30});
constexpr RgbaPixel PanelInk = PackRgba(Rgb{0xE0, 0xE0, 0xE0});
constexpr RgbaPixel TitleInk = PackRgba(Rgb{0xFF, 0xFF, 0x80});
constexpr RgbaPixel NoteInk = PackRgba(Rgb{0xA0, 0xD0, 0xFF});
constexpr RgbaPixel ShownPaper = PackRgba(Rgb{0x40, 0x40, 0xA0});
constexpr RgbaPixel MarkedPaper = PackRgba(Rgb{0x70, 0x40, 0x00});

void Add(std::vector<PanelLine>& lines, const std::vector<std::string>& texts,
         PanelLine::Kind kind) {
    for (const auto& text : texts) {
        lines.push_back({text, kind});
    }
}

std::vector<PanelLine> FixedLines(const TableView& table, std::size_t columns) {
    std::vector<PanelLine> lines;
    const TablePage& page = table.page;
    if (table.go_to) {
        lines.push_back(
            {FitText("go to step: " + *table.go_to + "_", columns), PanelLine::Kind::Title});
    }
    // With no pages there is no title, figures or header to show, but a step number being typed
    // has already been added above and stays visible.
    if (page.pages == 0) {
        Add(lines, WrapStatusItems({"This step belongs to no watched routine call."}, columns),
            PanelLine::Kind::Title);
        return lines;
    }
    Add(lines,
        WrapStatusItems({page.title, "page " + std::to_string(page.page + 1) + " of " +
                                         std::to_string(page.pages)},
                        columns, "   "),
        PanelLine::Kind::Title);
    Add(lines, WrapStatusItems(page.inputs, columns, " "), PanelLine::Kind::Body);
    Add(lines, WrapStatusItems(page.counts, columns, "  "), PanelLine::Kind::Body);
    Add(lines, WrapStatusItems(page.distances, columns, " "), PanelLine::Kind::Body);
    lines.push_back({"", PanelLine::Kind::Body});
    lines.push_back({FitText(page.header, columns), PanelLine::Kind::Header});
    return lines;
}

}  // namespace

std::size_t TableFixedLines(const TableView& table, std::size_t columns) {
    // Counted by building the lines, since wrapping makes their number depend on columns as well
    // as on the table.
    return FixedLines(table, columns).size();
}

std::vector<PanelLine> TablePanelLines(const TableView& table, std::size_t columns) {
    auto lines = FixedLines(table, columns);
    for (std::size_t r = 0; r < table.page.rows.size(); ++r) {
        // Compared as signed numbers, so a negative shown_row matches no row and none is marked.
        const bool shown = static_cast<int>(r) == table.page.shown_row;
        lines.push_back({FitText(table.page.rows[r], columns),
                         shown ? PanelLine::Kind::Shown : PanelLine::Kind::Body});
    }
    return lines;
}

std::vector<PanelLine> SourcePanelLines(const SourceView& source, std::size_t columns,
                                        std::size_t about_lines) {
    std::vector<PanelLine> lines;
    for (const auto& excerpt : source.excerpts) {
        lines.push_back({FitText(excerpt.path, columns), PanelLine::Kind::Title});
        for (std::size_t i = 0; i < excerpt.lines.size(); ++i) {
            // The marks are indices into excerpt.lines, not line numbers of the file: with
            // first_line 40, a mark of 2 falls on the line numbered 42.
            const bool marked =
                std::find(excerpt.marked.begin(), excerpt.marked.end(), i) != excerpt.marked.end();
            char number[16];
            // The number is padded to four places to keep the code aligned; even a ten-digit one,
            // with the mark, the space and the end of the string, takes 13 of the 16 characters.
            static_cast<void>(std::snprintf(number, sizeof number, "%4u%c ",
                                            static_cast<unsigned>(excerpt.first_line + i),
                                            marked ? '>' : ' '));
            lines.push_back({FitText(number + excerpt.lines[i], columns),
                             marked ? PanelLine::Kind::Marked : PanelLine::Kind::Body});
        }
    }
    if (!source.about.empty() && about_lines > 0) {
        // Word by word: the sentences run on over the lines.
        std::vector<std::string> words;
        std::size_t start = 0;
        while (start < source.about.size()) {
            // After the last space find() gives npos, which min() turns into the end of the text.
            // An empty stretch between two spaces is skipped: "a  b" gives the words "a" and "b".
            const std::size_t end = std::min(source.about.find(' ', start), source.about.size());
            if (end > start) {
                words.push_back(source.about.substr(start, end - start));
            }
            start = end + 1;
        }
        auto about = WrapStatusItems(words, columns, " ");
        // A cut text ends in "~" on its last kept line, which is fitted again because the added
        // characters may make it too wide. about_lines is above zero here, so back() has a line to
        // work on.
        if (about.size() > about_lines) {
            about.resize(about_lines);
            about.back() = FitText(about.back() + " ~", columns);
        }
        // The blank line and the heading are not counted in about_lines: a limit of 3 can add five
        // lines to the panel.
        lines.push_back({"", PanelLine::Kind::Body});
        lines.push_back(
            {FitText("What sets " + source.routine + " apart:", columns), PanelLine::Kind::Title});
        Add(lines, about, PanelLine::Kind::Note);
    }
    return lines;
}

std::size_t WidestLine(const std::vector<PanelLine>& lines) {
    // Starting from zero, an empty list has a width of 0.
    std::size_t widest = 0;
    for (const auto& line : lines) {
        widest = std::max(widest, TextLength(line.text));
    }
    return widest;
}

void DrawPanel(RgbaFrame& frame, const FrameRect& rect, const TextStyle& style,
               const std::vector<PanelLine>& lines, std::vector<FrameRect>& boxes) {
    FillFrameRect(frame, rect, PanelPaper);
    const int line_height = style.line_height();
    const int x = rect.x + style.margin();
    int y = rect.y + style.scale_y;
    for (const auto& line : lines) {
        // Stops at the first line that would cross the lower edge. With rect.y 0, height 40, line
        // height 10 and scale_y 1, lines start at 1, 11 and 21; one at 31 would end at 41 and is
        // left out.
        if (y + line_height > rect.y + rect.height) {
            break;
        }
        RgbaPixel ink = PanelInk;
        switch (line.kind) {
            case PanelLine::Kind::Title:
            case PanelLine::Kind::Header:
                ink = TitleInk;
                break;
            case PanelLine::Kind::Note:
                ink = NoteInk;
                break;
            case PanelLine::Kind::Shown:
                // The band spans the whole panel, not just the text, and must be filled before the
                // text is written or it would cover it.
                FillFrameRect(frame, FrameRect{rect.x, y, rect.width, line_height}, ShownPaper);
                break;
            case PanelLine::Kind::Marked:
                FillFrameRect(frame, FrameRect{rect.x, y, rect.width, line_height}, MarkedPaper);
                break;
            case PanelLine::Kind::Body:
                break;
        }
        DrawFrameText(frame, style, x, y + style.scale_y, line.text, ink, std::nullopt, rect);
        // Blank lines take up height but leave no box. Boxes are appended, so those the caller
        // already collected are kept.
        if (!line.text.empty()) {
            boxes.push_back(FrameRect{x, y + style.scale_y,
                                      static_cast<int>(TextLength(line.text)) * style.cell_width(),
                                      style.glyph_height()});
        }
        y += line_height;
    }
}

}  // namespace screen::detail
