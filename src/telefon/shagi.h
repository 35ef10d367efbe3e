#pragma once
// The connection steps and the reading of the phone's state. Each runs adb
// and blocks: call them from worker threads only.

#include "podrobnosti.h"
#include "razbor.h"
#include "rezultat.h"

#include <chrono>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace vorelan {

class Obnaruzhenie;

// The phone's state as last read.
struct Svedeniya {
    bool podklyuchen = false;
    std::string imya;
    std::string sposob;
    bool po_usb = false; // over USB, so it can be switched to Wi-Fi
    std::string versiya;
    int32_t batareya = 0; // -1 when the charge could not be read
    std::vector<StrokaObzora> podrobnosti; // the Overview's further rows; empty when unread
    std::vector<std::string> naydennye;
    std::string seriya; // the chosen phone, for later commands
    std::vector<Ustroystvo> ustroystva; // the whole device list
    // Serial numbers of the usable phones: a cable phone's serial, and
    // ro.serialno of network phones when more than one device is listed.
    std::vector<std::string> nomera;
    // Paired, but no connection port was found: the host to connect.
    std::string sopryazhen_bez_porta;
};

// A Telefon worker's outcome.
using Itog = Rezultat<Svedeniya>;

// Lists devices (and, with `iskat_cherez_adb`, the phones adb itself finds
// on the network), chooses the current phone and reads its model, system
// version and battery.
Itog uznat_telefon(bool iskat_cherez_adb = true);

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
// How long a freshly paired phone is given to show its connection service.
inline constexpr std::chrono::seconds SROK_PORTA{15};
// Pairs, then connects the phone through the connection service it
// publishes on the same host (found by `poisk`, when there is one), then
// reads the state. With no service found the outcome says which host
// still needs its port.
Itog sopryach_i_podklyuchit(const std::string &adres, const std::string &kod,
                            const std::shared_ptr<Obnaruzhenie> &poisk,
                            std::chrono::milliseconds srok = SROK_PORTA);
// Switches the first usable cable phone to adb over TCP and connects to it.
Gotovo wifi_po_kabelyu();
// Disconnects a network serial; a cable or empty serial needs nothing.
Gotovo otklyuchit_po_serii(const std::string &seriya);

} // namespace vorelan
