// Download and upload of a 256 MiB file through a stand-in adb that moves
// real bytes (a phone made of a local folder), ours against the plain
// `adb pull` / `adb push` on the same file in alternating rounds. Prints
// both throughputs per round, the median ratio with its spread, and what
// watching the progress costs this process in CPU time. Then a folder of
// 200 files of 1 MiB downloaded whole, ours (the tree listed beside the
// recursive pull, then the check) against a plain `adb pull -a` of it.
// With the argument "papka" only the folder figure is made.
//
// The stand-in's copies (pull and push, both sides alike) run pinned to one
// CPU: the two virtual CPUs of the machines this runs on copy at speeds a
// fifth apart, and where the scheduler put a copy decided whole runs, not
// the code. Everything else, ours included, runs where the scheduler puts it.
//
// Run inside scripts/v_seti.sh, like everything that starts adb.

#include "fayly.h"
#include "peredachi.h"
#include "skachivanie.h"
#include "vypolnit_adb.h"

#include <sched.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <fcntl.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

using namespace vorelan;
namespace fs = std::filesystem;
using Chasy = std::chrono::steady_clock;

namespace {

constexpr std::uint64_t RAZMER = 256ull << 20;
constexpr int RAUNDOV = 15;
constexpr int FAYLOV_PAPKI = 200;
// A copy here now and then takes a third longer, whichever side runs it;
// with fewer rounds those alone swing the median.
constexpr int RAUNDOV_PAPKI = 31;

double sekundy(Chasy::time_point s) { return std::chrono::duration<double>(Chasy::now() - s).count(); }

double cpu_protsessa()
{
    rusage r{};
    getrusage(RUSAGE_SELF, &r); // this process only: adb's own work is its child's
    return double(r.ru_utime.tv_sec + r.ru_stime.tv_sec) + double(r.ru_utime.tv_usec + r.ru_stime.tv_usec) / 1e6;
}

bool prostoy_adb(const std::vector<std::string> &argumenty)
{
    auto rebenok = zapustit_adb(argumenty, Kanal::nol(), Kanal::nol());
    if (!rebenok)
        return false;
    auto status = rebenok->dozhdatsya();
    return status && WIFEXITED(*status) && WEXITSTATUS(*status) == 0;
}

// Bytes that do not compress and are not sparse.
bool sozdat(const std::string &put, std::uint64_t razmer = RAZMER)
{
    const int fd = ::open(put.c_str(), O_CREAT | O_WRONLY | O_TRUNC, 0644);
    if (fd < 0)
        return false;
    std::vector<std::uint64_t> blok(1 << 17);
    std::uint64_t x = 88172645463325252ull;
    bool ok = true;
    for (std::uint64_t sdelano = 0; ok && sdelano < razmer; sdelano += blok.size() * 8) {
        for (auto &v : blok) {
            x ^= x << 13;
            x ^= x >> 7;
            x ^= x << 17;
            v = x;
        }
        ok = ::write(fd, blok.data(), blok.size() * 8) == ssize_t(blok.size() * 8);
    }
    ::close(fd);
    return ok;
}

struct Ryad {
    std::vector<double> nashi, prostye, cpu;
};

double mediana(std::vector<double> v)
{
    std::sort(v.begin(), v.end());
    return v.size() % 2 ? v[v.size() / 2] : (v[v.size() / 2 - 1] + v[v.size() / 2]) / 2;
}

// The vectors hold times; a throughput ratio ours/plain is plain time over ours.
void itogi_vremen(const char *chto, const Ryad &r)
{
    std::vector<double> otn;
    for (size_t i = 0; i < r.nashi.size(); ++i)
        otn.push_back(r.prostye[i] / r.nashi[i]);
    std::vector<double> s = otn;
    std::sort(s.begin(), s.end());
    const double mb = double(RAZMER) / 1048576.0;
    std::printf("%s: ours median %.0f MiB/s, plain adb median %.0f MiB/s; throughput ratio ours/plain median %.3f "
                "(spread %.3f..%.3f, middle half %.3f..%.3f; target >= 0.95)\n",
                chto, mb / mediana(r.nashi), mb / mediana(r.prostye), mediana(otn), s.front(), s.back(),
                s[s.size() / 4], s[(3 * s.size()) / 4]);
    std::printf("%s: CPU of this process while ours ran: median %.2f %% of one core (max %.2f %%; target < 1)\n",
                chto, mediana(r.cpu), *std::max_element(r.cpu.begin(), r.cpu.end()));
}

// The folder figure; false when a download failed.
bool papka_celikom(const std::string &koren)
{
    const std::string telefon = koren + "/papka_telefona", istochnik = telefon + "/Фото";
    fs::create_directories(istochnik);
    for (int i = 0; i < FAYLOV_PAPKI; ++i)
        if (!sozdat(istochnik + "/IMG_" + std::to_string(1000 + i) + ".jpg", 1 << 20))
            return false;
    std::printf("folder of %d files of 1 MiB, %d rounds, order alternating\n", FAYLOV_PAPKI, RAUNDOV_PAPKI);
    Ostanovka ostanovka;
    const Soobshchit soobshchit = [](const Hod &h) { (void)tekst_hoda(h); };
    std::vector<double> nashi, prostye;
    const std::string kuda = koren + "/zagruzki";
    bool ok = true;
    for (int raund = 0; raund < RAUNDOV_PAPKI && ok; ++raund) {
        for (int poryadok = 0; poryadok < 2 && ok; ++poryadok) {
            const bool nash = (raund + poryadok) % 2 == 0;
            fs::create_directories(kuda);
            const auto s = Chasy::now();
            if (nash) {
                const auto itog = skachat_vybrannoe({{"Фото", true, {}}}, kuda, telefon, ostanovka, soobshchit);
                ok = itog && itog->oshibki.empty();
                nashi.push_back(sekundy(s));
            } else {
                ok = prostoy_adb({"pull", "-a", istochnik, kuda + "/Фото"});
                prostye.push_back(sekundy(s));
            }
            std::error_code kod;
            int faylov = 0;
            for (const auto &e : fs::directory_iterator(kuda + "/Фото", kod))
                faylov += e.is_regular_file() && e.file_size() == (1u << 20);
            ok = ok && !kod && faylov == FAYLOV_PAPKI;
            fs::remove_all(kuda);
        }
        if (ok)
            std::printf("round %d: folder ours %.3f s / plain %.3f s\n", raund + 1, nashi.back(), prostye.back());
    }
    if (!ok) {
        std::fprintf(stderr, "a folder download failed\n");
        return false;
    }
    std::vector<double> otn;
    for (size_t i = 0; i < nashi.size(); ++i)
        otn.push_back(prostye[i] / nashi[i]);
    std::vector<double> p = otn;
    std::sort(p.begin(), p.end());
    const double mb = FAYLOV_PAPKI;
    std::printf("folder: ours median %.0f MiB/s, plain adb pull -a median %.0f MiB/s; throughput ratio ours/plain "
                "median %.3f (spread %.3f..%.3f, middle half %.3f..%.3f; target >= 0.9)\n",
                mb / mediana(nashi), mb / mediana(prostye), mediana(otn), p.front(), p.back(), p[p.size() / 4],
                p[(3 * p.size()) / 4]);
    return true;
}

// Writes into `papka` an adb that runs the stand-in's pull and push on the
// first CPU this process may use, and its other commands unpinned.
bool adb_na_odnom_yadre(const std::string &papka, const std::string &papka_adb, std::string &opis)
{
    cpu_set_t nabor;
    CPU_ZERO(&nabor);
    if (sched_getaffinity(0, sizeof nabor, &nabor) != 0)
        return false;
    int yadro = 0;
    while (yadro < CPU_SETSIZE && !CPU_ISSET(yadro, &nabor))
        ++yadro;
    const std::string skript = "#!/bin/sh\n"
                               "case \"$1\" in pull|push) exec taskset -c " +
                               std::to_string(yadro) + " '" + papka_adb + "/adb' \"$@\" ;; esac\n"
                               "exec '" + papka_adb + "/adb' \"$@\"\n";
    const std::string put = papka + "/adb";
    if (!sozdat_papki(papka) || !zapisat_fayl(put, skript) || ::chmod(put.c_str(), 0755) != 0)
        return false;
    opis = "copies pinned to CPU " + std::to_string(yadro) + " of " + std::to_string(CPU_COUNT(&nabor));
    return true;
}

} // namespace

