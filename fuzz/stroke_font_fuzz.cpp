// LITT.CHR parser: never crashes, and whatever it accepts survives a write
// and a read unchanged.

#include <cstdint>
#include <cstdlib>

#include "file_envelope.hpp"
#include "stroke_font.hpp"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    // Mutations almost never keep the CRC-32 right: the parser is what is fuzzed.
    const auto bytes = screen::detail::ResealEnvelope({data, size});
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
