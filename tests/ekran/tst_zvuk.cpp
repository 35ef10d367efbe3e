// Sound: Opus decoding and playback through a real PulseAudio server with a
// null sink, judged by pactl and by what parec hears on the sink's monitor.

#include "dekoder_zvuka.h"
#include "tst_zvuk_obrazcy.h"
#include "tst_zvuk_pulse.h"
#include "vyvod_zvuka.h"

#include <QtTest>

#include <atomic>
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
        auto s = (*d)->dekodirovat(musor, 0);
        QVERIFY(s);
        QVERIFY(s->empty());
    }

    // The phone's tone reaches the null sink through a stream named after
    // the application and the phone.
    void ton_v_pulseaudio()
    {
        ZapisMonitora monitor;
        QVERIFY(monitor.nachat());
        QThread::msleep(300);

        auto d = DekoderZvuka::sozdat();
        QVERIFY(d);
        auto v = VyvodZvuka::otkryt(IMYA_TELEFONA.toStdString());
        QVERIFY2(v, v ? "" : v.oshibka().c_str());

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
        QThread::msleep(300); // what the 80 ms buffer still holds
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
        QVERIFY2(z.sekund > 1.5, qPrintable(QString::number(z.sekund)));

        // The stream is gone once the output is closed.
        QCOMPARE(potoki_pulse().size(), 0);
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
