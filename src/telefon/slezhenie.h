#pragma once
// The live watch of adb's device list: a long-lived "adb track-devices"
// child read on a thread of its own.

#include "ostanovka.h"
#include "razbor.h"

#include <chrono>
#include <functional>
#include <thread>
#include <vector>

namespace vorelan {

class Slezhenie {
public:
    // Called on the watch thread with every list adb reports, the first one
    // right after each start of the child.
    using Priemnik = std::function<void(std::vector<Ustroystvo>)>;

    explicit Slezhenie(Priemnik priemnik);
    // Ends the child and waits for the thread.
    ~Slezhenie();
    Slezhenie(const Slezhenie &) = delete;
    Slezhenie &operator=(const Slezhenie &) = delete;

    // Pause before starting the child again: 1 s after a child that
    // reported something, doubling up to 30 s while it keeps failing.
    static constexpr std::chrono::seconds PAUZA{1};
    static constexpr std::chrono::seconds PAUZA_MAKS{30};

private:
    void rabota();
    // Reads one child until it ends, its stream breaks or the watch stops
    // (the stop shuts the socket down).
    // True when it reported at least one list.
    bool chitat(int vyvod);
    bool spat(std::chrono::seconds skolko);

    Priemnik priemnik_;
    Ostanovka ostanovka_;
    std::thread potok_;
};

} // namespace vorelan
