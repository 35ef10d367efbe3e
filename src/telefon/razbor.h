#pragma once
// Readers of what adb prints about phones, and the labels shown for a phone.
// Pure functions over UTF-8 text.

#include <chrono>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace vorelan {

// One line of the device list.
struct Ustroystvo {
    std::string seriya;   // USB serial, host:port, or a network service name
    bool po_wifi = false; // setevaya_seriya
    bool gotovo = false;  // the state word is exactly "device"
    std::string sostoyanie; // "device", "unauthorized", "no permissions" ...
    bool operator==(const Ustroystvo &) const = default;
};

// A network connection: host:port, or the service name under which adb
// connects a phone it found on the network by itself
// ("adb-R58M-Xy1z._adb-tls-connect._tcp").
bool setevaya_seriya(std::string_view seriya);

// Output of "devices": the first line is a header.
std::vector<Ustroystvo> spisok_ustroystv(std::string_view vyvod);
// The same lines without a header, as one track-devices message holds them.
std::vector<Ustroystvo> ustroystva_bez_zagolovka(std::string_view spisok);

// Complete messages at the front of a track-devices stream, each four hex
// digits giving the length and then that many bytes of device list, and
// how many bytes they took. nullopt when the stream is not in that form.
struct Soobshcheniya {
    std::vector<std::string> spiski;
    size_t dlina = 0;
};
std::optional<Soobshcheniya> soobshcheniya_slezheniya(std::string_view potok);

// Whether a fresh device list calls for reading the phone state again: the
// chosen phone is no longer listed as usable, or, with none chosen, one is.
bool nuzhno_perechitat(const std::string &vybrannaya, const std::vector<Ustroystvo> &spisok);

// Pause before reconnection attempt n (from 0): 1, 2, 4 ... seconds, at
// most 30. Attempts go on until the pauses add up to SROK_PEREPODKLYUCHENIYA.
std::chrono::seconds pauza_perepodklyucheniya(int popytka);
inline constexpr std::chrono::seconds SROK_PEREPODKLYUCHENIYA{600};

// Output of "mdns services": host:port of each phone offering a wireless
// debugging connection, duplicates kept.
std::vector<std::string> naydennye_v_seti(std::string_view vyvod);

// A usable network phone first, then any usable phone; earlier lines win.
std::optional<Ustroystvo> vybrat_telefon(const std::vector<Ustroystvo> &ustroystva);

// The word after the first "src" in a routing table, if there is one.
std::optional<std::string> adres_iz_marshrutov(std::string_view vyvod);

// Charge from "dumpsys battery": the first trimmed line starting with
// "level:" whose rest reads as an integer; -1 when there is none.
int32_t uroven_batarei(std::string_view vyvod);

// What the connection page says of a phone adb lists but cannot use yet
// (unauthorized, offline, ...): a short hint of what to do.
std::string podskazka_sostoyaniya(const Ustroystvo &u);
// Every listed device that is not usable, unless the same phone (by serial
// number) is usable another way.
std::vector<Ustroystvo> nedostupnye(const std::vector<Ustroystvo> &ustroystva, const std::vector<std::string> &nomera);

// Labels of the phone card and the overview.
std::string metka_imeni(const std::string &model, const std::string &seriya);
std::string metka_sposoba(const Ustroystvo &telefon);
std::string metka_obolochki(std::string_view emui); // EmotionUI_x -> "EMUI x"
std::string metka_versii(const std::string &obolochka, const std::string &android);

} // namespace vorelan
