// What adb prints: the device list, the network services, the routing
// table, the battery report, integers. Each reader keeps its promises on
// any text.

#include "proverka.h"
#include "razbor.h"
#include "tekst.h"

#include <string>
#include <string_view>

using namespace vorelan;

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *d, std::size_t n)
{
    const std::string syroy(reinterpret_cast<const char *>(d), n);
    const std::string tekst = ispravit_utf8(syroy); // the runner hands on valid UTF-8

    const auto ustroystva = spisok_ustroystv(tekst);
    PROVERIT(ustroystva.size() <= stroki(tekst).size());
    for (const auto &u : ustroystva) {
        PROVERIT(!u.seriya.empty());
        PROVERIT(slova(u.seriya).size() == 1 && slova(u.seriya).front() == u.seriya);
        // Network phones: an address with a port, or a service adb found on the network.
        PROVERIT(u.po_wifi == (u.seriya.find(':') != std::string::npos ||
                               u.seriya.find("._adb-tls-connect._tcp") != std::string::npos));
    }
    if (const auto v = vybrat_telefon(ustroystva)) {
        PROVERIT(v->gotovo);
        bool est = false;
        for (const auto &u : ustroystva)
            est = est || u == *v;
        PROVERIT(est);
    }
    for (const auto &a : naydennye_v_seti(tekst)) {
        PROVERIT(!a.empty());
        PROVERIT(tekst.find(a) != std::string::npos);
    }
    if (const auto a = adres_iz_marshrutov(tekst)) {
        PROVERIT(!a->empty() && slova(*a).size() == 1);
        PROVERIT(tekst.find(*a) != std::string::npos);
    }
    if (tekst.find("level:") == std::string::npos)
        PROVERIT(uroven_batarei(tekst) == -1);
    if (const auto c = celoe_32(syroy)) {
        // Read back, the number prints as the text without a plus sign or
        // leading zeros.
        std::string s = syroy;
        const bool minus = !s.empty() && s[0] == '-';
        if (!s.empty() && (s[0] == '+' || s[0] == '-'))
            s.erase(0, 1);
        s.erase(0, std::min(s.find_first_not_of('0'), s.size() - 1));
        PROVERIT(std::to_string(*c) == ((minus && s != "0") ? "-" + s : s));
    }
    metka_obolochki(tekst);
    return 0;
}
