// Mirroring benchmark. Run it only inside scripts/v_seti.sh:
//   scripts/v_seti.sh build-x/bench/ekran/bench_ekran
// A 1080x2400 60 fps H.264 clip is made with ffmpeg, sent by the stand-in
// server over loopback, read, decoded, converted and installed as a QImage
// on the GUI thread, as in the program. The figures are measured twice: with
// the picture only, and with the phone's sound playing into a PulseAudio null
// sink (a server the benchmark starts and ends itself) and a recording running.
// Then the road into a window: the screen item in a window drawn by Qt's
// software renderer, fed by its own reports, each frame timed from the
// phone's header to the window's frame on screen, in child processes that
// alternate with a reference that keeps Qt's own 5 ms wait before a repaint.

#include "ekran.h"
#include "kartinka.h"
#include "otchety.h"
#include "otrisovka.h"
#include "peredacha_kadra.h"
#include "potok_ekrana.h"
#include "potok_obekta.h"
#include "translyaciya.h"
#include "zapusk_servera.h"

#include <QCoreApplication>
#include <QEventLoop>
#include <QGuiApplication>
#include <QImage>
#include <QProcess>
#include <QQuickWindow>
#include <QSGRendererInterface>
#include <QTemporaryDir>

#include <csignal>
#include <cstdlib>
#include <sys/stat.h>

#include <sys/resource.h>
#include <sys/wait.h>
#include <spawn.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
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

constexpr int SHIRINA = 1080, VYSOTA = 2400, FPS = 60, SEKUND = 10, GOP = 120;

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
    std::vector<std::int64_t> dekodirovano; // monotonic ns per converted frame
    std::vector<std::int64_t> ustanovleno;  // monotonic ns per installed frame
    std::vector<std::int64_t> vzyato;       // when the GUI thread took each installed frame
    std::vector<int> nomera;                // which converted frame each one was
    std::uint64_t zameneno = 0;             // replaced while the GUI thread was busy
    std::optional<std::string> oshibka;
    std::vector<std::string> zvuk;          // sound notices
    std::string zapis;                      // what became of the recording, when one ran
    // Sound: arrival -> played, per packet (ms), and what was dropped (ms);
    // written on the playback thread, read after it ended.
    std::vector<double> zaderzhka_zvuka;
    // Reported on the reading thread and on the playback thread.
    std::shared_ptr<std::atomic<std::int64_t>> sbrosheno_mks = std::make_shared<std::atomic<std::int64_t>>(0);
};

// With a recording: it starts at this installed frame, from the slot, as the
// screen item's zapisat does.
constexpr std::size_t KADR_ZAPISI = 10;

constexpr int KRUGOV = 5;

// One run: the stand-in with these options, our reader until the stream ends.
// Frames reach the GUI thread as in the program, by way of PeredachaKadrov;
// `stoyat_ms` holds the GUI thread up that long at the first frame.
Itog progon(const std::string &klip, std::vector<std::string> parametry, const std::string &papka_zapisi = {},
            int stoyat_ms = 0)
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
    auto t = std::make_shared<Translyaciya>();
    // A frame's number by its buffer: a buffer is owned by one living frame
    // at a time, and the number is written before the frame is handed over.
    std::mutex m_nomerov;
    std::map<const void *, int> nomer_bufera;
    auto peredacha = PeredachaKadrov::sozdat(potok, [&, t](QObject &, Kadr &&k) {
        int nomer;
        {
            std::lock_guard l(m_nomerov);
            nomer = nomer_bufera[k.bufer.get()];
        }
        itog.vzyato.push_back(seychas_ns());
        kartinka = v_kartinku(std::move(k));
        itog.ustanovleno.push_back(seychas_ns());
        itog.nomera.push_back(nomer);
        if (stoyat_ms > 0 && itog.ustanovleno.size() == 1)
            std::this_thread::sleep_for(std::chrono::milliseconds(stoyat_ms));
        if (!papka_zapisi.empty() && itog.ustanovleno.size() == KADR_ZAPISI) {
            itog.zapis = t->s_zapisyu([&](SlotZapisi &slot) {
                              auto r = slot.nachat(papka_zapisi, "bench");
                              return r ? std::string(slot.zapisyvaet_zvuk() ? "picture and sound" : "picture only")
                                       : "not started: " + r.oshibka();
                          }).value_or("not started: the slot is unusable");
        }
    });
    // On the video thread; `dekodirovano` is read after that thread ended.
    o->kadr = [peredacha, &itog, &m_nomerov, &nomer_bufera](Kadr k) {
        {
            std::lock_guard l(m_nomerov);
            nomer_bufera[k.bufer.get()] = int(itog.dekodirovano.size());
        }
        itog.dekodirovano.push_back(seychas_ns());
        peredacha->peredat(std::move(k));
    };
    o->zvuk = [potok, &itog](std::string tekst) {
        PotokObekta::v_potok_gui(potok, [tekst, &itog](QObject &) { itog.zvuk.push_back(tekst); });
    };
    o->zapis_prervana = [potok, &itog](std::string tekst) {
        PotokObekta::v_potok_gui(potok, [tekst, &itog](QObject &) { itog.zapis = "cut short: " + tekst; });
    };
    o->zvuk_sygran = [&itog](std::int64_t mks) { itog.zaderzhka_zvuka.push_back(double(mks) / 1000); };
    o->zvuk_sbroshen = [s = itog.sbrosheno_mks](std::int64_t mks) { *s += mks; };

    std::thread rabochiy([&, t, o] {
        std::optional<std::string> oshibka;
        auto s = podklyuchit(*t);
        if (!s) {
            oshibka = s.oshibka();
        } else {
            oshibka = vesti_translyaciyu(std::move(s).znachenie(), t, o);
            std::optional<Gotovo> zapis;
            t->zavershit_zapis([&zapis](Gotovo g) { zapis = std::move(g); });
            t->dozhdatsya_zapisey();
            if (zapis && !*zapis)
                oshibka = "recording: " + zapis->oshibka();
        }
        PotokObekta::v_potok_gui(potok, [oshibka, &itog, &cikl](QObject &) {
            itog.oshibka = oshibka;
            cikl.quit();
        });
    });
    cikl.exec();
    rabochiy.join();
    potok->otsoedinit();
    itog.zameneno = peredacha->zameneno();
    int status;
    waitpid(server, &status, 0);
    return itog;
}

