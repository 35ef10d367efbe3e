#include "server.h"

#include "openssl_vladenie.h"

#include "fd.h"
#include "perevod.h"
#include "sroki.h"
#include "tekst.h"
#include "zapusk_potoka.h"

#include <QCoreApplication>

#include <openssl/err.h>
#include <openssl/ssl.h>
#include <openssl/x509.h>

#include <arpa/inet.h>
#include <cerrno>
#include <netinet/in.h>
#include <sys/socket.h>
#include <sys/time.h>

#include <algorithm>
#include <fcntl.h>
#include <functional>
#include <list>
#include <string>
#include <poll.h>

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
        return oshibka(zapolnit(
            QCoreApplication::translate("sopryazhenie", "ключ не принят: неизвестный или неверный формат ключа")));
    }
    SslCtx ctx(SSL_CTX_new(TLS_server_method()));
    if (!ctx)
        return oshibka(oshibka_openssl(QT_TRANSLATE_NOOP("sopryazhenie", "не удалось подготовить TLS")));
    const auto *ps = reinterpret_cast<const unsigned char *>(l.sertifikat.data());
    Sertifikat sertifikat(d2i_X509(nullptr, &ps, static_cast<long>(l.sertifikat.size())));
    if (!SSL_CTX_set_min_proto_version(ctx.get(), TLS1_3_VERSION) ||
        !SSL_CTX_set_max_proto_version(ctx.get(), TLS1_3_VERSION) ||
        !SSL_CTX_set_ciphersuites(ctx.get(), "TLS_AES_256_GCM_SHA384:TLS_AES_128_GCM_SHA256:"
                                             "TLS_CHACHA20_POLY1305_SHA256") ||
        !SSL_CTX_set1_groups_list(ctx.get(), "X25519:P-256:P-384") || !sertifikat ||
        !SSL_CTX_use_certificate(ctx.get(), sertifikat.get()) ||
        !SSL_CTX_use_PrivateKey(ctx.get(), klyuch.get()) || !SSL_CTX_check_private_key(ctx.get()))
        return oshibka(oshibka_openssl(QT_TRANSLATE_NOOP("sopryazhenie", "настройки TLS не приняты")));
    SSL_CTX_set_options(ctx.get(), SSL_OP_CIPHER_SERVER_PREFERENCE);
    SSL_CTX_set_verify(ctx.get(), SSL_VERIFY_PEER | SSL_VERIFY_FAIL_IF_NO_PEER_CERT, prinimaem_lyubogo);
    return ctx;
}

Rezultat<Fd> otkryt_port()
{
    const auto neudacha = [](int nomer) {
        return oshibka(zapolnit(QCoreApplication::translate("sopryazhenie", "порт %1: %2"), PORT_SOPRYAZHENIYA,
                                sistemnaya_oshibka(nomer)));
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
        return oshibka_openssl(QT_TRANSLATE_NOOP("sopryazhenie", "соединение закрыто без завершения TLS"));
    default:
        return oshibka_openssl(QT_TRANSLATE_NOOP("sopryazhenie", "сбой TLS"));
    }
}

using Chasy = std::chrono::steady_clock;

// Waits until the socket is ready for what the TLS library asked for, or the
// time has come (false). A stop shuts the socket down, which wakes the wait.
bool dozhdatsya(int fd, int chto, Chasy::time_point srok)
{
    pollfd p{fd, static_cast<short>(chto == SSL_ERROR_WANT_WRITE ? POLLOUT : POLLIN), 0};
    for (;;) {
        const int ms = ms_do(srok, 60000);
        if (ms == 0)
            return false;
        const int r = ::poll(&p, 1, ms);
        if (r > 0 || (r < 0 && errno != EINTR))
            return true; // ready, or an error the next TLS call reports
    }
}

bool nado_zhdat(int kod) { return kod == SSL_ERROR_WANT_READ || kod == SSL_ERROR_WANT_WRITE; }

// What the connections being served share with the server thread.
struct Dvor {
    std::mutex m;
    std::condition_variable cv;
    int vopros_u = 0; // number of the connection that holds the user's question
};

// Guarded by Dvor::m, except `potok`, which only the server thread touches.
struct Soedinenie {
    int nomer = 0;
    bool okoncheno = false;
    std::string adres;  // the client's address bytes
    int fd = -1;        // open while not -1; shut down to push the client out
    bool opoznan = false; // its identification accepted
    bool vytesnen = false;
    std::thread potok;
};

bool zhivoe(const Soedinenie &s) { return !s.okoncheno && !s.vytesnen; }

