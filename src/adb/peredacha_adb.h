#pragma once
// Runs a long adb transfer (push, pull): no time-out, progress watched by the
// caller while it runs, and cancellable from another thread.

#include "ostanovka.h"
#include "rezultat.h"

#include <chrono>
#include <functional>
#include <string>
#include <sys/types.h>
#include <vector>

namespace vorelan {

struct IshodPeredachi {
    // The command's outcome in the words of vypolnit_adb; empty and
    // meaningless when `otmeneno`.
    Rezultat<std::string> itog = std::string();
    // The child was ended because of the stop.
    bool otmeneno = false;
    // On failure, adb's words as printed: its error output, else its
    // standard output; empty when it could not be started.
    std::string slova;
    // On success, the standard output byte for byte (the outcome above has
    // it as valid UTF-8 text).
    std::string bayty;
};

// Runs `adb` with the arguments until it ends. `nablyudat(pid)` is called on
// this thread about every `shag` while the child runs (the child is not yet
// collected, so its pid and /proc entry stay valid). When `ostanovka` is
// stopped the child gets SIGTERM at once and the run ends as cancelled.
IshodPeredachi vypolnit_peredachu(const std::vector<std::string> &argumenty, Ostanovka &ostanovka,
                                  std::chrono::milliseconds shag, const std::function<void(pid_t)> &nablyudat);

} // namespace vorelan
