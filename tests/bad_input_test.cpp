// The programs meet damaged driver and font files as real processes: every
// damage ends in the library's own failure report, never a crash.

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cstdint>
#include <filesystem>
#include <functional>
#include <map>
#include <ostream>
#include <string>
#include <vector>

#include "support/crafted_files.hpp"
#include "support/png_file.hpp"
#include "support/process.hpp"

namespace {

using testsupport::Overwrite;
using testsupport::Reseal;

// The exact standard output expected of lines and circles when the driver fails to load, whether
// damaged or missing. They ignore the difference, while pie and piestrokes print one of the two
// messages below.
const std::string not_initialised = "BGI Error: Graphics not initialized (use InitGraph)\n";
const std::string graphics_mode_error = "Ошибка графического режима";
// The phrase and the reason are joined with no space or line break between them, and the tests
// compare the whole text exactly.
const std::string invalid_driver =
    graphics_mode_error + "Invalid device driver file (EGAVGA.BGI)\n";
const std::string missing_driver =
    graphics_mode_error + "Device driver file not found (EGAVGA.BGI)\n";

// Reads the file afresh on each call, from a directory fixed when the test is built, so an edit of
// the returned bytes never reaches the generated original.
std::string Generated(const std::string& relative) {
    return testsupport::ReadFile(std::string(RASTERLAB_DRIVES_DIR) + "/" + relative);
}

std::string GoodDriver() {
    return Generated("e/BGI/EGAVGA.BGI");
}
std::string GoodFont() {
    return Generated("e/BGI/LITT.CHR");
}

// With every bit set, a count or length field reads as its largest unsigned value in either byte
// order: Ones(2) gives 65535, Ones(4) gives 4294967295.
std::string Ones(std::size_t count) {
    std::string ones;
    ones.assign(count, '\xFF');
    return ones;
}

// How one case damages the drive: what lands in <drive>/BGI, and whether
// the named file is then made a directory or unreadable.
struct Damage {
    // Also becomes the last part of the test's name, so it must be unique within its suite and
    // hold only characters googletest accepts there.
    std::string name;
    friend void PrintTo(const Damage& c, std::ostream* os) { *os << c.name; }
    // Gets the good bytes and returns the damaged ones. DamagedDrive calls it for Contents and
    // Unreadable only; the other kinds make the entry themselves.
    std::function<std::string(std::string)> edit;  // nullptr: the file is absent
    enum Kind { Contents, Directory, Unreadable, Fifo, Loop, Sparse } kind = Contents;
};

// The min keeps resize from padding a short input with zero bytes: asking for 100 bytes of a
// 40-byte string returns the 40 unchanged.
std::string Truncate(std::string bytes, std::size_t length) {
    bytes.resize(std::min(length, bytes.size()));
    return bytes;
}

// Damage that suits the driver and the font alike. None of these edits is resealed, so the frame's
// own fields no longer agree with the bytes; the callers append the cases that go past the frame.
std::vector<Damage> FileDamages() {
    return {
        {"Empty", [](const std::string&) { return std::string(); }},
        {"OneByte", [](std::string b) { return Truncate(std::move(b), 1); }},
        {"HeaderOnly",
         [](std::string b) { return Truncate(std::move(b), testsupport::FrameHeaderSize); }},
        {"HalfFile", [](const std::string& b) { return Truncate(b, b.size() / 2); }},
        {"LastByteMissing", [](const std::string& b) { return Truncate(b, b.size() - 1); }},
        {"OneByteTooMany", [](const std::string& b) { return b + '\0'; }},
        {"WrongMagic", [](std::string b) { return Overwrite(std::move(b), 0, "XXXX"); }},
        {"WrongVersion", [](std::string b) { return Overwrite(std::move(b), 4, std::string{2}); }},
        {"HugeLength", [](std::string b) { return Overwrite(std::move(b), 8, Ones(4)); }},
        {"WrongChecksum",
         [](std::string b) {
             // XOR with a non-zero value changes the byte whatever it was, and the file keeps its
             // length, so only the contents disagree with the checksum.
             b.back() = static_cast<char>(b.back() ^ 0x55);
             return b;
         }},
        {"Directory", nullptr, Damage::Directory},
        {"Unreadable", [](std::string b) { return b; }, Damage::Unreadable},
    };
}

// Sets up the drive for one damage of file (given its good bytes) and
// returns the options that run a program on it as another user, headless.
testsupport::ProcessOptions DamagedDrive(const testsupport::ScratchDir& drive, const Damage& damage,
                                         const std::string& file, const std::string& good,
                                         const std::map<std::string, std::string>& others) {
    auto files = others;
    // The other kinds must leave the path free: create_directory, mkfifo and create_symlink below
    // all fail if a regular file already stands there.
    if (damage.kind == Damage::Contents || damage.kind == Damage::Unreadable) {
        // Without an edit nothing is added to the map. That is how "Missing" leaves the file out,
        // and how "Intact" runs on just the files passed in others.
        if (damage.edit) {
            files[file] = damage.edit(good);
        }
    }
    testsupport::FillDriverDirectory(drive.path(), files);
    const auto path = drive.path() / "BGI" / file;
    if (damage.kind == Damage::Directory) {
        std::filesystem::create_directory(path);
    }
    // Opening a FIFO for reading normally blocks until a writer comes, and none ever does here, so
    // a program that simply opens the file would hang until the timeout.
    if (damage.kind == Damage::Fifo) {
        ::mkfifo(path.c_str(), 0644);
    }
    // The link's target is its own bare name, which resolves in the same directory to the link
    // itself, so following it ends in an error instead of a file.
    if (damage.kind == Damage::Loop) {
        std::filesystem::create_symlink(path.filename(), path);
    }
    // The file starts with the good bytes, so its beginning looks right; only the size, 1073741824
    // bytes, is wrong. The holes take almost no disk space but would read as zeros.
    if (damage.kind == Damage::Sparse) {
        testsupport::WriteFile(path.string(), good);
        std::filesystem::resize_file(path, std::uintmax_t{1} << 30U);  // 1 GB, all holes
    }
    // Comes last because the file must exist, complete, before its permissions are taken away.
    if (damage.kind == Damage::Unreadable) {
        std::filesystem::permissions(path, std::filesystem::perms::none);
    }
    testsupport::ProcessOptions options;
    // Both drive letters lead to the same directory, so one damaged copy serves the programs that
    // look on C: and those that look on E:.
    options.env = {{"RASTERLAB_DISPLAY", "headless"},
                   {"RASTERLAB_DRIVE_C", drive.str()},
                   {"RASTERLAB_DRIVE_E", drive.str()},
                   {"LC_ALL", "C.UTF-8"}};
    // Keeps settings in the tester's own environment from adding snapshots or trace output to a
    // run. RunPie takes the snapshot name out again.
    options.unset_env = {"RASTERLAB_SNAPSHOTS", "RASTERLAB_TRACE"};
    options.stdin_bytes = "\n\n\n";
    options.working_directory = drive.str();  // holds no driver of its own
    if (damage.kind == Damage::Unreadable) {
        options.user = "nobody";  // as root every file is readable
    }
    options.timeout = std::chrono::milliseconds(20000);
    return options;
}

// Where the build tree is closed to other users, nobody cannot start the
// program at all and the case says nothing.
bool OtherUserCannotRun(const testsupport::ProcessOptions& options,
                        const testsupport::ProcessResult& result) {
    // The user is tested first: without a change of user these exit codes are a real failure and
    // must reach the test's expectations.
    return options.user && (result.exit_code == testsupport::CouldNotSetUp ||
                            result.exit_code == testsupport::CouldNotExecute);
}

class DamagedDriver : public testing::TestWithParam<Damage> {};

TEST_P(DamagedDriver, EveryProgramReportsTheInvalidDriver) {
    const struct {
        const char* program;
        std::string out;
    } expected[] = {{"lines", not_initialised},
                    {"circles", not_initialised},
                    {"pie", invalid_driver},
                    {"piestrokes", invalid_driver}};
    // Ties the table to the list of programs, so one added without an expected output fails here
    // instead of going untested.
    EXPECT_EQ(testsupport::ProgramsOf(expected), testsupport::ProgramNames());
    for (const auto& [program, out] : expected) {
        SCOPED_TRACE(program);
        const testsupport::ScratchDir drive("rasterlab-driver");
        const auto options =
            DamagedDrive(drive, GetParam(), "EGAVGA.BGI", GoodDriver(), {{"LITT.CHR", GoodFont()}});
        const auto result = testsupport::RunProcess(testsupport::BuiltProgram(program), options);
        // GTEST_SKIP returns from the test body, so the remaining programs of this case are not
        // run either.
        if (OtherUserCannotRun(options, result)) {
            GTEST_SKIP() << "the build tree is closed to user " << *options.user;
        }
        EXPECT_FALSE(result.timed_out);
        EXPECT_EQ(result.signal, 0);
        EXPECT_EQ(result.exit_code, 1);
        EXPECT_EQ(result.out, out);
        // One message covers every kind of damage, a directory or an unreadable file included:
        // what exists but cannot be used is not reported as missing.
        EXPECT_EQ(result.err, "rasterlab: graphics cannot start: " + drive.str() +
                                  "/BGI/EGAVGA.BGI is not a driver file this library can use\n");
    }
}

std::vector<Damage> DriverDamages() {
    auto damages = FileDamages();
    // Damage behind an intact frame, so that the parser itself meets it.
    damages.push_back({"HugeSectionCount",
                       [](std::string b) { return Reseal(Overwrite(std::move(b), 16, Ones(2))); }});
    // Offset 22 is past the 16-byte frame header, the 2-byte section count and 4 more bytes of the
    // first section's entry; the 8 bytes from there cover both its offset and its length.
    damages.push_back({"HugeSectionOffsetAndLength", [](std::string b) {
                           return Reseal(Overwrite(std::move(b), 16 + 2 + 4, Ones(8)));
                       }});
    // Resealing makes the frame agree with the shortened payload. Without it the case would only
    // repeat LastByteMissing and never reach the parser.
    damages.push_back({"PayloadCutShort",
                       [](const std::string& b) { return Reseal(Truncate(b, b.size() - 100)); }});
    return damages;
}

INSTANTIATE_TEST_SUITE_P(Cases, DamagedDriver, testing::ValuesIn(DriverDamages()),
                         [](const auto& test) { return test.param.name; });

TEST(missing_driver, PieProgramsNameTheMissingFileAndLinesProgramsStopAtTheFirstDrawing) {
    const struct {
        const char* program;
        std::string out;
        // The directory as the program names it. It differs by program, while the real path in
        // brackets in the message is the same for all four.
        const char* directory;
    } expected[] = {{"lines", not_initialised, "C:\\BGI"},
                    {"circles", not_initialised, "C:\\BGI"},
                    {"pie", missing_driver, "E:\\BGI"},
                    {"piestrokes", missing_driver, "E:\\BGI"}};
    EXPECT_EQ(testsupport::ProgramsOf(expected), testsupport::ProgramNames());
    for (const auto& [program, out, directory] : expected) {
        SCOPED_TRACE(program);
        const testsupport::ScratchDir drive("rasterlab-driver");
        // The kind stays Contents, so no other user is involved and the test needs no check for a
        // closed build tree.
        const auto options = DamagedDrive(drive, {"Missing", nullptr}, "EGAVGA.BGI", GoodDriver(),
                                          {{"LITT.CHR", GoodFont()}});
        const auto result = testsupport::RunProcess(testsupport::BuiltProgram(program), options);
        EXPECT_EQ(result.signal, 0);
        EXPECT_EQ(result.exit_code, 1);
        EXPECT_EQ(result.out, out);
        // Before that, where the driver was looked for.
        EXPECT_EQ(result.err, "rasterlab: graphics cannot start: EGAVGA.BGI not found in " +
                                  std::string(directory) + " (" + drive.str() +
                                  "/BGI) nor in the current directory (" + drive.str() + ")\n");
    }
}

// The fixture itself is sound: the same copies, undamaged and named in
// lower case, let every program run through.
TEST(IntactCopies, EveryProgramRunsThrough) {
    for (const std::string& program : testsupport::ProgramNames()) {
        SCOPED_TRACE(program);
        const testsupport::ScratchDir drive("rasterlab-driver");
        // The null edit makes "unused" a mere placeholder: both files come from the last argument,
        // under their lower-case names.
        const auto options = DamagedDrive(drive, {"Intact", nullptr}, "unused", "",
                                          {{"egavga.bgi", GoodDriver()}, {"litt.chr", GoodFont()}});
        const auto result = testsupport::RunProcess(testsupport::BuiltProgram(program), options);
        EXPECT_EQ(result.exit_code, 0) << result.err;
        EXPECT_EQ(result.out, "");
    }
}

// Label 1 ("10%") has its top left corner at (354,219). In the default 8x8
// font at size 1 its black pixels all lie in the 24x8 box there; the
// SmallFont at size 4 reaches well outside it.
struct LabelInk {
    int inside = 0;
    int outside = 0;
};

// Counts pixels of colour 0 in a 60x35 window around the label. The image must reach at least to x
// 399 and y 244, so callers check that there is one first.
LabelInk InkAroundFirstLabel(const testsupport::IndexedImage& image) {
    LabelInk ink;
    for (int y = 210; y < 245; ++y) {
        for (int x = 340; x < 400; ++x) {
            if (image.at(x, y) != 0) {
                continue;
            }
            // Half-open ranges: the box is x 354 to 377 and y 219 to 226, three characters of 8x8.
            const bool in_box = x >= 354 && x < 354 + 24 && y >= 219 && y < 219 + 8;
            ++(in_box ? ink.inside : ink.outside);
        }
    }
    return ink;
}

// Runs pie on the drive with snapshots on; its last snapshot.
struct PieRun {
    testsupport::ProcessResult result;
    std::optional<testsupport::IndexedImage> final_screen;
};

PieRun RunPie(testsupport::ProcessOptions options, const testsupport::ScratchDir& drive) {
    const auto shots = drive.path() / "shots";
    std::filesystem::create_directory(shots);
    // In the Unreadable case pie runs as nobody, who could not otherwise write into a directory
    // the test's user owns.
    std::filesystem::permissions(shots, std::filesystem::perms::all);
    options.env["RASTERLAB_SNAPSHOTS"] = shots.string();
    // Leaves the variable in only one of the two lists; DamagedDrive had asked for it to be unset.
    std::erase(options.unset_env, "RASTERLAB_SNAPSHOTS");
    auto result = testsupport::RunProcess(testsupport::BuiltProgram("pie"), options);
    return {std::move(result), testsupport::ReadIndexedPng((shots / "pie-2.png").string())};
}

void ExpectNormalEnd(const testsupport::ProcessResult& result) {
    EXPECT_EQ(result.signal, 0);
    EXPECT_EQ(result.exit_code, 0) << result.err;
    EXPECT_EQ(result.out, "");
}

class DamagedFont : public testing::TestWithParam<Damage> {};

// Unlike a bad driver, a bad font is not fatal: pie must end normally, report the font on standard
// error and still draw its labels.
TEST_P(DamagedFont, PieDrawsTheLabelsInTheDefaultFont) {
    const testsupport::ScratchDir drive("rasterlab-font");
    const auto options =
        DamagedDrive(drive, GetParam(), "LITT.CHR", GoodFont(), {{"EGAVGA.BGI", GoodDriver()}});
    const auto [result, image] = RunPie(options, drive);
    if (OtherUserCannotRun(options, result)) {
        GTEST_SKIP() << "the build tree is closed to user " << *options.user;
    }
    ExpectNormalEnd(result);
    // One line says why, as for the driver.
    EXPECT_EQ(result.err.rfind("rasterlab: ", 0), 0U) << result.err;
    // The reason in the middle of the line varies with the damage, so only its start, the file
    // name and its ending are checked.
    EXPECT_NE(result.err.find("LITT.CHR"), std::string::npos) << result.err;
    EXPECT_TRUE(result.err.ends_with("; the text is drawn in the 8x8 font\n")) << result.err;
    // Together with the ending above, which includes the line break, this proves that the report
    // is a single line.
    EXPECT_EQ(std::count(result.err.begin(), result.err.end(), '\n'), 1) << result.err;
    ASSERT_TRUE(image.has_value());
    ASSERT_EQ(image->height, 480);
    const auto ink = InkAroundFirstLabel(*image);
    // Without this a label that was not drawn at all would pass, as it leaves no ink outside the
    // box either.
    EXPECT_GT(ink.inside, 8);
    EXPECT_EQ(ink.outside, 0);
}

// The counterpart of the damaged cases: it shows that the stroke font does leave ink outside the
// box, so a count of zero there really means the 8x8 font.
TEST(IntactFont, PieDrawsTheLabelsInTheStrokeFont) {
    const testsupport::ScratchDir drive("rasterlab-font");
    const auto options = DamagedDrive(drive, {"Intact", nullptr}, "unused", "",
                                      {{"EGAVGA.BGI", GoodDriver()}, {"LITT.CHR", GoodFont()}});
    const auto [result, image] = RunPie(options, drive);
    ExpectNormalEnd(result);
    ASSERT_TRUE(image.has_value());
    EXPECT_GT(InkAroundFirstLabel(*image).outside, 0);
}

std::vector<Damage> FontDamages() {
    auto damages = FileDamages();
    // A missing font belongs with the damaged ones because the outcome is the same; a missing
    // driver has its own message and so its own test.
    damages.push_back({"Missing", nullptr});
    damages.push_back({"Fifo", nullptr, Damage::Fifo});
    damages.push_back({"LinkLoop", nullptr, Damage::Loop});
    damages.push_back({"SparseGigabyte", nullptr, Damage::Sparse});
    // Behind an intact frame: the glyph count, then the first glyph's move count.
    damages.push_back({"HugeGlyphCount", [](std::string b) {
                           return Reseal(Overwrite(std::move(b), 16 + 2, Ones(2)));
                       }});
    // Offset 22 is 6 bytes into the payload, 4 past the glyph count at 18. The frame and the glyph
    // count stay good, so the parser gets as far as the first glyph.
    damages.push_back({"HugeMoveCount", [](std::string b) {
                           return Reseal(Overwrite(std::move(b), 16 + 6, Ones(2)));
                       }});
    damages.push_back({"PayloadCutShort",
                       [](const std::string& b) { return Reseal(Truncate(b, b.size() - 7)); }});
    return damages;
}

INSTANTIATE_TEST_SUITE_P(Cases, DamagedFont, testing::ValuesIn(FontDamages()),
                         [](const auto& test) { return test.param.name; });

}  // namespace
