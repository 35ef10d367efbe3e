// The MP4 recorder on its own, fed with real H.264 and Opus packets; the files
// are judged by the real ffprobe and ffmpeg commands.

#include "tst_zvuk_obrazcy.h"
#include "tst_zvuk_proverka.h"
#include "zapisyvatel.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QtTest>

#include <cmath>
#include <csignal>
#include <sys/resource.h>

using namespace vorelan;
using namespace vorelan::test;

namespace {

constexpr int SHIRINA = 318; // not a multiple of 4 on purpose
constexpr int VYSOTA = 240;
constexpr int FPS = 30;
constexpr int GOP = 15;

// The packet at its phone time, counted from `nachalo`.
Gotovo zapisat(Zapisyvatel &z, int potok, const ObrazecPaketa &p, std::int64_t nachalo = 0)
{
    return z.zapisat_paket(potok, p.bayty.data(), p.bayty.size(), p.pts - nachalo, p.klyuchevoy);
}

} // namespace

class TstZapis : public QObject {
    Q_OBJECT

    QTemporaryDir papka_;
    Obrazcy video_;
    Obrazcy zvuk_;

    ParametryZapisi parametry(const QString &imya, bool so_zvukom) const
    {
        ParametryZapisi p;
        p.papka = papka_.path().toStdString();
        p.imya = imya.toStdString();
        p.shirina = SHIRINA;
        p.vysota = VYSOTA;
        p.konfig_video = video_.konfig;
        if (so_zvukom)
            p.konfig_zvuka = zvuk_.konfig;
        return p;
    }

private slots:
    void initTestCase()
    {
        QVERIFY(papka_.isValid());
        video_ = sdelat_h264(SHIRINA, VYSOTA, 60, FPS, GOP);
        zvuk_ = sdelat_opus(100, 440);
        QCOMPARE(video_.pakety.size(), std::size_t(60));
        QVERIFY(video_.pakety[0].klyuchevoy && video_.pakety[GOP].klyuchevoy && !video_.pakety[1].klyuchevoy);
        QVERIFY(zvuk_.pakety.size() >= 100);
        QVERIFY(!video_.konfig.empty() && !zvuk_.konfig.empty());
    }

