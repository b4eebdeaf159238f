#pragma once

// A check interrupted (Ctrl+C, a grading service's timeout, a hang-up)
// leaves nothing behind: its temporary files go and its runner ends with
// it. The signal handler only unlinks paths set aside beforehand and sends
// one kill, and then the check ends by the signal as it would have.

#include <sys/types.h>

#include <string>

namespace exercise {

// Handlers for SIGINT, SIGTERM and SIGHUP; once.
void CleanUpOnSignals();

// A file, or a directory once emptied, removed if a signal ends the check
// while the object lives. The most recent go first.
class RemovedOnSignal {
  public:
    explicit RemovedOnSignal(const std::string& path);
    RemovedOnSignal(const RemovedOnSignal&) = delete;
    RemovedOnSignal& operator=(const RemovedOnSignal&) = delete;
    RemovedOnSignal(RemovedOnSignal&&) = delete;
    RemovedOnSignal& operator=(RemovedOnSignal&&) = delete;
    ~RemovedOnSignal();

  private:
    int slot_ = -1;
};

// The process group a signal ends too; 0 for none.
void KilledOnSignal(pid_t group);

}  // namespace exercise
