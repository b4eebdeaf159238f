// What a program using graphics mode does as a whole process: its exit
// code and output, its snapshots and its trace.

#include <gtest/gtest.h>

#include <filesystem>

#include "driver_file.hpp"
#include "graphics_fixture.hpp"
#include "support/png_file.hpp"
#include "support/process.hpp"

namespace {

namespace fs = std::filesystem;

// Runs graphics_probe as a child process with its own drive C and snapshot directory. Settings go
// into the child's environment, so the test process itself never enters graphics mode and its own
// variables stay as they are.
class GraphicsProcessTest : public ::testing::Test {
  protected:
    void SetUp() override {
        root_ = testsupport::MakeTempDir("graphics-process");
        fs::create_directories(root_ / "c" / "BGI");
        fs::create_directories(root_ / "shots");
        testsupport::WriteFile(root_ / "c" / "BGI" / "EGAVGA.BGI",
                               graphics_fixture::Bytes(screen::detail::SerializeDriver(
                                   graphics_fixture::TestDriver())));
    }
    void TearDown() override {
        std::error_code ignored;
        fs::remove_all(root_, ignored);
    }

    testsupport::ProcessResult Run(const std::string& scenario,
                                   std::map<std::string, std::string> env = {},
                                   std::optional<std::string> input = std::nullopt) {
        testsupport::ProcessOptions options;
        options.env = std::move(env);
        // Assignment overrides whatever the caller passed for these two, while try_emplace below
        // supplies a default and lets the caller's value stand. Tests use that to point at a
        // missing drive or a blocked snapshot path.
        options.env["RASTERLAB_PROBE"] = scenario;
        options.env["RASTERLAB_DISPLAY"] = "headless";
        options.env.try_emplace("RASTERLAB_DRIVE_C", root_ / "c");
        options.env.try_emplace("RASTERLAB_SNAPSHOTS", shots());
        // Keeps a trace setting in the tester's own environment out of the child. The trace tests
        // still pass the variable through env, so an entry there has to win over this list.
        options.unset_env = {"RASTERLAB_TRACE"};
        options.stdin_bytes = std::move(input);
        return testsupport::RunProcess(testsupport::BuiltProgram("graphics_probe"), options);
    }

    [[nodiscard]] std::string shots() const { return root_ / "shots"; }
    // Snapshots are named after the program and numbered from 1 within a run.
    [[nodiscard]] std::string shot(int k) const {
        return shots() + "/graphics_probe-" + std::to_string(k) + ".png";
    }
    [[nodiscard]] std::vector<std::string> shot_names() const {
        std::vector<std::string> names;
        for (const auto& entry : fs::directory_iterator(shots())) {
            names.push_back(entry.path().filename().string());
        }
        // directory_iterator gives no fixed order, so the names are sorted before they are
        // compared with a list.
        std::sort(names.begin(), names.end());
        return names;
    }
    [[nodiscard]] const fs::path& root() const { return root_; }

