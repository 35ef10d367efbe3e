#pragma once
// The control channel of a broadcast: touches, keys and text from the screen
// item to the phone through the tools its shell gives (`uinput`, `input`).
//
// A thread of its own asks the phone once what it has, starts the long-lived
// `adb shell -T` processes and writes to them; the GUI thread only queues. A
// move replaces a move still waiting, and while a contact is down at most one
// move goes per frame; the queue is bounded. A control process that ends is
// started again, with a growing pause, when something is next to be sent; a
// contact that was down on it is gone with it.

#include "otobrazhenie.h"
#include "rezultat.h"

#include <chrono>
#include <functional>
#include <memory>
#include <string>
#include <string_view>

namespace vorelan {

class KanalUpravleniya {
public:
    struct Parametry {
        std::string seriya; // the broadcast's phone ("-s"); empty: adb's own choice
        std::chrono::nanoseconds kadr{16'666'667}; // the time of one shown frame
    };
    struct Otchety {
        // Control works now (true), or does not, with a Russian reason.
        // Called on the channel's thread, on every change.
        std::function<void(bool rabotaet, std::string prichina)> sostoyanie;
        // Bytes just written to a control process; on the channel's thread.
        std::function<void(std::string_view bayty)> zapisano;
    };

    // Starts the channel's thread; the failure is the system's text.
    static Rezultat<std::unique_ptr<KanalUpravleniya>> zapustit(Parametry parametry, Otchety otchety);
    // Lifts a contact that is down and ends the control processes, on the
    // channel's thread; waits for nothing.
    ~KanalUpravleniya();
    KanalUpravleniya(const KanalUpravleniya &) = delete;
    KanalUpravleniya &operator=(const KanalUpravleniya &) = delete;

    // Points are shares of the picture (otobrazhenie.h). None of these blocks.
    void nazhat(Tochka t);
    void dvinut(Tochka t);
    void otpustit(Tochka t);
    // Lifts the contact where it is, if one is down.
    void otpustit_vse();
    // A short scroll gesture from `t`, the finger moved by (dx, dy) shares.
    void prokrutit(Tochka t, double dx, double dy);
    void klavisha(int kod_android);
    // Printable ASCII (komandy.h); typed as it is.
    void tekst(std::string tekst);
    // The display may have turned: its rotation is read again.
    void perechitat_povorot();

    struct Obshchee;

private:
    explicit KanalUpravleniya(std::shared_ptr<Obshchee> o);
    std::shared_ptr<Obshchee> o_;
};

} // namespace vorelan