    // A recording that starts at the key frame `pervyy`: video packets from
    // there on, sound from that moment on, interleaved as they would arrive.
    void zapis_data()
    {
        QTest::addColumn<bool>("so_zvukom");
        QTest::addColumn<int>("pervyy");
        QTest::newRow("picture and sound from the start") << true << 0;
        QTest::newRow("picture and sound from the second key frame") << true << GOP;
        QTest::newRow("picture only") << false << 0;
    }
    void zapis()
    {
        QFETCH(bool, so_zvukom);
        QFETCH(int, pervyy);
        QString imya = QString("Запись %1 %2").arg(so_zvukom).arg(pervyy);
        auto otkryt = Zapisyvatel::otkryt(parametry(imya, so_zvukom));
        QVERIFY2(otkryt, otkryt ? "" : otkryt.oshibka().c_str());
        Zapisyvatel &z = **otkryt;
        QCOMPARE(z.so_zvukom(), so_zvukom);
        QCOMPARE(QString::fromStdString(z.put()), papka_.path() + "/" + imya + ".mp4");

        const std::int64_t nachalo = video_.pakety[pervyy].pts;
        std::size_t a = 0;
        qsizetype zvukovyh = 0;
        for (std::size_t v = pervyy; v < video_.pakety.size(); ++v) {
            const auto &pv = video_.pakety[v];
            for (; a < zvuk_.pakety.size() && zvuk_.pakety[a].pts <= pv.pts; ++a)
                if (so_zvukom && zvuk_.pakety[a].pts >= nachalo) {
                    QVERIFY(zapisat(z, Zapisyvatel::ZVUK, zvuk_.pakety[a], nachalo));
                    ++zvukovyh;
                }
            QVERIFY(zapisat(z, Zapisyvatel::VIDEO, pv, nachalo));
        }
        QVERIFY(z.zavershit());

        QJsonObject probe = ffprobe(QString::fromStdString(z.put()));
        QJsonArray potoki = probe.value("streams").toArray();
        QCOMPARE(potoki.size(), so_zvukom ? 2 : 1);
        QJsonObject v = potoki[0].toObject();
        QCOMPARE(v.value("codec_name").toString(), QString("h264"));
        QCOMPARE(v.value("width").toInt(), SHIRINA);
        QCOMPARE(v.value("height").toInt(), VYSOTA);
        if (so_zvukom) {
            // Every sound packet written is in the file.
            QVERIFY(zvukovyh > 0);
            proverit_zvukovoy_potok(probe, zvukovyh);
            QCOMPARE(pakety_potoka(probe, 1).size(), zvukovyh);
            if (QTest::currentTestFailed())
                return;
        }

        QJsonArray pv = pakety_potoka(probe, 0);
        QCOMPARE(pv.size(), qsizetype(video_.pakety.size() - pervyy));
        QCOMPARE(pv[0].toObject().value("pts").toInteger(), 0);
        QVERIFY(pv[0].toObject().value("flags").toString().startsWith('K'));
        QVERIFY(pv[GOP].toObject().value("flags").toString().startsWith('K'));
        QVERIFY(!pv[1].toObject().value("flags").toString().startsWith('K'));

        double ozhidaemaya = double(video_.pakety.size() - pervyy) / FPS;
        double dlitelnost = v.value("duration").toString().toDouble();
        QVERIFY2(std::abs(dlitelnost - ozhidaemaya) <= 1.0 / FPS + 1e-6,
                 qPrintable(QString("duration %1, expected %2").arg(dlitelnost).arg(ozhidaemaya)));

        QCOMPARE(oshibki_dekodirovaniya(QString::fromStdString(z.put())), QString());
    }

    // Two packets of one stream with the same phone time get t and t + 1.
    void odinakovoe_vremya()
    {
        auto z = Zapisyvatel::otkryt(parametry("odinakovoe", false));
        QVERIFY(z);
        ObrazecPaketa vtoroy = video_.pakety[1];
        vtoroy.pts = video_.pakety[0].pts;
        QVERIFY(zapisat(**z, 0, video_.pakety[0]));
        QVERIFY(zapisat(**z, 0, vtoroy));
        QVERIFY(zapisat(**z, 0, video_.pakety[2]));
        QVERIFY((*z)->zavershit());
        QJsonArray pv = pakety_potoka(ffprobe(QString::fromStdString((*z)->put())), 0);
        QCOMPARE(pv.size(), 3);
        QCOMPARE(pv[0].toObject().value("pts").toInteger(), 0);
        QCOMPARE(pv[1].toObject().value("pts").toInteger(), 1);
        QVERIFY(pv[2].toObject().value("pts").toInteger() > 1);
    }

    // A second recording started within the same second keeps the first file.
    void svobodnoe_imya()
    {
        auto p = parametry("Запись 2026-01-01 10-00-00", false);
        auto pervyy = Zapisyvatel::otkryt(p);
        auto vtoroy = Zapisyvatel::otkryt(p);
        auto tretiy = Zapisyvatel::otkryt(p);
        QVERIFY(pervyy && vtoroy && tretiy);
        QCOMPARE(QString::fromStdString((*vtoroy)->put()), papka_.path() + "/Запись 2026-01-01 10-00-00 (2).mp4");
        QCOMPARE(QString::fromStdString((*tretiy)->put()), papka_.path() + "/Запись 2026-01-01 10-00-00 (3).mp4");
        for (Zapisyvatel *z : {pervyy->get(), vtoroy->get(), tretiy->get()}) {
            QVERIFY(zapisat(*z, 0, video_.pakety[0]));
            QVERIFY(z->zavershit());
            QCOMPARE(oshibki_dekodirovaniya(QString::fromStdString(z->put())), QString());
        }
    }

