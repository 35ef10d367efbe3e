#include "telefon.h"

#include "operaciya.h"
#include "perepodklyuchenie.h"
#include "razbor.h"
#include "shagi.h"
#include "slezhenie.h"
#include "vypolnit_adb.h"

#include <system_error>
#include <thread>

namespace vorelan {

namespace {

// A connection step followed, on success, by a fresh reading.
template <class Shag>
auto zatem_uznat(Shag shag)
{
    return [shag = std::move(shag)]() mutable -> Itog {
        if (const Gotovo g = shag(); !g)
            return oshibka(g.oshibka());
        return uznat_telefon();
    };
}

} // namespace

Telefon::Telefon(QObject *roditel)
    : QObject(roditel), fabrika_ozhidaniya_([] { return std::make_shared<RealnoeOzhidanie>(); })
{
    // Queued, so that it runs after the whole outcome has been applied.
    connect(this, &Telefon::zanyatChanged, this, &Telefon::posle_operacii, Qt::QueuedConnection);
}

Telefon::~Telefon()
{
    ostanovit_perepodklyuchenie();
    if (!tekushchaya_seriya_.empty() && vybrannaya_seriya() == tekushchaya_seriya_)
        vybrat_seriyu({});
}

template <class Shag>
bool Telefon::zapustit(Shag shag)
{
    // The device list is watched from the first operation on.
    if (!slezhenie_) {
        slezhenie_ = std::make_unique<Slezhenie>([potok = potok()](std::vector<Ustroystvo> spisok) {
            PotokObekta::v_potok_gui_k<Telefon>(
                potok, [spisok = std::move(spisok)](Telefon &t) mutable { t.novyy_spisok(std::move(spisok)); });
        });
    }
    return obychnaya_operaciya(
        *this, [shag = std::move(shag)]() mutable { return dlya_pokaza(shag()); },
        [](Telefon &t, Svedeniya s) { t.primenit(std::move(s)); });
}

void Telefon::primenit(Svedeniya s)
{
    QStringList naydennye;
    naydennye.reserve(qsizetype(s.naydennye.size()));
    for (const auto &a : s.naydennye)
        naydennye << QString::fromStdString(a);
    setPodklyuchen(s.podklyuchen);
    setImya(QString::fromStdString(s.imya));
    setSposob(QString::fromStdString(s.sposob));
    setVersiya(QString::fromStdString(s.versiya));
    setBatareya(s.batareya);
    setNaydennye(naydennye);
    tekushchaya_seriya_ = std::move(s.seriya);
    // From now on Files and Screen address this phone, whatever else adb lists.
    vybrat_seriyu(tekushchaya_seriya_);
    // The pages follow this one: empty while no phone is connected.
    setSeriya(s.podklyuchen ? QString::fromStdString(tekushchaya_seriya_) : QString());
    if (tekushchaya_seriya_ != otklyuchena_polzovatelem_)
        otklyuchena_polzovatelem_.clear();
    if (ozhidanie_ && s.podklyuchen && tekushchaya_seriya_ == seriya_perepodklyucheniya_)
        ostanovit_perepodklyuchenie();
}

void Telefon::novyy_spisok(std::vector<Ustroystvo> spisok)
{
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
    bool chitat = std::exchange(otlozheno_chtenie_, false);
    if (auto spisok = std::exchange(otlozhennyy_spisok_, std::nullopt))
        chitat = rassmotret(*spisok) || chitat;
    if (chitat)
        obnovit();
}

void Telefon::nachat_perepodklyuchenie(const std::string &seriya)
{
    ostanovit_perepodklyuchenie();
    auto ozhidanie = fabrika_ozhidaniya_();
    try {
        std::thread([seriya, ozhidanie, potok = potok()] {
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
        }).detach();
    } catch (const std::system_error &) {
        return; // no reconnection, the card simply shows no phone
    }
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
    zapustit([] { return uznat_telefon(); });
}

void Telefon::sopryach(const QString &adres, const QString &kod)
{
    if (zapustit(zatem_uznat([adres = adres.toStdString(), kod = kod.toStdString()] {
            return sopryach_po_kodu(adres, kod);
        })))
        ostanovit_perepodklyuchenie();
}

void Telefon::podklyuchit(const QString &adres)
{
    if (zapustit(zatem_uznat([adres = adres.toStdString()] { return podklyuchit_po_adresu(adres); })))
        ostanovit_perepodklyuchenie();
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

} // namespace vorelan
