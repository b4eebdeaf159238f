/*
 * Turns the texts of the environment variables into a Settings value, through a lookup function
 * handed in, so that the source of the texts is the caller's choice. ReadSettings passes each text
 * that has a range or a list to its own reader, which clears the shared note, returns a usable
 * value and fills the note if the text was not taken as given; the note is then collected before
 * the next reader runs. Paths and display names are copied unchecked. Numbers go through one
 * strict parser, and the readers clamp its result before any arithmetic.
 */
#include <algorithm>
#include <cctype>
#include <cerrno>
#include <cmath>
#include <cstdlib>
#include <limits>

#include "settings.hpp"

namespace screen::detail {
namespace {

// Starts a note with the setting as it was given, such as rasterlab: RASTERLAB_SPEED=fast; no
// quotation marks are added.
std::string Quoted(std::string_view name, std::string_view text) {
    return "rasterlab: " + std::string(name) + "=" + std::string(text);
}

// The sizes are compared first because std::equal reads as many characters of b as a has. The
// casts matter since std::tolower is undefined for a negative char.
bool EqualNoCase(std::string_view a, std::string_view b) {
    return a.size() == b.size() && std::equal(a.begin(), a.end(), b.begin(), [](char x, char y) {
               return std::tolower(static_cast<unsigned char>(x)) ==
                      std::tolower(static_cast<unsigned char>(y));
           });
}

// A decimal number as people write it ("2500", "0.5", "1e-3"): nothing
// else, so no "nan", "inf", hexadecimal or blank gets in. Beyond what a
// double holds it is infinite, below it zero; the caller clamps.
std::optional<double> DecimalNumber(std::string_view text) {
    // Asking for a digit at the end refuses "5e", "1." and a lone "-", though ".5" still passes.
    if (text.empty() || text.find_first_not_of("0123456789.eE+-") != std::string_view::npos ||
        std::isdigit(static_cast<unsigned char>(text.back())) == 0) {
        return std::nullopt;
    }
    // strtod needs a terminating NUL, which a string_view does not promise.
    const std::string copy(text);
    char* end = nullptr;
    // strtod sets errno on a range error but does not clear it on success, so an old ERANGE would
    // be taken for this number's.
    errno = 0;
    // strtod reads the "C" locale's decimal point, which the programs keep.
    const double value = std::strtod(copy.c_str(), &end);
    // Text such as "1-2" passes the character test, but strtod stops at the second sign and end
    // falls short. A leading plus is refused, one in the exponent ("1e+3") is not.
    if (end != copy.c_str() + copy.size() || copy.front() == '+') {
        return std::nullopt;
    }
    if (errno == ERANGE) {
        // Too small is the smallest there is, not zero: zero may mean
        // something else to the caller.
        return std::abs(value) >= 1
                   ? std::copysign(HUGE_VAL, value)
                   : std::copysign(std::numeric_limits<double>::denorm_min(), value);
    }
    return value;
}

// std::to_string gives six decimals, so 0.25 comes as 0.250000 and loses its zeros; 1024.000000 is
// cut to "1024." and then loses the point too.
std::string Number(double value) {
    std::string text = std::to_string(value);
    text.erase(text.find_last_not_of('0') + 1);
    if (text.back() == '.') {
        text.pop_back();
    }
    return text;
}

}  // namespace

// An empty result means unlimited, whether asked for or fallen back to; only the note tells the
// two apart.
std::optional<double> ReadSpeed(std::string_view text, std::string& note) {
    note.clear();
    if (text.empty() || text == "0" || text == "unlimited" || text == "max") {
        return std::nullopt;
    }
    const auto value = DecimalNumber(text);
    if (!value || *value < 0) {
        note = Quoted("RASTERLAB_SPEED", text) + " is not a number of calls a second; unlimited";
        return std::nullopt;
    }
    // Zero written another way, such as "0.0", is unlimited too, without a note.
    if (*value == 0) {
        return std::nullopt;
    }
    // "0.1" becomes 0.25 and "1e999", read as infinity, becomes 1048576. "1e-999" arrives as a
    // tiny positive number, so it is clamped to 0.25 and not mistaken for unlimited.
    if (*value < SlowestSpeed || *value > FastestSpeed) {
        const double clamped = std::clamp(*value, SlowestSpeed, FastestSpeed);
        note = Quoted("RASTERLAB_SPEED", text) + " is outside " + Number(SlowestSpeed) + " to " +
               Number(FastestSpeed) + " calls a second; " + Number(clamped);
        return clamped;
    }
    return value;
}

// Unlike the other readers, this one notes an empty text as a bad value. "0" is a valid answer of
// zero bytes, distinct from nullopt, which leaves the default.
std::optional<std::size_t> ReadHistoryBytes(std::string_view text, std::string& note) {
    note.clear();
    const auto value = DecimalNumber(text);
    if (!value || *value < 0) {
        note = Quoted("RASTERLAB_HISTORY", text) + " is not a number of MiB; ignored";
        return std::nullopt;
    }
    double mib = *value;
    // The cap must come before the conversion below: casting an infinite or too large double to
    // size_t is undefined. At the cap the result is 1073741824 bytes.
    if (mib > MostHistoryMiB) {
        note = Quoted("RASTERLAB_HISTORY", text) + " is more than the " + Number(MostHistoryMiB) +
               " MiB a history can hold; " + Number(MostHistoryMiB);
        mib = MostHistoryMiB;
    }
    // A fraction of a MiB is kept to the byte below.
    return static_cast<std::size_t>(std::floor(mib * static_cast<double>(std::size_t{1} << 20U)));
}

// The name serves the note alone. Case does not matter here, while the readers of word lists below
// compare exactly.
bool ReadSwitch(std::string_view name, std::string_view text, std::string& note) {
    note.clear();
    for (const std::string_view on : {"1", "yes", "true", "on"}) {
        if (EqualNoCase(text, on)) {
            return true;
        }
    }
    for (const std::string_view off : {"", "0", "no", "false", "off"}) {
        if (EqualNoCase(text, off)) {
            return false;
        }
    }
    note = Quoted(name, text) + " is neither yes nor no (1, yes, true, on; 0, no, false, off); off";
    return false;
}

// "Window" with a capital is unknown and gives Auto with a note; an empty text or "auto" gives
// Auto silently. The readers that follow keep this pattern: default and empty are silent, the rest
// falls back with a note.
DisplayChoice ReadDisplay(std::string_view text, std::string& note) {
    note.clear();
    if (text == "window") {
        return DisplayChoice::Window;
    }
    if (text == "headless") {
        return DisplayChoice::Headless;
    }
    if (text == "none") {
        return DisplayChoice::None;
    }
    if (!text.empty() && text != "auto") {
        note = "rasterlab: unknown RASTERLAB_DISPLAY=" + std::string(text) +
               " (window, headless, none, auto)";
    }
    return DisplayChoice::Auto;
}

ScaleMode ReadScale(std::string_view text, std::string& note) {
    note.clear();
    if (text == "integer") {
        return ScaleMode::Integer;
    }
    if (!text.empty() && text != "sharp") {
        note = "rasterlab: unknown RASTERLAB_SCALE=" + std::string(text) + " (sharp, integer)";
    }
    return ScaleMode::Sharp;
}

AspectMode ReadAspect(std::string_view text, std::string& note) {
    note.clear();
    if (text == "square") {
        return AspectMode::Square;
    }
    if (!text.empty() && text != "4:3") {
        note = "rasterlab: unknown RASTERLAB_ASPECT=" + std::string(text) + " (4:3, square)";
    }
    return AspectMode::FourThree;
}

LayoutMode ReadLayout(std::string_view text, std::string& note) {
    note.clear();
    if (text == "lecture") {
        return LayoutMode::Lecture;
    }
    if (!text.empty() && text != "classic") {
        note = "rasterlab: unknown RASTERLAB_LAYOUT=" + std::string(text) + " (classic, lecture)";
    }
    return LayoutMode::Classic;
}

bool ReadSubtitles(std::string_view text, std::string& note) {
    note.clear();
    if (text == "en") {
        return true;
    }
    if (!text.empty() && text != "off") {
        note = "rasterlab: unknown RASTERLAB_SUBTITLES=" + std::string(text) + " (en, off)";
    }
    return false;
}

bool ReadRecordOverlays(std::string_view text, std::string& note) {
    note.clear();
    if (text == "subtitles") {
        return true;
    }
    if (!text.empty() && text != "none") {
        note = "rasterlab: unknown RASTERLAB_RECORD_OVERLAYS=" + std::string(text) +
               " (subtitles, none)";
    }
    return false;
}

// The pointers lead into this object's own strings, so they dangle once it is destroyed, and
// moving it or assigning to it may invalidate them as well.
WindowSettings Settings::window() const {
    return WindowSettings{.x11_display = x11_display.c_str(),
                          .wayland_display = wayland_display.c_str(),
                          .video_driver = video_driver.c_str(),
                          .scale = scale,
                          .aspect = aspect,
                          .layout = layout};
}

Settings ReadSettings(const SettingLookup& lookup, std::vector<std::string>& notes) {
    // Makes an unset variable look like an empty one, which suits each reader but the history's.
    const auto text = [&](const char* name) -> std::string_view {
        const char* value = lookup(name);
        return value != nullptr ? value : "";
    };
    std::string note;
    // The reader runs as the argument, before this body, so note already holds its outcome. A
    // reader called without this wrapper would have its note wiped by the next.
    const auto noted = [&](auto value) {
        if (!note.empty()) {
            notes.push_back(note);
        }
        return value;
    };
    Settings settings;
    settings.display = noted(ReadDisplay(text("RASTERLAB_DISPLAY"), note));
    settings.x11_display = text("DISPLAY");
    settings.wayland_display = text("WAYLAND_DISPLAY");
    settings.video_driver = text("SDL_VIDEODRIVER");
    settings.scale = noted(ReadScale(text("RASTERLAB_SCALE"), note));
    settings.aspect = noted(ReadAspect(text("RASTERLAB_ASPECT"), note));
    settings.layout = noted(ReadLayout(text("RASTERLAB_LAYOUT"), note));
    settings.subtitles = noted(ReadSubtitles(text("RASTERLAB_SUBTITLES"), note));
    settings.record_subtitles = noted(ReadRecordOverlays(text("RASTERLAB_RECORD_OVERLAYS"), note));
    settings.speed = noted(ReadSpeed(text("RASTERLAB_SPEED"), note));
    // Asked directly because text() would turn an unset variable into "", which ReadHistoryBytes
    // reports as a mistake.
    if (lookup("RASTERLAB_HISTORY") != nullptr) {
        settings.history_bytes = noted(ReadHistoryBytes(text("RASTERLAB_HISTORY"), note));
    }
    auto& outputs = settings.outputs;
    outputs.snapshots = text("RASTERLAB_SNAPSHOTS");
    outputs.trace = text("RASTERLAB_TRACE");
    outputs.trace_values =
        noted(ReadSwitch("RASTERLAB_TRACE_VARS", text("RASTERLAB_TRACE_VARS"), note));
    outputs.table = text("RASTERLAB_TABLE");
    outputs.comparison = text("RASTERLAB_COMPARE");
    outputs.recording = text("RASTERLAB_RECORD");
    std::string drive = "RASTERLAB_DRIVE_X";
    for (std::size_t letter = 0; letter < DriveCount; ++letter) {
        // Overwrites the last letter in place: index 0 reads RASTERLAB_DRIVE_A, index 25
        // RASTERLAB_DRIVE_Z.
        drive.back() = static_cast<char>('A' + letter);
        settings.drives[letter] = text(drive.c_str());
    }
    return settings;
}

}  // namespace screen::detail
