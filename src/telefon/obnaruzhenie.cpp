#include "obnaruzhenie.h"

#include "perevod.h"

#include <QCoreApplication>

#include <avahi-client/client.h>
#include <avahi-client/lookup.h>
#include <avahi-common/error.h>
#include <avahi-common/thread-watch.h>

#include <map>
#include <tuple>

namespace vorelan {

namespace {

struct OsvobozhdatPoll {
    void operator()(AvahiThreadedPoll *p) const { avahi_threaded_poll_free(p); }
};
struct OsvobozhdatKlient {
    void operator()(AvahiClient *k) const { avahi_client_free(k); }
};
struct OsvobozhdatBrauzer {
    void operator()(AvahiServiceBrowser *b) const { avahi_service_browser_free(b); }
};
struct OsvobozhdatResolver {
    void operator()(AvahiServiceResolver *r) const { avahi_service_resolver_free(r); }
};
using Brauzer = std::unique_ptr<AvahiServiceBrowser, OsvobozhdatBrauzer>;
using Resolver = std::unique_ptr<AvahiServiceResolver, OsvobozhdatResolver>;

constexpr std::string_view TIPY[] = {TIP_PODKLYUCHENIYA, TIP_SOPRYAZHENIYA, TIP_STARYY};

} // namespace

// Everything here is touched only on Avahi's thread, or under its lock.
struct Obnaruzhenie::Vnutri {
    // interface, protocol, name, type, domain
    using Klyuch = std::tuple<int, int, std::string, std::string, std::string>;
    struct Zapis {
        Resolver resolver;         // kept open: it reports changes too
        std::optional<Servis> servis; // once resolved
    };

    Obnaruzhenie *vladelec = nullptr;
    // Declared first, freed last: the client and its browsers live in it.
    std::unique_ptr<AvahiThreadedPoll, OsvobozhdatPoll> poll;
    std::unique_ptr<AvahiClient, OsvobozhdatKlient> klient;
    std::vector<Brauzer> brauzery;
    std::map<Klyuch, Zapis> zapisi;

    void soobshchit(bool rabotaet)
    {
        std::vector<Servis> spisok;
        for (const auto &[k, z] : zapisi)
            if (z.servis)
                spisok.push_back(*z.servis);
        vladelec->soobshchit(std::move(spisok), rabotaet);
    }

    void sbrosit()
    {
        zapisi.clear();
        brauzery.clear();
    }

    void nachat(AvahiClient *k)
    {
        sbrosit();
        for (const auto tip : TIPY) {
            const std::string t(tip);
            if (AvahiServiceBrowser *b = avahi_service_browser_new(k, AVAHI_IF_UNSPEC, AVAHI_PROTO_INET, t.c_str(),
                                                                   nullptr, AvahiLookupFlags(0), &na_brauzer, this))
                brauzery.emplace_back(b);
        }
    }

    static void na_klient(AvahiClient *k, AvahiClientState sostoyanie, void *dannye)
    {
        auto *v = static_cast<Vnutri *>(dannye);
        switch (sostoyanie) {
        case AVAHI_CLIENT_S_RUNNING:
            v->nachat(k);
            v->soobshchit(true);
            break;
        case AVAHI_CLIENT_CONNECTING: // the daemon went away; it is waited for
        case AVAHI_CLIENT_FAILURE:
            v->sbrosit();
            v->soobshchit(false);
            break;
        default: // registering, collision: the browsers go on
            break;
        }
    }

    static void na_brauzer(AvahiServiceBrowser *b, AvahiIfIndex interfeys, AvahiProtocol protokol,
                           AvahiBrowserEvent sobytie, const char *imya, const char *tip, const char *domen,
                           AvahiLookupResultFlags, void *dannye)
    {
        auto *v = static_cast<Vnutri *>(dannye);
        if (sobytie != AVAHI_BROWSER_NEW && sobytie != AVAHI_BROWSER_REMOVE)
            return;
        Klyuch k{interfeys, protokol, imya, tip, domen};
        if (sobytie == AVAHI_BROWSER_REMOVE) {
            if (v->zapisi.erase(k) > 0)
                v->soobshchit(true);
            return;
        }
        Zapis &z = v->zapisi[k];
        z.servis.reset();
        z.resolver.reset(avahi_service_resolver_new(avahi_service_browser_get_client(b), interfeys, protokol, imya,
                                                    tip, domen, AVAHI_PROTO_INET, AvahiLookupFlags(0), &na_resolver,
                                                    v));
    }

