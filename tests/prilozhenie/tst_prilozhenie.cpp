// Start-up and exit of the whole program. Each start runs in a child process
// of its own: one process holds one application.

#include "podstavnoy_adb.h"
#include "zapusk.h"

#include <QDir>
#include <QGuiApplication>
#include <QProcess>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>
#include <QWindow>

#include <algorithm>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <cstring>

namespace {
// In a child: what to do once the application exists (from VORELAN_DEYSTVIE).
void po_zapusku()
{
    const char *deystvie = std::getenv("VORELAN_DEYSTVIE");
    if (deystvie == nullptr)
        return;
    const QByteArray kak(deystvie);
    QTimer::singleShot(500, [kak] {
        if (kak == "vyyti_s_kodom_3") {
            QCoreApplication::exit(3);
            return;
        }
        if (kak == "znachok") {
            // The window's icon sizes, the desktop file name, a Qt text.
            for (QWindow *w : QGuiApplication::topLevelWindows()) {
                if (!w->isVisible())
                    continue;
                QList<int> shiriny;
                for (const QSize &r : w->icon().availableSizes())
                    shiriny << r.width();
                std::sort(shiriny.begin(), shiriny.end());
                QStringList razmery;
                for (int s : shiriny)
                    razmery << QString::number(s);
                std::printf("%s|%s|%s\n", qPrintable(razmery.join(' ')), qPrintable(QGuiApplication::desktopFileName()),
                            qPrintable(QCoreApplication::translate("QPlatformTheme", "Cancel")));
            }
            std::fflush(stdout);
            QCoreApplication::exit(0);
            return;
        }
        for (QWindow *w : QGuiApplication::topLevelWindows()) {
            if (w->isVisible()) {
                std::printf("okno: %s\n", qPrintable(w->title()));
                std::fflush(stdout);
                w->close();
            }
        }
    });
}
} // namespace
Q_COREAPP_STARTUP_FUNCTION(po_zapusku)

class TstPrilozhenie : public QObject {
    Q_OBJECT
    vorelan::test::PodstavnoyAdb adb;
    QTemporaryDir dom;
    QString sebya;

public:
    explicit TstPrilozhenie(const QString &put) : sebya(put) {}

private:
    // Runs this executable's in-process start-up in a child.
    int zapustit(const QByteArray &deystvie, QByteArray *vyvod)
    {
        QProcess p;
        QProcessEnvironment sreda = QProcessEnvironment::systemEnvironment();
        sreda.insert("VORELAN_DEYSTVIE", QString::fromLatin1(deystvie));
        p.setProcessEnvironment(sreda);
        p.setProcessChannelMode(QProcess::SeparateChannels);
        p.setProgram(sebya);
        p.setArguments({"-platform", "offscreen"});
        p.start();
        if (!p.waitForFinished(60000))
            return -1000;
        *vyvod = p.readAllStandardOutput();
        return p.exitStatus() == QProcess::NormalExit ? p.exitCode() : -1;
    }

private Q_SLOTS:
    void initTestCase()
    {
        adb.pravilo({"**"}, {"List of devices attached\n\n", "", 0, 0});
        qputenv("HOME", dom.path().toUtf8());
        qputenv("XDG_CONFIG_HOME", (dom.path() + "/.config").toUtf8());
    }

    void sigpipe_ignoriruetsya_do_main()
    {
        QProcess p;
        QProcessEnvironment sreda = QProcessEnvironment::systemEnvironment();
        sreda.insert("VORELAN_DEYSTVIE", "sigpipe");
        p.setProcessEnvironment(sreda);
        p.start(sebya, {});
        QVERIFY(p.waitForFinished(30000));
        QCOMPARE(p.readAllStandardOutput(), QByteArray("SIGPIPE ignored\n"));
    }

    void zakrytie_okna_daet_kod_0()
    {
        QByteArray vyvod;
        QCOMPARE(zapustit("zakryt_okno", &vyvod), 0);
        QCOMPARE(vyvod, QByteArray("okno: vorelan\n"));
    }

    // The window carries the program's icon; the desktop file is named;
    // Qt's own texts are Russian.
    void znachok_i_perevody()
    {
        QByteArray vyvod;
        QCOMPARE(zapustit("znachok", &vyvod), 0);
        QCOMPARE(QString::fromUtf8(vyvod), QString("16 22 24 32 48 64 128 256 512|vorelan|Отмена\n"));
    }

    void kod_vyhoda_ot_cikla_sobytiy()
    {
        QByteArray vyvod;
        QCOMPARE(zapustit("vyyti_s_kodom_3", &vyvod), 3);
    }

    void neizvestnyy_argument_ne_meshaet()
    {
        QProcess p;
        p.setProgram(QStringLiteral(VORELAN_PROGRAMMA));
        p.setArguments({"-platform", "offscreen", "--neizvestnyy-flag", "lishnee"});
        p.setProcessChannelMode(QProcess::ForwardedChannels);
        p.start();
        QVERIFY(p.waitForStarted());
        // Still running well after start-up: the window stays up, offscreen.
        QVERIFY(!p.waitForFinished(2000));
        QCOMPARE(p.state(), QProcess::Running);
        p.terminate();
        QVERIFY(p.waitForFinished(10000));
    }
};

int main(int argc, char *argv[])
{
    if (const char *deystvie = std::getenv("VORELAN_DEYSTVIE")) {
        if (std::strcmp(deystvie, "sigpipe") == 0) {
            // SIGPIPE's disposition as main finds it.
            struct sigaction tekushchee {};
            sigaction(SIGPIPE, nullptr, &tekushchee);
            std::printf("SIGPIPE %s\n", tekushchee.sa_handler == SIG_IGN ? "ignored" : "not ignored");
            return 0;
        }
        return vorelan::zapusk(argc, argv);
    }
    TstPrilozhenie t(QString::fromLocal8Bit(argv[0]));
    return QTest::qExec(&t, argc, argv);
}
#include "tst_prilozhenie.moc"
