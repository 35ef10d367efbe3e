// Control benchmark. Run it only inside scripts/v_seti.sh:
//   scripts/v_seti.sh build/bench/ekran/bench_upravlenie
// The screen item in an offscreen window shows a broadcast from the
// stand-in mirroring server (a moving 60 fps picture) and controls the
// stand-in phone (Android 14: uinput). Measured:
//   1. latency from a mouse event sent to the window on the GUI thread to
//      the first bytes written to the control process, over 1,000 events
//      (presses, moves one frame apart, releases): median, p99, maximum;
//   2. one-second drags with the mouse at 1,000 Hz: the move frames written
//      per drag (at most one per shown frame, plus the last point), and the
//      CPU time of the whole process and of the GUI thread per 1,000 moves.

#include "ekran.h"
#include "obshchee_translyacii.h"
#include "podstavnoy_adb.h"
#include "telefon_vvoda.h"

#include <QGuiApplication>
#include <QMouseEvent>
#include <QQuickWindow>
#include <QScreen>
#include <QTemporaryDir>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstdio>
#include <functional>
#include <mutex>
#include <string>
#include <string_view>
#include <sys/resource.h>
#include <thread>
#include <vector>

using namespace vorelan;
using namespace vorelan::test;
using Chasy = std::chrono::steady_clock;

namespace {

constexpr int SOBYTIY = 1000;
constexpr int HODOV_V_ZHESTE = 8;
constexpr int PEREVODOV = 5; // one-second drags

// Every write to the control process: when, and how many frames of each
// kind it held.
struct Zapisi {
    std::mutex m;
    std::atomic<long> vsego{0};
    std::vector<Chasy::time_point> kogda; // each write's time, on the channel's thread
    long hodov = 0;  // move frames: an inject that neither puts down nor lifts
    long podemov = 0; // lifts

    void zapisano(std::string_view bayty)
    {
        const auto seychas = Chasy::now();
        long h = 0, v = 0;
        size_t nachalo = 0;
        while (nachalo < bayty.size()) {
            size_t konec = bayty.find('\n', nachalo);
            if (konec == std::string_view::npos)
                konec = bayty.size();
            const std::string_view stroka = bayty.substr(nachalo, konec - nachalo);
            // ABS_MT_TRACKING_ID (57) is in a down and in a lift, not in a move.
            if (stroka.find("\"inject\"") != std::string_view::npos) {
                if (stroka.find("3,57,-1") != std::string_view::npos)
                    ++v;
                else if (stroka.find("3,57,") == std::string_view::npos)
                    ++h;
            }
            nachalo = konec + 1;
        }
        {
            std::lock_guard l(m);
            hodov += h;
            podemov += v;
            kogda.push_back(seychas);
        }
        vsego.fetch_add(1, std::memory_order_release);
    }
    Chasy::time_point vremya(long nomer)
    {
        std::lock_guard l(m);
        return kogda.at(size_t(nomer));
    }
    std::pair<long, long> hody_i_podemy()
    {
        std::lock_guard l(m);
        return {hodov, podemov};
    }
};

double mediana(std::vector<double> v)
{
    std::sort(v.begin(), v.end());
    return v.empty() ? 0 : v[v.size() / 2];
}

double procentil(std::vector<double> v, double p)
{
    std::sort(v.begin(), v.end());
    return v.empty() ? 0 : v[std::min(v.size() - 1, size_t(p / 100 * double(v.size())))];
}

double cpu_ms(int kto)
{
    rusage r{};
    getrusage(kto, &r);
    return (double(r.ru_utime.tv_sec) + double(r.ru_stime.tv_sec)) * 1e3 +
           (double(r.ru_utime.tv_usec) + double(r.ru_stime.tv_usec)) / 1e3;
}

bool zhdat(const std::function<bool()> &uslovie, std::chrono::seconds srok)
{
    const auto do_ = Chasy::now() + srok;
    while (!uslovie()) {
        if (Chasy::now() >= do_)
            return false;
        QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
    return true;
}

void mysh(QQuickWindow &okno, QEvent::Type tip, QPointF t, Qt::MouseButtons knopki)
{
    QMouseEvent s(tip, t, okno.mapToGlobal(t), tip == QEvent::MouseMove ? Qt::NoButton : Qt::LeftButton, knopki,
                  Qt::NoModifier);
    QCoreApplication::sendEvent(&okno, &s);
}

} // namespace

int main(int argc, char **argv)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    if (qEnvironmentVariableIsEmpty("VORELAN_PODSTAVNOY_ADB"))
        qputenv("VORELAN_PODSTAVNOY_ADB", VORELAN_PODSTAVNOY_ADB_PUT);
    QGuiApplication app(argc, argv);
    QTemporaryDir dom;
    if (!dom.isValid() || !rabotat_s_faylom_servera(dom.path().toStdString())) {
        std::fprintf(stderr, "no working folder\n");
        return 1;
    }
    qputenv("HOME", dom.path().toUtf8());