    static void na_resolver(AvahiServiceResolver *r, AvahiIfIndex interfeys, AvahiProtocol protokol,
                            AvahiResolverEvent sobytie, const char *imya, const char *tip, const char *domen,
                            const char *hozyain, const AvahiAddress *adres, uint16_t port, AvahiStringList *,
                            AvahiLookupResultFlags, void *dannye)
    {
        auto *v = static_cast<Vnutri *>(dannye);
        const auto it = v->zapisi.find(Klyuch{interfeys, protokol, imya, tip, domen});
        if (it == v->zapisi.end() || it->second.resolver.get() != r)
            return;
        if (sobytie != AVAHI_RESOLVER_FOUND || !adres || adres->proto != AVAHI_PROTO_INET) {
            // Not reachable (yet): not listed; the resolver keeps trying.
            if (std::exchange(it->second.servis, std::nullopt))
                v->soobshchit(true);
            return;
        }
        char tekst[AVAHI_ADDRESS_STR_MAX];
        avahi_address_snprint(tekst, sizeof tekst, adres);
        Servis s{imya, tip, hozyain ? hozyain : "", tekst, port};
        if (it->second.servis == s)
            return;
        it->second.servis = std::move(s);
        v->soobshchit(true);
    }
};

Rezultat<std::shared_ptr<Obnaruzhenie>> Obnaruzhenie::zapustit(Priemnik priemnik)
{
    std::shared_ptr<Obnaruzhenie> o(new Obnaruzhenie);
    o->priemnik_ = std::move(priemnik);
    o->vnutri_ = std::make_unique<Vnutri>();
    Vnutri &v = *o->vnutri_;
    v.vladelec = o.get();
    v.poll.reset(avahi_threaded_poll_new());
    if (!v.poll)
        return oshibka(zapolnit(QCoreApplication::translate("telefon", "не удалось запустить поиск в сети")));
    int kod = 0;
    v.klient.reset(avahi_client_new(avahi_threaded_poll_get(v.poll.get()), AVAHI_CLIENT_NO_FAIL, &Vnutri::na_klient,
                                    &v, &kod));
    if (!v.klient)
        return oshibka(
            zapolnit(QCoreApplication::translate("telefon", "служба Avahi недоступна: %1"), avahi_strerror(kod)));
    if (avahi_threaded_poll_start(v.poll.get()) < 0)
        return oshibka(zapolnit(QCoreApplication::translate("telefon", "не удалось запустить поиск в сети")));
    return o;
}

Obnaruzhenie::~Obnaruzhenie()
{
    {
        std::lock_guard l(m_);
        konec_ = true;
    }
    cv_.notify_all();
    if (vnutri_ && vnutri_->poll) {
        // Stops and joins Avahi's thread; nothing of Avahi runs after this.
        avahi_threaded_poll_stop(vnutri_->poll.get());
        vnutri_->sbrosit();
        vnutri_->klient.reset();
    }
}

void Obnaruzhenie::soobshchit(std::vector<Servis> spisok, bool rabotaet)
{
    {
        std::lock_guard l(m_);
        spisok_ = spisok;
        rabotaet_ = rabotaet;
    }
    cv_.notify_all();
    if (priemnik_)
        priemnik_(std::move(spisok), rabotaet);
}

std::vector<Servis> Obnaruzhenie::spisok() const
{
    std::lock_guard l(m_);
    return spisok_;
}

bool Obnaruzhenie::rabotaet() const
{
    std::lock_guard l(m_);
    return rabotaet_;
}

std::optional<Servis> Obnaruzhenie::dozhdatsya(const Poisk &iskat, std::chrono::milliseconds srok)
{
    std::unique_lock l(m_);
    std::optional<Servis> nayden;
    cv_.wait_for(l, srok, [&] {
        nayden = iskat(spisok_);
        return nayden.has_value() || konec_;
    });
    return nayden;
}

} // namespace vorelan
