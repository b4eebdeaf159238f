#include "presenter.hpp"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstdio>
#include <filesystem>
#include <system_error>
#include <utility>

#include "colour_names.hpp"
#include "frame_text.hpp"
#include "help_text.hpp"
#include "magnifier.hpp"

namespace screen::detail {
namespace {

constexpr int SmallestZoom = 2;
constexpr int LargestZoom = 32;

constexpr RgbaPixel InfoInk = PackRgba(Rgb{0xFF, 0xFF, 0xFF});
constexpr RgbaPixel InfoPaper = PackRgba(Rgb{0x20, 0x20, 0x60});
constexpr RgbaPixel HelpPaper = PackRgba(Rgb{0x10, 0x10, 0x10});
constexpr RgbaPixel HelpInk = PackRgba(Rgb{0xFF, 0xFF, 0x80});
constexpr RgbaPixel StepMark = PackRgba(Rgb{0xFF, 0xFF, 0x00});

std::string SpeedText(const Pace& pace) {
    if (pace.unlimited()) {
        return "unlimited";
    }
    const double rate = pace.calls_per_second();
    if (rate >= 1) {
        return std::to_string(std::llround(rate)) + " calls/s";
    }
    // Two decimals by printf: the browser build's C++ library writes no
    // floating point with to_chars.
    std::array<char, 32> digits{};
    const int length = std::snprintf(digits.data(), digits.size(), "%.2f", rate);
    return std::string(digits.data(), static_cast<std::size_t>(std::max(length, 0))) + " calls/s";
}

// <program>-<n>.gif in the current directory, n the first number not taken.
std::filesystem::path NextRecordingPath(const std::string& program) {
    std::error_code ignored;
    const auto dir = std::filesystem::current_path(ignored);
    for (int n = 1;; ++n) {
        auto path = dir / (program + "-" + std::to_string(n) + ".gif");
        if (!std::filesystem::exists(path, ignored)) {
            return path;
        }
    }
}

// How many frame pixels a glyph pixel takes: text stays about as large,
// against the picture, as the console's own.
int TextScale(const PictureView& view) {
    return std::max(1, static_cast<int>(std::floor(std::min(view.scale_x, view.scale_y) + 0.25)));
}

}  // namespace

PresenterSettings PresenterSettingsFor(std::string program, Recording& recording,
                                       std::optional<double> speed) {
    PresenterSettings settings;
    settings.speed = speed;
    if (!settings.speed && recording.active()) {
        settings.speed = recording.speed();
    }
    settings.program = std::move(program);
    settings.recording = &recording;
    return settings;
}

Presenter::Presenter(const Timeline& timeline, const BitmapFont& font, PresenterSettings settings)
    : timeline_(timeline), font_(font), settings_(std::move(settings)), pace_(settings_.speed) {
    if (settings_.recording != nullptr && settings_.speed) {
        settings_.recording->set_speed(*settings_.speed);
    }
}

void Presenter::add_overlay(Overlay* overlay) {
    if (overlay != nullptr) {
        overlays_.push_back(overlay);
        dirty_ = true;
    }
}

bool Presenter::paces_every_step() const {
    return !pace_.unlimited() || pace_.paused() ||
           (settings_.recording != nullptr && settings_.recording->active());
}

std::optional<Presenter::Clock::duration> Presenter::hold(Clock::time_point now) {
    return pace_.hold(now);
}

void Presenter::picture_changed() {
    // Looking back, only the info line's count of steps goes on.
    if (!viewed_ || info_line_shown()) {
        dirty_ = true;
    }
}

void Presenter::program_waits() {
    dirty_ = true;
}

StepNumber Presenter::shown_step() const {
    return viewed_.value_or(timeline_.last_step());
}

bool Presenter::info_line_shown() const {
    switch (info_) {
        case InfoMode::On:
            return true;
        case InfoMode::Off:
            return false;
        case InfoMode::Auto:
            break;
    }
    return pace_.paused() || !pace_.unlimited() || viewed_.has_value();
}

bool Presenter::handle(const InputEvent& event, Clock::time_point now) {
    switch (event.kind) {
        case InputEvent::Kind::Control:
            return on_control(event.control, now);
        case InputEvent::Kind::Pointer:
        case InputEvent::Kind::Press:
        case InputEvent::Kind::Release:
            pointer_ = std::pair{event.x, event.y};
            return zoom_ != 0 || info_line_shown();
        case InputEvent::Kind::PointerLeft:
            pointer_.reset();
            return zoom_ != 0 || info_line_shown();
        case InputEvent::Kind::Wheel:
            pointer_ = std::pair{event.x, event.y};
            if (event.wheel > 0) {
                return on_control(Control::ZoomIn, now);
            }
            if (event.wheel < 0) {
                return on_control(Control::ZoomOut, now);
            }
            return false;
        case InputEvent::Kind::Resize:
            frame_width_ = std::max(0, event.width);
            frame_height_ = std::max(0, event.height);
            dirty_ = true;
            return true;
        case InputEvent::Kind::Exposed:
            dirty_ = true;
            return true;
        case InputEvent::Kind::Key:
        case InputEvent::Kind::Text:
        case InputEvent::Kind::Command:
            break;  // the program's and the session's, not the presenter's
    }
    return false;
}

bool Presenter::on_control(Control control, Clock::time_point now) {
    if (control != Control::Record) {
        notice_.clear();  // a note goes with the next key, or in a few seconds
    }
    const StepNumber oldest = timeline_.first_step() - 1;
    switch (control) {
        case Control::Help:
            help_ = !help_;
            break;
        case Control::InfoLine:
            info_ = info_line_shown() ? InfoMode::Off : InfoMode::On;
            break;
        case Control::Magnifier:
            zoom_ = zoom_ != 0 ? 0 : last_zoom_;
            break;
        case Control::ZoomIn:
            zoom_ = zoom_ == 0 ? SmallestZoom : std::min(LargestZoom, zoom_ * 2);
            last_zoom_ = zoom_;
            break;
        case Control::ZoomOut:
            zoom_ = zoom_ <= SmallestZoom ? 0 : zoom_ / 2;
            last_zoom_ = std::max(SmallestZoom, zoom_);
            break;
        case Control::Pause:
            pace_.toggle_pause(now);
            if (!pace_.paused()) {
                viewed_.reset();  // going on means watching the live end
            }
            break;
        case Control::Slower:
            pace_.slower();
            break;
        case Control::Faster:
            pace_.faster();
            break;
        case Control::StepBack:
            pace_.pause();
            look_back_to(shown_step() > oldest ? shown_step() - 1 : oldest);
            break;
        case Control::StepForward:
            if (!pace_.paused()) {
                pace_.pause();
            } else if (viewed_) {
                look_back_to(*viewed_ + 1);
            } else {
                pace_.grant_step();
            }
            break;
        case Control::PictureStart: {
            pace_.pause();
            if (timeline_.last_step() == 0) {
                break;
            }
            const auto target = [this](StepNumber step) {
                const StepNumber start = timeline_.picture_start(step);
                // A picture that begins by clearing the screen starts blank.
                return timeline_.name(start) == "ClearDevice" ? start : start - 1;
            };
            StepNumber to = target(std::max(shown_step(), timeline_.first_step()));
            if (to >= shown_step() && to > oldest) {
                to = target(std::max(timeline_.first_step(), std::min(shown_step(), to) - 1));
            }
            look_back_to(std::min(to, shown_step()));
            break;
        }
        case Control::LiveEnd:
            viewed_.reset();
            break;
        case Control::Record:
            toggle_recording(now);
            break;
        case Control::TableView:
        case Control::TablePageUp:
        case Control::TablePageDown: {
            const bool taken = std::any_of(overlays_.begin(), overlays_.end(),
                                           [control](Overlay* o) { return o->handle(control); });
            dirty_ = dirty_ || taken;
            return taken;
        }
    }
    if (settings_.recording != nullptr && !pace_.unlimited()) {
        settings_.recording->set_speed(pace_.calls_per_second());
    }
    dirty_ = true;
    return true;
}

void Presenter::look_back_to(StepNumber step) {
    const StepNumber oldest = timeline_.first_step() - 1;
    const StepNumber target = std::clamp(step, oldest, timeline_.last_step());
    if (target == timeline_.last_step()) {
        viewed_.reset();
        return;
    }
    const bool usable = history_step_ && *history_step_ >= oldest &&
                        *history_step_ <= timeline_.last_step() &&
                        history_picture_.width() == timeline_.latest().width() &&
                        history_picture_.height() == timeline_.latest().height();
    const StepNumber from_here =
        usable ? (*history_step_ > target ? *history_step_ - target : target - *history_step_) : 0;
    if (!usable || from_here > timeline_.last_step() - target) {
        timeline_.picture_after(target, history_picture_, history_palette_);
    } else {
        for (StepNumber s = *history_step_; s > target; --s) {
            timeline_.undo(s, history_picture_, history_palette_);
        }
        for (StepNumber s = *history_step_ + 1; s <= target; ++s) {
            timeline_.redo(s, history_picture_, history_palette_);
        }
    }
    history_step_ = target;
    viewed_ = target;
}

void Presenter::toggle_recording(Clock::time_point now) {
    auto* recording = settings_.recording;
    if (recording == nullptr) {
        notify("no recording here", now);
        return;
    }
    if (recording->active()) {
        const bool whole = recording->finish(live_picture(), live_palette());
        recording_seen_ = false;
        notify(whole ? "recording saved as " + recording->path().string()
                     : "recording not saved: " + recording->error(),
               now);
        return;
    }
    if (!pace_.unlimited()) {
        recording->set_speed(pace_.calls_per_second());
    }
    if (recording->start(NextRecordingPath(settings_.program), live_picture(), live_palette())) {
        recording_seen_ = true;
        notify("recording to " + recording->path().string(), now);
    } else {
        notify("cannot record: " + recording->error(), now);
    }
}

void Presenter::notify(std::string note, Clock::time_point now) {
    notice_ = std::move(note);
    notice_ends_ = now + NoticeTime;
    dirty_ = true;
}

void Presenter::tick(Clock::time_point now) {
    // A recording lost on the way (a full disk) is said as one stopped is.
    const Recording* recording = settings_.recording;
    const bool active = recording != nullptr && recording->active();
    if (recording_seen_ && !active && recording != nullptr && !recording->error().empty()) {
        notify("recording not saved: " + recording->error(), now);
    }
    recording_seen_ = active;
    if (!notice_.empty() && now >= notice_ends_) {
        notice_.clear();
        dirty_ = true;
    }
}

void Presenter::show_notes(bool shown) {
    if (shown != notes_shown_ && !notice_.empty()) {
        dirty_ = true;
    }
    notes_shown_ = shown;
}

std::optional<Presenter::Clock::time_point> Presenter::notice_ends() const {
    if (notice_.empty()) {
        return std::nullopt;
    }
    return notice_ends_;
}

const Framebuffer& Presenter::live_picture() const {
    return live_ != nullptr ? *live_ : timeline_.latest();
}

const Palette& Presenter::live_palette() const {
    return live_palette_ != nullptr ? *live_palette_ : timeline_.latest_palette();
}

PictureView Presenter::picture_view() const {
    const int w = std::max(1, picture_width_ > 0 ? picture_width_ : timeline_.latest().width());
    const int h = std::max(1, picture_height_ > 0 ? picture_height_ : timeline_.latest().height());
    const int fw = frame_width_ > 0 ? frame_width_ : w;
    const int fh = frame_height_ > 0 ? frame_height_ : h;
    return PictureView{FrameRect{0, 0, fw, fh}, 0, 0, static_cast<double>(fw) / w,
                       static_cast<double>(fh) / h};
}

std::optional<PictureView> Presenter::lens_view() const {
    if (zoom_ == 0) {
        return std::nullopt;
    }
    const PictureView whole = picture_view();
    const auto centre = pointer_.value_or(std::pair{whole.area.width / 2, whole.area.height / 2});
    return LensView(whole, centre.first, centre.second, zoom_);
}

std::optional<std::pair<int, int>> Presenter::pointed_pixel() const {
    if (!pointer_) {
        return std::nullopt;
    }
    // Under the lens the pointer is at the lens's centre pixel.
    const auto lens = lens_view();
    const PictureView view =
        lens && lens->area.contains(pointer_->first, pointer_->second) ? *lens : picture_view();
    if (!view.area.contains(pointer_->first, pointer_->second)) {
        return std::nullopt;
    }
    const int x = static_cast<int>(std::floor(view.picture_x(pointer_->first + 0.5)));
    const int y = static_cast<int>(std::floor(view.picture_y(pointer_->second + 0.5)));
    const int width = picture_width_ > 0 ? picture_width_ : timeline_.latest().width();
    const int height = picture_height_ > 0 ? picture_height_ : timeline_.latest().height();
    if (x < 0 || y < 0 || x >= width || y >= height) {
        return std::nullopt;
    }
    return std::pair{x, y};
}

std::string Presenter::info_text() const {
    std::string text;
    const StepNumber step = shown_step();
    text += "step " + std::to_string(step) + " of " + std::to_string(timeline_.last_step());
    if (timeline_.kept(step)) {
        text += " \u00B7 " + timeline_.call(step);
    }
    if (const auto pixel = pointed_pixel()) {
        const Framebuffer& picture = viewed_ ? history_picture_ : live_picture();
        const Colour colour = picture.at(pixel->first, pixel->second);
        text += " \u00B7 (" + std::to_string(pixel->first) + "," + std::to_string(pixel->second) +
                ") " + std::to_string(colour) + " " + std::string(ColourNames.at(colour % 16U));
    }
    text += " \u00B7 " + SpeedText(pace_);
    if (pace_.paused()) {
        text += " \u00B7 paused";
    }
    if (viewed_) {
        text += " \u00B7 history";
    }
    if (settings_.recording != nullptr && settings_.recording->active()) {
        text += " \u00B7 REC";
    }
    if (timeline_.dropped_steps() > 0) {
        text += " \u00B7 kept from step " + std::to_string(timeline_.first_step());
    }
    if (!notice_.empty() && notes_shown_) {
        text += " \u00B7 " + notice_;
    }
    return text;
}

const Framebuffer& Presenter::shown_picture(const Framebuffer& live, const Palette& live_palette,
                                            const Palette*& palette) {
    if (viewed_ && history_step_ == viewed_) {
        palette = &history_palette_;
        return history_picture_;
    }
    viewed_.reset();
    palette = &live_palette;
    return live;
}

// Paused or looking back, the shown step's pixels are framed in the whole
// picture too, so that one sees where the last call drew without the
// magnifier; a step that covers much of the screen (ClearDevice) is not.
// The frame goes with the info line: F2 leaves the bare picture.
void Presenter::mark_step(RgbaFrame& frame, const PictureView& view, StepNumber step,
                          int text_scale) const {
    if (!timeline_.kept(step) || timeline_.change_count(step) == 0) {
        return;
    }
    int left = picture_width_;
    int top = picture_height_;
    int right = -1;
    int bottom = -1;
    for (const auto& change : timeline_.changes(step)) {
        left = std::min(left, change.x);
        top = std::min(top, change.y);
        right = std::max(right, change.x);
        bottom = std::max(bottom, change.y);
    }
    const long long area = static_cast<long long>(right - left + 1) * (bottom - top + 1);
    if (area * 4 > static_cast<long long>(picture_width_) * picture_height_) {
        return;
    }
    const int margin = 2 * text_scale;
    const int x0 = static_cast<int>(std::floor(view.frame_x(left))) - margin;
    const int y0 = static_cast<int>(std::floor(view.frame_y(top))) - margin;
    const int x1 = static_cast<int>(std::floor(view.frame_x(right + 1))) + margin;
    const int y1 = static_cast<int>(std::floor(view.frame_y(bottom + 1))) + margin;
    OutlineFrameRect(frame, FrameRect{x0, y0, x1 - x0, y1 - y0}, text_scale, StepMark);
}

TextView Presenter::text_view(const OverlayContext& context) const {
    TextView text;
    if (info_line_shown()) {
        for (const auto* overlay : overlays_) {
            const auto more = overlay->info_lines(context);
            text.info.insert(text.info.end(), more.begin(), more.end());
        }
        text.info.push_back(info_text());
    } else if (!notice_.empty() && notes_shown_) {
        text.info.push_back(notice_);  // seen without the info line too
    }
    if (help_) {
        std::vector<std::string> keys;
        for (const auto* overlay : overlays_) {
            const auto more = overlay->help();
            keys.insert(keys.end(), more.begin(), more.end());
        }
        text.help = HelpLines(keys, settings_.keys_of);
    }
    add_panels_and_state(text, context);
    return text;
}

// For a backend that shows the text beside the picture: what the overlays
// show as text, and what its buttons should say of the controls.
void Presenter::add_panels_and_state(TextView& text, const OverlayContext& context) const {
    if (context.text_beside) {
        for (auto* overlay : overlays_) {
            auto more = overlay->panels(context);
            std::move(more.begin(), more.end(), std::back_inserter(text.panels));
        }
    }
    text.paused = pace_.paused();
    text.info_shown = info_line_shown();
    text.magnifier = zoom_ != 0;
    text.help_shown = help_;
    text.looking_back = viewed_.has_value();
    text.recording = settings_.recording != nullptr && settings_.recording->active();
}

const RgbaFrame& Presenter::render(const Framebuffer& live, const Palette& live_palette) {
    const Palette* palette = &live_palette;
    const Framebuffer& picture = shown_picture(live, live_palette, palette);
    live_ = &live;
    live_palette_ = &live_palette;
    picture_width_ = picture.width();
    picture_height_ = picture.height();
    const PictureView view = picture_view();
    frame_.forget_writes();
    if (frame_.width() != view.area.width || frame_.height() != view.area.height) {
        frame_.resize(view.area.width, view.area.height);
    }
    std::array<RgbaPixel, ColourCount> colours{};
    for (std::size_t i = 0; i < colours.size(); ++i) {
        colours[i] = PackRgba((*palette)[i]);
    }
    draw_picture_layer(view, picture, colours);

    const int text_scale = TextScale(view);
    const StepNumber step = shown_step();
    const auto lens = lens_view();
    const OverlayContext context{timeline_, picture, *palette, step,       !viewed_.has_value(),
                                 view,      lens,    font_,    text_scale, settings_.text_beside};
    if ((pace_.paused() || viewed_) && info_line_shown()) {
        mark_step(frame_, view, step, text_scale);
    }
    for (auto* overlay : overlays_) {
        overlay->draw(frame_, context, OverlayLayer::Picture);
    }
    if (lens) {
        const auto changed =
            timeline_.kept(step) ? timeline_.changes(step) : std::vector<PixelChange>{};
        DrawLens(frame_, *lens, picture, colours, changed, font_, text_scale);
        for (auto* overlay : overlays_) {
            overlay->draw(frame_, context, OverlayLayer::Lens);
        }
        OutlineFrameRect(frame_, lens->area, text_scale, PackRgba(Rgb{0xFF, 0xFF, 0xFF}));
    }
    for (auto* overlay : overlays_) {
        overlay->draw(frame_, context, OverlayLayer::Top);
    }
    text_ = text_view(context);
    if (!settings_.text_beside) {
        draw_text(text_);
    }
    note_what_covers_the_picture();
    dirty_ = false;
    return frame_;
}

// The info line at the bottom of the frame and the help in its middle.
void Presenter::draw_text(const TextView& text) {
    const int text_scale = TextScale(picture_view());
    if (!text.info.empty()) {
        const int line_height = (font_.height + 2) * text_scale;
        int top = frame_.height() - static_cast<int>(text.info.size()) * line_height;
        for (const auto& line : text.info) {
            const FrameRect band{0, top, frame_.width(), line_height};
            FillFrameRect(frame_, band, InfoPaper);
            DrawFrameText(frame_, font_, text_scale * 2, band.y + text_scale, line, text_scale,
                          InfoInk, std::nullopt, band);
            top += line_height;
        }
    }
    if (!text.help.empty()) {
        const std::vector<std::string>& lines = text.help;
        int widest = 0;
        for (const auto& line : lines) {
            widest = std::max(widest, FrameTextWidth(line, text_scale));
        }
        const int line_height = (font_.height + 2) * text_scale;
        const int width = widest + 4 * GlyphWidth * text_scale / 2;
        const int height = static_cast<int>(lines.size()) * line_height + 2 * line_height;
        const FrameRect box{(frame_.width() - width) / 2, (frame_.height() - height) / 2, width,
                            height};
        FillFrameRect(frame_, box, HelpPaper);
        OutlineFrameRect(frame_, box, text_scale, HelpInk);
        int y = box.y + line_height;
        for (const auto& line : lines) {
            DrawFrameText(frame_, font_, box.x + GlyphWidth * text_scale, y, line, text_scale,
                          HelpInk, std::nullopt, box);
            y += line_height;
        }
    }
}

void Presenter::draw_picture_layer(const PictureView& view, const Framebuffer& picture,
                                   const FrameColours& colours) {
    // Under what covered the picture in the last frame, and under anything
    // drawn in this one so far, the picture is drawn again.
    const auto written = frame_.written();
    covered_rows_.resize(written.size(), 1);
    std::transform(written.begin(), written.end(), covered_rows_.begin(), covered_rows_.begin(),
                   [](std::uint8_t now, std::uint8_t before) { return now | before; });
    picture_layer_.draw(frame_, view, picture, colours, covered_rows_);
    changed_rows_.assign(frame_.written().begin(), frame_.written().end());
    frame_.forget_writes();
}

void Presenter::note_what_covers_the_picture() {
    const auto written = frame_.written();
    covered_rows_.assign(written.begin(), written.end());
    changed_rows_.resize(written.size(), 1);
    std::transform(written.begin(), written.end(), changed_rows_.begin(), changed_rows_.begin(),
                   [](std::uint8_t over, std::uint8_t under) { return over | under; });
}

}  // namespace screen::detail
