// Sound and recording through the screen item, end to end: the scripted adb
// starts the stand-in phone server, the tone plays into a real PulseAudio
// server, recordings are judged by ffprobe and ffmpeg.

#include "ekran.h"
#include "obshchee_translyacii.h"
#include "predel_fayla.h"
#include "tst_zvuk_proverka.h"
#include "tst_zvuk_pulse.h"
#include "zapusk_servera.h"
#include "zond.h"

#include <QDir>
#include <QFile>
#include <QGuiApplication>
#include <QTemporaryDir>
#include <QtTest>

#include <QFileInfo>

#include <cmath>
#include <csignal>
#include <sched.h>
#include <sys/mount.h>
#include <sys/resource.h>
#include <unistd.h>

using namespace vorelan;
using namespace vorelan::test;

namespace {

constexpr int SHIRINA = 202;
constexpr int VYSOTA = 120;

QStringList fayly(const QString &papka)
{
    return QDir(papka).entryList(QDir::Files, QDir::Name);
}

// Until the sound thread has kept the phone's sound configuration: a
// recording started before it has no sound stream.
bool dozhdatsya_konfiga_zvuka(const Ekran &e)
{
    return QTest::qWaitFor([&] {
        if (!e.translyaciya())
            return true;
        return e.translyaciya()->s_zapisyu([](SlotZapisi &s) { return s.konfig_zvuka().has_value(); }).value_or(false);
    }, 60000) && e.translyaciya();
}

// Until at least n new pictures were installed: a recording that long.
bool dozhdatsya_kadrov(const Ekran &e, int n)
{
    qint64 klyuch = e.kartinka() ? e.kartinka()->cacheKey() : 0;
    int novyh = 0;
    return QTest::qWaitFor([&] {
        if (!e.kartinka() || e.kartinka()->cacheKey() == klyuch)
            return false;
        klyuch = e.kartinka()->cacheKey();
        return ++novyh >= n;
    }, 120000);
}

} // namespace

class TstZapisEkran : public QObject {
    Q_OBJECT

    QTemporaryDir dom_;
    ServerPulse pulse_;
    QString papka_video_;
    bool svoy_mount_;

    // A running broadcast from the stand-in with these extra options.
    bool zapustit(Ekran &e, PodstavnoyAdb &adb, QStringList opcii, bool bez_konca = true)
    {
        std::vector<std::string> p{"--razmer", std::to_string(SHIRINA) + "x" + std::to_string(VYSOTA),
                                   "--gop", "15", "--fps", "30"};
        if (bez_konca)
            p.insert(p.end(), {"--kadrov", "30", "--povtoryat"});
        for (const QString &o : opcii)
            p.push_back(o.toStdString());
        pravila_translyacii(adb, p);
        e.nachat();
        return QTest::qWaitFor([&] { return (e.idyot() && e.kartinka()) || !e.est_translyaciya(); }, 60000)
            && e.idyot();
    }
    bool ostanovit(Ekran &e)
    {
        e.ostanovit();
        return QTest::qWaitFor([&] { return !e.est_translyaciya(); }, 60000) && port_svoboden();
    }

    void proverit_fayl(const QString &put, bool so_zvukom)
    {
        proverit_zapis(put, SHIRINA, VYSOTA, so_zvukom);
    }

public:
    explicit TstZapisEkran(bool svoy_mount) : svoy_mount_(svoy_mount) {}

private slots:
    void initTestCase()
    {
        QVERIFY(dom_.isValid());
        QVERIFY(vorelan::test::rabotat_s_faylom_servera(dom_.path().toStdString()));
        qputenv("HOME", dom_.path().toUtf8());
        qunsetenv("XDG_CONFIG_HOME");
        papka_video_ = dom_.path() + "/Videos/vorelan";
        QString o = pulse_.zapustit();
        QVERIFY2(o.isEmpty(), qPrintable(o));
    }
    void cleanupTestCase() { pulse_.ostanovit(); }
    void cleanup() { QDir(dom_.path() + "/Videos").removeRecursively(); }