// The stand-in's journal: when it sent each media packet, by number.
std::map<int, std::int64_t> prochitat_zhurnal(const std::string &put)
{
    std::map<int, std::int64_t> otpravleno;
    std::ifstream f(put);
    int n;
    std::int64_t ns;
    while (f >> n >> ns)
        otpravleno[n] = ns;
    return otpravleno;
}

// ---- A frame's road to the window: the screen item in a window drawn by
// Qt's software renderer (as the program draws where OpenGL runs on the
// processor), on the offscreen platform, fed by the item's own reports.

std::int64_t cpu_potoka_ns()
{
    timespec t;
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &t);
    return std::int64_t(t.tv_sec) * 1000000000 + t.tv_nsec;
}

// Measures its paints: the frame painted, by its picture's buffer.
class IzmeryaemyyEkran : public Ekran {
public:
    std::function<void(const void *)> narisovan;
    void paint(QPainter *painter) override
    {
        Ekran::paint(painter);
        if (narisovan && kartinka())
            narisovan(kartinka()->constBits());
    }
};

constexpr int KADROV_V_OKNE = 300; // 5 s at 60 fps
constexpr int OKNO_SHIRINA = 500, OKNO_VYSOTA = 1040, EKRAN_SHIRINA = 450, EKRAN_VYSOTA = 1000;

