// PEM: any bytes survive encoding and decoding, and what a text decodes to
// encodes to a text that decodes to the same bytes.

#include "lichnost.h"
#include "proverka.h"

#include <string>
#include <string_view>

using namespace vorelan;

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *d, std::size_t n)
{
    const std::string_view vhod(reinterpret_cast<const char *>(d), n);
    const std::string pem = v_pem("CERTIFICATE", vhod);
    PROVERIT(razobrat_pem(pem) == std::string(vhod));
    for (std::size_t i = 0; i < pem.size();) {
        const std::size_t lf = pem.find('\n', i);
        PROVERIT(lf != std::string::npos && lf - i <= 64);
        i = lf + 1;
    }
    if (const auto bayty = razobrat_pem(vhod)) {
        PROVERIT(bayty->size() <= vhod.size());
        PROVERIT(razobrat_pem(v_pem("PRIVATE KEY", *bayty)) == *bayty);
    }
    PROVERIT(otpechatok_der(vhod).size() == 64);
    return 0;
}
