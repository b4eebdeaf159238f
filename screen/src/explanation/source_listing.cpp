/*
 * Turns a logged drawing step into the source lines to show for it. BuildSourceView looks the step
 * up in the log, takes its routine and the files of its two recorded sites from the registry, and
 * chooses between one excerpt and two. Around places each window about a line and marks it, while
 * Excerpt does the clamped copying. Nothing is kept between calls: the file's text is split again
 * for each excerpt.
 */
#include "source_listing.hpp"

#include <algorithm>

namespace screen::detail {
namespace {

std::vector<std::string> SplitLines(std::string_view text) {
    std::vector<std::string> lines;
    std::size_t start = 0;
    while (start < text.size()) {
        // On a last line without a line end, find gives npos, which min turns into the text's
        // size. A final line end adds no empty line: "a\nb\n" gives two lines.
        const std::size_t end = std::min(text.find('\n', start), text.size());
        std::string line(text.substr(start, end - start));
        for (std::size_t tab = line.find('\t'); tab != std::string::npos; tab = line.find('\t')) {
            line.replace(tab, 1, "    ");
        }
        lines.push_back(std::move(line));
        start = end + 1;
    }
    return lines;
}

// The excerpt of about count lines with line in it, a third of them above.
SourceExcerpt Around(const watch::SourceFile& file, std::uint32_t line, std::size_t count) {
    const auto above = static_cast<std::uint32_t>(count / 3);
    const std::uint32_t first = line > above ? line - above : 1;
    SourceExcerpt excerpt = Excerpt(
        file, first, first + static_cast<std::uint32_t>(std::max<std::size_t>(count, 1)) - 1);
    // A file shorter than the room: its end comes up to fill it.
    const auto total = static_cast<std::uint32_t>(SplitLines(file.text).size());
    if (excerpt.lines.size() < count && excerpt.first_line > 1) {
        const auto wanted = static_cast<std::uint32_t>(std::min<std::size_t>(count, total));
        const std::uint32_t start = total >= wanted ? total - wanted + 1 : 1;
        excerpt = Excerpt(file, std::min(start, first), total);
    }
    // The first test keeps the unsigned subtraction from wrapping; a line outside the excerpt is
    // left unmarked.
    if (line >= excerpt.first_line && line - excerpt.first_line < excerpt.lines.size()) {
        excerpt.marked.push_back(line - excerpt.first_line);
    }
    return excerpt;
}

}  // namespace

SourceExcerpt Excerpt(const watch::SourceFile& file, std::uint32_t first, std::uint32_t last) {
    const auto all = SplitLines(file.text);
    SourceExcerpt excerpt;
    excerpt.path = std::string(file.path);
    excerpt.first_line = std::max<std::uint32_t>(first, 1);
    // Line numbers count from 1, the vector from 0. A first line past the end gives no lines but
    // keeps its number.
    for (std::uint32_t line = excerpt.first_line; line <= last && line <= all.size(); ++line) {
        excerpt.lines.push_back(all[line - 1]);
    }
    return excerpt;
}

std::optional<SourceView> BuildSourceView(const WatchRegistry& registry, const WatchLog& log,
                                          std::uint64_t step, std::size_t lines) {
    const auto entry = log.at(step);
    if (!entry) {
        return std::nullopt;
    }
    const auto& routine = registry.routines()[static_cast<std::size_t>(entry->owner.routine)];
    // The fallback at the end takes source.front(), so it relies on this check.
    if (routine.source.empty()) {
        return std::nullopt;
    }
    SourceView view;
    view.routine = std::string(routine.name);
    view.about = std::string(routine.about);
    const auto* call_file = registry.source_file(entry->site.call.file);
    const auto* via_file = registry.source_file(entry->site.via.file);
    if (via_file != nullptr && call_file != nullptr && via_file != call_file) {
        // The routine's branch above, the helper's PutPixel below it.
        const std::size_t helper = std::max<std::size_t>(3, lines / 3);
        // Of 12 lines, the helper gets 4 and the routine 8.
        view.excerpts.push_back(
            Around(*via_file, entry->site.via.line, lines > helper ? lines - helper : 1));
        view.excerpts.push_back(Around(*call_file, entry->site.call.line, helper));
    } else if (call_file != nullptr) {
        SourceExcerpt excerpt = Around(*call_file, entry->site.call.line, lines);
        if (via_file == call_file && entry->site.via.line >= excerpt.first_line &&
            entry->site.via.line - excerpt.first_line < excerpt.lines.size()) {
            excerpt.marked.push_back(entry->site.via.line - excerpt.first_line);
            // The via line may lie above or below the call's, so the marks are put back in
            // ascending order.
            std::sort(excerpt.marked.begin(), excerpt.marked.end());
        }
        view.excerpts.push_back(std::move(excerpt));
    } else {
        // Made where no embedded file says: the routine's own file, from the top.
        view.excerpts.push_back(
            Excerpt(routine.source.front(), 1, static_cast<std::uint32_t>(lines)));
    }
    return view;
}

}  // namespace screen::detail
