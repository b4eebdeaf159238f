/*
 * Plays the part of a machine without a graphics adapter: has_adapter and open both answer false,
 * presenting and drawing do nothing, and a wait for a key returns a default KeyEvent at once.
 */
#include "headless_display.hpp"

namespace screen::detail {
namespace {

class NoDisplay final : public Display {
  public:
    [[nodiscard]] bool has_adapter() const override { return false; }
    bool open(int /*width*/, int /*height*/) override { return false; }
    void close() override {}
    void present(const Framebuffer& /*fb*/, const Palette& /*palette*/) override {}
    void drawing(const Framebuffer& /*fb*/, const Palette& /*palette*/) override {}
    KeyEvent wait_key(const Framebuffer& /*fb*/, const Palette& /*palette*/) override {
        return KeyEvent{};
    }
};

}  // namespace

std::unique_ptr<Display> CreateNoDisplay() {
    return std::make_unique<NoDisplay>();
}

}  // namespace screen::detail
