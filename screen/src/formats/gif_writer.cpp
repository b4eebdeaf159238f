#include "gif_writer.hpp"

#include <gif_lib.h>

#include <algorithm>
#include <array>
#include <bit>
#include <limits>
#include <vector>

#include "byte_io.hpp"
#include "gif_lzw.hpp"
#include "output_file.hpp"

namespace screen::detail {
namespace {

// A frame's colour numbers are 4 bits, as the screen's 16 colours.
constexpr std::uint8_t ColourBits = std::bit_width(unsigned{ColourCount} - 1);
constexpr std::uint8_t ImageSeparator = 0x2C;
constexpr std::uint8_t LocalTableFlag = 0x80;

struct MapDeleter {
    void operator()(ColorMapObject* map) const { GifFreeMapObject(map); }
};
using ColourMap = std::unique_ptr<ColorMapObject, MapDeleter>;

ColourMap MakeColourMap(const Palette& palette) {
    std::array<GifColorType, ColourCount> colours{};
    for (std::size_t i = 0; i < colours.size(); ++i) {
        colours[i] = GifColorType{palette[i].r, palette[i].g, palette[i].b};
    }
    return ColourMap(GifMakeMapObject(ColourCount, colours.data()));
}

std::string GifError(int code) {
    const char* text = GifErrorString(code);
    return text != nullptr ? text : "GIF error " + std::to_string(code);
}

}  // namespace

FrameBox ChangedBox(const Framebuffer& now, const Framebuffer& before, const FrameBox& area) {
    int right = -1;
    int bottom = -1;
    int left = area.left + area.width;
    int top = area.top + area.height;
    const auto width = static_cast<std::size_t>(area.width);
    for (int y = area.top; y < area.top + area.height; ++y) {
        const auto a = now.row(y).subspan(static_cast<std::size_t>(area.left), width);
        const auto b = before.row(y).subspan(static_cast<std::size_t>(area.left), width);
        if (std::equal(a.begin(), a.end(), b.begin())) {
            continue;
        }
        top = std::min(top, y);
        bottom = y;
        const auto first = std::mismatch(a.begin(), a.end(), b.begin()).first - a.begin();
        const auto last = std::mismatch(a.rbegin(), a.rend(), b.rbegin()).first - a.rbegin();
        left = std::min(left, area.left + static_cast<int>(first));
        right = std::max(right, area.left + area.width - 1 - static_cast<int>(last));
    }
    if (bottom < 0) {
        return {};
    }
    return FrameBox{left, top, right - left + 1, bottom - top + 1};
}

struct GifWriter::State {
    GifFileType* file = nullptr;
    OutputFile output;
    Palette global{};
    int width = 0;
    int height = 0;
    Palette previous_palette{};
    GifLzwEncoder encoder;
    bool failed = false;

    bool write(std::span<const std::uint8_t> bytes, std::string& error) {
        if (output.write(bytes)) {
            return true;
        }
        error = output.error();
        failed = true;
        return false;
    }

