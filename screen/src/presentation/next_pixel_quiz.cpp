/*
 * Holds at most one question, with the right pixel stored beside the student's pick, and scores
 * it. ask() opens it around the last plotted pixel, move() and pick() change the pick, and
 * answer() closes it, counts it and makes its pixel the centre of the next question.
 */
#include "next_pixel_quiz.hpp"

#include <algorithm>

namespace screen::detail {

void NextPixelQuiz::set_on(bool on) {
    on_ = on;
    if (!on) {
        question_.reset();
    }
}

void NextPixelQuiz::reset() {
    question_.reset();
    last_plotted_.reset();
    last_.reset();
    right_ = 0;
    asked_ = 0;
}

void NextPixelQuiz::ask(const PlottedPixel& answer, PixelPoint start) {
    const PixelPoint around = last_plotted_.value_or(start);
    question_ = Question{answer, around, around};
}

void NextPixelQuiz::move(int dx, int dy) {
    if (!question_) {
        return;
    }
    auto& q = *question_;
    // The range lies around the last pixel, not the pick: after a click at x = 50 with around.x =
    // 10, move(1, 0) brings x back to 11.
    q.pick.x = std::clamp(q.pick.x + dx, q.around.x - 1, q.around.x + 1);
    q.pick.y = std::clamp(q.pick.y + dy, q.around.y - 1, q.around.y + 1);
}

void NextPixelQuiz::pick(PixelPoint where) {
    if (question_) {
        question_->pick = where;
    }
}

std::optional<PixelPoint> NextPixelQuiz::picked() const {
    return question_ ? std::optional<PixelPoint>(question_->pick) : std::nullopt;
}

std::optional<PixelPoint> NextPixelQuiz::around() const {
    return question_ ? std::optional<PixelPoint>(question_->around) : std::nullopt;
}

NextPixelQuiz::Result NextPixelQuiz::answer() {
    // With no question open the last result is returned again and the score stays as it was.
    if (!question_) {
        return last_.value_or(Result{});
    }
    const Question q = *question_;
    question_.reset();
    const bool right = q.pick.x == q.answer.x && q.pick.y == q.answer.y;
    ++asked_;
    right_ += right ? 1 : 0;
    last_plotted_ = PixelPoint{q.answer.x, q.answer.y};
    last_ = Result{q.answer, q.pick, right};
    return *last_;
}

std::string NextPixelQuiz::score() const {
    return std::to_string(right_) + " of " + std::to_string(asked_) + " right first time";
}

}  // namespace screen::detail
