// The MP4 recorder on its own, fed with real H.264 and Opus packets; the files
// are judged by the real ffprobe and ffmpeg commands.

#include "predel_fayla.h"
#include "tst_zvuk_obrazcy.h"
#include "tst_zvuk_proverka.h"
#include "zapisyvatel.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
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

// The flags of the first track fragment header (tfhd) in a moof box.
quint32 flagi_tfhd(const QString &put, const BlokMp4 &moof)
{
    QFile f(put);
    if (!f.open(QIODevice::ReadOnly) || !f.seek(moof.nachalo))
        return 0xffffffffu;
    const QByteArray d = f.read(moof.dlina);
    const auto be32 = [&](qsizetype o) {
        quint32 x = 0;
        for (int k = 0; k < 4; ++k)
            x = (x << 8) | quint8(d[o + k]);
        return x;
    };
    // moof > traf > tfhd, each box a 32-bit size and a 4-byte type.
    for (qsizetype i = 8; i + 8 <= d.size();) {
        const qsizetype n = qsizetype(be32(i));
        if (n < 8 || i + n > d.size())
            break;
        if (d.mid(i + 4, 4) == "traf") {
            for (qsizetype j = i + 8; j + 12 <= i + n;) {
                const qsizetype m = qsizetype(be32(j));
                if (m < 8)
                    break;
                if (d.mid(j + 4, 4) == "tfhd")
                    return be32(j + 8) & 0xffffffu;
                j += m;
            }
        }
        i += n;
    }
    return 0xffffffffu;
}

} // namespace

class TstZapis : public QObject {
    Q_OBJECT

    QTemporaryDir papka_;
    Obrazcy video_;
    Obrazcy zvuk_;
    Obrazcy dlinnyy_; // 3 s with a key frame every 1.5 s

    // Picture and sound as they would arrive, from the first packet on.
    void zapisat_vse(Zapisyvatel &z, const Obrazcy &video, int kadrov)
    {
        const std::int64_t nachalo = video.pakety[0].pts;
        std::size_t a = 0;
        for (int v = 0; v < kadrov; ++v) {
            const auto &pv = video.pakety[v];
            for (; a < zvuk_.pakety.size() && zvuk_.pakety[a].pts <= pv.pts; ++a)
                QVERIFY(zapisat(z, Zapisyvatel::ZVUK, zvuk_.pakety[a], nachalo));
            QVERIFY(zapisat(z, Zapisyvatel::VIDEO, pv, nachalo));
        }
    }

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
        zvuk_ = sdelat_opus(160, 440);
        dlinnyy_ = sdelat_h264(SHIRINA, VYSOTA, 90, FPS, 45);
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

