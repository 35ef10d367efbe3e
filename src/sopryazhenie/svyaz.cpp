#include "svyaz.h"

#include "lichnost.h"
#include "reestr.h"
#include "server.h"

#include <QCoreApplication>

namespace vorelan {

Svyaz::Svyaz(QObject *roditel) : QObject(roditel) {}

// Stops and joins the pairing threads while the object still exists.
Svyaz::~Svyaz() { sluzhba_.reset(); }

void Svyaz::zapustit()
{
    if (ishchem())
        return;
    auto lichnost = zagruzit_lichnost();
    if (!lichnost) {
        setOshibka(QString::fromStdString(lichnost.oshibka()));
        return;
    }
    setIshchem(true);
    setOshibka({});
    setSostoyanie(QCoreApplication::translate("sopryazhenie", "Ищем телефон"));
    pokazat(zapisi_reestra(prochitat_reestr()));
    sluzhba_ = std::make_unique<Sluzhba>(*lichnost, NastroykiServera{},
                                         [potok = derzhatel_.potok()](Izveshchenie i) {
                                             PotokObekta::v_potok_gui_k<Svyaz>(
                                                 potok, [i = std::move(i)](Svyaz &s) { s.primenit(i); });
                                         });
}

void Svyaz::podtverdit()
{
    if (sluzhba_)
        sluzhba_->reshit(true);
    setKod({});
}

void Svyaz::otklonit()
{
    if (sluzhba_)
        sluzhba_->reshit(false);
    setKod({});
    setSostoyanie(QCoreApplication::translate("sopryazhenie", "Ждём телефон"));
}

namespace {
QStringList imena(const std::vector<Sopryazhennyy> &zapisi)
{
    QStringList s;
    for (const auto &z : zapisi)
        s << QString::fromStdString(z.imya);
    return s;
}
} // namespace

void Svyaz::pokazat(std::vector<Sopryazhennyy> zapisi)
{
    const QStringList s = imena(zapisi);
    pokazannye_ = std::move(zapisi);
    setSopryazhennye(s);
}

void Svyaz::zabyt(int nomer)
{
    if (imena(pokazannye_) != sopryazhennye()) {
        // The list was set from outside (its setter is public): its rows are
        // the file's only if the names agree.
        auto v_fayle = zapisi_reestra(prochitat_reestr());
        if (imena(v_fayle) != sopryazhennye()) {
            pokazat(std::move(v_fayle));
            return;
        }
        pokazannye_ = std::move(v_fayle);
    }
    const size_t poziciya = nomer < 0 ? 0 : static_cast<size_t>(nomer);
    if (poziciya >= pokazannye_.size())
        return;
    auto r = udalit_telefon(pokazannye_[poziciya]);
    if (!r) {
        setOshibka(QString::fromStdString(r.oshibka()));
        return;
    }
    // Removed, or already gone or replaced by another certificate: either
    // way the list shows the file as it is now.
    pokazat(*r ? zapisi_reestra(**r) : zapisi_reestra(prochitat_reestr()));
}

void Svyaz::primenit(const Izveshchenie &i)
{
    const QString tekst = QString::fromStdString(i.tekst);
    switch (i.vid) {
    case Izveshchenie::Vid::Sostoyanie:
        setSostoyanie(tekst);
        setKod({});
        break;
    case Izveshchenie::Vid::Vopros:
        setTelefon(tekst);
        setKod(QString::fromStdString(i.kod));
        setSostoyanie(QCoreApplication::translate("sopryazhenie", "Сверьте код"));
        break;
    case Izveshchenie::Vid::Sopryazheno:
        setTelefon(tekst);
        setKod({});
        setOshibka({});
        setSostoyanie(QCoreApplication::translate("sopryazhenie", "Сопряжено"));
        break;
    case Izveshchenie::Vid::Oshibka:
        setKod({});
        setOshibka(tekst);
        break;
    case Izveshchenie::Vid::Spisok:
        pokazat(i.zapisi);
        break;
    }
}

} // namespace vorelan