    // A write the file refused is said in the system's words ("No space
    // left on device"), not giflib's.
    bool check(int result, std::string& error) {
        if (result == GIF_OK) {
            return true;
        }
        error = output.failed() ? output.error() : GifError(file->Error);
        failed = true;
        return false;
    }
};

namespace {

// giflib hands every byte of the film here.
int WriteToOutput(GifFileType* file, const GifByteType* bytes, int length) {
    auto* output = static_cast<OutputFile*>(file->UserData);
    if (length <= 0) {
        return 0;
    }
    return output->write(std::span(bytes, static_cast<std::size_t>(length))) ? length : 0;
}

}  // namespace

GifWriter::GifWriter(std::unique_ptr<State> state) : state_(std::move(state)) {}

// A film never closed is not whole: it does not take the file's name.
GifWriter::~GifWriter() {
    abandon();
}

std::unique_ptr<GifWriter> GifWriter::create(const std::filesystem::path& path, int width,
                                             int height, const Palette& palette, std::string& error,
                                             OutputFile::Target target) {
    constexpr int Largest = std::numeric_limits<std::uint16_t>::max();
    if (width <= 0 || height <= 0 || width > Largest || height > Largest) {
        error = "a GIF cannot be " + std::to_string(width) + "x" + std::to_string(height);
        return nullptr;
    }
    // As any file the program writes: the umask decides who may read it.
    auto state = std::make_unique<State>();
    if (!state->output.open(path, target)) {
        error = state->output.error();
        return nullptr;
    }
    int code = 0;
    GifFileType* file = EGifOpen(&state->output, WriteToOutput, &code);
    if (file == nullptr) {
        error = GifError(code);
        return nullptr;
    }
    state->file = file;
    state->global = palette;
    state->width = width;
    state->height = height;
    state->previous_palette = palette;
    std::unique_ptr<GifWriter> writer(new GifWriter(std::move(state)));
    EGifSetGifVersion(file, true);
    const ColourMap map = MakeColourMap(palette);
    auto& s = *writer->state_;
    if (!map || !s.check(EGifPutScreenDesc(file, width, height, 8, 0, map.get()), error)) {
        if (!map) {
            error = "no memory for a colour table";
        }
        writer->abandon();
        return nullptr;
    }
    // Played in a loop, as a film on a slide is.
    static constexpr std::array<GifByteType, 11> Netscape{'N', 'E', 'T', 'S', 'C', 'A',
                                                          'P', 'E', '2', '.', '0'};
    static constexpr std::array<GifByteType, 3> Loop{1, 0, 0};
    if (!s.check(EGifPutExtensionLeader(file, APPLICATION_EXT_FUNC_CODE), error) ||
        !s.check(EGifPutExtensionBlock(file, Netscape.size(), Netscape.data()), error) ||
        !s.check(EGifPutExtensionBlock(file, Loop.size(), Loop.data()), error) ||
        !s.check(EGifPutExtensionTrailer(file), error)) {
        writer->abandon();
        return nullptr;
    }
    return writer;
}

bool GifWriter::add_frame(const Framebuffer& fb, const Palette& palette, int delay_cs,
                          const FrameBox& changed, std::string& error) {
    auto& s = *state_;
    if (s.file == nullptr || s.failed) {
        error = "the recording is closed";
        return false;
    }
    if (fb.width() != s.width || fb.height() != s.height) {
        error = "the screen changed its size";
        s.failed = true;
        return false;
    }
    GraphicsControlBlock control{};
    control.DisposalMode = DISPOSE_DO_NOT;
    control.UserInputFlag = false;
    control.DelayTime = std::clamp(delay_cs, 2, int{std::numeric_limits<std::uint16_t>::max()});
    control.TransparentColor = NO_TRANSPARENT_COLOR;
    std::array<GifByteType, 4> extension{};
    const auto length = EGifGCBToExtension(&control, extension.data());
    if (!s.check(EGifPutExtension(s.file, GRAPHICS_EXT_FUNC_CODE, static_cast<int>(length),
                                  extension.data()),
                 error)) {
        return false;
    }
    // Colour numbers keep their meaning only under the palette they were
    // drawn with: a changed palette redraws the whole frame under its own.
    // The first frame covers the whole screen: what a viewer shows before
    // it is up to the viewer.
    const bool whole = frames_ == 0 || palette != s.previous_palette;
    FrameBox box = whole ? FrameBox{0, 0, fb.width(), fb.height()} : changed;
    if (box.empty()) {
        box = FrameBox{0, 0, 1, 1};  // a frame that only lasts
    }
    // The image descriptor, its colour table and the data are written here
    // rather than by giflib, whose own encoder these frames do not use (and
    // would have it clear its 32 KiB table for each).
    ByteWriter head;
    head.u8(ImageSeparator);
    for (const int value : {box.left, box.top, box.width, box.height}) {
        head.u16(static_cast<std::uint16_t>(value));
    }
    const bool local = palette != s.global;
    head.u8(local ? LocalTableFlag | (ColourBits - 1) : 0);
    if (local) {
        for (const Rgb& colour : palette) {
            head.bytes(std::array{colour.r, colour.g, colour.b});
        }
    }
    head.u8(static_cast<std::uint8_t>(GifLzwEncoder::code_size(ColourBits)));
    s.encoder.begin(ColourBits);
    const auto width = static_cast<std::size_t>(box.width);
    for (int y = box.top; y < box.top + box.height; ++y) {
        s.encoder.add(fb.row(y).subspan(static_cast<std::size_t>(box.left), width));
    }
    static constexpr std::array<std::uint8_t, 1> EndOfData{0};
    if (!s.write(head.data(), error) || !s.write(s.encoder.finish(), error) ||
        !s.write(EndOfData, error)) {
        return false;
    }
    s.previous_palette = palette;
    ++frames_;
    return true;
}

bool GifWriter::close(std::string& error) {
    auto& s = *state_;
    if (s.file == nullptr) {
        return !s.failed;
    }
    int code = 0;
    const bool closed = EGifCloseFile(s.file, &code) == GIF_OK;
    s.file = nullptr;
    if (!closed && !s.failed) {
        error = s.output.failed() ? s.output.error() : GifError(code);
        s.failed = true;
    }
    // Only a film with its trailer takes the file's name.
    if (!s.failed && !s.output.commit()) {
        error = s.output.error();
        s.failed = true;
    }
    s.output.abandon();
    return !s.failed;
}

void GifWriter::abandon() {
    auto& s = *state_;
    s.failed = true;
    std::string ignored;
    close(ignored);
}

}  // namespace screen::detail
