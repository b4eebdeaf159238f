#pragma once

// The exercise program as a real process, and what its reports say, read
// back with real parsers (python3's json and xml modules).

#include <string>
#include <vector>

#include "support/process.hpp"

namespace exercisetest {

// One test of results.json, and the testcase of the JUnit XML with the
// same name.
struct ReportedCase {
    std::string status;
    std::string visibility;
    int score = 0;
    int max_score = 0;
    std::string name;
    std::string output;
    std::string junit_failure;  // the failure's message; "-" for none
    std::string junit_text;
};

struct CheckRun {
    testsupport::ProcessResult result;
    int score = 0;
    int max_score = 0;
    std::string json_output;
    std::vector<ReportedCase> cases;
    std::string json;  // the files as written
    std::string junit;
    std::string reader_errors;  // the reader's complaints: empty when both reports are sound
};

testsupport::ProcessResult RunExercise(const std::vector<std::string>& arguments,
                                       const std::string& working_directory = "");

// rasterlab exercise check PROGRAM ROUTINE FILE extra... --report --junit
// in a directory of its own, the reports read back.
CheckRun RunCheck(const std::string& program, const std::string& routine, const std::string& file,
                  const std::vector<std::string>& extra = {});

// The case of results.json with that number.
const ReportedCase& CaseNumber(const CheckRun& run, int number);

// A starter for the routine, written by `rasterlab exercise new`.
std::string Starter(const std::string& program, const std::string& routine);

// The source file of one of the program's routines.
std::string ProgramSource(const std::string& program, const std::string& file);

// What lies inside `namespace PROGRAM { … }` of a routine's source.
std::string NamespaceBody(const std::string& source, const std::string& program);

}  // namespace exercisetest
