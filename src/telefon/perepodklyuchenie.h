#pragma once
// Bringing a network phone back after it left without being disconnected.

#include "ostanovka.h"

#include <chrono>
#include <functional>
#include <memory>
#include <string>

namespace vorelan {

// The pauses between attempts, and the way to stop them. Tests put a clock
// of their own in its place.
class Ozhidanie {
public:
    virtual ~Ozhidanie() = default;
    // Sleeps `skolko` unless stopped before or meanwhile; false when stopped.
    virtual bool spat(std::chrono::seconds skolko) = 0;
    virtual void ostanovit() = 0;
    virtual bool ostanovleno() = 0;
};

// Real time, woken at once by ostanovit.
class RealnoeOzhidanie : public Ozhidanie {
public:
    bool spat(std::chrono::seconds skolko) override;
    void ostanovit() override;
    bool ostanovleno() override;

private:
    Ostanovka ostanovka_;
};

// Runs "connect" to `adres` after each pause of pauza_perepodklyucheniya
// until the pauses add up to SROK_PEREPODKLYUCHENIYA or the waiting is
// stopped. `udalos` is called after every attempt adb accepted: the caller
// reads the phone state and stops the waiting once the phone is back.
// Blocks: call on a worker thread.
void perepodklyuchat(const std::string &adres, Ozhidanie &ozhidanie, const std::function<void()> &udalos);

} // namespace vorelan
