// The watched session's practice side: the practice view and the
// difference overlay, told of every step and asked before the program goes
// on; a practice drawing's changed inputs handed back to the program.

#include "watched_session.hpp"

namespace screen::detail {

// The presenter gets plain pointers while this session keeps ownership, so both overlays have to
// outlive their use there.
void WatchedSession::add_practice_overlays() {
    if (difference_) {
        if (difference_->has_reference()) {
            presenter_->add_overlay_first(difference_.get());  // its F9 before the table's
        } else {
            presenter_->add_overlay(difference_.get());
        }
    }
    if (practice_) {
        presenter_->add_overlay(practice_.get());
        practice_->show_on(*presenter_);
    }
}

void WatchedSession::practise(const practice::Drawing& drawing) {
    // Without a timeline there is no step to begin from, and the overlay's first name is read from
    // the routine, so either one missing leaves everything as it was.
    if (timeline_ == nullptr || drawing.routine == nullptr) {
        return;
    }
    const StepNumber now = timeline_->last_step();
    // The view is made and added once; later drawings reuse it, so it isn't added to the presenter
    // twice.
    if (!practice_) {
        practice_ = std::make_unique<PracticeView>(*presenter_, registry_, log_, keys_of_);
        presenter_->add_overlay(practice_.get());
    }
    if (drawing.compared != nullptr && !difference_) {
        difference_ = std::make_unique<DifferenceOverlay>(std::string(drawing.routine->name),
                                                          std::string(drawing.compared->name));
        presenter_->add_overlay(difference_.get());
    }
    practice_->practise(drawing, now);
    if (difference_) {
        difference_->begin(now);
    }
    redraw_ = true;
}

void WatchedSession::hold_against(const practice::Reference& reference) {
    if (timeline_ == nullptr) {
        return;
    }
    if (!difference_) {
        difference_ = std::make_unique<DifferenceOverlay>(reference.name, reference.drawn);
        presenter_->add_overlay_first(difference_.get());
    }
    difference_->hold_against(reference);
    difference_->begin(timeline_->last_step());
    reference_steps_ = 0;
    // A zero-based call index, matched in practice_step against reference_steps_, which therefore
    // has to restart at 0 here.
    pause_at_call_ = reference.first_difference;
    redraw_ = true;
}

std::optional<std::vector<practice::Inputs>> WatchedSession::take_changed_inputs() {
    return practice_ ? practice_->take_changed() : std::nullopt;
}

// Runs once per step: tells the difference overlay first, then holds the program here while the
// practice view waits for a pick. False comes from a restart, a closed session or a pending break.
bool WatchedSession::practice_step(const Framebuffer& fb, const Palette& palette) {
    if (practice_ && practice_->restarting()) {
        return false;
    }
    const StepNumber step = timeline_ != nullptr ? timeline_->last_step() : 0;
    if (difference_ && difference_->has_reference()) {
        // Every PutPixel is the drawn run's next call, whatever it keeps
        // its values in.
        if (timeline_->kept(step) && timeline_->name(step) == "PutPixel") {
            // A call for which the overlay has no counterpart is neither drawn nor counted.
            if (const auto call = difference_->drawn_call(reference_steps_)) {
                difference_->drawn(step, 1, *call);
                ++reference_steps_;
                // The count was just raised, so a first difference at index 5 pauses when the
                // sixth call makes it 6. The count only grows, so this happens once per reference.
                if (pause_at_call_ && reference_steps_ == *pause_at_call_ + 1) {
                    presenter_->pause();
                    presenter_->magnify_step();
                }
            }
        }
    } else if (difference_ && log_ != nullptr && registry_ != nullptr) {
        // With no reference, the log says whose pixel this is; steps without a pixel or an owning
        // routine are passed over.
        if (const auto entry = log_->at(step); entry && entry->pixel && entry->owner.owned()) {
            const auto& name =
                registry_->routines()[static_cast<std::size_t>(entry->owner.routine)].name;
            // 0 and 1 are the two compared routines, -1 a pixel owned by some other routine.
            difference_->drawn(step,
                               name == difference_->first_name()    ? 0
                               : name == difference_->second_name() ? 1
                                                                    : -1,
                               *entry->pixel);
        }
    }
    if (practice_ && practice_->step_drawn(step)) {
        // Before this PutPixel: its picture is the step before's, until the
        // pick is answered.
        presenter_->look_at(step - 1);
        while (practice_->asking()) {
            take_events(fb, palette);
            if (!open_ || break_pending()) {
                return false;
            }
            // After a frame the events are taken again before any wait, so the loop sleeps only
            // when nothing is left to show.
            if (frame_wanted()) {
                render(fb, palette, false);
                continue;
            }
            // No deadline, because the pick is answered by an event and not by time passing.
            backend_->wait(NoDeadline, WaitFor::Pace);
        }
        presenter_->go_live();
        redraw_ = true;
        // Asked again because the events taken in the loop may have started a restart since the
        // check at the top.
        if (practice_->restarting()) {
            return false;
        }
    }
    return true;
}

}  // namespace screen::detail