    PodstavnoyAdb adb;
    Profil profil;
    profil.dumpsys_novyy = true;
    TelefonVvoda telefon(adb, "telefon", profil);
    pravila_translyacii(adb, {"--razmer", "108x240", "--kadrov", "60", "--fps", "60", "--povtoryat", "--srok",
                              "600"});

    // The item 300 by 480: the 216 by 480 picture with bars of 42 beside it.
    QQuickWindow okno;
    okno.resize(300, 480);
    Ekran ekran;
    ekran.setParentItem(okno.contentItem());
    ekran.setSize(QSizeF(300, 480));
    ekran.setSeriya("telefon");
    Zapisi zapisi;
    ekran.pri_zapisi_upravleniya([&zapisi](std::string_view b) { zapisi.zapisano(b); });
    okno.show();
    if (!port_svoboden()) {
        std::fprintf(stderr, "the tunnel's port is taken\n");
        return 1;
    }
    ekran.nachat();
    if (!zhdat([&] { return ekran.upravlyaet(); }, std::chrono::seconds(60))) {
        std::fprintf(stderr, "control did not start: %s\n", qPrintable(ekran.soobshchenie() + ekran.oshibka()));
        return 1;
    }
    const double chastota = okno.screen() ? okno.screen()->refreshRate() : 60;
    const auto kadr = std::chrono::nanoseconds(static_cast<long long>(1e9 / chastota));
    std::printf("control through uinput, the display at %.0f Hz (a frame every %.1f ms)\n", chastota,
                double(kadr.count()) / 1e6);

    // ---- 1. Latency, one event at a time.
    auto tochka = [](int i) { return QPointF(52 + (i * 13) % 190, 20 + (i * 29) % 440); };
    std::vector<double> zaderzhki;
    zaderzhki.reserve(SOBYTIY);
    int nomer = 0;
    bool sboy = false;
    while (int(zaderzhki.size()) < SOBYTIY && !sboy) {
        for (int shag = 0; shag < HODOV_V_ZHESTE + 2 && int(zaderzhki.size()) < SOBYTIY; ++shag) {
            QCoreApplication::processEvents();
            const QEvent::Type tip = shag == 0                    ? QEvent::MouseButtonPress
                                     : shag == HODOV_V_ZHESTE + 1 ? QEvent::MouseButtonRelease
                                                                  : QEvent::MouseMove;
            const long bylo = zapisi.vsego.load(std::memory_order_acquire);
            const auto nachalo = Chasy::now();
            mysh(okno, tip, tochka(nomer++), tip == QEvent::MouseButtonRelease ? Qt::NoButton : Qt::LeftButton);
            // Sleeping, not spinning: the channel's thread needs the CPU.
            while (zapisi.vsego.load(std::memory_order_acquire) == bylo) {
                if (Chasy::now() - nachalo > std::chrono::seconds(5)) {
                    sboy = true;
                    break;
                }
                std::this_thread::sleep_for(std::chrono::microseconds(200));
            }
            if (sboy)
                break;
            // The first write after the event is the one counted.
            const auto zapisano = zapisi.vremya(bylo);
            zaderzhki.push_back(std::chrono::duration<double, std::milli>(zapisano - nachalo).count());
            // A frame after this write, so that the next move is not held
            // back to be merged, and the rest of a lift has gone.
            std::this_thread::sleep_until(zapisano + kadr + std::chrono::milliseconds(2));
        }
    }
    if (sboy) {
        std::fprintf(stderr, "event %d was never written: %s\n", nomer, qPrintable(ekran.soobshchenie()));
        return 1;
    }
    std::printf("mouse event -> bytes written, %d events: median %.3f ms, p99 %.3f ms, max %.3f ms "
                "(target: median <= 1 ms, p99 <= 5 ms)\n",
                SOBYTIY, mediana(zaderzhki), procentil(zaderzhki, 99), procentil(zaderzhki, 100));

