#include "papki.h"

#include "fayly.h"
#include "tekst.h"

#include <cstdlib>
#include <optional>

namespace vorelan {

namespace {

std::optional<std::string> peremennaya(const char *imya)
{
    const char *z = std::getenv(imya);
    if (!z || !verno_utf8(z))
        return std::nullopt;
    return std::string(z);
}

std::string bez_zavershayushchih_kosyh(std::string s)
{
    while (!s.empty() && s.back() == '/')
        s.pop_back();
    return s;
}

} // namespace

std::string papka_polzovatelya(const std::string &klyuch, const std::string &zapasnoe_imya)
{
    const std::string dom = domashnyaya_papka();
    const auto konfig = peremennaya("XDG_CONFIG_HOME");
    const std::string fayl = konfig ? *konfig + "/user-dirs.dirs" : dom + "/.config/user-dirs.dirs";

    std::optional<std::string> papka;
    if (const auto tekst = prochitat_tekst(fayl)) {
        std::size_t nachalo = 0;
        while (!papka && nachalo <= tekst->size()) {
            std::size_t konec = tekst->find('\n', nachalo);
            if (konec == std::string::npos)
                konec = tekst->size();
            std::string stroka = tekst->substr(nachalo, konec - nachalo);
            nachalo = konec + 1;
            if (!stroka.empty() && stroka.back() == '\r')
                stroka.pop_back();
            stroka = obrezat(stroka);
            const std::size_t ravno = stroka.find('=');
            if (ravno == std::string::npos)
                continue;
            if (obrezat(stroka.substr(0, ravno)) != klyuch)
                continue;
            std::string znachenie = obrezat(stroka.substr(ravno + 1));
            while (!znachenie.empty() && znachenie.front() == '"')
                znachenie.erase(0, 1);
            while (!znachenie.empty() && znachenie.back() == '"')
                znachenie.pop_back();
            if (znachenie.empty())
                continue;
            std::string kandidat;
            if (nachinaetsya_s(znachenie, "$HOME"))
                kandidat = dom + znachenie.substr(5);
            else if (znachenie.front() == '/')
                kandidat = znachenie;
            else
                continue;
            if (bez_zavershayushchih_kosyh(kandidat) == bez_zavershayushchih_kosyh(dom))
                continue;
            papka = kandidat;
        }
    }
    return papka.value_or(dom + "/" + zapasnoe_imya) + "/vorelan";
}

} // namespace vorelan
