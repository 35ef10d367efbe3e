#include "vybor.h"

#include <algorithm>
#include <charconv>
#include <optional>

namespace vorelan {

namespace {

// The whole text as a decimal integer, or nothing.
std::optional<int> chislo(const std::map<std::string, std::string> &zapisi, const char *klyuch)
{
    const auto it = zapisi.find(klyuch);
    if (it == zapisi.end())
        return std::nullopt;
    const std::string &t = it->second;
    int v = 0;
    const auto [konec, oshibka] = std::from_chars(t.data(), t.data() + t.size(), v);
    if (oshibka != std::errc() || konec != t.data() + t.size() || t.empty())
        return std::nullopt;
    return v;
}

int odno_iz(std::optional<int> v, std::initializer_list<int> dopustimye, int umolchanie)
{
    return v && std::find(dopustimye.begin(), dopustimye.end(), *v) != dopustimye.end() ? *v : umolchanie;
}

int v_predelah(std::optional<int> v, int ot, int do_, int umolchanie)
{
    return v && *v >= ot && *v <= do_ ? *v : umolchanie;
}

} // namespace

Vybor razobrat_vybor(const std::map<std::string, std::string> &zapisi,
                     const std::vector<Pryamougolnik> &ekrany)
{
    Vybor v;
    // The window's minimum is 720 by 480; nothing sensible is wider than 16384.
    v.okno_shirina = v_predelah(chislo(zapisi, KLYUCH_SHIRINA), 720, 16384, v.okno_shirina);
    v.okno_vysota = v_predelah(chislo(zapisi, KLYUCH_VYSOTA), 480, 16384, v.okno_vysota);
    v.okno_razvernuto = odno_iz(chislo(zapisi, KLYUCH_RAZVERNUTO), {0, 1}, 0) == 1;
    v.razdel = v_predelah(chislo(zapisi, KLYUCH_RAZDEL), 0, 3, v.razdel);
    // The entries of the Screen page's two lists.
    v.razmer = odno_iz(chislo(zapisi, KLYUCH_RAZMER), {1920, 0, 1280}, v.razmer);
    v.bitreyt = odno_iz(chislo(zapisi, KLYUCH_BITREYT), {8, 16, 4}, v.bitreyt);

    const auto x = chislo(zapisi, KLYUCH_X);
    const auto y = chislo(zapisi, KLYUCH_Y);
    // A screen that was unplugged since must not leave the window out of reach.
    if (x && y) {
        for (const Pryamougolnik &e : ekrany) {
            if (*x >= e.x && *x < e.x + e.shirina && *y >= e.y && *y < e.y + e.vysota) {
                v.est_polozhenie = true;
                v.okno_x = *x;
                v.okno_y = *y;
                break;
            }
        }
    }
    return v;
}

std::map<std::string, std::string> zapisi_vybora(const Vybor &v)
{
    std::map<std::string, std::string> z{
        {KLYUCH_SHIRINA, std::to_string(v.okno_shirina)},
        {KLYUCH_VYSOTA, std::to_string(v.okno_vysota)},
        {KLYUCH_RAZVERNUTO, v.okno_razvernuto ? "1" : "0"},
        {KLYUCH_RAZDEL, std::to_string(v.razdel)},
        {KLYUCH_RAZMER, std::to_string(v.razmer)},
        {KLYUCH_BITREYT, std::to_string(v.bitreyt)},
    };
    if (v.est_polozhenie) {
        z[KLYUCH_X] = std::to_string(v.okno_x);
        z[KLYUCH_Y] = std::to_string(v.okno_y);
    }
    return z;
}

} // namespace vorelan
