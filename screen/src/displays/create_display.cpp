// Choosing the display, as RASTERLAB_DISPLAY asks, and starting it.

#include <cstdio>
#include <cstdlib>
#include <string_view>

#include "display.hpp"
#include "keyboard.hpp"
#include "window_loader.hpp"

namespace screen::detail {
namespace {

// Off-screen: the snapshots and the trace are the picture, standard input
// the keyboard.
class HeadlessDisplay final : public Display {
  public:
    bool open(int /*width*/, int /*height*/) override { return true; }
    void close() override {}
    void frame_changed(const Framebuffer& /*fb*/, const Palette& /*palette*/) override {}
    KeyEvent show_and_wait_for_key(const Framebuffer& /*fb*/, const Palette& /*palette*/) override {
        return ReadStdinKey();
    }
};

}  // namespace

std::unique_ptr<Display> CreateDisplay(std::string_view program_name, std::string& why_not) {
    const char* value = std::getenv("RASTERLAB_DISPLAY");
    const std::string_view wanted = value == nullptr ? "auto" : value;
    if (wanted == "headless") {
        return std::make_unique<HeadlessDisplay>();
    }
    if (wanted == "none") {
        return nullptr;
    }
    if (wanted != "window" && wanted != "auto" && !wanted.empty()) {
        static_cast<void>(std::fprintf(
            stderr, "rasterlab: unknown RASTERLAB_DISPLAY=%s (window, headless, none, auto)\n",
            value));
    }
    // A window that cannot be opened here leaves no adapter to show on.
    return OpenWindowDisplay(program_name, why_not);
}

}  // namespace screen::detail
