/*
 * Turns environment text into typed settings and checks both halves of each result: the value
 * handed back and the note that tells the user about a value not taken as written. The readers are
 * first tried one by one, each writing its note into a string passed by reference. ReadSettings is
 * then run over a map that stands in for the process environment and collects its notes in a
 * vector. The names it asks for are compared with SettingVariables, and that same list is finally
 * looked up in the README and the help text, which are read from the source tree.
 */
#include "settings.hpp"

#include <gtest/gtest.h>

#include <cmath>
#include <map>
#include <set>
#include <string>
#include <utility>

#include "support/process.hpp"

namespace {

using screen::detail::ReadHistoryBytes;
using screen::detail::ReadSettings;
using screen::detail::ReadSpeed;
using screen::detail::ReadSwitch;

// Held as std::size_t so that the expected byte counts, up to 1024 * MiB = 1073741824, are worked
// out in the type the reader returns.
constexpr std::size_t MiB = std::size_t{1} << 20U;

// Every number a hostile environment may hold, as the sanitizers watch: a
// value is taken, clamped with a note or refused with a note, and never
// reaches an arithmetic that cannot hold it.
TEST(Settings, SpeedIsKeptInItsRange) {
    // An empty speed has two meanings, and only noted tells them apart: without a note the text
    // asked for no fixed speed, with a note it was refused.
    struct Case {
        const char* text;
        std::optional<double> speed;
        bool noted;
    };
    // Both bounds, 0.25 and 1048576, are accepted quietly, while 0.1 is raised to 0.25 with a
    // note. Text too small for a double, such as 1e-999, must also become 0.25: if it were taken
    // as 0 it would mean no fixed speed. Likewise 1e999 is a number that is too large and is
    // clamped, whereas the word inf is refused.
    const Case cases[] = {
        {"", std::nullopt, false},
        {"0", std::nullopt, false},
        {"unlimited", std::nullopt, false},
        {"max", std::nullopt, false},
        {"2500", 2500, false},
        {"0.5", 0.5, false},
        {"0.25", 0.25, false},
        {"1048576", 1048576, false},
        {"1e3", 1000, false},
        {"-0", std::nullopt, false},
        {"-3", std::nullopt, true},
        {"-1e300", std::nullopt, true},
        {"1e-300", 0.25, true},
        {"1e-999", 0.25, true},
        {"0.1", 0.25, true},
        {"1e300", 1048576, true},
        {"1e999", 1048576, true},
        {"99999999999999999999999999", 1048576, true},
        {"18446744073709551616", 1048576, true},
        {"nan", std::nullopt, true},
        {"NaN", std::nullopt, true},
        {"inf", std::nullopt, true},
        {"-inf", std::nullopt, true},
        {"infinity", std::nullopt, true},
        {"0x10", std::nullopt, true},
        {"+5", std::nullopt, true},
        {" 5", std::nullopt, true},
        {"5 ", std::nullopt, true},
        {"10x", std::nullopt, true},
        {"1e", std::nullopt, true},
        {".", std::nullopt, true},
        {"fast", std::nullopt, true},
    };
    for (const auto& c : cases) {
        // A fresh string for each row, so a note left by an earlier row cannot count for this one.
        std::string note;
        EXPECT_EQ(ReadSpeed(c.text, note), c.speed) << c.text;
        EXPECT_EQ(!note.empty(), c.noted) << c.text << ": " << note;
        if (!note.empty()) {
            // Searching backwards from position 0 can only match at the very start, so 0 means the
            // note begins with this prefix. The value is quoted exactly as given, with the spaces
            // of " 5" or "5 " kept.
            EXPECT_EQ(note.rfind("rasterlab: RASTERLAB_SPEED=" + std::string(c.text), 0), 0U)
                << note;
        }
    }
}

TEST(Settings, HistoryIsMiBFractionsToo) {
    // Zero bytes and no value are different results here: "0" gives 0, while refused text gives
    // nullopt.
    struct Case {
        const char* text;
        std::optional<std::size_t> bytes;
        bool noted;
    };
    // The fraction of a MiB is cut to whole bytes: 0.25 gives 262144, and 1e-300 is less than one
    // byte, so it gives 0 without a note. The sign is judged before that, since -1e-300 is refused
    // though it would also come to nothing. Above 1024 the size is capped with a note, even for 2
    // to the power of 64, which a 64-bit size cannot hold. Empty text is refused, unlike an empty
    // speed.
    const Case cases[] = {
        {"0", 0, false},
        {"8", 8 * MiB, false},
        {"0.25", MiB / 4, false},
        {"1024", 1024 * MiB, false},
        {"1e-300", 0, false},
        {"1e-999", 0, false},
        {"1025", 1024 * MiB, true},
        {"1e300", 1024 * MiB, true},
        {"1e999", 1024 * MiB, true},
        {"18446744073709551616", 1024 * MiB, true},
        {"", std::nullopt, true},
        {"-1", std::nullopt, true},
        {"-1e-300", std::nullopt, true},
        {"nan", std::nullopt, true},
        {"inf", std::nullopt, true},
        {"8M", std::nullopt, true},
    };
    for (const auto& c : cases) {
        std::string note;
        EXPECT_EQ(ReadHistoryBytes(c.text, note), c.bytes) << c.text;
        EXPECT_EQ(!note.empty(), c.noted) << c.text << ": " << note;
    }
}

TEST(Settings, SwitchesTakeTheUsualWords) {
    // Letter case does not matter for switches, unlike the word lists in the next test.
    for (const char* on : {"1", "yes", "true", "on", "YES", "True", "ON"}) {
        std::string note;
        EXPECT_TRUE(ReadSwitch("RASTERLAB_TRACE_VARS", on, note)) << on;
        EXPECT_EQ(note, "") << on;
    }
    // Empty text counts as off and earns no note, so a variable that is set but blank is not
    // reported.
    for (const char* off : {"", "0", "no", "false", "off", "No", "OFF"}) {
        std::string note;
        EXPECT_FALSE(ReadSwitch("RASTERLAB_TRACE_VARS", off, note)) << off;
        EXPECT_EQ(note, "") << off;
    }
    // An unknown word also reads as false, so the note is the only sign that it was not
    // understood. Neither the short form "y" nor " 1" with its space is accepted.
    for (const char* neither : {"2", "maybe", "y", " 1", "-1"}) {
        std::string note;
        EXPECT_FALSE(ReadSwitch("RASTERLAB_TRACE_VARS", neither, note)) << neither;
        EXPECT_EQ(note.rfind("rasterlab: RASTERLAB_TRACE_VARS=" + std::string(neither) +
                                 " is neither yes nor no",
                             0),
                  0U)
            << note;
    }
}

// The words of the display and the window; anything else keeps the
// default, with a note.
TEST(Settings, ChoicesAreWordsFromTheirLists) {
    using screen::detail::AspectMode;
    using screen::detail::DisplayChoice;
    using screen::detail::ScaleMode;
    // One string serves all the calls below on purpose: a good value must clear the note left by a
    // bad one. After "Window" leaves its message, for example, the three accepted scales must
    // bring it back to empty.
    std::string note;
    for (const auto& [text, choice] : {std::pair{"", DisplayChoice::Auto},
                                       {"auto", DisplayChoice::Auto},
                                       {"window", DisplayChoice::Window},
                                       {"headless", DisplayChoice::Headless},
                                       {"none", DisplayChoice::None}}) {
        EXPECT_EQ(screen::detail::ReadDisplay(text, note), choice) << text;
        EXPECT_EQ(note, "") << text;
    }
    // These words are matched with their case, so "Window" is unknown and falls back to Auto.
    EXPECT_EQ(screen::detail::ReadDisplay("Window", note), DisplayChoice::Auto);
    EXPECT_EQ(note, "rasterlab: unknown RASTERLAB_DISPLAY=Window (window, headless, none, auto)");
    EXPECT_EQ(screen::detail::ReadScale("integer", note), ScaleMode::Integer);
    EXPECT_EQ(screen::detail::ReadScale("sharp", note), ScaleMode::Sharp);
    EXPECT_EQ(screen::detail::ReadScale("", note), ScaleMode::Sharp);
    EXPECT_EQ(note, "");
    EXPECT_EQ(screen::detail::ReadScale("INTEGER", note), ScaleMode::Sharp);
    EXPECT_EQ(note, "rasterlab: unknown RASTERLAB_SCALE=INTEGER (sharp, integer)");
    EXPECT_EQ(screen::detail::ReadAspect("square", note), AspectMode::Square);
    EXPECT_EQ(screen::detail::ReadAspect("4:3", note), AspectMode::FourThree);
    EXPECT_EQ(note, "");
    EXPECT_EQ(screen::detail::ReadAspect("16:9", note), AspectMode::FourThree);
    EXPECT_EQ(note, "rasterlab: unknown RASTERLAB_ASPECT=16:9 (4:3, square)");
    using screen::detail::LayoutMode;
    EXPECT_EQ(screen::detail::ReadLayout("lecture", note), LayoutMode::Lecture);
    EXPECT_EQ(screen::detail::ReadLayout("classic", note), LayoutMode::Classic);
    EXPECT_EQ(note, "");
    EXPECT_EQ(screen::detail::ReadLayout("Lecture", note), LayoutMode::Classic);
    EXPECT_EQ(note, "rasterlab: unknown RASTERLAB_LAYOUT=Lecture (classic, lecture)");
    // Subtitles and recorded overlays have two choices each, so their readers return a bool; an
    // unknown word gives false, the same as "off" or "none".
    EXPECT_TRUE(screen::detail::ReadSubtitles("en", note));
    EXPECT_FALSE(screen::detail::ReadSubtitles("off", note));
    EXPECT_EQ(note, "");
    EXPECT_FALSE(screen::detail::ReadSubtitles("ru", note));
    EXPECT_EQ(note, "rasterlab: unknown RASTERLAB_SUBTITLES=ru (en, off)");
    EXPECT_TRUE(screen::detail::ReadRecordOverlays("subtitles", note));
    EXPECT_FALSE(screen::detail::ReadRecordOverlays("none", note));
    EXPECT_EQ(note, "");
    EXPECT_FALSE(screen::detail::ReadRecordOverlays("help", note));
    EXPECT_EQ(note, "rasterlab: unknown RASTERLAB_RECORD_OVERLAYS=help (subtitles, none)");
}

// A whole environment read at once: each variable is asked for by the name
// the README gives, the values land where they belong, and each value not
// taken as it stands is noted once.
TEST(Settings, AWholeEnvironmentIsReadOnceWithANoteForEachOddValue) {
    // Three values are odd on purpose: the display "wall", the aspect "16:9" and the speed 1e-300.
    // Only drive E is given, so the other drive letters show what an unset variable becomes.
    const std::map<std::string, std::string> environment = {
        {"RASTERLAB_DISPLAY", "wall"},      {"RASTERLAB_SCALE", "integer"},
        {"RASTERLAB_ASPECT", "16:9"},       {"RASTERLAB_LAYOUT", "lecture"},
        {"RASTERLAB_SUBTITLES", "en"},      {"RASTERLAB_RECORD_OVERLAYS", "subtitles"},
        {"RASTERLAB_SPEED", "1e-300"},      {"RASTERLAB_HISTORY", "0.5"},
        {"RASTERLAB_TRACE", "t.txt"},       {"RASTERLAB_TRACE_VARS", "yes"},
        {"RASTERLAB_TABLE", "s.csv"},       {"RASTERLAB_COMPARE", "c.md"},
        {"RASTERLAB_RECORD", "r.gif"},      {"RASTERLAB_SNAPSHOTS", "shots"},
        {"RASTERLAB_DRIVE_E", "/drives/e"}, {"DISPLAY", ":7"},
        {"WAYLAND_DISPLAY", "wayland-1"},   {"SDL_VIDEODRIVER", "x11"},
    };
    std::set<std::string> asked;
    std::vector<std::string> notes;
    const auto settings = ReadSettings(
        [&](const char* name) -> const char* {
            // Names are recorded even when the map lacks them, because the check at the end is
            // about what was asked for, not what was found.
            asked.insert(name);
            const auto found = environment.find(name);
            // A null pointer means unset, as with getenv. The text returned belongs to the map,
            // which is never changed and outlives the settings.
            return found != environment.end() ? found->second.c_str() : nullptr;
        },
        notes);
    EXPECT_EQ(settings.display, screen::detail::DisplayChoice::Auto);
    EXPECT_EQ(settings.scale, screen::detail::ScaleMode::Integer);
    EXPECT_EQ(settings.aspect, screen::detail::AspectMode::FourThree);
    EXPECT_EQ(settings.layout, screen::detail::LayoutMode::Lecture);
    EXPECT_TRUE(settings.subtitles);
    EXPECT_TRUE(settings.record_subtitles);
    EXPECT_EQ(settings.speed, 0.25);
    EXPECT_EQ(settings.history_bytes, MiB / 2);
    EXPECT_EQ(settings.outputs.trace, "t.txt");
    EXPECT_TRUE(settings.outputs.trace_values);
    EXPECT_EQ(settings.outputs.table, "s.csv");
    EXPECT_EQ(settings.outputs.comparison, "c.md");
    EXPECT_EQ(settings.outputs.recording, "r.gif");
    EXPECT_EQ(settings.outputs.snapshots, "shots");
    // Drives are indexed by letter from A = 0, so E is 4 and C is 2; a drive that was not given is
    // an empty string.
    EXPECT_EQ(settings.drives[4], "/drives/e");
    EXPECT_EQ(settings.drives[2], "");
    const auto window = settings.window();
    // These are C strings, so their characters are compared rather than their addresses.
    EXPECT_STREQ(window.x11_display, ":7");
    EXPECT_STREQ(window.wayland_display, "wayland-1");
    EXPECT_STREQ(window.video_driver, "x11");
    EXPECT_EQ(window.layout, screen::detail::LayoutMode::Lecture);
    EXPECT_EQ(settings.speed, 0.25);
    // Comparing the whole vector fixes the number, wording and order of the notes, so reading the
    // variables in another order would fail here.
    EXPECT_EQ(notes, (std::vector<std::string>{
                         "rasterlab: unknown RASTERLAB_DISPLAY=wall (window, headless, none, auto)",
                         "rasterlab: unknown RASTERLAB_ASPECT=16:9 (4:3, square)",
                         "rasterlab: RASTERLAB_SPEED=1e-300 is outside 0.25 to 1048576 calls a "
                         "second; 0.25"}));
    std::set<std::string> listed(screen::detail::SettingVariables.begin(),
                                 screen::detail::SettingVariables.end());
    for (const auto& name : asked) {
        // The list has a single entry, RASTERLAB_DRIVE_X, for all the drive letters. The prefix
        // has 16 characters, so a length of 17 means exactly one letter follows, and
        // RASTERLAB_DRIVE_E is looked up under that entry.
        const bool drive = name.rfind("RASTERLAB_DRIVE_", 0) == 0 && name.size() == 17;
        EXPECT_TRUE(listed.count(drive ? "RASTERLAB_DRIVE_X" : name) == 1) << name;
    }
    // The one drive entry is taken off and 26 letters are added: a list of 20 names would need 45
    // different names asked for.
    EXPECT_EQ(asked.size(), listed.size() - 1 + 26) << "every listed variable is read";
}

// The README and the launcher's help (its manual page) list every variable
// the library reads.
TEST(Settings, TheReadmeAndTheManualNameEveryVariable) {
    const std::string readme = testsupport::ReadFile(RASTERLAB_SOURCE_DIR "/README.md");
    const std::string help = testsupport::ReadFile(RASTERLAB_SOURCE_DIR "/dist/rasterlab.help.in");
    for (const auto name : screen::detail::SettingVariables) {
        // Only the opening backtick is required, so the README may put more than the name inside
        // the code span, such as an example value.
        EXPECT_NE(readme.find("`" + std::string(name)), std::string::npos) << name;
        EXPECT_NE(help.find(std::string(name)), std::string::npos) << name;
    }
}

}  // namespace
