/*
 * Turns the bytes of a window dump into rows of 8-bit RGB. ParseXwd reads the header, refuses
 * layouts it does not handle and checks that the colour map and all rows are present before it
 * touches them. Each pixel is then put together from its bytes and split by the three masks; a
 * channel is scaled for true colour and looked up in the dump's colour map for direct colour.
 */
#include "support/xwd_image.hpp"

#include <bit>
#include <cstddef>

namespace testsupport {
namespace {

constexpr std::size_t HeaderFields = 25;
// A 4-byte pixel number, three 2-byte channels, then a flag byte and a padding byte.
constexpr std::size_t ColourEntrySize = 12;
constexpr std::uint32_t ZPixmap = 2;
constexpr std::uint32_t TrueColor = 4;
constexpr std::uint32_t DirectColor = 5;  // what Xvfb offers at depth 24

// The caller checks the range. Without the cast to unsigned char, a byte of 0x80 or more could be
// sign-extended and overwrite the higher bits.
std::uint32_t BigEndian32(std::string_view bytes, std::size_t offset) {
    std::uint32_t value = 0;
    for (std::size_t i = 0; i < 4; ++i) {
        value = (value << 8U) | static_cast<unsigned char>(bytes[offset + i]);
    }
    return value;
}

std::uint16_t BigEndian16(std::string_view bytes, std::size_t offset) {
    return static_cast<std::uint16_t>((static_cast<unsigned char>(bytes[offset]) << 8U) |
                                      static_cast<unsigned char>(bytes[offset + 1]));
}

// The value of the colour channel under mask.
std::uint32_t ChannelValue(std::uint32_t pixel, std::uint32_t mask) {
    // Pixel 0x123456 under mask 0xFF00 gives 0x3400, shifted by 8 to 0x34. A zero mask would mean
    // a shift by 32, which is undefined.
    return mask == 0 ? 0 : (pixel & mask) >> static_cast<unsigned>(std::countr_zero(mask));
}

// A true-colour channel scaled to 8 bits.
std::uint8_t Scaled(std::uint32_t value, std::uint32_t mask) {
    // The mask taken as its own pixel gives the channel's largest value: 0xF800 gives 31, so a
    // value of 16 becomes 16 * 255 / 31 = 131.
    const std::uint32_t top = ChannelValue(mask, mask);
    return top == 0 ? std::uint8_t{0} : static_cast<std::uint8_t>(value * 255U / top);
}

}  // namespace

std::optional<RgbImage> ParseXwd(std::string_view bytes) {
    if (bytes.size() < HeaderFields * 4) {
        return std::nullopt;
    }
    // The header is always written most significant byte first.
    std::array<std::uint32_t, HeaderFields> field{};
    for (std::size_t i = 0; i < HeaderFields; ++i) {
        field[i] = BigEndian32(bytes, i * 4);
    }
    const std::uint32_t header_size = field[0];
    const std::uint32_t format = field[2];
    const std::uint32_t width = field[4];
    const std::uint32_t height = field[5];
    const std::uint32_t byte_order = field[7];  // 0 least significant first
    const std::uint32_t bits_per_pixel = field[11];
    const std::uint32_t bytes_per_line = field[12];
    const std::uint32_t visual_class = field[13];
    const std::uint32_t masks[3] = {field[14], field[15], field[16]};
    const std::uint32_t colours = field[19];
    // The width limit also keeps width times pixel bytes within 32 bits, and the header's lower
    // bound keeps the colour map and pixels clear of the fields read above.
    if (format != ZPixmap || (visual_class != TrueColor && visual_class != DirectColor) ||
        (bits_per_pixel != 24 && bits_per_pixel != 32) || width == 0 || height == 0 ||
        width > 16384 || height > 16384 || bytes_per_line < width * (bits_per_pixel / 8) ||
        header_size < HeaderFields * 4 || colours > 65536) {
        return std::nullopt;
    }
    // Pixels follow the header and the colour map: a header of 104 bytes and 256 colours put them
    // at 104 + 3072 = 3176.
    const std::size_t data = std::size_t{header_size} + std::size_t{colours} * ColourEntrySize;
    if (bytes.size() < data + std::size_t{bytes_per_line} * height) {
        return std::nullopt;
    }
    RgbImage image;
    image.width = static_cast<int>(width);
    image.height = static_cast<int>(height);
    image.pixels.reserve(std::size_t{width} * height);
    // A direct-colour channel is an index into the colour map: entry i holds
    // the colour of index i in every channel.
    const bool direct = visual_class == DirectColor;
    const auto lookup = [&](std::uint32_t index,
                            std::size_t channel) -> std::optional<std::uint8_t> {
        // An index outside the map makes the whole dump fail; one inside lies in the range already
        // checked.
        if (index >= colours) {
            return std::nullopt;
        }
        const std::size_t entry = std::size_t{header_size} + std::size_t{index} * ColourEntrySize;
        // Channels sit at bytes 4, 6 and 8 of the entry; the high byte is kept, so 0xABCD becomes
        // 0xAB.
        return static_cast<std::uint8_t>(BigEndian16(bytes, entry + 4 + 2 * channel) >> 8U);
    };
    const std::size_t pixel_size = bits_per_pixel / 8;
    for (std::size_t y = 0; y < height; ++y) {
        for (std::size_t x = 0; x < width; ++x) {
            // Rows are bytes_per_line apart, which may exceed the pixels' own bytes when rows are
            // padded.
            const std::size_t at = data + y * bytes_per_line + x * pixel_size;
            std::uint32_t pixel = 0;
            for (std::size_t i = 0; i < pixel_size; ++i) {
                // The most significant byte goes in first: with byte order 0, the bytes 56 34 12
                // 00 are read from the last back, giving 0x00123456.
                const std::size_t byte = byte_order == 0 ? pixel_size - 1 - i : i;
                pixel = (pixel << 8U) | static_cast<unsigned char>(bytes[at + byte]);
            }
            std::array<std::uint8_t, 3> rgb{};
            for (std::size_t channel = 0; channel < 3; ++channel) {
                const std::uint32_t value = ChannelValue(pixel, masks[channel]);
                if (!direct) {
                    rgb[channel] = Scaled(value, masks[channel]);
                    continue;
                }
                const auto mapped = lookup(value, channel);
                if (!mapped) {
                    return std::nullopt;
                }
                rgb[channel] = *mapped;
            }
            image.pixels.push_back(rgb);
        }
    }
    return image;
}

}  // namespace testsupport
