// Window benchmark. Run it only inside scripts/v_seti.sh:
//   scripts/v_seti.sh build/bench/okno/bench_okno
// The real program (its start-up, run in a child of this executable) opens
// its window on an Xvfb server of its own, whose OpenGL is Mesa's software
// GL (the program then draws with Qt's software renderer; run with
// QSG_RHI_BACKEND=opengl to measure OpenGL instead), with the scripted adb as a Wi-Fi phone and a PulseAudio null sink for the
// sound. Measured from /proc:
//   1. at rest on each page: CPU (percent of one core over 10 s) and the
//      frames the window draws per second;
//   2. mirroring 864x1920 30 fps clips (a still screen, a moving picture)
//      from the stand-in phone: CPU in
//      total and per thread, in alternating rounds with the same clip
//      decoded and converted to the program's 32-bit pixels (bgra) by the
//      ffmpeg command on one thread,
//      and the ratio of our threads (all but Mesa's) to that floor, the
//      whole program's points above it, the sound's delay and the memory.
// With "--dolgo [minutes]" only a long broadcast (10 minutes unless told)
// of the moving clip with its sound and a recording: every minute the
// sound's delay, the memory and the frames sent but not shown.

#include "ekran.h"
#include "obshchee_translyacii.h"
#include "podstavnoy_adb.h"
#include "tst_zvuk_pulse.h"
#include "zapusk.h"
#include "zond.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QGuiApplication>
#include <QProcess>
#include <QQuickItem>
#include <QQuickWindow>
#include <QSGRendererInterface>
#include <QSocketNotifier>
#include <QTemporaryDir>
#include <QTimer>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <dirent.h>
#include <fcntl.h>
#include <fstream>
#include <map>
#include <mutex>
#include <signal.h>
#include <spawn.h>
#include <sstream>
#include <string>
#include <sys/resource.h>
#include <sys/wait.h>
#include <thread>
#include <utility>
#include <unistd.h>
#include <vector>

// The parent fills this with setenv (DISPLAY, HOME and the rest), and both posix_spawnp calls
// below hand it on, so ffmpeg and Xvfb see those changes.
extern char **environ;

