/*
 * Creates, stores and loads the computer's identity for pairing: a device id, a P-256 key and a
 * self-signed certificate. zagruzit_lichnost drives the rest: it checks the settings folder before
 * touching any file in it, reads what is there, makes and writes what is absent, and then decodes
 * the PEM texts to DER. A new pair and a stored one go through the same decoding. OpenSSL failures
 * are turned into texts by oshibka_openssl, which also empties the thread's error queue.
 */
#include "lichnost.h"

#include "openssl_vladenie.h"

#include "papki.h"
#include "perevod.h"
#include "tekst.h"

#include <QCoreApplication>

#include <openssl/bn.h>
#include <openssl/core_names.h>
#include <openssl/err.h>
#include <openssl/evp.h>
#include <openssl/rand.h>
#include <openssl/x509.h>
#include <openssl/x509v3.h>

#include <cerrno>
#include <chrono>
#include <cstdint>
#include <cstdlib>
#include <fcntl.h>
#include <memory>
#include <sys/stat.h>
#include <unistd.h>

#include "fd.h"

namespace vorelan {

// Takes the newest queued error and clears the queue, so that a later failure is not explained by
// this one. `zapasnoy` is an untranslated source text, used when the queue is empty or OpenSSL has
// no reason text for the code.
std::string oshibka_openssl(const char *zapasnoy)
{
    const unsigned long kod = ERR_peek_last_error();
    ERR_clear_error();
    if (kod != 0)
        if (const char *prichina = ERR_reason_error_string(kod))
            return po_russki(prichina);
    return zapolnit(QCoreApplication::translate("sopryazhenie", zapasnoy));
}

Gotovo prigotovit_papku_nastroek()
{
    const std::string papka = papka_nastroek();
    const std::string config = papka.substr(0, papka.rfind('/'));
    // Two levels are cut off: for "/home/u/.config/x", `config` is "/home/u/.config" and
    // sozdat_papki gets "/home/u". The last two levels are made below, with mode 0700.
    if (auto g = sozdat_papki(config.substr(0, config.rfind('/'))); !g)
        return g;
    // The parent comes first, as mkdir makes one level only. A folder that already exists keeps
    // its mode, which is why owner and mode are checked in either case.
    for (const std::string &put : {config, papka}) {
        if (::mkdir(put.c_str(), 0700) != 0 && errno != EEXIST)
            return oshibka(sistemnaya_oshibka(errno));
        auto est = papka_est(put);
        if (!est)
            return oshibka(est.oshibka());
        const struct stat &st = *est;
        // Someone else's folder, or one others may write into, could hand
        // us their registry or take our key. The parent may be writable by
        // the group, as with a umask of 002 and a group of one's own.
        const mode_t chuzhaya_zapis = put == papka ? (S_IWGRP | S_IWOTH) : S_IWOTH;
        // Mode 0775 passes for the parent but not for the folder itself; 0777 fails for both.
        if (st.st_uid != ::geteuid() || (st.st_mode & chuzhaya_zapis) != 0)
            return oshibka(
                zapolnit(QCoreApplication::translate(
                             "sopryazhenie", "папка %1 чужая или открыта другим на запись: сопряжение выключено"),
                         put));
    }
    return gotovo();
}

std::string v_hex(std::string_view bayty)
{
    static constexpr char cifry[] = "0123456789abcdef";
    std::string vyhod;
    vyhod.reserve(bayty.size() * 2);
    // The unsigned type matters: a signed char of 0x80 or more would give a negative index. 0xAF
    // gives "a" (10), then "f" (15).
    for (unsigned char c : bayty) {
        vyhod += cifry[c >> 4];
        vyhod += cifry[c & 15];
    }
    return vyhod;
}

// Returns the 32 raw bytes, not hex text; they may include zero bytes, so keep the result's length
// with it.
std::string sha256(std::string_view dannye)
{
    unsigned char dayzhest[32];
    unsigned int dlina = 0;
    EVP_Digest(dannye.data(), dannye.size(), dayzhest, &dlina, EVP_sha256(), nullptr);
    return std::string(reinterpret_cast<char *>(dayzhest), 32);
}

// Hashes the DER bytes, so the line breaks of the PEM text have no effect. The result is 64
// lower-case hex digits.
std::string otpechatok_der(std::string_view der) { return v_hex(sha256(der)); }

// Decodes the base64 between the "-----" lines without looking at their label. A character outside
// the alphabet gives nothing, while text without any base64 gives an empty string, so the two
// outcomes differ for the caller.
std::optional<std::string> razobrat_pem(std::string_view tekst)
{
    std::string sobrano;
    for (const std::string_view stroka : stroki(tekst))
        if (stroka.substr(0, 5) != "-----")
            sobrano += stroka;
    std::string vyhod;
    uint32_t bity = 0;
    int skolko = 0;
    for (char c : sobrano) {
        int v;
        if (c >= 'A' && c <= 'Z') v = c - 'A';
        else if (c >= 'a' && c <= 'z') v = c - 'a' + 26;
        else if (c >= '0' && c <= '9') v = c - '0' + 52;
        else if (c == '+') v = 62;
        else if (c == '/') v = 63;
        else if (c == '\t' || c == '\n' || c == '\f' || c == '\r' || c == ' ' || c == '=') continue;
        else return std::nullopt;
        // Each character adds 6 bits and a byte leaves once 8 are there. For "TQ==", T (19) and Q
        // (16) make 12 bits: the top 8 give 0x4D and the 4 left over are dropped. At most 12 bits
        // are ever pending, so older ones shifted out of the 32 do no harm.
        bity = (bity << 6) | static_cast<uint32_t>(v);
        skolko += 6;
        if (skolko >= 8) {
            skolko -= 8;
            vyhod += static_cast<char>((bity >> skolko) & 0xFF);
        }
    }
    return vyhod;
}

std::string v_pem(std::string_view metka, std::string_view der)
{
    static constexpr char azbuka[] =
        "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";
    std::string b64;
    for (size_t i = 0; i < der.size(); i += 3) {
        // The last group may hold 1 or 2 bytes; the rest count as zero bits and "=" takes the
        // place of the unused characters. A single 0x4D becomes 0x4D0000, giving "TQ==".
        const size_t n = std::min<size_t>(3, der.size() - i);
        uint32_t v = 0;
        for (size_t k = 0; k < 3; ++k)
            v = (v << 8) | (k < n ? static_cast<unsigned char>(der[i + k]) : 0u);
        b64 += azbuka[(v >> 18) & 63];
        b64 += azbuka[(v >> 12) & 63];
        b64 += n > 1 ? azbuka[(v >> 6) & 63] : '=';
        b64 += n > 2 ? azbuka[v & 63] : '=';
    }
    std::string vyhod = "-----BEGIN " + std::string(metka) + "-----\n";
    // 64 characters a line, that is 48 bytes of DER; the last line may be shorter.
    for (size_t i = 0; i < b64.size(); i += 64)
        vyhod += b64.substr(i, 64) + "\n";
    vyhod += "-----END " + std::string(metka) + "-----\n";
    return vyhod;
}

namespace {

// PKCS#8 PrivateKeyInfo of a P-256 key whose ECPrivateKey carries no curve
// parameters: always 138 bytes.
std::string pkcs8_p256(std::string_view skalyar, std::string_view tochka)
{
    // The fixed bytes suit only a 32-byte scalar and a 65-byte point; the lengths are not checked
    // here, sozdat_paru guarantees them. 36 + 32 + 5 + 65 makes the 138.
    static constexpr unsigned char nachalo[] = {
        0x30, 0x81, 0x87, 0x02, 0x01, 0x00, 0x30, 0x13, 0x06, 0x07, 0x2a, 0x86, 0x48, 0xce,
        0x3d, 0x02, 0x01, 0x06, 0x08, 0x2a, 0x86, 0x48, 0xce, 0x3d, 0x03, 0x01, 0x07, 0x04,
        0x6d, 0x30, 0x6b, 0x02, 0x01, 0x01, 0x04, 0x20};
    static constexpr unsigned char pered_tochkoy[] = {0xa1, 0x44, 0x03, 0x42, 0x00};
    std::string d(reinterpret_cast<const char *>(nachalo), sizeof nachalo);
    d += skalyar;
    d.append(reinterpret_cast<const char *>(pered_tochkoy), sizeof pered_tochkoy);
    d += tochka;
    return d;
}

Rezultat<std::string> der_sertifikata(X509 *x)
{
    unsigned char *bufer = nullptr;
    // Given a null pointer, i2d_X509 allocates the buffer itself; it must go back through
    // OPENSSL_free once copied.
    const int n = i2d_X509(x, &bufer);
    if (n <= 0)
        return oshibka(oshibka_openssl(QT_TRANSLATE_NOOP("sopryazhenie", "сертификат не удалось закодировать")));
    std::string der(reinterpret_cast<char *>(bufer), static_cast<size_t>(n));
    OPENSSL_free(bufer);
    return der;
}

} // namespace

// Makes a fresh key and a certificate signed with it, and returns both as DER without writing a
// file. The queue is cleared first so that a reported reason stems from this call.
Rezultat<NovayaPara> sozdat_paru()
{
    ERR_clear_error();
    PKey klyuch(EVP_EC_gen("P-256"));
    if (!klyuch)
        return oshibka(oshibka_openssl(QT_TRANSLATE_NOOP("sopryazhenie", "ключ не удалось создать")));

    BIGNUM *bn = nullptr;
    // With `bn` null, OpenSSL allocates the number, and skalyar_bn then owns it.
    if (!EVP_PKEY_get_bn_param(klyuch.get(), OSSL_PKEY_PARAM_PRIV_KEY, &bn))
        return oshibka(oshibka_openssl(QT_TRANSLATE_NOOP("sopryazhenie", "закрытый ключ недоступен")));
    Bignum skalyar_bn(bn);
    unsigned char skalyar[32];
    // Pads with leading zeros: a small scalar would otherwise come out shorter than 32 bytes and
    // shift everything after it in the PKCS#8 record.
    if (BN_bn2binpad(skalyar_bn.get(), skalyar, sizeof skalyar) != 32)
        return oshibka(zapolnit(QCoreApplication::translate("sopryazhenie", "закрытый ключ не умещается в 32 байта")));
    unsigned char tochka[65];
    size_t dlina_tochki = 0;
    // An uncompressed point is the byte 0x04 and two 32-byte coordinates, 65 in all. Any other
    // form is refused, because pkcs8_p256 relies on that size.
    if (!EVP_PKEY_get_octet_string_param(klyuch.get(), OSSL_PKEY_PARAM_ENCODED_PUBLIC_KEY, tochka,
                                         sizeof tochka, &dlina_tochki) ||
        dlina_tochki != 65 || tochka[0] != 0x04)
        return oshibka(oshibka_openssl(QT_TRANSLATE_NOOP("sopryazhenie", "открытый ключ недоступен")));
    std::string pkcs8 = pkcs8_p256(std::string_view(reinterpret_cast<char *>(skalyar), 32),
                                   std::string_view(reinterpret_cast<char *>(tochka), 65));
    // Wipes the working copy; the scalar lives on in `pkcs8`, which goes to the caller.
    OPENSSL_cleanse(skalyar, sizeof skalyar);

    Sertifikat x(X509_new());
    if (!x || !X509_set_version(x.get(), X509_VERSION_3))
        return oshibka(oshibka_openssl(QT_TRANSLATE_NOOP("sopryazhenie", "сертификат не удалось создать")));
    unsigned char nomer[16];
    if (RAND_bytes(nomer, sizeof nomer) != 1)
        return oshibka(oshibka_openssl(QT_TRANSLATE_NOOP("sopryazhenie", "источник случайных чисел не ответил")));
    // A clear top bit keeps the serial number positive, and a set low bit keeps the first byte
    // from being zero, so the number stays 16 bytes long. 0x80 becomes 0x01, 0xFE becomes 0x7F.
    nomer[0] &= 0x7f;
    nomer[0] |= 0x01;
    Bignum nomer_bn(BN_bin2bn(nomer, sizeof nomer, nullptr));
    if (!nomer_bn || !BN_to_ASN1_INTEGER(nomer_bn.get(), X509_get_serialNumber(x.get())))
        return oshibka(oshibka_openssl(QT_TRANSLATE_NOOP("sopryazhenie", "серийный номер сертификата не задан")));

    // The name belongs to the certificate and must not be freed. The entry goes in before the name
    // is copied to the issuer: subject and issuer have to be equal in a self-signed certificate.
    X509_NAME *imya = X509_get_subject_name(x.get());
    if (!X509_NAME_add_entry_by_txt(imya, "CN", MBSTRING_ASC,
                                    reinterpret_cast<const unsigned char *>("vorelan"), -1, -1, 0) ||
        !X509_set_issuer_name(x.get(), imya))
        return oshibka(oshibka_openssl(QT_TRANSLATE_NOOP("sopryazhenie", "имя в сертификате не задано")));

    // ASN1_TIME_set_string_X509 picks the encoding X.509 asks for: UTCTime for years up to 2049,
    // GeneralizedTime for later ones. The set1 calls copy, so `s` and `po` still free their own
    // values.
    Vremya s(ASN1_TIME_new()), po(ASN1_TIME_new());
    if (!s || !po || !ASN1_TIME_set_string_X509(s.get(), "19750101000000Z") ||
        !ASN1_TIME_set_string_X509(po.get(), "40960101000000Z") ||
        !X509_set1_notBefore(x.get(), s.get()) || !X509_set1_notAfter(x.get(), po.get()))
        return oshibka(oshibka_openssl(QT_TRANSLATE_NOOP("sopryazhenie", "срок сертификата не задан")));

    if (!X509_set_pubkey(x.get(), klyuch.get()))
        return oshibka(oshibka_openssl(QT_TRANSLATE_NOOP("sopryazhenie", "ключ сертификата не задан")));
    Rasshirenie san(X509V3_EXT_conf_nid(nullptr, nullptr, NID_subject_alt_name, "DNS:vorelan"));
    // Adds a copy at the end of the list; `san` keeps its own.
    if (!san || !X509_add_ext(x.get(), san.get(), -1))
        return oshibka(oshibka_openssl(QT_TRANSLATE_NOOP("sopryazhenie", "расширение сертификата не задано")));
    // Signing comes last because the signature covers every field set above; a later change would
    // make it invalid. Success returns the signature's size, not just 1.
    if (X509_sign(x.get(), klyuch.get(), EVP_sha256()) <= 0)
        return oshibka(oshibka_openssl(QT_TRANSLATE_NOOP("sopryazhenie", "сертификат не удалось подписать")));

    auto der = der_sertifikata(x.get());
    if (!der)
        return oshibka(der.oshibka());
    return NovayaPara{std::move(pkcs8), std::move(*der)};
}

namespace {

// Gives 16 bytes as 32 hex digits, taken from the system's random source, or from the clock when
// that cannot be opened or read in full.
std::string sluchaynoe_ustroystvo()
{
    unsigned char bayty[16];
    bool est = false;
    {
        Fd fd(::open("/dev/urandom", O_RDONLY | O_CLOEXEC));
        size_t prochitano = 0;
        while (fd.otkryt() && prochitano < sizeof bayty) {
            // A read may return fewer bytes than asked, so the loop goes on from where it stopped.
            // A signal's interruption is retried; end of file or another error leaves the count
            // short and `est` false.
            const ssize_t n = ::read(fd.get(), bayty + prochitano, sizeof bayty - prochitano);
            if (n < 0 && errno == EINTR)
                continue;
            if (n <= 0)
                break;
            prochitano += static_cast<size_t>(n);
        }
        est = prochitano == sizeof bayty;
    }
    if (!est) {
        const auto ns = std::chrono::duration_cast<std::chrono::nanoseconds>(
                            std::chrono::system_clock::now().time_since_epoch())
                            .count();
        // Overwrites whatever was partly read. The nanosecond count goes in lowest byte first, and
        // a clock set before the epoch counts as 0.
        unsigned __int128 v = ns > 0 ? static_cast<unsigned __int128>(ns) : 0;
        for (auto &b : bayty) {
            b = static_cast<unsigned char>(v & 0xFF);
            v >>= 8;
        }
    }
    return v_hex(std::string_view(reinterpret_cast<char *>(bayty), sizeof bayty));
}

} // namespace

// The folder check stands before the first read, so no identity is taken from a folder that fails
// it. Failing to store a newly made id or pair is an error as well, since the next start would
// then produce a different identity.
Rezultat<LichnostKompyutera> zagruzit_lichnost()
{
    const std::string papka = papka_nastroek();
    if (auto g = prigotovit_papku_nastroek(); !g)
        return oshibka(g.oshibka());

    LichnostKompyutera l;
    const std::string put_ustroystva = soedinit(papka, "ustroystvo");
    if (auto t = prochitat_tekst(put_ustroystva))
        l.ustroystvo = obrezat(*t);
    // An unreadable file and one left empty by obrezat are treated alike: a new id is made and
    // stored.
    if (l.ustroystvo.empty()) {
        l.ustroystvo = sluchaynoe_ustroystvo();
        if (auto g = zapisat_fayl(put_ustroystva, l.ustroystvo); !g)
            return oshibka(g.oshibka());
    }

    const std::string put_sertifikata = soedinit(papka, "sertifikat.pem");
    const std::string put_klyucha = soedinit(papka, "klyuch.pem");
    auto pem_sertifikata = prochitat_tekst(put_sertifikata);
    auto pem_klyucha = prochitat_tekst(put_klyucha);
    // Key and certificate are useful only as a pair, so if either is absent or empty both are
    // replaced, and the fingerprint changes with them.
    if (!pem_sertifikata || !pem_klyucha || pem_sertifikata->empty() || pem_klyucha->empty()) {
        auto para = sozdat_paru();
        if (!para)
            return oshibka(para.oshibka());
        pem_sertifikata = v_pem("CERTIFICATE", para->sertifikat);
        pem_klyucha = v_pem("PRIVATE KEY", para->klyuch);
        // The binary key is wiped as soon as its PEM text exists.
        OPENSSL_cleanse(para->klyuch.data(), para->klyuch.size());
        if (auto g = zapisat_fayl(put_sertifikata, *pem_sertifikata); !g)
            return oshibka(g.oshibka());
        if (auto g = zapisat_fayl(put_klyucha, *pem_klyucha, true); !g)
            return oshibka(g.oshibka());
    }

    // A file that holds text but does not decode is reported, not replaced: a new pair here would
    // silently change the identity.
    auto sertifikat = razobrat_pem(*pem_sertifikata);
    if (!sertifikat)
        return oshibka(zapolnit(QCoreApplication::translate("sopryazhenie", "сертификат не разобран")));
    auto klyuch = razobrat_pem(*pem_klyucha);
    if (!klyuch)
        return oshibka(zapolnit(QCoreApplication::translate("sopryazhenie", "ключ не разобран")));
    l.sertifikat = std::move(*sertifikat);
    l.klyuch = std::move(*klyuch);
    // Must follow the move above, as it hashes the certificate from its final place in `l`.
    l.otpechatok = otpechatok_der(l.sertifikat);

    // The name is looked up on each load and not stored, so a renamed computer shows its new name
    // next time. Without a usable host name a translated general word stands in.
    if (auto t = prochitat_tekst("/etc/hostname"))
        l.imya = obrezat(*t);
    if (l.imya.empty())
        l.imya = zapolnit(QCoreApplication::translate("sopryazhenie", "компьютер"));
    return l;
}

} // namespace vorelan
