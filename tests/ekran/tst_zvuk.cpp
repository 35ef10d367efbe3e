// Sound: Opus decoding and playback through a real PulseAudio server with a
// null sink, judged by pactl and by what parec hears on the sink's monitor.

#include "chtenie.h"
#include "dekoder_zvuka.h"
#include "format_zvuka.h"
#include "igrok_zvuka.h"
#include "potok_zvuka.h"
#include "tst_zvuk_obrazcy.h"
#include "tst_zvuk_pulse.h"
#include "vyvod_zvuka.h"

#include <QtTest>

#include <atomic>
#include <chrono>
#include <cmath>
#include <cstring>
#include <functional>
#include <mutex>
#include <sys/socket.h>
#include <thread>

using namespace vorelan;
using namespace vorelan::test;

namespace {

const QString IMYA_TELEFONA = QStringLiteral("Пиксель «Тест» 7");

// The sink inputs as pactl lists them, one text per stream.
QStringList potoki_pulse()
{
    auto o = ServerPulse::pactl({"list", "sink-inputs"});
    QStringList rez;
    for (const QString &chast : o.tekst.split("Sink Input #", Qt::SkipEmptyParts))
        rez << chast;
    return rez;
}

// What the sound thread reported, collected from its thread.
struct Soobshcheniya {
    std::mutex m;
    std::vector<std::string> zvuk;
    std::vector<std::string> prervana;

    std::shared_ptr<const Otchety> otchety(const std::shared_ptr<Soobshcheniya> &sebya)
    {
        auto o = std::make_shared<Otchety>();
        o->zvuk = [sebya](std::string t) {
            std::lock_guard l(sebya->m);
            sebya->zvuk.push_back(std::move(t));
        };
        o->zapis_prervana = [sebya](std::string t) {
            std::lock_guard l(sebya->m);
            sebya->prervana.push_back(std::move(t));
        };
        return o;
    }
    QStringList zvuki()
    {
        std::lock_guard l(m);
        QStringList r;
        for (const auto &t : zvuk)
            r << QString::fromStdString(t);
        return r;
    }
};

// The phone's end of the audio socket and a running sound thread on the other end.
struct ZvukovoyPotok {
    int telefon = -1;
    std::shared_ptr<Translyaciya> translyaciya = std::make_shared<Translyaciya>();
    std::shared_ptr<Soobshcheniya> soobshcheniya = std::make_shared<Soobshcheniya>();
    std::thread potok;

    explicit ZvukovoyPotok(const QString &imya, std::function<void(Otchety &)> dopolnit = {})
    {
        int para[2];
        if (::socketpair(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0, para) != 0)
            qFatal("socketpair");
        telefon = para[0];
        translyaciya->zapomnit_soket(para[1]);
        auto o = std::const_pointer_cast<Otchety>(soobshcheniya->otchety(soobshcheniya));
        if (dopolnit)
            dopolnit(*o);
        potok = std::thread(potok_zvuka, imya.toStdString(), Fd(para[1]), translyaciya, o);
    }
    ~ZvukovoyPotok()
    {
        zakryt();
        if (potok.joinable())
            potok.join();
    }
    void poslat(const std::vector<std::uint8_t> &b)
    {
        std::size_t est = 0;
        while (est < b.size()) {
            ssize_t r = ::send(telefon, b.data() + est, b.size() - est, MSG_NOSIGNAL);
            if (r <= 0)
                return;
            est += std::size_t(r);
        }
    }
    void poslat_paket(const std::vector<std::uint8_t> &zagolovok, const std::vector<std::uint8_t> &dannye)
    {
        poslat(zagolovok);
        poslat(dannye);
    }
    void zakryt()
    {
        if (telefon >= 0)
            ::close(std::exchange(telefon, -1));
    }
    void dozhdatsya()
    {
        zakryt();
        potok.join();
    }
};

// `dlina` samples of a loud 440 Hz tone in both channels, from sample `ot` on.
std::vector<std::uint8_t> sinus(int ot, int dlina)
{
    std::vector<std::uint8_t> b(std::size_t(dlina) * BAYT_NA_SEMPL);
    for (int i = 0; i < dlina; ++i) {
        const auto x = static_cast<std::int16_t>(12000 * std::sin(2 * M_PI * 440 * (ot + i) / CHASTOTA_ZVUKA));
        for (int k = 0; k < KANALOV_ZVUKA; ++k)
            std::memcpy(b.data() + std::size_t(i) * BAYT_NA_SEMPL + std::size_t(k) * sizeof x, &x, sizeof x);
    }
    return b;
}

// Sound packets in the slot's pre-roll; an abandoned slot gives a count no test expects.
std::size_t zvuka_v_predzapisi(Translyaciya &t)
{
    return t.s_zapisyu([](SlotZapisi &s) { return s.predzapis_zvuk().size(); }).value_or(SIZE_MAX);
}

} // namespace

