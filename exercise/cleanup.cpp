/*
 * Removes registered paths and kills the runner's process group when SIGINT, SIGTERM or SIGHUP
 * ends the program. RemovedOnSignal objects and KilledOnSignal record what to clean in fixed
 * global slots and an atomic, which OnSignal reads without allocating or locking.
 */
#include "cleanup.hpp"

#include <unistd.h>

#include <array>
#include <atomic>
#include <climits>
#include <csignal>
#include <cstring>

namespace exercise {
namespace {

constexpr int Slots = 16;

struct Slot {
    std::atomic<bool> used{false};
    std::array<char, PATH_MAX> path{};
};

// NOLINTBEGIN(cppcoreguidelines-avoid-non-const-global-variables): what the handler reads
std::array<Slot, Slots> slots;
std::atomic<pid_t> runner_group{0};
// NOLINTEND(cppcoreguidelines-avoid-non-const-global-variables)

void OnSignal(int signal) {
    // Zero means no group is set; kill with 0 would hit the caller's own group.
    if (const pid_t group = runner_group.load(); group > 0) {
        ::kill(-group, SIGKILL);
    }
    // Last slot first: a directory registered before its files is empty by the time rmdir reaches
    // it.
    for (int i = Slots - 1; i >= 0; --i) {
        auto& slot = slots[static_cast<std::size_t>(i)];
        if (slot.used.load()) {
            if (::unlink(slot.path.data()) != 0) {
                ::rmdir(slot.path.data());
            }
        }
    }
    // With the default action restored, the raised signal ends the process as that signal would.
    std::signal(signal, SIG_DFL);
    std::raise(signal);
}

}  // namespace

void CleanUpOnSignals() {
    static const bool installed = [] {
        for (const int signal : {SIGINT, SIGTERM, SIGHUP}) {
            struct sigaction action {};
            action.sa_handler = OnSignal;
            sigemptyset(&action.sa_mask);
            ::sigaction(signal, &action, nullptr);
        }
        return true;
    }();
    static_cast<void>(installed);
}

RemovedOnSignal::RemovedOnSignal(const std::string& path) {
    if (path.size() >= PATH_MAX) {
        return;
    }
    // Filled while unused, then published: the handler never sees half a path.
    for (int i = 0; i < Slots; ++i) {
        auto& slot = slots[static_cast<std::size_t>(i)];
        if (!slot.used.load()) {
            std::memcpy(slot.path.data(), path.c_str(), path.size() + 1);
            slot.used.store(true);
            slot_ = i;
            return;
        }
    }
}

// Only frees the slot; the path itself stays on disk.
RemovedOnSignal::~RemovedOnSignal() {
    if (slot_ >= 0) {
        slots[static_cast<std::size_t>(slot_)].used.store(false);
    }
}

void KilledOnSignal(pid_t group) {
    runner_group.store(group);
}

}  // namespace exercise
