// The registry file: whatever the text, what is read writes back to a text
// that reads as the same registry, and writing is idempotent.

#include "proverka.h"
#include "reestr.h"

#include <nlohmann/json.hpp>

#include <string_view>

using namespace vorelan;

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *d, std::size_t n)
{
    const Reestr r = razobrat_reestr(std::string_view(reinterpret_cast<const char *>(d), n));
    for (const auto &[klyuch, s] : r) {
        PROVERIT(klyuch == s.ustroystvo);
        PROVERIT(!s.ustroystvo.empty() && !s.otpechatok.empty());
    }
    const std::string tekst = tekst_reestra(r);
    PROVERIT(nlohmann::json::accept(tekst));
    const Reestr snova = razobrat_reestr(tekst);
    PROVERIT(snova == r);
    PROVERIT(tekst_reestra(snova) == tekst);
    PROVERIT(imena_reestra(r).size() == r.size());
    return 0;
}