namespace {

// SEKUND_KLIPA also fixes the divisor of the ffmpeg cost: 10 s at 30 fps are the 300 frames that
// translyaciya divides its CPU time by. A clip of another length needs this constant changed with
// it.
constexpr int SHIRINA = 864, VYSOTA = 1920, FPS = 30, SEKUND_KLIPA = 10;
// Ticks of /proc limit the precision: at 100 ticks a second a 10 s interval has 1000, so one tick
// is 0.1 % of a core. Shorter intervals would blur the 1 % target at rest.
constexpr int POKOY_S = 10, KRUG_S = 10, KRUGOV = 3;

// ---- The child: the program itself, with a hook that picks the page,
// starts the broadcast when asked, and counts the frames the window draws.

std::atomic<long> kadrov{0};

// What the child measures of the broadcast, reported on each question.
struct Izmereniya {
    std::mutex m;
    std::vector<double> zvuk_ms; // sound, arrival -> played, since the last question
    double sbrosheno_ms = 0;     // sound dropped since the last question
    long pokazano = 0;           // pictures shown: frames whose picture differs from the last one's
    qint64 klyuch = 0;
};
Izmereniya izmereniya;

// Depth first, the first match wins. `element` must not be null. A null result means the page
// holding it has not been built yet, and the caller tries again at its next tick.
vorelan::Ekran *najti_ekran(QQuickItem *element)
{
    if (auto *e = qobject_cast<vorelan::Ekran *>(element))
        return e;
    for (QQuickItem *rebenok : element->childItems())
        if (auto *e = najti_ekran(rebenok))
            return e;
    return nullptr;
}

QQuickItem *najti_panel(QQuickItem *element)
{
    if (element->objectName() == QLatin1String("panel"))
        return element;
    for (QQuickItem *rebenok : element->childItems())
        if (auto *p = najti_panel(rebenok))
            return p;
    return nullptr;
}

// Once ready prints "gotovo"; then answers each line on stdin with the
// number of frames drawn so far, and the size the screen item asks
// pictures in and the size of the one it holds.
void otvechat(QQuickWindow *okno)
{
    QObject::connect(okno, &QQuickWindow::frameSwapped, okno, [okno] {
        ++kadrov;
        const vorelan::Ekran *e = najti_ekran(okno->contentItem());
        if (e && e->kartinka() && e->kartinka()->cacheKey() != izmereniya.klyuch) {
            izmereniya.klyuch = e->kartinka()->cacheKey();
            std::lock_guard l(izmereniya.m);
            ++izmereniya.pokazano;
        }
    }, Qt::DirectConnection);
    auto *zapros = new QSocketNotifier(STDIN_FILENO, QSocketNotifier::Read, okno);
    QObject::connect(zapros, &QSocketNotifier::activated, zapros, [zapros, okno] {
        char bufer[256];
        if (::read(STDIN_FILENO, bufer, sizeof bufer) <= 0) {
            zapros->setEnabled(false);
            return;
        }
        const vorelan::Ekran *e = najti_ekran(okno->contentItem());
        const vorelan::RazmerKadra pokaz = e ? e->razmer_pokaza() : vorelan::RazmerKadra{};
        const QSize kartinka = e && e->kartinka() ? e->kartinka()->size() : QSize();
        std::vector<double> zvuk;
        double sbrosheno = 0;
        long pokazano = 0;
        {
            std::lock_guard l(izmereniya.m);
            zvuk.swap(izmereniya.zvuk_ms);
            sbrosheno = std::exchange(izmereniya.sbrosheno_ms, 0);
            pokazano = izmereniya.pokazano;
        }
        std::sort(zvuk.begin(), zvuk.end());
        std::printf("kadrov %ld pokazano %ld pokaz %dx%d kartinka %dx%d zvuk %.2f %zu %.1f zapis %d\n",
                    kadrov.load(), pokazano, pokaz.shirina, pokaz.vysota, kartinka.width(), kartinka.height(),
                    zvuk.empty() ? 0.0 : zvuk[zvuk.size() / 2], zvuk.size(), sbrosheno,
                    e && e->zapisyvaet() ? 1 : 0);
        std::fflush(stdout);
    });
    std::printf("gotovo %s\n",
                okno->rendererInterface()->graphicsApi() == QSGRendererInterface::Software ? "Qt's software renderer"
                                                                                            : "OpenGL");
    std::fflush(stdout);
}

void po_zapusku()
{
    const char *rol = std::getenv("VORELAN_OKNO");
    if (rol == nullptr)
        return;
    const int razdel = std::atoi(rol);
    const bool translyaciya = std::getenv("VORELAN_OKNO_TRANSLYACIYA") != nullptr;
    const bool zapis = std::getenv("VORELAN_OKNO_ZAPIS") != nullptr;
    auto *taymer = new QTimer(QCoreApplication::instance());
    QObject::connect(taymer, &QTimer::timeout, taymer, [taymer, razdel, translyaciya, zapis] {
        for (QWindow *w : QGuiApplication::topLevelWindows()) {
            auto *okno = qobject_cast<QQuickWindow *>(w);
            if (!okno || !okno->isExposed())
                continue;
            auto *panel = najti_panel(okno->contentItem());
            auto *telefon = okno->property("tekushchiyTelefon").value<QObject *>();
            if (!panel || !telefon || telefon->property("zanyat").toBool())
                return;
            if (panel->property("tekushchiy").toInt() != razdel)
                panel->setProperty("tekushchiy", razdel);
            if (translyaciya) {
                auto *e = najti_ekran(okno->contentItem());
                if (!e)
                    return;
                if (!e->est_translyaciya()) {
                    e->pri_zvuke(
                        [](std::int64_t mks) {
                            std::lock_guard l(izmereniya.m);
                            izmereniya.zvuk_ms.push_back(double(mks) / 1000);
                        },
                        [](std::int64_t mks) {
                            std::lock_guard l(izmereniya.m);
                            izmereniya.sbrosheno_ms += double(mks) / 1000;
                        });
                    e->nachat();
                    return;
                }
                if (!e->kartinka())
                    return;
                if (zapis && !e->zapisyvaet()) {
                    e->zapisat();
                    if (!e->zapisyvaet())
                        return;
                }
            }
            taymer->stop();
            otvechat(okno);
            return;
        }
    });
    taymer->start(100);
}

} // namespace
// Registered before main runs, this puts the hook into the application that vorelan::zapusk
// creates, with no change to the program's own start-up.
Q_COREAPP_STARTUP_FUNCTION(po_zapusku)