    // Record, stop the recording, record again within the same second:
    // both files are whole, with sound to the picture's end, the second
    // under a free name; the tone plays.
    void zapis_i_ostanovka()
    {
        PodstavnoyAdb adb;
        Ekran e;
        QVERIFY(zapustit(e, adb, {"--imya", "Pixel Zvuk"}));
        QTRY_VERIFY_WITH_TIMEOUT(ServerPulse::pactl({"list", "sink-inputs"}).tekst.contains("media.name = \"Pixel Zvuk\""), 60000);
        QVERIFY(ServerPulse::pactl({"list", "sink-inputs"}).tekst.contains("application.name = \"vorelan\""));
        QVERIFY(dozhdatsya_konfiga_zvuka(e));

        QSignalSpy zapisyvaet(&e, &Ekran::zapisyvaetChanged);
        e.zapisat("Запись 2026-01-01 10-00-00");
        QCOMPARE(e.soobshchenie(), QString());
        QVERIFY(e.zapisyvaet());
        QCOMPARE(zapisyvaet.size(), 1);
        QCOMPARE(e.chasyZapisi(), QString("0:00"));
        e.zapisat("ignored while recording");
        QVERIFY(dozhdatsya_kadrov(e, 45));
        // The clock counts the recording's own seconds.
        QTRY_VERIFY_WITH_TIMEOUT(e.chasyZapisi() != "0:00", 30000);
        QVERIFY2(QRegularExpression("^0:0[1-9]$").match(e.chasyZapisi()).hasMatch(), qPrintable(e.chasyZapisi()));
        e.ostanovit_zapis();
        QVERIFY(!e.zapisyvaet());
        QCOMPARE(e.chasyZapisi(), QString());
        // The file is finished on a thread of its own.
        QTRY_COMPARE_WITH_TIMEOUT(e.soobshchenie(), QString("Запись сохранена в ~/Videos/vorelan"), 60000);

        e.zapisat("Запись 2026-01-01 10-00-00");
        QVERIFY(e.zapisyvaet());
        QVERIFY(dozhdatsya_kadrov(e, 20));
        e.ostanovit_zapis();
        QTRY_COMPARE_WITH_TIMEOUT(e.soobshchenie(), QString("Запись сохранена в ~/Videos/vorelan"), 60000);
        QVERIFY(e.idyot());
        QVERIFY(ostanovit(e));
        QCOMPARE(e.oshibka(), QString());

        QCOMPARE(fayly(papka_video_), (QStringList{"Запись 2026-01-01 10-00-00 (2).mp4", "Запись 2026-01-01 10-00-00.mp4"}));
        proverit_fayl(papka_video_ + "/Запись 2026-01-01 10-00-00.mp4", true);
        proverit_fayl(papka_video_ + "/Запись 2026-01-01 10-00-00 (2).mp4", true);
    }

    // Stopping the broadcast finishes the recording with its message.
    void konec_translyacii()
    {
        PodstavnoyAdb adb;
        Ekran e;
        QVERIFY(zapustit(e, adb, {}));
        QVERIFY(dozhdatsya_konfiga_zvuka(e));
        e.zapisat("konec");
        QVERIFY(e.zapisyvaet());
        QVERIFY(dozhdatsya_kadrov(e, 30));
        QVERIFY(ostanovit(e));
        QVERIFY(!e.zapisyvaet());
        QCOMPARE(e.soobshchenie(), QString("Запись сохранена в ~/Videos/vorelan"));
        proverit_fayl(papka_video_ + "/konec.mp4", true);
    }

    // The phone ends the stream during a recording: the broadcast's error,
    // and the file finished all the same.
    void telefon_zakryl_potok()
    {
        PodstavnoyAdb adb;
        Ekran e;
        QVERIFY(zapustit(e, adb, {"--kadrov", "60", "--zakryt-v-konce"}, false));
        QVERIFY(dozhdatsya_konfiga_zvuka(e));
        e.zapisat("obryv");
        QVERIFY(e.zapisyvaet());
        QVERIFY(QTest::qWaitFor([&] { return !e.est_translyaciya(); }, 60000));
        QVERIFY(port_svoboden());
        QVERIFY(!e.zapisyvaet());
        QVERIFY2(e.oshibka().startsWith("поток оборвался: "), qPrintable(e.oshibka()));
        QCOMPARE(e.soobshchenie(), QString("Запись сохранена в ~/Videos/vorelan"));
        proverit_fayl(papka_video_ + "/obryv.mp4", true);
    }