class TstZvuk : public QObject {
    Q_OBJECT

    ServerPulse pulse_;
    Obrazcy ton_;

private slots:
    void initTestCase()
    {
        QString oshibka = pulse_.zapustit();
        QVERIFY2(oshibka.isEmpty(), qPrintable(oshibka));
        ton_ = sdelat_opus(100, 440); // 2 s
    }
    void cleanupTestCase() { pulse_.ostanovit(); }

    void dekoder_daet_stereo_48000()
    {
        auto d = DekoderZvuka::sozdat();
        QVERIFY(d);
        std::size_t vsego = 0;
        for (const auto &p : ton_.pakety) {
            auto s = (*d)->dekodirovat(p.bayty.data(), p.bayty.size());
            QVERIFY(s);
            QCOMPARE(s->size() % 4, std::size_t(0));
            vsego += s->size();
        }
        // 20 ms of 48000 Hz stereo 16-bit per packet, give or take the resampler's delay.
        QVERIFY2(std::abs(double(vsego) - double(ton_.pakety.size()) * 960 * 4) <= 960 * 4,
                 qPrintable(QString::number(vsego)));
        // A packet that is not Opus plays nothing and is not an error.
        std::uint8_t musor[3] = {0xff, 0xff, 0xff};
        auto s = (*d)->dekodirovat(musor, sizeof musor);
        QVERIFY(s);
        QVERIFY(s->empty());
    }

    // The phone's tone reaches the null sink through a stream named after
    // the application and the phone.
    void ton_v_pulseaudio()
    {
        ZapisMonitora monitor;
        QVERIFY(monitor.nachat());

        auto d = DekoderZvuka::sozdat();
        QVERIFY(d);
        auto v = VyvodZvuka::otkryt(IMYA_TELEFONA.toStdString());
        QVERIFY2(v, v ? "" : v.oshibka().c_str());

        // The server agreed to the short buffer asked for.
        const VyvodZvuka::Bufer b = (*v)->bufer();
        QCOMPARE(b.dlina, std::int64_t(bayt_zvuka_za_ms(BUFER_ZVUKA_MS)));
        QCOMPARE(b.predbufer, std::int64_t(bayt_zvuka_za_ms(PREDBUFER_ZVUKA_MS)));
        QCOMPARE(b.zapros, std::int64_t(bayt_zvuka_za_ms(ZAPROS_ZVUKA_MS)));

        std::atomic<bool> oshibka{false};
        std::thread igrok([&] {
            for (const auto &p : ton_.pakety) {
                auto s = (*d)->dekodirovat(p.bayty.data(), p.bayty.size());
                if (!s || !(*v)->igrat(*s)) {
                    oshibka = true;
                    return;
                }
            }
        });
        QStringList potoki;
        for (int i = 0; i < 50 && potoki.isEmpty(); ++i) {
            QThread::msleep(40);
            potoki = potoki_pulse();
        }
        igrok.join();
        // Closing the device drops what its buffer holds: play it out.
        QVERIFY((*v)->doigrat());
        v->reset();
        QByteArray slyshno = monitor.zakonchit();
        QVERIFY(!oshibka);

        QCOMPARE(potoki.size(), 1);
        QVERIFY2(potoki[0].contains("application.name = \"vorelan\""), qPrintable(potoki[0]));
        QVERIFY2(potoki[0].contains("media.name = \"" + IMYA_TELEFONA + "\""), qPrintable(potoki[0]));
        QVERIFY2(potoki[0].contains("s16le 2ch 48000Hz"), qPrintable(potoki[0]));

        Zvuchanie z = razobrat(slyshno);
        QVERIFY2(z.skz > 3000, qPrintable(QString::number(z.skz)));
        QVERIFY2(std::abs(z.chastota - 440) < 440 * 0.05, qPrintable(QString::number(z.chastota)));
        QVERIFY2(z.sekund > 1.95, qPrintable(QString::number(z.sekund)));

        // The stream is gone once the output is closed.
        QCOMPARE(potoki_pulse().size(), 0);
    }

