#pragma once
// The one place a recording's file is finished: the pre-roll it still owes,
// then the trailer. Recordings handed over are finished one after another on
// a thread of their own, so neither the GUI thread nor a streaming thread
// waits for the disk.

#include "potoki.h"
#include "rezultat.h"
#include "slot_zapisi.h"

#include <deque>
#include <functional>
#include <memory>
#include <stop_token>
#include <string>

namespace vorelan {

class ZavershenieZapisey {
public:
    using Itog = std::function<void(Gotovo)>;

    ZavershenieZapisey() = default;
    ~ZavershenieZapisey(); // finishes what was handed over, then ends its thread
    ZavershenieZapisey(const ZavershenieZapisey &) = delete;
    ZavershenieZapisey &operator=(const ZavershenieZapisey &) = delete;

    // Finishes `zapis` after everything handed over before it, then calls
    // `itog` (if set) with the result, on the finisher's thread. Without a
    // recording, `itog` hears success in the same order. With nothing
    // pending it is called at once, and where no thread can be started the
    // file is finished here.
    void zavershit(std::unique_ptr<OtkrytayaZapis> zapis, Itog itog);
    // Returns once everything handed over is finished and reported.
    void dozhdatsya();

private:
    struct Zadanie {
        std::unique_ptr<OtkrytayaZapis> zapis;
        Itog itog;
    };
    static void vypolnit(Zadanie zadanie);
    // Once stopped, ends when nothing waits any more.
    void rabotat(std::stop_token stop);

    std::deque<Zadanie> ochered_;
    bool vypolnyaetsya_ = false;
    Rabotnik rabotnik_; // last: its thread ends before the rest goes
};

// The user's line on a finished recording: saved in `papka` (as shown), or why not.
std::string tekst_zaversheniya(const Gotovo &itog, const std::string &papka);

} // namespace vorelan
