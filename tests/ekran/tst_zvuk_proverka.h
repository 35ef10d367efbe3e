#pragma once
// What the real ffprobe and ffmpeg commands say about a recorded file.

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QProcess>
#include <QString>
#include <QStringList>
#include <QTest>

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

} // namespace vorelan::test
