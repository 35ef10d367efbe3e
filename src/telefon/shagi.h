#pragma once
// The connection steps and the reading of the phone's state. Each runs adb
// and blocks: call them from worker threads only.

#include "rezultat.h"

#include <cstdint>
#include <string>
#include <vector>

namespace vorelan {

// The phone's state as last read.
struct Svedeniya {
    bool podklyuchen = false;
    std::string imya;
    std::string sposob;
    std::string versiya;
    int32_t batareya = 0; // -1 when the charge could not be read
    std::vector<std::string> naydennye;
    std::string seriya; // the chosen phone, for later commands
};

// A Telefon worker's outcome.
using Itog = Rezultat<Svedeniya>;

// Lists devices and network phones, chooses the current phone and reads
// its model, system version and battery.
Itog uznat_telefon();

// What the window shows of an outcome: texts longer than PREDEL_TEKSTA bytes
// are cut (at a character boundary, marked with "…") and at most
// PREDEL_NAYDENNYH addresses are kept, so that no output of adb, however
// large, can stall the window while it lays the texts out.
constexpr size_t PREDEL_TEKSTA = 4096;
constexpr size_t PREDEL_NAYDENNYH = 100;
std::string ukorotit(std::string tekst);
Itog dlya_pokaza(Itog itog);

Gotovo podklyuchit_po_adresu(const std::string &adres);
Gotovo sopryach_po_kodu(const std::string &adres, const std::string &kod);
// Switches the first usable cable phone to adb over TCP and connects to it.
Gotovo wifi_po_kabelyu();
// Disconnects a network serial; a cable or empty serial needs nothing.
Gotovo otklyuchit_po_serii(const std::string &seriya);

} // namespace vorelan
