/*
 * Runs the student's program over the cases and turns its stream of records into one StudentCase
 * for each. RunStudent starts a Session at the first unfinished case; its go loop waits for bytes,
 * feeds them to the reader and passes each whole record to take, which fills the current case. A
 * case is closed by finish, which reports it through done, and end_case leads there when the
 * runner stopped before closing it. The next Session then starts at the case after.
 */
#include "student_run.hpp"

#include <poll.h>

#include <array>
#include <cerrno>
#include <cstring>

#include "protocol.hpp"

namespace exercise {
namespace {

using Clock = std::chrono::steady_clock;

// One start of the runner, from one case on, until it ends or is ended.
class Session {
  public:
    // Keeps references to run, expected and done, so all three must outlive the session. count is
    // one past the last case, not the number left to run.
    Session(const StudentRun& run, std::size_t first, std::size_t count,
            const std::function<std::span<const PlottedPixel>(std::size_t)>& expected,
            const std::function<void(std::size_t, StudentCase&&)>& done)
        : run_(run), next_(first), stop_(count), expected_(expected), done_(done) {}

    // The case after the last one it finished.
    [[nodiscard]] std::size_t next() const { return next_; }

    // False means the checking itself cannot go on: the runner did not start, or its header does
    // not match. A case that fails still gives true, and the caller reads next() to see where to
    // resume.
    bool go(int cases_descriptor, std::string& why) {
        auto command = run_.runner;
        command.push_back(std::to_string(next_));
        command.push_back(std::to_string(run_.call_limit));
        if (!process_.start(command, cases_descriptor, run_.limits)) {
            why = "cannot start the runner: " + std::string(std::strerror(errno));
            return false;
        }
        // This first deadline covers the runner's set-up; take sets a new one as each case begins.
        deadline_ = Clock::now() + std::chrono::duration_cast<Clock::duration>(run_.time_limit);
        std::array<char, 65536> chunk{};
        for (;;) {
            const auto left =
                std::chrono::duration_cast<std::chrono::milliseconds>(deadline_ - Clock::now());
            pollfd records{process_.records(), POLLIN, 0};
            const int ready =
                left.count() <= 0 ? 0 : ::poll(&records, 1, static_cast<int>(left.count()) + 1);
            // A signal cut the wait short. Going round again recomputes the time left, so
            // interruptions do not extend the deadline.
            if (ready < 0 && errno == EINTR) {
                continue;
            }
            // Also catches a runner that never stops reporting: once the time is up, poll is
            // skipped and ready is 0 even with records waiting.
            if (ready == 0 && Clock::now() >= deadline_) {
                // The kill must come first, since a runner in an endless loop would never end by
                // itself to be waited for.
                process_.kill();
                process_.wait();
                end_case(StudentCase::End::TimedOut, 0);
                return true;
            }
            const long got = process_.read_records(chunk.data(), chunk.size());
            // No more records: the runner has ended, and how it ended names the result. After the
            // last case this is the normal way out, and end_case then reports nothing.
            if (got <= 0) {
                const Ending ending = process_.wait();
                end_case(ending.exited ? StudentCase::End::Exited : StudentCase::End::Crashed,
                         ending.status);
                return true;
            }
            reader_.feed(std::span<const char>(chunk.data(), static_cast<std::size_t>(got)));
            Record record;
            // One chunk may hold many records, or only part of one, so every whole record is taken
            // before waiting again.
            while (!garbled_ && reader_.next(record)) {
                if (!take(record, why)) {
                    return false;
                }
            }
            if (ended_by_limit_) {
                // It ends itself; its exit is no case's.
                process_.wait();
                return true;
            }
            if (reader_.broken() || garbled_) {
                process_.kill();
                process_.wait();
                end_case(StudentCase::End::Garbled, 0);
                return true;
            }
        }
    }

