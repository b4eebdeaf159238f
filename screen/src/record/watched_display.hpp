#pragma once

// The side of a display on which the program can be watched drawing (the
// watched session, on the window or the browser canvas). A display that has it is handed the run's
// timeline and recording when graphics mode opens, and is told of each
// drawing step as it is recorded: there it shows the picture when a frame is
// due and holds the program as long as the pace or a pause says.

#include "driver_file.hpp"
#include "framebuffer.hpp"
#include "palette.hpp"
#include "recording.hpp"
#include "subtitles.hpp"
#include "timeline.hpp"
#include "watch_log.hpp"
#include "watch_registry.hpp"

namespace screen::detail {

class WatchedDisplay {
  public:
    WatchedDisplay() = default;
    WatchedDisplay(const WatchedDisplay&) = delete;
    WatchedDisplay& operator=(const WatchedDisplay&) = delete;
    WatchedDisplay(WatchedDisplay&&) = delete;
    WatchedDisplay& operator=(WatchedDisplay&&) = delete;
    virtual ~WatchedDisplay() = default;

    // After the display opened; all three outlive its close(). The font
    // is the adapter's 8x8 one, for the info line and the help.
    virtual void watch(const Timeline& timeline, Recording& recording, const BitmapFont& font) = 0;
    // After watch(): the adapter's 8x16 glyphs, for text where there is
    // room, and the texts written on the screen as they come (the
    // subtitles where no history is kept); both outlive close().
    virtual void watch_text(const BitmapFont& /*tall_font*/, const SubtitleTrack& /*written*/) {}
    // After watch(), when the program declared routines to watch: their
    // declarations and the log of their values at each step, both
    // outliving close().
    virtual void watch_routines(const WatchRegistry& /*registry*/, const WatchLog& /*log*/) {}
    // A drawing call made its step; the program goes on when this returns.
    virtual void step_drawn(const Framebuffer& fb, const Palette& palette) = 0;
};

}  // namespace screen::detail