// Room for a connection from `adres` among the others: the oldest unfinished
// one of that address goes when it has its fill of them, then the oldest
// unfinished one of all when every connection is taken. Under Dvor::m.
void osvobodit_mesto(std::list<Soedinenie> &soedineniya, const std::string &adres,
                     const NastroykiServera &nastroyki)
{
    const auto vytesnit = [](Soedinenie &s) {
        s.vytesnen = true;
        if (s.fd >= 0)
            ::shutdown(s.fd, SHUT_RDWR); // wakes its thread's wait
    };
    size_t zhivyh = 0;
    size_t s_adresa = 0;
    Soedinenie *starshee_s_adresa = nullptr;
    for (auto &s : soedineniya) {
        if (!zhivoe(s))
            continue;
        ++zhivyh;
        if (s.opoznan)
            continue;
        if (s.adres == adres && ++s_adresa == 1)
            starshee_s_adresa = &s;
    }
    if (starshee_s_adresa && s_adresa >= std::max<size_t>(nastroyki.naibolshe_s_adresa, 1)) {
        vytesnit(*starshee_s_adresa);
        --zhivyh;
    }
    if (zhivyh >= std::max<size_t>(nastroyki.naibolshe_soedineniy, 1)) {
        for (auto &s : soedineniya) {
            if (zhivoe(s) && !s.opoznan) {
                vytesnit(s);
                break;
            }
        }
    }
}

std::string adres_klienta(const sockaddr_storage &a)
{
    if (a.ss_family == AF_INET) {
        const auto &v4 = reinterpret_cast<const sockaddr_in &>(a);
        return std::string(reinterpret_cast<const char *>(&v4.sin_addr), sizeof v4.sin_addr);
    }
    const auto &v6 = reinterpret_cast<const sockaddr_in6 &>(a);
    return std::string(reinterpret_cast<const char *>(&v6.sin6_addr), sizeof v6.sin6_addr);
}

std::optional<std::string> obsluzhit(SSL_CTX *ctx, int fd, const LichnostKompyutera &l,
                                     OkruzhenieSeansa &okruzhenie, const NastroykiServera &nastroyki,
                                     const Ostanovka &ostanovka, const std::function<void()> &opoznalsya)
{
    // Non-blocking, so that every wait below has a deadline of its own: a
    // client trickling bytes cannot stretch the handshake or the
    // identification past theirs.
    ::fcntl(fd, F_SETFL, ::fcntl(fd, F_GETFL) | O_NONBLOCK);
    ERR_clear_error();
    Ssl ssl(SSL_new(ctx));
    if (!ssl || !SSL_set_fd(ssl.get(), fd))
        return oshibka_openssl(QT_TRANSLATE_NOOP("sopryazhenie", "не удалось открыть соединение TLS"));
    // A failed or unfinished handshake leaves no trusted client certificate.
    bool svyazano = false;
    const auto srok_rukopozhatiya = Chasy::now() + nastroyki.srok_rukopozhatiya;
    for (;;) {
        ERR_clear_error();
        const int r = SSL_accept(ssl.get());
        if (r == 1) {
            svyazano = true;
            break;
        }
        if (!nado_zhdat(SSL_get_error(ssl.get(), r)) || ostanovka.ostanovleno() ||
            !dozhdatsya(fd, SSL_get_error(ssl.get(), r), srok_rukopozhatiya))
            break;
    }
    ERR_clear_error();
    X509 *klient = svyazano ? SSL_get0_peer_certificate(ssl.get()) : nullptr;
    if (!klient)
        return zapolnit(QCoreApplication::translate("sopryazhenie", "телефон не предъявил сертификат"));
    unsigned char *der = nullptr;
    const int dlina = i2d_X509(klient, &der);
    if (dlina <= 0)
        return oshibka_openssl(QT_TRANSLATE_NOOP("sopryazhenie", "сертификат не удалось закодировать"));
    const std::string otpechatok =
        otpechatok_der(std::string_view(reinterpret_cast<char *>(der), static_cast<size_t>(dlina)));
    OPENSSL_free(der);

    SSL *s = ssl.get();
    const auto taymaut = nastroyki.taymaut_priyoma;
    okruzhenie.otpravit = [s, fd, taymaut](std::string_view stroka) -> Gotovo {
        std::string dannye(stroka);
        dannye += '\n';
        const auto srok = Chasy::now() + taymaut;
        for (;;) {
            ERR_clear_error();
            errno = 0;
            size_t zapisano = 0;
            const int r = SSL_write_ex(s, dannye.data(), dannye.size(), &zapisano);
            if (r == 1)
                return gotovo();
            const int nomer = errno;
            const int kod = SSL_get_error(s, r);
            if (!nado_zhdat(kod))
                return oshibka(oshibka_tls(s, r, nomer));
            if (!dozhdatsya(fd, kod, srok))
                return oshibka(sistemnaya_oshibka(EAGAIN));
        }
    };
    // Until the identification is accepted, reads share one deadline;
    // afterwards each read waits up to the receive time-out.
    auto opoznan = std::make_shared<bool>(false);
    const auto srok_opoznaniya = Chasy::now() + nastroyki.srok_opoznaniya;
    okruzhenie.opoznanie_prinyato = [opoznan, opoznalsya] {
        *opoznan = true;
        opoznalsya();
    };
    const Chtenie chitat = [s, fd, taymaut, opoznan, srok_opoznaniya](char *bufer, size_t n) -> Rezultat<size_t> {
        const auto srok = *opoznan ? Chasy::now() + taymaut : srok_opoznaniya;
        for (;;) {
            ERR_clear_error();
            errno = 0;
            size_t prochitano = 0;
            const int r = SSL_read_ex(s, bufer, n, &prochitano);
            if (r == 1)
                return prochitano;
            const int nomer = errno;
            const int kod = SSL_get_error(s, r);
            if (kod == SSL_ERROR_ZERO_RETURN)
                return size_t{0};
            if (!nado_zhdat(kod))
                return oshibka(oshibka_tls(s, r, nomer));
            if (!dozhdatsya(fd, kod, srok))
                return oshibka(*opoznan ? sistemnaya_oshibka(EAGAIN)
                                        : zapolnit(QCoreApplication::translate(
                                              "sopryazhenie", "телефон не прислал опознание вовремя")));
        }
    };
    return provesti_seans(chitat, okruzhenie, l, otpechatok);
    // The connection is dropped without a close_notify alert.
}

