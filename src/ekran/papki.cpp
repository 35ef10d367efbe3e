#include "papki.h"

#include "tekst.h"

#include <cerrno>
#include <cstdlib>
#include <sys/stat.h>
#include <fstream>
#include <optional>
#include <sstream>

namespace vorelan {

namespace {

bool validnyy_utf8(const std::string &s) { return ispravit_utf8(s) == s; }

std::optional<std::string> peremennaya(const char *imya)
{
    const char *z = std::getenv(imya);
    if (!z || !validnyy_utf8(z))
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
    const std::string dom = peremennaya("HOME").value_or("/tmp");
    const auto konfig = peremennaya("XDG_CONFIG_HOME");
    const std::string fayl = konfig ? *konfig + "/user-dirs.dirs" : dom + "/.config/user-dirs.dirs";

    std::optional<std::string> papka;
    std::ifstream vhod(fayl, std::ios::binary);
    std::stringstream soderzhimoe;
    if (vhod && (soderzhimoe << vhod.rdbuf(), !vhod.bad())) {
        const std::string tekst = soderzhimoe.str();
        if (validnyy_utf8(tekst)) {
            std::size_t nachalo = 0;
            while (!papka && nachalo <= tekst.size()) {
                std::size_t konec = tekst.find('\n', nachalo);
                if (konec == std::string::npos)
                    konec = tekst.size();
                std::string stroka = tekst.substr(nachalo, konec - nachalo);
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
    }
    return papka.value_or(dom + "/" + zapasnoe_imya) + "/vorelan";
}

std::string sokratit_put(const std::string &put)
{
    const auto dom = peremennaya("HOME");
    if (!dom || dom->empty() || !nachinaetsya_s(put, *dom))
        return put;
    return "~" + put.substr(dom->size());
}

Gotovo sozdat_vse_papki(const std::string &papka)
{
    if (papka.empty())
        return gotovo();
    for (std::size_t i = 1; i <= papka.size(); ++i) {
        if (i < papka.size() && papka[i] != '/')
            continue;
        const std::string chast = papka.substr(0, i);
        if (::mkdir(chast.c_str(), 0777) == 0)
            continue;
        const int nomer = errno;
        if (nomer != EEXIST)
            return oshibka(sistemnaya_oshibka(nomer));
    }
    struct stat st;
    if (::stat(papka.c_str(), &st) != 0)
        return oshibka(sistemnaya_oshibka(errno));
    if (!S_ISDIR(st.st_mode))
        return oshibka(sistemnaya_oshibka(ENOTDIR));
    return gotovo();
}

} // namespace vorelan