    // A busy machine may keep the player from the device for longer than
    // its buffer lasts. What comes after such a stall, even less than the
    // buffer holds, still plays to its end.
    void konec_posle_zatora()
    {
        ZapisMonitora monitor;
        QVERIFY(monitor.nachat());
        auto d = DekoderZvuka::sozdat();
        QVERIFY(d);
        auto v = VyvodZvuka::otkryt(IMYA_TELEFONA.toStdString());
        QVERIFY2(v, v ? "" : v.oshibka().c_str());
        const std::size_t n = ton_.pakety.size();
        for (std::size_t i = 0; i < n; ++i) {
            // The last 40 ms come after a stall of half a second.
            if (i == n - 2)
                QThread::msleep(500);
            auto s = (*d)->dekodirovat(ton_.pakety[i].bayty.data(), ton_.pakety[i].bayty.size());
            QVERIFY(s);
            QVERIFY((*v)->igrat(*s));
        }
        QVERIFY((*v)->doigrat());
        v->reset();
        // From the tone's first sound to the end of the part after the stall.
        const Zvuchanie z = razobrat(monitor.zakonchit());
        QVERIFY2(z.sekund > 2.3, qPrintable(QString::number(z.sekund)));
        QVERIFY2(std::abs(z.chastota - 440) < 440 * 0.05, qPrintable(QString::number(z.chastota)));
    }

    // After a real underrun, as the server reports it, a tail comes: one
    // packet, less than the pre-buffer the server waits for before it plays
    // again, or two, which fill it. The play-out brings either to the sink.
    void konec_posle_opustosheniya_data()
    {
        QTest::addColumn<int>("paketov");
        QTest::newRow("one packet, below the pre-buffer") << 1;
        QTest::newRow("two packets") << 2;
    }
    void konec_posle_opustosheniya()
    {
        QFETCH(int, paketov);
        QVERIFY(bayt_zvuka_za_ms(20) < bayt_zvuka_za_ms(PREDBUFER_ZVUKA_MS));
        ZapisMonitora monitor;
        QVERIFY(monitor.nachat());
        auto d = DekoderZvuka::sozdat();
        QVERIFY(d);
        std::vector<std::vector<std::uint8_t>> ton;
        for (const auto &p : ton_.pakety) {
            auto s = (*d)->dekodirovat(p.bayty.data(), p.bayty.size());
            QVERIFY(s);
            ton.push_back(std::move(*s));
        }
        auto v = VyvodZvuka::otkryt(IMYA_TELEFONA.toStdString());
        QVERIFY2(v, v ? "" : v.oshibka().c_str());
        // Silence first, until the server reports that it ran dry.
        QVERIFY((*v)->igrat(std::vector<std::uint8_t>(BAYT_V_SEKUNDE / 2, 0)));
        QTRY_VERIFY_WITH_TIMEOUT((*v)->opustosheniy() > 0, 10000);
        // Then the tone from its middle.
        for (int i = 0; i < paketov; ++i)
            QVERIFY((*v)->igrat(ton[std::size_t(50 + i)]));
        QVERIFY((*v)->doigrat());
        v->reset();
        const Zvuchanie z = razobrat(monitor.zakonchit());
        QVERIFY2(z.sekund > 0.02 * paketov - 0.005, qPrintable(QString::number(z.sekund)));
        QVERIFY2(z.skz > 3000, qPrintable(QString::number(z.skz)));
    }

    // Sound that waited while the output was being opened (the sound
    // server answered nothing meanwhile) is not kept as delay: once the
    // output is open, only the newest sound that fills the server's
    // pre-buffer is played, and the rest is counted as dropped.
    void nachalo_bez_zaderzhki()
    {
        std::atomic<std::int64_t> sbrosheno{0};
        std::vector<std::string> uvedomleniya;
        pulse_.zaderzhat(true);
        {
            IgrokZvuka igrok("x", OtchetyIgry{[&](std::string t) { uvedomleniya.push_back(std::move(t)); }, {},
                                              [&](std::int64_t mks) { sbrosheno += mks; }});
            // 200 ms of a tone arrive while the output waits for the server.
            for (int i = 0; i < 10; ++i)
                igrok.dobavit(sinus(i * 960, 960), 0);
            pulse_.zaderzhat(false);
            igrok.doigrat();
            QVERIFY(igrok.igraet());
        }
        QCOMPARE(uvedomleniya, std::vector<std::string>());
        // Beyond the bound 80 ms went at once; the newest 40 ms, two
        // packets, fill the pre-buffer, and the 80 ms before them went when
        // the output opened.
        QCOMPARE(sbrosheno.load(), std::int64_t(200000 - PREDEL_OZHIDANIYA_ZVUKA_MKS + 80000));
    }

