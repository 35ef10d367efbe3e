#include "podrobnosti.h"

#include "perevod.h"
#include "tekst.h"

#include <QCoreApplication>

#include <algorithm>
#include <cctype>
#include <map>

namespace vorelan {

// getprop prints "[key]: [value]" for the whole list; the loop prints the
// few keys wanted in the same form. The battery, storage of /data (where
// apps and user files live), memory, screen and the Wi-Fi interface follow.
const char *const KOMANDA_PODROBNOSTEY =
    "echo @@getprop; for p in ro.product.manufacturer ro.product.model ro.build.version.release "
    "ro.build.version.security_patch; do echo \"[$p]: [$(getprop $p)]\"; done; "
    "echo @@battery; dumpsys battery 2>/dev/null; "
    "echo @@df; df -k /data 2>/dev/null; "
    "echo @@meminfo; cat /proc/meminfo 2>/dev/null; "
    "echo @@wm; wm size 2>/dev/null; wm density 2>/dev/null; "
    "echo @@ip; ip -4 -o addr show wlan0 2>/dev/null; "
    "echo @@konec";

namespace {

// "key: value" lines of dumpsys and meminfo, keys trimmed.
std::optional<std::string> znachenie_posle(std::string_view stroka, std::string_view klyuch)
{
    const std::string s = obrezat(stroka);
    if (!nachinaetsya_s(s, klyuch) || s.size() <= klyuch.size() || s[klyuch.size()] != ':')
        return std::nullopt;
    return obrezat(std::string_view(s).substr(klyuch.size() + 1));
}

void getprop(std::string_view stroka, Podrobnosti &p)
{
    // "[ro.product.model]: [Pixel 7]"
    const std::string s = obrezat(stroka);
    const size_t konec_klyucha = s.find("]: [");
    if (s.size() < 6 || s.front() != '[' || s.back() != ']' || konec_klyucha == std::string::npos)
        return;
    const std::string klyuch = s.substr(1, konec_klyucha - 1);
    std::string znachenie = obrezat(s.substr(konec_klyucha + 4, s.size() - konec_klyucha - 5));
    static const std::map<std::string, std::string Podrobnosti::*> polya = {
        {"ro.product.manufacturer", &Podrobnosti::proizvoditel},
        {"ro.product.model", &Podrobnosti::model},
        {"ro.build.version.release", &Podrobnosti::android},
        {"ro.build.version.security_patch", &Podrobnosti::obnovlenie_bezopasnosti},
    };
    if (const auto it = polya.find(klyuch); it != polya.end())
        p.*(it->second) = ispravit_utf8(znachenie);
}

void batareya(std::string_view stroka, Podrobnosti &p)
{
    const std::pair<const char *, std::optional<int> Podrobnosti::*> polya[] = {
        {"status", &Podrobnosti::status},
        {"health", &Podrobnosti::zdorovie},
        {"temperature", &Podrobnosti::temperatura},
    };
    for (const auto &[klyuch, pole] : polya)
        if (const auto z = znachenie_posle(stroka, klyuch))
            if (!(p.*pole))
                p.*pole = celoe_32(*z);
}

void df(std::string_view stroka, Podrobnosti &p)
{
    const auto d = stroka_df(stroka);
    if (!d || d->zanyato > d->vsego)
        return;
    p.hranilishche_vsego = d->vsego;
    p.hranilishche_zanyato = d->zanyato;
}

void meminfo(std::string_view stroka, Podrobnosti &p)
{
    // "MemTotal:        7812340 kB"
    for (const auto &[klyuch, pole] : {std::pair{"MemTotal", &Podrobnosti::pamyat_vsego},
                                       std::pair{"MemAvailable", &Podrobnosti::pamyat_dostupno}}) {
        const auto z = znachenie_posle(stroka, klyuch);
        if (!z)
            continue;
        const auto s = slova(*z);
        if (s.size() == 2 && s[1] == "kB")
            if (const auto kb = chislo_64(s[0]))
                p.*pole = *kb * 1024;
    }
}

void wm(std::string_view stroka, Podrobnosti &p)
{
    if (const auto z = znachenie_posle(stroka, "Physical size")) {
        const size_t x = z->find('x');
        if (x == std::string::npos)
            return;
        const auto sh = celoe_32(std::string_view(*z).substr(0, x));
        const auto vy = celoe_32(std::string_view(*z).substr(x + 1));
        if (sh && vy && *sh > 0 && *vy > 0) {
            p.shirina = *sh;
            p.vysota = *vy;
        }
    } else if (const auto d = znachenie_posle(stroka, "Physical density")) {
        if (const auto pl = celoe_32(*d); pl && *pl > 0)
            p.plotnost = *pl;
    }
}

void ip(std::string_view stroka, Podrobnosti &p)
{
    // "30: wlan0    inet 192.168.1.37/24 brd 192.168.1.255 scope global wlan0\ ..."
    const auto s = slova(stroka);
    for (size_t i = 0; i + 1 < s.size(); ++i)
        if (s[i] == "inet" && p.adres_wifi.empty()) {
            const std::string_view adres = s[i + 1].substr(0, s[i + 1].find('/'));
            if (!adres.empty() && adres.find_first_not_of("0123456789.") == std::string_view::npos)
                p.adres_wifi = std::string(adres);
        }
}

// Makers' names are ASCII; other bytes compare exactly.
bool nachalo_bez_registra(std::string_view tekst, std::string_view nachalo)
{
    if (nachalo.empty() || tekst.size() < nachalo.size())
        return false;
    for (size_t i = 0; i < nachalo.size(); ++i)
        if (std::tolower(static_cast<unsigned char>(tekst[i])) != std::tolower(static_cast<unsigned char>(nachalo[i])))
            return false;
    return true;
}

std::string desyatye(int z)
{
    const int abs = z < 0 ? -z : z;
    return std::string(z < 0 ? "-" : "") + std::to_string(abs / 10) + "." + std::to_string(abs % 10);
}

} // namespace

Podrobnosti razobrat_podrobnosti(std::string_view vyvod)
{
    Podrobnosti p;
    using Chitatel = void (*)(std::string_view, Podrobnosti &);
    static const std::map<std::string_view, Chitatel> razdely = {
        {"@@getprop", getprop}, {"@@battery", batareya}, {"@@df", df},
        {"@@meminfo", meminfo}, {"@@wm", wm},            {"@@ip", ip},
    };
    Chitatel chitatel = nullptr;
    for (const std::string_view stroka : stroki(vyvod)) {
        const std::string s = obrezat(stroka);
        if (nachinaetsya_s(s, "@@")) {
            const auto it = razdely.find(s);
            chitatel = it == razdely.end() ? nullptr : it->second;
            continue;
        }
        if (chitatel)
            chitatel(stroka, p);
    }
    return p;
}

std::vector<StrokaObzora> stroki_obzora(const Podrobnosti &p)
{
    std::vector<StrokaObzora> v;
    std::string ustroystvo = p.proizvoditel;
    // "samsung" reads as a name with its capital.
    if (!ustroystvo.empty() && std::all_of(ustroystvo.begin(), ustroystvo.end(), [](unsigned char c) { return !std::isupper(c); }))
        ustroystvo[0] = char(std::toupper(static_cast<unsigned char>(ustroystvo[0])));
    // Many makers repeat their name in the model ("Xiaomi" "Xiaomi 13").
    if (!p.model.empty() && !nachalo_bez_registra(p.model, p.proizvoditel))
        ustroystvo += (ustroystvo.empty() ? "" : " ") + p.model;
    else if (!p.model.empty())
        ustroystvo = p.model;
    if (!ustroystvo.empty())
        v.push_back({zapolnit(QCoreApplication::translate("telefon", "Устройство")), ustroystvo});
    if (!p.android.empty())
        v.push_back({"Android", p.android});
    if (!p.obnovlenie_bezopasnosti.empty())
        v.push_back(
            {zapolnit(QCoreApplication::translate("telefon", "Обновление безопасности")), p.obnovlenie_bezopasnosti});
    if (p.hranilishche_vsego && p.hranilishche_zanyato)
        v.push_back({zapolnit(QCoreApplication::translate("telefon", "Хранилище")),
                     zapolnit(QCoreApplication::translate("telefon", "занято %1 из %2"),
                              razmer_tekstom(*p.hranilishche_zanyato), razmer_tekstom(*p.hranilishche_vsego))});
    if (p.pamyat_vsego && p.pamyat_dostupno)
        v.push_back({zapolnit(QCoreApplication::translate("telefon", "Память")),
                     zapolnit(QCoreApplication::translate("telefon", "свободно %1 из %2"),
                              razmer_tekstom(*p.pamyat_dostupno), razmer_tekstom(*p.pamyat_vsego))});
    if (p.shirina > 0) {
        std::string ekran = std::to_string(p.shirina) + " × " + std::to_string(p.vysota);
        if (p.plotnost > 0)
            ekran += ", " + std::to_string(p.plotnost) + " dpi";
        v.push_back({zapolnit(QCoreApplication::translate("telefon", "Экран")), ekran});
    }
    if (!p.adres_wifi.empty())
        v.push_back({zapolnit(QCoreApplication::translate("telefon", "Адрес Wi-Fi")), p.adres_wifi});
    std::vector<std::string> batareya;
    // Android's BatteryManager codes: status 2 to 5, health 2 to 7.
    static const char *const STATUSY[] = {nullptr,
                                          nullptr,
                                          QT_TRANSLATE_NOOP("telefon", "заряжается"),
                                          QT_TRANSLATE_NOOP("telefon", "разряжается"),
                                          QT_TRANSLATE_NOOP("telefon", "не заряжается"),
                                          QT_TRANSLATE_NOOP("telefon", "заряжена")};
    static const char *const ZDOROVIE[] = {nullptr,
                                           nullptr,
                                           QT_TRANSLATE_NOOP("telefon", "исправна"),
                                           QT_TRANSLATE_NOOP("telefon", "перегрета"),
                                           QT_TRANSLATE_NOOP("telefon", "изношена"),
                                           QT_TRANSLATE_NOOP("telefon", "перенапряжение"),
                                           QT_TRANSLATE_NOOP("telefon", "неисправна"),
                                           QT_TRANSLATE_NOOP("telefon", "переохлаждена")};
    if (p.status && *p.status >= 0 && *p.status < int(std::size(STATUSY)) && STATUSY[*p.status])
        batareya.push_back(zapolnit(QCoreApplication::translate("telefon", STATUSY[*p.status])));
    if (p.temperatura)
        batareya.push_back(desyatye(*p.temperatura) + " °C");
    if (p.zdorovie && *p.zdorovie >= 0 && *p.zdorovie < int(std::size(ZDOROVIE)) && ZDOROVIE[*p.zdorovie])
        batareya.push_back(zapolnit(QCoreApplication::translate("telefon", ZDOROVIE[*p.zdorovie])));
    if (!batareya.empty()) {
        std::string t = batareya[0];
        for (size_t i = 1; i < batareya.size(); ++i)
            t += ", " + batareya[i];
        v.push_back({zapolnit(QCoreApplication::translate("telefon", "Состояние батареи")), t});
    }
    return v;
}

} // namespace vorelan
