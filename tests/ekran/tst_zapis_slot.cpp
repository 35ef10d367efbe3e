// Recording through the broadcast's recorder slot: the pre-roll from the last
// key frame, sound from the first written picture on, the start refusals.

#include "predel_fayla.h"
#include "translyaciya.h"
#include "tst_zvuk_obrazcy.h"
#include "tst_zvuk_proverka.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <QtTest>

#include <cmath>
#include <csignal>
#include <latch>
#include <mutex>
#include <thread>

#include <sys/resource.h>

using namespace vorelan;
using namespace vorelan::test;

namespace {

constexpr int SHIRINA = 320;
constexpr int VYSOTA = 180;
constexpr int FPS = 30;
constexpr int GOP = 15;

Paket paket(const ObrazecPaketa &o)
{
    return Paket{o.bayty, o.pts, o.klyuchevoy};
}

// Takes the recording out and closes its file, as the finisher does.
Gotovo zakonchit(SlotZapisi &slot)
{
    std::unique_ptr<OtkrytayaZapis> z = slot.vynut();
    return z ? z->zavershit() : oshibka("the slot held no recording");
}

} // namespace

class TstZapisSlot : public QObject {
    Q_OBJECT

    QTemporaryDir papka_;
    Obrazcy video_;
    Obrazcy zvuk_;

    // Feeds both streams in the order of their phone time, video packets
    // [ot, do_) and the sound that falls before each of them.
    std::size_t sled_zvuk_ = 0;
    void kormit(SlotZapisi &slot, std::size_t ot, std::size_t do_)
    {
        for (std::size_t v = ot; v < do_; ++v) {
            for (; sled_zvuk_ < zvuk_.pakety.size() && zvuk_.pakety[sled_zvuk_].pts <= video_.pakety[v].pts; ++sled_zvuk_)
                QVERIFY(!slot.zvuk(paket(zvuk_.pakety[sled_zvuk_])));
            QVERIFY(!slot.video(paket(video_.pakety[v])));
        }
    }
    void novyy_slot(SlotZapisi &slot, bool so_zvukom)
    {
        sled_zvuk_ = 0;
        slot.novyy_konfig_video(video_.konfig);
        if (so_zvukom)
            slot.novyy_konfig_zvuka(zvuk_.konfig);
        slot.novyy_potok(SHIRINA, VYSOTA);
    }
    QStringList fayly() const { return QDir(papka_.path()).entryList(QDir::Files); }

private slots:
    void initTestCase()
    {
        QVERIFY(papka_.isValid());
        video_ = sdelat_h264(SHIRINA, VYSOTA, 60, FPS, GOP);
        zvuk_ = sdelat_opus(100, 440);
    }

