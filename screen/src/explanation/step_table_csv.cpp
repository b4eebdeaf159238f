#include "step_table_csv.hpp"

#include <algorithm>

#include "watched_values.hpp"

namespace screen::detail {
namespace {

// std::find rather than a range algorithm, which the browser build's C++
// library lacks.
bool Lists(const std::vector<std::size_t>& list, std::size_t index) {
    return std::find(list.begin(), list.end(), index) != list.end();
}

}  // namespace

std::string CsvField(std::string_view text) {
    if (text.find_first_of(",\"\r\n") == std::string_view::npos) {
        return std::string(text);
    }
    std::string quoted = "\"";
    for (const char c : text) {
        if (c == '"') {
            quoted += '"';
        }
        quoted += c;
    }
    quoted += '"';
    return quoted;
}

std::string CsvHeader(const WatchRegistry& registry) {
    std::string header = "step,call,x,y,colour,routine,routine_call";
    for (const auto& value : registry.values()) {
        header += ',';
        header += CsvField(value.name());
    }
    return header;
}

std::string CsvRow(const WatchRegistry& registry, const TableStep& step,
                   std::span<const Real> sample) {
    std::string row = std::to_string(step.number);
    row += ',';
    row += CsvField(step.call);
    if (step.pixel) {
        row += ',' + std::to_string(step.pixel->x) + ',' + std::to_string(step.pixel->y) + ',' +
               std::to_string(step.pixel->colour);
    } else {
        row += ",,,";
    }
    const WatchedRoutine* routine = nullptr;
    if (step.owner.owned()) {
        routine = &registry.routines()[static_cast<std::size_t>(step.owner.routine)];
        row += ',';
        row += CsvField(routine->name);
        row += ',' + std::to_string(step.owner.call);
    } else {
        row += ",,";
    }
    const auto shown = [&](std::size_t index) {
        return routine != nullptr &&
               (Lists(routine->inputs, index) || Lists(routine->working, index));
    };
    for (std::size_t index = 0; index < registry.values().size(); ++index) {
        row += ',';
        if (shown(index)) {
            row += FormatWatchedNumber(sample[index], registry.values()[index].is_integer());
        }
    }
    return row;
}

}  // namespace screen::detail
