#include "qr.h"

#include "perevod.h"

#include <QCoreApplication>

#include <openssl/rand.h>
#include <qrencode.h>

#include <memory>
#include <string>

namespace vorelan {

namespace {

constexpr std::string_view ALFAVIT = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789";

// `n` characters of ALFAVIT, each equally likely: bytes at or above the
// largest multiple of 62 are thrown away rather than folded in.
Rezultat<std::string> sluchaynye_simvoly(size_t n)
{
    constexpr unsigned predel = 256 - 256 % ALFAVIT.size();
    std::string vyhod;
    while (vyhod.size() < n) {
        unsigned char bayty[32];
        if (RAND_bytes(bayty, sizeof bayty) != 1)
            return oshibka(
                zapolnit(QCoreApplication::translate("telefon", "не удалось получить случайные числа для QR-кода")));
        for (const unsigned char b : bayty)
            if (b < predel && vyhod.size() < n)
                vyhod += ALFAVIT[b % ALFAVIT.size()];
    }
    return vyhod;
}

} // namespace

Rezultat<KodQr> novyy_kod_qr()
{
    auto imya = sluchaynye_simvoly(10);
    if (!imya)
        return oshibka(imya.oshibka());
    auto parol = sluchaynye_simvoly(12);
    if (!parol)
        return oshibka(parol.oshibka());
    return KodQr{"vorelan-" + *imya, std::move(*parol)};
}

std::string tekst_qr(std::string_view imya, std::string_view parol)
{
    return "WIFI:T:ADB;S:" + std::string(imya) + ";P:" + std::string(parol) + ";;";
}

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
        return oshibka(zapolnit(QCoreApplication::translate("telefon", "не удалось построить QR-код")));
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
