// One line of `ls -l`: an accepted line gives an entry whose exact name is a
// name a path can hold, and whose shown name keeps every character visible.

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
    const std::string pokaz = imya_dlya_pokaza(e->imya);
    for (const char c : pokaz)
        PROVERIT(static_cast<unsigned char>(c) >= 0x20 && c != 0x7F);
    if (e->tochnoe) {
        PROVERIT(!e->imya.empty());
        PROVERIT(e->imya.find('/') == std::string::npos);
        PROVERIT(e->imya != "." && e->imya != "..");
        for (const char c : e->imya)
            PROVERIT(static_cast<unsigned char>(c) >= 0x20 && c != 0x7F);
        // An exact name is shown as it is.
        PROVERIT(pokaz == e->imya);
    }
    // Each control character became one three-byte symbol; nothing else changed.
    std::size_t upravlyayushchih = 0;
    for (const char c : e->imya)
        upravlyayushchih += static_cast<unsigned char>(c) < 0x20 || c == 0x7F;
    PROVERIT(pokaz.size() == e->imya.size() + 2 * upravlyayushchih);
    return 0;
}
