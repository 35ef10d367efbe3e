#include "razbor.h"

#include "perevod.h"
#include "tekst.h"

#include <QCoreApplication>

#include <algorithm>
#include <limits>

namespace vorelan {

bool setevaya_seriya(std::string_view seriya)
{
    return seriya.find(':') != std::string_view::npos ||
           seriya.find("._adb-tls-connect._tcp") != std::string_view::npos;
}

namespace {

std::vector<Ustroystvo> ustroystva_so_stroki(std::string_view tekst, size_t pervaya)
{
    std::vector<Ustroystvo> vyhod;
    const auto vse = stroki(tekst);
    for (size_t n = pervaya; n < vse.size(); ++n) {
        const auto s = slova(vse[n]);
        if (s.size() < 2)
            continue;
        std::string sostoyanie(s[1]);
        if (s[1] == "no" && s.size() > 2 && s[2] == "permissions")
            sostoyanie = "no permissions";
        vyhod.push_back({std::string(s[0]), setevaya_seriya(s[0]), s[1] == "device", std::move(sostoyanie)});
    }
    return vyhod;
}

int shestnadcaterichnaya(char c)
{
    if (c >= '0' && c <= '9')
        return c - '0';
    if (c >= 'a' && c <= 'f')
        return c - 'a' + 10;
    if (c >= 'A' && c <= 'F')
        return c - 'A' + 10;
    return -1;
}

} // namespace

std::vector<Ustroystvo> spisok_ustroystv(std::string_view vyvod) { return ustroystva_so_stroki(vyvod, 1); }

std::vector<Ustroystvo> ustroystva_bez_zagolovka(std::string_view spisok)
{
    return ustroystva_so_stroki(spisok, 0);
}

std::optional<Soobshcheniya> soobshcheniya_slezheniya(std::string_view potok)
{
    Soobshcheniya vyhod;
    while (potok.size() - vyhod.dlina >= 4) {
        size_t dlina = 0;
        for (size_t i = 0; i < 4; ++i) {
            const int cifra = shestnadcaterichnaya(potok[vyhod.dlina + i]);
            if (cifra < 0)
                return std::nullopt;
            dlina = dlina * 16 + size_t(cifra);
        }
        if (potok.size() - vyhod.dlina - 4 < dlina)
            break;
        vyhod.spiski.emplace_back(potok.substr(vyhod.dlina + 4, dlina));
        vyhod.dlina += 4 + dlina;
    }
    return vyhod;
}

bool nuzhno_perechitat(const std::string &vybrannaya, const std::vector<Ustroystvo> &spisok)
{
    if (vybrannaya.empty())
        return vybrat_telefon(spisok).has_value();
    for (const auto &u : spisok)
        if (u.seriya == vybrannaya && u.gotovo)
            return false;
    return true;
}

std::chrono::seconds pauza_perepodklyucheniya(int popytka)
{
    return std::chrono::seconds(popytka >= 5 ? 30 : std::min(30, 1 << popytka));
}

std::vector<std::string> naydennye_v_seti(std::string_view vyvod)
{
    std::vector<std::string> vyhod;
    for (auto stroka : stroki(vyvod)) {
        if (stroka.find("_adb-tls-connect") == std::string_view::npos)
            continue;
        const auto s = slova(stroka);
        if (!s.empty() && s.back().find(':') != std::string_view::npos)
            vyhod.emplace_back(s.back());
    }
    return vyhod;
}

std::optional<Ustroystvo> vybrat_telefon(const std::vector<Ustroystvo> &ustroystva)
{
    for (const auto &u : ustroystva)
        if (u.gotovo && u.po_wifi)
            return u;
    for (const auto &u : ustroystva)
        if (u.gotovo)
            return u;
    return std::nullopt;
}

std::optional<std::string> adres_iz_marshrutov(std::string_view vyvod)
{
    const auto s = slova(vyvod);
    for (size_t i = 0; i < s.size(); ++i) {
        if (s[i] == "src")
            return i + 1 < s.size() ? std::optional<std::string>(s[i + 1]) : std::nullopt;
    }
    return std::nullopt;
}

int32_t uroven_batarei(std::string_view vyvod)
{
    constexpr std::string_view metka = "level:";
    for (auto stroka : stroki(vyvod)) {
        const std::string s = obrezat(stroka);
        if (!nachinaetsya_s(s, metka))
            continue;
        if (const auto chislo = celoe_32(obrezat(std::string_view(s).substr(metka.size()))))
            return *chislo;
    }
    return -1;
}

std::string metka_imeni(const std::string &model, const std::string &seriya)
{
    return model.empty() ? seriya : model;
}

std::string metka_sposoba(const Ustroystvo &telefon)
{
    return telefon.po_wifi ? "Wi-Fi \u00B7 " + telefon.seriya : "USB";
}

std::string metka_obolochki(std::string_view emui)
{
    constexpr std::string_view staroe = "EmotionUI_";
    std::string vyhod;
    size_t i = 0;
    while (true) {
        const size_t n = emui.find(staroe, i);
        vyhod.append(emui.substr(i, n == std::string_view::npos ? std::string_view::npos : n - i));
        if (n == std::string_view::npos)
            break;
        vyhod.append("EMUI ");
        i = n + staroe.size();
    }
    return vyhod;
}

std::string metka_versii(const std::string &obolochka, const std::string &android)
{
    if (!obolochka.empty() && !android.empty())
        return obolochka + " \u00B7 Android " + android;
    if (!obolochka.empty())
        return obolochka;
    if (!android.empty())
        return "Android " + android;
    return {};
}

std::string podskazka_sostoyaniya(const Ustroystvo &u)
{
    if (u.sostoyanie == "unauthorized")
        return zapolnit(QCoreApplication::translate("telefon", "разрешите отладку в окне на экране телефона"));
    if (u.sostoyanie == "authorizing")
        return zapolnit(QCoreApplication::translate("telefon", "телефон проверяет ключ компьютера, подождите"));
    if (u.sostoyanie == "offline")
        return zapolnit(QCoreApplication::translate(
            "telefon", "телефон не отвечает: подключите кабель заново или перезапустите отладку"));
    if (u.sostoyanie == "no permissions")
        return zapolnit(QCoreApplication::translate(
            "telefon", "нет доступа к USB-устройству: нужно правило udev для телефона (группа plugdev)"));
    return zapolnit(QCoreApplication::translate("telefon", "состояние «%1»"), u.sostoyanie);
}

std::vector<Ustroystvo> nedostupnye(const std::vector<Ustroystvo> &ustroystva, const std::vector<std::string> &nomera)
{
    std::vector<Ustroystvo> vyhod;
    for (const auto &u : ustroystva)
        if (!u.gotovo && std::find(nomera.begin(), nomera.end(), u.seriya) == nomera.end())
            vyhod.push_back(u);
    return vyhod;
}

} // namespace vorelan
