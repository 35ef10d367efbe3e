// Mirroring benchmark. Run it only inside scripts/v_seti.sh:
//   scripts/v_seti.sh build-x/bench/ekran/bench_ekran
// A 1080x2400 60 fps H.264 clip is made with ffmpeg, sent by the stand-in
// server over loopback, read, decoded, converted and installed as a QImage
// on the GUI thread, as in the program.

#include "kartinka.h"
#include "otchety.h"
#include "potok_ekrana.h"
#include "potok_obekta.h"
#include "translyaciya.h"
#include "zapusk_servera.h"

#include <QCoreApplication>
#include <QEventLoop>
#include <QImage>
#include <QTemporaryDir>

#include <sys/resource.h>
#include <sys/wait.h>
#include <spawn.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <fstream>
#include <map>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

extern char **environ;
using namespace vorelan;

namespace {

constexpr int SHIRINA = 1080, VYSOTA = 2400, FPS = 60, SEKUND = 4;

std::int64_t seychas_ns()
{
    timespec t;
    clock_gettime(CLOCK_MONOTONIC, &t);
    return std::int64_t(t.tv_sec) * 1000000000 + t.tv_nsec;
}

int zapustit(std::vector<std::string> argumenty, bool zhdat = true, pid_t *pid_out = nullptr)
{
    std::vector<char *> argv;
    for (auto &a : argumenty)
        argv.push_back(a.data());
    argv.push_back(nullptr);
    pid_t pid;
    if (posix_spawnp(&pid, argv[0], nullptr, nullptr, argv.data(), environ) != 0)
        return -1;
    if (pid_out)
        *pid_out = pid;
    if (!zhdat)
        return 0;
    int status = 0;
    waitpid(pid, &status, 0);
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

double mediana(std::vector<double> v)
{
    std::sort(v.begin(), v.end());
    return v.empty() ? 0 : v[v.size() / 2];
}

double procentil(std::vector<double> v, double p)
{
    std::sort(v.begin(), v.end());
    return v.empty() ? 0 : v[std::min(v.size() - 1, std::size_t(p * double(v.size())))];
}

struct Itog {
    std::vector<std::int64_t> ustanovleno; // monotonic ns per installed frame
    std::optional<std::string> oshibka;
};

// One run: the stand-in with these options, our reader until the stream ends.
Itog progon(const std::string &klip, std::vector<std::string> parametry)
{
    std::vector<std::string> komanda{"python3", PODSTAVNOY_SERVER, "--razmer",
                                     std::to_string(SHIRINA) + "x" + std::to_string(VYSOTA), "--klip", klip};
    komanda.insert(komanda.end(), parametry.begin(), parametry.end());
    pid_t server = 0;
    zapustit(komanda, false, &server);

    QObject priemnik;
    auto potok = std::make_shared<PotokObekta>(&priemnik);
    Itog itog;
    QImage kartinka; // what the item would hold
    QEventLoop cikl;
    auto o = std::make_shared<Otchety>();
    o->kadr = [potok, &itog, &kartinka](Kadr k) {
        auto h = std::make_shared<Kadr>(std::move(k));
        PotokObekta::v_potok_gui(potok, [h, &itog, &kartinka](QObject &) {
            kartinka = v_kartinku(std::move(*h));
            itog.ustanovleno.push_back(seychas_ns());
        });
    };

    auto t = std::make_shared<Translyaciya>();
    std::thread rabochiy([&, t, o] {
        std::optional<std::string> oshibka;
        auto v = podklyuchit_video(*t);
        if (!v) {
            oshibka = v.oshibka();
        } else {
            t->zapomnit_soket(v->get());
            auto a = podklyuchit_zvuk();
            if (!a) {
                oshibka = a.oshibka();
            } else {
                std::thread zvuk;
                t->zapomnit_soket(a->get());
                oshibka = chitat_video(v->get(), std::move(a).znachenie(), zvuk, t, o);
                t->prervat();
                if (zvuk.joinable())
                    zvuk.join();
            }
        }
        PotokObekta::v_potok_gui(potok, [oshibka, &itog, &cikl](QObject &) {
            itog.oshibka = oshibka;
            cikl.quit();
        });
    });
    cikl.exec();
    rabochiy.join();
    potok->otsoedinit();
    int status;
    waitpid(server, &status, 0);
    return itog;
}

} // namespace

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    QTemporaryDir papka;
    const std::string klip = papka.filePath("klip.h264").toStdString();
    std::printf("making a %dx%d %d fps H.264 clip of %d s with ffmpeg...\n", SHIRINA, VYSOTA, FPS, SEKUND);
    std::fflush(stdout);
    if (zapustit({"ffmpeg", "-v", "error", "-f", "lavfi", "-i",
                  "testsrc2=size=" + std::to_string(SHIRINA) + "x" + std::to_string(VYSOTA) +
                      ":rate=" + std::to_string(FPS),
                  "-t", std::to_string(SEKUND), "-c:v", "libx264", "-preset", "veryfast", "-tune",
                  "zerolatency", "-bf", "0", "-g", "120", "-b:v", "8M", "-pix_fmt", "yuv420p", "-f", "h264",
                  klip}) != 0) {
        std::fprintf(stderr, "ffmpeg could not make the clip\n");
        return 1;
    }
    const int kadrov = FPS * SEKUND;

