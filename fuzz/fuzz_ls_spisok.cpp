// A whole `ls -lA` listing: folders first, names in lower-case order, and an
// exact name never names another entry: no other entry of the listing has
// it, and it holds nothing a path would read differently.

#include "proverka.h"
#include "spisok.h"

#include <map>
#include <string>
#include <string_view>

using namespace vorelan;

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *d, std::size_t n)
{
    const std::string_view vyvod(reinterpret_cast<const char *>(d), n);
    const auto elementy = razobrat_vyvod(vyvod);
    std::size_t strok = 1;
    for (const char c : vyvod)
        strok += c == '\n';
    PROVERIT(elementy.size() <= strok);

    std::map<std::string, int> skolko;
    for (const auto &e : elementy)
        ++skolko[e.imya];
    for (std::size_t i = 0; i < elementy.size(); ++i) {
        const auto &e = elementy[i];
        if (i > 0) {
            const auto &p = elementy[i - 1];
            PROVERIT(p.papka >= e.papka);
            if (p.papka == e.papka)
                PROVERIT(v_nizhniy_registr(p.imya) <= v_nizhniy_registr(e.imya));
        }
        if (!e.tochnoe)
            continue;
        PROVERIT(skolko[e.imya] == 1);
        PROVERIT(!e.imya.empty() && e.imya != "." && e.imya != "..");
        PROVERIT(e.imya.find('/') == std::string::npos);
        PROVERIT(e.imya.find("\xEF\xBF\xBD") == std::string::npos);
        for (const char c : e.imya)
            PROVERIT(static_cast<unsigned char>(c) >= 0x20 && c != 0x7F);
        // The exact name really is a whole name printed in the listing.
        PROVERIT(vyvod.find(e.imya) != std::string_view::npos);
    }
    return 0;
}