int main(int argc, char **argv)
{
    const char *adb = std::getenv("VORELAN_BENCH_ADB");
    const std::string papka_adb = adb ? adb : VORELAN_TELEFON_ADB;
    char shablon[] = "/tmp/bench_peredachi-XXXXXX";
    if (!mkdtemp(shablon))
        return 1;
    const std::string koren = shablon, telefon = koren + "/telefon", stol = koren + "/stol";
    std::string opis;
    if (!adb_na_odnom_yadre(koren + "/adb", papka_adb, opis)) {
        std::fprintf(stderr, "cannot write the pinning adb under %s\n", koren.c_str());
        fs::remove_all(koren);
        return 1;
    }
    std::printf("stand-in %s/adb, %s\n", papka_adb.c_str(), opis.c_str());
    setenv("PATH", (koren + "/adb:" + std::getenv("PATH")).c_str(), 1);
    fs::create_directories(telefon);
    fs::create_directories(stol);
    if (argc > 1 && std::string(argv[1]) == "papka") {
        const bool ok = papka_celikom(koren);
        fs::remove_all(koren);
        return ok ? 0 : 1;
    }
    const std::string na_telefone = telefon + "/video.bin", na_stole = stol + "/video.bin";
    if (!sozdat(na_telefone) || !sozdat(na_stole)) {
        std::fprintf(stderr, "cannot write the 256 MiB files under %s\n", koren.c_str());
        return 1;
    }
    std::printf("256 MiB each way through %s/adb, %d rounds, order alternating\n", papka_adb.c_str(), RAUNDOV);

    Ostanovka ostanovka;
    long otchetov = 0;
    // What the Faily worker does with each report, minus the hand-off.
    const Soobshchit soobshchit = [&](const Hod &h) {
        otchetov += promille(h) >= -1 && !tekst_hoda(h).empty();
    };
    const std::string kopiya_vniz = koren + "/vniz.bin", kopiya_vverh = telefon + "/vverh.bin";
    Ryad vniz, vverh;
    bool ok = true;
    for (int raund = 0; raund < RAUNDOV && ok; ++raund) {
        for (int poryadok = 0; poryadok < 2 && ok; ++poryadok) {
            const bool nash = (raund + poryadok) % 2 == 0;
            // Download.
            auto s = Chasy::now();
            double cpu = cpu_protsessa();
            if (nash) {
                ok = skachat_fayl(na_telefone, koren, "vniz.bin", RAZMER, ostanovka, soobshchit).konec ==
                     ItogPeredachi::gotovo;
                const double t = sekundy(s);
                vniz.nashi.push_back(t);
                vniz.cpu.push_back((cpu_protsessa() - cpu) * 100 / t);
            } else {
                ok = prostoy_adb({"pull", na_telefone, kopiya_vniz});
                vniz.prostye.push_back(sekundy(s));
            }
            ok = ok && fs::file_size(kopiya_vniz) == RAZMER;
            fs::remove(kopiya_vniz);
            // Upload.
            s = Chasy::now();
            cpu = cpu_protsessa();
            if (nash) {
                ok = ok && otpravit_fayl({na_stole, kopiya_vverh, RAZMER, "video.bin"}, ostanovka, soobshchit).konec ==
                               ItogPeredachi::gotovo;
                const double t = sekundy(s);
                vverh.nashi.push_back(t);
                vverh.cpu.push_back((cpu_protsessa() - cpu) * 100 / t);
            } else {
                ok = ok && prostoy_adb({"push", na_stole, kopiya_vverh});
                vverh.prostye.push_back(sekundy(s));
            }
            ok = ok && fs::file_size(kopiya_vverh) == RAZMER;
            fs::remove(kopiya_vverh);
        }
        if (ok)
            std::printf("round %d: download ours %.0f / plain %.0f MiB/s, upload ours %.0f / plain %.0f MiB/s\n",
                        raund + 1, 256 / vniz.nashi.back(), 256 / vniz.prostye.back(), 256 / vverh.nashi.back(),
                        256 / vverh.prostye.back());
    }
    if (!ok) {
        std::fprintf(stderr, "a transfer failed\n");
        fs::remove_all(koren);
        return 1;
    }
    itogi_vremen("download", vniz);
    itogi_vremen("upload", vverh);
    std::printf("progress reports made: %ld (one per %lld ms and the ends)\n", otchetov,
                static_cast<long long>(SHAG_HODA.count()));

    // One look at the progress, alone: the download's is a stat of the
    // partial file, the upload's a look into /proc at a process reading a
    // file (this one, reading the desktop copy).
    constexpr int RAZ = 20000;
    auto s = Chasy::now();
    for (int i = 0; i < RAZ; ++i)
        ok = ok && razmer_fayla(na_telefone).has_value();
    const double stat_mks = sekundy(s) * 1e6 / RAZ;
    const int fd = ::open(na_stole.c_str(), O_RDONLY);
    ::lseek(fd, 12345, SEEK_SET);
    ChtenieProcessa chtenie(na_stole);
    s = Chasy::now();
    for (int i = 0; i < RAZ; ++i)
        ok = ok && chtenie.prochitano(getpid()) == 12345u;
    const double proc_mks = sekundy(s) * 1e6 / RAZ;
    ::close(fd);
    const double v_sekundu = 1000.0 / double(SHAG_HODA.count());
    std::printf("one look: download %.1f us, upload %.1f us; at %.0f looks a second: %.4f %% and %.4f %% of one core\n",
                stat_mks, proc_mks, v_sekundu, stat_mks * v_sekundu / 1e4, proc_mks * v_sekundu / 1e4);
    ok = ok && papka_celikom(koren);
    fs::remove_all(koren);
    return ok ? 0 : 1;
}
