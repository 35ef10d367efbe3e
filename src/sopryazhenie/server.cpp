#include "server.h"

#include "openssl_vladenie.h"

#include "fd.h"
#include "tekst.h"

#include <openssl/err.h>
#include <openssl/ssl.h>
#include <openssl/x509.h>

#include <arpa/inet.h>
#include <cerrno>
#include <netinet/in.h>
#include <sys/socket.h>
#include <sys/time.h>

namespace vorelan {

void potok_obyavleniya(LichnostKompyutera l, std::shared_ptr<Ostanovka> ostanovka)
{
    Fd s(::socket(AF_INET, SOCK_DGRAM | SOCK_CLOEXEC, 0));
    if (!s.otkryt())
        return;
    sockaddr_in svoy{};
    svoy.sin_family = AF_INET;
    svoy.sin_addr.s_addr = htonl(INADDR_ANY);
    svoy.sin_port = 0;
    const int da = 1;
    if (::bind(s.get(), reinterpret_cast<sockaddr *>(&svoy), sizeof svoy) != 0 ||
        ::setsockopt(s.get(), SOL_SOCKET, SO_BROADCAST, &da, sizeof da) != 0)
        return;
    sockaddr_in kuda{};
    kuda.sin_family = AF_INET;
    kuda.sin_addr.s_addr = htonl(INADDR_BROADCAST);
    kuda.sin_port = htons(PORT_OBYAVLENIYA);
    do {
        const std::string tekst = tekst_opoznaniya(svoyo_opoznanie(l));
        (void)::sendto(s.get(), tekst.data(), tekst.size(), MSG_NOSIGNAL,
                       reinterpret_cast<sockaddr *>(&kuda), sizeof kuda);
    } while (!ostanovka->zhdat(std::chrono::seconds(2)));
}

namespace {

// Any client certificate is accepted; the handshake still makes the client
// prove it holds the certificate's key, and the phone is then known by the
// certificate's fingerprint.
int prinimaem_lyubogo(int, X509_STORE_CTX *) { return 1; }

Rezultat<SslCtx> nastroit_tls(const LichnostKompyutera &l)
{
    ERR_clear_error();
    const auto *p = reinterpret_cast<const unsigned char *>(l.klyuch.data());
    PKey klyuch(l.klyuch.empty()
                    ? nullptr
                    : d2i_AutoPrivateKey(nullptr, &p, static_cast<long>(l.klyuch.size())));
    if (!klyuch) {
        ERR_clear_error();
        return oshibka("ключ не принят: unknown or invalid key format");
    }
    SslCtx ctx(SSL_CTX_new(TLS_server_method()));
    if (!ctx)
        return oshibka(oshibka_openssl("TLS context not created"));
    const auto *ps = reinterpret_cast<const unsigned char *>(l.sertifikat.data());
    Sertifikat sertifikat(d2i_X509(nullptr, &ps, static_cast<long>(l.sertifikat.size())));
    if (!SSL_CTX_set_min_proto_version(ctx.get(), TLS1_3_VERSION) ||
        !SSL_CTX_set_max_proto_version(ctx.get(), TLS1_3_VERSION) ||
        !SSL_CTX_set_ciphersuites(ctx.get(), "TLS_AES_256_GCM_SHA384:TLS_AES_128_GCM_SHA256:"
                                             "TLS_CHACHA20_POLY1305_SHA256") ||
        !SSL_CTX_set1_groups_list(ctx.get(), "X25519:P-256:P-384") || !sertifikat ||
        !SSL_CTX_use_certificate(ctx.get(), sertifikat.get()) ||
        !SSL_CTX_use_PrivateKey(ctx.get(), klyuch.get()) || !SSL_CTX_check_private_key(ctx.get()))
        return oshibka(oshibka_openssl("TLS configuration rejected"));
    SSL_CTX_set_options(ctx.get(), SSL_OP_CIPHER_SERVER_PREFERENCE);
    SSL_CTX_set_verify(ctx.get(), SSL_VERIFY_PEER | SSL_VERIFY_FAIL_IF_NO_PEER_CERT, prinimaem_lyubogo);
    return ctx;
}

Rezultat<Fd> otkryt_port()
{
    const auto neudacha = [](int nomer) {
        return oshibka("порт " + std::to_string(PORT_SOPRYAZHENIYA) + ": " + sistemnaya_oshibka(nomer));
    };
    Fd s(::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0));
    if (!s.otkryt())
        return neudacha(errno);
    const int da = 1;
    sockaddr_in adres{};
    adres.sin_family = AF_INET;
    adres.sin_addr.s_addr = htonl(INADDR_ANY);
    adres.sin_port = htons(PORT_SOPRYAZHENIYA);
    if (::setsockopt(s.get(), SOL_SOCKET, SO_REUSEADDR, &da, sizeof da) != 0 ||
        ::bind(s.get(), reinterpret_cast<sockaddr *>(&adres), sizeof adres) != 0 ||
        ::listen(s.get(), 128) != 0)
        return neudacha(errno);
    return s;
}

// The error text of a failed TLS read or write.
std::string oshibka_tls(SSL *ssl, int vozvrat, int nomer)
{
    switch (SSL_get_error(ssl, vozvrat)) {
    case SSL_ERROR_WANT_READ:
    case SSL_ERROR_WANT_WRITE:
        // The receive time-out of a blocking socket.
        ERR_clear_error();
        return sistemnaya_oshibka(nomer ? nomer : EAGAIN);
    case SSL_ERROR_SYSCALL:
        if (nomer != 0 && ERR_peek_error() == 0)
            return sistemnaya_oshibka(nomer);
        return oshibka_openssl("connection closed without close_notify");
    default:
        return oshibka_openssl("TLS failure");
    }
}

std::optional<std::string> obsluzhit(SSL_CTX *ctx, int fd, const LichnostKompyutera &l,
                                     Kanal<Izveshchenie> &izveshcheniya, Kanal<bool> &resheniya,
                                     const NastroykiServera &nastroyki)
{
    ERR_clear_error();
    Ssl ssl(SSL_new(ctx));
    if (!ssl || !SSL_set_fd(ssl.get(), fd))
        return oshibka_openssl("TLS connection not created");
    // A failed handshake leaves no trusted client certificate.
    const bool svyazano = SSL_accept(ssl.get()) == 1;
    ERR_clear_error();
    X509 *klient = svyazano ? SSL_get0_peer_certificate(ssl.get()) : nullptr;
    if (!klient)
        return std::string("телефон не предъявил сертификат");
    unsigned char *der = nullptr;
    const int dlina = i2d_X509(klient, &der);
    if (dlina <= 0)
        return oshibka_openssl("certificate encoding failed");
    const std::string otpechatok =
        otpechatok_der(std::string_view(reinterpret_cast<char *>(der), static_cast<size_t>(dlina)));
    OPENSSL_free(der);

    SSL *s = ssl.get();
    OkruzhenieSeansa okruzhenie{
        [s](std::string_view stroka) -> Gotovo {
            std::string dannye(stroka);
            dannye += '\n';
            ERR_clear_error();
            errno = 0;
            size_t zapisano = 0;
            const int r = SSL_write_ex(s, dannye.data(), dannye.size(), &zapisano);
            if (r != 1)
                return oshibka(oshibka_tls(s, r, errno));
            return gotovo();
        },
        izveshcheniya, resheniya, nastroyki.ozhidanie_resheniya};
    const Chtenie chitat = [s](char *bufer, size_t n) -> Rezultat<size_t> {
        ERR_clear_error();
        errno = 0;
        size_t prochitano = 0;
        const int r = SSL_read_ex(s, bufer, n, &prochitano);
        if (r == 1)
            return prochitano;
        const int nomer = errno;
        if (SSL_get_error(s, r) == SSL_ERROR_ZERO_RETURN)
            return size_t{0};
        return oshibka(oshibka_tls(s, r, nomer));
    };
    return provesti_seans(chitat, okruzhenie, l, otpechatok);
    // The connection is dropped without a close_notify alert.
}

} // namespace

