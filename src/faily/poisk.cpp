/*
 * Builds a find command for the phone from typed text, runs it and turns the printed paths into a
 * sorted, bounded list. iskat drives a search: komanda_poiska makes the command around the pattern
 * from shablon_poiska, and razobrat_poisk reads the output back. Those two must agree on the root
 * with its slash, on the marker line between folders and the rest, and on the bound. The row
 * filter stands apart and works on one name at a time.
 */
#include "poisk.h"

#include "fayly.h"
#include "operacii.h"
#include "peredacha_adb.h"
#include "peredachi.h"
#include "perevod.h"
#include "skachivanie.h"
#include "tekst.h"
#include "vypolnit_adb.h"

#include <QCoreApplication>

#include <algorithm>
#include <numeric>
#include <utility>

namespace vorelan {

namespace {

// The root as the phone's find prints the paths below it.
std::string s_kosoy(const std::string &koren)
{
    // The slash makes find enter a root that is itself a link, and keeps the prefix test in
    // razobrat_poisk from taking /a/bc for something under /a/b.
    return !koren.empty() && koren.back() == '/' ? koren : koren + "/";
}

} // namespace

bool podhodit_filtru(std::string_view klyuch, std::string_view filtr_nizhniy)
{
    // An empty filter is found at position 0, so it passes. Case is not folded here: both sides
    // must come in lower case.
    return klyuch.find(filtr_nizhniy) != std::string_view::npos;
}

std::string shablon_poiska(std::string_view tekst)
{
    // A typed wildcard turns off the surrounding stars, so the pattern must then fit the whole
    // name: "jpg" becomes "*jpg*", while "*.jpg" stays as it is and finds names ending in .jpg.
    const bool svoy = tekst.find_first_of("*?") != std::string_view::npos;
    std::string shablon = svoy ? "" : "*";
    for (const char c : tekst) {
        if (c == '[' || c == ']' || c == '\\')
            shablon += '\\';
        shablon += c;
    }
    if (!svoy)
        shablon += '*';
    return shablon;
}

std::string komanda_poiska(const std::string &koren, std::string_view tekst, std::size_t predel)
{
    // Each list through head: once it has enough, find ends at its next
    // line instead of walking the rest of the tree. Unreadable folders are
    // passed over in silence.
    const std::string nachalo = "find " + v_kavychkah(s_kosoy(koren)) + " -mindepth 1 -iname " +
                                v_kavychkah(shablon_poiska(tekst)) + " ";
    // The line past the bound lets razobrat_poisk tell a cut list from a full one. The shell's
    // status is that of the last head, so an unreadable folder does not fail the search.
    const std::string golova = " 2>/dev/null | head -n " + std::to_string(predel + 1);
    return nachalo + "-type d -print" + golova + "; echo " + std::string(ZNAK_FAYLOV) + "; " + nachalo +
           "! -type d -print" + golova;
}

Poisk razobrat_poisk(std::string_view vyvod, const std::string &koren, std::size_t predel)
{
    const std::string nachalo = s_kosoy(koren);
    Poisk poisk;
    bool papki = true;
    for (const std::string_view stroka : stroki(vyvod)) {
        if (stroka == ZNAK_FAYLOV) {
            papki = false;
            continue;
        }
        const std::string_view otnositelnyy =
            nachinaetsya_s(stroka, nachalo) ? stroka.substr(nachalo.size()) : std::string_view();
        if (otnositelnyy.empty()) {
            // The rest of the name before, broken by a line break.
            if (!poisk.naydeno.empty())
                poisk.naydeno.back().tochnoe = false;
            continue;
        }
        const std::string put(otnositelnyy);
        // Under /sdcard, the line "/sdcard/DCIM/a.jpg" gives the folder part "DCIM" and the name
        // "a.jpg"; a path without a slash lies in the root itself.
        const size_t kosaya = put.rfind('/');
        Naydennoe n;
        n.papka = kosaya == std::string::npos ? koren : soedinit(koren, put.substr(0, kosaya));
        n.imya = kosaya == std::string::npos ? put : put.substr(kosaya + 1);
        n.papka_li = papki;
        n.tochnoe = vnutri_papki(put) && !somnitelnye_znaki(put);
        poisk.naydeno.push_back(std::move(n));
    }
    // Cut before sorting, while folders still precede files: with a bound of 2000, 1500 folders
    // and 900 files leave all the folders and 500 files.
    if (poisk.naydeno.size() > predel) {
        poisk.naydeno.resize(predel);
        poisk.bolshe = true;
    }
    // Each entry's keys made once, not at every comparison.
    std::vector<std::pair<std::string, std::string>> klyuchi;
    klyuchi.reserve(poisk.naydeno.size());
    for (const Naydennoe &n : poisk.naydeno)
        klyuchi.emplace_back(v_nizhniy_registr(n.papka), v_nizhniy_registr(n.imya));
    std::vector<size_t> poryadok(poisk.naydeno.size());
    std::iota(poryadok.begin(), poryadok.end(), size_t{0});
    // Indexes are sorted, not entries, so the keys stay matched to them; entries with equal keys
    // keep the phone's order.
    std::stable_sort(poryadok.begin(), poryadok.end(), [&](size_t a, size_t b) { return klyuchi[a] < klyuchi[b]; });
    std::vector<Naydennoe> po_poryadku;
    po_poryadku.reserve(poryadok.size());
    for (const size_t i : poryadok)
        po_poryadku.push_back(std::move(poisk.naydeno[i]));
    poisk.naydeno = std::move(po_poryadku);
    return poisk;
}

ItogFaylov iskat(const std::string &koren, const std::string &tekst, const std::string &tekushchaya,
                 Ostanovka &ostanovka)
{
    const auto ishod =
        vypolnit_peredachu({"shell", komanda_poiska(koren, tekst)}, ostanovka, SHAG_HODA, [](pid_t) {});
    SpisokPapki itog;
    itog.put = tekushchaya;
    itog.prezhnie_stroki = true;
    if (ishod.otmeneno) {
        itog.soobshchenie = tekst_otmeny();
        return itog;
    }
    if (!ishod.itog)
        return oshibka(ishod.itog.oshibka());
    Poisk poisk = razobrat_poisk(ishod.bayty, koren);
    const int naydeno = int(poisk.naydeno.size());
    if (poisk.naydeno.empty())
        itog.soobshchenie = zapolnit(QCoreApplication::translate("faily", "Ничего не найдено по «%1»"), tekst);
    else if (poisk.bolshe)
        // The text as typed goes in with the number at once: a "%2" in it stays.
        itog.soobshchenie = zapolnit(QCoreApplication::translate("faily", "По «%1» найдено больше %2: показаны "
                                                                          "первые %2, уточните запрос"),
                                     tekst, PREDEL_POISKA);
    else
        itog.soobshchenie =
            zapolnit(QCoreApplication::translate("faily", "По «%1» найдено: %n", nullptr, naydeno), tekst);
    itog.naydennye = std::move(poisk.naydeno);
    return itog;
}

} // namespace vorelan
