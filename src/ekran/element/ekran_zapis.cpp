// Recording from the screen item: start and stop on the GUI thread. The
// streaming threads write the packets and finish the file at the broadcast's end.
#include "ekran.h"

#include "papki.h"

namespace vorelan {

void Ekran::zapisat(const QString &imya)
{
    if (zapisyvaet())
        return;
    if (!translyaciya_ || !idyot()) {
        setSoobshchenie(QStringLiteral("Запись не начата: трансляция не идёт"));
        return;
    }
    const std::string papka = papka_polzovatelya("XDG_VIDEOS_DIR", "Videos");
    Rezultat<std::string> nachata = vorelan::oshibka("");
    if (Gotovo p = sozdat_papki(papka); !p) {
        nachata = vorelan::oshibka(p.oshibka());
    } else {
        // The file and its header are made with the lock held; the streaming
        // threads wait meanwhile and write the pre-roll with their next packet.
        auto slot = translyaciya_->zapis();
        if (slot.broshen())
            nachata = vorelan::oshibka("запись недоступна");
        else
            nachata = slot->nachat(papka, imya.toStdString());
    }
    if (!nachata) {
        setSoobshchenie(QStringLiteral("Запись не начата: ") + QString::fromStdString(nachata.oshibka()));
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
    std::unique_ptr<OtkrytayaZapis> zapis;
    if (translyaciya_) {
        auto slot = translyaciya_->zapis();
        if (slot.broshen()) {
            setSoobshchenie(QStringLiteral("Запись не сохранилась: запись недоступна"));
            return;
        }
        zapis = slot->vynut();
    }
    const QString papka = papka_zapisi_;
    if (!zapis) {
        setSoobshchenie(QStringLiteral("Запись сохранена в ") + papka);
        return;
    }
    // The rest of the pre-roll and the trailer can take a while on a slow
    // disk, so they are written off the GUI thread.
    v_fone([zapis = std::shared_ptr<OtkrytayaZapis>(std::move(zapis)), papka] {
        Gotovo itog = zapis->zavershit();
        return itog ? QStringLiteral("Запись сохранена в ") + papka
                    : QStringLiteral("Запись не сохранилась: ") + QString::fromStdString(itog.oshibka());
    });
}

} // namespace vorelan
