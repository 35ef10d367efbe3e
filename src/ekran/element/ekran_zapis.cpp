// Recording from the screen item: start and stop on the GUI thread. The
// streaming threads write the packets; the broadcast's finisher closes the file.
#include "ekran.h"

#include "fayly.h"
#include "imena.h"
#include "papki.h"
#include "perevod.h"
#include "sobytie.h"

#include <QCoreApplication>

namespace vorelan {

void Ekran::zapisat(const QString &imya)
{
    if (zapisyvaet())
        return;
    if (!translyaciya_ || !idyot()) {
        setSoobshchenie(QCoreApplication::translate("ekran", "Запись не начата: трансляция не идёт"));
        return;
    }
    const std::string papka = papka_zapisey();
    Rezultat<std::string> nachata = vorelan::oshibka("");
    if (Gotovo p = sozdat_papki(papka); !p) {
        nachata = vorelan::oshibka(p.oshibka());
    } else {
        // The file and its header are made with the lock held; the streaming
        // threads wait meanwhile and write the pre-roll with their next packet.
        const std::string fayl = imya.isEmpty() ? imya_zapisi(mestnoe_vremya()) : imya.toStdString();
        nachata = translyaciya_->s_zapisyu([&](SlotZapisi &s) { return s.nachat(papka, fayl); })
                      .value_or(vorelan::oshibka(zapolnit(QCoreApplication::translate("ekran", "запись недоступна"))));
    }
    if (!nachata) {
        setSoobshchenie(QCoreApplication::translate("ekran", "Запись не начата: %1")
                            .arg(QString::fromStdString(nachata.oshibka())));
        return;
    }
    papka_zapisi_ = QString::fromStdString(sokratit_put(papka));
    setSoobshchenie(QString());
    setZapisyvaet(true);
}

void Ekran::ostanovit_zapis()
{
    if (!zapisyvaet())
        return;
    setZapisyvaet(false);
    const std::string papka = papka_zapisi_.toStdString();
    if (!translyaciya_) {
        zapis_zavershena(gotovo(), papka);
        return;
    }
    setSoobshchenie(QString());
    // The message comes once the file is closed.
    translyaciya_->zavershit_zapis([potok = potok(), papka](Gotovo itog) {
        PotokObekta::v_potok_gui_k<Ekran>(potok, [itog, papka](Ekran &e) { e.zapis_zavershena(itog, papka); });
    });
}

void Ekran::zapis_zavershena(const Gotovo &itog, const std::string &papka)
{
    setSoobshchenie(QString::fromStdString(tekst_zaversheniya(itog, papka)));
    uvedomit(KonecZapisi{itog ? KonecZapisi::Ishod::sohranena : KonecZapisi::Ishod::ne_sohranena, papka,
                         itog ? std::string() : itog.oshibka()});
}

} // namespace vorelan
