#include "telefon.h"

#include "operaciya.h"
#include "shagi.h"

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

template <class Shag>
void Telefon::zapustit(Shag shag)
{
    obychnaya_operaciya(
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
}

void Telefon::obnovit()
{
    zapustit([] { return uznat_telefon(); });
}

void Telefon::sopryach(const QString &adres, const QString &kod)
{
    zapustit(zatem_uznat([adres = adres.toStdString(), kod = kod.toStdString()] {
        return sopryach_po_kodu(adres, kod);
    }));
}

void Telefon::podklyuchit(const QString &adres)
{
    zapustit(zatem_uznat([adres = adres.toStdString()] { return podklyuchit_po_adresu(adres); }));
}

void Telefon::po_kabelyu()
{
    zapustit(zatem_uznat([] { return wifi_po_kabelyu(); }));
}

void Telefon::otklyuchit()
{
    std::string seriya = tekushchaya_seriya_;
    // The card shows the phone as gone at once, even while another
    // operation runs; that operation's result decides afterwards.
    setPodklyuchen(false);
    zapustit(zatem_uznat([seriya = std::move(seriya)] { return otklyuchit_po_serii(seriya); }));
}

} // namespace vorelan