  private:
    fs::path root_;
};

TEST_F(GraphicsProcessTest, DrawingWithoutGraphicsModeEndsTheProgram) {
    // The first scenario draws without calling InitGraph, the second after an InitGraph that
    // failed. Both must stop at the drawing call with exit code 1 and the same message on standard
    // output.
    for (const char* scenario : {"uninitialised", "failed-init"}) {
        std::map<std::string, std::string> env;
        if (std::string_view(scenario) == "failed-init") {
            // The directory does not exist, so the driver cannot be found.
            env["RASTERLAB_DRIVE_C"] = root() / "nowhere";
        }
        const auto result = Run(scenario, env);
        EXPECT_EQ(result.exit_code, 1) << scenario;
        EXPECT_EQ(result.out, "BGI Error: Graphics not initialized (use InitGraph)\n") << scenario;
        // rfind with position 0 tests for a prefix. Comparing two booleans checks both directions:
        // the reason appears when InitGraph failed and is absent when it was never called.
        EXPECT_EQ(
            result.err.rfind("rasterlab: graphics cannot start: EGAVGA.BGI not found", 0) == 0,
            std::string_view(scenario) == "failed-init")
            << scenario << ": " << result.err;
    }
}

TEST_F(GraphicsProcessTest, SnapshotsAtEachWaitAndAtTheEnd) {
    // The probe waits for a key twice, and each newline answers one wait. Two waits and the
    // closing of graphics mode make three snapshots.
    const auto result = Run("waits", {}, "\n\n");
    ASSERT_EQ(result.exit_code, 0) << result.err;
    EXPECT_EQ(shot_names(),
              (std::vector<std::string>{"graphics_probe-1.png", "graphics_probe-2.png",
                                        "graphics_probe-3.png"}));
    const auto first = testsupport::ReadIndexedPng(shot(1));
    // The third snapshot is taken after SetBkColor(Blue) and the first before it, so the pair
    // shows what that call changes.
    const auto last = testsupport::ReadIndexedPng(shot(3));
    ASSERT_TRUE(first && last);
    EXPECT_EQ(first->width, 640);
    EXPECT_EQ(first->height, 350);
    EXPECT_EQ(first->bit_depth, 8);
    ASSERT_EQ(first->palette.size(), 16U);
    const auto driver = graphics_fixture::TestDriver();
    for (std::size_t i = 0; i < 16; ++i) {
        const auto& rgb = driver.palette[i];
        EXPECT_EQ(first->palette[i], (std::array<std::uint8_t, 3>{rgb.r, rgb.g, rgb.b})) << i;
    }
    for (int y = 0; y < 350; ++y) {
        for (int x = 0; x < 640; ++x) {
            // ASSERT stops at the first wrong pixel; EXPECT could print up to 224,000 failures.
            ASSERT_EQ(first->at(x, y), x == 90 && y == 150 ? 12 : 0) << x << "," << y;
        }
    }
    // SetBkColor(Blue) shows colour 0 as blue; the pixels keep their numbers.
    EXPECT_EQ(last->palette[0], (std::array<std::uint8_t, 3>{0, 0, 170}));
    // Entry 1 was blue already and must stay so: the background colour replaces entry 0 without
    // swapping the two.
    EXPECT_EQ(last->palette[1], (std::array<std::uint8_t, 3>{0, 0, 170}));
    EXPECT_EQ(last->pixels, first->pixels);
}

TEST_F(GraphicsProcessTest, AProgramEndingInGraphicsModeGetsItsFinalSnapshot) {
    for (const char* scenario : {"return", "exit"}) {
        // Numbering starts at 1 again in each run, so a file left by "return" would let "exit"
        // pass without writing its own.
        fs::remove_all(shots());
        fs::create_directories(shots());
        const auto result = Run(scenario);
        EXPECT_EQ(result.exit_code, 0) << scenario << result.err;
        EXPECT_EQ(shot_names(), std::vector<std::string>{"graphics_probe-1.png"}) << scenario;
        const auto image = testsupport::ReadIndexedPng(shot(1));
        ASSERT_TRUE(image) << scenario;
        EXPECT_EQ(image->at(90, 150), 12);
    }
}

// Whether the loss shows at a wait or in the final snapshot at the program's
// end (from its exit handler), it is said once and the run ends with exit
// code 3.
TEST_F(GraphicsProcessTest, ASnapshotThatCannotBeWrittenFailsTheRunWithExitCodeThree) {
    // A regular file stands where a directory is needed, so creating anything below it fails with
    // "Not a directory". Unlike a permission, this also stops root.
    testsupport::WriteFile(root() / "file", "in the way");
    const std::string blocked = root() / "file" / "shots";
    for (const char* scenario : {"waits", "return"}) {
        // "waits" meets the failure at its first wait and "return" in its exit handler, where the
        // input goes unused.
        const auto result = Run(scenario, {{"RASTERLAB_SNAPSHOTS", blocked}}, "\n\n");
        EXPECT_EQ(result.exit_code, 3) << scenario;
        // Comparing the whole of standard error also proves that the message comes once, although
        // "waits" has several points at which a snapshot is due.
        EXPECT_EQ(result.err, "rasterlab: RASTERLAB_SNAPSHOTS: cannot write " + blocked +
                                  "/graphics_probe-1.png: Not a directory\n")
            << scenario;
    }
}

TEST_F(GraphicsProcessTest, TraceHasEveryCall) {
    const std::string trace = root() / "trace.txt";
    // The earlier text must survive, which shows that a run appends to the trace and does not
    // replace it.
    testsupport::WriteFile(trace, "earlier run\n");
    const auto result = Run("trace", {{"RASTERLAB_TRACE", trace}});
    ASSERT_EQ(result.exit_code, 0) << result.err;
    EXPECT_EQ(testsupport::ReadFile(trace),
              "earlier run\n"
              "InitGraph(9,1,\"C:\\\\BGI\")\n"
              "GraphResult()\n"
              "PutPixel(90,150,12)\n"
              "Sector(319,239,0,90,100,100)\n"
              "OutTextXY(354,219,\"10%\\\"\\\\\")\n"
              "CloseGraph()\n");
}

TEST_F(GraphicsProcessTest, TraceThatCannotBeOpenedIsReportedAndTheProgramRunsOn) {
    // The path names an existing directory, which cannot be opened for writing.
    const std::string trace = root();
    const auto result = Run("trace", {{"RASTERLAB_TRACE", trace}});
    EXPECT_EQ(result.exit_code, 3);
    EXPECT_EQ(result.err,
              "rasterlab: RASTERLAB_TRACE: cannot write " + trace + ": Is a directory\n");
    // The probe also returns 3 when InitGraph fails, so the exit code alone would not show that it
    // ran on. One snapshot does: graphics mode was entered and the program reached its end.
    EXPECT_EQ(shot_names().size(), 1U);
}

}  // namespace
