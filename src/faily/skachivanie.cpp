#include "skachivanie.h"

#include "fayly.h"
#include "operacii.h"
#include "perevod.h"
#include "sboi_peredachi.h"
#include "tekst.h"
#include "vypolnit_adb.h"
#include "zapusk_potoka.h"

#include <QCoreApplication>

#include <cerrno>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <deque>
#include <fcntl.h>
#include <filesystem>
#include <map>
#include <signal.h>
#include <system_error>
#include <utility>
#include <sys/stat.h>
#include <unistd.h>

namespace vorelan {

namespace fs = std::filesystem;

namespace {

bool est(const std::string &put)
{
    struct stat st;
    return ::lstat(put.c_str(), &st) == 0 || errno != ENOENT;
}

// Sums up the queue: the reports of one entry become reports of the whole.
// Nothing is reported until the whole queue's files and bytes are known.
class Svodka {
public:
    explicit Svodka(const Soobshchit &dalshe) : dalshe_(dalshe), nachalo_(std::chrono::steady_clock::now()) {}
    void uznat_vsyo(int iz, std::optional<std::uint64_t> vsego)
    {
        iz_ = iz;
        vsego_ = vsego;
    }
    bool vsyo_izvestno() const { return iz_ > 0; }
    // What one entry reports, counted after the entries already done.
    void operator()(const Hod &h)
    {
        if (!vsyo_izvestno())
            return;
        Hod obshchiy{h.imya, bayt_ + h.sdelano, vsego_, 0, faylov_ + h.nomer, iz_};
        skorost_.dobavit(std::chrono::duration<double>(std::chrono::steady_clock::now() - nachalo_).count(),
                         obshchiy.sdelano);
        obshchiy.skorost = skorost_.bayt_v_sekundu();
        dalshe_(obshchiy);
    }
    void gotovo(int faylov, std::uint64_t bayt)
    {
        faylov_ += faylov;
        bayt_ += bayt;
    }

private:
    int iz_ = 0;
    std::optional<std::uint64_t> vsego_;
    const Soobshchit &dalshe_;
    std::chrono::steady_clock::time_point nachalo_;
    Skorost skorost_;
    int faylov_ = 0;
    std::uint64_t bayt_ = 0;
};

std::string otkaz_imeni(const std::string &imya)
{
    return zapolnit(QCoreApplication::translate("faily", "имя «%1» нельзя точно прочитать из списка телефона"),
                    imya_dlya_pokaza(imya));
}

} // namespace

bool vnutri_papki(std::string_view put)
{
    if (put.empty() || put.front() == '/')
        return false;
    size_t nachalo = 0;
    while (true) {
        const size_t konec = std::min(put.find('/', nachalo), put.size());
        const std::string_view chast = put.substr(nachalo, konec - nachalo);
        if (chast.empty() || chast == "." || chast == "..")
            return false;
        if (konec == put.size())
            return true;
        nachalo = konec + 1;
    }
}

Rezultat<std::vector<FaylDereva>> prochitat_derevo(const std::string &koren, const Ostanovka &ostanovka)
{
    std::vector<FaylDereva> fayly;
    std::deque<std::string> papki{""};
    while (!papki.empty()) {
        if (ostanovka.ostanovleno())
            return oshibka(tekst_otmeny());
        const std::string otnositelnaya = std::move(papki.front());
        papki.pop_front();
        const std::string papka = otnositelnaya.empty() ? koren : soedinit(koren, otnositelnaya);
        const auto vyvod = vypolnit_adb({"shell", "ls -lA " + v_kavychkah(papka)});
        if (!vyvod)
            return oshibka(vyvod.oshibka());
        for (auto &e : razobrat_vyvod(*vyvod)) {
            const std::string put = otnositelnaya.empty() ? e.imya : otnositelnaya + "/" + e.imya;
            if (!e.tochnoe || !vnutri_papki(put))
                return oshibka(otkaz_imeni(put));
            if (e.papka)
                papki.push_back(put);
            else if (e.vid == '-' || e.vid == 'l')
                fayly.push_back({put, e.razmer_tochnyy ? std::optional(e.bayty) : std::nullopt});
        }
    }
    return fayly;
}

ChtenieDerevev::ChtenieDerevev(std::vector<std::string> papki, const Ostanovka &ostanovka,
                               std::chrono::milliseconds ne_dolshe)
    : papki_(std::move(papki)), derevya_(papki_.size())
{
    if (papki_.empty())
        return;
    if (!rabotnik_.zapustit([this, &ostanovka, ne_dolshe](std::stop_token stop) {
            dozhdatsya_nachala(stop, ostanovka, ne_dolshe);
            chitat(stop, ostanovka);
        }))
        chitat({}, ostanovka); // nobody could begin it while this waits
}

ChtenieDerevev::~ChtenieDerevev() { rabotnik_.ostanovit(); }

void ChtenieDerevev::nachat()
{
    {
        std::lock_guard zamok(rabotnik_.zamok());
        nachato_ = true;
    }
    rabotnik_.razbudit();
}

void ChtenieDerevev::nachat_kogda_poyavitsya(std::string put)
{
    std::lock_guard zamok(rabotnik_.zamok());
    znak_nachala_ = std::move(put);
}

void ChtenieDerevev::dozhdatsya_nachala(std::stop_token stop, const Ostanovka &ostanovka,
                                        std::chrono::milliseconds ne_dolshe)
{
    // adb's folder is looked for every few milliseconds: a stat costs
    // nothing next to the copy, and the copy gives no other sign.
    constexpr auto SHAG = std::chrono::milliseconds(2);
    const auto krayniy_srok = std::chrono::steady_clock::now() + ne_dolshe;
    std::unique_lock zamok(rabotnik_.zamok());
    while (!nachato_ && !stop.stop_requested() && !ostanovka.ostanovleno() &&
           std::chrono::steady_clock::now() < krayniy_srok) {
        if (!znak_nachala_.empty()) {
            const std::string znak = znak_nachala_;
            zamok.unlock();
            const bool poyavilsya = est(znak);
            zamok.lock();
            if (poyavilsya)
                return;
        }
        rabotnik_.zhdat_do(zamok, stop, std::chrono::steady_clock::now() + SHAG, [this] { return nachato_; });
    }
}

void ChtenieDerevev::chitat(std::stop_token stop, const Ostanovka &ostanovka)
{
    for (size_t i = 0; i < papki_.size() && !stop.stop_requested(); ++i) {
        Derevo derevo = prochitat_derevo(papki_[i], ostanovka);
        {
            std::lock_guard zamok(rabotnik_.zamok());
            derevya_[i].emplace(std::move(derevo));
            ++prochitano_;
        }
        rabotnik_.razbudit();
    }
}

const ChtenieDerevev::Derevo *ChtenieDerevev::gotovoe(size_t nomer) const
{
    std::lock_guard zamok(rabotnik_.zamok());
    return derevya_[nomer] ? &*derevya_[nomer] : nullptr;
}

const ChtenieDerevev::Derevo &ChtenieDerevev::dozhdatsya(size_t nomer)
{
    nachat();
    std::unique_lock zamok(rabotnik_.zamok());
    rabotnik_.zhdat(zamok, {}, [&] { return derevya_[nomer].has_value(); });
    return *derevya_[nomer];
}

bool ChtenieDerevev::vse_prochitany() const
{
    std::lock_guard zamok(rabotnik_.zamok());
    return prochitano_ == papki_.size();
}

ItogPeredachi skachat_papku(const std::string &polnyy_put, const std::string &kuda, ChtenieDerevev &derevya,
                            size_t nomer, Ostanovka &ostanovka, const Soobshchit &soobshchit)
{
    const std::string imya = imya_fayla(polnyy_put);
    SboyPeredachi sboy;
    sboy.skachivanie = true;
    sboy.papka = true;
    sboy.imya = imya_dlya_pokaza(imya);
    sboy.mestnaya_papka = kuda;
    if (!vnutri_papki(imya) || imya.find('/') != std::string::npos) {
        sboy.prichina = otkaz_imeni(imya);
        return {ItogPeredachi::oshibka, tekst_sboya(sboy), {}};
    }
    std::string shablon = kuda + "/" + imya_chasti(imya) + "-XXXXXX";
    if (::mkdtemp(shablon.data()) == nullptr) {
        sboy.prichina = zapolnit(QCoreApplication::translate("faily", "не удалось создать папку в %1: %2"),
                                 sokratit_put(kuda), sistemnaya_oshibka(errno));
        return {ItogPeredachi::oshibka, tekst_sboya(sboy), {}};
    }
    VremennyyPut vremennaya(shablon);
    // The target exists, so adb puts the folder into it under its own name.
    const std::string koren = vremennaya.put() + "/" + imya;

    // The tree arrives while adb already copies.
    const ChtenieDerevev::Derevo *derevo = nullptr;
    std::map<std::string, std::optional<std::uint64_t>> ozhidaemye;
    const auto uznat_derevo = [&](bool zhdat) {
        if (!derevo) {
            derevo = zhdat ? &derevya.dozhdatsya(nomer) : derevya.gotovoe(nomer);
            if (derevo && *derevo)
                for (const auto &f : **derevo)
                    ozhidaemye.emplace(f.put, f.bayty);
        }
        return derevo;
    };
    derevya.nachat_kogda_poyavitsya(koren); // adb has listed the folder then
    Hod hod{imya, 0, std::nullopt, 0, 1, 1};
    std::string tekushchiy;
    bool prervana = false;
    const auto ishod = vypolnit_peredachu({"pull", "-a", polnyy_put, vremennaya.put()}, ostanovka, SHAG_HODA,
                                          [&](pid_t rebenok) {
        const auto *d = uznat_derevo(false);
        if (!d)
            return;
        if (!*d) {
            // The copy could not be checked: no use going on.
            if (!std::exchange(prervana, true))
                ::kill(rebenok, SIGTERM);
            return;
        }
        // What adb has written so far; the file still short of its size is
        // the one it is on.
        std::uint64_t bayt = 0;
        int yest = 0;
        std::string na_chem, posledniy;
        std::error_code kod;
        for (fs::recursive_directory_iterator it(koren, kod), konec; !kod && it != konec; it.increment(kod)) {
            std::error_code k;
            if (!it->is_regular_file(k))
                continue;
            const std::string otn = it->path().lexically_relative(koren).generic_string();
            const auto o = ozhidaemye.find(otn);
            if (o == ozhidaemye.end())
                continue;
            const std::uint64_t razmer = it->file_size(k);
            bayt += k ? 0 : razmer;
            ++yest;
            posledniy = otn;
            if (!o->second || razmer < *o->second)
                na_chem = otn;
        }
        hod.iz = int((*d)->size());
        if (yest == 0) {
            soobshchit(hod);
            return;
        }
        tekushchiy = na_chem.empty() ? posledniy : na_chem;
        hod.imya = imya + "/" + tekushchiy;
        hod.sdelano = bayt;
        hod.nomer = std::max(1, std::min(yest, hod.iz));
        soobshchit(hod);
    });
    const ChtenieDerevev::Derevo &d = *uznat_derevo(true);
    if (ishod.otmeneno || ostanovka.ostanovleno())
        return {ItogPeredachi::otmeneno, {}, {}};
    if (!d) {
        sboy.prichina = d.oshibka();
        return {ItogPeredachi::oshibka, tekst_sboya(sboy), {}};
    }
    const auto neudacha = [&] {
        vremennaya.ubrat(); // the space it took is free again
        sboy.svobodno = svobodno_na_diske(kuda);
        return ItogPeredachi{ItogPeredachi::oshibka, tekst_sboya(sboy), {}};
    };
    if (!ishod.itog) {
        sboy.fayl = tekushchiy;
        sboy.slova_adb = ishod.slova;
        sboy.prichina = ishod.slova.empty() ? ishod.itog.oshibka() : std::string();
        std::uint64_t nuzhno = 0;
        for (const auto &f : *d)
            nuzhno += f.bayty.value_or(0);
        sboy.nuzhno = nuzhno;
        sboy.zameny.emplace_back(koren, soedinit(kuda, imya));
        return neudacha();
    }
    const std::vector<FaylDereva> &fayly = *d;
    hod.iz = int(fayly.size());
    std::uint64_t vsego = 0;
    for (const auto &f : fayly) {
        // A link's size is its target's, known only once it is here; a
        // link to a folder or to nothing may not be copied at all.
        if (!f.bayty) {
            vsego += razmer_fayla(koren + "/" + f.put).value_or(0);
            continue;
        }
        const auto razmer = razmer_fayla(koren + "/" + f.put);
        if (!razmer || *razmer != *f.bayty) {
            sboy.fayl = f.put;
            sboy.prichina =
                !razmer ? zapolnit(QCoreApplication::translate("faily", "adb его не записал"))
                        : zapolnit(QCoreApplication::translate("faily", "размер скачанного (%1 Б) не совпал с размером "
                                                                        "на телефоне (%2 Б)"),
                                   *razmer, *f.bayty);
            return neudacha();
        }
        vsego += *razmer;
    }
    const auto gotovaya = perenesti_pod_svobodnym_imenem(koren, kuda, imya, false);
    if (!gotovaya) {
        sboy.prichina = gotovaya.oshibka();
        return neudacha();
    }
    hod.imya = imya; // the whole folder is done
    hod.sdelano = vsego;
    hod.nomer = hod.iz;
    soobshchit(hod);
    return {ItogPeredachi::gotovo, {}, imya_fayla(*gotovaya)};
}

ItogFaylov skachat_vybrannoe(const std::vector<Vybrannoe> &vybrannoe, const std::string &kuda,
                             const std::string &tekushchaya, Ostanovka &ostanovka, const Soobshchit &soobshchit)
{
    if (Gotovo papka = sozdat_papki(kuda); !papka)
        return oshibka(zapolnit(QCoreApplication::translate("faily", "не удалось создать папку %1: %2"), kuda,
                                papka.oshibka()));

    // Each folder's tree is read while the entries before it (and the folder
    // itself) already download.
    std::vector<std::string> papki;
    std::vector<size_t> nomer_dereva(vybrannoe.size());
    for (size_t i = 0; i < vybrannoe.size(); ++i) {
        if (vybrannoe[i].papka) {
            nomer_dereva[i] = papki.size();
            papki.push_back(soedinit(tekushchaya, vybrannoe[i].imya));
        }
    }
    ChtenieDerevev derevya(std::move(papki), ostanovka);
    // An entry's files and bytes: a file is one; a folder is what its tree
    // holds (nothing when the tree could not be read).
    struct Obyom {
        int faylov = 0;
        std::uint64_t bayt = 0;
        bool vse_razmery = true;
    };
    const auto obyom_punkta = [&](size_t i) {
        const Vybrannoe &v = vybrannoe[i];
        Obyom o;
        const auto dobavit = [&o](const std::optional<std::uint64_t> &bayty) {
            ++o.faylov;
            o.bayt += bayty.value_or(0);
            o.vse_razmery = o.vse_razmery && bayty.has_value();
        };
        if (!v.papka) {
            dobavit(v.bayty);
        } else if (const auto &d = derevya.dozhdatsya(nomer_dereva[i]); d) {
            for (const auto &f : *d)
                dobavit(f.bayty);
        }
        return o;
    };

    Svodka svodka(soobshchit);
    const auto podschitat = [&] {
        if (svodka.vsyo_izvestno() || !derevya.vse_prochitany())
            return;
        Obyom vsyo;
        for (size_t i = 0; i < vybrannoe.size(); ++i) {
            const Obyom o = obyom_punkta(i);
            vsyo.faylov += o.faylov;
            vsyo.bayt += o.bayt;
            vsyo.vse_razmery = vsyo.vse_razmery && o.vse_razmery;
        }
        svodka.uznat_vsyo(std::max(vsyo.faylov, 1), vsyo.vse_razmery ? std::optional(vsyo.bayt) : std::nullopt);
    };
    const Soobshchit obshchiy = [&](const Hod &h) {
        podschitat();
        svodka(h);
    };
    const ItogOcheredi ochered = vypolnit_ochered(
        vybrannoe.size(), ostanovka,
        [&](std::size_t i) {
            const Vybrannoe &v = vybrannoe[i];
            if (v.papka)
                return skachat_papku(soedinit(tekushchaya, v.imya), kuda, derevya, nomer_dereva[i], ostanovka,
                                     obshchiy);
            derevya.nachat(); // a file's pull lists nothing on the phone
            return skachat_fayl(soedinit(tekushchaya, v.imya), kuda, v.imya, v.bayty, ostanovka, obshchiy);
        },
        [&](std::size_t i, const ItogPeredachi &) {
            const Obyom o = obyom_punkta(i);
            svodka.gotovo(o.faylov, o.bayt);
        });
    return bez_perechteniya(
        ochered, vybrannoe.size(), tekushchaya,
        zapolnit(QCoreApplication::translate("faily", "Скачано в %1: %2"), kuda, ochered.imya),
        zapolnit(QCoreApplication::translate("faily", "Скачано в %1: %2 из %3"), kuda, ochered.sdelano,
                 vybrannoe.size()));
}

} // namespace vorelan
