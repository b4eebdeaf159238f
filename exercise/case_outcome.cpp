/*
 * Turns the record of one student run into the verdict and the text that reports print. Judge
 * begins with the outcome from Named, asks Fault how the run ended, gathers details from the first
 * differing call, the globals left and the printed output, and only then settles whether the case
 * passed. NotRun shares the same beginning but has no run to look at. The helpers before them only
 * format text and keep no state, so everything depends on the arguments. The routine pointer in
 * Judging must be set before a shown case is named, and the reference pointer before a table of
 * values is made.
 */
#include "case_outcome.hpp"

#include <algorithm>
#include <csignal>
#include <cstdio>
#include <string_view>
#include <vector>

#include "comparison.hpp"
#include "process.hpp"
#include "watched_values.hpp"

namespace exercise {
namespace {

using screen::detail::FormatWatchedNumber;
using screen::detail::KnownRoutine;

constexpr std::string_view Indent = "    ";

// Inputs are matched to the routine's globals by position, so the routine must have at least as
// many globals as the case has inputs. Inputs 40 and 0 for globals called Radius and PointX would
// read "Radius=40 PointX=0".
std::string InputsText(const KnownRoutine& routine, const Case& c) {
    std::string text;
    for (std::size_t i = 0; i < c.inputs.size(); ++i) {
        text += (i == 0 ? "" : " ") + std::string(routine.global(i).name()) + "=" +
                std::to_string(c.inputs[i]);
    }
    return text;
}

std::string Megabytes(std::size_t bytes) {
    // The shift divides by 1,048,576 and rounds down, so a limit that is not a whole number of MiB
    // shows as less than it is: 1,500,000 bytes reads "1 MiB".
    return std::to_string(bytes >> 20U) + " MiB";
}

std::string Seconds(double seconds) {
    char text[32];
    // %g drops trailing zeros, so 5.0 reads "5 s" and 0.5 reads "0.5 s". Its output stays far
    // below 32 characters for any double.
    static_cast<void>(std::snprintf(text, sizeof text, "%g s", seconds));
    return text;
}

std::string Count(std::size_t count, std::string_view one, std::string_view many) {
    return std::to_string(count) + " " + std::string(count == 1 ? one : many);
}

// Text columns, each padded to its widest cell, the rows' trailing blanks
// dropped.
std::string Columns(const std::vector<std::vector<std::string>>& rows) {
    // The widths need a pass of their own, since no row can be padded before the widest cell is
    // known. Rows may differ in length: the list grows to the longest one, and new columns start
    // at width 0.
    std::vector<std::size_t> widths;
    for (const auto& row : rows) {
        widths.resize(std::max(widths.size(), row.size()));
        for (std::size_t i = 0; i < row.size(); ++i) {
            widths[i] = std::max(widths[i], row[i].size());
        }
    }
    std::string text;
    for (const auto& row : rows) {
        std::string line(Indent);
        for (std::size_t i = 0; i < row.size(); ++i) {
            // The 2 is the gap between columns: beside "Sigma", the cell "Pass" gets three blanks
            // and "Sigma" itself two.
            line += row[i] + std::string(widths[i] - row[i].size() + 2, ' ');
        }
        // A row whose cells are all empty loses its indent as well and becomes an empty line.
        while (!line.empty() && line.back() == ' ') {
            line.pop_back();
        }
        text += line + "\n";
    }
    return text;
}

// "-" stands for a value that was not recorded, as when the span is empty because that side made
// no call at the step.
std::string ValueText(const KnownRoutine& routine, std::span<const double> values, std::size_t i) {
    return i < values.size() ? FormatWatchedNumber(values[i], routine.step_value(i).is_integer())
                             : std::string("-");
}

// The watched values at a step: "name  expected  yours", marked where they
// differ; or, when the student's routine is graded against another one
// (--against), which watches other globals, the two side by side.
std::string ValuesTable(const KnownRoutine& expected_routine, std::span<const double> expected,
                        const KnownRoutine& student_routine, std::span<const double> student,
                        const std::string& student_heading) {
    std::vector<std::vector<std::string>> rows;
    // The routines are compared by address, so both pointers in Judging must refer to the same
    // object to get the table with marks.
    if (&expected_routine == &student_routine) {
        rows.push_back({"", "expected", student_heading});
        for (std::size_t i = 0; i < expected_routine.step_value_count(); ++i) {
            std::vector<std::string> row{std::string(expected_routine.step_value(i).name()),
                                         ValueText(expected_routine, expected, i),
                                         ValueText(student_routine, student, i)};
            // The formatted texts are compared, not the doubles, so two values that print alike
            // are not marked. A missing value is no difference either.
            if (row[1] != row[2] && row[1] != "-" && row[2] != "-") {
                row.emplace_back("<");
            }
            rows.push_back(std::move(row));
        }
        return Columns(rows);
    }
    rows.push_back(
        {"expected (" + std::string(expected_routine.name()) + ")", "", student_heading, ""});
    // The two routines may watch different numbers of values. The rows run to the longer list, and
    // the shorter side's cells stay empty. Nothing is marked, because the values on one row need
    // not correspond.
    const std::size_t count =
        std::max(expected_routine.step_value_count(), student_routine.step_value_count());
    for (std::size_t i = 0; i < count; ++i) {
        std::vector<std::string> row(4);
        if (i < expected_routine.step_value_count()) {
            row[0] = std::string(expected_routine.step_value(i).name());
            row[1] = ValueText(expected_routine, expected, i);
        }
        if (i < student_routine.step_value_count()) {
            row[2] = std::string(student_routine.step_value(i).name());
            row[3] = ValueText(student_routine, student, i);
        }
        rows.push_back(std::move(row));
    }
    return Columns(rows);
}

// Every index in differing must be valid in both spans, as neither is checked here. Entries are
// joined by commas, for example "PointX 90 (yours 89), PointY 145 (yours 144)".
std::string GlobalsText(const KnownRoutine& routine, std::span<const double> expected,
                        std::span<const double> actual, const std::vector<std::size_t>& differing) {
    std::string text;
    for (const std::size_t i : differing) {
        const bool integer = routine.global(i).is_integer();
        text += (text.empty() ? "" : ", ") + std::string(routine.global(i).name()) + " " +
                FormatWatchedNumber(expected[i], integer) + " (yours " +
                FormatWatchedNumber(actual[i], integer) + ")";
    }
    return text;
}

// How a case that did not return ended, in a few words.
std::string Fault(const Judging& judging, const StudentCase& student) {
    using End = StudentCase::End;
    std::string fault;
    switch (student.end) {
        case End::Returned:
            // Judge takes an empty text to mean that the routine returned, so every other end has
            // to yield some words.
            return "";
        case End::Threw:
            fault = "threw " + student.thrown;
            break;
        case End::OutOfMemory:
            fault = "ran out of memory (the limit is " + Megabytes(judging.memory_limit) + ")";
            break;
        case End::CallLimit:
            fault = "made more than " + std::to_string(judging.call_limit) + " PutPixel calls";
            break;
        case End::TimedOut:
            fault = "did not finish within " + Seconds(judging.time_limit) + " (an endless loop?)";
            break;
        case End::Crashed:
            // For a crash, status is a signal number; for Exited below it is the exit status.
            // SIGXFSZ and SIGXCPU are what the system sends when a file size or processor time
            // limit is exceeded, so they are reported as limits and not as crashes.
            if (student.status == SIGXFSZ) {
                fault = "printed more than " + Megabytes(judging.output_limit);
            } else if (student.status == SIGXCPU) {
                fault = "used too much processor time";
            } else {
                fault = "crashed: " + SignalName(student.status);
            }
            break;
        case End::Exited:
            fault = "ended the program (exit status " + std::to_string(student.status) + ")";
            break;
        case End::Garbled:
            fault = "garbled its reports to the lab (does it write to descriptor 4?)";
            break;
    }
    // A run that ended before its case began gets no call count. Otherwise the count is added only
    // for a time-out, a crash, an exit or garbled reports, as in "crashed: ..., after 1 PutPixel
    // call".
    if (student.before_it_began) {
        fault += ", before the case began";
    } else if (student.end != End::Threw && student.end != End::OutOfMemory &&
               student.end != End::CallLimit) {
        fault += ", after " + Count(student.calls.size(), "PutPixel call", "PutPixel calls");
    }
    return fault;
}

std::string Printed(const StudentCase& student) {
    if (student.printed.empty()) {
        return "";
    }
    std::string text = std::string(Indent) + "printed:\n";
    std::size_t start = 0;
    while (start < student.printed.size()) {
        auto end = student.printed.find('\n', start);
        // Without a final newline the last line runs to the end of the text. With one, start lands
        // on the size and the loop ends, so no blank line is added; blank lines inside the output
        // are kept.
        end = end == std::string::npos ? student.printed.size() : end;
        text += std::string(Indent) + "  " + student.printed.substr(start, end - start) + "\n";
        start = end + 1;
    }
    return text;
}

// A case's number and, when it is shown, its inputs.
CaseOutcome Named(const Judging& judging, std::size_t number, const Case& c) {
    CaseOutcome outcome;
    outcome.number = number;
    outcome.visibility = c.visibility;
    // Everything that could reveal a hidden case hangs on this flag: the inputs in the name here,
    // and the source and details in Judge and NotRun.
    outcome.shown = c.visibility == Visibility::Visible || judging.show_hidden;
    outcome.name = "case " + std::to_string(number);
    if (outcome.shown) {
        outcome.name += ": " + InputsText(*judging.routine, c);
    }
    return outcome;
}

}  // namespace

std::string CallText(const PlottedPixel& pixel) {
    return "PutPixel(" + std::to_string(pixel.x) + "," + std::to_string(pixel.y) + "," +
           std::to_string(pixel.colour) + ")";
}

// A case passes only if the routine returned, no call differed and, under strict, the globals
// agree. The details are gathered for hidden cases too, and are dropped at the end unless the case
// is shown.
CaseOutcome Judge(const Judging& judging, std::size_t number, const Case& c,
                  const screen::detail::RecordedRun& expected,
                  std::optional<std::span<const double>> expected_left,
                  const StudentCase& student) {
    CaseOutcome outcome = Named(judging, number, c);
    const std::string fault = Fault(judging, student);
    const auto& calls = student.calls;
    std::string details;
    if (student.first_difference) {
        const std::size_t at = *student.first_difference;
        // The difference is an index from 0, while steps are reported from 1.
        const std::string step = "step " + std::to_string(at + 1);
        // Either list may be the shorter one. If 232 calls are expected and the student made 200
        // correct ones, the difference is at index 200: wanted is true, made is false, and the
        // line ends in "yours none".
        const bool made = at < calls.size();
        const bool wanted = at < expected.calls.size();
        details += std::string(Indent) + "at " + step + ": expected " +
                   (wanted ? CallText(expected.calls[at]) : "no more calls") + ", yours " +
                   (made ? CallText(calls[at]) : "none") + "\n";
        // The values at that step: the student's where it made the call,
        // else what its routine left (on return) or nothing.
        const std::span<const double> expected_values =
            wanted ? expected.values_at(at) : std::span<const double>();
        std::span<const double> yours;
        if (made) {
            yours = student.values_there;
        }
        // A routine that stopped short shows where the expected call came;
        // one that crashed or hung, only that it did.
        if (made || student.end == StudentCase::End::Returned) {
            const std::string heading = made ? "yours" : "yours (returned)";
            details +=
                ValuesTable(*judging.reference, expected_values, *judging.routine, yours, heading);
        }
        // The counts cover both complete lists of calls and not only the part up to the first
        // difference.
        const PixelCounts counts = CountPixels(expected.calls, calls);
        details += std::string(Indent) + "pixels: " + std::to_string(counts.missing) +
                   " missing, " + std::to_string(counts.extra) + " extra, " +
                   std::to_string(counts.reordered) + " in another order (" +
                   std::to_string(expected.calls.size()) + " expected, " +
                   std::to_string(calls.size()) + " yours)\n";
    }
    bool globals_fail = false;
    // The globals are compared only after a normal return and when there are expected ones to
    // compare with; an absent expected_left skips the check altogether.
    if (student.end == StudentCase::End::Returned && expected_left) {
        const auto differing = DifferingGlobals(*expected_left, student.left);
        if (!differing.empty()) {
            // Without strict the difference is still described, marked "(not graded)", but cannot
            // fail the case.
            globals_fail = judging.strict;
            details += std::string(Indent) + "globals left on return" +
                       (judging.strict ? "" : " (not graded)") + ": " +
                       GlobalsText(*judging.routine, *expected_left, student.left, differing) +
                       "\n";
        }
    }
    details += Printed(student);
    outcome.passed = fault.empty() && !student.first_difference && !globals_fail;
    if (outcome.passed) {
        outcome.result = "passed";
    } else if (!fault.empty()) {
        // The order sets which cause is named: a fault comes before a differing step, since a run
        // that was cut short usually differs as well. The last branch is reached only when the
        // globals alone failed the case.
        outcome.result = fault;
    } else if (student.first_difference) {
        outcome.result = "failed at step " + std::to_string(*student.first_difference + 1);
    } else {
        outcome.result = "failed: the globals left on return differ";
    }
    // A passed case can have details too, such as printed output or ungraded globals. One with
    // nothing to tell stays without even its source line.
    if (outcome.shown && (!outcome.passed || !details.empty())) {
        outcome.details = std::string(Indent) + c.source + "\n" + details;
    }
    return outcome;
}

// The outcome keeps its default of not passed, so a case that never ran cannot count as a success.
// The reason is given for hidden cases as well, but the source only for shown ones.
CaseOutcome NotRun(const Judging& judging, std::size_t number, const Case& c,
                   const std::string& why) {
    CaseOutcome outcome = Named(judging, number, c);
    if (outcome.shown) {
        outcome.details = std::string(Indent) + c.source + "\n";
    }
    outcome.result = "not run: " + why;
    return outcome;
}

}  // namespace exercise
