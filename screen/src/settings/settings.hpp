#pragma once

// The run's settings: every environment variable the library acts on, read
// once at start-up (program_settings.hpp), each value checked against its
// range or its list, and handed down to the part of the library that uses
// it. No other part reads the environment.
//
// A value outside its range is clamped, one that is not a value at all is
// refused (the default is kept), each with one line on standard error that
// names the variable. No value, however large, small or malformed, reaches
// an arithmetic that cannot hold it.

#include <array>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "window_settings.hpp"

namespace screen::detail {

// Every variable read, for the README's list and its test. The drives are
// RASTERLAB_DRIVE_A to RASTERLAB_DRIVE_Z.
inline constexpr std::array<std::string_view, 18> SettingVariables = {
    "RASTERLAB_DISPLAY",   "RASTERLAB_SCALE",
    "RASTERLAB_ASPECT",    "RASTERLAB_LAYOUT",
    "RASTERLAB_SUBTITLES", "RASTERLAB_RECORD_OVERLAYS",
    "RASTERLAB_SPEED",     "RASTERLAB_HISTORY",
    "RASTERLAB_RECORD",    "RASTERLAB_SNAPSHOTS",
    "RASTERLAB_TRACE",     "RASTERLAB_TRACE_VARS",
    "RASTERLAB_TABLE",     "RASTERLAB_COMPARE",
    "RASTERLAB_DRIVE_X",   "DISPLAY",
    "WAYLAND_DISPLAY",     "SDL_VIDEODRIVER"};

enum class DisplayChoice : std::uint8_t { Auto, Window, Headless, None };

// RASTERLAB_SPEED's range, in drawing calls a second: the pace's keys halve
// and double it within the same bounds.
inline constexpr double SlowestSpeed = 0.25;
inline constexpr double FastestSpeed = 1 << 20;
// RASTERLAB_HISTORY's largest, in MiB: beyond it the packed step offsets
// could overflow.
inline constexpr double MostHistoryMiB = 1024;

// The files a run writes on request; an empty path asks for none.
struct OutputSettings {
    std::string snapshots;      // RASTERLAB_SNAPSHOTS, a directory
    std::string trace;          // RASTERLAB_TRACE
    std::string table;          // RASTERLAB_TABLE
    std::string comparison;     // RASTERLAB_COMPARE
    std::string recording;      // RASTERLAB_RECORD
    bool trace_values = false;  // RASTERLAB_TRACE_VARS
};

// RASTERLAB_DRIVE_A … RASTERLAB_DRIVE_Z, by letter; empty: the drive table's.
inline constexpr std::size_t DriveCount = 26;
using DriveDirectories = std::array<std::string, DriveCount>;

struct Settings {
    DisplayChoice display = DisplayChoice::Auto;
    std::string x11_display;
    std::string wayland_display;
    std::string video_driver;
    ScaleMode scale = ScaleMode::Sharp;
    AspectMode aspect = AspectMode::FourThree;
    LayoutMode layout = LayoutMode::Classic;  // RASTERLAB_LAYOUT
    bool subtitles = false;                   // RASTERLAB_SUBTITLES=en
    // RASTERLAB_RECORD_OVERLAYS=subtitles: the recordings show the
    // subtitles under the picture.
    bool record_subtitles = false;
    std::optional<double> speed;               // nullopt: unlimited
    std::optional<std::size_t> history_bytes;  // nullopt: the display's default
    OutputSettings outputs;
    DriveDirectories drives;

    [[nodiscard]] WindowSettings window() const;
};

// A variable's value, or nullptr when it is unset.
using SettingLookup = std::function<const char*(const char* name)>;

// The settings the variables give. Each value not taken as it stands adds
// one line (without its line end) to notes.
Settings ReadSettings(const SettingLookup& lookup, std::vector<std::string>& notes);

// Each variable's reading, for ReadSettings and the tests: the value, and a
// note when the text was not taken as it stands.
std::optional<double> ReadSpeed(std::string_view text, std::string& note);
std::optional<std::size_t> ReadHistoryBytes(std::string_view text, std::string& note);
bool ReadSwitch(std::string_view name, std::string_view text, std::string& note);
DisplayChoice ReadDisplay(std::string_view text, std::string& note);
ScaleMode ReadScale(std::string_view text, std::string& note);
AspectMode ReadAspect(std::string_view text, std::string& note);
LayoutMode ReadLayout(std::string_view text, std::string& note);
bool ReadSubtitles(std::string_view text, std::string& note);
bool ReadRecordOverlays(std::string_view text, std::string& note);

}  // namespace screen::detail