    // The file's layout: ftyp, a moov without samples, fragments (moof and
    // mdat) of at most one second that start at key frames where the key
    // frames come at least every second, and the fragment index (mfra) last.
    // The duration is exact and a seek lands on the key frame before it.
    void fragmenty_data()
    {
        QTest::addColumn<int>("gop");
        QTest::newRow("key frame every 0.5 s") << GOP;
        QTest::newRow("key frame every 1.5 s") << 45;
    }
    void fragmenty()
    {
        QFETCH(int, gop);
        const Obrazcy &video = gop == GOP ? video_ : dlinnyy_;
        const int kadrov = int(video.pakety.size());
        auto otkryt = Zapisyvatel::otkryt(parametry(QString("fragmenty %1").arg(gop), true));
        QVERIFY(otkryt);
        Zapisyvatel &z = **otkryt;
        zapisat_vse(z, video, kadrov);
        if (QTest::currentTestFailed())
            return;
        const QString put = QString::fromStdString(z.put());
        // While the writer is still open, every fragment but the one being
        // filled is already on disk, and each moof counts its data offsets
        // from itself, so that a fragment stands alone.
        const qint64 do_zaversheniya = QFileInfo(put).size();
        int na_diske = 0;
        for (const BlokMp4 &b : bloki_mp4(put)) {
            if (b.vid == "mdat")
                ++na_diske;
            if (b.vid == "moof")
                QCOMPARE(flagi_tfhd(put, b) & 0x020001u, 0x020000u);
        }
        QVERIFY(na_diske >= 1);
        QVERIFY(z.zavershit());

        const QList<BlokMp4> bloki = bloki_mp4(put);
        // Before the finish the file ended at a fragment's boundary, not
        // wherever a write buffer happened to fill: the fragments still held
        // (the one being filled, and what the interleaving of the two
        // streams kept back) begin there.
        QList<qint64> nachala_moof;
        for (const BlokMp4 &b : bloki)
            if (b.vid == "moof")
                nachala_moof.append(b.nachalo);
        QVERIFY2(nachala_moof.contains(do_zaversheniya), qPrintable(QString::number(do_zaversheniya)));
        QVERIFY(bloki.size() >= 5);
        QCOMPARE(bloki.first().vid, QByteArray("ftyp"));
        QCOMPARE(bloki[1].vid, QByteArray("moov"));
        QCOMPARE(bloki.last().vid, QByteArray("mfra"));
        QCOMPARE(bloki.last().nachalo + bloki.last().dlina, QFileInfo(put).size());
        QList<qint64> moof;
        for (qsizetype i = 2; i + 1 < bloki.size(); i += 2) {
            QCOMPARE(bloki[i].vid, QByteArray("moof"));
            QCOMPARE(bloki[i + 1].vid, QByteArray("mdat"));
            moof.append(bloki[i].nachalo);
        }
        QCOMPARE(bloki.size(), 3 + 2 * moof.size());

        QJsonObject probe = ffprobe(put);
        QCOMPARE(probe.value("streams").toArray().size(), 2);
        const double dlitelnost = probe.value("streams").toArray()[0].toObject().value("duration").toString().toDouble();
        QVERIFY2(std::abs(dlitelnost - double(kadrov) / FPS) < 1e-3, qPrintable(QString::number(dlitelnost)));
        const QJsonArray pv = pakety_potoka(probe, 0);
        QCOMPARE(pv.size(), qsizetype(kadrov));
        // Video packets by fragment, from their byte position.
        QList<QList<QJsonObject>> po_fragmentam(moof.size());
        for (const auto &p : pv) {
            const qint64 pos = p.toObject().value("pos").toString().toLongLong();
            qsizetype f = moof.size() - 1;
            while (f > 0 && moof[f] > pos)
                --f;
            po_fragmentam[f].append(p.toObject());
        }
        for (const auto &fr : po_fragmentam) {
            if (fr.isEmpty())
                continue;
            const double ot = fr.first().value("pts_time").toString().toDouble();
            const double do_ = fr.last().value("pts_time").toString().toDouble() + 1.0 / FPS;
            QVERIFY2(do_ - ot <= 1.0 + 1e-6, qPrintable(QString("%1 s to %2 s").arg(ot).arg(do_)));
            if (gop <= FPS)
                QVERIFY2(fr.first().value("flags").toString().startsWith('K'), qPrintable(QString::number(ot)));
        }

        // Seeking to 1.2 s lands on the last key frame before it.
        Vyvod v = vypolnit("ffprobe", {"-v", "error", "-read_intervals", "1.2%+#1", "-select_streams", "v",
                                       "-show_entries", "packet=pts_time,flags", "-of", "csv=p=0", put});
        QCOMPARE(v.kod, 0);
        const double klyuch = double(int(1.2 * FPS) / gop * gop) / FPS;
        const QString pervyy = QString::fromUtf8(v.out).split('\n').first().trimmed();
        QVERIFY2(pervyy.startsWith(QString("%1,K").arg(klyuch, 0, 'f', 6)), qPrintable(pervyy));
    }

