/*
 * Runs a built program headless with a fresh snapshot directory, then loads the numbered PNG files
 * found there.
 */
#include "support/snapshot_run.hpp"

#include <utility>

namespace testsupport {

SnapshotRun RunWithSnapshots(const std::string& program, const std::string& typed) {
    SnapshotRun run;
    const std::string dir = MakeTempDir(program + "-snapshots");
    ProcessOptions options;
    options.env = {
        {"RASTERLAB_DISPLAY", "headless"}, {"RASTERLAB_SNAPSHOTS", dir}, {"LC_ALL", "C.UTF-8"}};
    options.unset_env = {"RASTERLAB_DRIVE_C", "RASTERLAB_DRIVE_E", "RASTERLAB_TRACE"};
    options.stdin_bytes = typed;
    run.result = RunProcess(BuiltProgram(program), options);
    // Numbering starts at 1 and the first number without a readable image ends the list: with 1, 2
    // and 4 there, shots holds two.
    for (int k = 1;; ++k) {
        std::string path = dir;
        path.append("/").append(program).append("-").append(std::to_string(k)).append(".png");
        auto image = ReadIndexedPng(path);
        if (!image) {
            break;
        }
        run.shots.push_back(*std::move(image));
    }
    return run;
}

}  // namespace testsupport
