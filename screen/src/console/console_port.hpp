#pragma once

// What the graphics side tells the console.

namespace screen::detail {

// Graphics mode began (InitGraph): the text cursor goes to column 1, row 1
// of the graphics screen's text grid.
void OnGraphicsModeEntered();

// Graphics mode ended (CloseGraph): the console is on the text screen again.
void OnGraphicsModeLeft();

}  // namespace screen::detail
