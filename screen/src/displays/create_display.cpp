// Choosing the display, as RASTERLAB_DISPLAY asks, and starting it.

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

std::unique_ptr<Display> CreateDisplay(std::string_view program_name, const Settings& settings,
                                       std::string& why_not) {
    switch (settings.display) {
        case DisplayChoice::Headless:
            return std::make_unique<HeadlessDisplay>();
        case DisplayChoice::None:
            return nullptr;
        case DisplayChoice::Window:
        case DisplayChoice::Auto:
            break;
    }
    // A window that cannot be opened here leaves no adapter to show on.
    return OpenWindowDisplay(program_name, settings, why_not);
}

}  // namespace screen::detail
