// Start-up and exit of the whole program.

#include "podstavnoy_adb.h"
#include "zapusk.h"

#include <QGuiApplication>
#include <QProcess>
#include <QDir>
#include <QTest>
#include <QTimer>
#include <QWindow>

#include <csignal>

namespace {
// What the in-process run does once its application exists.
enum class Deystvie { zakryt_okno, vyyti_s_kodom_3 };
Deystvie deystvie = Deystvie::zakryt_okno;
bool okno_bylo = false;
// SIGPIPE's disposition as main found it (QTest's crash handler changes it later).
bool sigpipe_ignorirovan_v_main = false;

void po_zapusku()
{
    QTimer::singleShot(300, [] {
        if (deystvie == Deystvie::vyyti_s_kodom_3) {
            QCoreApplication::exit(3);
            return;
        }
        for (QWindow *w : QGuiApplication::topLevelWindows()) {
            if (w->isVisible()) {
                okno_bylo = true;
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
    QString programma = QStringLiteral(VORELAN_PROGRAMMA);

private Q_SLOTS:
    void initTestCase()
    {
        adb.pravilo({"**"}, {"List of devices attached\n\n", "", 0, 0});
        QHOME_ = QDir::temp().filePath("vorelan-tst-home");
        QDir(QHOME_).removeRecursively();
        QDir().mkpath(QHOME_);
        qputenv("HOME", QHOME_.toUtf8());
        qputenv("XDG_CONFIG_HOME", (QHOME_ + "/.config").toUtf8());
    }

    void sigpipe_ignoriruetsya_do_main()
    {
        QVERIFY(sigpipe_ignorirovan_v_main);
    }

    void zakrytie_okna_daet_kod_0()
    {
        deystvie = Deystvie::zakryt_okno;
        char imya[] = "vorelan", platforma[] = "-platform", offscreen[] = "offscreen";
        char *argv[] = {imya, platforma, offscreen, nullptr};
        QCOMPARE(vorelan::zapusk(3, argv), 0);
        QVERIFY(okno_bylo);
    }

    void kod_vyhoda_ot_cikla_sobytiy()
    {
        deystvie = Deystvie::vyyti_s_kodom_3;
        char imya[] = "vorelan", platforma[] = "-platform", offscreen[] = "offscreen";
        char *argv[] = {imya, platforma, offscreen, nullptr};
        QCOMPARE(vorelan::zapusk(3, argv), 3);
    }

    void neizvestnyy_argument_ne_meshaet()
    {
        QProcess p;
        p.setProgram(programma);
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

private:
    QString QHOME_;
};

int main(int argc, char *argv[])
{
    struct sigaction tekushchee {};
    sigaction(SIGPIPE, nullptr, &tekushchee);
    sigpipe_ignorirovan_v_main = tekushchee.sa_handler == SIG_IGN;
    // The test drives the real start-up, which builds its own application.
    TstPrilozhenie t;
    return QTest::qExec(&t, argc, argv);
}
#include "tst_prilozhenie.moc"