// The paced run into the window, in a process of its own (Qt reads its
// update timing once per process). Prints one line: "okno" and the figures.
int okno_rezhim(int argc, char **argv)
{
    const std::string klip = argv[2], zhurnal = argv[3];
    risovat_bez_ozhidaniya();
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication app(argc, argv);
    QQuickWindow::setGraphicsApi(QSGRendererInterface::Software);
    QQuickWindow okno;
    okno.resize(OKNO_SHIRINA, OKNO_VYSOTA);
    IzmeryaemyyEkran e;
    e.setParentItem(okno.contentItem());
    e.setPosition(QPointF(25, 20));
    e.setSize(QSizeF(EKRAN_SHIRINA, EKRAN_VYSOTA));
    okno.show();
    for (int i = 0; i < 500 && !okno.isExposed(); ++i) {
        QCoreApplication::processEvents();
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }

    pid_t server = 0;
    zapustit({"python3", PODSTAVNOY_SERVER, "--razmer", std::to_string(SHIRINA) + "x" + std::to_string(VYSOTA),
              "--klip", klip, "--fps", std::to_string(FPS), "--zhurnal", zhurnal, "--zakryt-posle",
              std::to_string(KADROV_V_OKNE + 1), "--kodek-zvuka", "0"},
             false, &server);

    // Per frame number, monotonic ns: handed over by the video thread, the
    // window's synchronisation begun with it, painted, on screen.
    const std::size_t N = KADROV_V_OKNE + 10;
    std::vector<std::int64_t> peredan(N, 0), sinhronizirovan(N, 0), narisovan(N, 0), pokazan(N, 0);
    std::mutex m;
    std::map<const void *, int> nomer_bufera; // a buffer belongs to one living frame at a time
    int dekodirovano = 0, narisovano = 0, posledniy = -1;
    std::int64_t cpu_pervyy = 0, cpu_posledniy = 0;
    auto nomer = [&](const void *b) {
        std::lock_guard l(m);
        auto i = nomer_bufera.find(b);
        return i == nomer_bufera.end() || std::size_t(i->second) >= N ? -1 : i->second;
    };
    auto otmetit = [](std::vector<std::int64_t> &v, int n) {
        if (n >= 0 && !v[std::size_t(n)])
            v[std::size_t(n)] = seychas_ns();
    };
    // The item's own reports; the frame report is watched on its way.
    const std::shared_ptr<const Otchety> programma = e.otchety_translyacii();
    auto o = std::make_shared<Otchety>(*programma);
    o->kadr = [&, ustanovit = programma->kadr](Kadr k) {
        const std::int64_t cpu = cpu_potoka_ns();
        {
            std::lock_guard l(m);
            if (dekodirovano == 0)
                cpu_pervyy = cpu;
            cpu_posledniy = cpu;
            if (std::size_t(dekodirovano) < N) {
                nomer_bufera[k.bufer.get()] = dekodirovano;
                peredan[std::size_t(dekodirovano)] = seychas_ns();
            }
            ++dekodirovano;
        }
        ustanovit(std::move(k));
    };
    // The software renderer synchronises, paints and shows on the GUI thread.
    QObject::connect(&okno, &QQuickWindow::beforeSynchronizing, &okno, [&] {
        if (e.kartinka())
            otmetit(sinhronizirovan, nomer(e.kartinka()->constBits()));
    }, Qt::DirectConnection);
    e.narisovan = [&](const void *b) {
        const int n = nomer(b);
        if (n >= 0 && !narisovan[std::size_t(n)]) {
            otmetit(narisovan, n);
            ++narisovano;
        }
        posledniy = n;
    };
    QObject::connect(&okno, &QQuickWindow::frameSwapped, &okno, [&] { otmetit(pokazan, posledniy); },
                     Qt::DirectConnection);

    rusage gui_do{}, gui_posle{};
    getrusage(RUSAGE_THREAD, &gui_do);
    QEventLoop cikl;
    auto t = std::make_shared<Translyaciya>();
    std::optional<std::string> oshibka;
    std::thread rabochiy([&, t, o] {
        auto s = podklyuchit(*t);
        std::optional<std::string> osh = s ? vesti_translyaciyu(std::move(s).znachenie(), t, o) : s.oshibka();
        PotokObekta::v_potok_gui(e.potok(), [&, osh](QObject &) {
            oshibka = osh;
            cikl.quit();
        });
    });
    cikl.exec();
    rabochiy.join();
    getrusage(RUSAGE_THREAD, &gui_posle);
    int status;
    waitpid(server, &status, 0);

    const std::map<int, std::int64_t> otpravleno = prochitat_zhurnal(zhurnal);
    std::vector<double> vsego, do_peredachi, do_sinhronizacii, do_risovaniya, do_pokaza;
    auto ms = [](std::int64_t a, std::int64_t b) { return double(b - a) / 1e6; };
    for (int n = 0; n < KADROV_V_OKNE; ++n) {
        const std::size_t i = std::size_t(n);
        if (!otpravleno.count(n) || !peredan[i] || !sinhronizirovan[i] || !narisovan[i] || !pokazan[i])
            continue;
        vsego.push_back(ms(otpravleno.at(n), pokazan[i]));
        do_peredachi.push_back(ms(otpravleno.at(n), peredan[i]));
        do_sinhronizacii.push_back(ms(peredan[i], sinhronizirovan[i]));
        do_risovaniya.push_back(ms(sinhronizirovan[i], narisovan[i]));
        do_pokaza.push_back(ms(narisovan[i], pokazan[i]));
    }
    auto v_ms = [](const timeval &a, const timeval &b) {
        return double(b.tv_sec - a.tv_sec) * 1e3 + double(b.tv_usec - a.tv_usec) / 1e3;
    };
    const double gui_ms = v_ms(gui_do.ru_utime, gui_posle.ru_utime) + v_ms(gui_do.ru_stime, gui_posle.ru_stime);
    // The stand-in closes the stream after the last frame: that ends the run.
    (void)oshibka;
    std::printf("okno %.3f %.3f %.3f %.3f %.3f %.3f %.3f %.3f %d %d %zu\n", mediana(vsego),
                procentil(vsego, 0.99), mediana(do_peredachi), mediana(do_sinhronizacii), mediana(do_risovaniya),
                mediana(do_pokaza), dekodirovano > 1 ? double(cpu_posledniy - cpu_pervyy) / 1e6 / (dekodirovano - 1) : 0.0,
                narisovano ? gui_ms / narisovano : 0.0, dekodirovano, narisovano, vsego.size());
    return 0;
}

