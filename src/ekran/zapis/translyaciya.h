#pragma once
// What the threads of one broadcast share: the stop (its flag, and the
// sockets it shuts down to wake blocked reads), the recorder slot, and the
// finisher that every recording leaves the slot for.

#include "ostanovka.h"
#include "potoki.h"
#include "slot_zapisi.h"
#include "zavershenie.h"

#include <chrono>
#include <cstdint>
#include <exception>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <type_traits>
#include <utility>
#include <vector>

namespace vorelan {

class Translyaciya {
public:
    Translyaciya();
    ~Translyaciya(); // closes the kept socket copies; an open recording is dropped without trailer
    Translyaciya(const Translyaciya &) = delete;
    Translyaciya &operator=(const Translyaciya &) = delete;

    // Sets the stop flag, shuts every registered socket down and wakes the
    // waits between connection attempts, so that every blocked thread of
    // the broadcast returns at once. The sockets stay open.
    void prervat() { ostanovka_.ostanovit(); }
    // Keeps a close-on-exec copy of the socket for prervat. False when the
    // broadcast is already stopped: the copy is not kept and the caller
    // must not block on the socket.
    bool zapomnit_soket(int fd);
    bool ostanovlena() const { return ostanovka_.ostanovleno(); }
    Ostanovka &ostanovka() { return ostanovka_; }

    // Runs `f` on the recorder slot with its lock held, unless an earlier
    // holder left it half-changed. Returns what `f` returns, or nothing for
    // such a slot; a `f` without a result gives whether it ran.
    template <class F>
    auto s_zapisyu(F &&f)
    {
        auto dostup = zapis_.vzyat();
        using R = std::invoke_result_t<F &, SlotZapisi &>;
        if constexpr (std::is_void_v<R>) {
            if (dostup.broshen())
                return false;
            f(*dostup);
            return true;
        } else {
            if (dostup.broshen())
                return std::optional<R>();
            return std::optional<R>(f(*dostup));
        }
    }

    // A media packet into the slot. A failed write's recording goes to the
    // finisher, to be closed as far as it got; the error is returned.
    std::optional<std::string> zapisat_video(Paket &&paket);
    std::optional<std::string> zapisat_zvuk(Paket &&paket);
    // Takes the recording out of the slot and has the finisher close it;
    // `itog` hears the result (success without a recording) after every
    // recording handed over before.
    void zavershit_zapis(ZavershenieZapisey::Itog itog);
    // Returns once every recording handed over is finished.
    void dozhdatsya_zapisey() { zavershenie_.dozhdatsya(); }

    // Waits until no broadcast's shared state is left anywhere, that is
    // until every stream thread has ended (tunnel removed, file closed), or
    // until the time is up. True when none is left.
    static bool dozhdatsya_vsekh(std::chrono::milliseconds srok);

private:
    std::optional<std::string> zapisat(std::optional<SboyZapisi> (SlotZapisi::*kuda)(Paket &&), Paket &&paket);

    // Counts the live objects for dozhdatsya_vsekh. Declared first, so it
    // goes last: after the sockets and any recorder have been released.
    struct Uchet {
        Uchet();
        ~Uchet();
        Uchet(const Uchet &) = delete;
        Uchet &operator=(const Uchet &) = delete;
    } uchet_;
    Ostanovka ostanovka_;
    std::mutex kopii_m_;
    std::vector<int> kopii_;
    ZamokSPometkoy<SlotZapisi> zapis_;
    // Last, so it goes first: what it was handed is finished while the rest
    // is still there.
    ZavershenieZapisey zavershenie_;
};

} // namespace vorelan
