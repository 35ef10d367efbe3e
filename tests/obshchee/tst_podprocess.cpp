// The child-process owner against real processes: outcomes, channels,
// signals, collection on every path and descriptors kept from children.

#include "podprocess.h"

#include <QTest>

#include <cerrno>
#include <csignal>
#include <dirent.h>
#include <fcntl.h>
#include <poll.h>
#include <set>
#include <sys/socket.h>
#include <sys/wait.h>
#include <unistd.h>

using namespace vorelan;

namespace {

// Everything the descriptor gives until its end. The wait is a guard
// against a hang, not a measure: a healthy child answers at once.
QByteArray do_konca(int fd)
{
    QByteArray vse;
    char bufer[4096];
    for (;;) {
        pollfd p{fd, POLLIN, 0};
        if (::poll(&p, 1, 20000) <= 0)
            return vse + "<no end>";
        const ssize_t n = ::read(fd, bufer, sizeof bufer);
        if (n < 0 && errno == EINTR)
            continue;
        if (n <= 0)
            return vse;
        vse.append(bufer, n);
    }
}

void zapisat_vse(int fd, const QByteArray &dannye)
{
    qsizetype sdelano = 0;
    while (sdelano < dannye.size()) {
        const ssize_t n = ::write(fd, dannye.constData() + sdelano, size_t(dannye.size() - sdelano));
        if (n < 0 && errno == EINTR)
            continue;
        QVERIFY(n > 0);
        sdelano += n;
    }
}

Zapusk shell(const char *skript)
{
    Zapusk z;
    z.argumenty = {"/bin/sh", "-c", skript};
    return z;
}

// True when the pid is no child of ours any more, not even a zombie.
bool sobran(pid_t pid)
{
    errno = 0;
    return ::waitpid(pid, nullptr, WNOHANG) == -1 && errno == ECHILD;
}

} // namespace