struct Cifry {
    std::size_t kadrov = 0, ustanovleno = 0, zameneno = 0, zameneno_taktovo = 0;
    double fps = 0, cena = 0, zaderzhka_med = 0, zaderzhka_99 = 0;
    std::size_t zaderzhek = 0;
    double klyuchevye_med = 0, drugie_99 = 0, drugie_max = 0;
    // The paced run's latency by stage, medians: header -> converted and
    // handed over, -> taken by the GUI thread, -> installed.
    double do_peredachi = 0, do_vzyatiya = 0, do_ustanovki = 0;
    double zvuk_med = 0, zvuk_99 = 0, zvuk_med_posle = 0, zvuk_99_posle = 0, zvuk_sbrosheno = 0;
    std::size_t zvuk_paketov = 0;
    std::string zvuk, zapis;
    bool ok = false;
};

std::string zvuk_tekst(const Itog &i)
{
    if (i.zvuk.empty())
        return "played";
    std::string t;
    for (const auto &z : i.zvuk)
        t += (t.empty() ? "" : "; ") + z;
    return t;
}

// The fast run and the paced run, with or without a recording.
Cifry izmerit(const std::string &klip, const std::string &papka, const std::string &papka_zapisi)
{
    Cifry c;
    // The sound comes at real time, as from a phone: sent as fast as it can
    // be, its decoding would take a core from the picture.
    Itog bystro = progon(klip, {"--zakryt-v-konce", "--zvuk-bez-konca", "--zvuk-vovremya"}, papka_zapisi);
    if (bystro.dekodirovano.size() < 2) {
        std::fprintf(stderr, "no pictures: %s\n", bystro.oshibka ? bystro.oshibka->c_str() : "");
        return c;
    }
    std::vector<double> intervaly;
    for (std::size_t i = 1; i < bystro.dekodirovano.size(); ++i)
        intervaly.push_back(double(bystro.dekodirovano[i] - bystro.dekodirovano[i - 1]) / 1e6);
    const double sekundy = double(bystro.dekodirovano.back() - bystro.dekodirovano.front()) / 1e9;
    c.kadrov = bystro.dekodirovano.size();
    c.ustanovleno = bystro.ustanovleno.size();
    c.zameneno = bystro.zameneno;
    c.fps = double(bystro.dekodirovano.size() - 1) / sekundy;
    c.cena = mediana(intervaly);

    const std::string zhurnal = papka + "/zhurnal" + (papka_zapisi.empty() ? "" : "-z");
    Itog taktovo = progon(klip, {"--fps", std::to_string(FPS), "--zhurnal", zhurnal, "--zakryt-v-konce",
                                 "--zvuk-bez-konca"}, papka_zapisi.empty() ? "" : papka_zapisi + "/2");
    const std::map<int, std::int64_t> otpravleno = prochitat_zhurnal(zhurnal);
    // Frames replaced before the GUI thread took them have no latency.
    std::vector<double> zaderzhki, peredachi, vzyatiya, ustanovki;
    std::vector<int> nomera_zaderzhek;
    for (std::size_t i = 0; i < taktovo.ustanovleno.size(); ++i)
        if (otpravleno.count(taktovo.nomera[i])) {
            const std::int64_t poslan = otpravleno.at(taktovo.nomera[i]);
            const std::int64_t peredan = taktovo.dekodirovano[std::size_t(taktovo.nomera[i])];
            zaderzhki.push_back(double(taktovo.ustanovleno[i] - poslan) / 1e6);
            peredachi.push_back(double(peredan - poslan) / 1e6);
            vzyatiya.push_back(double(taktovo.vzyato[i] - peredan) / 1e6);
            ustanovki.push_back(double(taktovo.ustanovleno[i] - taktovo.vzyato[i]) / 1e6);
            nomera_zaderzhek.push_back(taktovo.nomera[i]);
        }
    c.do_peredachi = mediana(peredachi);
    c.do_vzyatiya = mediana(vzyatiya);
    c.do_ustanovki = mediana(ustanovki);
    c.zameneno_taktovo = taktovo.zameneno;
    c.zaderzhka_med = mediana(zaderzhki);
    c.zaderzhka_99 = procentil(zaderzhki, 0.99);
    c.zaderzhek = zaderzhki.size();
    // Where the tail is: the clip has a key frame every GOP frames.
    std::vector<double> klyuchevye, drugie;
    for (std::size_t i = 0; i < zaderzhki.size(); ++i)
        (nomera_zaderzhek[i] % GOP == 0 ? klyuchevye : drugie).push_back(zaderzhki[i]);
    c.klyuchevye_med = mediana(klyuchevye);
    c.drugie_99 = procentil(drugie, 0.99);
    c.drugie_max = drugie.empty() ? 0 : *std::max_element(drugie.begin(), drugie.end());
    c.zvuk_med = mediana(taktovo.zaderzhka_zvuka);
    c.zvuk_99 = procentil(taktovo.zaderzhka_zvuka, 0.99);
    c.zvuk_paketov = taktovo.zaderzhka_zvuka.size();
    c.zvuk_sbrosheno = double(taktovo.sbrosheno_mks->load()) / 1000;
    if (taktovo.zaderzhka_zvuka.size() > 100) {
        // Without the first second, to show the steady state.
        std::vector<double> posle(taktovo.zaderzhka_zvuka.begin() + 50, taktovo.zaderzhka_zvuka.end());
        c.zvuk_med_posle = mediana(posle);
        c.zvuk_99_posle = procentil(posle, 0.99);
    }
    c.zvuk = "fast run: " + zvuk_tekst(bystro) + "; paced run: " + zvuk_tekst(taktovo);
    if (!papka_zapisi.empty())
        c.zapis = "fast run: " + (bystro.zapis.empty() ? std::string("none") : bystro.zapis) +
                  (bystro.oshibka && bystro.oshibka->rfind("recording", 0) == 0 ? " (" + *bystro.oshibka + ")" : "") +
                  "; paced run: " + (taktovo.zapis.empty() ? std::string("none") : taktovo.zapis);
    c.ok = true;
    return c;
}

