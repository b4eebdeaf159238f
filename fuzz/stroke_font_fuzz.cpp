// LITT.CHR parser: never crashes, and whatever it accepts survives a write
// and a read unchanged.

#include <cstdint>
#include <cstdlib>

#include "checksum_fixup.hpp"
#include "stroke_font.hpp"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const auto bytes = WithMatchingChecksum(data, size);
    const auto font = screen::detail::ParseStrokeFont(bytes);
    if (font) {
        const auto again =
            screen::detail::ParseStrokeFont(screen::detail::SerializeStrokeFont(*font));
        if (!again || *again != *font) {
            std::abort();
        }
    }
    return 0;
}