    // Sound that every packet of a whole second reached the output only a
    // while after it arrived is that much behind for good: the player
    // drops that much once the second is over. Here each packet is said to
    // have arrived 30 ms before it was handed over.
    void otstavanie_srezano()
    {
        std::atomic<std::int64_t> sbrosheno{0};
        std::atomic<int> sygrano{0};
        IgrokZvuka igrok("x", OtchetyIgry{{}, [&](std::int64_t) { ++sygrano; },
                                          [&](std::int64_t mks) { sbrosheno += mks; }});
        auto seychas = [] {
            return std::chrono::duration_cast<std::chrono::nanoseconds>(
                       std::chrono::steady_clock::now().time_since_epoch())
                .count();
        };
        const auto nachalo = std::chrono::steady_clock::now();
        std::int64_t do_otstavaniya = -1;
        for (int i = 0; i < 150; ++i) {
            std::this_thread::sleep_until(nachalo + std::chrono::milliseconds(20 * i));
            // What went at the start, before the output took its first sound.
            if (do_otstavaniya < 0 && sygrano > 0)
                do_otstavaniya = sbrosheno;
            igrok.dobavit(sinus(i * 960, 960), seychas() - 30000000);
        }
        igrok.doigrat();
        QVERIFY(igrok.igraet());
        QVERIFY(do_otstavaniya >= 0);
        QVERIFY2(sbrosheno - do_otstavaniya >= 30000,
                 qPrintable(QString("%1 ms dropped").arg(double(sbrosheno - do_otstavaniya) / 1000)));
    }

    // The whole sound thread: the phone sends Opus with its configuration;
    // the tone plays and every packet reaches the recorder's pre-roll. The
    // sound server may take a while to start taking sound; what waits
    // beyond the bound meanwhile is dropped and counted: all sound is
    // either heard or counted as dropped.
    void potok_igraet_i_kormit_zapis()
    {
        ZapisMonitora monitor;
        QVERIFY(monitor.nachat());

        std::atomic<std::int64_t> sbrosheno{0};
        ZvukovoyPotok z(IMYA_TELEFONA, [&](Otchety &o) {
            o.zvuk_sbroshen = [&](std::int64_t mks) { sbrosheno += mks; };
        });
        // A kept video key frame lets sound into the pre-roll.
        QVERIFY(!z.translyaciya->zapisat_video(Paket{{1, 2, 3}, 0, true}));
        z.poslat(chislo_be(KODEK_OPUS));
        z.poslat_paket(zagolovok_konfig(std::uint32_t(ton_.konfig.size())), ton_.konfig);
        // At the pace of the phone's clock, as a phone sends it.
        std::uint64_t bayty = 3;
        const auto nachalo = std::chrono::steady_clock::now();
        for (const auto &p : ton_.pakety) {
            std::this_thread::sleep_until(nachalo + std::chrono::microseconds(p.pts));
            z.poslat_paket(zagolovok_media(p.pts, false, std::uint32_t(p.bayty.size())), p.bayty);
            bayty += p.bayty.size();
        }
        QStringList potoki;
        for (int i = 0; i < 50 && potoki.isEmpty(); ++i) {
            QThread::msleep(40);
            potoki = potoki_pulse();
        }
        z.dozhdatsya();
        QByteArray slyshno = monitor.zakonchit();

        QCOMPARE(z.soobshcheniya->zvuki(), QStringList());
        QCOMPARE(potoki.size(), 1);
        QVERIFY2(potoki[0].contains("application.name = \"vorelan\""), qPrintable(potoki[0]));
        QVERIFY2(potoki[0].contains("media.name = \"" + IMYA_TELEFONA + "\""), qPrintable(potoki[0]));
        Zvuchanie zv = razobrat(slyshno);
        QVERIFY2(zv.skz > 3000, qPrintable(QString::number(zv.skz)));
        QVERIFY2(std::abs(zv.chastota - 440) < 440 * 0.05, qPrintable(QString::number(zv.chastota)));
        // A stream that ends by itself is played out: nothing is lost at the end.
        const double vsego = zv.sekund + double(sbrosheno) / 1e6;
        QVERIFY2(vsego > 1.95,
                 qPrintable(QString("heard %1 s, dropped %2 s").arg(zv.sekund).arg(double(sbrosheno) / 1e6)));

        QVERIFY(z.translyaciya->s_zapisyu([&](SlotZapisi &slot) {
            QVERIFY(slot.konfig_zvuka());
            QVERIFY(*slot.konfig_zvuka() == ton_.konfig);
            QCOMPARE(slot.predzapis_zvuk().size(), ton_.pakety.size());
            QCOMPARE(slot.predzapis_zvuk().back().pts, ton_.pakety.back().pts);
            QCOMPARE(slot.predzapis_zvuk().back().bayty, ton_.pakety.back().bayty);
            QCOMPARE(slot.predzapis_bayty(), bayty);
        }));
    }