// One connection from accept to close, on a thread of its own.
void obsluzhit_soedinenie(Fd soedinenie, SSL_CTX *ctx, const LichnostKompyutera &l,
                          const std::shared_ptr<Kanal<Izveshchenie>> &izveshcheniya, Kanal<bool> &resheniya,
                          const NastroykiServera &nastroyki, Ostanovka &ostanovka, Dvor &dvor,
                          Soedinenie &ya)
{
    const int nomer = ya.nomer;
    // While one phone's code waits for the user, the others' notices would
    // hide it: only the list of paired phones gets through.
    const auto izvestit = [&dvor, &izveshcheniya, nomer](Izveshchenie i) {
        std::lock_guard z(dvor.m);
        if (dvor.vopros_u != 0 && dvor.vopros_u != nomer && i.vid != Izveshchenie::Vid::Spisok)
            return;
        izveshcheniya->otpravit(std::move(i));
    };
    OkruzhenieSeansa okruzhenie{{}, izvestit, resheniya, nastroyki.ozhidanie_resheniya,
                                [&dvor, nomer] {
                                    std::lock_guard z(dvor.m);
                                    if (dvor.vopros_u != 0 && dvor.vopros_u != nomer)
                                        return false;
                                    dvor.vopros_u = nomer;
                                    return true;
                                }};
    auto oshibka_seansa = obsluzhit(ctx, soedinenie.get(), l, okruzhenie, nastroyki, ostanovka, [&dvor, &ya] {
        std::lock_guard z(dvor.m);
        ya.opoznan = true;
    });
    ostanovka.snyat(soedinenie.get());
    {
        // Not shut down by the server thread once closed: the number may be reused.
        std::lock_guard z(dvor.m);
        ya.fd = -1;
    }
    soedinenie.zakryt();
    bool spravshival;
    {
        // The question is free before the end is told, so that whoever sees
        // the end can pair the next phone.
        std::lock_guard z(dvor.m);
        spravshival = dvor.vopros_u == nomer;
        if (spravshival)
            dvor.vopros_u = 0;
    }
    if (oshibka_seansa) {
        const auto skazat = [&](Izveshchenie i) {
            if (spravshival)
                izveshcheniya->otpravit(std::move(i));
            else
                izvestit(std::move(i));
        };
        skazat(Izveshchenie{Izveshchenie::Vid::Oshibka, std::move(*oshibka_seansa), {}, {}, {}});
        skazat(Izveshchenie{Izveshchenie::Vid::Sostoyanie,
                            zapolnit(QCoreApplication::translate("sopryazhenie", "Ждём телефон")),
                            {},
                            {},
                            {}});
    }
    {
        std::lock_guard z(dvor.m);
        ya.okoncheno = true;
    }
    dvor.cv.notify_all();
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
        izveshcheniya->otpravit(Izveshchenie{vid, std::move(tekst), {}, {}, {}});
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
    izvestit(Izveshchenie::Vid::Sostoyanie, zapolnit(QCoreApplication::translate("sopryazhenie", "Ждём телефон")));
    izveshcheniya->otpravit(spisok_reestra(prochitat_reestr()));

    Dvor dvor;
    std::list<Soedinenie> soedineniya;
    const auto ubrat_okonchennye = [&] {
        for (auto i = soedineniya.begin(); i != soedineniya.end();) {
            bool gotovo;
            {
                std::lock_guard z(dvor.m);
                gotovo = i->okoncheno;
            }
            if (!gotovo) {
                ++i;
                continue;
            }
            i->potok.join();
            i = soedineniya.erase(i);
        }
    };
    // A free connection, or one that a newcomer may push out.
    const auto svobodno = [&] {
        size_t zhivyh = 0;
        for (const auto &s : soedineniya) {
            if (!zhivoe(s))
                continue;
            if (!s.opoznan)
                return true;
            ++zhivyh;
        }
        return zhivyh < std::max<size_t>(nastroyki.naibolshe_soedineniy, 1);
    };
    auto pauza = std::chrono::milliseconds(10);
    int nomer = 0;
    while (!ostanovka->ostanovleno()) {
        ubrat_okonchennye();
        {
            // Connections are served side by side up to the bound; a newcomer
            // makes room by pushing out the oldest unfinished one, so the
            // backlog keeps moving whatever clients sit in it.
            std::unique_lock z(dvor.m);
            if (!dvor.cv.wait_for(z, std::chrono::milliseconds(200), svobodno))
                continue;
        }
        sockaddr_storage adres{};
        socklen_t dlina = sizeof adres;
        Fd soedinenie(::accept4(slushatel.get(), reinterpret_cast<sockaddr *>(&adres), &dlina,
                                SOCK_CLOEXEC));
        if (!soedinenie.otkryt()) {
            if (errno == EINTR || errno == ECONNABORTED)
                continue;
            // Out of descriptors or memory: the same accept would fail again
            // at once, so wait, longer each time, instead of spinning.
            ostanovka->zhdat(pauza);
            pauza = udvoit(pauza, std::chrono::milliseconds(1000));
            continue;
        }
        pauza = std::chrono::milliseconds(10);
        if (adres.ss_family != AF_INET && adres.ss_family != AF_INET6)
            continue;
        if (!ostanovka->zaregistrirovat(soedinenie.get()))
            break;
        {
            std::lock_guard z(dvor.m);
            const std::string adres_novogo = adres_klienta(adres);
            osvobodit_mesto(soedineniya, adres_novogo, nastroyki);
            auto &novoe = soedineniya.emplace_back();
            novoe.nomer = ++nomer;
            novoe.adres = adres_novogo;
            novoe.fd = soedinenie.get();
        }
        auto &s = soedineniya.back();
        // The socket stays here until the thread has it: without a thread it
        // leaves the stop's list before it is closed.
        auto sokety = std::make_shared<Fd>(std::move(soedinenie));
        auto potok = zapustit_potok([sokety, ctx = ctx->get(), &l, &izveshcheniya, &resheniya, &nastroyki,
                                     &ostanovka, &dvor, &s] {
            obsluzhit_soedinenie(std::move(*sokety), ctx, l, izveshcheniya, *resheniya, nastroyki, *ostanovka,
                                 dvor, s);
        });
        if (!potok) {
            ostanovka->snyat(sokety->get());
            std::lock_guard z(dvor.m);
            soedineniya.pop_back();
            continue;
        }
        s.potok = std::move(*potok);
    }
    for (auto &s : soedineniya)
        s.potok.join();
    ostanovka->snyat(slushatel.get());
}