  private:
    bool take(const Record& record, std::string& why) {
        // The runner begins the cases in turn and reports on one at a time:
        // anything else is not the runner's doing.
        const bool begins = record.kind == RecordKind::CaseBegins;
        // A header is let through at any point. A beginning needs no case open and exactly the
        // index next_, below stop_: with next_ at 3, a beginning for case 4 is refused. Every
        // other kind needs an open case.
        if (record.kind != RecordKind::Header &&
            (begins ? in_case_ || record.case_index != next_ || next_ >= stop_ : !in_case_)) {
            // Returning true leaves it to go to kill the runner and fail just this case; false
            // would end the whole run.
            garbled_ = true;
            return true;
        }
        switch (record.kind) {
            case RecordKind::Header:
                if (record.step_values != run_.step_values || record.globals != run_.globals) {
                    why = "the runner was built from another exercise kit than this program's";
                    return false;
                }
                break;
            case RecordKind::CaseBegins:
                next_ = record.case_index;
                in_case_ = true;
                case_ = StudentCase{};
                printed_from_ = record.printed;
                expected_calls_ = expected_(next_);
                deadline_ =
                    Clock::now() + std::chrono::duration_cast<Clock::duration>(run_.time_limit);
                break;
            case RecordKind::Plotted:
                plotted(record);
                break;
            case RecordKind::Returned:
                // Only notes the ending; the case stays open until CaseEnds. Should the runner die
                // in between, end_case replaces this result.
                case_.end = StudentCase::End::Returned;
                case_.left = record.values;
                break;
            case RecordKind::Threw:
                case_.end = StudentCase::End::Threw;
                case_.thrown = record.text;
                break;
            case RecordKind::OutOfMemory:
                case_.end = StudentCase::End::OutOfMemory;
                break;
            case RecordKind::CallLimit:
                // Closes the case here, without waiting for a CaseEnds.
                end_case(StudentCase::End::CallLimit, 0);
                ended_by_limit_ = true;
                break;
            case RecordKind::CaseEnds:
                finish(record.printed);
                break;
        }
        return true;
    }

    void plotted(const Record& record) {
        const PlottedPixel pixel{record.x, record.y, record.colour};
        const std::size_t index = case_.calls.size();
        // Only the first difference is kept, with the step values of that call. An extra call
        // counts as one: with 3 expected, a fourth call differs at index 3. Indexes count from 0,
        // so step 2 of a report is index 1.
        if (!case_.first_difference &&
            (index >= expected_calls_.size() || expected_calls_[index] != pixel)) {
            case_.first_difference = index;
            case_.values_there = record.values;
        }
        case_.calls.push_back(pixel);
    }

    // The case ended the runner (or was ended): what it printed is all
    // there is.
    void end_case(StudentCase::End end, int status) {
        if (!in_case_ && next_ >= stop_) {
            return;  // all cases were over: it hung or died on its way out
        }
        if (!in_case_) {
            // It never began: the runner ended in its own set-up.
            in_case_ = true;
            case_ = StudentCase{};
            case_.before_it_began = true;
            // Normally asked for when the case begins, which never happened; finish needs it to
            // place the first missing call.
            expected_calls_ = expected_(next_);
        }
        case_.end = end;
        case_.status = status;
        finish(-1);
    }

    void finish(long printed_to) {
        if (!in_case_) {
            return;
        }
        // Every call made was right but some are missing: 2 made of 3 expected differ at index 2.
        // There is no call there, so values_there stays empty.
        if (!case_.first_difference && case_.calls.size() < expected_calls_.size()) {
            case_.first_difference = case_.calls.size();
        }
        case_.printed =
            process_.printed(static_cast<long>(printed_from_), printed_to, run_.most_printed);
        in_case_ = false;
        // done_ must get the index before it moves on. case_ is left moved-from here, and is
        // assigned afresh before the next case uses it.
        done_(next_, std::move(case_));
        ++next_;
    }

    const StudentRun& run_;
    std::size_t next_;
    std::size_t stop_;
    const std::function<std::span<const PlottedPixel>(std::size_t)>& expected_;
    const std::function<void(std::size_t, StudentCase&&)>& done_;
    RunnerProcess process_;
    RecordReader reader_;
    Clock::time_point deadline_;
    bool in_case_ = false;
    bool ended_by_limit_ = false;
    bool garbled_ = false;
    StudentCase case_;
    std::int64_t printed_from_ = 0;
    std::span<const PlottedPixel> expected_calls_;
};

}  // namespace

bool RunStudent(const StudentRun& run, int cases_descriptor, std::size_t count,
                const std::function<std::span<const PlottedPixel>(std::size_t)>& expected,
                const std::function<void(std::size_t, StudentCase&&)>& done, std::string& why) {
    std::size_t next = 0;
    // Each session that returns true has closed at least one case, so the loop ends. If case 3 of
    // 10 crashes, the next session starts at 4; with a count of 0 no runner is started.
    while (next < count) {
        Session session(run, next, count, expected, done);
        if (!session.go(cases_descriptor, why)) {
            return false;
        }
        next = session.next();
    }
    return true;
}

}  // namespace exercise