    // Sound that comes faster than it plays (a backlog in the socket) does
    // not pile up: beyond a small bound the oldest is dropped and counted,
    // and what is heard is only the newest; the recorder still gets it all.
    void zapazdyvayushchiy_zvuk_sbroshen()
    {
        ZapisMonitora monitor;
        QVERIFY(monitor.nachat());
        std::atomic<std::int64_t> sbrosheno{0};
        ZvukovoyPotok z("x", [&](Otchety &o) {
            o.zvuk_sbroshen = [&](std::int64_t mks) { sbrosheno += mks; };
        });
        QVERIFY(!z.translyaciya->zapisat_video(Paket{{1}, 0, true}));
        z.poslat(chislo_be(KODEK_OPUS));
        z.poslat_paket(zagolovok_konfig(std::uint32_t(ton_.konfig.size())), ton_.konfig);
        for (const auto &p : ton_.pakety)
            z.poslat_paket(zagolovok_media(p.pts, false, std::uint32_t(p.bayty.size())), p.bayty);
        z.dozhdatsya();
        QByteArray slyshno = monitor.zakonchit();

        QCOMPARE(z.soobshcheniya->zvuki(), QStringList());
        QCOMPARE(zvuka_v_predzapisi(*z.translyaciya), ton_.pakety.size());
        // 2 s came at once; at most the bound plus what the output took can play.
        Zvuchanie zv = razobrat(slyshno);
        QVERIFY2(zv.sekund < 0.5, qPrintable(QString::number(zv.sekund)));
        QVERIFY2(sbrosheno >= 1500000, qPrintable(QString::number(sbrosheno)));
    }

    // Without a kept video packet, or without a sound configuration, sound
    // does not enter the pre-roll.
    void predzapis_zvuka_data()
    {
        QTest::addColumn<bool>("s_video");
        QTest::addColumn<bool>("s_konfigom");
        QTest::newRow("no video kept") << false << true;
        QTest::newRow("no configuration") << true << false;
    }
    void predzapis_zvuka()
    {
        QFETCH(bool, s_video);
        QFETCH(bool, s_konfigom);
        ZvukovoyPotok z("x");
        if (s_video)
            QVERIFY(!z.translyaciya->zapisat_video(Paket{{1}, 0, true}));
        z.poslat(chislo_be(KODEK_OPUS));
        if (s_konfigom)
            z.poslat_paket(zagolovok_konfig(std::uint32_t(ton_.konfig.size())), ton_.konfig);
        for (int i = 0; i < 5; ++i)
            z.poslat_paket(zagolovok_media(ton_.pakety[i].pts, false, std::uint32_t(ton_.pakety[i].bayty.size())),
                           ton_.pakety[i].bayty);
        z.dozhdatsya();
        QVERIFY(z.translyaciya->s_zapisyu([&](SlotZapisi &slot) {
            QCOMPARE(slot.konfig_zvuka().has_value(), s_konfigom);
            QVERIFY(slot.predzapis_zvuk().empty());
        }));
    }

    // Codec ids that give no sound: one notice, and the thread ends.
    void kodek_data()
    {
        QTest::addColumn<QByteArray>("kodek");
        QTest::addColumn<QString>("uvedomlenie");
        QTest::newRow("0") << QByteArray("\0\0\0\0", 4) << "Звук телефон не отдаёт: нужен Android 11 или новее";
        QTest::newRow("1") << QByteArray("\0\0\0\1", 4) << "Звук не настроился на телефоне";
        QTest::newRow("aac") << QByteArray("aac ") << "Телефон прислал звук в неизвестном формате";
        QTest::newRow("cut short") << QByteArray("op") << "";
    }
    void kodek()
    {
        QFETCH(QByteArray, kodek);
        QFETCH(QString, uvedomlenie);
        ZvukovoyPotok z("x");
        z.poslat(std::vector<std::uint8_t>(kodek.begin(), kodek.end()));
        if (!uvedomlenie.isEmpty()) {
            // The thread ends by itself, with the phone's end still open.
            z.potok.join();
            QCOMPARE(z.soobshcheniya->zvuki(), QStringList{uvedomlenie});
        } else {
            z.dozhdatsya();
            QCOMPARE(z.soobshcheniya->zvuki(), QStringList());
        }
    }

