#include "create_display.hpp"

#include <string_view>

#include "keyboard.hpp"
#include "window_loader.hpp"

namespace screen::detail {
namespace {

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
    return OpenWindowDisplay(program_name, settings.window(), why_not);
}

}  // namespace screen::detail
