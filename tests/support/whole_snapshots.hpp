#pragma once

// The check that a program broken off left only whole snapshots.

#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "support/png_file.hpp"

namespace testsupport {

// Every file in the directory is one of the program's snapshots and decodes:
// nothing half-written or temporary is left behind.
inline void ExpectOnlyWholeSnapshots(const std::filesystem::path& directory,
                                     const std::string& program) {
    for (const auto& entry : std::filesystem::directory_iterator(directory)) {
        const auto name = entry.path().filename().string();
        SCOPED_TRACE(name);
        EXPECT_EQ(name.rfind(program + "-", 0), 0U);
        EXPECT_EQ(entry.path().extension(), ".png");
        EXPECT_TRUE(ReadIndexedPng(entry.path().string()).has_value());
    }
}

}  // namespace testsupport
