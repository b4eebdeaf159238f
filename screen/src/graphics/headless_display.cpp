/*
 * Gives graphics mode a display that shows nothing: opening succeeds whatever the size, presenting
 * and drawing do nothing, and waiting for a key reads standard input, so a program can run and
 * take input without a window.
 */
#include "headless_display.hpp"

#include "keyboard.hpp"

namespace screen::detail {
namespace {

class HeadlessDisplay final : public Display {
  public:
    [[nodiscard]] bool has_adapter() const override { return true; }
    bool open(int /*width*/, int /*height*/) override { return true; }
    void close() override {}
    void present(const Framebuffer& /*fb*/, const Palette& /*palette*/) override {}
    void drawing(const Framebuffer& /*fb*/, const Palette& /*palette*/) override {}
    KeyEvent wait_key(const Framebuffer& /*fb*/, const Palette& /*palette*/) override {
        return ReadStdinKey();
    }
};

}  // namespace

std::unique_ptr<Display> CreateHeadlessDisplay() {
    return std::make_unique<HeadlessDisplay>();
}

}  // namespace screen::detail
