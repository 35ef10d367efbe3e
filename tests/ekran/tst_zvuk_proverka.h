#pragma once
// What the real ffprobe and ffmpeg commands say about a recorded file.

#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QProcess>
#include <QString>
#include <QStringList>
#include <QTest>

#include <cmath>

namespace vorelan::test {

struct Vyvod {
    int kod = -1;
    QByteArray out;
    QByteArray err;
};

inline Vyvod vypolnit(const QString &programma, const QStringList &argumenty, int ms = 60000)
{
    QProcess p;
    p.start(programma, argumenty);
    Vyvod v;
    if (!p.waitForStarted(ms) || !p.waitForFinished(ms))
        return v;
    v.kod = p.exitStatus() == QProcess::NormalExit ? p.exitCode() : -1;
    v.out = p.readAllStandardOutput();
    v.err = p.readAllStandardError();
    return v;
}

// ffprobe's streams, packets and format of the file as JSON; empty on failure.
inline QJsonObject ffprobe(const QString &put)
{
    Vyvod v = vypolnit("ffprobe", {"-v", "error", "-show_streams", "-show_packets", "-show_format",
                                   "-of", "json", put});
    if (v.kod != 0)
        return {};
    return QJsonDocument::fromJson(v.out).object();
}

// Packets of one stream index, in file order.
inline QJsonArray pakety_potoka(const QJsonObject &probe, int indeks)
{
    QJsonArray vse = probe.value("packets").toArray(), rez;
    for (const auto &p : vse)
        if (p.toObject().value("stream_index").toInt() == indeks)
            rez.append(p);
    return rez;
}

// Stream 1 of a recording is Opus, 48000 Hz stereo, with at least `naimenshe`
// packets and none before time 0. Check QTest::currentTestFailed() after it.
inline void proverit_zvukovoy_potok(const QJsonObject &probe, qsizetype naimenshe)
{
    const QJsonObject zv = probe.value("streams").toArray()[1].toObject();
    QCOMPARE(zv.value("codec_name").toString(), QString("opus"));
    QCOMPARE(zv.value("sample_rate").toString(), QString("48000"));
    QCOMPARE(zv.value("channels").toInt(), 2);
    const QJsonArray pz = pakety_potoka(probe, 1);
    QVERIFY(pz.size() >= naimenshe);
    for (const auto &p : pz)
        QVERIFY(p.toObject().value("pts").toInteger() >= 0);
}

// "ffmpeg -v error -i file -f null -": empty text when the file decodes to its end cleanly.
inline QString oshibki_dekodirovaniya(const QString &put)
{
    Vyvod v = vypolnit("ffmpeg", {"-nostdin", "-v", "error", "-i", put, "-f", "null", "-"});
    if (v.kod != 0)
        return QString("ffmpeg exit %1: %2").arg(v.kod).arg(QString::fromUtf8(v.err));
    return QString::fromUtf8(v.err).trimmed();
}

inline double vremya(const QJsonValue &paket)
{
    return paket.toObject().value("pts_time").toString().toDouble();
}

// What every recording from the stand-in phone (30 pictures a second) must
// satisfy. With sound, the sound track covers the picture: it starts and
// ends within 0.1 s of it. Check QTest::currentTestFailed() after it.
inline void proverit_zapis(const QString &put, int shirina, int vysota, bool so_zvukom)
{
    QJsonObject probe = ffprobe(put);
    QJsonArray potoki = probe.value("streams").toArray();
    QCOMPARE(potoki.size(), so_zvukom ? 2 : 1);
    QJsonObject v = potoki[0].toObject();
    QCOMPARE(v.value("codec_name").toString(), QString("h264"));
    QCOMPARE(v.value("width").toInt(), shirina);
    QCOMPARE(v.value("height").toInt(), vysota);
    QJsonArray pv = pakety_potoka(probe, 0);
    QVERIFY(pv.size() >= 2);
    QCOMPARE(pv[0].toObject().value("pts").toInteger(), 0);
    QVERIFY(pv[0].toObject().value("flags").toString().startsWith('K'));
    // The stand-in sends 30 frames a second: the file lasts as many
    // thirtieths as it has pictures, within a frame.
    double dlitelnost = v.value("duration").toString().toDouble();
    QVERIFY2(std::abs(dlitelnost - pv.size() / 30.0) <= 1.0 / 30 + 1e-3,
             qPrintable(QString("%1 s for %2 frames").arg(dlitelnost).arg(pv.size())));
    if (so_zvukom) {
        const QJsonArray pz = pakety_potoka(probe, 1);
        proverit_zvukovoy_potok(probe, 1);
        if (QTest::currentTestFailed())
            return;
        const double konec_kartinki = vremya(pv.last()) + 1.0 / 30;
        const double konec_zvuka = vremya(pz.last()) + 0.02;
        QVERIFY2(std::abs(konec_zvuka - konec_kartinki) <= 0.1,
                 qPrintable(QString("sound ends at %1 s, the picture at %2 s").arg(konec_zvuka).arg(konec_kartinki)));
        QVERIFY2(vremya(pz.first()) <= 0.1, qPrintable(QString("sound starts at %1 s").arg(vremya(pz.first()))));
        // 20 ms packets without holes.
        QVERIFY2(pz.size() >= qsizetype((konec_zvuka - vremya(pz.first())) / 0.02) - 1,
                 qPrintable(QString("%1 sound packets").arg(pz.size())));
    }
    QCOMPARE(oshibki_dekodirovaniya(put), QString());
}

// The file's top-level MP4 boxes in order: type, offset, size. A box that
// runs past the end of the file ends the list (and is not in it).
struct BlokMp4 {
    QByteArray vid;
    qint64 nachalo = 0;
    qint64 dlina = 0;
};
inline QList<BlokMp4> bloki_mp4(const QString &put)
{
    QFile f(put);
    QList<BlokMp4> bloki;
    if (!f.open(QIODevice::ReadOnly))
        return bloki;
    const QByteArray d = f.readAll();
    qint64 i = 0;
    while (i + 8 <= d.size()) {
        auto be = [&](qint64 o, int n) {
            quint64 x = 0;
            for (int k = 0; k < n; ++k)
                x = (x << 8) | quint8(d[o + k]);
            return x;
        };
        qint64 n = qint64(be(i, 4));
        if (n == 1 && i + 16 <= d.size())
            n = qint64(be(i + 8, 8));
        if (n < 8 || i + n > d.size())
            break;
        bloki.append({d.mid(i + 4, 4), i, n});
        i += n;
    }
    return bloki;
}

} // namespace vorelan::test
