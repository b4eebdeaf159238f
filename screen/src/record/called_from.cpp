#include "screen/watch.hpp"
#include "step_site.hpp"

namespace screen {
namespace {

// The innermost CalledFrom's line; the program runs on one thread.
detail::SourceLine caller;  // NOLINT(cppcoreguidelines-avoid-non-const-global-variables)

}  // namespace

watch::CalledFrom::CalledFrom(const CallSite& site) noexcept
    : file_(caller.file), line_(caller.line) {
    caller = {site.file_name(), static_cast<std::uint32_t>(site.line())};
}

watch::CalledFrom::~CalledFrom() {
    caller = {file_, static_cast<std::uint32_t>(line_)};
}

detail::SourceLine detail::CurrentCaller() {
    return caller;
}

}  // namespace screen
