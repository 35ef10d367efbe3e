#include "svyaz.h"

#include "lichnost.h"
#include "reestr.h"
#include "server.h"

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
    setSostoyanie(QStringLiteral("Ищем телефон"));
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
    setSostoyanie(QStringLiteral("Ждём телефон"));
}

void Svyaz::pokazat(std::vector<Sopryazhennyy> zapisi)
{
    QStringList imena;
    for (const auto &z : zapisi)
        imena << QString::fromStdString(z.imya);
    pokazannye_ = std::move(zapisi);
    setSopryazhennye(imena);
}

void Svyaz::zabyt(int nomer)
{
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
        setSostoyanie(QStringLiteral("Сверьте код"));
        break;
    case Izveshchenie::Vid::Sopryazheno:
        setTelefon(tekst);
        setKod({});
        setOshibka({});
        setSostoyanie(QStringLiteral("Сопряжено"));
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
