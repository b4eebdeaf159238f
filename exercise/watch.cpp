/*
 * Replays a recorded case without running the student's routine again. WatchCase opens the window,
 * gives HoldAgainst the reference that ReferenceOf builds from both recorded runs, and only then
 * plots the student's calls, so the reference is in place before the first pixel. The routine's
 * globals are rewritten along the way, which leaves them at the replay's last values.
 */
#include "watch.hpp"

#include <cstdint>
#include <string_view>

#include "screen/practice.hpp"
#include "screen/screen.hpp"

namespace exercise {
namespace {

using screen::practice::Call;

Call CallOf(const screen::detail::PlottedPixel& pixel) {
    return Call{pixel.x, pixel.y, pixel.colour};
}

screen::practice::Reference ReferenceOf(const WatchedCase& watched) {
    const auto& routine = *watched.routine;
    const auto& expected = *watched.expected;
    const auto& student = *watched.student;
    screen::practice::Reference reference;
    reference.name = std::string(watched.reference->name()) +
                     (watched.reference == watched.routine ? ", the program's" : "");
    reference.drawn = "yours";
    for (const auto& call : expected.calls) {
        reference.calls.push_back(CallOf(call));
    }
    for (const auto& call : student.calls) {
        reference.drawn_calls.push_back(CallOf(call));
    }
    const std::size_t count = routine.step_value_count();
    for (std::size_t v = 0; v < count; ++v) {
        reference.value_names.push_back(routine.step_value(v).name());
        reference.integer.push_back(routine.step_value(v).is_integer());
    }
    // The values lie flat, count to a call: with count 3, call 1 owns values 3 to 5. The second
    // condition stops at the last full set, so 7 values give rows for calls 0 and 1 only, and
    // nothing is read past the end.
    for (std::size_t k = 0; k < student.calls.size() && (k + 1) * count <= student.values.size();
         ++k) {
        reference.drawn_values.emplace_back(
            student.values.begin() + static_cast<std::ptrdiff_t>(k * count),
            student.values.begin() + static_cast<std::ptrdiff_t>((k + 1) * count));
    }
    // Another routine's values have names of their own: only the calls are
    // set beside each other then.
    if (watched.reference == watched.routine) {
        for (std::size_t k = 0; k < expected.calls.size(); ++k) {
            const auto values = expected.values_at(k);
            reference.values.emplace_back(values.begin(), values.end());
        }
    }
    // Taken over from the check's own comparison, not worked out again here.
    reference.first_difference = student.first_difference;
    return reference;
}

}  // namespace

bool WatchCase(const WatchedCase& watched, std::string& why) {
    const auto& routine = *watched.routine;
    const auto& student = *watched.student;
    std::int16_t driver = screen::VGA;
    std::int16_t mode = screen::VGAMed;
    screen::InitGraph(driver, mode, "C:\\BGI");
    if (const auto result = screen::GraphResult(); result != screen::grOk) {
        why = "the watched window cannot be opened: " + std::string(screen::GraphErrorMsg(result));
        return false;
    }
    screen::ClearDevice();
    screen::SetBkColor(screen::Black);
    screen::practice::HoldAgainst(ReferenceOf(watched));
    // The student's run as the check saw it: its globals as the case began,
    // then at each call the values it had there, and the call.
    routine.store(watched.start);
    const std::size_t count = routine.step_value_count();
    for (std::size_t k = 0; k < student.calls.size(); ++k) {
        // Values are written before their call is plotted. A call without a full set is still
        // plotted, with the globals left as the previous step had them.
        if ((k + 1) * count <= student.values.size()) {
            for (std::size_t v = 0; v < count; ++v) {
                routine.step_value(v).write(student.values[k * count + v]);
            }
        }
        const auto& call = student.calls[k];
        screen::PutPixel(static_cast<std::int16_t>(call.x), static_cast<std::int16_t>(call.y),
                         static_cast<screen::Colour>(call.colour));
    }
    // Without this wait the window would close straight after the last call.
    screen::ReadLn();
    screen::CloseGraph();
    return true;
}

}  // namespace exercise
