#pragma once
// The user's choices kept from one run to the next: window geometry, the
// section, frame size and bit rate. Read from key/value texts as the
// settings file holds them; anything missing, malformed or out of range
// falls back to its default, so a damaged file never stops a start.

#include <map>
#include <string>
#include <vector>

namespace vorelan {

struct Pryamougolnik {
    int x = 0;
    int y = 0;
    int shirina = 0;
    int vysota = 0;
};

struct Vybor {
    bool est_polozhenie = false; // x and y were kept and lie on a screen
    int okno_x = 0;
    int okno_y = 0;
    int okno_shirina = 1120;
    int okno_vysota = 740;
    bool okno_razvernuto = false;
    int razdel = 3;
    int razmer = 1920;
    int bitreyt = 8;
};

// Keys of the settings file.
inline constexpr const char *KLYUCH_X = "okno/x";
inline constexpr const char *KLYUCH_Y = "okno/y";
inline constexpr const char *KLYUCH_SHIRINA = "okno/shirina";
inline constexpr const char *KLYUCH_VYSOTA = "okno/vysota";
inline constexpr const char *KLYUCH_RAZVERNUTO = "okno/razvernuto";
inline constexpr const char *KLYUCH_RAZDEL = "razdel";
inline constexpr const char *KLYUCH_RAZMER = "ekran/razmer";
inline constexpr const char *KLYUCH_BITREYT = "ekran/bitreyt";

// `ekrany` are the screens' available areas: a kept position is used only
// when the window's title bar corner would land on one of them.
Vybor razobrat_vybor(const std::map<std::string, std::string> &zapisi,
                     const std::vector<Pryamougolnik> &ekrany);

// The texts to store for `v` (the position only when it is known).
std::map<std::string, std::string> zapisi_vybora(const Vybor &v);

} // namespace vorelan
