// A whole pairing session over a scripted stream with a scripted user: the
// bytes arrive in pieces of varying size, the user answers from the input,
// and what the desktop sends, tells and stores follows the protocol.

#include "kanal.h"
#include "lichnost.h"
#include "papki.h"
#include "proverka.h"
#include "reestr.h"
#include "seans.h"

#include <cstdlib>
#include <cstring>
#include <string>
#include <unistd.h>
#include <vector>

using namespace vorelan;

namespace {
const std::string OTPECHATOK_TELEFONA(64, 'b');
std::string papka;
} // namespace

extern "C" int LLVMFuzzerInitialize(int *, char ***)
{
    // The registry goes to a home of its own, in memory where there is one.
    char shablon[] = "/dev/shm/vorelan-fuzz-XXXXXX";
    char zapasnoy[] = "/tmp/vorelan-fuzz-XXXXXX";
    const char *dom = ::mkdtemp(shablon);
    if (!dom)
        dom = ::mkdtemp(zapasnoy);
    if (!dom)
        std::abort();
    ::setenv("HOME", dom, 1);
    papka = papka_nastroek();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *d, std::size_t n)
{
    if (n < 2)
        return 0;
    ::unlink((papka + "/sopryazhennye.json").c_str());
    const bool znakomyy = d[0] & 1;
    if (znakomyy && !zapisat_reestr({{"znakomyy", {"znakomyy", "З", OTPECHATOK_TELEFONA}}}))
        std::abort();
    const bool vopros_svoboden = d[0] & 2;
    Kanal<bool> resheniya;
    for (int b = 0; b < 8; ++b)
        resheniya.otpravit((d[1] >> b) & 1);

    std::vector<std::string> otpravleno;
    std::vector<Izveshchenie> skazano;
    bool sprosili = false;
    OkruzhenieSeansa o{[&](std::string_view stroka) -> Gotovo {
                           otpravleno.emplace_back(stroka);
                           return gotovo();
                       },
                       [&](Izveshchenie i) { skazano.push_back(std::move(i)); },
                       resheniya,
                       std::chrono::milliseconds(0),
                       [&] {
                           sprosili = true;
                           return vopros_svoboden;
                       }};
    const std::uint8_t *p = d + 2;
    std::size_t ostalos = n - 2, shag = 0;
    const Chtenie chitat = [&](char *bufer, std::size_t razmer) -> Rezultat<std::size_t> {
        const std::size_t kusok = std::min({razmer, ostalos, std::size_t(1) + (shag++ * 7) % 61});
        std::memcpy(bufer, p, kusok);
        p += kusok;
        ostalos -= kusok;
        return kusok;
    };
    LichnostKompyutera l{"kompyuter-1", "стол", std::string(64, 'a'), {}, {}};
    const auto itog = provesti_seans(chitat, o, l, OTPECHATOK_TELEFONA);

    PROVERIT(!otpravleno.empty() && otpravleno[0] == tekst_opoznaniya(svoyo_opoznanie(l)));
    int da = 0, net = 0;
    for (std::size_t i = 1; i < otpravleno.size(); ++i) {
        PROVERIT(net == 0); // nothing follows a no
        da += otpravleno[i] == RESHENIE_DA;
        net += otpravleno[i] == RESHENIE_NET;
        PROVERIT(otpravleno[i] == RESHENIE_DA || otpravleno[i] == RESHENIE_NET);
    }
    PROVERIT(da <= 1 && net <= 1);
    int sopryazheno = 0;
    for (const auto &i : skazano) {
        if (i.vid == Izveshchenie::Vid::Vopros)
            PROVERIT(sprosili && vopros_svoboden && i.kod == kod_sverki(l.otpechatok, OTPECHATOK_TELEFONA));
        if (i.vid == Izveshchenie::Vid::Sopryazheno) {
            ++sopryazheno;
            PROVERIT(da == 1);
        }
        if (i.vid == Izveshchenie::Vid::Spisok)
            PROVERIT(i.imena.size() == i.zapisi.size());
    }
    PROVERIT(sopryazheno <= 1);
    const Reestr r = prochitat_reestr();
    if (sopryazheno == 0)
        PROVERIT(r.size() == (znakomyy ? 1u : 0u));
    for (const auto &[id, z] : r)
        PROVERIT(z.otpechatok == OTPECHATOK_TELEFONA);
    if (itog)
        PROVERIT(!itog->empty());
    return 0;
}