    // A file cut anywhere, as by a crash or a power cut, opens, and its whole
    // fragments decode without error: every packet of them is there.
    void obryv_v_lyubom_meste()
    {
        auto otkryt = Zapisyvatel::otkryt(parametry("obryv", true));
        QVERIFY(otkryt);
        Zapisyvatel &z = **otkryt;
        zapisat_vse(z, video_, int(video_.pakety.size()));
        if (QTest::currentTestFailed())
            return;
        QVERIFY(z.zavershit());
        const QString put = QString::fromStdString(z.put());
        QFile f(put);
        QVERIFY(f.open(QIODevice::ReadOnly));
        const QByteArray ves = f.readAll();
        const QJsonArray pakety = ffprobe(put).value("packets").toArray();
        QVERIFY(!pakety.isEmpty());

        for (double dolya : {0.3, 0.55, 0.8, 0.97}) {
            const qint64 srez = qint64(dolya * double(ves.size()));
            const QString kusok = papka_.path() + QString("/srez %1.mp4").arg(dolya);
            QFile k(kusok);
            QVERIFY(k.open(QIODevice::WriteOnly));
            QCOMPARE(k.write(ves.left(srez)), srez);
            k.close();
            QCOMPARE(ffprobe(kusok).value("streams").toArray().size(), 2);

            // The packets that lie wholly in fragments that the cut left whole.
            qint64 konec_celyh = 0;
            for (const BlokMp4 &b : bloki_mp4(kusok))
                if (b.vid == "mdat")
                    konec_celyh = b.nachalo + b.dlina;
            qsizetype ozhidaetsya = 0;
            for (const auto &p : pakety) {
                const QJsonObject o = p.toObject();
                if (o.value("pos").toString().toLongLong() + o.value("size").toString().toLongLong() <= konec_celyh)
                    ++ozhidaetsya;
            }
            QVERIFY(ozhidaetsya > 0);

            obrezat_do_celyh_fragmentov(kusok.toStdString());
            QCOMPARE(QFileInfo(kusok).size(), konec_celyh);
            QCOMPARE(oshibki_dekodirovaniya(kusok), QString());
            QCOMPARE(ffprobe(kusok).value("packets").toArray().size(), ozhidaetsya);
        }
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

    // A recorder dropped unfinished leaves a file without its index: it plays
    // to its last whole fragment, the one still in memory is lost. A failed
    // start removes its file.
    void bez_trailera_i_udalenie()
    {
        QString put;
        {
            auto z = Zapisyvatel::otkryt(parametry("bez_trailera", false));
            QVERIFY(z);
            for (const ObrazecPaketa &p : video_.pakety)
                QVERIFY(zapisat(**z, 0, p));
            put = QString::fromStdString((*z)->put());
        }
        QVERIFY(QFile::exists(put));
        QCOMPARE(bloki_mp4(put).last().vid, QByteArray("mdat"));
        QCOMPARE(oshibki_dekodirovaniya(put), QString());
        const qsizetype zapisano = pakety_potoka(ffprobe(put), 0).size();
        QVERIFY2(zapisano >= GOP && zapisano < qsizetype(video_.pakety.size()), qPrintable(QString::number(zapisano)));

        // The muxer refuses the header after the file was made.
        auto p = parametry("udalit", false);
        p.shirina = 70000; // more than MP4 can hold
        const QStringList do_ = QDir(papka_.path()).entryList(QDir::Files | QDir::NoDotAndDotDot);
        auto z = Zapisyvatel::otkryt(p);
        QVERIFY(!z);
        QCOMPARE(QString::fromStdString(z.oshibka()), QString("не удалось записать заголовок файла"));
        QVERIFY(!QFile::exists(papka_.path() + "/udalit.mp4"));
        QCOMPARE(QDir(papka_.path()).entryList(QDir::Files | QDir::NoDotAndDotDot), do_);
    }

    // A write that the file system refuses (file size limit) is reported
    // as the write failure, and finishing the file then fails too; the
    // file keeps its whole fragments.
    void oshibka_zapisi()
    {
        auto z = Zapisyvatel::otkryt(parametry("predel", false));
        QVERIFY(z);
        PredelFayla predel(65536);
        QVERIFY(predel.ustanovlen());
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
        QVERIFY(predel.snyat());
        QCOMPARE(QString::fromStdString(oshibka), QString("запись в файл не удалась"));
        QVERIFY(!konec);
        QCOMPARE(QString::fromStdString(konec.oshibka()), QString("файл записи не дописан"));
        // What was written plays: the half-written fragment is cut away.
        const QString put = QString::fromStdString((*z)->put());
        QCOMPARE(bloki_mp4(put).last().vid, QByteArray("mdat"));
        QCOMPARE(bloki_mp4(put).last().nachalo + bloki_mp4(put).last().dlina, QFileInfo(put).size());
        QVERIFY(pakety_potoka(ffprobe(put), 0).size() >= GOP);
        QCOMPARE(oshibki_dekodirovaniya(put), QString());
    }
};

QTEST_GUILESS_MAIN(TstZapis)
#include "tst_zapis.moc"