    // Pressed at frame `nazhatie`: the file starts at the key frame before it.
    void s_predzapisyu_data()
    {
        QTest::addColumn<int>("nazhatie");
        QTest::addColumn<bool>("so_zvukom");
        QTest::newRow("in the second group, with sound") << 22 << true;
        QTest::newRow("right after a key frame, with sound") << 31 << true;
        QTest::newRow("in the second group, picture only") << 22 << false;
    }
    void s_predzapisyu()
    {
        QFETCH(int, nazhatie);
        QFETCH(bool, so_zvukom);
        SlotZapisi slot;
        novyy_slot(slot, so_zvukom);
        kormit(slot, 0, nazhatie);
        const int klyuch = (nazhatie - 1) / GOP * GOP;
        QCOMPARE(slot.predzapis_video().size(), std::size_t(nazhatie - klyuch));
        QVERIFY(so_zvukom != slot.predzapis_zvuk().empty());
        for (const Paket &p : slot.predzapis_zvuk())
            QVERIFY(p.pts >= video_.pakety[klyuch].pts);

        auto put = slot.nachat(papka_.path().toStdString(), "Запись " + std::to_string(nazhatie) + std::to_string(so_zvukom));
        QVERIFY2(put, put ? "" : put.oshibka().c_str());
        QVERIFY(slot.predzapis_video().empty() && slot.predzapis_zvuk().empty());
        QCOMPARE(slot.predzapis_bayty(), std::uint64_t(0));
        QCOMPARE(slot.nachalo(), std::optional<std::int64_t>(video_.pakety[klyuch].pts));
        kormit(slot, nazhatie, video_.pakety.size());
        QVERIFY(zakonchit(slot));
        QVERIFY(!slot.zapisyvaet());

        const QString fayl = QString::fromStdString(*put);
        QJsonObject probe = ffprobe(fayl);
        QJsonArray potoki = probe.value("streams").toArray();
        QCOMPARE(potoki.size(), so_zvukom ? 2 : 1);
        QCOMPARE(potoki[0].toObject().value("codec_name").toString(), QString("h264"));
        QCOMPARE(potoki[0].toObject().value("width").toInt(), SHIRINA);
        QCOMPARE(potoki[0].toObject().value("height").toInt(), VYSOTA);
        QJsonArray pv = pakety_potoka(probe, 0);
        QCOMPARE(pv.size(), qsizetype(video_.pakety.size()) - klyuch);
        QCOMPARE(pv[0].toObject().value("pts").toInteger(), 0);
        QVERIFY(pv[0].toObject().value("flags").toString().startsWith('K'));
        double dlitelnost = potoki[0].toObject().value("duration").toString().toDouble();
        double ozhidaemaya = double(video_.pakety.size() - klyuch) / FPS;
        QVERIFY2(std::abs(dlitelnost - ozhidaemaya) <= 1.0 / FPS + 1e-6, qPrintable(QString::number(dlitelnost)));
        if (so_zvukom) {
            QJsonObject zv = potoki[1].toObject();
            QCOMPARE(zv.value("codec_name").toString(), QString("opus"));
            QCOMPARE(zv.value("sample_rate").toString(), QString("48000"));
            QJsonArray pz = pakety_potoka(probe, 1);
            // Sound from the first key frame's time on, up to the last picture.
            qsizetype ozhidaetsya = 0;
            for (const auto &p : zvuk_.pakety)
                if (p.pts >= video_.pakety[klyuch].pts && p.pts <= video_.pakety.back().pts)
                    ++ozhidaetsya;
            QCOMPARE(pz.size(), ozhidaetsya);
            QCOMPARE(pz[0].toObject().value("pts").toInteger(), 0);
            for (const auto &p : pz)
                QVERIFY(p.toObject().value("pts").toInteger() >= 0);
        }
        QCOMPARE(oshibki_dekodirovaniya(fayl), QString());
    }

    // Started while no key frame is kept: packets wait for the next key
    // frame, sound before it is dropped.
    void bez_predzapisi()
    {
        SlotZapisi slot;
        novyy_slot(slot, true);
        kormit(slot, 0, 5);
        slot.novyy_potok(SHIRINA, VYSOTA); // empties the video pre-roll
        auto put = slot.nachat(papka_.path().toStdString(), "bez_predzapisi");
        QVERIFY(put);
        QVERIFY(!slot.nachalo());
        kormit(slot, 5, video_.pakety.size());
        QVERIFY(zakonchit(slot));
        QJsonObject probe = ffprobe(QString::fromStdString(*put));
        QJsonArray pv = pakety_potoka(probe, 0);
        QCOMPARE(pv.size(), qsizetype(video_.pakety.size()) - GOP);
        QVERIFY(pv[0].toObject().value("flags").toString().startsWith('K'));
        QCOMPARE(pv[0].toObject().value("pts").toInteger(), 0);
        // Sound fed after the key frame that opened the file, none before it
        // (sound of the key frame's own time came before it and is dropped).
        qsizetype ozhidaetsya = 0;
        for (const auto &p : zvuk_.pakety)
            if (p.pts > video_.pakety[GOP].pts && p.pts <= video_.pakety.back().pts)
                ++ozhidaetsya;
        QVERIFY(ozhidaetsya > 0);
        const QJsonArray pz = pakety_potoka(probe, 1);
        QCOMPARE(pz.size(), ozhidaetsya);
        for (const auto &p : pz)
            QVERIFY(p.toObject().value("pts").toInteger() > 0);
        QCOMPARE(oshibki_dekodirovaniya(QString::fromStdString(*put)), QString());
    }

