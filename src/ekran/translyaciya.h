#pragma once
// What the threads of one broadcast share: the sockets (so that a stop can
// wake blocked reads), the stop flag and the recorder slot.

#include "slot_zapisi.h"

#include <atomic>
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
    using DostupKSoketam = ZamokSPometkoy<std::vector<int>>::Dostup;

    Translyaciya();
    ~Translyaciya(); // closes the kept socket copies; an open recording is dropped without trailer
    Translyaciya(const Translyaciya &) = delete;
    Translyaciya &operator=(const Translyaciya &) = delete;

    // Sets the stop flag and shuts every registered socket down, so that
    // blocked receives on any thread return at once. The sockets stay open.
    void prervat();
    // Keeps a close-on-exec copy of the socket for prervat.
    void zapomnit_soket(int fd);
    bool ostanovlena() const { return ostanovlena_.load(); }

    DostupKZapisi zapis() { return zapis_.vzyat(); }
    DostupKSoketam sokety() { return sokety_.vzyat(); }

private:
    ZamokSPometkoy<std::vector<int>> sokety_;
    ZamokSPometkoy<SlotZapisi> zapis_;
    std::atomic<bool> ostanovlena_{false};
};

} // namespace vorelan
