#pragma once
// The phone's vital facts for the Overview: one shell command prints them
// all in marked sections, a plain reader takes them apart, and a formatter
// turns them into the page's rows.

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace vorelan {

// The phone side runs this as one "adb shell" command. Each section opens
// with a line "@@name"; "@@konec" closes the output, so that a phone
// without one of the tools (no wlan0, no "wm") still answers in full.
extern const char *const KOMANDA_PODROBNOSTEY;

struct Podrobnosti {
    std::string proizvoditel;
    std::string model;
    std::string android;
    std::string obnovlenie_bezopasnosti; // "2024-05-05"
    std::optional<std::uint64_t> hranilishche_vsego, hranilishche_zanyato; // bytes, of /data
    std::optional<std::uint64_t> pamyat_vsego, pamyat_dostupno;           // bytes
    int shirina = 0, vysota = 0, plotnost = 0;                              // physical
    std::string adres_wifi;
    std::optional<int> status;       // BatteryManager.BATTERY_STATUS_*
    std::optional<int> zdorovie;     // BatteryManager.BATTERY_HEALTH_*
    std::optional<int> temperatura;  // tenths of a degree Celsius
    bool operator==(const Podrobnosti &) const = default;
};

// Whatever the sections hold; a fact that is missing or unreadable stays
// empty. Text outside any section is ignored.
Podrobnosti razobrat_podrobnosti(std::string_view vyvod);

// One row of the Overview.
struct StrokaObzora {
    std::string nazvanie;
    std::string znachenie;
    bool operator==(const StrokaObzora &) const = default;
};

// The rows for the facts that are known, in the page's order: maker and
// model, Android and its security patch, storage, memory, screen, Wi-Fi
// address, the battery's state.
std::vector<StrokaObzora> stroki_obzora(const Podrobnosti &p);

} // namespace vorelan
