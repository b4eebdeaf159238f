/*
 * Writes a film one picture late, because a frame's delay is known only when the next differing
 * picture arrives. Steps and waits move now_ on; take compares the picture with held_ inside
 * touched_ and, on a difference, has write_held write the old frame before the new picture is
 * copied in. finish takes the last picture, writes it and closes the file. A frame that cannot be
 * written drops the writer, and steps and waits then do nothing until the next start.
 */
#include "recording.hpp"

#include <algorithm>
#include <cerrno>
#include <cmath>
#include <cstdio>

#include "output_report.hpp"
#include "screen/cp866.hpp"

namespace screen::detail {
namespace {

// The browser's page offers each recording for download itself; a line
// naming its place in the page's own file system would only be noise there.
#if defined(__EMSCRIPTEN__)
constexpr bool OffersItsRecordings = true;
#else
constexpr bool OffersItsRecordings = false;
#endif

long long Centiseconds(double seconds) {
    return std::llround(seconds * 100);
}

FrameBox Whole(const Framebuffer& fb) {
    return {0, 0, fb.width(), fb.height()};
}

}  // namespace

// step_seconds_ is worked out from speed_, so speed_ must stay declared before it.
Recording::Recording() : speed_(DefaultRecordingSpeed), step_seconds_(1.0 / speed_) {}

// Does not write the held frame: finish has to be called first.
Recording::~Recording() = default;

bool Recording::start(const std::filesystem::path& path, const Framebuffer& fb,
                      const Palette& palette, std::string_view variable) {
    // The running film ends before path_ and variable_ are replaced, so its messages still name
    // its own file.
    if (writer_) {
        finish(fb, palette);
    }
    std::string error;
    // Set before the writer is created, since band_rows reads it for the film's height; it then
    // stays fixed until the next start.
    film_has_band_ = band_font_ != nullptr;
    band_changed_ = film_has_band_;
    // A path the user named may be a pipe; one made up for a key is a file.
    writer_ = GifWriter::create(
        path, fb.width(), fb.height() + band_rows(), palette, error,
        variable.empty() ? OutputFile::Target::FileOnly : OutputFile::Target::StreamsToo);
    path_ = path;
    variable_ = variable;
    // lost_ is not cleared with it: one lost recording counts for the rest of the run.
    error_.clear();
    frames_written_ = 0;
    if (!writer_) {
        report(error);
        return false;
    }
    now_ = 0;
    held_ = fb;
    held_palette_ = palette;
    held_changed_ = Whole(fb);
    held_subtitles_ = subtitles_;
    touched_ = {};
    held_since_ = 0;
    holding_ = true;
    next_frame_ = FrameSeconds;
    return true;
}

void Recording::set_speed(double calls_per_second) {
    // Zero, negative, infinite and NaN speeds leave the old pace in place.
    if (calls_per_second > 0 && std::isfinite(calls_per_second)) {
        speed_ = calls_per_second;
        step_seconds_ = 1.0 / speed_;
    }
}

void Recording::step(const Framebuffer& fb, const Palette& palette) {
    if (writer_) {
        touched_.add(Whole(fb));
        advance_a_step(fb, palette);
    }
}

void Recording::picture_changed() {
    if (writer_) {
        touched_.add(Whole(held_));
    }
}

void Recording::TouchedArea::add(const FrameBox& box) {
    // An empty box has no last pixel: with width 0, left + width - 1 would lie outside it and grow
    // the area.
    if (!box.empty()) {
        add(box.left, box.top);
        add(box.left + box.width - 1, box.top + box.height - 1);
    }
}

FrameBox Recording::TouchedArea::box() const {
    // Tested before subtracting: an untouched area has left at the largest int and right at the
    // smallest, and their difference would overflow.
    if (right <= left || bottom <= top) {
        return {};
    }
    return {left, top, right - left, bottom - top};
}

void Recording::wait(const Framebuffer& fb, const Palette& palette) {
    if (!writer_) {
        return;
    }
    // Taken even if no frame is due yet, so that the pause shows the picture the program waits
    // with.
    take(fb, palette);
    now_ += WaitSeconds;
    next_frame_ = std::max(next_frame_, now_);
}

bool Recording::finish(const Framebuffer& fb, const Palette& palette) {
    if (!writer_) {
        return false;
    }
    take(fb, palette);
    bool whole = false;
    // take may just have failed and dropped the writer, hence the second test.
    if (writer_ && write_held(std::max(now_, held_since_) + FinalHoldSeconds)) {
        std::string error;
        whole = writer_->close(error);
        if (!whole) {
            report(error);
        } else if (variable_.empty() && !OffersItsRecordings) {
            // A recording a key started is said where it went, as a
            // screenshot is.
            static_cast<void>(std::fprintf(stderr, "%s: recording saved as %s\n",
                                           program_invocation_short_name, path_.c_str()));
        }
    }
    writer_.reset();
    holding_ = false;
    return whole;
}

// The picture as it is now becomes the held frame, if it differs from it;
// the frame held until now is written, lasting until now.
void Recording::take(const Framebuffer& fb, const Palette& palette) {
    // Moved on even when nothing turns out to have changed, so the comparison too runs at most
    // once per FrameSeconds during steps.
    next_frame_ = now_ + FrameSeconds;
    if (!holding_) {
        return;
    }
    if (fb.width() != held_.width() || fb.height() != held_.height()) {
        touched_ = {};  // cannot happen within one graphics mode
        touched_.add(Whole(fb));
        held_ = Framebuffer(fb.width(), fb.height());
    }
    // Only where a step can have changed the picture since the held frame.
    FrameBox changed = ChangedBox(fb, held_, touched_.box());
    if (palette == held_palette_ && changed.empty() && !(band_changed_ && film_has_band_)) {
        touched_ = {};
        return;
    }
    // Must come before held_, its palette and its subtitles are overwritten, as the frame is made
    // from them.
    if (!write_held(now_)) {
        return;
    }
    for (int y = changed.top; y < changed.top + changed.height; ++y) {
        const auto row = fb.row(y).subspan(static_cast<std::size_t>(changed.left),
                                           static_cast<std::size_t>(changed.width));
        std::copy(row.begin(), row.end(), held_.row(y).begin() + changed.left);
    }
    held_palette_ = palette;
    if (band_changed_ && film_has_band_) {
        // The subtitles change with this picture, not with the one before
        // it, which was only written now.
        held_subtitles_ = subtitles_;
        // One box must cover both changes: with a 640 by 480 picture, a 36-row band and a change
        // of 10 by 10 at (100, 50), it becomes 640 by 466 at (0, 50).
        TouchedArea both;
        both.add(changed);
        both.add(FrameBox{0, held_.height(), held_.width(), band_rows()});
        changed = both.box();
        band_changed_ = false;
    }
    held_changed_ = changed;
    touched_ = {};
    held_since_ = now_;
}

// Each line has a blank row above and below its glyphs: a font 16 high gives 2 * 18 = 36 rows.
int Recording::band_rows() const {
    constexpr int Lines = 2;
    return film_has_band_ && band_font_ != nullptr ? Lines * (band_font_->height + 2) : 0;
}

void Recording::show_subtitles(const BitmapFont& font) {
    if (font.has_all_glyphs()) {
        band_font_ = &font;
    }
}

void Recording::set_subtitles(const std::vector<std::string>& lines) {
    // Without a band the film is as it always was: no frame for a text.
    if (band_font_ != nullptr && lines != subtitles_) {
        subtitles_ = lines;
        band_changed_ = true;
    }
}

const Framebuffer& Recording::film_frame() {
    if (!film_has_band_) {
        return held_;
    }
    const int rows = band_rows();
    if (film_.width() != held_.width() || film_.height() != held_.height() + rows) {
        film_ = Framebuffer(held_.width(), held_.height() + rows);
    }
    for (int y = 0; y < held_.height(); ++y) {
        std::copy(held_.row(y).begin(), held_.row(y).end(), film_.row(y).begin());
    }
    constexpr Colour Paper = 0;
    constexpr Colour Ink = 15;
    for (int y = held_.height(); y < film_.height(); ++y) {
        std::fill(film_.row(y).begin(), film_.row(y).end(), Paper);
    }
    const BitmapFont& font = *band_font_;
    // Leaves 4 pixels free on either side: a width of 640 gives 79 columns, from 4 up to 636.
    // Longer text is cut off.
    const int columns = held_.width() / 8 - 1;
    for (std::size_t line = 0; line < held_subtitles_.size() && line < 2; ++line) {
        const int top = held_.height() + static_cast<int>(line) * (font.height + 2) + 1;
        std::size_t pos = 0;
        const std::string_view text = held_subtitles_[line];
        for (int column = 0; column < columns && pos < text.size(); ++column) {
            const auto c = cp866::DecodeUtf8(text, pos);
            // A character that cannot be decoded, or has no CP866 code, is drawn as a question
            // mark.
            const auto code = c ? cp866::FromUnicode(*c) : std::nullopt;
            const auto glyph = font.glyph(code.value_or('?'));
            for (int gy = 0; gy < font.height; ++gy) {
                for (int gx = 0; gx < 8; ++gx) {
                    if ((glyph[static_cast<std::size_t>(gy)] &
                         (0x80U >> static_cast<unsigned>(gx))) != 0) {
                        film_.set(4 + column * 8 + gx, top + gy, Ink);
                    }
                }
            }
        }
    }
    return film_;
}

// Needs a writer. On failure it drops the writer and stops holding, so callers must not go on
// using either.
bool Recording::write_held(double until) {
    std::string error;
    // Both ends are rounded before subtracting, so rounding errors do not add up over the film:
    // from 0.404 to 0.448 gives 45 - 40 = 5, and the next frame starts from the same 45.
    const auto delay =
        static_cast<int>(std::clamp(Centiseconds(until) - Centiseconds(held_since_), 0LL, 65535LL));
    if (!writer_->add_frame(film_frame(), held_palette_, delay, held_changed_, error)) {
        report(error);
        writer_.reset();
        holding_ = false;
        return false;
    }
    ++frames_written_;
    return true;
}

// Only a recording that a setting asked for marks the run as lost; one started by a key just gets
// its message.
void Recording::report(const std::string& error) {
    error_ = error;
    if (!variable_.empty()) {
        SayOutputLost(variable_, path_, error);
        lost_ = true;
        return;
    }
    static_cast<void>(std::fprintf(stderr, "%s: recording %s not saved: %s\n",
                                   program_invocation_short_name, path_.c_str(), error.c_str()));
}

}  // namespace screen::detail
