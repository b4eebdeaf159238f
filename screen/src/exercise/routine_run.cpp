/*
 * Runs a routine with its pixel calls captured and passed to a sink, together with the step values
 * at each call. RunRoutine sets up SampledCalls for the length of the run, and RecordRun gives it
 * a Recorder as the sink to collect the calls in a RecordedRun.
 */
#include "routine_run.hpp"

#include "call_capture.hpp"

namespace screen::detail {
namespace {

class SampledCalls final : public CallCapture {
  public:
    SampledCalls(const KnownRoutine& routine, CallSink& sink) : routine_(routine), sink_(sink) {}

    void put_pixel(std::int16_t x, std::int16_t y, std::uint8_t colour) override {
        // The routine is still inside its call here, so the values are those of this very step.
        // sample_ is reused, so a sink must copy what it keeps.
        routine_.sample_step(sample_);
        sink_.plotted(PlottedPixel{x, y, colour}, sample_);
    }

  private:
    const KnownRoutine& routine_;
    CallSink& sink_;
    std::vector<Real> sample_;
};

// Thrown from inside the routine to stop a run that went past its limit.
struct CallLimitReached {};

class Recorder final : public CallSink {
  public:
    Recorder(RecordedRun& run, std::size_t limit, KeepValues keep)
        : run_(run), limit_(limit), keep_(keep) {}

    void plotted(const PlottedPixel& pixel, std::span<const Real> step_values) override {
        // Tested before adding: with a limit of 100, the 101st call throws and 100 stay recorded.
        if (run_.calls.size() >= limit_) {
            throw CallLimitReached{};
        }
        run_.calls.push_back(pixel);
        if (keep_ == KeepValues::Yes) {
            // One flat list: with three values per call, those of call 2, counted from 0, start at
            // index 6.
            run_.values.insert(run_.values.end(), step_values.begin(), step_values.end());
        }
    }

  private:
    RecordedRun& run_;
    std::size_t limit_;
    KeepValues keep_;
};

}  // namespace

void RunRoutine(const KnownRoutine& routine, CallSink& sink) {
    SampledCalls capture(routine, sink);
    const CapturingCalls capturing(capture);
    routine.run();
}

RecordedRun RecordRun(const KnownRoutine& routine, std::span<const Real> globals,
                      std::size_t call_limit, KeepValues keep) {
    RecordedRun run;
    run.values_per_call = keep == KeepValues::Yes ? routine.step_value_count() : 0;
    routine.store(globals);
    Recorder recorder(run, call_limit, keep);
    try {
        RunRoutine(routine, recorder);
    } catch (const CallLimitReached&) {
        run.over_limit = true;
    }
    // Also read after a stopped run, giving the globals as the limit caught them.
    run.left = routine.read();
    return run;
}

}  // namespace screen::detail