// A PulseAudio server with a null sink, for the sound to play into; ended by its process id.
// With rewinds on, an idle null sink sleeps in 2 s blocks and a new stream
// waits up to that long before its sound is first taken (a bare FFmpeg pulse
// writer shows the same); a sound card's sink starts it at once, as the null
// sink does without rewinds.
pid_t zapustit_pulse(const std::string &papka)
{
    const std::string run = papka + "/pulse", sokt = run + "/native";
    ::mkdir(run.c_str(), 0700);
    ::mkdir((run + "/home").c_str(), 0700);
    setenv("XDG_RUNTIME_DIR", run.c_str(), 1);
    setenv("PULSE_RUNTIME_PATH", run.c_str(), 1);
    pid_t pid = 0;
    if (zapustit({"pulseaudio", "-n", "--daemonize=no", "--exit-idle-time=-1", "--use-pid-file=no",
                  "--disable-shm=yes", "--log-level=error", "-L", "module-null-sink sink_name=null rate=48000 channels=2 norewinds=1",
                  "-L", "module-native-protocol-unix auth-anonymous=1 socket=" + sokt},
                 false, &pid) != 0)
        return 0;
    setenv("PULSE_SERVER", ("unix:" + sokt).c_str(), 1);
    for (int i = 0; i < 100; ++i) {
        if (zapustit({"sh", "-c", "pactl info >/dev/null 2>&1"}) == 0)
            return pid;
        usleep(100000);
    }
    kill(pid, SIGTERM);
    waitpid(pid, nullptr, 0);
    return 0;
}

// The process's peak resident memory since the last reset, in MB.
double pik_pamyati_mb()
{
    std::ifstream f("/proc/self/status");
    std::string slovo;
    while (f >> slovo)
        if (slovo == "VmHWM:") {
            double kb = 0;
            f >> kb;
            return kb / 1024.0;
        }
    return 0;
}

void sbrosit_pik_pamyati()
{
    std::ofstream("/proc/self/clear_refs") << "5";
}

} // namespace