Sluzhba::Sluzhba(const LichnostKompyutera &l, NastroykiServera nastroyki,
                 std::function<void(Izveshchenie)> dostavit)
{
    std::string beda;
    const auto zapustit = [&beda](std::thread &kuda, auto rabota) {
        if (!beda.empty())
            return;
        auto potok = zapustit_potok(std::move(rabota));
        if (potok)
            kuda = std::move(*potok);
        else
            beda = potok.oshibka();
    };
    zapustit(obyavlenie_, [l, o = ostanovka_] { potok_obyavleniya(l, o); });
    zapustit(server_, [l, k = izveshcheniya_, r = resheniya_, nastroyki, o = ostanovka_] {
        potok_servera(l, k, r, nastroyki, o);
    });
    zapustit(izveshchatel_, [k = izveshcheniya_, dostavit] {
        while (auto i = k->poluchit())
            dostavit(std::move(*i));
    });
    if (beda.empty())
        return;
    // Whatever did start is stopped again; the service reports why it is off.
    ostanovka_->ostanovit();
    resheniya_->zakryt();
    izveshcheniya_->zakryt();
    dostavit(Izveshchenie{Izveshchenie::Vid::Oshibka, beda, {}, {}, {}});
}

Sluzhba::~Sluzhba()
{
    ostanovka_->ostanovit();
    resheniya_->zakryt();
    for (std::thread *p : {&obyavlenie_, &server_, &izveshchatel_})
        if (p->joinable())
            p->join();
}

} // namespace vorelan
