#pragma once
// What the threads of one broadcast share: the stop (its flag, and the
// sockets it shuts down to wake blocked reads) and the recorder slot.

#include "ostanovka.h"
#include "slot_zapisi.h"

#include <chrono>
#include <cstdint>
#include <exception>
#include <memory>
#include <mutex>
#include <utility>
#include <vector>

namespace vorelan {

// A mutex around a value. A holder that leaves through an exception marks it
// abandoned: the value may be half-changed, so later holders must not use it.
template <class T>
class ZamokSPometkoy {
public:
    class Dostup {
    public:
        explicit Dostup(ZamokSPometkoy &z)
            : z_(&z), zamok_(z.m_), isklyucheniy_(std::uncaught_exceptions())
        {
        }
        Dostup(Dostup &&o) noexcept
            : z_(std::exchange(o.z_, nullptr)), zamok_(std::move(o.zamok_)),
              isklyucheniy_(o.isklyucheniy_)
        {
        }
        Dostup &operator=(Dostup &&) = delete;
        ~Dostup()
        {
            if (z_ && zamok_.owns_lock() && std::uncaught_exceptions() > isklyucheniy_)
                z_->broshen_ = true;
        }

        bool broshen() const { return z_->broshen_; }
        T &operator*() const { return z_->znachenie_; }
        T *operator->() const { return &z_->znachenie_; }

    private:
        ZamokSPometkoy *z_;
        std::unique_lock<std::mutex> zamok_;
        int isklyucheniy_;
    };

    Dostup vzyat() { return Dostup(*this); }

private:
    std::mutex m_;
    bool broshen_ = false;
    T znachenie_{};
};

class Translyaciya {
public:
    using DostupKZapisi = ZamokSPometkoy<SlotZapisi>::Dostup;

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

    DostupKZapisi zapis() { return zapis_.vzyat(); }

    // Waits until no broadcast's shared state is left anywhere, that is
    // until every stream thread has ended (tunnel removed, file closed), or
    // until the time is up. True when none is left.
    static bool dozhdatsya_vsekh(std::chrono::milliseconds srok);

private:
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
};

} // namespace vorelan
