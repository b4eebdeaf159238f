// The practice program run as a real process on the headless screen: its
// picture is the routine's own pixels on the inputs given, its table and
// comparison are the routine's, the programs' routines draw as they do in
// their programs, and bad inputs are refused before graphics mode begins.

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <chrono>
#include <cstdint>
#include <filesystem>
#include <map>
#include <ostream>
#include <regex>
#include <sstream>
#include <string>
#include <string_view>
#include <tuple>
#include <vector>

#include "practice_catalogue.hpp"
#include "practice_inputs.hpp"
#include "support/gif_film.hpp"
#include "support/png_file.hpp"
#include "support/process.hpp"
#include "support/traced_drawing.hpp"
#include "support/watched_run.hpp"

namespace {

using testsupport::IndexedImage;
using testsupport::ProcessResult;

// A finished run and the directory its files went to. Both accessors read from disk when called,
// so a test pays only for the files it looks at.
struct PracticeRun {
    ProcessResult result;
    std::string dir;  // its snapshots, trace, table, comparison, recording

    [[nodiscard]] std::string file(const std::string& name) const {
        return testsupport::ReadFile(dir + "/" + name);
    }
    // k counts from 1, as the file names do. An empty result stands for a picture that was not
    // written, and several tests use it to show that nothing more was drawn.
    [[nodiscard]] std::optional<IndexedImage> snapshot(int k) const {
        return testsupport::ReadIndexedPng(dir + "/practice-" + std::to_string(k) + ".png");
    }
};

// Runs practice headless with everything it can keep asked for.
PracticeRun RunPractice(const std::vector<std::string>& arguments,
                        std::map<std::string, std::string> env = {}) {
    PracticeRun run;
    run.dir = testsupport::MakeTempDir("practice");
    testsupport::ProcessOptions options;
    options.arguments = arguments;
    // emplace leaves a key that is already there alone, so a caller's own RASTERLAB_DISPLAY, such
    // as "none", wins over the headless default.
    env.emplace("RASTERLAB_DISPLAY", "headless");
    options.env = {{"RASTERLAB_SNAPSHOTS", run.dir},
                   {"RASTERLAB_TRACE", run.dir + "/trace.txt"},
                   {"RASTERLAB_TABLE", run.dir + "/table.csv"},
                   {"RASTERLAB_COMPARE", run.dir + "/comparison.md"},
                   {"RASTERLAB_RECORD", run.dir + "/film.gif"},
                   {"LC_ALL", "C.UTF-8"}};
    // merge takes over only keys that options.env lacks. The output paths set above therefore
    // cannot be replaced by a caller's env, while RASTERLAB_DISPLAY and further variables are
    // added. env is this function's own copy, so it may be emptied.
    options.env.merge(env);
    // These may be set in the shell that runs the tests. They are taken out so that the child does
    // not inherit them.
    options.unset_env = {"RASTERLAB_DRIVE_C", "RASTERLAB_DRIVE_E", "RASTERLAB_TRACE_VARS",
                         "RASTERLAB_SPEED"};
    // One line end answers the wait for Enter, the ReadLn at the end of the trace, so the process
    // ends by itself.
    options.stdin_bytes = "\n";
    run.result = testsupport::RunProcess(testsupport::BuiltProgram("practice"), options);
    return run;
}

// Splits at runs of white space, without any quoting: "DdaLine 5 340" gives three words, and an
// empty text gives none.
std::vector<std::string> Words(const std::string& text) {
    std::istringstream in(text);
    std::vector<std::string> words;
    for (std::string word; in >> word;) {
        words.push_back(word);
    }
    return words;
}

// The routine drawn in-process on the same inputs, on a cleared screen of
// the practice program's size: what its picture must be.
std::vector<std::uint8_t> ExpectedPicture(const practice::CatalogueEntry& entry,
                                          const std::vector<practice::Inputs>& calls) {
    const auto& routine = *entry.routine;
    const auto pixels =
        testsupport::PutPixels(testsupport::TracedCalls({.drives_dir = RASTERLAB_DRIVES_DIR}, [&] {
            // run() takes no arguments and works on what StoreInputs left, so the inputs have to
            // be stored again before each call. All calls share one traced session, which keeps
            // their pixels in drawing order.
            for (const auto& inputs : calls) {
                practice::StoreInputs(routine, inputs);
                routine.run();
            }
        }));
    constexpr auto Width = static_cast<std::size_t>(practice::ScreenWidth);
    // Row after row, one palette index a pixel. It starts as all 0, the cleared screen, so pixels
    // that no call plots must be 0 in the snapshot too.
    std::vector<std::uint8_t> picture(Width * practice::ScreenHeight, 0);
    for (const auto& p : pixels) {
        // Pixels off the screen are dropped before the casts, since a negative coordinate would
        // become a huge index. On the 640 wide screen (10, 2) lands at 2 * 640 + 10 = 1290. A
        // pixel plotted twice keeps its last colour, because the list is in drawing order.
        if (p.x >= 0 && p.y >= 0 && p.x < practice::ScreenWidth && p.y < practice::ScreenHeight) {
            picture[static_cast<std::size_t>(p.y) * Width + static_cast<std::size_t>(p.x)] =
                static_cast<std::uint8_t>(p.colour);
        }
    }
    return picture;
}

// The first word is the routine's name, which also becomes the name of the test. The rest are its
// inputs as they would be typed.
struct PictureCase {
    std::string command;  // the routine and its inputs
};

// GoogleTest finds this by argument-dependent lookup and shows the command for a failing case,
// instead of the raw bytes of the struct.
void PrintTo(const PictureCase& c, std::ostream* out) {
    *out << c.command;
}

class PracticePictureTest : public ::testing::TestWithParam<PictureCase> {};

TEST_P(PracticePictureTest, IsTheRoutinesOwnPixelsOnTheInputsGiven) {
    const auto words = Words(GetParam().command);
    // The entry is dereferenced below, so an unknown name has to stop the test here.
    const auto* entry = practice::FindRoutine(words.front());
    ASSERT_NE(entry, nullptr);
    // These views point into words, which must stay alive and unchanged while they are in use.
    const std::vector<std::string_view> inputs(words.begin() + 1, words.end());
    // The text is read in-process by ReadInputs, so the expected picture rests on the same numbers
    // as the arguments. One command can hold several calls: EightWayLine takes four numbers a
    // segment, so eight make two calls.
    const auto reading = practice::ReadInputs(*entry->routine, inputs);
    ASSERT_EQ(reading.error, "");

    const auto run = RunPractice(words);
    ASSERT_EQ(run.result.exit_code, 0) << run.result.err;
    const auto expected = ExpectedPicture(*entry, reading.calls);
    // One snapshot at the wait for Enter, one as graphics mode ends.
    for (const int k : {1, 2}) {
        const auto shot = run.snapshot(k);
        ASSERT_TRUE(shot.has_value()) << "snapshot " << k;
        EXPECT_EQ(shot->width, practice::ScreenWidth);
        EXPECT_EQ(shot->height, practice::ScreenHeight);
        // The comparison is made as a bool, so a mismatch reports the snapshot's number and not
        // the contents of two pictures of 640 * 350 = 224000 pixels.
        EXPECT_TRUE(shot->pixels == expected) << "snapshot " << k;
    }
    // With 1 and 2 present and 3 absent, the run took exactly the two snapshots expected.
    EXPECT_FALSE(run.snapshot(3).has_value());
}

// The shapes have to fit the 640x350 screen or the program refuses them. MidpointCircle takes its
// radius first: 170 around (320, 175) covers y 5 to 345, inside 0 to 349. EightWayLine 639 0 0 349
// runs from corner to corner with x falling.
INSTANTIATE_TEST_SUITE_P(EveryRoutine, PracticePictureTest,
                         ::testing::Values(PictureCase{"StepLine 600 300 20 10 20 10 600 300"},
                                           PictureCase{"DdaLine 5 340 630 7"},
                                           PictureCase{"BresenhamLine 10 10 70 30"},
                                           PictureCase{"ParamCircle 3 600 20"},
                                           PictureCase{"BresenhamCircle 40 0 0 150"},
                                           PictureCase{"RealDdaLine 320 175 6 40 0 0 639 349"},
                                           PictureCase{"EightWayLine 639 0 0 349"},
                                           PictureCase{"MidpointCircle 170 320 175"},
                                           PictureCase{"OneTurnCircle 0 0 0 2 5 5 170 460 175"}),
                         [](const auto& param_info) {
                             // Test names must be unique within a suite and may hold no spaces.
                             // The routine's name alone will do because each routine has one case
                             // here; a second case for the same routine would need another name.
                             return Words(param_info.param.command).front();
                         });

// Draws one segment forwards and then backwards. It spans 4 columns and 2 rows, so each call plots
// 4 + 1 = 5 pixels, and with the two calls before them and the ReadLn after them the table has 2 +
// 5 + 5 + 1 = 13 rows.
TEST(PracticeProgram, KeepsTheRoutinesTableTraceComparisonAndFilm) {
    const auto run =
        RunPractice({"EightWayLine", "100", "100", "104", "102", "104", "102", "100", "100"});
    ASSERT_EQ(run.result.exit_code, 0) << run.result.err;

    // The table has the routine's columns alone, one row a step.
    const auto table = run.file("table.csv");
    // The first seven columns describe the step, and the others are the routine's inputs and
    // working variables. Comparing the whole header also shows that no other routine's variables
    // have a column.
    EXPECT_EQ(table.substr(0, table.find('\n')),
              "step,call,x,y,colour,routine,routine_call,X1,Y1,X2,Y2,EightWayI,EightWayX,"
              "EightWayY,EightWayError,EightWayInterchange,EightWayDirX,EightWayDirY,"
              "EightWayDx,EightWayDy");
    const auto rows = testsupport::ParseCsv(table);
    std::vector<std::string> owners;
    owners.reserve(rows.size());
    // Each row is reduced to the routine and the number of its call. Both fields are empty for a
    // call made outside the routine, which leaves a bare "#".
    for (const auto& row : rows) {
        owners.push_back(row.at("routine") + "#" + row.at("routine_call"));
    }
    const std::vector<std::string> expected_owners{"#",  // ClearDevice
                                                   "#",  // SetBkColor
                                                   "EightWayLine#1",
                                                   "EightWayLine#1",
                                                   "EightWayLine#1",
                                                   "EightWayLine#1",
                                                   "EightWayLine#1",
                                                   "EightWayLine#2",
                                                   "EightWayLine#2",
                                                   "EightWayLine#2",
                                                   "EightWayLine#2",
                                                   "EightWayLine#2",
                                                   "#"};  // ReadLn
    EXPECT_EQ(owners, expected_owners);

    const auto trace = run.file("trace.txt");
    // In the raw string both backslashes are real characters, so the trace must write the path
    // with the backslash doubled. InitGraph and GraphResult stand in the trace but have no rows in
    // the table above.
    EXPECT_THAT(trace, ::testing::StartsWith(R"(InitGraph(9,1,"C:\\BGI"))"
                                             "\nGraphResult()\nClearDevice()\nSetBkColor(0)\n"
                                             "PutPixel(100,100,14)\nPutPixel(101,101,14)\n"));
    // The second call runs backwards, so the last pixel plotted is (100,100), where the first call
    // began.
    EXPECT_THAT(trace, ::testing::EndsWith("PutPixel(100,100,14)\nReadLn()\nCloseGraph()\n"));

    const auto comparison = run.file("comparison.md");
    EXPECT_THAT(comparison,
                ::testing::HasSubstr("| EightWayLine | 1 | (100,100) to (104,102) | 5 | 5 |"));
    EXPECT_THAT(comparison,
                ::testing::HasSubstr("| EightWayLine | 2 | (104,102) to (100,100) | 5 | 5 |"));

    const auto film = testsupport::ReadGifFilm(run.dir + "/film.gif");
    ASSERT_TRUE(film.has_value());
    ASSERT_FALSE(film->frames.empty());
    const auto shot = run.snapshot(2);
    ASSERT_TRUE(shot.has_value());
    // The snapshot holds palette indices and the film holds colours, so the indices are looked up
    // in the snapshot's palette before the two are compared.
    std::vector<testsupport::Rgb> shown;
    for (const auto index : shot->pixels) {
        shown.push_back(shot->palette.at(index));
    }
    EXPECT_TRUE(film->frames.back().pixels == shown) << "the film ends on the picture";
}

// The shape a comparison row names: "(x1,y1) to (x2,y2)" or "centre (x,y),
// radius r".
practice::ShapeValues ShapeOfRow(const std::string& shape) {
    // regex_match wants the whole text to fit, so anything extra around the shape is a mismatch.
    // "(100,100) to (104,102)" gives the segment 100, 100, 104, 102.
    std::smatch match;
    if (std::regex_match(shape, match,
                         std::regex(R"(\((-?\d+),(-?\d+)\) to \((-?\d+),(-?\d+)\))"))) {
        return practice::SegmentValues{std::stoi(match[1]), std::stoi(match[2]),
                                       std::stoi(match[3]), std::stoi(match[4])};
    }
    // An ASSERT cannot be used in a function that returns a value, so a text of neither form is
    // reported here and the function goes on. stoi then throws on the empty match, which
    // GoogleTest counts as a failure as well.
    EXPECT_TRUE(
        std::regex_match(shape, match, std::regex(R"(centre \((-?\d+),(-?\d+)\), radius (\d+))")))
        << shape;
    // Centre first and radius last, as the row words it: "centre (320,175), radius 170" gives 320,
    // 175, 170. A routine may take them in another order, and InputsFor does that conversion.
    return practice::CircleValues{std::stoi(match[1]), std::stoi(match[2]), std::stoi(match[3])};
}

// The rows of a comparison table, by routine: the ideal shape and the whole
// row, in order.
struct ComparisonRows {
    // Both maps are filled from the same line, so under one name the two vectors have the same
    // length and the same order.
    std::map<std::string, std::vector<std::string>> shapes;
    std::map<std::string, std::vector<std::string>> rows;
};

ComparisonRows ReadComparison(const std::string& table) {
    ComparisonRows read;
    std::istringstream in(table);
    // A line counts as a row only if its second column is a number; others are passed over. The
    // third column is captured without the space before its closing bar, so ShapeOfRow can match
    // it whole.
    const std::regex row(R"(\| (\w+) \| \d+ \| ([^|]+) \|.*)");
    for (std::string line; std::getline(in, line);) {
        std::smatch match;
        if (std::regex_match(line, match, row)) {
            read.shapes[match[1]].push_back(match[2]);
            // Cuts at the last " | ", which drops the last column. The bar that closes the line
            // has no space after it and so is not the one found: "| A | 1 | s | 5 | 0 |" becomes
            // "| A | 1 | s | 5".
            read.rows[match[1]].push_back(line.substr(0, line.rfind(" | ")));
        }
    }
    return read;
}

// What lines and circles draw, the practice program draws with the same
// routine on the same inputs: each call's row of the comparison is the
// same, but for the last column, which counts what else was on the screen
// (the programs' axes).
TEST(PracticeProgram, TheProgramsRoutinesDrawAsInTheirPrograms) {
    for (const auto& [program, typed] : std::vector<std::pair<std::string, std::string>>{
             {"lines", "\n\n\n"}, {"circles", "\n\n"}}) {
        const auto programs_own =
            ReadComparison(testsupport::RunWatched(program, typed).comparison);
        // Without rows the loop below would not run at all, and the test would pass having
        // compared nothing.
        ASSERT_FALSE(programs_own.rows.empty()) << program;
        for (const auto& [name, shapes] : programs_own.shapes) {
            SCOPED_TRACE(name);
            const auto* entry = practice::FindRoutine(name);
            ASSERT_NE(entry, nullptr);
            // The inputs of all the program's calls go into one command, in order. The practice
            // run then numbers its calls as the program did, which matters because the call number
            // is part of the compared row.
            std::vector<std::string> arguments{name};
            for (const auto& shape : shapes) {
                // Goes back from the shape named in a row to the inputs that make this routine
                // draw it. There may be none, so the result is checked before use.
                const auto inputs = practice::InputsFor(*entry->routine, ShapeOfRow(shape));
                ASSERT_TRUE(inputs.has_value()) << shape;
                for (const auto input : *inputs) {
                    arguments.push_back(std::to_string(input));
                }
            }
            const auto run = RunPractice(arguments);
            ASSERT_EQ(run.result.exit_code, 0) << run.result.err;
            // If the practice run has no rows for the routine, operator[] gives an empty list, and
            // the comparison fails with the missing rows shown.
            EXPECT_EQ(ReadComparison(run.file("comparison.md")).rows[name],
                      programs_own.rows.at(name));
        }
    }
}

// The message is only the part between the program's fixed prefix and its closing hint, which the
// test adds itself.
struct BadInputCase {
    std::string command;
    std::string message;
};

void PrintTo(const BadInputCase& c, std::ostream* out) {
    *out << c.command;
}

class PracticeRefusalTest : public ::testing::TestWithParam<BadInputCase> {};

TEST_P(PracticeRefusalTest, SaysWhyAndDrawsNothing) {
    const auto run = RunPractice(Words(GetParam().command));
    // Exit code 2 together with signal 0 means that the program ended by its own decision and did
    // not crash.
    EXPECT_EQ(run.result.exit_code, 2);
    EXPECT_EQ(run.result.signal, 0);
    // The whole error output is compared, so an extra warning would fail the test too.
    EXPECT_EQ(run.result.err,
              "rasterlab practice: " + GetParam().message +
                  "\n(rasterlab practice --help lists the routines and their inputs)\n");
    EXPECT_EQ(run.result.out, "");
    // Graphics mode never began: no snapshot, no trace.
    EXPECT_FALSE(run.snapshot(1).has_value());
    EXPECT_FALSE(std::filesystem::exists(run.dir + "/trace.txt"));
}

// The circle's limit is the smallest distance from its centre to an edge: 320 to the left, 639 -
// 320 = 319 to the right, 175 up and 349 - 175 = 174 down, hence "at most 174". The number 40000
// is refused for its 16-bit range, not for leaving the screen. "Bresenham" begins two routines'
// names but is not taken as short for either.
INSTANTIATE_TEST_SUITE_P(
    BadInputs, PracticeRefusalTest,
    ::testing::Values(
        BadInputCase{"BresenhamLine 10 10 700 30",
                     "the end point (BresenhamX2, BresenhamY2) = (700, 30) is off the 640x350 "
                     "screen: x is 0 to 639, y 0 to 349"},
        BadInputCase{"BresenhamCircle 40 0 0 40000",
                     "CentreXY = 40000 is outside the 16-bit range, -32768 to 32767"},
        BadInputCase{"MidpointCircle 200 320 175",
                     "the circle of radius 200 around (320, 175) leaves the 640x350 screen: "
                     "around that centre the radius is at most 174"},
        BadInputCase{"EightWayLine 1 2 3",
                     "EightWayLine takes 4 inputs for each segment (X1 Y1 "
                     "X2 Y2), or none; 3 given"},
        BadInputCase{"Bresenham",
                     "no routine Bresenham; the routines are StepLine, DdaLine, "
                     "BresenhamLine, ParamCircle, BresenhamCircle, RealDdaLine, "
                     "EightWayLine, MidpointCircle, OneTurnCircle"}),
    [](const auto& param_info) { return "case" + std::to_string(param_info.index); });

TEST(PracticeProgram, HelpListsARoutinesInputsInTheOrderOfItsDeclaration) {
    for (const auto& entry : practice::Catalogue()) {
        const auto& routine = *entry.routine;
        SCOPED_TRACE(std::string(routine.name));
        const auto run = RunPractice({std::string(routine.name), "--help"});
        EXPECT_EQ(run.result.exit_code, 0);
        EXPECT_EQ(run.result.err, "");
        // The search for each input starts after the one before it, so the order is tested and not
        // just the presence of the names.
        std::size_t at = 0;
        for (const auto& input : routine.inputs) {
            // The line break and two spaces in front and the space behind make the name match as a
            // whole word at the start of a line. X1 is thus not found inside BresenhamX1.
            const auto line = run.result.out.find("\n  " + std::string(input.name()) + " ", at);
            ASSERT_NE(line, std::string::npos) << input.name() << " not listed in its place";
            // One past the line break that was found. As the next pattern starts with a line
            // break, it can only match on a later line.
            at = line + 1;
        }
        EXPECT_FALSE(run.snapshot(1).has_value()) << "help draws nothing";
    }
}

TEST(PracticeProgram, HeadlessOnItsOwnAndWithoutAGraphicsAdapter) {
    // --headless needs no RASTERLAB_DISPLAY.
    testsupport::ProcessOptions options;
    // No inputs are given, so the routine draws on its default ones.
    options.arguments = {"MidpointCircle", "--headless"};
    const std::string dir = testsupport::MakeTempDir("practice-headless");
    options.env = {{"RASTERLAB_SNAPSHOTS", dir}};
    // With neither a RASTERLAB_DISPLAY nor a desktop's display in the environment, the option
    // alone has to bring up the headless screen.
    options.unset_env = {"RASTERLAB_DISPLAY", "DISPLAY", "WAYLAND_DISPLAY", "RASTERLAB_DRIVE_C"};
    const auto headless = testsupport::RunProcess(testsupport::BuiltProgram("practice"), options);
    EXPECT_EQ(headless.exit_code, 0) << headless.err;
    EXPECT_TRUE(std::filesystem::exists(dir + "/practice-1.png"));

    // No adapter: said, and exit code 1.
    const auto none = RunPractice({"MidpointCircle"}, {{"RASTERLAB_DISPLAY", "none"}});
    // Exit code 1 tells a failure to enter graphics mode from refused inputs, which end with 2.
    EXPECT_EQ(none.result.exit_code, 1);
    EXPECT_THAT(none.result.err,
                ::testing::HasSubstr("rasterlab practice: graphics mode could not be entered: "
                                     "Graphics hardware not detected\n"));
}

// ./rasterlab compare's table: the textbook forms' rows on the segments
// and circles of the programs' forms they are set beside.
TEST(PracticeComparison, TheTextbookFormsAreComparedOnTheProgramsShapes) {
    const auto lines = testsupport::BuiltProgram("lines");
    testsupport::ProcessOptions options;
    // The script's argument is the directory of the built programs, obtained by cutting the path
    // of one of them at its last slash.
    options.arguments = {std::string(RASTERLAB_SOURCE_DIR) + "/practice/compare.sh",
                         lines.substr(0, lines.rfind('/'))};
    options.timeout = std::chrono::seconds(120);
    const auto run = testsupport::RunProcess("/bin/bash", options);
    ASSERT_EQ(run.exit_code, 0) << run.err;
    EXPECT_EQ(run.err, "");
    // Not const, because the lookups below use operator[], which gives an empty list for a routine
    // without rows.
    auto table = ReadComparison(run.out);
    // rfind with position 0 can match only at the very start, so this says that the output begins
    // with the header. The search from 1 in the next check then finds any second header, as
    // joining several tables would leave behind.
    EXPECT_EQ(run.out.rfind("| routine |", 0), 0U);
    EXPECT_EQ(run.out.find("| routine |", 1), std::string::npos) << "one header";
    for (const auto& [form, beside, calls] :
         std::vector<std::tuple<std::string, std::string, std::size_t>>{
             {"RealDdaLine", "DdaLine", 8},
             {"EightWayLine", "BresenhamLine", 8},
             {"OneTurnCircle", "ParamCircle", 1},
             {"MidpointCircle", "BresenhamCircle", 1}}) {
        // The count is needed beside the comparison of the shapes: if both routines were absent,
        // two empty lists would be equal and the pair would pass.
        EXPECT_EQ(table.shapes[form].size(), calls) << form;
        EXPECT_EQ(table.shapes[form], table.shapes[beside]) << form << " beside " << beside;
    }
    // StepLine is in none of the pairs above, so its number of rows is checked by itself.
    EXPECT_EQ(table.rows["StepLine"].size(), 8U);
}

}  // namespace
