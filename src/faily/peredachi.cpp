#include "peredachi.h"

#include "fayly.h"
#include "perevod.h"
#include "sboi_peredachi.h"
#include "spisok.h"
#include "tekst.h"
#include "vypolnit_adb.h"

#include <QCoreApplication>

#include <algorithm>
#include <cerrno>
#include <charconv>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <dirent.h>
#include <fcntl.h>
#include <filesystem>
#include <sys/stat.h>
#include <unistd.h>

namespace vorelan {

namespace fs = std::filesystem;

namespace {

// Samples older than this no longer count for the speed.
constexpr double OKNO_SKOROSTI = 3.0;

} // namespace

int promille(const Hod &hod)
{
    if (!hod.vsego)
        return -1;
    if (*hod.vsego == 0)
        return 1000;
    const std::uint64_t sdelano = std::min(hod.sdelano, *hod.vsego);
    // In floating point: sizes near 2^64 would overflow the product.
    return int(std::floor(double(sdelano) * 1000.0 / double(*hod.vsego)));
}

std::string tekst_hoda(const Hod &hod)
{
    std::string polozhenie = razmer_tekstom(hod.sdelano);
    if (hod.vsego)
        polozhenie = zapolnit(QCoreApplication::translate("faily", "%1 из %2 (%3 %)"), polozhenie,
                              razmer_tekstom(*hod.vsego), promille(hod) / 10);
    if (hod.skorost > 0) {
        const std::string skorost = razmer_tekstom(std::uint64_t(hod.skorost));
        if (hod.vsego && *hod.vsego > hod.sdelano)
            polozhenie = zapolnit(QCoreApplication::translate("faily", "%1, %2/с, осталось %3"), polozhenie, skorost,
                                  vremya_tekstom(double(*hod.vsego - hod.sdelano) / hod.skorost));
        else
            polozhenie = zapolnit(QCoreApplication::translate("faily", "%1, %2/с"), polozhenie, skorost);
    }
    const std::string s = hod.imya + " — " + polozhenie;
    if (hod.iz > 1)
        return zapolnit(QCoreApplication::translate("faily", "%1 из %2 · %3"), hod.nomer, hod.iz, s);
    return s;
}

void Skorost::dobavit(double sekundy, std::uint64_t bayty)
{
    tochki_.emplace_back(sekundy, bayty);
    while (tochki_.size() > 2 && sekundy - tochki_[1].first >= OKNO_SKOROSTI)
        tochki_.pop_front();
}

double Skorost::bayt_v_sekundu() const
{
    if (tochki_.size() < 2)
        return 0;
    const auto &[t0, b0] = tochki_.front();
    const auto &[t1, b1] = tochki_.back();
    if (t1 - t0 < 0.2 || b1 < b0)
        return 0;
    return double(b1 - b0) / (t1 - t0);
}

ChtenieProcessa::ChtenieProcessa(const std::string &put)
{
    char *polnyy = ::realpath(put.c_str(), nullptr);
    put_ = polnyy ? polnyy : put;
    std::free(polnyy);
}

bool ChtenieProcessa::ukazyvaet(pid_t pid, int fd) const
{
    const std::string ssylka = "/proc/" + std::to_string(pid) + "/fd/" + std::to_string(fd);
    char cel[4096];
    const ssize_t n = ::readlink(ssylka.c_str(), cel, sizeof cel);
    return n > 0 && size_t(n) < sizeof cel && std::string_view(cel, size_t(n)) == put_;
}

std::optional<std::uint64_t> ChtenieProcessa::poziciya(pid_t pid, int fd) const
{
    const std::string put = "/proc/" + std::to_string(pid) + "/fdinfo/" + std::to_string(fd);
    const int f = ::open(put.c_str(), O_RDONLY | O_CLOEXEC);
    if (f < 0)
        return std::nullopt;
    char bufer[256];
    const ssize_t n = ::read(f, bufer, sizeof bufer - 1);
    ::close(f);
    if (n <= 0)
        return std::nullopt;
    // The first line is "pos:" and the offset.
    std::string_view tekst(bufer, size_t(n));
    if (!nachinaetsya_s(tekst, "pos:"))
        return std::nullopt;
    tekst.remove_prefix(4);
    while (!tekst.empty() && (tekst.front() == ' ' || tekst.front() == '\t'))
        tekst.remove_prefix(1);
    std::uint64_t znachenie = 0;
    const auto [konec, kod] = std::from_chars(tekst.data(), tekst.data() + tekst.size(), znachenie);
    if (kod != std::errc() || konec == tekst.data())
        return std::nullopt;
    return znachenie;
}

std::optional<std::uint64_t> ChtenieProcessa::prochitano(pid_t pid)
{
    if (fd_ < 0 || !ukazyvaet(pid, fd_)) {
        fd_ = -1;
        const std::string papka = "/proc/" + std::to_string(pid) + "/fd";
        DIR *d = ::opendir(papka.c_str());
        if (d == nullptr)
            return std::nullopt;
        while (const dirent *z = ::readdir(d)) {
            int fd = -1;
            const std::string_view imya = z->d_name;
            const auto [konec, kod] = std::from_chars(imya.data(), imya.data() + imya.size(), fd);
            if (kod == std::errc() && konec == imya.data() + imya.size() && ukazyvaet(pid, fd)) {
                fd_ = fd;
                break;
            }
        }
        ::closedir(d);
        if (fd_ < 0)
            return std::nullopt;
    }
    return poziciya(pid, fd_);
}

Ochered sostavit_ochered(const std::vector<std::string> &puti, const std::string &tekushchaya)
{
    Ochered o;
    for (std::string put : puti) {
        while (put.size() > 1 && put.back() == '/')
            put.pop_back();
        const std::string imya = imya_fayla(put);
        std::error_code kod;
        if (!fs::is_directory(put, kod)) {
            o.fayly.push_back({put, soedinit(tekushchaya, imya), razmer_fayla(put), imya});
            continue;
        }
        const std::string koren = soedinit(tekushchaya, imya);
        o.papki.push_back(koren);
        std::vector<fs::directory_entry> vnutri;
        for (fs::recursive_directory_iterator it(put, fs::directory_options::skip_permission_denied, kod), konec;
             !kod && it != konec; it.increment(kod))
            vnutri.push_back(*it);
        if (kod)
            o.oshibki.push_back(imya + ": " + sistemnaya_oshibka(kod.value()));
        // Sorted by relative path, a folder comes before what it holds.
        std::vector<std::pair<std::string, fs::directory_entry>> po_putyam;
        for (auto &e : vnutri)
            po_putyam.emplace_back(e.path().lexically_relative(put).generic_string(), std::move(e));
        std::sort(po_putyam.begin(), po_putyam.end(),
                  [](const auto &a, const auto &b) { return a.first < b.first; });
        for (const auto &[otnositelnyy, e] : po_putyam) {
            std::error_code k;
            if (e.is_symlink(k) && e.is_directory(k))
                continue;
            if (e.is_directory(k))
                o.papki.push_back(soedinit(koren, otnositelnyy));
            else if (e.is_regular_file(k))
                o.fayly.push_back({e.path().string(), soedinit(koren, otnositelnyy), razmer_fayla(e.path().string()),
                                   imya + "/" + otnositelnyy});
        }
    }
    return o;
}

std::string imya_chasti(const std::string &imya)
{
    std::string chast = "." + imya + ".chast";
    // Names are at most 255 bytes on the usual file systems, and the random
    // ending takes 7 more.
    return chast.size() + 7 <= NAIBOLSHEE_IMYA_FAYLA ? chast : ".vorelan.chast";
}

Rezultat<std::string> put_chasti(const std::string &papka, const std::string &imya)
{
    // The name is drawn by creating the file; adb then makes it anew with
    // the permissions a new file gets.
    auto put = sozdat_vremennyy(papka, imya_chasti(imya).substr(1));
    if (!put)
        return put;
    ::unlink(put->c_str());
    return put;
}

ItogPeredachi skachat_fayl(const std::string &polnyy_put, const std::string &papka, const std::string &imya,
                           std::optional<std::uint64_t> bayty, Ostanovka &ostanovka, const Soobshchit &soobshchit,
                           int nomer, int iz)
{
    SboyPeredachi sboy;
    sboy.skachivanie = true;
    sboy.papka = false;
    sboy.imya = imya;
    sboy.mestnaya_papka = papka;
    sboy.nuzhno = bayty;
    const auto chast = put_chasti(papka, imya);
    if (!chast) {
        sboy.prichina = zapolnit(QCoreApplication::translate("faily", "не удалось создать файл в папке %1: %2"),
                                 sokratit_put(papka), chast.oshibka());
        sboy.svobodno = svobodno_na_diske(papka);
        return {ItogPeredachi::oshibka, tekst_sboya(sboy), {}};
    }
    VremennyyPut vremennyy(*chast);
    const auto neudacha = [&] {
        vremennyy.ubrat(); // the space it took is free again
        sboy.svobodno = svobodno_na_diske(papka);
        sboy.zameny.emplace_back(*chast, soedinit(papka, imya));
        return ItogPeredachi{ItogPeredachi::oshibka, tekst_sboya(sboy), {}};
    };
    Hod hod{imya, 0, bayty, 0, nomer, iz};
    soobshchit(hod);
    Skorost skorost;
    const auto nachalo = std::chrono::steady_clock::now();
    const auto ishod = vypolnit_peredachu({"pull", "-a", polnyy_put, *chast}, ostanovka, SHAG_HODA, [&](pid_t) {
        hod.sdelano = razmer_fayla(*chast).value_or(0);
        skorost.dobavit(std::chrono::duration<double>(std::chrono::steady_clock::now() - nachalo).count(),
                        hod.sdelano);
        hod.skorost = skorost.bayt_v_sekundu();
        soobshchit(hod);
    });
    if (ishod.otmeneno)
        return {ItogPeredachi::otmeneno, {}, {}};
    if (!ishod.itog) {
        sboy.slova_adb = ishod.slova;
        sboy.prichina = ishod.slova.empty() ? ishod.itog.oshibka() : std::string();
        return neudacha();
    }
    const auto razmer = razmer_fayla(*chast);
    if (!razmer) {
        sboy.prichina = zapolnit(QCoreApplication::translate("faily", "adb не записал файл"));
        return neudacha();
    }
    if (bayty && *razmer != *bayty) {
        sboy.prichina = zapolnit(QCoreApplication::translate("faily", "размер скачанного (%1 Б) не совпал с размером "
                                                                      "на телефоне (%2 Б)"),
                                 *razmer, *bayty);
        return neudacha();
    }
    const auto gotovyy = perenesti_pod_svobodnym_imenem(*chast, papka, imya, true);
    if (!gotovyy) {
        sboy.prichina = gotovyy.oshibka();
        return neudacha();
    }
    vremennyy.ostavit(); // it is the downloaded file now
    hod.sdelano = *razmer;
    hod.vsego = *razmer;
    soobshchit(hod);
    return {ItogPeredachi::gotovo, {}, imya_fayla(*gotovyy)};
}

ItogOcheredi vypolnit_ochered(std::size_t vsego, const Ostanovka &ostanovka,
                              const std::function<ItogPeredachi(std::size_t)> &odin,
                              const std::function<void(std::size_t, const ItogPeredachi &)> &posle)
{
    ItogOcheredi itog;
    for (std::size_t i = 0; i < vsego && !itog.otmeneno; ++i) {
        if (ostanovka.ostanovleno()) {
            itog.otmeneno = true;
            break;
        }
        const ItogPeredachi odna = odin(i);
        if (odna.konec == ItogPeredachi::otmeneno) {
            itog.otmeneno = true;
        } else if (odna.konec == ItogPeredachi::oshibka) {
            itog.oshibki.push_back(odna.tekst);
        } else {
            ++itog.sdelano;
            itog.imya = odna.imya;
        }
        if (posle)
            posle(i, odna);
    }
    return itog;
}

IshodPeredachi peredat_chitaya(const std::vector<std::string> &argumenty, const std::string &put, Hod &hod,
                               Ostanovka &ostanovka, const Soobshchit &soobshchit)
{
    soobshchit(hod);
    ChtenieProcessa chtenie(put);
    Skorost skorost;
    const auto nachalo = std::chrono::steady_clock::now();
    return vypolnit_peredachu(argumenty, ostanovka, SHAG_HODA, [&](pid_t rebenok) {
        // Before adb opens the file and after it closes it nothing is
        // found: the figure then stays where it was.
        if (const auto p = chtenie.prochitano(rebenok))
            hod.sdelano = hod.vsego ? std::min(*p, *hod.vsego) : *p;
        skorost.dobavit(std::chrono::duration<double>(std::chrono::steady_clock::now() - nachalo).count(),
                        hod.sdelano);
        hod.skorost = skorost.bayt_v_sekundu();
        soobshchit(hod);
    });
}

ItogPeredachi otpravit_fayl(const Otpravka &otpravka, Ostanovka &ostanovka, const Soobshchit &soobshchit, int nomer,
                            int iz)
{
    Hod hod{otpravka.imya, 0, otpravka.bayty, 0, nomer, iz};
    const auto ishod = peredat_chitaya({"push", otpravka.otkuda, otpravka.kuda}, otpravka.otkuda, hod, ostanovka,
                                       soobshchit);
    if (ishod.otmeneno) {
        // adb leaves what arrived so far on the phone.
        vypolnit_adb({"shell", "rm -f " + v_kavychkah(otpravka.kuda)});
        return {ItogPeredachi::otmeneno, {}, {}};
    }
    if (!ishod.itog) {
        SboyPeredachi sboy;
        sboy.skachivanie = false;
        sboy.papka = false;
        sboy.imya = otpravka.imya;
        sboy.slova_adb = ishod.slova;
        sboy.prichina = ishod.slova.empty() ? ishod.itog.oshibka() : std::string();
        return {ItogPeredachi::oshibka, tekst_sboya(sboy), {}};
    }
    if (otpravka.bayty)
        hod.sdelano = *otpravka.bayty;
    soobshchit(hod);
    return {};
}

} // namespace vorelan
