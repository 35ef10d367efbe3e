#include "podstavnoy_telefon.h"

#include "lichnost.h"
#include "reestr.h"

#include <openssl/evp.h>
#include <openssl/ssl.h>
#include <openssl/x509.h>

#include <arpa/inet.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <sys/time.h>
#include <thread>
#include <unistd.h>

namespace vorelan::test {

namespace {
template <class T>
std::string v_der(int (*i2d)(const T *, unsigned char **), const T *obj)
{
    unsigned char *b = nullptr;
    const int n = i2d(obj, &b);
    std::string der(reinterpret_cast<char *>(b), static_cast<size_t>(n > 0 ? n : 0));
    OPENSSL_free(b);
    return der;
}
} // namespace

PodstavnoyTelefon::PodstavnoyTelefon()
    : ctx_(nullptr, SSL_CTX_free), ssl_(nullptr, SSL_free)
{
    std::unique_ptr<EVP_PKEY, void (*)(EVP_PKEY *)> klyuch(EVP_EC_gen("P-256"), EVP_PKEY_free);
    std::unique_ptr<X509, void (*)(X509 *)> x(X509_new(), X509_free);
    X509_set_version(x.get(), X509_VERSION_3);
    ASN1_INTEGER_set(X509_get_serialNumber(x.get()), 7);
    X509_NAME *imya = X509_get_subject_name(x.get());
    X509_NAME_add_entry_by_txt(imya, "CN", MBSTRING_ASC,
                               reinterpret_cast<const unsigned char *>("some phone"), -1, -1, 0);
    X509_set_issuer_name(x.get(), imya);
    X509_gmtime_adj(X509_getm_notBefore(x.get()), -2 * 86400);
    X509_gmtime_adj(X509_getm_notAfter(x.get()), -86400);
    X509_set_pubkey(x.get(), klyuch.get());
    X509_sign(x.get(), klyuch.get(), EVP_sha256());
    sertifikat_der_ = v_der<X509>(i2d_X509, x.get());
    klyuch_der_ = v_der<EVP_PKEY>(i2d_PrivateKey, klyuch.get());
    otpechatok_ = otpechatok_der(sertifikat_der_);

    ctx_.reset(SSL_CTX_new(TLS_client_method()));
    SSL_CTX_set_min_proto_version(ctx_.get(), TLS1_3_VERSION);
    SSL_CTX_use_certificate(ctx_.get(), x.get());
    SSL_CTX_use_PrivateKey(ctx_.get(), klyuch.get());
    // The desktop's certificate is self-signed; the phone knows it by fingerprint.
    SSL_CTX_set_verify(ctx_.get(), SSL_VERIFY_NONE, nullptr);
}

PodstavnoyTelefon::~PodstavnoyTelefon() { sbrosit(); }

void PodstavnoyTelefon::sbrosit()
{
    ssl_.reset();
    if (fd_ >= 0)
        ::close(fd_);
    fd_ = -1;
    bufer_.clear();
}

std::string PodstavnoyTelefon::sertifikat_pem() const { return v_pem("CERTIFICATE", sertifikat_der_); }
std::string PodstavnoyTelefon::klyuch_pem() const { return v_pem("PRIVATE KEY", klyuch_der_); }

int tcp_k_serveru(std::uint32_t sdvig)
{
    const int fd = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
    sockaddr_in svoy{};
    svoy.sin_family = AF_INET;
    svoy.sin_addr.s_addr = htonl(INADDR_LOOPBACK + sdvig);
    if (sdvig != 0 && ::bind(fd, reinterpret_cast<sockaddr *>(&svoy), sizeof svoy) != 0) {
        ::close(fd);
        return -1;
    }
    sockaddr_in a{};
    a.sin_family = AF_INET;
    a.sin_port = htons(PORT_SOPRYAZHENIYA);
    a.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    if (::connect(fd, reinterpret_cast<sockaddr *>(&a), sizeof a) == 0)
        return fd;
    ::close(fd);
    return -1;
}

bool PodstavnoyTelefon::podklyuchitsya()
{
    sbrosit();
    sockaddr_in adres{};
    adres.sin_family = AF_INET;
    adres.sin_port = htons(PORT_SOPRYAZHENIYA);
    adres.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    for (int popytka = 0; popytka < 100; ++popytka) {
        fd_ = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
        if (::connect(fd_, reinterpret_cast<sockaddr *>(&adres), sizeof adres) == 0)
            break;
        ::close(fd_);
        fd_ = -1;
        std::this_thread::sleep_for(std::chrono::milliseconds(50));
    }
    if (fd_ < 0)
        return false;
    ssl_.reset(SSL_new(ctx_.get()));
    SSL_set_fd(ssl_.get(), fd_);
    return SSL_connect(ssl_.get()) == 1 && SSL_version(ssl_.get()) == TLS1_3_VERSION;
}

bool PodstavnoyTelefon::otpravit(const std::string &bayty)
{
    size_t zapisano = 0;
    return ssl_ && SSL_write_ex(ssl_.get(), bayty.data(), bayty.size(), &zapisano) == 1;
}

std::optional<std::string> PodstavnoyTelefon::stroka(std::chrono::milliseconds srok)
{
    if (!ssl_)
        return std::nullopt;
    timeval tv{};
    tv.tv_sec = static_cast<time_t>(srok.count() / 1000);
    tv.tv_usec = static_cast<suseconds_t>((srok.count() % 1000) * 1000);
    ::setsockopt(fd_, SOL_SOCKET, SO_RCVTIMEO, &tv, sizeof tv);
    for (;;) {
        const size_t lf = bufer_.find('\n');
        if (lf != std::string::npos) {
            std::string s = bufer_.substr(0, lf);
            bufer_.erase(0, lf + 1);
            return s;
        }
        char kusok[4096];
        size_t n = 0;
        if (SSL_read_ex(ssl_.get(), kusok, sizeof kusok, &n) != 1)
            return std::nullopt;
        bufer_.append(kusok, n);
    }
}

bool PodstavnoyTelefon::zakryto_sobesednikom(std::chrono::milliseconds srok)
{
    if (!ssl_)
        return true;
    timeval tv{};
    tv.tv_sec = static_cast<time_t>(srok.count() / 1000);
    tv.tv_usec = static_cast<suseconds_t>((srok.count() % 1000) * 1000);
    ::setsockopt(fd_, SOL_SOCKET, SO_RCVTIMEO, &tv, sizeof tv);
    char kusok[4096];
    size_t n = 0;
    while (SSL_read_ex(ssl_.get(), kusok, sizeof kusok, &n) == 1)
        bufer_.append(kusok, n);
    const int oshibka = SSL_get_error(ssl_.get(), 0);
    // A time-out is "want read" and a close_notify alert "zero return"; the
    // desktop closes without the alert.
    return oshibka != SSL_ERROR_WANT_READ && oshibka != SSL_ERROR_ZERO_RETURN && bufer_.empty();
}

void PodstavnoyTelefon::zakryt_chisto()
{
    if (ssl_)
        SSL_shutdown(ssl_.get());
    sbrosit();
}

void PodstavnoyTelefon::oborvat() { sbrosit(); }

std::string PodstavnoyTelefon::opoznanie(const std::string &ustroystvo, const std::string &imya) const
{
    return "{\"imya\":" + v_json_stroku(imya) + ",\"otpechatok\":\"" + otpechatok_ +
           "\",\"port\":40000,\"ustroystvo\":" + v_json_stroku(ustroystvo) +
           ",\"versiya\":1,\"vid\":\"telefon\"}\n";
}

} // namespace vorelan::test
