#pragma once

// The side of a watched display that shows a practice view or holds a run
// against a reference (screen/practice.hpp): the graphics side hands it
// what the program says, and asks it for the inputs changed in the view.

#include <optional>
#include <vector>

#include "screen/practice.hpp"

namespace screen::detail {

class PracticeDisplay {
  public:
    PracticeDisplay() = default;
    PracticeDisplay(const PracticeDisplay&) = delete;
    PracticeDisplay& operator=(const PracticeDisplay&) = delete;
    PracticeDisplay(PracticeDisplay&&) = delete;
    PracticeDisplay& operator=(PracticeDisplay&&) = delete;
    virtual ~PracticeDisplay() = default;

    // A drawing begins; the data outlives the call only as copied.
    virtual void practise(const practice::Drawing& drawing) = 0;
    virtual void hold_against(const practice::Reference& reference) = 0;
    // The inputs the view was given since the drawing began, once: the
    // next call says none until new ones come.
    virtual std::optional<std::vector<practice::Inputs>> take_changed_inputs() = 0;
};

}  // namespace screen::detail