    // 1. As fast as it goes.
    Itog bystro = progon(klip, {"--zakryt-v-konce"});
    if (bystro.ustanovleno.size() < 2) {
        std::fprintf(stderr, "no pictures: %s\n", bystro.oshibka ? bystro.oshibka->c_str() : "");
        return 1;
    }
    std::vector<double> intervaly;
    for (std::size_t i = 1; i < bystro.ustanovleno.size(); ++i)
        intervaly.push_back(double(bystro.ustanovleno[i] - bystro.ustanovleno[i - 1]) / 1e6);
    const double sekundy = double(bystro.ustanovleno.back() - bystro.ustanovleno.front()) / 1e9;
    const double fps = double(bystro.ustanovleno.size() - 1) / sekundy;
    const double cena = mediana(intervaly);

    // 2. The same decode and bilinear RGB24 conversion by the ffmpeg command, one thread.
    const std::int64_t nachalo = seychas_ns();
    const int kod = zapustit({"ffmpeg", "-v", "error", "-threads", "1", "-i", klip, "-filter_threads", "1",
                              "-sws_flags", "bilinear", "-vf", "format=rgb24", "-f", "null", "-"});
    const double ffmpeg_ms = double(seychas_ns() - nachalo) / 1e6 / kadrov;

    // 3. Paced at 60 fps: from a packet's header leaving the server to its picture installed.
    const std::string zhurnal = papka.filePath("zhurnal").toStdString();
    Itog taktovo = progon(klip, {"--fps", std::to_string(FPS), "--zhurnal", zhurnal, "--zakryt-v-konce"});
    std::map<int, std::int64_t> otpravleno;
    {
        std::ifstream f(zhurnal);
        int n;
        std::int64_t ns;
        while (f >> n >> ns)
            otpravleno[n] = ns;
    }
    std::vector<double> zaderzhki;
    for (std::size_t i = 0; i < taktovo.ustanovleno.size(); ++i)
        if (otpravleno.count(int(i)))
            zaderzhki.push_back(double(taktovo.ustanovleno[i] - otpravleno[int(i)]) / 1e6);

    rusage r{};
    getrusage(RUSAGE_SELF, &r);

    std::printf("frames installed (fast run): %zu of %d\n", bystro.ustanovleno.size(), kadrov);
    std::printf("frames per second: %.1f\n", fps);
    std::printf("per-frame cost, median: %.2f ms\n", cena);
    std::printf("ffmpeg command, 1 thread, decode + bilinear rgb24: %.2f ms per frame (exit %d)\n", ffmpeg_ms, kod);
    std::printf("ratio ours / ffmpeg: %.2f\n", cena / ffmpeg_ms);
    std::printf("latency header -> installed at %d fps: median %.2f ms, p99 %.2f ms (%zu frames)\n", FPS,
                mediana(zaderzhki), procentil(zaderzhki, 0.99), zaderzhki.size());
    std::printf("peak memory: %.1f MB\n", double(r.ru_maxrss) / 1024.0);
    return 0;
}
