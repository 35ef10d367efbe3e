#include "telefon.h"

#include "kartinka.h"
#include "obnaruzhenie.h"
#include "operaciya.h"
#include "papki.h"
#include "perepodklyuchenie.h"
#include "perevod.h"
#include "razbor.h"
#include "servisy.h"
#include "shagi.h"
#include "slezhenie.h"
#include "sobytie.h"
#include "vypolnit_adb.h"
#include "zapusk_potoka.h"

#include <QCoreApplication>

#include <thread>

namespace vorelan {

namespace {

// Whether adb has to look for network phones itself: Avahi is not there,
// or its daemon does not answer.
bool cherez_adb(const std::shared_ptr<Obnaruzhenie> &poisk) { return !poisk || !poisk->rabotaet(); }

// A connection step followed, on success, by a fresh reading.
template <class Shag>
auto zatem_uznat(Shag shag)
{
    return [shag = std::move(shag)](const std::shared_ptr<Obnaruzhenie> &poisk) mutable -> Itog {
        if (const Gotovo g = shag(); !g)
            return oshibka(g.oshibka());
        return uznat_telefon(cherez_adb(poisk));
    };
}

QString bez_avahi()
{
    return QCoreApplication::translate("telefon",
                                       "Поиск телефонов в сети идёт через службу avahi-daemon, а она недоступна: "
                                       "установите и запустите её (sudo systemctl enable --now avahi-daemon). "
                                       "Пока телефоны ищет сам adb.");
}

// Bound of the names kept for the addresses services gave.
constexpr std::size_t PREDEL_IMEN_SERVISOV = 1024;

} // namespace

Telefon::Telefon(QObject *roditel)
    : QObject(roditel), fabrika_ozhidaniya_([] { return std::make_shared<RealnoeOzhidanie>(); })
{
    // Queued, so that it runs after the whole outcome has been applied.
    connect(this, &Telefon::zanyatChanged, this, &Telefon::posle_operacii, Qt::QueuedConnection);
}

Telefon::~Telefon()
{
    obnaruzhenie_.reset();
    ostanovit_perepodklyuchenie();
    if (!tekushchaya_seriya_.empty() && vybrannaya_seriya() == tekushchaya_seriya_)
        vybrat_seriyu({});
}

template <class Shag>
bool Telefon::zapustit(Shag shag)
{
    // The device list and the network are watched from the first operation
    // on; "Search the network" also tries Avahi again when it was not there.
    if (!obnaruzhenie_)
        nachat_poisk();
    if (!slezhenie_) {
        slezhenie_ = std::make_unique<Slezhenie>([potok = potok()](std::vector<Ustroystvo> spisok) {
            PotokObekta::v_potok_gui_k<Telefon>(
                potok, [spisok = std::move(spisok)](Telefon &t) mutable { t.novyy_spisok(std::move(spisok)); });
        });
    }
    return obychnaya_operaciya(
        *this, [shag = std::move(shag), poisk = obnaruzhenie_]() mutable { return dlya_pokaza(shag(poisk)); },
        [](Telefon &t, Svedeniya s) { t.primenit(std::move(s)); });
}

void Telefon::primenit(Svedeniya s)
{
    SmenaTelefona smena{std::nullopt, {s.podklyuchen, s.seriya, s.imya, s.sposob},
                        ozhidanie_ ? seriya_perepodklyucheniya_ : std::string()};
    if (std::exchange(prochitan_, true))
        smena.bylo = SostoyanieTelefona{podklyuchen(), tekushchaya_seriya_, imya().toStdString(), sposob().toStdString()};
    setPodklyuchen(s.podklyuchen);
    setImya(QString::fromStdString(s.imya));
    setSposob(QString::fromStdString(s.sposob));
    setPoUsb(s.podklyuchen && s.po_usb);
    setVersiya(QString::fromStdString(s.versiya));
    setBatareya(s.batareya);
    // The Overview's grid takes the rows as name, value, name, value...
    QStringList podrobnosti;
    for (const auto &r : s.podrobnosti)
        podrobnosti << QString::fromStdString(r.nazvanie) << QString::fromStdString(r.znachenie);
    setPodrobnosti(podrobnosti);
    naydennye_adb_ = std::move(s.naydennye);
    ustroystva_ = std::move(s.ustroystva);
    nomera_ = std::move(s.nomera);
    obnovit_naydennye();
    tekushchaya_seriya_ = std::move(s.seriya);
    // From now on Files and Screen address this phone, whatever else adb lists.
    vybrat_seriyu(tekushchaya_seriya_);
    // The pages follow this one: empty while no phone is connected.
    setSeriya(s.podklyuchen ? QString::fromStdString(tekushchaya_seriya_) : QString());
    if (tekushchaya_seriya_ != otklyuchena_polzovatelem_)
        otklyuchena_polzovatelem_.clear();
    if (ozhidanie_ && s.podklyuchen && tekushchaya_seriya_ == seriya_perepodklyucheniya_)
        ostanovit_perepodklyuchenie();
    if (!s.sopryazhen_bez_porta.empty()) {
        setSoobshchenie(QCoreApplication::translate("telefon",
                                                    "Телефон сопряжён. Допишите после двоеточия порт с экрана "
                                                    "«Беспроводная отладка» и нажмите «Подключить»."));
        Q_EMIT nuzhenPort(QString::fromStdString(s.sopryazhen_bez_porta));
    }
    uvedomit(std::move(smena));
}

void Telefon::nachat_poisk()
{
    auto poisk = Obnaruzhenie::zapustit([potok = potok()](std::vector<Servis> servisy, bool rabotaet) {
        PotokObekta::v_potok_gui_k<Telefon>(potok, [servisy = std::move(servisy), rabotaet](Telefon &t) mutable {
            t.novye_servisy(std::move(servisy), rabotaet);
        });
    });
    if (!poisk) {
        setPoiskVSeti(bez_avahi());
        return;
    }
    obnaruzhenie_ = std::move(*poisk);
    // Until the daemon answers, adb's own search stands in.
    avahi_rabotaet_ = obnaruzhenie_->rabotaet();
    if (!avahi_rabotaet_)
        setPoiskVSeti(bez_avahi());
}

void Telefon::novye_servisy(std::vector<Servis> servisy, bool rabotaet)
{
    servisy_ = std::move(servisy);
    avahi_rabotaet_ = rabotaet;
    setPoiskVSeti(rabotaet ? QString() : bez_avahi());
    qr_.avahi(rabotaet);
    zapomnit_imena(imena_servisov_, servisy_, PREDEL_IMEN_SERVISOV);
    obnovit_naydennye();
    proverit_servisy();
}

void Telefon::obnovit_naydennye()
{
    std::vector<NaydennyyTelefon> gotovye, negotovye;
    if (avahi_rabotaet_) {
        for (const auto &n : naydennye_iz_servisov(servisy_, ustroystva_, nomera_)) {
            if (gotovye.size() >= PREDEL_NAYDENNYH)
                break;
            gotovye.push_back({QString::fromStdString(ukorotit(n.imya)), QString::fromStdString(ukorotit(n.adres)), true, {}});
        }
    } else {
        for (const auto &adres : naydennye_adb_)
            gotovye.push_back({{}, QString::fromStdString(adres), true, {}});
    }
    for (const auto &u : nedostupnye(ustroystva_, nomera_))
        negotovye.push_back({QString::fromStdString(ukorotit(u.seriya)), {}, false,
                             QString::fromStdString(podskazka_sostoyaniya(u))});
    naydennye_.zadat(std::move(gotovye), std::move(negotovye));
}

void Telefon::proverit_servisy()
{
    if (zanyat())
        return;
    if (auto n = qr_.nayti(servisy_)) {
        zapustit([adres = n->adres, parol = n->parol](const std::shared_ptr<Obnaruzhenie> &poisk) -> Itog {
            Itog itog = sopryach_i_podklyuchit(adres, parol, poisk);
            if (!itog)
                return vorelan::oshibka(zapolnit(
                    QCoreApplication::translate("telefon", "Сопряжение по QR-коду не удалось: %1"), itog.oshibka()));
            return itog;
        });
        ostanovit_perepodklyuchenie();
        setSoobshchenie(QCoreApplication::translate("telefon", "Телефон прочитал QR-код: сопряжение…"));
        return;
    }
    if (ozhidanie_) {
        const auto imya = imena_servisov_.find(seriya_perepodklyucheniya_);
        const auto s = novyy_port(servisy_, seriya_perepodklyucheniya_,
                                  imya == imena_servisov_.end() ? std::string() : imya->second);
        if (s)
            podklyuchit(QString::fromStdString(adres_servisa(*s)));
    }
}

void Telefon::novyy_qr()
{
    // The network is watched from the moment a code can be scanned.
    if (!obnaruzhenie_)
        nachat_poisk();
    qr_.pokazat(avahi_rabotaet_);
    proverit_servisy();
}

void Telefon::ubrat_qr() { qr_.skryt(); }

void Telefon::novyy_spisok(std::vector<Ustroystvo> spisok)
{
    ustroystva_ = spisok;
    if (ustroystva_.size() > PREDEL_NAYDENNYH)
        ustroystva_.resize(PREDEL_NAYDENNYH);
    obnovit_naydennye();
    if (zanyat()) {
        otlozhennyy_spisok_ = std::move(spisok);
        return;
    }
    if (rassmotret(spisok))
        obnovit();
}

bool Telefon::rassmotret(const std::vector<Ustroystvo> &spisok)
{
    if (!nuzhno_perechitat(tekushchaya_seriya_, spisok))
        return false;
    const std::string &ushedshiy = tekushchaya_seriya_;
    if (setevaya_seriya(ushedshiy) && ushedshiy != otklyuchena_polzovatelem_ &&
        !(ozhidanie_ && seriya_perepodklyucheniya_ == ushedshiy))
        nachat_perepodklyuchenie(ushedshiy);
    return true;
}

void Telefon::posle_operacii()
{
    if (zanyat())
        return;
    qr_.posle_popytki();
    bool chitat = std::exchange(otlozheno_chtenie_, false);
    if (auto spisok = std::exchange(otlozhennyy_spisok_, std::nullopt))
        chitat = rassmotret(*spisok) || chitat;
    if (chitat)
        obnovit();
    else
        proverit_servisy();
}

void Telefon::nachat_perepodklyuchenie(const std::string &seriya)
{
    ostanovit_perepodklyuchenie();
    auto ozhidanie = fabrika_ozhidaniya_();
    const Gotovo zapushchen = zapustit_otdelno([seriya, ozhidanie, potok = potok()] {
        perepodklyuchat(seriya, *ozhidanie, [&] {
            PotokObekta::v_potok_gui_k<Telefon>(potok, [ozhidanie](Telefon &t) {
                if (t.ozhidanie_ != ozhidanie)
                    return;
                if (t.zanyat())
                    t.otlozheno_chtenie_ = true;
                else
                    t.obnovit();
            });
        });
        // Given up, or stopped.
        PotokObekta::v_potok_gui_k<Telefon>(potok, [ozhidanie](Telefon &t) {
            if (t.ozhidanie_ == ozhidanie)
                t.ostanovit_perepodklyuchenie();
        });
    });
    if (!zapushchen)
        return; // no reconnection, the card simply shows no phone
    ozhidanie_ = std::move(ozhidanie);
    seriya_perepodklyucheniya_ = seriya;
    setPerepodklyuchenie(true);
}

void Telefon::ostanovit_perepodklyuchenie()
{
    if (ozhidanie_)
        ozhidanie_->ostanovit();
    ozhidanie_.reset();
    seriya_perepodklyucheniya_.clear();
    setPerepodklyuchenie(false);
}

void Telefon::obnovit()
{
    zapustit([](const std::shared_ptr<Obnaruzhenie> &poisk) { return uznat_telefon(cherez_adb(poisk)); });
}

void Telefon::sopryach(const QString &adres, const QString &kod)
{
    if (zapustit([adres = adres.toStdString(), kod = kod.toStdString()](const std::shared_ptr<Obnaruzhenie> &poisk) {
            return sopryach_i_podklyuchit(adres, kod, poisk);
        }))
        ostanovit_perepodklyuchenie();
}

void Telefon::podklyuchit(const QString &adres)
{
    if (zapustit(zatem_uznat([adres = adres.toStdString()] { return podklyuchit_po_adresu(adres); })))
        ostanovit_perepodklyuchenie();
}

void Telefon::podklyuchit_ili_sopryach(const QString &adres, const QString &kod)
{
    if (kod.isEmpty())
        podklyuchit(adres);
    else
        sopryach(adres, kod);
}

void Telefon::po_kabelyu()
{
    if (zapustit(zatem_uznat([] { return wifi_po_kabelyu(); })))
        ostanovit_perepodklyuchenie();
}

void Telefon::otklyuchit()
{
    std::string seriya = tekushchaya_seriya_;
    // The card shows the phone as gone at once, even while another
    // operation runs; that operation's result decides afterwards.
    setPodklyuchen(false);
    setSeriya(QString());
    // The user let the phone go: nothing brings it back on its own.
    ostanovit_perepodklyuchenie();
    otklyuchena_polzovatelem_ = seriya;
    zapustit(zatem_uznat([seriya = std::move(seriya)] { return otklyuchit_po_serii(seriya); }));
}

void Telefon::snimok_ekrana()
{
    if (!podklyuchen())
        return;
    obychnaya_operaciya(
        *this,
        [seriya = tekushchaya_seriya_]() -> Rezultat<QString> {
            // screencap writes the PNG to standard output; exec-out keeps
            // its bytes as they are (a shell's terminal would alter them).
            const auto bayty = vypolnit_adb_bayty({"-s", seriya, "exec-out", "screencap", "-p"});
            if (!bayty)
                return vorelan::oshibka(
                    zapolnit(QCoreApplication::translate("telefon", "Снимок не сделан: %1"), bayty.oshibka()));
            // Read as PNG only: anything else the phone printed is refused.
            QImage kartinka;
            if (!kartinka.loadFromData(reinterpret_cast<const uchar *>(bayty->data()), int(bayty->size()), "PNG"))
                return vorelan::oshibka(zapolnit(
                    QCoreApplication::translate("telefon", "Снимок не сделан: телефон прислал не картинку PNG")));
            return snyat_v_papku(kartinka, papka_snimkov());
        },
        [](Telefon &t, QString tekst) { t.setSoobshchenie(tekst); });
}

} // namespace vorelan
