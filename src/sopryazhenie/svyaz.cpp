#include "svyaz.h"

#include "lichnost.h"
#include "reestr.h"
#include "server.h"

namespace vorelan {

namespace {
QStringList v_qt(const std::vector<std::string> &imena)
{
    QStringList s;
    for (const auto &i : imena)
        s << QString::fromStdString(i);
    return s;
}
} // namespace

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
    setSopryazhennye(v_qt(imena_reestra(prochitat_reestr())));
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

void Svyaz::zabyt(int nomer)
{
    auto r = udalit_po_nomeru(nomer);
    if (!r) {
        setOshibka(QString::fromStdString(r.oshibka()));
        return;
    }
    if (*r)
        setSopryazhennye(v_qt(**r));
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
        setSopryazhennye(v_qt(i.imena));
        break;
    }
}

} // namespace vorelan
