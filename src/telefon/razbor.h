#pragma once
// Readers of what adb prints about phones, and the labels shown for a phone.
// Pure functions over UTF-8 text.

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace vorelan {

// One line of the device list.
struct Ustroystvo {
    std::string seriya;   // USB serial, or host:port for a network connection
    bool po_wifi = false; // the serial has a colon
    bool gotovo = false;  // the state word is exactly "device"
    bool operator==(const Ustroystvo &) const = default;
};

// Lines cut at LF; a CR before the LF goes with it; a final line without LF
// counts, an empty rest after the last LF does not.
std::vector<std::string_view> stroki(std::string_view tekst);

// Pieces between runs of Unicode white space.
std::vector<std::string_view> slova(std::string_view tekst);

// Output of "devices": the first line is a header.
std::vector<Ustroystvo> spisok_ustroystv(std::string_view vyvod);

// Output of "mdns services": host:port of each phone offering a wireless
// debugging connection, duplicates kept.
std::vector<std::string> naydennye_v_seti(std::string_view vyvod);

// A usable network phone first, then any usable phone; earlier lines win.
std::optional<Ustroystvo> vybrat_telefon(const std::vector<Ustroystvo> &ustroystva);

// The word after the first "src" in a routing table, if there is one.
std::optional<std::string> adres_iz_marshrutov(std::string_view vyvod);

// A decimal 32-bit integer: optional sign, digits, nothing else.
std::optional<int32_t> celoe_32(std::string_view tekst);

// Charge from "dumpsys battery": the first trimmed line starting with
// "level:" whose rest reads as an integer; -1 when there is none.
int32_t uroven_batarei(std::string_view vyvod);

// Labels of the phone card and the overview.
std::string metka_imeni(const std::string &model, const std::string &seriya);
std::string metka_sposoba(const Ustroystvo &telefon);
std::string metka_obolochki(std::string_view emui); // EmotionUI_x -> "EMUI x"
std::string metka_versii(const std::string &obolochka, const std::string &android);

} // namespace vorelan
