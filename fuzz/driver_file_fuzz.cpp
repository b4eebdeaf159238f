// EGAVGA.BGI parser: never crashes, and whatever it accepts survives a
// write and a read unchanged.

#include <cstdint>
#include <cstdlib>

#include "driver_file.hpp"
#include "file_envelope.hpp"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    // Mutations almost never keep the CRC-32 right: the parser is what is fuzzed.
    const auto bytes = screen::detail::ResealEnvelope({data, size});
    const auto driver = screen::detail::ParseDriver(bytes);
    if (driver) {
        const auto again = screen::detail::ParseDriver(screen::detail::SerializeDriver(*driver));
        if (!again || *again != *driver) {
            std::abort();
        }
    }
    return 0;
}
