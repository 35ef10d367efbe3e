#pragma once
// Runs a long adb transfer (push, pull): no time-out, progress watched by the
// caller while it runs, and cancellable from another thread.

#include "fd.h"
#include "rezultat.h"

#include <atomic>
#include <chrono>
#include <functional>
#include <string>
#include <sys/types.h>
#include <vector>

namespace vorelan {

// A cancel request shared by the thread that asks and the worker that runs
// the transfer. The descriptor becomes readable once cancelled, so a worker
// waiting in poll() wakes at once.
class Otmena {
public:
    Otmena();
    Otmena(const Otmena &) = delete;
    Otmena &operator=(const Otmena &) = delete;

    void otmenit(); // any thread, any number of times
    bool otmeneno() const { return otmeneno_.load(std::memory_order_acquire); }
    int fd() const { return sobytie_.get(); }

private:
    std::atomic<bool> otmeneno_{false};
    Fd sobytie_;
};

struct IshodPeredachi {
    // The command's outcome in the words of vypolnit_adb; empty and
    // meaningless when `otmeneno`.
    Rezultat<std::string> itog = std::string();
    // The child was ended because of the cancel request.
    bool otmeneno = false;
};

// Runs `adb` with the arguments until it ends. `nablyudat(pid)` is called on
// this thread about every `shag` while the child runs (the child is not yet
// collected, so its pid and /proc entry stay valid). When `otmena` is
// cancelled the child gets SIGTERM and the run ends as cancelled.
IshodPeredachi vypolnit_peredachu(const std::vector<std::string> &argumenty, const Otmena &otmena,
                                  std::chrono::milliseconds shag, const std::function<void(pid_t)> &nablyudat);

} // namespace vorelan