    // One key frame, then sound only (a still screen while music plays, or
    // a server that sends large sound packets): the sound side holds the
    // same 64 MiB bound as the picture's. Past it the whole pre-roll goes,
    // and it stays empty until the next key frame.
    void zvuk_v_predele()
    {
        SlotZapisi slot;
        novyy_slot(slot, true);
        QVERIFY(!slot.video(paket(video_.pakety[0])));
        const std::uint64_t klyuch = video_.pakety[0].bayty.size();
        constexpr std::size_t MiB = 1 << 20;
        std::size_t pusto = 0;
        for (int i = 0; i < 200; ++i) {
            Paket p{std::vector<std::uint8_t>(MiB, 0x55), video_.pakety[0].pts + 20000 * (i + 1), false};
            QVERIFY(!slot.zvuk(std::move(p)));
            std::uint64_t derzhit = 0;
            for (const Paket &z : slot.predzapis_zvuk())
                derzhit += z.bayty.size();
            for (const Paket &v : slot.predzapis_video())
                derzhit += v.bayty.size();
            QVERIFY2(derzhit <= PREDEL_PREDZAPISI, qPrintable(QString::number(derzhit)));
            QCOMPARE(slot.predzapis_bayty(), derzhit);
            pusto += derzhit == 0;
        }
        // Dropped at the packet that would pass the bound; from then on no
        // sound is kept without a key frame.
        QCOMPARE(pusto, std::size_t(200 - (PREDEL_PREDZAPISI - klyuch) / MiB));
        QVERIFY(!slot.video(paket(video_.pakety[GOP])));
        QCOMPARE(slot.predzapis_video().size(), std::size_t(1));
        QCOMPARE(slot.predzapis_bayty(), std::uint64_t(video_.pakety[GOP].bayty.size()));
    }