namespace {

// ---- The parent: the measurements.

int zapustit(std::vector<std::string> argumenty, rusage *r = nullptr)
{
    std::vector<char *> argv;
    // argv wants writable characters, so it points into the by-value `argumenty`, which must not
    // change until the spawn is done.
    for (auto &a : argumenty)
        argv.push_back(a.data());
    argv.push_back(nullptr);
    pid_t pid;
    if (posix_spawnp(&pid, argv[0], nullptr, nullptr, argv.data(), environ) != 0)
        return -1;
    int status = 0;
    rusage ru{};
    // wait4 gives the usage of this one child. RUSAGE_CHILDREN would add up every child waited for
    // so far, earlier ffmpeg runs and program runs included.
    wait4(pid, &status, 0, &ru);
    if (r)
        *r = ru;
    // A child ended by a signal gives -1, like one that could not be started, so callers need only
    // compare with 0.
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

// With an even count this is the upper of the two middle values; KRUGOV is 3, so here it is the
// true middle, v[1].
double mediana(std::vector<double> v)
{
    std::sort(v.begin(), v.end());
    return v.empty() ? 0 : v[v.size() / 2];
}

// utime + stime of a /proc stat line, and the name between the parentheses.
bool prochitat_stat(const std::string &put, std::string &imya, long long &tiki)
{
    std::ifstream f(put);
    std::string stroka;
    if (!std::getline(f, stroka))
        return false;
    // A thread's name may itself hold spaces or parentheses. Taking the first '(' and the last ')'
    // keeps the field numbers after it right, which splitting the whole line at spaces would not.
    const auto l = stroka.find('('), r = stroka.rfind(')');
    if (l == std::string::npos || r == std::string::npos)
        return false;
    imya = stroka.substr(l + 1, r - l - 1);
    std::istringstream ostatok(stroka.substr(r + 2));
    std::string pole;
    // Fields from the 3rd on: state is the 3rd, utime the 14th, stime the 15th.
    long long utime = 0, stime = 0;
    // The number is tested before the read, so nothing after field 15 is parsed. The text begins
    // just past ") ", which makes the first word the state, number 3.
    for (int nomer = 3; nomer <= 15 && ostatok >> pole; ++nomer) {
        if (nomer == 14)
            utime = std::atoll(pole.c_str());
        if (nomer == 15)
            stime = std::atoll(pole.c_str());
    }
    tiki = utime + stime;
    return true;
}

// `vsego` covers the whole process, threads that have ended included, while `potoki` holds only
// those alive at the moment of the snapshot. The groups can therefore add up to less than the
// total.
struct Snimok {
    long long vsego = 0;
    std::map<int, std::pair<std::string, long long>> potoki; // tid -> (name, ticks)
};

Snimok snyat(pid_t pid)
{
    Snimok s;
    std::string imya;
    prochitat_stat("/proc/" + std::to_string(pid) + "/stat", imya, s.vsego);
    const std::string papka = "/proc/" + std::to_string(pid) + "/task";
    if (DIR *d = ::opendir(papka.c_str())) {
        while (dirent *z = ::readdir(d)) {
            if (z->d_name[0] == '.')
                continue;
            long long t = 0;
            // A thread can end between the listing and this read; its file is then gone and it is
            // left out.
            if (prochitat_stat(papka + "/" + z->d_name + "/stat", imya, t))
                s.potoki[std::atoi(z->d_name)] = {imya, t};
        }
        ::closedir(d);
    }
    return s;
}

// The thread groups a reader of the figures cares about.
std::string gruppa(pid_t pid, int tid, const std::string &imya)
{
    // Must come before the name tests: the main thread carries the executable's name, bench_okno,
    // and threads that never set a name inherit it. Only the tid tells them apart.
    if (tid == pid)
        return "GUI thread";
    // The kernel keeps 15 characters of a thread name, and this one has exactly 15. A longer name
    // would have to be compared in its cut form.
    if (imya == "QSGRenderThread")
        return "Qt render thread";
    if (imya.rfind("llvmpipe", 0) == 0)
        return "Mesa llvmpipe";
    if (imya == "bench_okno")
        return "unnamed (reading, decoding, sound)";
    return imya;
}

class Programma {
public:
    bool zapustit(int razdel, bool translyaciya, bool zapis = false)
    {
        QProcessEnvironment sreda = QProcessEnvironment::systemEnvironment();
        sreda.insert("VORELAN_OKNO", QString::number(razdel));
        if (translyaciya)
            sreda.insert("VORELAN_OKNO_TRANSLYACIYA", "1");
        if (zapis)
            sreda.insert("VORELAN_OKNO_ZAPIS", "1");
        sreda.insert("QT_QPA_PLATFORM", "xcb");
        p_.setProcessEnvironment(sreda);
        p_.setProcessChannelMode(QProcess::ForwardedErrorChannel);
        p_.start(QCoreApplication::applicationFilePath(), {});
        if (!p_.waitForStarted(10000))
            return false;
        const QByteArray s = stroka(120000);
        otrisovka_ = s.mid(7).toStdString();
        return s.startsWith("gotovo ");
    }
    // What draws the window, as the program chose.
    const std::string &otrisovka() const { return otrisovka_; }
    // The child's answer: frames the window drew, pictures shown, the size
    // pictures are asked in and of the one shown, the sound's median delay
    // (arrival -> played) and packets since the last question, the sound
    // dropped since then, whether a recording runs.
    struct Otvet {
        long kadrov = -1, pokazano = 0, zvukov = 0;
        char pokaz[32] = {}, kartinka[32] = {};
        double zvuk_ms = 0, sbrosheno_ms = 0;
        int zapis = 0;
    };
    Otvet sprosit()
    {
        p_.write("?\n");
        const QByteArray s = stroka(10000);
        Otvet o;
        if (std::sscanf(s.constData(), "kadrov %ld pokazano %ld pokaz %31s kartinka %31s zvuk %lf %ld %lf zapis %d",
                        &o.kadrov, &o.pokazano, o.pokaz, o.kartinka, &o.zvuk_ms, &o.zvukov, &o.sbrosheno_ms,
                        &o.zapis) != 8)
            o.kadrov = -1;
        return o;
    }
    long kadry() { return sprosit().kadrov; }
    pid_t pid() const { return static_cast<pid_t>(p_.processId()); }
    ~Programma()
    {
        if (p_.state() == QProcess::NotRunning)
            return;
        ::kill(pid(), SIGTERM);
        if (!p_.waitForFinished(20000)) {
            ::kill(pid(), SIGKILL);
            p_.waitForFinished(5000);
        }
    }

private:
    QByteArray stroka(int ms)
    {
        // `ms` limits each wait for more data, not the whole call: output that arrives in pieces
        // without a newline starts the wait afresh.
        while (!p_.canReadLine() && p_.waitForReadyRead(ms)) {
        }
        return p_.readLine().trimmed();
    }
    QProcess p_;
    std::string otrisovka_;
};

// A process's resident memory now and at its peak, in MB, from /proc.
struct Pamyat {
    double seychas = 0, pik = 0;
};
Pamyat pamyat(pid_t pid)
{
    std::ifstream f("/proc/" + std::to_string(pid) + "/status");
    std::string slovo;
    Pamyat p;
    while (f >> slovo) {
        if (slovo == "VmRSS:")
            f >> p.seychas;
        else if (slovo == "VmHWM:")
            f >> p.pik;
    }
    p.seychas /= 1024;
    p.pik /= 1024;
    return p;
}

// The text padded to a width in characters (the page names are Cyrillic).
std::string shirinoy(const std::string &tekst, int shirina)
{
    int simvolov = 0;
    // Counts the UTF-8 bytes that begin a character, skipping the 10xxxxxx ones. "Обзор" is 10
    // bytes but 5 characters and gets 23 spaces for a width of 28; printf's own padding counts
    // bytes and would give 18.
    for (unsigned char c : tekst)
        simvolov += (c & 0xC0) != 0x80;
    return tekst + std::string(std::size_t(std::max(0, shirina - simvolov)), ' ');
}

// For example, 150 ticks at 100 a second are 1.5 s of CPU; over 10 s that is 15 %. Several busy
// threads can take it past 100.
double procent(long long tiki, double sekund)
{
    return 100.0 * double(tiki) / double(sysconf(_SC_CLK_TCK)) / sekund;
}

void telefon_v_seti(vorelan::test::PodstavnoyAdb &adb, bool est)
{
    adb.sbrosit();
    const std::string seriya = "192.168.1.37:5555";
    adb.ustroystva(est ? seriya + "\tdevice\n" : "");
    adb.pravilo(nlohmann::json{{"argumenty", {"track-devices"}}, {"slezhenie", true}});
    adb.pravilo(nlohmann::json{{"argumenty", {"devices"}}, {"spisok", true}});
    adb.pravilo({"mdns", "services"}, {});
    adb.pravilo({"-s", seriya, "shell", "getprop", "ro.product.model"}, {"ELS-NX9\n", "", 0, 0});
    adb.pravilo({"-s", seriya, "shell", "getprop", "ro.build.version.emui"}, {"EmotionUI_14.2.0\n", "", 0, 0});
    adb.pravilo({"-s", seriya, "shell", "getprop", "ro.build.version.release"}, {"12\n", "", 0, 0});
    adb.pravilo({"-s", seriya, "shell", "dumpsys", "battery"}, {"  level: 57\n", "", 0, 0});
    adb.pravilo({"shell", "ls -lA '/sdcard'"}, {});
    // The Files page's free space: answered here, before a broadcast's rule
    // for any one-word shell command would start a mirroring server for it.
    adb.pravilo({"shell", "df -k -- '/sdcard'"}, {});
}

// An Xvfb server on a display number it picks itself; 0 when it did not start.
pid_t zapustit_xvfb(std::string &displey)
{
    int truba[2];
    if (::pipe(truba) != 0)
        return 0;
    posix_spawn_file_actions_t d;
    posix_spawn_file_actions_init(&d);
    // Xvfb is told to write its display number to descriptor 3, so the pipe's writing end is put
    // there, in the child only.
    posix_spawn_file_actions_adddup2(&d, truba[1], 3);
    std::vector<std::string> a{"Xvfb", "-displayfd", "3", "-nolisten", "tcp", "-screen", "0", "1280x1024x24"};
    std::vector<char *> argv;
    for (auto &s : a)
        argv.push_back(s.data());
    argv.push_back(nullptr);
    pid_t pid = 0;
    const int kod = posix_spawnp(&pid, argv[0], &d, nullptr, argv.data(), environ);
    posix_spawn_file_actions_destroy(&d);
    ::close(truba[1]);
    if (kod != 0) {
        ::close(truba[0]);
        return 0;
    }
    std::string nomer;
    char c;
    // Blocks until Xvfb has written its number. Because the parent has closed its own writing end,
    // an Xvfb that dies early ends the loop with end of file instead of leaving it waiting
    // forever.
    while (::read(truba[0], &c, 1) == 1 && c != '\n')
        nomer += c;
    ::close(truba[0]);
    if (nomer.empty()) {
        ::kill(pid, SIGTERM);
        waitpid(pid, nullptr, 0);
        return 0;
    }
    displey = ":" + nomer;
    return pid;
}

// Mirroring the clip, in rounds alternating with the ffmpeg command
// decoding and converting the same clip. Returns non-zero on a failure.
int translyaciya(vorelan::test::PodstavnoyAdb &adb, const std::string &klip, const char *chto)
{
    int kod = 0;
    telefon_v_seti(adb, true);
    // The question control asks the phone is not the server: it fails, and
    // control stays off, so that only the picture is measured.
    adb.pravilo({"shell", vorelan::komanda_zonda()}, {"", "", 1, 0});
    adb.pravilo({"-s", "*", "shell", vorelan::komanda_zonda()}, {"", "", 1, 0});
    // The stand-in announces the clip's own size, as a phone announces its screen's.
    vorelan::test::pravila_translyacii(adb, {"--razmer", std::to_string(SHIRINA) + "x" + std::to_string(VYSOTA),
                                             "--klip", klip, "--fps", std::to_string(FPS), "--povtoryat",
                                             "--zvuk-bez-konca", "--zvuk-vovremya"});
    adb.pravilo({"**"}, {});
    std::printf("\nmirroring %s, %dx%d at %d fps, on the Screen page, sound into a null sink, %d rounds of %d s\n",
                chto, SHIRINA, VYSOTA, FPS, KRUGOV, KRUG_S);
    if (Programma prog; !prog.zapustit(2, true)) {
        std::printf("  the broadcast did not show a picture\n");
        kod = 1;
    } else {
        std::printf("  the window is drawn by %s\n", prog.otrisovka().c_str());
        std::this_thread::sleep_for(std::chrono::seconds(3));
        const Pamyat v_nachale = pamyat(prog.pid());
        std::map<std::string, long long> po_gruppam;
        long long vsego = 0;
        long kadrov_vsego = 0;
        std::vector<double> otnosheniya, nashi_v, pol_v, nad_polom, pol_v_tempe, zvuk_v;
        Programma::Otvet posledniy;
        for (int krug = 1; krug <= KRUGOV; ++krug) {
            const Snimok a = snyat(prog.pid());
            const long ka = prog.kadry();
            std::this_thread::sleep_for(std::chrono::seconds(KRUG_S));
            const Snimok b = snyat(prog.pid());
            posledniy = prog.sprosit();
            const long kb = posledniy.kadrov;
            zvuk_v.push_back(posledniy.zvuk_ms);
            long long mesa = 0;
            for (const auto &[tid, potok] : b.potoki) {
                auto bylo = a.potoki.find(tid);
                const long long d = potok.second - (bylo == a.potoki.end() ? 0 : bylo->second.second);
                const std::string g = gruppa(prog.pid(), tid, potok.first);
                po_gruppam[g] += d;
                if (g == "Mesa llvmpipe")
                    mesa += d;
            }
            vsego += b.vsego - a.vsego;
            kadrov_vsego += kb - ka;
            const double nashi = procent(b.vsego - a.vsego - mesa, KRUG_S);

            // The floor: the clip decoded and converted as fast as it goes,
            // and, for comparison, at its own pace (-re) as the phone sends
            // it, where each frame finds the caches cold.
            auto pol_ffmpeg = [&](bool v_tempe) {
                rusage r{};
                std::vector<std::string> komanda{"ffmpeg", "-v", "error", "-threads", "1"};
                if (v_tempe)
                    komanda.push_back("-re");
                komanda.insert(komanda.end(), {"-i", klip, "-filter_threads", "1", "-vf", "format=bgra", "-f", "null", "-"});
                kod |= zapustit(komanda, &r);
                const double cpu_s = double(r.ru_utime.tv_sec + r.ru_stime.tv_sec) +
                                     double(r.ru_utime.tv_usec + r.ru_stime.tv_usec) / 1e6;
                return cpu_s * 1000.0 / (FPS * SEKUND_KLIPA); // ms per frame
            };
            const double ms_na_kadr = pol_ffmpeg(false);
            const double pol = ms_na_kadr * FPS / 10.0; // percent of one core at FPS
            pol_v_tempe.push_back(pol_ffmpeg(true) * FPS / 10.0);
            std::printf("  round %d: program %.1f %%, ours (all but Mesa) %.1f %%, %.1f frames/s; ffmpeg %.2f ms "
                        "per frame = %.1f %% at %d fps; ratio %.2f; sound arrival -> played %.1f ms (%ld packets)\n",
                        krug, procent(b.vsego - a.vsego, KRUG_S), nashi, double(kb - ka) / KRUG_S, ms_na_kadr, pol,
                        FPS, nashi / pol, posledniy.zvuk_ms, posledniy.zvukov);
            std::fflush(stdout);
            nashi_v.push_back(nashi);
            pol_v.push_back(pol);
            otnosheniya.push_back(nashi / pol);
            nad_polom.push_back(procent(b.vsego - a.vsego, KRUG_S) - pol);
        }
        const double sekund = KRUG_S * KRUGOV;
        const Pamyat v_kontse = pamyat(prog.pid());
        std::printf("\n  pictures asked at %s, the one shown %s\n", posledniy.pokaz, posledniy.kartinka);
        std::printf("  sound, arrival -> played in the program: median of the rounds' medians %.1f ms "
                    "(target <= 60), spread %.1f .. %.1f\n",
                    mediana(zvuk_v), *std::min_element(zvuk_v.begin(), zvuk_v.end()),
                    *std::max_element(zvuk_v.begin(), zvuk_v.end()));
        std::printf("  memory while mirroring: %.1f MB at the first round, %.1f MB after the last, peak %.1f MB "
                    "(target <= 150 MB)\n",
                    v_nachale.seychas, v_kontse.seychas, v_kontse.pik);
        std::printf("  whole program: %.1f %% of one core, window %.1f frames/s\n", procent(vsego, sekund),
                    double(kadrov_vsego) / sekund);
        std::vector<std::pair<long long, std::string>> tablica;
        for (const auto &[g, t] : po_gruppam)
            tablica.emplace_back(t, g);
        std::sort(tablica.rbegin(), tablica.rend());
        for (const auto &[t, g] : tablica)
            std::printf("    %-40s %6.1f %%\n", g.c_str(), procent(t, sekund));
        std::printf("  decode-and-convert floor (ffmpeg, 1 thread, bgra): median %.1f %% of one core\n",
                    mediana(pol_v));
        std::printf("  ours / floor: median %.2f, spread %.2f .. %.2f over %d rounds (target <= 3)\n",
                    mediana(otnosheniya), *std::min_element(otnosheniya.begin(), otnosheniya.end()),
                    *std::max_element(otnosheniya.begin(), otnosheniya.end()), KRUGOV);
        std::printf("  whole program above the floor: median %+.1f points of one core, spread %+.1f .. %+.1f "
                    "over %d rounds (target <= +4)\n",
                    mediana(nad_polom), *std::min_element(nad_polom.begin(), nad_polom.end()),
                    *std::max_element(nad_polom.begin(), nad_polom.end()), KRUGOV);
        std::printf("  the same ffmpeg at the clip's own pace (-re): median %.1f %% of one core\n",
                    mediana(pol_v_tempe));
    }
    std::fflush(stdout);
    return kod;
}

// A long broadcast of the moving clip with its sound and a recording:
// every minute the sound's delay, the memory and the frames the phone sent
// that were not shown; at the end what the recording holds.
int dolgo(vorelan::test::PodstavnoyAdb &adb, const std::string &klip, const std::string &papka, int minut)
{
    telefon_v_seti(adb, true);
    adb.pravilo({"shell", vorelan::komanda_zonda()}, {"", "", 1, 0});
    adb.pravilo({"-s", "*", "shell", vorelan::komanda_zonda()}, {"", "", 1, 0});
    const std::string zhurnal = papka + "/zhurnal-dolgo";
    vorelan::test::pravila_translyacii(adb, {"--razmer", std::to_string(SHIRINA) + "x" + std::to_string(VYSOTA),
                                             "--klip", klip, "--fps", std::to_string(FPS), "--povtoryat",
                                             "--zvuk-bez-konca", "--zvuk-vovremya", "--zhurnal", zhurnal, "--srok",
                                             std::to_string(minut * 60 + 300)});
    adb.pravilo({"**"}, {});
    std::printf("\n%d minutes mirroring a moving picture, %dx%d at %d fps, with its sound into a null sink and a "
                "recording\n",
                minut, SHIRINA, VYSOTA, FPS);
    auto poslano = [&] {
        std::ifstream f(zhurnal);
        long n = 0;
        std::string stroka;
        while (std::getline(f, stroka))
            ++n;
        return n;
    };
    int kod = 0;
    {
        Programma prog;
        if (!prog.zapustit(2, true, true)) {
            std::printf("  the broadcast did not show a picture\n");
            return 1;
        }
        std::printf("  the window is drawn by %s\n", prog.otrisovka().c_str());
        const Programma::Otvet nachalo = prog.sprosit();
        const long poslano_v_nachale = poslano();
        struct Minuta {
            double zvuk_ms, sbrosheno_ms, pamyat_mb;
            long ne_pokazano;
        };
        std::vector<Minuta> minuty;
        for (int m = 1; m <= minut; ++m) {
            std::this_thread::sleep_for(std::chrono::seconds(60));
            const Programma::Otvet o = prog.sprosit();
            const long ne_pokazano = (poslano() - poslano_v_nachale) - (o.pokazano - nachalo.pokazano);
            minuty.push_back({o.zvuk_ms, o.sbrosheno_ms, pamyat(prog.pid()).seychas, ne_pokazano});
            std::printf("  minute %2d: sound arrival -> played median %.1f ms (%ld packets), %.0f ms dropped; "
                        "memory %.1f MB; frames sent and not shown so far %ld; recording %s\n",
                        m, o.zvuk_ms, o.zvukov, o.sbrosheno_ms, minuty.back().pamyat_mb, ne_pokazano,
                        o.zapis ? "runs" : "stopped");
            std::fflush(stdout);
            if (o.kadrov < 0 || !o.zapis)
                kod = 1;
        }
        if (!minuty.empty())
            std::printf("\n  sound delay: %.1f ms in the first minute, %.1f ms in the last; memory: %.1f MB after "
                        "the first minute, %.1f MB after the last, peak %.1f MB; frames sent and not shown: %ld "
                        "of %ld\n",
                        minuty.front().zvuk_ms, minuty.back().zvuk_ms, minuty.front().pamyat_mb,
                        minuty.back().pamyat_mb, pamyat(prog.pid()).pik, minuty.back().ne_pokazano,
                        poslano() - poslano_v_nachale);
    } // the program ends here, and finishes its recording on the way
    const QDir papka_zapisey(QString::fromStdString(papka + "/Videos/vorelan"));
    const QStringList fayly = papka_zapisey.entryList({"*.mp4"}, QDir::Files);
    if (fayly.size() != 1) {
        std::printf("  recording: %lld files\n", static_cast<long long>(fayly.size()));
        return 1;
    }
    QProcess ffprobe;
    ffprobe.start("ffprobe", {"-v", "error", "-show_entries", "stream=codec_name,duration", "-of", "csv=p=0",
                              papka_zapisey.filePath(fayly[0])});
    ffprobe.waitForFinished(120000);
    std::printf("  recording: %.0f MB, streams (codec, seconds): %s\n",
                double(QFileInfo(papka_zapisey.filePath(fayly[0])).size()) / 1e6,
                qPrintable(QString::fromUtf8(ffprobe.readAllStandardOutput()).simplified()));
    return kod;
}

bool sdelat_klip(const std::string &istochnik, const std::string &klip)
{
    std::printf("making a %dx%d %d fps H.264 clip of %d s (%s) with ffmpeg...\n", SHIRINA, VYSOTA, FPS,
                SEKUND_KLIPA, istochnik.c_str());
    std::fflush(stdout);
    // The output is a bare H.264 stream without a container. It has no B-frames, so pictures are
    // decoded in the order they are shown, and a key frame at least every 60 frames, or 2 s.
    if (zapustit({"ffmpeg", "-v", "error", "-f", "lavfi", "-i",
                  istochnik + "=size=" + std::to_string(SHIRINA) + "x" + std::to_string(VYSOTA) +
                      ":rate=" + std::to_string(FPS),
                  "-t", std::to_string(SEKUND_KLIPA), "-c:v", "libx264", "-preset", "veryfast", "-tune",
                  "zerolatency", "-bf", "0", "-g", std::to_string(2 * FPS), "-b:v", "8M", "-pix_fmt",
                  "yuv420p", "-f", "h264", "-y", klip}) == 0)
        return true;
    std::fprintf(stderr, "ffmpeg could not make the clip\n");
    return false;
}

// With minutes: only the long broadcast.
int izmerit(int minut)
{
    QTemporaryDir papka;
    const std::string p = papka.path().toStdString();
    // A still screen (colour bars), as a phone mostly shows, and a moving
    // picture that changes every pixel of every frame.
    const std::string klip_stoit = p + "/stoit.h264", klip_dvizhetsya = p + "/dvizhetsya.h264";
    if (!sdelat_klip("smptebars", klip_stoit) || !sdelat_klip("testsrc2", klip_dvizhetsya))
        return 1;

    std::string displey;
    const pid_t xvfb = zapustit_xvfb(displey);
    if (!xvfb) {
        std::fprintf(stderr, "Xvfb did not start\n");
        return 1;
    }
    setenv("DISPLAY", displey.c_str(), 1);
    vorelan::test::ServerPulse pulse;
    const QString oshibka_pulse = pulse.zapustit();
    if (!oshibka_pulse.isEmpty()) {
        std::fprintf(stderr, "PulseAudio: %s\n", qPrintable(oshibka_pulse));
        ::kill(xvfb, SIGTERM);
        waitpid(xvfb, nullptr, 0);
        return 1;
    }
    setenv("HOME", p.c_str(), 1);
    setenv("XDG_CONFIG_HOME", (p + "/.config").c_str(), 1);
    if (!vorelan::test::rabotat_s_faylom_servera(p)) {
        std::fprintf(stderr, "no working folder\n");
        return 1;
    }
    vorelan::test::PodstavnoyAdb adb;
    int kod = 0;
    if (minut > 0) {
        kod = dolgo(adb, klip_dvizhetsya, p, minut);
        ::kill(xvfb, SIGTERM);
        waitpid(xvfb, nullptr, 0);
        return kod;
    }

    // 1. At rest.
    struct Stranica {
        const char *imya;
        int razdel;
        bool telefon;
    };
    const Stranica stranicy[] = {{"Обзор", 0, true},
                                 {"Файлы", 1, true},
                                 {"Экран", 2, true},
                                 {"Сопряжение", 3, true},
                                 {"no phone (connection page)", 0, false}};
    std::printf("\nat rest, %d s per page, after 3 s of settling (target: <= 1 %% of one core, 0 frames/s)\n",
                POKOY_S);
    for (const Stranica &s : stranicy) {
        telefon_v_seti(adb, s.telefon);
        Programma prog;
        if (!prog.zapustit(s.razdel, false)) {
            std::printf("  %s the program did not get ready\n", shirinoy(s.imya, 28).c_str());
            kod = 1;
            continue;
        }
        std::this_thread::sleep_for(std::chrono::seconds(3));
        const Snimok a = snyat(prog.pid());
        const long ka = prog.kadry();
        std::this_thread::sleep_for(std::chrono::seconds(POKOY_S));
        const Snimok b = snyat(prog.pid());
        const long kb = prog.kadry();
        std::printf("  %s CPU %6.2f %% of one core, %7.1f frames/s\n", shirinoy(s.imya, 28).c_str(),
                    procent(b.vsego - a.vsego, POKOY_S), double(kb - ka) / POKOY_S);
        std::fflush(stdout);
    }

    // 2. Mirroring.
    kod |= translyaciya(adb, klip_stoit, "a still screen");
    kod |= translyaciya(adb, klip_dvizhetsya, "a moving picture");
    std::fflush(stdout);
    ::kill(xvfb, SIGTERM);
    waitpid(xvfb, nullptr, 0);
    return kod;
}

} // namespace

int main(int argc, char *argv[])
{
    if (std::getenv("VORELAN_OKNO"))
        return vorelan::zapusk(argc, argv);
    if (!std::getenv("VORELAN_PODSTAVNOY_ADB"))
        setenv("VORELAN_PODSTAVNOY_ADB", VORELAN_PODSTAVNOY_ADB_PUT, 1);
    QCoreApplication app(argc, argv);
    // "--dolgo [minutes]": the long broadcast alone, 10 minutes unless told.
    if (argc >= 2 && std::string(argv[1]) == "--dolgo")
        return izmerit(argc >= 3 ? std::max(1, std::atoi(argv[2])) : 10);
    return izmerit(0);
}