    // The phone leaves during a broadcast and a recording. Back while it is
    // waited for, the broadcast starts again by itself with its size and bit
    // rate; the recording does not, and its saved message stays. Another
    // phone chosen, or the wait given up, leaves it stopped; another phone
    // chosen while it runs stops it with a word why.
    void telefon_vernulsya_data()
    {
        QTest::addColumn<QString>("kak");
        QTest::addColumn<bool>("snova");
        QTest::newRow("back after the break") << "posle" << true;
        QTest::newRow("gone before the break") << "do" << true;
        QTest::newRow("back before the break") << "bystro" << true;
        QTest::newRow("another phone after the break") << "drugoy" << false;
        QTest::newRow("wait given up") << "konchilos" << false;
        QTest::newRow("another phone while running") << "drugoy vo vremya" << false;
    }
    void telefon_vernulsya()
    {
        QFETCH(QString, kak);
        QFETCH(bool, snova);
        PodstavnoyAdb adb;
        Ekran e;
        e.setSeriya("A");
        e.setRazmer(1280);
        e.setBitreyt(4);
        QVERIFY(zapustit(e, adb, {"--kadrov", "60", "--zakryt-v-konce"}, false));
        QVERIFY(dozhdatsya_konfiga_zvuka(e));
        e.zapisat("obryv");
        QVERIFY(e.zapisyvaet());
        const auto ushyol = [&] {
            e.setPerepodklyuchenie(true);
            e.setSeriya(QString());
        };
        if (kak == "do" || kak == "bystro")
            ushyol();
        if (kak == "bystro")
            e.setSeriya("A");
        if (kak == "drugoy vo vremya") {
            QVERIFY(dozhdatsya_kadrov(e, 30));
            e.setSeriya("B");
        }
        const QString sohranena("Запись сохранена в ~/Videos/vorelan");
        QVERIFY(QTest::qWaitFor([&] { return e.soobshchenie() == sohranena; }, 60000));
        if (kak != "bystro") {
            QVERIFY(!e.est_translyaciya());
            QVERIFY(port_svoboden());
        }
        if (kak == "drugoy vo vremya") {
            QCOMPARE(e.oshibka(), QString("Трансляция остановлена: выбран другой телефон"));
        } else if (kak != "bystro") {
            QVERIFY2(e.oshibka().startsWith("поток оборвался"), qPrintable(e.oshibka()));
            if (kak == "posle" || kak == "drugoy" || kak == "konchilos")
                ushyol();
            if (kak == "drugoy")
                e.setSeriya("B");
            if (kak == "konchilos")
                e.setPerepodklyuchenie(false);
            QVERIFY(!e.est_translyaciya());
            e.setSeriya("A");
        }
        QCOMPARE(e.est_translyaciya(), snova);
        if (snova) {
            QVERIFY(QTest::qWaitFor([&] { return e.idyot() || !e.est_translyaciya(); }, 60000));
            QVERIFY(e.idyot());
        }
        int zapuskov = 0;
        for (const auto &k : adb.zhurnal()) {
            // Control's question to the phone is not a launch.
            if (k.at(0) == "shell" && k != std::vector<std::string>{"shell", komanda_zonda()}) {
                QCOMPARE(k, (std::vector<std::string>{"shell", komanda_servera(id_seansa(::getpid()), 1280, 4)}));
                ++zapuskov;
            }
        }
        QCOMPARE(zapuskov, snova ? 2 : 1);
        if (snova) {
            QCOMPARE(e.oshibka(), QString());
            QVERIFY(ostanovit(e));
        }
        QVERIFY(!e.zapisyvaet());
        QCOMPARE(e.soobshchenie(), sohranena);
        QCOMPARE(e.razmer(), 1280);
        QCOMPARE(e.bitreyt(), 4);
        proverit_fayl(papka_video_ + "/obryv.mp4", true);
    }

    void otkazy_data()
    {
        QTest::addColumn<QString>("imya");
        QTest::addColumn<bool>("pomekha"); // a file where the videos folder should be
        QTest::addColumn<QString>("soobshchenie");
        QTest::newRow("slash in the name") << "a/b" << false
                                           << "Запись не начата: не удалось создать файл <dom>/Videos/vorelan/a/b.mp4";
        QTest::newRow("folder not creatable") << "x" << true << "Запись не начата: Это не папка (20)";
    }
    void otkazy()
    {
        QFETCH(QString, imya);
        QFETCH(bool, pomekha);
        QFETCH(QString, soobshchenie);
        Ekran e;
        e.zapisat(imya);
        QCOMPARE(e.soobshchenie(), QString("Запись не начата: трансляция не идёт"));

        PodstavnoyAdb adb;
        QVERIFY(zapustit(e, adb, {}));
        QFile f(dom_.path() + "/Videos");
        if (pomekha) {
            QVERIFY(f.open(QIODevice::WriteOnly));
            f.close();
        }
        e.zapisat(imya);
        if (pomekha)
            QVERIFY(f.remove());
        QCOMPARE(e.soobshchenie(), soobshchenie.replace("<dom>", dom_.path()));
        QVERIFY(!e.zapisyvaet());
        QVERIFY(e.idyot());
        QCOMPARE(fayly(papka_video_), QStringList());
        QVERIFY(ostanovit(e));
        QCOMPARE(e.soobshchenie(), soobshchenie); // the end does not speak of a recording
    }