    // A start only writes the file's header: the pre-roll goes in with the
    // streaming threads' next packet (or with the finish), ahead of it.
    void predzapis_pishut_potoki_data()
    {
        QTest::addColumn<bool>("sleduyushchiy_zvuk"); // the next packet is sound, not picture
        QTest::addColumn<bool>("srazu_konec");        // finished before any next packet
        QTest::addColumn<bool>("vynuta");             // taken out and finished on another thread
        QTest::newRow("next packet a picture") << false << false << false;
        QTest::newRow("next packet sound") << true << false << false;
        QTest::newRow("finished at once") << false << true << false;
        QTest::newRow("taken out, finished elsewhere") << false << true << true;
    }
    void predzapis_pishut_potoki()
    {
        QFETCH(bool, sleduyushchiy_zvuk);
        QFETCH(bool, srazu_konec);
        QFETCH(bool, vynuta);
        SlotZapisi slot;
        novyy_slot(slot, true);
        const int nazhatie = 22, klyuch = GOP;
        kormit(slot, 0, nazhatie);
        const std::size_t v_predzapisi = slot.predzapis_video().size() + slot.predzapis_zvuk().size();
        QVERIFY(slot.predzapis_zvuk().size() > 0);
        auto put = slot.nachat(papka_.path().toStdString(),
                               QString("potoki %1 %2").arg(sleduyushchiy_zvuk).arg(srazu_konec).toStdString());
        QVERIFY(put);
        QCOMPARE(slot.nezapisano(), v_predzapisi);
        QCOMPARE(slot.nachalo(), std::optional<std::int64_t>(video_.pakety[klyuch].pts));
        if (!srazu_konec) {
            if (sleduyushchiy_zvuk)
                QVERIFY(!slot.zvuk(paket(zvuk_.pakety[sled_zvuk_++])));
            else
                QVERIFY(!slot.video(paket(video_.pakety[nazhatie])));
            QCOMPARE(slot.nezapisano(), std::size_t(0));
        }
        if (vynuta) {
            std::unique_ptr<OtkrytayaZapis> zapis = slot.vynut();
            QVERIFY(zapis);
            QVERIFY(!slot.zapisyvaet());
            QCOMPARE(slot.nezapisano(), std::size_t(0));
            // Packets after the take go to the pre-roll, not into the file.
            QVERIFY(!slot.video(paket(video_.pakety[nazhatie])));
            QCOMPARE(slot.predzapis_video().size(), std::size_t(0));
            Gotovo itog = oshibka("not finished");
            std::thread([&] { itog = zapis->zavershit(); }).join();
            QVERIFY2(itog, itog ? "" : itog.oshibka().c_str());
        } else {
            QVERIFY(zakonchit(slot));
        }
        const QString fayl = QString::fromStdString(*put);
        QJsonArray pv = pakety_potoka(ffprobe(fayl), 0);
        const int ozhidaetsya = nazhatie - klyuch + (srazu_konec || sleduyushchiy_zvuk ? 0 : 1);
        QCOMPARE(pv.size(), qsizetype(ozhidaetsya));
        QVERIFY(pv[0].toObject().value("flags").toString().startsWith('K'));
        QCOMPARE(oshibki_dekodirovaniya(fayl), QString());
    }

    void otkazy()
    {
        QStringList do_ = fayly();
        SlotZapisi slot;
        auto r = slot.nachat(papka_.path().toStdString(), "net_konfiga");
        QVERIFY(!r);
        QCOMPARE(QString::fromStdString(r.oshibka()), QString("трансляция ещё не прислала первый кадр"));

        novyy_slot(slot, true);
        kormit(slot, 0, 3);
        r = slot.nachat(papka_.path().toStdString(), "a/b");
        QVERIFY(!r);
        QCOMPARE(QString::fromStdString(r.oshibka()), "не удалось создать файл " + papka_.path() + "/a/b.mp4");
        QCOMPARE(fayly(), do_);

        // A slot that records already keeps its recording.
        auto pervaya = slot.nachat(papka_.path().toStdString(), "pervaya");
        QVERIFY(pervaya);
        auto vtoraya = slot.nachat(papka_.path().toStdString(), "vtoraya");
        QVERIFY(vtoraya);
        QCOMPARE(*vtoraya, *pervaya);
        QVERIFY(!QFile::exists(papka_.path() + "/vtoraya.mp4"));
        QVERIFY(zakonchit(slot));
    }

    // A write that fails takes the recording out of the slot and hands it
    // back with the error: the slot records no more, later packets go to the
    // pre-roll, and the file can still be closed as far as it got.
    void sboy_zapisi()
    {
        SlotZapisi slot;
        novyy_slot(slot, false);
        kormit(slot, 0, 16);
        auto put = slot.nachat(papka_.path().toStdString(), "sboy");
        QVERIFY(put);
        PredelFayla predel(QFileInfo(QString::fromStdString(*put)).size() + 1024);
        QVERIFY(predel.ustanovlen());
        std::optional<SboyZapisi> sboy;
        std::size_t v = 16;
        for (; v < video_.pakety.size() && !sboy; ++v)
            sboy = slot.video(paket(video_.pakety[v]));
        QVERIFY(predel.snyat());
        QVERIFY(sboy);
        QCOMPARE(QString::fromStdString(sboy->oshibka), QString("запись в файл не удалась"));
        QVERIFY(sboy->zapis);
        QCOMPARE(sboy->zapis->put(), *put);
        QVERIFY(!slot.zapisyvaet());
        QVERIFY(!slot.video(paket(video_.pakety[GOP * 2])));
        QCOMPARE(slot.predzapis_video().size(), std::size_t(1));
        (void)sboy->zapis->zavershit();
    }

