#include "qr.h"

#include <qrencode.h>

#include <memory>
#include <string>

namespace vorelan {

namespace {
struct OsvobozhdatQr {
    void operator()(QRcode *k) const { QRcode_free(k); }
};
} // namespace

Rezultat<MatricaQr> matrica_qr(std::string_view tekst)
{
    const std::string s(tekst);
    const std::unique_ptr<QRcode, OsvobozhdatQr> kod(QRcode_encodeString8bit(s.c_str(), 0, QR_ECLEVEL_M));
    if (!kod)
        return oshibka("не удалось построить QR-код");
    MatricaQr m;
    m.n = kod->width;
    m.moduli.resize(size_t(m.n) * size_t(m.n));
    for (size_t i = 0; i < m.moduli.size(); ++i)
        m.moduli[i] = (kod->data[i] & 1) != 0;
    return m;
}

int razmer_modulya(int n, int storona)
{
    if (n <= 0)
        return 0;
    return storona / (n + 2 * TIHAYA_ZONA);
}

} // namespace vorelan
