#pragma once
// A real PulseAudio server with a null sink, started and stopped by the test
// by its process id, with its own runtime folder; this process is pointed at
// it through PULSE_SERVER. Also: recording the sink's monitor with parec and
// judging what it carried.
//
// The null sink does not rewind: a rewinding one sleeps in long blocks
// while idle and, when a stream starts or resumes, renders again what it
// had rendered ahead, while its monitor has already handed the first
// rendering on; the monitor then misses part of what a sound card would
// play.

#include <QByteArray>
#include <QDir>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>
#include <QTemporaryFile>
#include <QThread>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <signal.h>
#include <sys/wait.h>

namespace vorelan::test {

class ServerPulse {
public:
    ~ServerPulse() { ostanovit(); }

    // Empty text on success, else what went wrong.
    QString zapustit()
    {
        if (!papka_.isValid())
            return "no temporary folder";
        const QString runtime = papka_.path() + "/run";
        const QString dom = papka_.path() + "/home";
        QDir().mkpath(runtime + "/pulse");
        QDir().mkpath(dom);
        soket_ = runtime + "/native";
        const QString klient = papka_.path() + "/client.conf";
        QFile f(klient);
        if (!f.open(QIODevice::WriteOnly) || f.write("autospawn = no\n") < 0)
            return "client.conf";
        f.close();

        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert("XDG_RUNTIME_DIR", runtime);
        env.insert("PULSE_RUNTIME_PATH", runtime + "/pulse");
        env.insert("HOME", dom);
        env.remove("PULSE_SERVER");
        process_.setProcessEnvironment(env);
        process_.setProcessChannelMode(QProcess::ForwardedErrorChannel);
        process_.start("pulseaudio",
                       {"-n", "--daemonize=no", "--exit-idle-time=-1", "--use-pid-file=no",
                        "--disable-shm=yes", "--log-level=error", "-L",
                        "module-null-sink sink_name=null rate=48000 channels=2 norewinds=1", "-L",
                        "module-native-protocol-unix auth-anonymous=1 socket=" + soket_});
        if (!process_.waitForStarted(10000))
            return "pulseaudio did not start";
        qputenv("PULSE_SERVER", ("unix:" + soket_).toUtf8());
        qputenv("PULSE_CLIENTCONFIG", klient.toUtf8());
        for (int i = 0; i < 100; ++i) {
            if (process_.state() != QProcess::Running)
                return "pulseaudio ended at start";
            if (QFile::exists(soket_) && pactl({"info"}).kod == 0)
                return {};
            QThread::msleep(100);
        }
        return "pulseaudio did not answer";
    }

    // Ends the server by its own process id.
    void ostanovit()
    {
        if (process_.state() == QProcess::NotRunning)
            return;
        ::kill(static_cast<pid_t>(process_.processId()), SIGTERM);
        if (!process_.waitForFinished(5000)) {
            ::kill(static_cast<pid_t>(process_.processId()), SIGKILL);
            process_.waitForFinished(5000);
        }
    }

    // Holds the server still (SIGSTOP) or lets it go on (SIGCONT): a server
    // that answers nothing, as one starved of time.
    void zaderzhat(bool da)
    {
        if (process_.state() == QProcess::Running)
            ::kill(static_cast<pid_t>(process_.processId()), da ? SIGSTOP : SIGCONT);
    }

    struct Otvet {
        int kod = -1;
        QString tekst;
    };
    static Otvet pactl(const QStringList &argumenty)
    {
        QProcess p;
        p.start("pactl", argumenty);
        Otvet o;
        if (p.waitForFinished(10000) && p.exitStatus() == QProcess::NormalExit) {
            o.kod = p.exitCode();
            o.tekst = QString::fromUtf8(p.readAllStandardOutput());
        }
        return o;
    }

private:
    QTemporaryDir papka_;
    QString soket_;
    QProcess process_;
};

// Records the null sink's monitor as raw 16-bit stereo 48000 Hz.
class ZapisMonitora {
public:
    // The samples go to a file: nothing reads a pipe while the test waits.
    bool nachat()
    {
        if (!fayl_.open())
            return false;
        p_.setStandardOutputFile(fayl_.fileName());
        p_.start("parec", {"-d", "null.monitor", "--raw", "--format=s16le", "--rate=48000", "--channels=2",
                           "--latency-msec=20"});
        if (!p_.waitForStarted(30000))
            return false;
        // Listening once the server lists parec's recording stream.
        const QString pid = QString("application.process.id = \"%1\"").arg(p_.processId());
        for (int i = 0; i < 600; ++i) {
            if (ServerPulse::pactl({"list", "source-outputs"}).tekst.contains(pid))
                return true;
            QThread::msleep(50);
        }
        return false;
    }
    QByteArray zakonchit()
    {
        ::kill(static_cast<pid_t>(p_.processId()), SIGTERM);
        p_.waitForFinished(5000);
        return fayl_.readAll();
    }

private:
    QTemporaryFile fayl_;
    QProcess p_;
};

struct Zvuchanie {
    double skz = 0;      // root mean square of the left channel, over what sounds
    double chastota = 0; // from the zero crossings of what sounds
    double sekund = 0;   // from the first to the last sample that sounds
};

// Judges the left channel in blocks of 10 ms: a block sounds when a sample
// in it is above a small threshold. A gap the sound server left while it
// was starved of time (a busy machine) counts for the length, not for the
// level or the pitch.
inline Zvuchanie razobrat(const QByteArray &syroe)
{
    constexpr qsizetype BLOK = 480;
    const auto *s = reinterpret_cast<const std::int16_t *>(syroe.constData());
    const qsizetype n = syroe.size() / 4;
    qsizetype nachalo = -1, konec = -1, zvuchit = 0;
    double summa = 0;
    int perekhody = 0;
    for (qsizetype b = 0; b < n; b += BLOK) {
        const qsizetype e = std::min(n, b + BLOK);
        qsizetype pervyy = -1, posledniy = -1;
        for (qsizetype i = b; i < e; ++i)
            if (std::abs(s[2 * i]) > 500) {
                if (pervyy < 0)
                    pervyy = i;
                posledniy = i;
            }
        if (pervyy < 0)
            continue;
        if (nachalo < 0)
            nachalo = pervyy;
        konec = posledniy;
        zvuchit += e - b;
        for (qsizetype i = b; i < e; ++i) {
            summa += double(s[2 * i]) * s[2 * i];
            if (i > 0 && (s[2 * (i - 1)] < 0) != (s[2 * i] < 0))
                ++perekhody;
        }
    }
    Zvuchanie z;
    if (nachalo < 0 || konec <= nachalo)
        return z;
    z.skz = std::sqrt(summa / double(zvuchit));
    z.sekund = double(konec - nachalo + 1) / 48000.0;
    z.chastota = perekhody / 2.0 / (double(zvuchit) / 48000.0);
    return z;
}

} // namespace vorelan::test