class TstPodprocess : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void ishody_data()
    {
        QTest::addColumn<QByteArray>("skript");
        QTest::addColumn<QByteArray>("vvod"); // null: no input pipe
        QTest::addColumn<int>("kod");         // exit code, or minus the signal
        QTest::addColumn<QByteArray>("vyvod");
        QTest::addColumn<QByteArray>("oshibki");
        QTest::newRow("success, both streams apart")
            << QByteArray("printf 'a\\nb'; printf 'err' >&2") << QByteArray() << 0 << QByteArray("a\nb")
            << QByteArray("err");
        QTest::newRow("exit code kept") << QByteArray("echo x; exit 3") << QByteArray() << 3 << QByteArray("x\n")
                                        << QByteArray();
        QTest::newRow("ended by a signal") << QByteArray("echo x; kill -KILL $$") << QByteArray() << -SIGKILL
                                           << QByteArray("x\n") << QByteArray();
        QTest::newRow("input through a pipe") << QByteArray("cat; echo done >&2") << QByteArray("привет\n") << 0
                                              << QByteArray("привет\n") << QByteArray("done\n");
        QTest::newRow("no input asked: the null device")
            << QByteArray("cat; echo end") << QByteArray() << 0 << QByteArray("end\n") << QByteArray();
    }
    void ishody()
    {
        QFETCH(QByteArray, skript);
        QFETCH(QByteArray, vvod);
        QFETCH(int, kod);
        QFETCH(QByteArray, vyvod);
        QFETCH(QByteArray, oshibki);
        Zapusk z = shell(skript.constData());
        z.vyvod = Kanal::truba();
        z.oshibki = Kanal::truba();
        if (!vvod.isNull())
            z.vvod = Kanal::truba();
        auto p = Podprocess::zapustit(z);
        QVERIFY2(p.uspekh(), p.uspekh() ? "" : p.oshibka().c_str());
        QVERIFY(p->idet());
        QCOMPARE(p->vvod().otkryt(), !vvod.isNull());
        if (!vvod.isNull()) {
            zapisat_vse(p->vvod().get(), vvod);
            p->vvod().zakryt();
        }
        QCOMPARE(do_konca(p->vyvod().get()), vyvod);
        QCOMPARE(do_konca(p->oshibki().get()), oshibki);
        const pid_t pid = p->pid();
        const auto status = p->dozhdatsya();
        QVERIFY(status.uspekh());
        if (kod >= 0) {
            QVERIFY(WIFEXITED(*status));
            QCOMPARE(WEXITSTATUS(*status), kod);
        } else {
            QVERIFY(WIFSIGNALED(*status));
            QCOMPARE(WTERMSIG(*status), -kod);
        }
        QVERIFY(!p->idet());
        QCOMPARE(p->pid(), -1);
        QVERIFY(sobran(pid));
        // Asked again: the same status, no second wait.
        const auto snova = p->dozhdatsya();
        QVERIFY(snova.uspekh());
        QCOMPARE(*snova, *status);
        QVERIFY(!p->signal(SIGTERM));
    }

    // A parent that ignores SIGPIPE does not hand that on: a child writing
    // into a closed pipe ends as it would anywhere else.
    void sigpipe_po_umolchaniyu()
    {
        struct sigaction ignor{}, bylo{};
        ignor.sa_handler = SIG_IGN;
        QCOMPARE(::sigaction(SIGPIPE, &ignor, &bylo), 0);
        Zapusk z = shell("read x; echo x; exit 7");
        z.vvod = Kanal::truba();
        z.vyvod = Kanal::truba();
        auto p = Podprocess::zapustit(z);
        ::sigaction(SIGPIPE, &bylo, nullptr);
        QVERIFY(p.uspekh());
        p->vyvod().zakryt();
        zapisat_vse(p->vvod().get(), "\n");
        const auto status = p->dozhdatsya();
        QVERIFY(status.uspekh());
        QVERIFY(WIFSIGNALED(*status));
        QCOMPARE(WTERMSIG(*status), SIGPIPE);
    }

    // A child that has ignored SIGTERM still ends on SIGKILL; one that has
    // not ends on SIGTERM.
    void signaly_data()
    {
        QTest::addColumn<QByteArray>("skript");
        QTest::addColumn<int>("konec");
        QTest::newRow("ends on SIGTERM") << QByteArray("echo ready; exec sleep 1000") << SIGTERM;
        QTest::newRow("ignores SIGTERM") << QByteArray("trap '' TERM; echo ready; exec sleep 1000") << SIGKILL;
    }
    void signaly()
    {
        QFETCH(QByteArray, skript);
        QFETCH(int, konec);
        Zapusk z = shell(skript.constData());
        z.vyvod = Kanal::truba();
        auto p = Podprocess::zapustit(z);
        QVERIFY(p.uspekh());
        // The shell has set its signals up once it speaks.
        char bufer[6];
        QCOMPARE(::read(p->vyvod().get(), bufer, sizeof bufer), ssize_t(6));
        QVERIFY(p->signal(SIGTERM));
        if (konec == SIGKILL)
            QVERIFY(p->signal(SIGKILL));
        const auto status = p->dozhdatsya();
        QVERIFY(status.uspekh());
        QVERIFY(WIFSIGNALED(*status));
        QCOMPARE(WTERMSIG(*status), konec);
    }

    // However the owner goes, the child is ended and collected: one still
    // running (ignoring SIGTERM or not) is killed, not waited for; one
    // already ended is collected.
    void razrushenie_sobiraet_data()
    {
        QTest::addColumn<QByteArray>("skript");
        QTest::addColumn<bool>("zhdat_konca");
        QTest::newRow("running") << QByteArray("echo ready; exec sleep 1000") << false;
        QTest::newRow("running, ignores SIGTERM") << QByteArray("trap '' TERM; echo ready; exec sleep 1000") << false;
        QTest::newRow("ended, not yet collected") << QByteArray("echo ready") << true;
    }
    void razrushenie_sobiraet()
    {
        QFETCH(QByteArray, skript);
        QFETCH(bool, zhdat_konca);
        pid_t pid = -1;
        Fd vyvod;
        {
            Zapusk z = shell(skript.constData());
            z.vyvod = Kanal::truba();
            auto p = Podprocess::zapustit(z);
            QVERIFY(p.uspekh());
            pid = p->pid();
            vyvod = std::move(p->vyvod());
            char bufer[6];
            QCOMPARE(::read(vyvod.get(), bufer, sizeof bufer), ssize_t(6));
            if (zhdat_konca) {
                QCOMPARE(do_konca(vyvod.get()), QByteArray());
                // Ended: the pid stays ours as a zombie until collected.
                siginfo_t info{};
                QCOMPARE(::waitid(P_PID, id_t(pid), &info, WEXITED | WNOWAIT), 0);
                QVERIFY(!sobran(pid));
            }
            // With `sleep 1000` a destructor that waited instead of killing
            // would hold the test past its time limit.
        }
        QVERIFY(sobran(pid));
        // Nothing holds the pipe's other end any more.
        QCOMPARE(do_konca(vyvod.get()), QByteArray());
    }

    // Moving hands the child over: the old owner no longer kills it.
    void peremeshchenie()
    {
        Zapusk z = shell("read x; echo \"got $x\"");
        z.vvod = Kanal::truba();
        z.vyvod = Kanal::soket();
        auto p = Podprocess::zapustit(z);
        QVERIFY(p.uspekh());
        Podprocess vladelec;
        QVERIFY(!vladelec.dozhdatsya().uspekh()); // no child of its own
        {
            Podprocess vremennyy = std::move(*p);
            QVERIFY(!p->idet());
            vladelec = std::move(vremennyy);
        }
        QVERIFY(vladelec.idet());
        QVERIFY(::kill(vladelec.pid(), 0) == 0);
        zapisat_vse(vladelec.vvod().get(), "1\n");
        QCOMPARE(do_konca(vladelec.vyvod().get()), QByteArray("got 1\n"));
        const auto status = vladelec.dozhdatsya();
        QVERIFY(status.uspekh());
        QVERIFY(WIFEXITED(*status) && WEXITSTATUS(*status) == 0);
    }

    // A given-up child is the caller's to collect.
    void otdat()
    {
        auto p = Podprocess::zapustit(shell("exit 5"));
        QVERIFY(p.uspekh());
        const pid_t pid = p->otdat();
        QVERIFY(pid > 0);
        QVERIFY(!p->idet());
        QVERIFY(!p->dozhdatsya().uspekh());
        p = Podprocess(); // the old owner gone: the child is untouched
        int status = 0;
        QCOMPARE(::waitpid(pid, &status, 0), pid);
        QVERIFY(WIFEXITED(status));
        QCOMPARE(WEXITSTATUS(status), 5);
    }

    // The caller's descriptor on a stream, and an environment of our own.
    void deskriptor_i_okruzhenie()
    {
        int truba[2];
        QCOMPARE(::pipe2(truba, O_CLOEXEC), 0);
        Fd chtenie(truba[0]), zapis(truba[1]);
        Zapusk z = shell("echo \"$VORELAN_PROBA:${HOME-none}\"");
        z.vyvod = Kanal::deskriptor(zapis.get());
        z.okruzhenie = std::vector<std::string>{"VORELAN_PROBA=1"};
        auto p = Podprocess::zapustit(z);
        QVERIFY(p.uspekh());
        QVERIFY(!p->vyvod().otkryt());
        zapis.zakryt();
        QCOMPARE(do_konca(chtenie.get()), QByteArray("1:none\n"));
        QVERIFY(p->dozhdatsya().uspekh());
    }

    // No end a parent holds reaches a child: neither this child's nor one
    // of a child started earlier. Were the input pipe's end inherited by
    // the second child, `cat` would never see its end.
    void deskriptory_ne_nasleduyutsya()
    {
        Zapusk pervyy;
        pervyy.argumenty = {"cat"};
        pervyy.vvod = Kanal::truba();
        pervyy.vyvod = Kanal::truba();
        pervyy.oshibki = Kanal::soket();
        auto cat = Podprocess::zapustit(pervyy);
        QVERIFY(cat.uspekh());

        Zapusk vtoroy = shell("for f in /proc/$$/fd/*; do echo \"${f##*/}\"; done; echo end; exec sleep 1000");
        vtoroy.vyvod = Kanal::truba();
        auto spisok = Podprocess::zapustit(vtoroy);
        QVERIFY(spisok.uspekh());
        QByteArray stroki;
        char c;
        // The child keeps running, holding what it inherited, after the list.
        while (!stroki.endsWith("end\n") && ::read(spisok->vyvod().get(), &c, 1) == 1)
            stroki += c;
        QVERIFY(stroki.startsWith("0\n1\n"));
        QVERIFY(stroki.endsWith("end\n"));
        std::set<int> u_rebenka;
        for (const QByteArray &s : stroki.split('\n'))
            if (!s.isEmpty() && s != "end")
                u_rebenka.insert(s.toInt());
        for (int fd : {cat->vvod().get(), cat->vyvod().get(), cat->oshibki().get(), spisok->vyvod().get()})
            QVERIFY2(!u_rebenka.count(fd), qPrintable(QString("inherited %1 of %2").arg(fd).arg(stroki.constData())));

        zapisat_vse(cat->vvod().get(), "x");
        cat->vvod().zakryt();
        QCOMPARE(do_konca(cat->vyvod().get()), QByteArray("x"));
        const auto status = cat->dozhdatsya();
        QVERIFY(status.uspekh());
        QVERIFY(WIFEXITED(*status) && WEXITSTATUS(*status) == 0);
        QVERIFY(spisok->idet()); // still holding whatever it inherited
    }

    void net_programmy_data()
    {
        QTest::addColumn<QString>("programma");
        QTest::addColumn<int>("nomer");
        QTest::newRow("path") << "/nonexistent/vorelan-net" << ENOENT;
        QTest::newRow("through PATH") << "vorelan-net-takoy-programmy" << ENOENT;
        QTest::newRow("not a program") << "/proc/self/status" << EACCES;
        QTest::newRow("empty list") << QString() << EINVAL;
    }
    void net_programmy()
    {
        QFETCH(QString, programma);
        QFETCH(int, nomer);
        Zapusk z;
        if (!programma.isEmpty())
            z.argumenty = {programma.toStdString()};
        z.vyvod = Kanal::truba();
        int poluchen = 0;
        const auto p = Podprocess::zapustit(z, &poluchen);
        QVERIFY(!p.uspekh());
        QCOMPARE(poluchen, nomer);
        QCOMPARE(QString::fromStdString(p.oshibka()).endsWith(QString("(%1)").arg(nomer)), true);
        if (nomer == ENOENT)
            QCOMPARE(QString::fromStdString(p.oshibka()), QString("Нет такого файла или папки (2)"));
        errno = 0;
        QCOMPARE(::waitpid(-1, nullptr, WNOHANG), -1); // nothing left to collect
        QCOMPARE(errno, ECHILD);
    }
};

QTEST_GUILESS_MAIN(TstPodprocess)
#include "tst_podprocess.moc"
