#include "skachivanie.h"

#include "fayly.h"
#include "operacii.h"
#include "tekst.h"
#include "vypolnit_adb.h"

#include <cerrno>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <deque>
#include <fcntl.h>
#include <filesystem>
#include <map>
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
class Svodka {
public:
    Svodka(int iz, std::optional<std::uint64_t> vsego, const Soobshchit &dalshe)
        : iz_(iz), vsego_(vsego), dalshe_(dalshe), nachalo_(std::chrono::steady_clock::now())
    {
    }
    // What one entry reports, counted after the entries already done.
    void operator()(const Hod &h)
    {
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
    int iz_;
    std::optional<std::uint64_t> vsego_;
    const Soobshchit &dalshe_;
    std::chrono::steady_clock::time_point nachalo_;
    Skorost skorost_;
    int faylov_ = 0;
    std::uint64_t bayt_ = 0;
};

std::string otkaz_imeni(const std::string &imya)
{
    return "Имя «" + imya + "» нельзя точно прочитать из списка телефона: папка не скачана";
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
            return oshibka(std::string(OTMENENO));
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

Rezultat<std::string> perenesti_pod_svobodnym_imenem(const std::string &otkuda, const std::string &papka,
                                                     const std::string &imya)
{
    for (int popytka = 0; popytka < 1000; ++popytka) {
        const std::string svobodnoe =
            svobodnoe_imya(imya, [&](const std::string &s) { return est(papka + "/" + s); });
        const std::string kuda = papka + "/" + svobodnoe;
        // Never over something that appeared since the look.
        if (::renameat2(AT_FDCWD, otkuda.c_str(), AT_FDCWD, kuda.c_str(), RENAME_NOREPLACE) == 0)
            return svobodnoe;
        if (errno == EEXIST)
            continue;
        if (errno == EINVAL && ::rename(otkuda.c_str(), kuda.c_str()) == 0)
            return svobodnoe; // a file system without the no-replace rename
        return oshibka("не удалось сохранить " + kuda + ": " + sistemnaya_oshibka(errno));
    }
    return oshibka("не удалось найти свободное имя для " + imya + " в " + papka);
}

ItogPeredachi skachat_papku(const std::string &polnyy_put, const std::string &kuda,
                            const std::vector<FaylDereva> &fayly, std::string &imya_itoga, Ostanovka &ostanovka,
                            const Soobshchit &soobshchit)
{
    const std::string imya = imya_fayla(polnyy_put);
    if (!vnutri_papki(imya) || imya.find('/') != std::string::npos)
        return {ItogPeredachi::oshibka, otkaz_imeni(imya)};
    std::string shablon = kuda + "/" + imya_chasti(imya) + "-XXXXXX";
    if (shablon.size() - kuda.size() > 255)
        shablon = kuda + "/.vorelan.chast-XXXXXX";
    if (::mkdtemp(shablon.data()) == nullptr)
        return {ItogPeredachi::oshibka, "не удалось создать папку в " + kuda + ": " + sistemnaya_oshibka(errno)};
    const std::string vremennaya = shablon;
    // The target exists, so adb puts the folder into it under its own name.
    const std::string koren = vremennaya + "/" + imya;
    const auto ubrat = [&] {
        std::error_code kod;
        fs::remove_all(vremennaya, kod);
    };

    std::map<std::string, std::optional<std::uint64_t>> ozhidaemye;
    for (const auto &f : fayly)
        ozhidaemye.emplace(f.put, f.bayty);
    Hod hod{imya, 0, std::nullopt, 0, 1, int(fayly.size())};
    std::string tekushchiy;
    soobshchit(hod);
    const auto ishod = vypolnit_peredachu({"pull", "-a", polnyy_put, vremennaya}, ostanovka, SHAG_HODA, [&](pid_t) {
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
        if (yest == 0)
            return;
        tekushchiy = na_chem.empty() ? posledniy : na_chem;
        hod.imya = imya + "/" + tekushchiy;
        hod.sdelano = bayt;
        hod.nomer = std::max(1, std::min(yest, hod.iz));
        soobshchit(hod);
    });
    if (ishod.otmeneno) {
        ubrat();
        return {ItogPeredachi::otmeneno, {}};
    }
    if (!ishod.itog) {
        ubrat();
        return {ItogPeredachi::oshibka, "Папка «" + imya + "» не скачана" +
                                            (tekushchiy.empty() ? "" : " (файл «" + tekushchiy + "»)") + ": " +
                                            ishod.itog.oshibka()};
    }
    std::uint64_t vsego = 0;
    for (const auto &f : fayly) {
        // A link's size is its target's, known only once it is here; a
        // link to a folder or to nothing may not be copied at all.
        if (!f.bayty) {
            vsego += razmer_fayla(koren + "/" + f.put).value_or(0);
            continue;
        }
        const auto razmer = razmer_fayla(koren + "/" + f.put);
        std::string beda;
        if (!razmer)
            beda = "Файл «" + f.put + "» не скачан";
        else if (*razmer != *f.bayty)
            beda = "Размер скачанного файла «" + f.put + "» (" + std::to_string(*razmer) +
                   " Б) не совпал с размером на телефоне (" + std::to_string(*f.bayty) + " Б)";
        if (!beda.empty()) {
            ubrat();
            return {ItogPeredachi::oshibka, beda + ": папка «" + imya + "» не сохранена"};
        }
        vsego += *razmer;
    }
    const auto imya_gotovoy = perenesti_pod_svobodnym_imenem(koren, kuda, imya);
    ubrat();
    if (!imya_gotovoy)
        return {ItogPeredachi::oshibka, imya_gotovoy.oshibka()};
    imya_itoga = *imya_gotovoy;
    hod.imya = imya; // the whole folder is done
    hod.sdelano = vsego;
    hod.nomer = hod.iz;
    soobshchit(hod);
    return {};
}

ItogFaylov skachat_vybrannoe(const std::vector<Vybrannoe> &vybrannoe, const std::string &kuda,
                             const std::string &tekushchaya, Ostanovka &ostanovka, const Soobshchit &soobshchit)
{
    if (Gotovo papka = sozdat_papki(kuda); !papka)
        return oshibka("не удалось создать папку " + kuda + ": " + papka.oshibka());
    const bool odno = vybrannoe.size() == 1;
    std::vector<std::string> oshibki;

    // Every folder's tree first: the progress then knows the whole queue.
    struct Punkt {
        const Vybrannoe *chto;
        std::vector<FaylDereva> fayly;
    };
    std::vector<Punkt> ochered;
    int iz = 0;
    std::uint64_t bayt = 0;
    bool vse_razmery = true;
    for (const auto &v : vybrannoe) {
        Punkt p{&v, {}};
        if (v.papka) {
            if (ostanovka.ostanovleno())
                break;
            auto derevo = prochitat_derevo(soedinit(tekushchaya, v.imya), ostanovka);
            if (ostanovka.ostanovleno())
                break;
            if (!derevo) {
                if (odno)
                    return oshibka(derevo.oshibka());
                oshibki.push_back(v.imya + ": " + derevo.oshibka());
                continue;
            }
            p.fayly = std::move(*derevo);
        } else {
            p.fayly.push_back({v.imya, v.bayty});
        }
        for (const auto &f : p.fayly) {
            ++iz;
            bayt += f.bayty.value_or(0);
            vse_razmery = vse_razmery && f.bayty.has_value();
        }
        ochered.push_back(std::move(p));
    }

    Svodka svodka(iz, vse_razmery ? std::optional(bayt) : std::nullopt, soobshchit);
    const Soobshchit obshchiy = [&svodka](const Hod &h) { svodka(h); };
    int skachano = 0;
    std::string imya_odnogo;
    bool otmeneno = ostanovka.ostanovleno();
    for (const auto &p : ochered) {
        if (otmeneno || ostanovka.ostanovleno()) {
            otmeneno = true;
            break;
        }
        const Vybrannoe &v = *p.chto;
        ItogPeredachi itog;
        std::string imya = v.imya;
        if (v.papka)
            itog = skachat_papku(soedinit(tekushchaya, v.imya), kuda, p.fayly, imya, ostanovka, obshchiy);
        else
            itog = skachat_fayl(soedinit(tekushchaya, v.imya), kuda + "/" + v.imya, v.bayty, ostanovka, obshchiy);
        std::uint64_t razmer = 0;
        for (const auto &f : p.fayly)
            razmer += f.bayty.value_or(0);
        if (itog.konec == ItogPeredachi::otmeneno) {
            otmeneno = true;
        } else if (itog.konec == ItogPeredachi::oshibka) {
            if (odno)
                return oshibka(itog.tekst);
            oshibki.push_back(v.imya + ": " + itog.tekst);
        } else {
            ++skachano;
            imya_odnogo = imya;
        }
        svodka.gotovo(int(p.fayly.size()), razmer);
    }

    std::string soobshchenie;
    if (otmeneno)
        soobshchenie = OTMENENO;
    else if (odno)
        soobshchenie = "Скачано в " + kuda + ": " + imya_odnogo;
    else
        soobshchenie = "Скачано в " + kuda + ": " + std::to_string(skachano) + " из " +
                       std::to_string(vybrannoe.size());
    return posle_ocheredi(tekushchaya, soobshchenie, oshibki);
}

} // namespace vorelan
