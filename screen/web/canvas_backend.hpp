#pragma once

// The browser's canvas as a backend (backend.hpp): frames go to the page
// (site/screen.js), keys, the watching controls, the pointer and the wheel
// come from the page's event queue, and a wait returns to the browser
// through Asyncify, so the page stays alive while the program waits or
// keeps its pace. Everything about watching is the session's.

#include <memory>
#include <string>

#include "backend.hpp"

namespace screen::detail {

// The page's canvas, or nullptr when the program runs without one (under
// Node.js, say), why_not then saying so.
std::unique_ptr<Backend> CreateCanvasBackend(BackendHost host, std::string& why_not);

}  // namespace screen::detail
