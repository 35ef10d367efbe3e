#pragma once
// The shared pieces of threads that serve an object: a thread that waits for
// work or for its owner's stop, and a lock that marks its value abandoned
// when a holder leaves through an exception. A stop from outside that must
// also reach sockets is Ostanovka's (ostanovka.h); starting a thread with the
// failure as a value is zapusk_potoka.h's.

#include "rezultat.h"

#include <chrono>
#include <condition_variable>
#include <exception>
#include <functional>
#include <mutex>
#include <stop_token>
#include <thread>
#include <utility>

namespace vorelan {

// A thread of an object's own that sleeps until there is work or the object
// stops it. The object keeps its state under `zamok()`, tells of new work with
// `razbudit()`, and the thread waits with `zhdat`. The destructor (or
// `ostanovit`) asks the thread to stop, which wakes every wait, and joins it.
// A thread that ends its owner is let go instead of waiting for itself.
class Rabotnik {
public:
    Rabotnik() = default;
    ~Rabotnik() { ostanovit(); }
    Rabotnik(const Rabotnik &) = delete;
    Rabotnik &operator=(const Rabotnik &) = delete;

    // Starts `telo(stop)` on a new thread; the system's text when none could
    // be started. Once only.
    Gotovo zapustit(std::function<void(std::stop_token)> telo);
    bool zapushchen() const { return potok_.joinable(); }

    std::mutex &zamok() { return m_; }
    void razbudit() { cv_.notify_all(); }

    // Waits under `l` (a lock of zamok()) until `gotovo()` holds or the stop
    // was asked; returns `gotovo()`.
    template <class Gotovo_>
    bool zhdat(std::unique_lock<std::mutex> &l, std::stop_token stop, Gotovo_ gotovo)
    {
        return cv_.wait(l, stop, std::move(gotovo));
    }
    template <class Gotovo_>
    bool zhdat_do(std::unique_lock<std::mutex> &l, std::stop_token stop, std::chrono::steady_clock::time_point kogda,
                  Gotovo_ gotovo)
    {
        return cv_.wait_until(l, stop, kogda, std::move(gotovo));
    }

    // Asks the stop and joins; nothing when no thread runs.
    void ostanovit();
    // Joins without asking the stop: the thread ends by itself.
    void dozhdatsya();

private:
    std::mutex m_;
    std::condition_variable_any cv_;
    std::jthread potok_; // last: ends before what it uses
};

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

} // namespace vorelan