    // ---- 2. One-second drags, the mouse reporting every millisecond, in
    // rounds alternating with a second of the picture alone: the difference
    // is what the moves cost.
    constexpr int HODOV = 1000;
    std::vector<double> hodov, cpu_s, cpu_bez, cpu_gui;
    for (int p = 0; p < PEREVODOV; ++p) {
        for (const bool s_zhestom : {true, false}) {
            QCoreApplication::processEvents();
            std::this_thread::sleep_for(std::chrono::milliseconds(300));
            const auto [hodov_do, podemov_do] = zapisi.hody_i_podemy();
            const double cpu_do = cpu_ms(RUSAGE_SELF), gui_do = cpu_ms(RUSAGE_THREAD);
            const auto nachalo = Chasy::now();
            if (s_zhestom)
                mysh(okno, QEvent::MouseButtonPress, {60, 40}, Qt::LeftButton);
            for (int i = 1; i <= HODOV; ++i) {
                std::this_thread::sleep_until(nachalo + std::chrono::milliseconds(i));
                if (s_zhestom)
                    mysh(okno, QEvent::MouseMove, {60 + 150.0 * i / HODOV, 40 + 400.0 * i / HODOV},
                         Qt::LeftButton);
            }
            if (s_zhestom)
                mysh(okno, QEvent::MouseButtonRelease, {210, 440}, Qt::NoButton);
            const double gui = cpu_ms(RUSAGE_THREAD) - gui_do;
            // The lift written: the drag is all out.
            if (s_zhestom && !zhdat([&, p = podemov_do] { return zapisi.hody_i_podemy().second > p; },
                                    std::chrono::seconds(5))) {
                std::fprintf(stderr, "the drag's lift was never written\n");
                return 1;
            }
            while (Chasy::now() < nachalo + std::chrono::milliseconds(HODOV + 100))
                std::this_thread::sleep_for(std::chrono::milliseconds(1));
            const double cpu = cpu_ms(RUSAGE_SELF) - cpu_do;
            if (!s_zhestom) {
                cpu_bez.push_back(cpu);
                continue;
            }
            cpu_s.push_back(cpu);
            cpu_gui.push_back(gui);
            hodov.push_back(double(zapisi.hody_i_podemy().first - hodov_do));
        }
    }
    std::vector<double> raznica;
    for (size_t i = 0; i < cpu_s.size(); ++i)
        raznica.push_back(cpu_s[i] - cpu_bez[i]);
    std::printf("one-second drag, %d moves at 1000 Hz, %d drags: move frames written median %.0f, max %.0f "
                "(target: at most 61)\n",
                HODOV, PEREVODOV, mediana(hodov), procentil(hodov, 100));
    std::printf("CPU of the process over 1.1 s: with the drag median %.1f ms, picture alone median %.1f ms; "
                "the %d moves cost median %.1f ms (min %.1f, max %.1f), of it the GUI thread median %.1f ms\n",
                mediana(cpu_s), mediana(cpu_bez), HODOV, mediana(raznica), procentil(raznica, 0),
                procentil(raznica, 100), mediana(cpu_gui));

    ekran.ostanovit();
    zhdat([&] { return !ekran.zanyat(); }, std::chrono::seconds(30));
    const auto oshibki = telefon.sobytiya().filter("oshibka");
    for (const QString &o : oshibki)
        std::fprintf(stderr, "the stand-in phone objected: %s\n", qPrintable(o));
    return oshibki.isEmpty() ? 0 : 1;
}
