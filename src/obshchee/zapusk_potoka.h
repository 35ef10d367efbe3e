#pragma once
// Starting a thread, with the failure as a value: std::thread throws when the
// system has no thread to give, and no exception leaves a module.

#include "perevod.h"
#include "rezultat.h"
#include "tekst.h"

#include <QCoreApplication>

#include <system_error>
#include <thread>
#include <utility>

namespace vorelan {

// `rabota` on a new thread (a std::thread, or a std::jthread that hands it
// its stop token), or the system's text of why none started (then `rabota`
// has been destroyed without running).
template <class Potok = std::thread, class Rabota>
Rezultat<Potok> zapustit_potok(Rabota &&rabota)
{
    try {
        return Potok(std::forward<Rabota>(rabota));
    } catch (const std::system_error &e) {
        return oshibka(zapolnit(QCoreApplication::translate("obshchee", "не удалось запустить поток: %1"),
                                sistemnaya_oshibka(e.code().value())));
    }
}

// The same for a thread that nobody joins.
template <class Rabota>
Gotovo zapustit_otdelno(Rabota &&rabota)
{
    auto potok = zapustit_potok(std::forward<Rabota>(rabota));
    if (!potok)
        return oshibka(potok.oshibka());
    potok->detach();
    return gotovo();
}

} // namespace vorelan
