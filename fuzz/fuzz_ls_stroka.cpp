// One line of `ls -l`: an accepted line gives an entry whose text splits
// back into its four fields and whose exact name is a name a path can hold.

#include "proverka.h"
#include "spisok.h"
#include "tekst.h"

#include <string>
#include <string_view>

using namespace vorelan;

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *d, std::size_t n)
{
    const std::string_view stroka(reinterpret_cast<const char *>(d), n);
    const auto e = razobrat_stroku(stroka);
    if (!e)
        return 0;
    PROVERIT(e->data.find(' ') != std::string::npos);
    const std::string tekst = v_stroku(*e);
    PROVERIT(tekst.front() == (e->papka ? 'd' : 'f'));
    if (e->tochnoe) {
        PROVERIT(!e->imya.empty());
        PROVERIT(e->imya.find('/') == std::string::npos);
        PROVERIT(e->imya != "." && e->imya != "..");
        for (const char c : e->imya)
            PROVERIT(static_cast<unsigned char>(c) >= 0x20 && c != 0x7F);
        // Nothing in an exact name can shift the fields of its entry text:
        // the name is whole between the first two separators. (The date, the
        // last field, is printed as it came.)
        const size_t a = tekst.find(RAZDELITEL), b = tekst.find(RAZDELITEL, a + 1);
        PROVERIT(a == 1 && b != std::string::npos && tekst.substr(a + 1, b - a - 1) == e->imya);
        PROVERIT(tekst.find(RAZDELITEL, b + 1) != std::string::npos);
    }
    PROVERIT(e->papka ? tekst.find(std::string(1, RAZDELITEL) + RAZDELITEL) != std::string::npos
                      : tekst.find(razmer_tekstom(e->bayty)) != std::string::npos);
    return 0;
}
