/*
 * Works out where settings, cache, pictures, videos and downloads go. The functions that take an
 * Okruzhenie decide from its values alone, apart from the est callback, while
 * tekushchee_okruzhenie gathers those values from the process and the disk. The overloads without
 * arguments join the two and read the environment anew at each call. They return paths and create
 * no folders.
 */
#include "papki.h"

#include "fayly.h"
#include "tekst.h"

#include <cstdlib>
#include <sys/stat.h>

namespace vorelan {

namespace {

// An unset variable and one that is not valid UTF-8 both give nothing. The value is copied, since
// getenv's memory can change with the environment.
std::optional<std::string> peremennaya(const char *imya)
{
    const char *z = std::getenv(imya);
    if (!z || !verno_utf8(z))
        return std::nullopt;
    return std::string(z);
}

// Used on both sides of a comparison, so "/home/u/" and "/home/u" match; "/" itself becomes empty.
std::string bez_zavershayushchih_kosyh(std::string s)
{
    while (!s.empty() && s.back() == '/')
        s.pop_back();
    return s;
}

// An absolute value of a base-directory variable, or the fallback.
std::string absolyutnaya_ili(const std::optional<std::string> &znachenie, const std::string &inache)
{
    return znachenie && !znachenie->empty() && znachenie->front() == '/' ? *znachenie : inache;
}

// Adds a "/" unless dom ends with one; an empty dom gives a path from the root, such as
// "/.config".
std::string v_dome(const std::string &dom, const std::string &imya)
{
    return (dom.empty() || dom.back() != '/' ? dom + "/" : dom) + imya;
}

// The value of `klyuch` in the user-dirs file, as a folder.
std::optional<std::string> iz_user_dirs(const std::string &tekst, std::string_view klyuch, const std::string &dom)
{
    // The first line with the key and a usable value wins. A line whose value is relative or is
    // the home itself is passed over, and the search goes on.
    for (const std::string_view syraya : stroki(tekst)) {
        const std::string stroka = obrezat(syraya);
        const std::size_t ravno = stroka.find('=');
        if (ravno == std::string::npos || obrezat(stroka.substr(0, ravno)) != klyuch)
            continue;
        std::string znachenie = obrezat(stroka.substr(ravno + 1));
        while (!znachenie.empty() && znachenie.front() == '"')
            znachenie.erase(0, 1);
        while (!znachenie.empty() && znachenie.back() == '"')
            znachenie.pop_back();
        std::string kandidat;
        // The five characters of "$HOME" are replaced by dom: "$HOME/Films" with home "/home/u"
        // gives "/home/u/Films".
        if (nachinaetsya_s(znachenie, "$HOME"))
            kandidat = dom + znachenie.substr(5);
        else if (!znachenie.empty() && znachenie.front() == '/')
            kandidat = znachenie;
        else
            continue;
        // The home itself is what the file says for a kind it has no folder for.
        if (bez_zavershayushchih_kosyh(kandidat) == bez_zavershayushchih_kosyh(dom))
            continue;
        return kandidat;
    }
    return std::nullopt;
}

} // namespace

std::string osnova_konfiga(const Okruzhenie &o) { return absolyutnaya_ili(o.xdg_config_home, v_dome(o.dom, ".config")); }

std::string papka_nastroek(const Okruzhenie &o, const std::function<bool(const std::string &)> &est)
{
    const std::string novaya = osnova_konfiga(o) + "/vorelan";
    const std::string prezhnyaya = v_dome(o.dom, ".config/vorelan");
    // The folder under ~/.config is chosen only when it exists and the one under the configured
    // base does not. With XDG_CONFIG_HOME "/cfg" and neither present, the result is
    // "/cfg/vorelan". Equal paths need no look at the disk.
    if (novaya != prezhnyaya && !est(novaya) && est(prezhnyaya))
        return prezhnyaya;
    return novaya;
}

std::string papka_kesha(const Okruzhenie &o)
{
    return absolyutnaya_ili(o.xdg_cache_home, v_dome(o.dom, ".cache")) + "/vorelan";
}

std::string papka_polzovatelya(const Okruzhenie &o, PapkaPolzovatelya vid)
{
    const auto [klyuch, zapasnoe] = [vid]() -> std::pair<std::string_view, const char *> {
        switch (vid) {
        case PapkaPolzovatelya::kartinki:
            return {"XDG_PICTURES_DIR", "Pictures"};
        case PapkaPolzovatelya::video:
            return {"XDG_VIDEOS_DIR", "Videos"};
        case PapkaPolzovatelya::zagruzki:
            // Downloads leave the switch for the return below it, which also gives the lambda a
            // result for a value outside the enum.
            break;
        }
        return {"XDG_DOWNLOAD_DIR", "Downloads"};
    }();
    // A missing file and a file without a usable line both end in the English default name under
    // the home.
    if (o.user_dirs)
        if (auto papka = iz_user_dirs(*o.user_dirs, klyuch, o.dom))
            return *papka;
    return v_dome(o.dom, zapasnoe);
}

Okruzhenie tekushchee_okruzhenie()
{
    Okruzhenie o;
    o.dom = domashnyaya_papka();
    o.xdg_config_home = peremennaya("XDG_CONFIG_HOME");
    o.xdg_cache_home = peremennaya("XDG_CACHE_HOME");
    // This comes last because osnova_konfiga reads dom and xdg_config_home, which must be filled
    // in by then.
    o.user_dirs = prochitat_tekst(osnova_konfiga(o) + "/user-dirs.dirs");
    return o;
}

std::string papka_nastroek()
{
    return papka_nastroek(tekushchee_okruzhenie(), [](const std::string &put) {
        struct stat st;
        // Whatever stat can reach counts as existing, not just a folder.
        return ::stat(put.c_str(), &st) == 0;
    });
}

std::string papka_kesha() { return papka_kesha(tekushchee_okruzhenie()); }

std::string papka_snimkov()
{
    return papka_polzovatelya(tekushchee_okruzhenie(), PapkaPolzovatelya::kartinki) + "/vorelan";
}

std::string papka_zapisey() { return papka_polzovatelya(tekushchee_okruzhenie(), PapkaPolzovatelya::video) + "/vorelan"; }

std::string papka_zagruzok() { return papka_polzovatelya(tekushchee_okruzhenie(), PapkaPolzovatelya::zagruzki); }

} // namespace vorelan