// One window run in a child process; its figures, or nothing when it failed.
struct Okno {
    double vsego = 0, vsego_99 = 0, do_peredachi = 0, do_sinhronizacii = 0, do_risovaniya = 0, do_pokaza = 0;
    double cpu_video = 0, cpu_gui = 0;
    int dekodirovano = 0, narisovano = 0, izmereno = 0;
};
std::optional<Okno> okno_v_processe(const std::string &klip, const std::string &zhurnal, bool kak_v_qt)
{
    QProcess p;
    QProcessEnvironment sreda = QProcessEnvironment::systemEnvironment();
    // Qt's own 5 ms before an update request, for the reference.
    if (kak_v_qt)
        sreda.insert("QT_QPA_UPDATE_IDLE_TIME", "5");
    p.setProcessEnvironment(sreda);
    p.setProcessChannelMode(QProcess::ForwardedErrorChannel);
    p.start(QCoreApplication::applicationFilePath(),
            {"--okno", QString::fromStdString(klip), QString::fromStdString(zhurnal)});
    if (!p.waitForFinished(120000))
        return std::nullopt;
    for (const QByteArray &stroka : p.readAllStandardOutput().split('\n')) {
        Okno o;
        if (std::sscanf(stroka.constData(), "okno %lf %lf %lf %lf %lf %lf %lf %lf %d %d %d", &o.vsego, &o.vsego_99,
                        &o.do_peredachi, &o.do_sinhronizacii, &o.do_risovaniya, &o.do_pokaza, &o.cpu_video,
                        &o.cpu_gui, &o.dekodirovano, &o.narisovano, &o.izmereno) == 11 &&
            o.izmereno > KADROV_V_OKNE / 2)
            return o;
    }
    return std::nullopt;
}

