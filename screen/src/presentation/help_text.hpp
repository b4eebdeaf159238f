#pragma once

#include <string>
#include <vector>

namespace screen::detail {

// The F1 help, one line a key: the watching keys, then more_keys (an
// overlay's, the backend's own), then how typing goes on.
std::vector<std::string> HelpLines(const std::vector<std::string>& more_keys);

}  // namespace screen::detail