    // The finisher closes recordings in the order it was handed them, off
    // the caller's thread, and reports each once its file is whole; a report
    // without a recording comes after the files handed over before it, or at
    // once when nothing is pending. What it still holds when it goes is
    // closed first.
    void zavershenie()
    {
        const auto s_predzapisyu = [this](const std::string &imya) {
            SlotZapisi slot;
            novyy_slot(slot, true);
            kormit(slot, 0, 40);
            auto put = slot.nachat(papka_.path().toStdString(), imya);
            return std::make_pair(QString::fromStdString(put ? *put : put.oshibka()), slot.vynut());
        };
        const qsizetype paketov = 40 - 30; // from the key frame before the start

        std::mutex m;
        QStringList poryadok;
        bool vse_v_fone = true;
        const auto zdes = std::this_thread::get_id();
        {
            ZavershenieZapisey z;
            std::thread::id gde;
            z.zavershit(nullptr, [&](Gotovo g) {
                QVERIFY(g);
                gde = std::this_thread::get_id();
            });
            QCOMPARE(gde, zdes);

            for (const char *imya : {"zavershenie 1", "zavershenie 2"}) {
                auto [fayl, zapis] = s_predzapisyu(imya);
                QVERIFY2(zapis, qPrintable(fayl));
                z.zavershit(std::move(zapis), [&, fayl](Gotovo g) {
                    const bool tselyy = g && pakety_potoka(ffprobe(fayl), 0).size() == paketov;
                    std::lock_guard l(m);
                    poryadok << QFileInfo(fayl).fileName() + (tselyy ? " whole" : " not whole");
                    vse_v_fone = vse_v_fone && std::this_thread::get_id() != zdes;
                });
            }
            z.zavershit(nullptr, [&](Gotovo g) {
                std::lock_guard l(m);
                poryadok << (g ? "end" : "end failed");
            });
            z.dozhdatsya();
            std::lock_guard l(m);
            QCOMPARE(poryadok, (QStringList{"zavershenie 1.mp4 whole", "zavershenie 2.mp4 whole", "end"}));
            QVERIFY(vse_v_fone);
        }

        {
            // A report handed over while a recording is still in hand (held
            // here in its own report) waits for it as well.
            auto [fayl, zapis] = s_predzapisyu("zavershenie 4");
            QVERIFY2(zapis, qPrintable(fayl));
            std::latch v_rabote(1), otpustit(1);
            QStringList poryadok2;
            ZavershenieZapisey z;
            z.zavershit(std::move(zapis), [&](Gotovo g) {
                v_rabote.count_down();
                otpustit.wait();
                std::lock_guard l(m);
                poryadok2 << (g ? "file" : "file failed");
            });
            v_rabote.wait();
            z.zavershit(nullptr, [&](Gotovo) {
                std::lock_guard l(m);
                poryadok2 << "report";
            });
            otpustit.count_down();
            z.dozhdatsya();
            std::lock_guard l(m);
            QCOMPARE(poryadok2, (QStringList{"file", "report"}));
        }

        auto [fayl, zapis] = s_predzapisyu("zavershenie 3");
        QVERIFY2(zapis, qPrintable(fayl));
        {
            ZavershenieZapisey z;
            z.zavershit(std::move(zapis), {});
        }
        QCOMPARE(pakety_potoka(ffprobe(fayl), 0).size(), paketov);
        QCOMPARE(oshibki_dekodirovaniya(fayl), QString());
    }
};

QTEST_GUILESS_MAIN(TstZapisSlot)
#include "tst_zapis_slot.moc"