    // The file system refuses to grow the file: the recording is cut short
    // with its message, and the picture keeps coming.
    void oshibka_zapisi()
    {
        PodstavnoyAdb adb;
        Ekran e;
        QVERIFY(zapustit(e, adb, {}));
        e.zapisat("predel");
        QVERIFY(e.zapisyvaet());
        PredelFayla predel(65536);
        QVERIFY(predel.ustanovlen());
        const bool prervana = QTest::qWaitFor([&] { return !e.zapisyvaet(); }, 60000);
        QVERIFY(predel.snyat());
        QVERIFY(prervana);
        QCOMPARE(e.soobshchenie(), QString("Запись прервана: запись в файл не удалась"));
        QVERIFY(e.idyot());
        const qint64 klyuch = e.kartinka()->cacheKey();
        QTRY_VERIFY_WITH_TIMEOUT(e.kartinka()->cacheKey() != klyuch, 60000);
        QVERIFY(ostanovit(e));
        QCOMPARE(e.oshibka(), QString());
        QCOMPARE(e.soobshchenie(), QString("Запись прервана: запись в файл не удалась"));
    }

    // The videos folder is a small file system that fills up during the
    // recording: the recording is cut short with its message, the picture
    // goes on, and what was written plays to its end without an error.
    void disk_zapolnen()
    {
        if (!svoy_mount_)
            QSKIP("no mount namespace of its own: cannot mount the small file system");
        const QString papka = dom_.path() + "/Videos";
        QVERIFY(QDir().mkpath(papka));
        QCOMPARE(::mount("vorelan-test", papka.toLocal8Bit().constData(), "tmpfs", MS_NOSUID | MS_NODEV,
                         "size=4m,mode=0755"),
                 0);
        struct Razmontirovat {
            QString p;
            ~Razmontirovat() { ::umount2(p.toLocal8Bit().constData(), MNT_DETACH); }
        } razmontirovat{papka};

        PodstavnoyAdb adb;
        Ekran e;
        QVERIFY(zapustit(e, adb, {}));
        QTest::qWait(500); // the sound configuration, as in zapis_i_ostanovka
        e.zapisat("polnyy");
        QVERIFY(e.zapisyvaet());
        const QString put = papka_video_ + "/polnyy.mp4";
        // A few whole fragments first.
        QVERIFY(QTest::qWaitFor([&] {
            int mdat = 0;
            for (const BlokMp4 &b : bloki_mp4(put))
                mdat += b.vid == "mdat";
            return mdat >= 3;
        }, 30000));
        // Then the rest of the space goes to another file.
        {
            QFile zapolnitel(papka + "/zapolnitel");
            QVERIFY(zapolnitel.open(QIODevice::WriteOnly));
            const QByteArray kusok(4096, 'z');
            while (zapolnitel.write(kusok) == kusok.size() && zapolnitel.flush()) {
            }
        }
        QVERIFY(QTest::qWaitFor([&] { return !e.zapisyvaet(); }, 30000));
        QCOMPARE(e.soobshchenie(), QString("Запись прервана: запись в файл не удалась"));
        QVERIFY(e.idyot());
        const qint64 klyuch = e.kartinka()->cacheKey();
        QTRY_VERIFY(e.kartinka()->cacheKey() != klyuch);
        QVERIFY(ostanovit(e));
        QCOMPARE(e.oshibka(), QString());

        const QList<BlokMp4> bloki = bloki_mp4(put);
        QCOMPARE(bloki.last().nachalo + bloki.last().dlina, QFileInfo(put).size());
        QCOMPARE(bloki.last().vid, QByteArray("mdat"));
        proverit_fayl(put, true);
    }

    // The phone gives no sound: the notice, the picture, a video-only file.
    void bez_zvuka()
    {
        PodstavnoyAdb adb;
        Ekran e;
        QVERIFY(zapustit(e, adb, {"--kodek-zvuka", "0"}));
        QTRY_COMPARE_WITH_TIMEOUT(e.soobshchenie(), QString("Звук телефон не отдаёт: нужен Android 11 или новее"), 60000);
        e.zapisat("bez_zvuka");
        QVERIFY(e.zapisyvaet());
        QVERIFY(dozhdatsya_kadrov(e, 30));
        e.ostanovit_zapis();
        QVERIFY(ostanovit(e));
        proverit_fayl(papka_video_ + "/bez_zvuka.mp4", false);
    }

