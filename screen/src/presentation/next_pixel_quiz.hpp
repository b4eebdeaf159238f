#pragma once

// Predict the next pixel: before each PutPixel of the routine the student
// picks the pixel it will plot, with the arrow keys among the neighbours of
// the last one plotted (or anywhere, by a click or a tap), and answers; the
// answer is right or wrong, and the drawing goes on. The score counts the
// pixels picked right the first time, of those asked.

#include <optional>
#include <string>

#include "plotted_pixel.hpp"

namespace screen::detail {

struct PixelPoint {
    int x = 0;
    int y = 0;
    friend bool operator==(const PixelPoint&, const PixelPoint&) = default;
};

class NextPixelQuiz {
  public:
    [[nodiscard]] bool on() const { return on_; }
    // Off, a question asked is closed unanswered.
    void set_on(bool on);
    // The question asked, if any, closed unanswered.
    void close() { question_.reset(); }
    // A new drawing: the score from nothing, no last pixel.
    void reset();

    // Asks for the pixel of this PutPixel; the pick begins at the last pixel
    // plotted, or at start for the drawing's first.
    void ask(const PlottedPixel& answer, PixelPoint start);
    [[nodiscard]] bool asking() const { return question_.has_value(); }
    // A PutPixel of the routine that was not asked for: the last pixel.
    void plotted(const PlottedPixel& pixel) { last_plotted_ = PixelPoint{pixel.x, pixel.y}; }
    // The pick one pixel over, kept among the last pixel's neighbours.
    void move(int dx, int dy);
    void pick(PixelPoint where);
    [[nodiscard]] std::optional<PixelPoint> picked() const;
    // Where the arrow keys' picks lie around (the last pixel plotted).
    [[nodiscard]] std::optional<PixelPoint> around() const;

    struct Result {
        PlottedPixel answer;
        PixelPoint picked;
        bool right = false;
    };
    // Answers with the pick; the question is closed.
    Result answer();
    // The last answer, until the drawing begins anew.
    [[nodiscard]] const std::optional<Result>& last() const { return last_; }

    [[nodiscard]] int right() const { return right_; }
    [[nodiscard]] int asked() const { return asked_; }
    // "3 of 4 right first time"
    [[nodiscard]] std::string score() const;

  private:
    struct Question {
        PlottedPixel answer;
        PixelPoint around;
        PixelPoint pick;
    };
    bool on_ = false;
    std::optional<Question> question_;
    std::optional<PixelPoint> last_plotted_;
    std::optional<Result> last_;
    int right_ = 0;
    int asked_ = 0;
};

}  // namespace screen::detail
