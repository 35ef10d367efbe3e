#pragma once
// The one way a worker thread is stopped from outside: a flag that only goes
// from false to true, the sockets the thread blocks on (shut down at the
// stop, so blocked receives and accepts return at once) and its timed waits
// (woken at the stop). Every worker that blocks on sockets, processes or
// timed pauses uses it: mirroring, pairing, adb transfers, thumbnails and the
// device watch. A thread that only waits for work is a Rabotnik (potoki.h).

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <mutex>
#include <set>

namespace vorelan {

class Ostanovka {
public:
    bool ostanovleno() const { return flag_.load(); }

    // Lists the socket for the stop. False when the stop already came: the
    // caller must not block on it then.
    bool zaregistrirovat(int fd);
    void snyat(int fd);

    // Sleeps for the time given or until the stop; true when stopped.
    bool zhdat(std::chrono::steady_clock::duration srok);

    // Sets the flag, shuts every listed socket down (both directions,
    // failures ignored) and wakes every wait. A second call does nothing new.
    void ostanovit();

private:
    std::atomic<bool> flag_{false};
    std::mutex m_;
    std::condition_variable cv_;
    std::set<int> fds_;
};

} // namespace vorelan