int main(int argc, char **argv)
{
    if (argc == 4 && std::string(argv[1]) == "--okno")
        return okno_rezhim(argc, argv);
    QCoreApplication app(argc, argv);
    QTemporaryDir papka;
    const std::string klip = papka.filePath("klip.h264").toStdString();
    std::printf("making a %dx%d %d fps H.264 clip of %d s with ffmpeg...\n", SHIRINA, VYSOTA, FPS, SEKUND);
    std::fflush(stdout);
    if (zapustit({"ffmpeg", "-v", "error", "-f", "lavfi", "-i",
                  "testsrc2=size=" + std::to_string(SHIRINA) + "x" + std::to_string(VYSOTA) +
                      ":rate=" + std::to_string(FPS),
                  "-t", std::to_string(SEKUND), "-c:v", "libx264", "-preset", "veryfast", "-tune",
                  "zerolatency", "-bf", "0", "-g", std::to_string(GOP), "-sc_threshold", "0", "-b:v", "8M", "-pix_fmt", "yuv420p", "-f", "h264",
                  klip}) != 0) {
        std::fprintf(stderr, "ffmpeg could not make the clip\n");
        return 1;
    }
    const int kadrov = FPS * SEKUND;
    const std::string p = papka.path().toStdString();
    {
        std::ofstream f(p + "/client.conf");
        f << "autospawn = no\n";
    }
    setenv("PULSE_CLIENTCONFIG", (p + "/client.conf").c_str(), 1);

    // 1. Picture only: no sound server to play into, no recording.
    setenv("PULSE_SERVER", "unix:/nonexistent/pulse/native", 1);
    Cifry bez = izmerit(klip, p, "");

    // 2. The same with the sound playing into a null sink and a recording running.
    ::mkdir((p + "/zapis").c_str(), 0700);
    ::mkdir((p + "/zapis/2").c_str(), 0700);
    const pid_t pulse = zapustit_pulse(p);
    Cifry so = pulse ? izmerit(klip, p, p + "/zapis") : Cifry{};
    if (pulse) {
        kill(pulse, SIGTERM);
        waitpid(pulse, nullptr, 0);
    }

    // 3. Ours (picture only, fast) against the same decode and bilinear
    // conversion to 32-bit pixels (bgra in memory) by the ffmpeg command, one thread, in alternating rounds.
    setenv("PULSE_SERVER", "unix:/nonexistent/pulse/native", 1);
    std::vector<double> nashi, ffmpeg, otnosheniya;
    int kod = 0;
    for (int krug = 0; krug < KRUGOV; ++krug) {
        Itog i = progon(klip, {"--zakryt-v-konce"});
        if (i.dekodirovano.size() < 2)
            break;
        const double nash = double(i.dekodirovano.back() - i.dekodirovano.front()) / 1e6 / double(i.dekodirovano.size() - 1);
        const std::int64_t nachalo = seychas_ns();
        kod |= zapustit({"ffmpeg", "-v", "error", "-threads", "1", "-i", klip, "-filter_threads", "1",
                         "-sws_flags", "bilinear", "-vf", "format=bgra", "-f", "null", "-"});
        const double ff = double(seychas_ns() - nachalo) / 1e6 / kadrov;
        nashi.push_back(nash);
        ffmpeg.push_back(ff);
        otnosheniya.push_back(nash / ff);
        std::printf("round %d: ours %.2f ms per frame (%zu frames), ffmpeg %.2f ms per frame, ratio %.2f\n",
                    krug + 1, nash, i.dekodirovano.size(), ff, nash / ff);
        std::fflush(stdout);
    }
    const double ffmpeg_ms = mediana(ffmpeg);

    rusage r{};
    getrusage(RUSAGE_SELF, &r);

    // 5. Into the window, paced: ours against Qt's own 5 ms wait before a
    // repaint, in alternating rounds.
    std::vector<Okno> okna_nashi, okna_qt;
    std::vector<double> otnosheniya_okna;
    for (int krug = 0; krug < KRUGOV; ++krug) {
        const std::string zh = p + "/zhurnal-okno";
        const auto qt = okno_v_processe(klip, zh + "-qt", true);
        const auto nash = okno_v_processe(klip, zh, false);
        if (!qt || !nash) {
            std::printf("window round %d: a run failed\n", krug + 1);
            continue;
        }
        okna_qt.push_back(*qt);
        okna_nashi.push_back(*nash);
        otnosheniya_okna.push_back(nash->vsego / qt->vsego);
        std::printf("window round %d: header -> on screen, median: ours %.2f ms (p99 %.2f), with Qt's 5 ms wait "
                    "%.2f ms (p99 %.2f); ratio %.2f\n",
                    krug + 1, nash->vsego, nash->vsego_99, qt->vsego, qt->vsego_99, nash->vsego / qt->vsego);
        std::fflush(stdout);
    }

    // 4. Peak memory while the GUI thread stands still for a while at the
    // first frame and the phone keeps sending as fast as it can.
    struct Stoyanka {
        int ms;
        double do_mb, pik_mb;
        std::size_t zameneno, ustanovleno;
    };
    std::vector<Stoyanka> stoyanki;
    for (int ms : {0, 1000, 4000}) {
        sbrosit_pik_pamyati();
        const double do_mb = pik_pamyati_mb();
        Itog i = progon(klip, {"--zakryt-v-konce"}, {}, ms);
        stoyanki.push_back({ms, do_mb, pik_pamyati_mb(), std::size_t(i.zameneno), i.ustanovleno.size()});
    }


    if (!bez.ok) {
        std::fprintf(stderr, "the picture-only run failed\n");
        return 1;
    }
    std::printf("%-52s %14s %22s\n", "", "picture only", "+ sound + recording");
    auto stroka = [&](const char *chto, double a, double b, const char *ed) {
        if (so.ok)
            std::printf("%-52s %11.2f %-3s %18.2f %-3s (%+.1f%%)\n", chto, a, ed, b, ed, a != 0 ? (b - a) / a * 100 : 0.0);
        else
            std::printf("%-52s %11.2f %-3s %22s\n", chto, a, ed, "n/a");
    };
    std::printf("frames converted (fast run): %zu / %zu of %d; installed %zu / %zu, replaced while waiting %zu / %zu\n",
                bez.kadrov, so.kadrov, kadrov, bez.ustanovleno, so.ustanovleno, bez.zameneno, so.zameneno);
    std::printf("replaced while waiting (paced run): %zu / %zu\n", bez.zameneno_taktovo, so.zameneno_taktovo);
    stroka("frames per second", bez.fps, so.fps, "");
    stroka("per-frame cost, median", bez.cena, so.cena, "ms");
    stroka("latency header -> installed at 60 fps, median", bez.zaderzhka_med, so.zaderzhka_med, "ms");
    stroka("latency header -> installed at 60 fps, p99", bez.zaderzhka_99, so.zaderzhka_99, "ms");
    stroka("  header -> converted, handed over, median", bez.do_peredachi, so.do_peredachi, "ms");
    stroka("  handed over -> taken by the GUI thread, median", bez.do_vzyatiya, so.do_vzyatiya, "ms");
    stroka("  taken -> installed, median", bez.do_ustanovki, so.do_ustanovki, "ms");
    stroka("latency / per-frame cost, median", bez.cena > 0 ? bez.zaderzhka_med / bez.cena : 0,
           so.cena > 0 ? so.zaderzhka_med / so.cena : 0, "x");
    stroka("  key frames only, median", bez.klyuchevye_med, so.klyuchevye_med, "ms");
    stroka("  other frames, p99", bez.drugie_99, so.drugie_99, "ms");
    stroka("  other frames, max", bez.drugie_max, so.drugie_max, "ms");
    std::printf("ffmpeg command, 1 thread, decode + bilinear bgra: median %.2f ms per frame (exit %d)\n", ffmpeg_ms, kod);
    if (!otnosheniya.empty())
        std::printf("ratio ours / ffmpeg over %zu interleaved rounds: median %.2f, spread %.2f .. %.2f "
                    "(ours %.2f .. %.2f ms, ffmpeg %.2f .. %.2f ms per frame)\n",
                    otnosheniya.size(), mediana(otnosheniya), procentil(otnosheniya, 0), procentil(otnosheniya, 1),
                    procentil(nashi, 0), procentil(nashi, 1), procentil(ffmpeg, 0), procentil(ffmpeg, 1));
    if (so.ok)
        std::printf("sound, arrival -> played (paced run, %zu packets): median %.1f ms, p99 %.1f ms; "
                    "after the first second: median %.1f ms, p99 %.1f ms; dropped %.0f ms\n",
                    so.zvuk_paketov, so.zvuk_med, so.zvuk_99, so.zvuk_med_posle, so.zvuk_99_posle, so.zvuk_sbrosheno);
    std::printf("sound, picture only: %s\n", bez.zvuk.c_str());
    std::printf("sound, with recording: %s\n", so.ok ? so.zvuk.c_str() : "no PulseAudio server could be started");
    std::printf("recording: %s\n", so.ok ? so.zapis.c_str() : "not run");
    std::printf("peak memory (whole process, sets 1 to 3): %.1f MB\n", double(r.ru_maxrss) / 1024.0);
    for (const auto &st : stoyanki)
        std::printf("GUI thread held up %d ms at the first frame (fast run): peak %.1f MB, %.1f MB before the run; "
                    "%zu frames replaced, %zu installed\n",
                    st.ms, st.pik_mb, st.do_mb, st.zameneno, st.ustanovleno);
    if (!okna_nashi.empty()) {
        auto med = [](const std::vector<Okno> &v, double Okno::*pole) {
            std::vector<double> x;
            for (const Okno &o : v)
                x.push_back(o.*pole);
            return mediana(x);
        };
        auto naibolshee = [](const std::vector<Okno> &v, double Okno::*pole) {
            double m = 0;
            for (const Okno &o : v)
                m = std::max(m, o.*pole);
            return m;
        };
        const double cena = med(okna_nashi, &Okno::cpu_video) + med(okna_nashi, &Okno::cpu_gui);
        std::printf("\ninto a %dx%d window, the item %dx%d, Qt's software renderer, offscreen, %d frames at %d fps, "
                    "medians of %zu runs (ours / with Qt's 5 ms wait):\n",
                    OKNO_SHIRINA, OKNO_VYSOTA, EKRAN_SHIRINA, EKRAN_VYSOTA, KADROV_V_OKNE, FPS, okna_nashi.size());
        std::printf("  header -> on screen, median                 %6.2f / %6.2f ms\n", med(okna_nashi, &Okno::vsego),
                    med(okna_qt, &Okno::vsego));
        std::printf("  header -> on screen, p99 (worst run)        %6.2f / %6.2f ms (target <= 16)\n",
                    naibolshee(okna_nashi, &Okno::vsego_99), naibolshee(okna_qt, &Okno::vsego_99));
        std::printf("    header -> converted, handed over          %6.2f / %6.2f ms\n",
                    med(okna_nashi, &Okno::do_peredachi), med(okna_qt, &Okno::do_peredachi));
        std::printf("    handed over -> the window synchronises it %6.2f / %6.2f ms\n",
                    med(okna_nashi, &Okno::do_sinhronizacii), med(okna_qt, &Okno::do_sinhronizacii));
        std::printf("    synchronising -> painted                  %6.2f / %6.2f ms\n",
                    med(okna_nashi, &Okno::do_risovaniya), med(okna_qt, &Okno::do_risovaniya));
        std::printf("    painted -> on screen                      %6.2f / %6.2f ms\n",
                    med(okna_nashi, &Okno::do_pokaza), med(okna_qt, &Okno::do_pokaza));
        std::printf("  frame's own work: video thread %.2f ms + GUI thread %.2f ms = %.2f ms of CPU\n",
                    med(okna_nashi, &Okno::cpu_video), med(okna_nashi, &Okno::cpu_gui), cena);
        std::printf("  latency / the frame's own work, median: %.2f (target <= 1.1); / the fast run's per-frame "
                    "cost (%.2f ms): %.2f\n",
                    med(okna_nashi, &Okno::vsego) / cena, bez.cena, med(okna_nashi, &Okno::vsego) / bez.cena);
        std::printf("  ours / with Qt's wait over %zu interleaved rounds: median %.2f, spread %.2f .. %.2f\n",
                    otnosheniya_okna.size(), mediana(otnosheniya_okna), procentil(otnosheniya_okna, 0),
                    procentil(otnosheniya_okna, 1));
    }
    return 0;
}
