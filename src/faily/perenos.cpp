/*
 * Renames entries on the phone and copies or moves a set of them into another folder, with shell
 * commands run there through adb. vstavit leads a paste: it reads the target folder, has
 * sostavit_plan pair sources with target names, runs the commands made by komandy_vstavki and
 * gathers their marks with razobrat_otvet. The marks are needed because mv -n can leave a source
 * in place without a word, so success alone does not prove a move. Copy progress is the disk use
 * of the targets measured against that of the sources.
 */
#include "perenos.h"

#include "fayly.h"
#include "operacii.h"
#include "tekst.h"
#include "vypolnit_adb.h"

#include <QCoreApplication>

#include <algorithm>
#include <set>

namespace vorelan {

namespace {

QString qs(const std::string &s) { return QString::fromStdString(s); }

// A name in a list of names, in the language's quotation marks.
QString v_kavychkah_yazyka(const std::string &imya)
{
    return QCoreApplication::translate("faily", "«%1»").arg(qs(imya_dlya_pokaza(imya)));
}

// Compares whole lines, so a message that merely contains the mark, for example within a file
// name, does not count.
bool est_stroka(std::string_view vyvod, std::string_view znak)
{
    for (const std::string_view s : stroki(vyvod))
        if (s == znak)
            return true;
    return false;
}

// The path without its final "/" ("/" stays).
std::string bez_kosoy(std::string put)
{
    while (put.size() > 1 && put.back() == '/')
        put.pop_back();
    return put;
}

// The folder as a target of mv and cp: with a final "/", so that a folder
// gone meanwhile fails the command instead of becoming a new name.
std::string papka_celi(const std::string &kuda) { return bez_kosoy(kuda) == "/" ? "/" : bez_kosoy(kuda) + "/"; }

// -e follows links and is false for a link whose target is gone; -L catches that one, as its name
// is taken as well. The word must come already quoted for the shell.
std::string esli_est(const std::string &slovo) { return "[ -e " + slovo + " ] || [ -L " + slovo + " ]"; }

} // namespace

// Returns the reason for refusing the name, or nullopt if it can be given. It runs before any
// command is built, so a refused name does not reach the phone.
std::optional<std::string> plohoe_imya(std::string_view imya)
{
    if (imya.empty())
        return QCoreApplication::translate("faily", "Имя не может быть пустым").toStdString();
    if (imya == "." || imya == "..")
        return QCoreApplication::translate("faily", "Имена «.» и «..» значат саму папку и папку над ней: дать их нельзя")
            .toStdString();
    if (imya.find('/') != std::string_view::npos)
        return QCoreApplication::translate("faily", "В имени не может быть знака «/»: он разделяет папки").toStdString();
    if (est_upravlyayushchiy_znak(imya))
        return QCoreApplication::translate("faily", "В имени не может быть управляющих знаков, таких как перевод строки")
            .toStdString();
    // Measured in bytes, not letters: 100 Cyrillic letters count as 200 in UTF-8.
    if (imya.size() > NAIBOLSHEE_IMYA_FAYLA)
        return QCoreApplication::translate("faily", "Имя длиннее %1 байт: столько файловая система не примет")
            .arg(NAIBOLSHEE_IMYA_FAYLA)
            .toStdString();
    return std::nullopt;
}

// A taken name is reported by the mark with exit code 0, which lets the caller tell it from a
// failure of mv, whose own code is passed on by `|| exit`.
std::string komanda_pereimenovaniya(const std::string &otkuda, const std::string &kuda)
{
    const std::string a = v_kavychkah(otkuda), b = v_kavychkah(kuda), znak(ZNAK_ZANYATO);
    // mv -n says nothing when it keeps what is there, so the name is looked
    // at before and the old one after.
    return "if " + esli_est(b) + "; then echo " + znak + "; exit 0; fi; mv -n -- " + a + " " + b +
           " || exit; if " + esli_est(a) + "; then echo " + znak + "; fi";
}

ItogFaylov pereimenovat(const std::string &papka, const std::string &staroe, const std::string &novoe)
{
    if (auto otkaz = plohoe_imya(novoe))
        return oshibka(*otkaz);
    const auto vyvod =
        vypolnit_adb({"shell", komanda_pereimenovaniya(soedinit(papka, staroe), soedinit(papka, novoe))});
    if (!vyvod)
        return oshibka(vyvod.oshibka());
    // The command has succeeded as far as adb knows; the mark in its output is what tells that the
    // old name is still in use.
    if (est_stroka(*vyvod, ZNAK_ZANYATO))
        return oshibka(QCoreApplication::translate("faily", "В папке уже есть «%1»: имя не изменено")
                           .arg(qs(novoe))
                           .toStdString());
    auto spisok = prochitat_papku(papka, QCoreApplication::translate("faily", "Переименовано: «%1» → «%2»")
                                             .arg(qs(imya_dlya_pokaza(staroe)), qs(novoe))
                                             .toStdString());
    // The folder was read again after the change, so the new name can be selected in it; if that
    // reading failed, its error is returned instead.
    if (spisok)
        spisok->vydelit = {novoe};
    return spisok;
}

// Works in two passes: free names are planned at once, taken ones are gathered and get numbers
// afterwards. If the target holds a.txt and the set holds a.txt and "a (2).txt", the second keeps
// its name and the first becomes "a (3).txt".
PlanVstavki sostavit_plan(const Nabor &nabor, const std::string &kuda, const std::vector<std::string> &v_celi,
                          Stolknovenie reshenie)
{
    // Holds names in lower case, so Foto.jpg and foto.jpg count as the same name.
    std::set<std::string> zanyato;
    for (const auto &imya : v_celi)
        zanyato.insert(v_nizhniy_registr(imya));
    PlanVstavki plan;
    std::vector<const Nabor::Zapis *> s_novym_imenem;
    // Names the target does not have go first, so that a free form chosen
    // below never takes the name of another entry of the set.
    std::vector<bool> zanyatoe(nabor.zapisi.size());
    // Settled before `zanyato` grows, so the flag means taken in the target folder, not taken by
    // an earlier entry of the set.
    for (size_t i = 0; i < nabor.zapisi.size(); ++i)
        zanyatoe[i] = zanyato.count(v_nizhniy_registr(nabor.zapisi[i].imya)) > 0;
    for (size_t i = 0; i < nabor.zapisi.size(); ++i) {
        const Nabor::Zapis &z = nabor.zapisi[i];
        if (zanyatoe[i]) {
            plan.zanyatye.push_back(z.imya);
            s_novym_imenem.push_back(&z);
            continue;
        }
        zanyato.insert(v_nizhniy_registr(z.imya));
        plan.punkty.push_back({soedinit(nabor.papka, z.imya), soedinit(kuda, z.imya), z.papka});
    }
    // For the other decisions the taken names are merely listed in `zanyatye`, for the question or
    // the count of skipped ones, and get no item in the plan.
    if (reshenie != Stolknovenie::oba)
        return plan;
    for (const Nabor::Zapis *z : s_novym_imenem) {
        for (int nomer = 2; nomer <= PREDEL_SVOBODNYH_IMEN; ++nomer) {
            const std::string imya = imya_s_nomerom(z->imya, nomer, !z->papka);
            // The insertion both tests the name and reserves it, so two entries of the set cannot
            // be given the same numbered form.
            if (zanyato.insert(v_nizhniy_registr(imya)).second) {
                plan.punkty.push_back({soedinit(nabor.papka, z->imya), soedinit(kuda, imya), z->papka});
                break;
            }
        }
    }
    return plan;
}

// Compares the paths as text, without asking the phone. Links are not resolved here; the realpath
// check in the paste command does that.
std::optional<std::string> v_samu_sebya(const Nabor &nabor, const std::string &kuda)
{
    const std::string cel = bez_kosoy(kuda);
    for (const auto &z : nabor.zapisi) {
        if (!z.papka)
            continue;
        const std::string papka = bez_kosoy(soedinit(nabor.papka, z.imya));
        // The "/" added to the prefix keeps /sdcard/foto2 from passing for something inside
        // /sdcard/foto.
        if (cel == papka || nachinaetsya_s(cel, papka + "/"))
            return z.imya;
    }
    return std::nullopt;
}

// Splits a long plan over several commands, each complete in itself: the trap, the check of
// folders against the target, the tool calls, the report of sources left behind, and the exit code
// of the tool.
std::vector<std::string> komandy_vstavki(const PlanVstavki &plan, const std::string &kuda, bool peremestit)
{
    // -n keeps whatever has appeared under a target name since the folder was read; -a copies
    // folders with their contents and keeps times and modes where the phone allows.
    const std::string instrument = peremestit ? "mv -n --" : "cp -an --";
    const std::string papka = papka_celi(kuda);
    // The tool runs in the background and the shell waits for it: a shell
    // waiting for a command in the foreground would run its trap only after.
    const std::string nachalo =
        "vorelan_k() { \"$@\" & vorelan_p=$!; wait $vorelan_p; }; trap 'kill $vorelan_p 2>/dev/null; exit 129' HUP; ";
    std::vector<std::string> komandy;
    for (size_t i = 0; i < plan.punkty.size();) {
        std::string papki, vse, v_papku, otdelno;
        size_t dlina = nachalo.size();
        // The length is tested before an item is added, so the last one may go past the bound.
        // DLINA_KOMANDY must exceed the length of the opening part, or the outer loop would make
        // no headway.
        for (; i < plan.punkty.size() && dlina < DLINA_KOMANDY; ++i) {
            const Punkt &p = plan.punkty[i];
            const std::string otkuda = v_kavychkah(p.otkuda);
            if (p.papka)
                papki += " " + otkuda;
            vse += " " + otkuda;
            // Entries that keep their name share a single call with the folder as target; one with
            // a numbered name needs a call of its own that spells out the full target path.
            if (p.kuda == soedinit(kuda, imya_fayla(p.otkuda)))
                v_papku += " " + otkuda;
            else
                otdelno += " && vorelan_k " + instrument + " " + otkuda + " " + v_kavychkah(p.kuda);
            // An estimate: a folder's source path occurs up to three times in the command, the
            // target path at most once, and 40 covers the words around them.
            dlina += 3 * otkuda.size() + p.kuda.size() + 40;
        }
        std::string k = nachalo;
        // Resolves links on the phone and compares real paths, each with a final "/". If the
        // target lies inside one of the folders, the mark and that folder are printed and the
        // command ends before the tool has touched anything.
        if (!papki.empty())
            k += "vorelan_t=$(realpath -- " + v_kavychkah(kuda) + ") || exit; for vorelan_s in" + papki +
                 "; do vorelan_r=$(realpath -- \"$vorelan_s\") || exit; case \"$vorelan_t/\" in \"$vorelan_r/\"*) "
                 "printf '" + std::string(ZNAK_V_SEBYA) + "%s\\n' \"$vorelan_s\"; exit 0;; esac; done; ";
        std::string telo = v_papku.empty() ? std::string() : "vorelan_k " + instrument + v_papku + " " + v_kavychkah(papka);
        // If there is no shared call, the leading " && " (4 characters) of the first separate call
        // is cut off. Otherwise the separate calls follow it and run only if it succeeded.
        telo += telo.empty() && !otdelno.empty() ? otdelno.substr(4) : otdelno;
        // The code is saved at once, because the loop that may follow would overwrite $?.
        k += telo + "; vorelan_kod=$?; ";
        // Each source that still exists after the move is printed behind the mark; this is how a
        // move that mv -n passed over comes to light.
        if (peremestit)
            k += "for vorelan_s in" + vse + "; do if " + esli_est("\"$vorelan_s\"") + "; then printf '" +
                 std::string(ZNAK_OSTALSYA) + "%s\\n' \"$vorelan_s\"; fi; done; ";
        k += "exit $vorelan_kod";
        komandy.push_back(std::move(k));
    }
    return komandy;
}

// What remains after the mark is the source path exactly as the plan gave it, so vstavit can
// compare it with `otkuda`. Lines without a mark are passed over.
OtvetVstavki razobrat_otvet(std::string_view vyvod)
{
    OtvetVstavki otvet;
    for (const std::string_view s : stroki(vyvod)) {
        if (nachinaetsya_s(s, ZNAK_V_SEBYA))
            otvet.v_sebya.emplace_back(s.substr(ZNAK_V_SEBYA.size()));
        else if (nachinaetsya_s(s, ZNAK_OSTALSYA))
            otvet.ostalis.emplace_back(s.substr(ZNAK_OSTALSYA.size()));
    }
    return otvet;
}

// Adds up the first word of each line, in kilobytes: "12 /sdcard/a" and "4 /sdcard/b" give 16 384
// bytes. Without a single usable line the result is nullopt, not 0.
std::optional<std::uint64_t> razobrat_du(std::string_view vyvod)
{
    std::optional<std::uint64_t> vsego;
    for (const std::string_view s : stroki(vyvod)) {
        const auto slova_stroki = slova(s);
        if (slova_stroki.empty())
            continue;
        const auto kb = chislo_64(slova_stroki.front());
        // Lines that do not begin with a number are skipped, and so are values above 2^50, which
        // keeps the product with 1024 within 2^60.
        if (!kb || *kb > (std::uint64_t(1) << 50))
            continue;
        vsego = vsego.value_or(0) + *kb * 1024;
    }
    return vsego;
}

std::string vopros_stolknoveniya(const std::string &kuda, const std::vector<std::string> &zanyatye)
{
    // Keeps the question short: of 7 taken names, five are shown, followed by "и ещё 2".
    constexpr size_t POKAZAT = 5;
    QStringList imena;
    for (size_t i = 0; i < zanyatye.size() && i < POKAZAT; ++i)
        imena << v_kavychkah_yazyka(zanyatye[i]);
    QString spisok = imena.join(QStringLiteral(", "));
    if (zanyatye.size() > POKAZAT)
        spisok = QCoreApplication::translate("faily", "%1 и ещё %n", nullptr, int(zanyatye.size() - POKAZAT)).arg(spisok);
    // Both texts go into one arg() call, which replaces the places together, so a "%2" in the
    // folder's name is not taken for a place to fill. The root has no last component and is shown
    // as "/".
    return QCoreApplication::translate("faily", "В папке «%1» уже есть %2. Пропустить их или сохранить обе копии, "
                                                "дав новым имена с номером?")
        .arg(qs(imya_fayla(bez_kosoy(kuda)).empty() ? "/" : imya_fayla(bez_kosoy(kuda))), spisok)
        .toStdString();
}

namespace {

// The disk use of the paths that exist, in bytes: what the phone's du
// says (`du -k`, so sources and copies count alike).
std::optional<std::uint64_t> zanimayut(const std::vector<std::string> &puti)
{
    std::optional<std::uint64_t> vsego;
    for (const std::string &k : komandy_so_slovami("du -sk --", puti)) {
        // du fails if one of the paths is missing, which is normal for targets not copied yet; its
        // messages are dropped and exit 0 keeps the sizes it did print.
        const auto vyvod = vypolnit_adb({"shell", k + " 2>/dev/null; exit 0"});
        if (!vyvod)
            return std::nullopt;
        if (const auto b = razobrat_du(*vyvod))
            vsego = vsego.value_or(0) + *b;
    }
    return vsego;
}

// A single entry is named; any other number, zero included, is given as a count.
std::string tekst_itoga(bool peremestit, const std::vector<std::string> &sdelany)
{
    if (sdelany.size() == 1)
        return (peremestit ? QCoreApplication::translate("faily", "Перемещено: %1")
                           : QCoreApplication::translate("faily", "Скопировано: %1"))
            .arg(qs(imya_dlya_pokaza(sdelany.front())))
            .toStdString();
    const int n = int(sdelany.size());
    return (peremestit ? QCoreApplication::translate("faily", "Перемещено: %n", nullptr, n)
                       : QCoreApplication::translate("faily", "Скопировано: %n", nullptr, n))
        .toStdString();
}

} // namespace

// The checks come first and may end the paste with an error, a note or a question while the phone
// is still unchanged. After that the commands run one by one, and their marks and errors are
// joined into one message.
ItogFaylov vstavit(const Nabor &nabor, const std::string &kuda, const std::string &tekushchaya,
                   Stolknovenie reshenie, Ostanovka &ostanovka, const Soobshchit &soobshchit)
{
    if (const auto papka = v_samu_sebya(nabor, kuda))
        return oshibka(QCoreApplication::translate("faily", "Папку «%1» нельзя поместить в саму себя")
                           .arg(qs(imya_dlya_pokaza(*papka)))
                           .toStdString());
    SpisokPapki bez_izmeneniy;
    bez_izmeneniy.put = tekushchaya;
    bez_izmeneniy.prezhnie_stroki = true;
    // Holds for a move alone: copying into the same folder goes on, finds the names taken, and so
    // leads to the question or to numbered copies.
    if (nabor.peremestit && bez_kosoy(kuda) == bez_kosoy(nabor.papka)) {
        bez_izmeneniy.soobshchenie = QCoreApplication::translate("faily", "Уже в этой папке").toStdString();
        return bez_izmeneniy;
    }
    const auto cel = prochitat_papku(kuda, {});
    if (!cel)
        return oshibka(cel.oshibka());
    std::vector<std::string> v_celi;
    for (const auto &e : cel->zapisi)
        v_celi.push_back(e.imya);
    const PlanVstavki plan = sostavit_plan(nabor, kuda, v_celi, reshenie);
    if (reshenie == Stolknovenie::sprosit && !plan.zanyatye.empty()) {
        bez_izmeneniy.vopros = vopros_stolknoveniya(kuda, plan.zanyatye);
        return bez_izmeneniy;
    }
    // With `propustit`, this is the case where the target already has each name of the set.
    if (plan.punkty.empty()) {
        bez_izmeneniy.soobshchenie =
            QCoreApplication::translate("faily", "Ничего не вставлено: все эти имена там уже заняты").toStdString();
        return bez_izmeneniy;
    }

    std::vector<std::string> istochniki, celi;
    for (const Punkt &p : plan.punkty) {
        istochniki.push_back(p.otkuda);
        celi.push_back(p.kuda);
    }
    Hod hod{imya_dlya_pokaza(imya_fayla(istochniki.front())), 0, std::nullopt, 0, 1, 1};
    if (plan.punkty.size() > 1) {
        const int eshche = int(plan.punkty.size()) - 1;
        hod.imya = QCoreApplication::translate("faily", "%1 и ещё %n", nullptr, eshche).arg(qs(hod.imya)).toStdString();
    }
    // A move gets no total, and the callback below then returns at once, so a move reports no
    // progress. The same happens to a copy whose sources could not be measured.
    if (!nabor.peremestit)
        hod.vsego = zanimayut(istochniki);
    Skorost skorost;
    const auto nachalo = std::chrono::steady_clock::now();

    std::vector<std::string> oshibki;
    OtvetVstavki otvet;
    bool otmeneno = false;
    size_t udachnyh = 0;
    const auto komandy = komandy_vstavki(plan, kuda, nabor.peremestit);
    for (const std::string &komanda : komandy) {
        if (ostanovka.ostanovleno()) {
            otmeneno = true;
            break;
        }
        const auto ishod = vypolnit_peredachu({"shell", komanda}, ostanovka, SHAG_KOPII, [&](pid_t) {
            if (!hod.vsego)
                return;
            if (const auto sdelano = zanimayut(celi)) {
                // The disk use of a copy can come out larger than that of its source, so it is
                // held to the total.
                hod.sdelano = std::min(*sdelano, *hod.vsego);
                skorost.dobavit(std::chrono::duration<double>(std::chrono::steady_clock::now() - nachalo).count(),
                                hod.sdelano);
                hod.skorost = skorost.bayt_v_sekundu();
                soobshchit(hod);
            }
        });
        if (ishod.otmeneno) {
            otmeneno = true;
            break;
        }
        // A failed command does not stop the paste: its error is kept and the next command still
        // runs.
        if (!ishod.itog) {
            oshibki.push_back(ishod.itog.oshibka());
            continue;
        }
        OtvetVstavki chast = razobrat_otvet(ishod.bayty);
        // A command that printed this mark ended before its tool ran, so it is not counted as
        // successful even though its exit code was 0.
        if (chast.v_sebya.empty())
            ++udachnyh;
        otvet.v_sebya.insert(otvet.v_sebya.end(), chast.v_sebya.begin(), chast.v_sebya.end());
        otvet.ostalis.insert(otvet.ostalis.end(), chast.ostalis.begin(), chast.ostalis.end());
    }
    for (const std::string &papka : otvet.v_sebya)
        oshibki.push_back(QCoreApplication::translate("faily", "Папку «%1» нельзя поместить в саму себя")
                              .arg(qs(imya_dlya_pokaza(imya_fayla(papka))))
                              .toStdString());
    // One command that did nothing: its reason alone, the folder as it was.
    if (komandy.size() == 1 && udachnyh == 0 && !otmeneno && oshibki.size() == 1)
        return oshibka(oshibki.front());
    // Limited to copies, whose sources are still in place; after a cancelled move a target may be
    // the one remaining copy of the data.
    if (otmeneno && !nabor.peremestit) {
        // What the copy made so far is not a copy the user can trust.
        for (const std::string &k : komandy_so_slovami("rm -rf --", celi))
            vypolnit_adb({"shell", k});
    }

    std::vector<std::string> sdelany;
    const std::set<std::string> ostalis(otvet.ostalis.begin(), otvet.ostalis.end());
    for (const Punkt &p : plan.punkty)
        if (!ostalis.count(p.otkuda))
            sdelany.push_back(imya_fayla(p.kuda));
    if (!ostalis.empty()) {
        QStringList imena;
        for (const auto &o : otvet.ostalis)
            imena << v_kavychkah_yazyka(imya_fayla(o));
        oshibki.push_back(QCoreApplication::translate("faily", "Не перемещено, такое имя там уже есть: %1")
                              .arg(imena.join(QStringLiteral(", ")))
                              .toStdString());
    }
    // A cancel takes precedence over the other texts. The summary is left out if nothing was done
    // and there are errors, which then speak for themselves.
    std::string soobshchenie;
    if (otmeneno)
        soobshchenie = tekst_otmeny();
    else if (oshibki.empty() || !sdelany.empty())
        soobshchenie = tekst_itoga(nabor.peremestit, sdelany);
    if (!otmeneno && !plan.zanyatye.empty() && reshenie == Stolknovenie::propustit)
        soobshchenie = QCoreApplication::translate("faily", "%1; пропущено: %n", nullptr, int(plan.zanyatye.size()))
                           .arg(qs(soobshchenie))
                           .toStdString();
    auto spisok = posle_ocheredi(tekushchaya, soobshchenie, oshibki);
    // The list shown is that of `tekushchaya`; the pasted names can be selected there only if it
    // is also the target folder.
    if (spisok && !otmeneno && bez_kosoy(kuda) == bez_kosoy(tekushchaya))
        spisok->vydelit = sdelany;
    return spisok;
}

} // namespace vorelan
