/*
 * Runs the commands that change the phone and shapes what the page gets back. Making and deleting
 * run shell commands and then read the shown folder anew. otpravit builds a queue, lets
 * vypolnit_ochered send it file by file and gathers the errors of each stage for one final result.
 * bez_perechteniya builds its result without asking the phone.
 */
#include "operacii.h"

#include "fayly.h"
#include "perevod.h"
#include "tekst.h"
#include "vypolnit_adb.h"

#include <QCoreApplication>

namespace vorelan {

namespace {

// A failed command returns its error at once, without a listing, so the message is seen only after
// success.
ItogFaylov vypolnit_i_perechitat(const std::vector<std::string> &argumenty, const std::string &tekushchaya,
                                 const std::string &soobshchenie, Srok srok = SROK_KOMANDY)
{
    auto itog = vypolnit_adb(argumenty, srok);
    if (!itog)
        return oshibka(itog.oshibka());
    return prochitat_papku(tekushchaya, soobshchenie);
}

} // namespace

ItogFaylov sozdat_papku(const std::string &polnyy_put, const std::string &tekushchaya)
{
    // With -p missing parents are made too, and a folder that already exists is no error.
    return vypolnit_i_perechitat({"shell", "mkdir -p " + v_kavychkah(polnyy_put)}, tekushchaya, {});
}

ItogFaylov udalit(const std::string &polnyy_put, const std::string &tekushchaya, const std::string &imya,
                  bool papka)
{
    // Only a folder gets -r: should an entry taken for a file be a folder, rm refuses it instead
    // of emptying it. With -f a file already gone counts as deleted.
    const std::string komanda = std::string(papka ? "rm -rf" : "rm -f") + " " + v_kavychkah(polnyy_put);
    return vypolnit_i_perechitat({"shell", komanda}, tekushchaya,
                                 zapolnit(QCoreApplication::translate("faily", "Удалено: %1"), imya));
}

// The first command that fails ends the work with its error and no listing, though what earlier
// commands deleted stays deleted. The number in the message is that of the paths asked for.
ItogFaylov udalit_neskolko(const std::vector<std::string> &polnye_puti, const std::string &tekushchaya)
{
    // rm -r does not follow links: a link goes, its target stays.
    for (const std::string &komanda : komandy_so_slovami("rm -rf", polnye_puti))
        if (auto itog = vypolnit_adb({"shell", komanda}); !itog)
            return oshibka(itog.oshibka());
    const int udaleno = int(polnye_puti.size());
    return prochitat_papku(tekushchaya,
                           zapolnit(QCoreApplication::translate("faily", "Удалено: %n элементов", nullptr, udaleno)));
}

ItogFaylov otpravit(const std::vector<std::string> &puti, const std::string &tekushchaya, Ostanovka &ostanovka,
                    const Soobshchit &soobshchit)
{
    const Ochered ochered = sostavit_ochered(puti, tekushchaya);
    // One file on its own behaves as a plain send: adb's words, no listing.
    const bool odin = ochered.fayly.size() == 1 && ochered.papki.empty() && ochered.oshibki.empty();
    // Starts with what went wrong while the queue was built; failures to make folders and then to
    // send are added in that order, and none of the earlier ones keeps the files from being sent.
    std::vector<std::string> oshibki = ochered.oshibki;
    // adb makes the folders a file goes into, but not empty ones.
    for (const std::string &komanda : komandy_so_slovami("mkdir -p", ochered.papki))
        if (auto itog = vypolnit_adb({"shell", komanda}); !itog)
            oshibki.push_back(itog.oshibka());
    const int vsego = int(ochered.fayly.size());
    // The first function sends file i, the second gets its outcome. Progress counts from 1: the
    // third of five files has i = 2 and is reported as 3 of 5.
    const ItogOcheredi itog = vypolnit_ochered(
        ochered.fayly.size(), ostanovka,
        [&](std::size_t i) { return otpravit_fayl(ochered.fayly[i], ostanovka, soobshchit, int(i) + 1, vsego); },
        [&](std::size_t i, const ItogPeredachi &peredacha) {
            // Lets the phone's media index see the new file; its outcome does not matter.
            if (peredacha.konec == ItogPeredachi::gotovo)
                vypolnit_adb({"shell", "am broadcast -a android.intent.action.MEDIA_SCANNER_SCAN_FILE -d file://" +
                                           v_kavychkah(ochered.fayly[i].kuda)});
        });
    if (odin && !itog.oshibki.empty())
        return oshibka(itog.oshibki.front());
    oshibki.insert(oshibki.end(), itog.oshibki.begin(), itog.oshibki.end());
    std::string soobshchenie;
    // A cancel goes before the counts, even when some files were sent.
    if (itog.otmeneno)
        soobshchenie = tekst_otmeny();
    else if (odin)
        soobshchenie = zapolnit(QCoreApplication::translate("faily", "Отправлено: %1"), ochered.fayly.front().imya);
    else
        soobshchenie = zapolnit(QCoreApplication::translate("faily", "Отправлено: %1 из %2"), itog.sdelano, vsego);
    return posle_ocheredi(tekushchaya, soobshchenie, oshibki);
}

std::string tekst_otmeny() { return zapolnit(QCoreApplication::translate("faily", "Отменено")); }

ItogFaylov bez_perechteniya(const ItogOcheredi &ochered, std::size_t vsego, const std::string &tekushchaya,
                            const std::string &odno, const std::string &neskolko)
{
    if (vsego == 1 && !ochered.oshibki.empty())
        return oshibka(ochered.oshibki.front());
    SpisokPapki itog;
    itog.put = tekushchaya;
    // No rows were read here; the flag tells that the old ones stay, so the empty list does not
    // stand for an empty folder.
    itog.prezhnie_stroki = true;
    itog.soobshchenie = ochered.otmeneno ? tekst_otmeny() : vsego == 1 ? odno : neskolko;
    // The break goes before each text but the first: "a" and "b" give "a\nb" with none at the end.
    for (const auto &o : ochered.oshibki)
        itog.oshibki += (itog.oshibki.empty() ? "" : "\n") + o;
    return itog;
}

} // namespace vorelan
