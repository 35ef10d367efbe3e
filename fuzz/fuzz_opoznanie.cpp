// Identification and decision lines, one session: whatever the phone sends,
// the desktop sends only its yes, asks only with the right code, and
// stores only a phone that identified itself and that both sides accepted.

#include "proverka.h"
#include "seans.h"
#include "tekst.h"

#include <string>
#include <string_view>

using namespace vorelan;

namespace {
const std::string OTPECHATOK_TELEFONA(64, 'b');
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *d, std::size_t n)
{
    if (n == 0)
        return 0;
    LichnostKompyutera l{"kompyuter-1", "стол", std::string(64, 'a'), {}, {}};
    Seans s;
    s.svoyo_opoznanie = svoyo_opoznanie(l);
    s.otpechatok_telefona = OTPECHATOK_TELEFONA;
    s.reestr["znakomyy"] = {"znakomyy", "Знакомый", OTPECHATOK_TELEFONA};
    s.reestr["chuzhoy"] = {"chuzhoy", "Чужой", std::string(64, 'c')};
    const std::uint8_t otvety = d[0]; // the user's answers, one bit per question
    int voprosov = 0;
    bool zapomnen = false;

    const std::string_view vhod(reinterpret_cast<const char *>(d + 1), n - 1);
    std::size_t i = 0;
    while (i <= vhod.size()) {
        std::size_t lf = vhod.find('\n', i);
        if (lf == std::string_view::npos)
            lf = vhod.size();
        const std::string_view stroka = vhod.substr(i, lf - i);
        i = lf + 1;
        if (ispravit_utf8(stroka) != stroka)
            continue; // the session ends such a line before it is looked at
        const bool bylo_okoncheno = s.okoncheno;
        auto shagi = obrabotat_stroku(s, obrezat(stroka));
        if (bylo_okoncheno)
            PROVERIT(shagi.empty());
        for (std::size_t k = 0; k < shagi.size(); ++k) {
            const Shag sh = shagi[k];
            switch (sh.vid) {
            case Shag::Vid::Otpravit:
                PROVERIT(sh.tekst == RESHENIE_DA);
                PROVERIT(s.da_kompyutera);
                break;
            case Shag::Vid::Sprosit: {
                PROVERIT(s.opoznanie_telefona && !s.okoncheno);
                PROVERIT(!s.reestr.count(s.opoznanie_telefona->ustroystvo));
                PROVERIT(sh.tekst == kod_sverki(l.otpechatok, OTPECHATOK_TELEFONA) && sh.tekst.size() == 8);
                if ((otvety >> (voprosov++ % 8)) & 1) {
                    for (auto &dalee : soglasie_kompyutera(s))
                        shagi.push_back(dalee);
                } else {
                    s.okoncheno = true;
                }
                break;
            }
            case Shag::Vid::Zapomnit:
                PROVERIT(!zapomnen);
                zapomnen = true;
                PROVERIT(s.da_kompyutera && s.da_telefona && s.okoncheno && s.opoznanie_telefona);
                PROVERIT(sh.telefon.ustroystvo == s.opoznanie_telefona->ustroystvo);
                PROVERIT(sh.telefon.otpechatok == OTPECHATOK_TELEFONA);
                PROVERIT(s.opoznanie_telefona->otpechatok == OTPECHATOK_TELEFONA);
                if (const auto z = s.reestr.find(sh.telefon.ustroystvo); z != s.reestr.end())
                    PROVERIT(z->second.otpechatok == OTPECHATOK_TELEFONA);
                break;
            case Shag::Vid::Zavershit:
                PROVERIT(s.okoncheno);
                PROVERIT(!sh.tekst.empty());
                break;
            }
        }
        if (s.opoznanie_telefona) {
            PROVERIT(s.opoznanie_telefona->vid == "telefon");
            PROVERIT(!s.opoznanie_telefona->ustroystvo.empty() && !s.opoznanie_telefona->otpechatok.empty());
            PROVERIT(s.opoznanie_telefona->port >= 1 && s.opoznanie_telefona->port <= 65535);
        }
    }
    return 0;
}
