#include "vybor.h"

#include <algorithm>
#include <cctype>
#include <charconv>
#include <optional>

namespace vorelan {

namespace {

using Zapisi = std::map<std::string, std::string>;

// The whole text as a decimal integer, or nothing.
std::optional<int> chislo(const Zapisi &zapisi, const char *klyuch)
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

// A value that stands alone: taken when its rule allows it, else the default stays.
template <class T>
void prochitat(T &pole, const Zapisi &zapisi, const char *klyuch, const Pravilo &p)
{
    if (p.vid != Pravilo::Vid::Predely && p.vid != Pravilo::Vid::Varianty)
        return;
    const auto v = chislo(zapisi, klyuch);
    if (v && p.dopuskaet(*v))
        pole = static_cast<T>(*v);
}

template <class T>
void zapisat(Zapisi &z, const T &pole, const char *klyuch, const Pravilo &p, bool est_polozhenie)
{
    if (p.vid == Pravilo::Vid::Priznak || (p.vid == Pravilo::Vid::Polozhenie && !est_polozhenie))
        return;
    z[klyuch] = std::to_string(static_cast<int>(pole));
}

} // namespace

Vybor razobrat_vybor(const Zapisi &zapisi, const std::vector<Pryamougolnik> &ekrany)
{
    Vybor v;
#define VORELAN_PROCHITAT_(T, imya, Imya, nach, dostup, klyuch, pravilo) prochitat(v.imya, zapisi, klyuch, pravilo);
    VORELAN_VYBOR_POLYA(VORELAN_PROCHITAT_)
#undef VORELAN_PROCHITAT_

    const auto x = chislo(zapisi, klyuchi::okno_x);
    const auto y = chislo(zapisi, klyuchi::okno_y);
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

Zapisi zapisi_vybora(const Vybor &v)
{
    Zapisi z;
#define VORELAN_ZAPISAT_(T, imya, Imya, nach, dostup, klyuch, pravilo) \
    zapisat(z, v.imya, klyuch, pravilo, v.est_polozhenie);
    VORELAN_VYBOR_POLYA(VORELAN_ZAPISAT_)
#undef VORELAN_ZAPISAT_
    return z;
}

namespace {

// A language tag as translation files name it: lower case, "_" between parts.
std::string kak_v_fayle(std::string_view teg)
{
    std::string s(teg);
    for (char &c : s)
        c = c == '-' ? '_' : static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return s;
}

} // namespace

std::string yazyk_interfeysa(std::string_view vybrannyy, const std::vector<std::string> &sistemnye,
                             const std::vector<std::string> &perevody)
{
    const auto est = [&](const std::string &kod) {
        return kod == "ru" || std::find(perevody.begin(), perevody.end(), kod) != perevody.end();
    };
    if (const std::string v = kak_v_fayle(vybrannyy); !v.empty() && est(v))
        return v;
    // "en_latn_us", then "en_latn", then "en".
    for (const std::string &teg : sistemnye) {
        for (std::string t = kak_v_fayle(teg); !t.empty();) {
            if (est(t))
                return t;
            const size_t chast = t.rfind('_');
            if (chast == std::string::npos)
                break;
            t.resize(chast);
        }
    }
    return "ru";
}

} // namespace vorelan