void potok_servera(LichnostKompyutera l, std::shared_ptr<Kanal<Izveshchenie>> izveshcheniya,
                   std::shared_ptr<Kanal<bool>> resheniya, NastroykiServera nastroyki,
                   std::shared_ptr<Ostanovka> ostanovka)
{
    struct Zakryt {
        Kanal<Izveshchenie> &k;
        ~Zakryt() { k.zakryt(); }
    } zakryt{*izveshcheniya};
    const auto izvestit = [&](Izveshchenie::Vid vid, std::string tekst) {
        izveshcheniya->otpravit(Izveshchenie{vid, std::move(tekst), {}, {}});
    };

    auto ctx = nastroit_tls(l);
    if (!ctx) {
        izvestit(Izveshchenie::Vid::Oshibka, ctx.oshibka());
        return;
    }
    auto port = otkryt_port();
    if (!port) {
        izvestit(Izveshchenie::Vid::Oshibka, port.oshibka());
        return;
    }
    Fd &slushatel = *port;
    if (!ostanovka->zaregistrirovat(slushatel.get()))
        return;
    izvestit(Izveshchenie::Vid::Sostoyanie, "Ждём телефон");
    izveshcheniya->otpravit(
        Izveshchenie{Izveshchenie::Vid::Spisok, {}, {}, imena_reestra(prochitat_reestr())});

    while (!ostanovka->ostanovleno()) {
        sockaddr_storage adres{};
        socklen_t dlina = sizeof adres;
        Fd soedinenie(::accept4(slushatel.get(), reinterpret_cast<sockaddr *>(&adres), &dlina,
                                SOCK_CLOEXEC));
        if (!soedinenie.otkryt())
            continue;
        if (adres.ss_family != AF_INET && adres.ss_family != AF_INET6)
            continue;
        if (!ostanovka->zaregistrirovat(soedinenie.get()))
            break;
        const auto taymaut = std::chrono::duration_cast<std::chrono::microseconds>(nastroyki.taymaut_priyoma);
        timeval tv{};
        tv.tv_sec = static_cast<time_t>(taymaut.count() / 1000000);
        tv.tv_usec = static_cast<suseconds_t>(taymaut.count() % 1000000);
        (void)::setsockopt(soedinenie.get(), SOL_SOCKET, SO_RCVTIMEO, &tv, sizeof tv);

        auto oshibka_seansa = obsluzhit(ctx->get(), soedinenie.get(), l, *izveshcheniya, *resheniya, nastroyki);
        ostanovka->snyat(soedinenie.get());
        if (oshibka_seansa) {
            izvestit(Izveshchenie::Vid::Oshibka, *oshibka_seansa);
            izvestit(Izveshchenie::Vid::Sostoyanie, "Ждём телефон");
        }
    }
    ostanovka->snyat(slushatel.get());
}

Sluzhba::Sluzhba(const LichnostKompyutera &l, NastroykiServera nastroyki,
                 std::function<void(Izveshchenie)> dostavit)
{
    obyavlenie_ = std::thread(potok_obyavleniya, l, ostanovka_);
    server_ = std::thread(potok_servera, l, izveshcheniya_, resheniya_, nastroyki, ostanovka_);
    izveshchatel_ = std::thread([k = izveshcheniya_, dostavit = std::move(dostavit)] {
        while (auto i = k->poluchit())
            dostavit(std::move(*i));
    });
}

Sluzhba::~Sluzhba()
{
    ostanovka_->ostanovit();
    resheniya_->zakryt();
    obyavlenie_.join();
    server_.join();
    izveshchatel_.join();
}

} // namespace vorelan