    void oshibki_otkrytiya_data()
    {
        QTest::addColumn<QString>("papka");
        QTest::addColumn<QString>("imya");
        QTest::addColumn<QString>("tekst");
        QTest::newRow("slash in the name") << "" << "net/takoy" << "не удалось создать файл <papka>/net/takoy.mp4";
        QTest::newRow("missing folder") << "/net/papki" << "x" << "не удалось создать файл /net/papki/x.mp4";
        QTest::newRow("NUL in the name") << "" << QString("a") + QChar(0) + "b" << "недопустимое имя файла записи";
    }
    void oshibki_otkrytiya()
    {
        QFETCH(QString, papka);
        QFETCH(QString, imya);
        QFETCH(QString, tekst);
        auto p = parametry(imya, true);
        if (!papka.isEmpty())
            p.papka = papka.toStdString();
        QStringList do_ = QDir(papka_.path()).entryList(QDir::Files | QDir::NoDotAndDotDot);
        auto z = Zapisyvatel::otkryt(p);
        QVERIFY(!z);
        QCOMPARE(QString::fromStdString(z.oshibka()), tekst.replace("<papka>", papka_.path()));
        QCOMPARE(QDir(papka_.path()).entryList(QDir::Files | QDir::NoDotAndDotDot), do_);
    }

    // A recorder dropped unfinished leaves a file without its trailer; a
    // failed start removes its file.
    void bez_trailera_i_udalenie()
    {
        QString put;
        {
            auto z = Zapisyvatel::otkryt(parametry("bez_trailera", false));
            QVERIFY(z);
                QVERIFY(zapisat(**z, 0, video_.pakety[0]));
            put = QString::fromStdString((*z)->put());
        }
        QVERIFY(QFile::exists(put));
        QVERIFY(!oshibki_dekodirovaniya(put).isEmpty());

        auto z = Zapisyvatel::otkryt(parametry("udalit", false));
        QVERIFY(z);
        put = QString::fromStdString((*z)->put());
        QVERIFY(QFile::exists(put));
        (*z)->udalit_fayl();
        QVERIFY(!QFile::exists(put));
        QVERIFY((*z)->zavershit()); // nothing left to finish
    }

    // A write that the file system refuses (file size limit) is reported
    // as the write failure, and finishing the file then fails too.
    void oshibka_zapisi()
    {
        auto z = Zapisyvatel::otkryt(parametry("predel", false));
        QVERIFY(z);
        std::signal(SIGXFSZ, SIG_IGN);
        rlimit staryy{};
        QCOMPARE(getrlimit(RLIMIT_FSIZE, &staryy), 0);
        rlimit noviy = staryy;
        noviy.rlim_cur = 4096;
        QCOMPARE(setrlimit(RLIMIT_FSIZE, &noviy), 0);
        std::string oshibka;
        // Several times the size of FFmpeg's write buffer, so that it is flushed.
        for (int krug = 0; krug < 8 && oshibka.empty(); ++krug)
            for (ObrazecPaketa p : video_.pakety) {
                p.pts += krug * 2000000;
                Gotovo r = zapisat(**z, 0, p);
                if (!r) {
                    oshibka = r.oshibka();
                    break;
                }
            }
        Gotovo konec = (*z)->zavershit();
        QCOMPARE(setrlimit(RLIMIT_FSIZE, &staryy), 0);
        QCOMPARE(QString::fromStdString(oshibka), QString("запись в файл не удалась"));
        QVERIFY(!konec);
        QCOMPARE(QString::fromStdString(konec.oshibka()), QString("файл записи не дописан"));
    }
};

QTEST_GUILESS_MAIN(TstZapis)
#include "tst_zapis.moc"
