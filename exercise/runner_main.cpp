// The runner a check builds from a student's file: the student's routine
// in place of the program's own, run on the cases the check wrote, each
// PutPixel call reported with the routine's watched values (protocol.hpp).
//
//   runner PROGRAM ROUTINE FIRST_CASE CALL_LIMIT
//
// A routine that throws ends only its case; one that crashes, exits, loops
// or floods the screen ends the runner, and the check starts it again at
// the next case.

#include <cxxabi.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <exception>
#include <iostream>
#include <memory>
#include <new>
#include <string>
#include <string_view>
#include <typeinfo>

#include "protocol.hpp"
#include "routine_catalogue.hpp"
#include "routine_run.hpp"

namespace {

using screen::detail::KnownRoutine;
using screen::detail::PlottedPixel;
using screen::detail::Real;

void FlushPrinted() {
    std::cout.flush();
    std::cerr.flush();
    static_cast<void>(std::fflush(nullptr));
}

// How much the runner has printed so far.
std::int64_t Printed() {
    return ::lseek(STDOUT_FILENO, 0, SEEK_CUR);
}

class ReportedCalls final : public screen::detail::CallSink {
  public:
    ReportedCalls(exercise::RecordWriter& out, unsigned long limit) : out_(out), limit_(limit) {}

    void plotted(const PlottedPixel& pixel, std::span<const Real> step_values) override {
        if (++calls_ > limit_) {
            // Thrown, the student's code could catch it and go on.
            FlushPrinted();
            out_.call_limit();
            out_.flush();
            std::_Exit(0);
        }
        out_.plotted(static_cast<std::int16_t>(pixel.x), static_cast<std::int16_t>(pixel.y),
                     static_cast<std::uint8_t>(pixel.colour), step_values);
    }

  private:
    exercise::RecordWriter& out_;
    unsigned long limit_;
    unsigned long calls_ = 0;
};

std::string Demangled(const std::type_info* type) {
    if (type == nullptr) {
        return "an exception";
    }
    int status = 0;
    const std::unique_ptr<char, decltype(&std::free)> name(
        abi::__cxa_demangle(type->name(), nullptr, nullptr, &status), &std::free);
    return status == 0 && name ? std::string(name.get()) : std::string(type->name());
}

std::string ReadAll(int descriptor) {
    std::string bytes;
    char chunk[65536];
    for (;;) {
        const ssize_t got = ::read(descriptor, chunk, sizeof chunk);
        if (got <= 0) {
            return bytes;
        }
        bytes.append(chunk, static_cast<std::size_t>(got));
    }
}

// One case: its globals stored, the routine run, how it ended.
void RunCase(const KnownRoutine& routine, const std::vector<double>& globals,
             exercise::RecordWriter& out, unsigned long call_limit) {
    routine.store(globals);
    ReportedCalls calls(out, call_limit);
    try {
        screen::detail::RunRoutine(routine, calls);
        out.returned(routine.read());
    } catch (const std::bad_alloc&) {
        out.out_of_memory();
    } catch (const std::exception& error) {
        out.threw(Demangled(&typeid(error)) + ": " + error.what());
    } catch (...) {
        out.threw("an exception of type " + Demangled(abi::__cxa_current_exception_type()));
    }
}

}  // namespace

int main(int argc, char** argv) {
    if (argc != 5) {
        static_cast<void>(
            std::fputs("usage: runner PROGRAM ROUTINE FIRST_CASE CALL_LIMIT\n", stderr));
        return 2;
    }
    const auto& catalogue = screen::detail::DeclaredRoutines();
    const KnownRoutine* routine = catalogue.find(argv[1], argv[2]);
    std::size_t per_case = 0;
    std::vector<std::vector<double>> cases;
    if (routine == nullptr ||
        !exercise::DecodeCases(ReadAll(exercise::CasesDescriptor), per_case, cases) ||
        per_case != routine->global_count()) {
        static_cast<void>(std::fputs("runner: not the cases of this routine\n", stderr));
        return 2;
    }
    // What the student's code prints reaches the check as it is printed.
    static_cast<void>(std::setvbuf(stdout, nullptr, _IOLBF, BUFSIZ));
    const unsigned long first = std::strtoul(argv[3], nullptr, 10);
    const unsigned long call_limit = std::strtoul(argv[4], nullptr, 10);
    exercise::RecordWriter out(exercise::RecordsDescriptor);
    out.header(routine->step_value_count(), routine->global_count());
    for (std::size_t index = first; index < cases.size(); ++index) {
        FlushPrinted();
        out.case_begins(index, Printed());
        if (!out.flush()) {
            return 1;
        }
        RunCase(*routine, cases[index], out, call_limit);
        FlushPrinted();
        out.case_ends(Printed());
        if (!out.flush()) {
            return 1;
        }
    }
    return 0;
}