    // No sound server: the notice; the picture and the recorded sound go on.
    void bez_servera_zvuka()
    {
        QByteArray byl = qgetenv("PULSE_SERVER");
        qputenv("PULSE_SERVER", "unix:/nonexistent/pulse/native");
        PodstavnoyAdb adb;
        Ekran e;
        const bool zapushchena = zapustit(e, adb, {});
        qputenv("PULSE_SERVER", byl);
        QVERIFY(zapushchena);
        QTRY_COMPARE_WITH_TIMEOUT(e.soobshchenie(), QString("Звука не будет: вывод звука PulseAudio недоступен"), 60000);
        QVERIFY(dozhdatsya_konfiga_zvuka(e));
        e.zapisat("bez_servera");
        QVERIFY(e.zapisyvaet());
        QVERIFY(dozhdatsya_kadrov(e, 30));
        e.ostanovit_zapis();
        QVERIFY(ostanovit(e));
        proverit_fayl(papka_video_ + "/bez_servera.mp4", true);
    }

    // Two snapshots within the same second: the second gets a free name.
    void snimki_v_odnu_sekundu()
    {
        PodstavnoyAdb adb;
        Ekran e;
        QVERIFY(zapustit(e, adb, {}));
        // Saved off the GUI thread: the message comes when the file is there.
        e.snimok("Снимок 2026-01-01 10-00-00");
        QTRY_COMPARE_WITH_TIMEOUT(e.soobshchenie(), QString("Снимок сохранён в ~/Pictures/vorelan"), 60000);
        e.snimok("Снимок 2026-01-01 10-00-00");
        QCOMPARE(e.soobshchenie(), QString());
        QTRY_COMPARE_WITH_TIMEOUT(e.soobshchenie(), QString("Снимок сохранён в ~/Pictures/vorelan"), 60000);
        e.snimok("a/b");
        QTRY_COMPARE_WITH_TIMEOUT(e.soobshchenie(), QString("Снимок не сохранён в ~/Pictures/vorelan/a/b.png"), 60000);
        QVERIFY(ostanovit(e));
        const QString papka = dom_.path() + "/Pictures/vorelan";
        QCOMPARE(fayly(papka), (QStringList{"Снимок 2026-01-01 10-00-00 (2).png", "Снимок 2026-01-01 10-00-00.png"}));
        for (const QString &f : fayly(papka)) {
            QImage k(papka + "/" + f);
            QCOMPARE(k.size(), QSize(SHIRINA, VYSOTA));
        }
    }

    // The window closes during a recording: the item goes, and the file is
    // whole at once, before any thread had time to finish it.
    void element_unichtozhen()
    {
        PodstavnoyAdb adb;
        auto *e = new Ekran;
        QVERIFY(zapustit(*e, adb, {}));
        QVERIFY(dozhdatsya_konfiga_zvuka(*e));
        e->zapisat("okno_zakryto");
        QVERIFY(e->zapisyvaet());
        QVERIFY(dozhdatsya_kadrov(*e, 30));
        delete e;
        proverit_fayl(papka_video_ + "/okno_zakryto.mp4", true);
        QVERIFY(port_svoboden());
    }

    // Without a recording too, the broadcast ends with its item: the stream
    // that would go on for minutes stops and the tunnel is removed.
    void element_unichtozhen_bez_zapisi()
    {
        PodstavnoyAdb adb;
        auto *e = new Ekran;
        QVERIFY(zapustit(*e, adb, {}));
        delete e;
        QVERIFY(port_svoboden());
        QTRY_VERIFY_WITH_TIMEOUT(!adb.zhurnal().empty() && adb.zhurnal().back() ==
                                     (std::vector<std::string>{"forward", "--remove", "tcp:27183"}),
                                 60000);
    }
};

// A mount namespace of its own, made before any thread exists, so that the
// full-disk case can mount a small file system that nobody else sees.
int main(int argc, char *argv[])
{
    const bool svoy = ::unshare(CLONE_NEWNS) == 0 && ::mount(nullptr, "/", nullptr, MS_REC | MS_PRIVATE, nullptr) == 0;
    QGuiApplication app(argc, argv);
    TstZapisEkran t(svoy);
    QTEST_SET_MAIN_SOURCE_PATH
    return QTest::qExec(&t, argc, argv);
}
#include "tst_zapis_ekran.moc"
