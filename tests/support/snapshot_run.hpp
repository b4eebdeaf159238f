#pragma once

// Runs a demo program as a real process on the headless screen with its
// snapshots saved, for tests that look at what it drew.

#include <string>
#include <vector>

#include "support/png_file.hpp"
#include "support/process.hpp"

namespace testsupport {

struct SnapshotRun {
    ProcessResult result;
    // PROGRAM-1.png, PROGRAM-2.png … in order, up to the first one missing.
    std::vector<IndexedImage> shots;
};

// The program reads the build's own drive files, writes no trace and has
// typed on its standard input.
SnapshotRun RunWithSnapshots(const std::string& program, const std::string& typed);

}  // namespace testsupport
