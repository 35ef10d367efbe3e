#pragma once
// The live list of phones' network services, kept by the system's mDNS
// service (Avahi) on a thread of its own.

#include "rezultat.h"
#include "servisy.h"

#include <chrono>
#include <condition_variable>
#include <functional>
#include <memory>
#include <mutex>
#include <optional>
#include <vector>

namespace vorelan {

class Obnaruzhenie {
public:
    // Called on Avahi's thread after every change: the resolved services,
    // and whether the daemon answers (false while it is away; the list is
    // empty then).
    using Priemnik = std::function<void(std::vector<Servis>, bool rabotaet)>;

    // Connects to the daemon over the system bus and browses the three
    // service types. An error when there is no system bus or no client can
    // be made; a daemon that is not running yet is waited for.
    static Rezultat<std::shared_ptr<Obnaruzhenie>> zapustit(Priemnik priemnik);
    // Stops Avahi's thread; waiters return at once.
    ~Obnaruzhenie();
    Obnaruzhenie(const Obnaruzhenie &) = delete;
    Obnaruzhenie &operator=(const Obnaruzhenie &) = delete;

    std::vector<Servis> spisok() const;
    bool rabotaet() const;

    // Waits until `iskat` finds a service in the list, for at most `srok`.
    using Poisk = std::function<std::optional<Servis>(const std::vector<Servis> &)>;
    std::optional<Servis> dozhdatsya(const Poisk &iskat, std::chrono::milliseconds srok);

    struct Vnutri; // Avahi's objects

private:
    Obnaruzhenie() = default;
    friend struct Vnutri;
    void soobshchit(std::vector<Servis> spisok, bool rabotaet);

    Priemnik priemnik_;
    mutable std::mutex m_;
    std::condition_variable cv_;
    std::vector<Servis> spisok_;
    bool rabotaet_ = false;
    bool konec_ = false;
    std::unique_ptr<Vnutri> vnutri_;
};

} // namespace vorelan