    // A stop wakes the thread blocked on its socket; it ends quietly.
    void ostanovka()
    {
        ZvukovoyPotok z("x");
        z.poslat(chislo_be(KODEK_OPUS));
        z.poslat_paket(zagolovok_media(0, false, std::uint32_t(ton_.pakety[0].bayty.size())), ton_.pakety[0].bayty);
        QThread::msleep(200);
        z.translyaciya->prervat();
        z.potok.join();
        QCOMPARE(z.soobshcheniya->zvuki(), QStringList());
    }

    // Without a sound server: one notice, and the packets still reach the recorder.
    void potok_bez_servera()
    {
        QByteArray byl = qgetenv("PULSE_SERVER");
        qputenv("PULSE_SERVER", "unix:/nonexistent/pulse/native");
        ZvukovoyPotok z("x");
        QVERIFY(!z.translyaciya->zapisat_video(Paket{{1}, 0, true}));
        z.poslat(chislo_be(KODEK_OPUS));
        z.poslat_paket(zagolovok_konfig(std::uint32_t(ton_.konfig.size())), ton_.konfig);
        for (int i = 0; i < 10; ++i)
            z.poslat_paket(zagolovok_media(ton_.pakety[i].pts, false, std::uint32_t(ton_.pakety[i].bayty.size())),
                           ton_.pakety[i].bayty);
        z.dozhdatsya();
        qputenv("PULSE_SERVER", byl);
        QCOMPARE(z.soobshcheniya->zvuki(), QStringList{"Звука не будет: вывод звука PulseAudio недоступен"});
        QCOMPARE(zvuka_v_predzapisi(*z.translyaciya), std::size_t(10));
    }

    // The sound server goes away in mid-stream: one notice, playback stops,
    // the recorder still gets every packet.
    void server_ischez()
    {
        QByteArray byl = qgetenv("PULSE_SERVER");
        QByteArray byl_konfig = qgetenv("PULSE_CLIENTCONFIG");
        {
            ServerPulse svoy;
            QString o = svoy.zapustit();
            QVERIFY2(o.isEmpty(), qPrintable(o));
            ZvukovoyPotok z("x");
            QVERIFY(!z.translyaciya->zapisat_video(Paket{{1}, 0, true}));
            z.poslat(chislo_be(KODEK_OPUS));
            z.poslat_paket(zagolovok_konfig(std::uint32_t(ton_.konfig.size())), ton_.konfig);
            auto poslat = [&](int ot, int do_) {
                for (int i = ot; i < do_; ++i)
                    z.poslat_paket(zagolovok_media(ton_.pakety[i].pts, false, std::uint32_t(ton_.pakety[i].bayty.size())),
                                   ton_.pakety[i].bayty);
            };
            poslat(0, 20);
            QTRY_COMPARE_WITH_TIMEOUT(zvuka_v_predzapisi(*z.translyaciya), std::size_t(20), 60000);
            // The output opens on the playback thread: the server goes once it took the stream.
            QTRY_VERIFY_WITH_TIMEOUT(!potoki_pulse().isEmpty(), 60000);
            svoy.ostanovit();
            poslat(20, 60);
            z.dozhdatsya();
            QCOMPARE(z.soobshcheniya->zvuki(), QStringList{"Звук прервался: звуковой сервер перестал принимать звук"});
            QCOMPARE(zvuka_v_predzapisi(*z.translyaciya), std::size_t(60));
        }
        qputenv("PULSE_SERVER", byl);
        qputenv("PULSE_CLIENTCONFIG", byl_konfig);
    }

    // No server at the given address: the output cannot be made.
    void bez_servera()
    {
        QByteArray byl = qgetenv("PULSE_SERVER");
        qputenv("PULSE_SERVER", "unix:/nonexistent/pulse/native");
        auto v = VyvodZvuka::otkryt("x");
        qputenv("PULSE_SERVER", byl);
        QVERIFY(!v);
        QCOMPARE(QString::fromStdString(v.oshibka()), QString("вывод звука PulseAudio недоступен"));
    }
};

QTEST_GUILESS_MAIN(TstZvuk)
#include "tst_zvuk.moc"
