#include "zond.h"

#include "perevod.h"
#include "tekst.h"
#include "vypolnit_adb.h"

#include <QCoreApplication>

#include <utility>
#include <vector>

namespace vorelan {

namespace {

constexpr std::string_view RAZDEL = "@@vorelan";

// The lines of the answer between the separators.
std::vector<std::vector<std::string_view>> razdely(std::string_view vyvod)
{
    std::vector<std::vector<std::string_view>> vyhod(1);
    for (std::string_view s : stroki(vyvod)) {
        if (obrezat(s) == RAZDEL)
            vyhod.emplace_back();
        else
            vyhod.back().push_back(s);
    }
    return vyhod;
}

// The one word `command -v` prints names the tool when its last part is the name.
bool est_komanda(const std::vector<std::string_view> &razdel, std::string_view imya)
{
    for (std::string_view s : razdel) {
        const std::string slovo = obrezat(s);
        if (slovo.empty())
            continue;
        const size_t kosaya = slovo.rfind('/');
        return std::string_view(slovo).substr(kosaya == std::string::npos ? 0 : kosaya + 1) == imya;
    }
    return false;
}

// The value after `klyuch` in the line: a digit 0 to 3, or ROTATION_ and degrees.
std::optional<int> povorot_posle(std::string_view stroka, std::string_view klyuch)
{
    const size_t i = stroka.find(klyuch);
    if (i == std::string_view::npos)
        return std::nullopt;
    std::string_view ostatok = stroka.substr(i + klyuch.size());
    while (!ostatok.empty() && ostatok.front() == ' ')
        ostatok.remove_prefix(1);
    static constexpr std::pair<std::string_view, int> IMENA[] = {
        {"ROTATION_270", 3}, {"ROTATION_180", 2}, {"ROTATION_90", 1}, {"ROTATION_0", 0}};
    for (const auto &[imya, znachenie] : IMENA)
        if (nachinaetsya_s(ostatok, imya))
            return znachenie;
    if (!ostatok.empty() && ostatok.front() >= '0' && ostatok.front() <= '3' &&
        (ostatok.size() == 1 || ostatok[1] < '0' || ostatok[1] > '9'))
        return ostatok.front() - '0';
    return std::nullopt;
}

} // namespace

RazmerEkrana Zond::displey() const
{
    const RazmerEkrana r = zamena.value_or(panel);
    return povorot % 2 == 0 ? r : RazmerEkrana{r.vysota, r.shirina};
}

std::string komanda_povorota()
{
    return "dumpsys input | grep -E 'SurfaceOrientation|Viewport INTERNAL'; "
           "dumpsys display | grep mCurrentOrientation; true";
}

std::string komanda_zonda()
{
    const std::string r = "; echo " + std::string(RAZDEL) + "; ";
    return "getprop ro.build.version.sdk" + r + "command -v uinput" + r + "command -v input" + r + "wm size" + r +
           komanda_povorota();
}

std::optional<RazmerEkrana> razobrat_razmer(std::string_view tekst)
{
    const size_t x = tekst.find('x');
    if (x == std::string_view::npos)
        return std::nullopt;
    const auto w = celoe_32(tekst.substr(0, x));
    const auto h = celoe_32(tekst.substr(x + 1));
    if (!w || !h || *w <= 0 || *h <= 0 || tekst[0] == '+' || tekst[x + 1] == '+')
        return std::nullopt;
    return RazmerEkrana{*w, *h};
}

std::optional<int> razobrat_povorot(std::string_view vyvod)
{
    const auto lines = stroki(vyvod);
    for (std::string_view s : lines)
        if (auto p = povorot_posle(s, "SurfaceOrientation:"))
            return p;
    for (std::string_view s : lines)
        if (s.find("Viewport INTERNAL") != std::string_view::npos)
            if (auto p = povorot_posle(s, "orientation="))
                return p;
    for (std::string_view s : lines)
        if (auto p = povorot_posle(s, "mCurrentOrientation="))
            return p;
    return std::nullopt;
}

Rezultat<Zond> razobrat_zond(std::string_view vyvod)
{
    const auto r = razdely(vyvod);
    if (r.size() != 5)
        return oshibka(
            zapolnit(QCoreApplication::translate("ekran", "телефон ответил на вопрос о вводе не так, как ожидалось")));
    Zond z;
    for (std::string_view s : r[0]) {
        const std::string t = obrezat(s);
        if (t.empty())
            continue;
        if (auto sdk = celoe_32(t); sdk && *sdk > 0)
            z.sdk = *sdk;
        break;
    }
    z.uinput = est_komanda(r[1], "uinput");
    z.input = est_komanda(r[2], "input");
    bool est_panel = false;
    for (std::string_view s : r[3]) {
        const std::string t = obrezat(s);
        constexpr std::string_view FIZ = "Physical size:", ZAM = "Override size:";
        if (nachinaetsya_s(t, FIZ)) {
            if (auto razmer = razobrat_razmer(obrezat(std::string_view(t).substr(FIZ.size())))) {
                z.panel = *razmer;
                est_panel = true;
            }
        } else if (nachinaetsya_s(t, ZAM)) {
            z.zamena = razobrat_razmer(obrezat(std::string_view(t).substr(ZAM.size())));
        }
    }
    if (!est_panel)
        return oshibka(zapolnit(QCoreApplication::translate("ekran", "телефон не сообщил размер экрана")));
    z.povorot = razobrat_povorot(vyvod.substr(vyvod.rfind(RAZDEL))).value_or(0);
    return z;
}

std::string komanda_spiska_vvoda(const std::string &imya)
{
    return "dumpsys input | grep -F " + v_kavychkah(": " + imya) + "; true";
}

bool ustroystvo_v_spiske(std::string_view vyvod, std::string_view imya)
{
    const std::string konec = ": " + std::string(imya);
    for (std::string_view s : stroki(vyvod)) {
        const std::string t = obrezat(s);
        if (t.size() > konec.size() && t.compare(t.size() - konec.size(), konec.size(), konec) == 0)
            return true;
    }
    return false;
}

std::optional<std::string> prichina_otkaza(std::string_view otvet)
{
    static constexpr std::string_view PRIZNAKI[] = {"Exception", "not found", "Permission denied",
                                                    "inaccessible"};
    for (std::string_view s : stroki(otvet)) {
        const std::string t = obrezat(s);
        bool otkaz = nachinaetsya_s(t, "Error");
        for (std::string_view p : PRIZNAKI)
            otkaz = otkaz || t.find(p) != std::string::npos;
        if (otkaz)
            return ispravit_utf8(t.substr(0, 200));
    }
    return std::nullopt;
}

Instrument vybrat_instrument(const Zond &z)
{
    if (z.uinput && z.sdk >= SDK_UINPUT)
        return Instrument::uinput;
    if (z.input)
        return Instrument::input;
    return Instrument::net;
}

} // namespace vorelan
