#pragma once

// The English subtitles of what the program writes on the graphics screen:
// the lines of its texts since the picture began (Write goes on a line,
// WriteLn ends it), each with its English line from subtitles.txt, the one
// table of translations beside the programs' texts. The captions on the
// screen stay as they are; the subtitles are shown beside them.

#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "trace.hpp"

namespace screen::detail {

struct Subtitle {
    std::string_view text;  // as the program writes it, UTF-8, no blanks around it
    std::string_view english;
};

// subtitles.txt, as the build made it into a table.
std::span<const Subtitle> SubtitleTable();

// The English line of a text (UTF-8; blanks around it do not count).
std::optional<std::string_view> EnglishFor(std::string_view utf8);

class SubtitleTrack {
  public:
    // A step of the program's; only Write (its text, code page 866) and
    // WriteLn make lines.
    void step(std::string_view name, std::span<const TraceArg> args);
    // A new picture begins: the lines so far are done with.
    void clear();
    // The program's wait ended: the next drawing call begins a new picture.
    void wait_ended() { cleared_by_next_ = true; }
    // A drawing call (not the echo of what is typed at the prompt).
    void drawn() {
        if (cleared_by_next_) {
            clear();
        }
    }
    // The lines written so far that the table has an English line for,
    // each as its English, in order.
    [[nodiscard]] std::vector<std::string> english() const;
    // Whether the lines changed since the last look.
    [[nodiscard]] bool take_change() {
        const bool changed = changed_;
        changed_ = false;
        return changed;
    }

  private:
    std::vector<std::string> lines_;  // UTF-8, the last one still open when open_
    bool open_ = false;
    bool changed_ = false;
    bool cleared_by_next_ = false;
};

}  // namespace screen::detail
