// The adb runner against the scripted adb: outcomes, texts and big outputs.

#include "podstavnoy_adb.h"
#include "vypolnit_adb.h"

#include <QProcess>
#include <QStringList>
#include <QTest>

#include <cerrno>
#include <csignal>
#include <sys/wait.h>

using namespace vorelan;
using namespace vorelan::test;

class TstAdb : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void ishody_data()
    {
        QTest::addColumn<QByteArray>("pravilo");
        QTest::addColumn<bool>("uspekh");
        QTest::addColumn<QByteArray>("tekst");
        QTest::newRow("success keeps the newline")
            << QByteArray(R"({"vyvod": "List of devices attached\n\n", "kod": 0})") << true
            << QByteArray("List of devices attached\n\n");
        QTest::newRow("exit 1, one stderr line")
            << QByteArray(R"({"vyvod": "ignored\n", "oshibki": "error: no devices/emulators found\n", "kod": 1})")
            << false << QByteArray("телефон не найден");
        QTest::newRow("non-zero exit, stdout only")
            << QByteArray(R"({"vyvod": "  failed\n", "kod": 3})") << false << QByteArray("failed");
        QTest::newRow("non-zero exit, silent")
            << QByteArray(R"({"kod": 1})") << false << QByteArray();
        // Ended by a signal: a failure, whatever it printed and however
        // the low bits of its wait status look.
        QTest::newRow("killed, stdout only")
            << QByteArray(R"({"zapustit": ["sh", "-c", "printf 'List of devices attached\\n\\n'; kill -KILL $$"]})")
            << false << QByteArray("List of devices attached");
        QTest::newRow("terminated, stderr line")
            << QByteArray(R"({"zapustit": ["sh", "-c", "echo out; echo 'adb: terminated' >&2; kill -TERM $$"]})")
            << false << QByteArray("adb: terminated");
        QTest::newRow("invalid utf-8 on success")
            << QByteArray(R"({"vyvod_hex": "41ff42c30a", "kod": 0})") << true
            << QByteArray("A\xEF\xBF\xBD" "B\xEF\xBF\xBD\n");
        QTest::newRow("invalid utf-8 on failure")
            << QByteArray(R"({"oshibki_hex": "d0b5fe0a", "kod": 2})") << false
            << QByteArray("\xD0\xB5\xEF\xBF\xBD");
        // Thousands of small writes, as toybox's ls makes them, arrive whole
        // and in order, the last one with the end.
        QByteArray stroki;
        for (int i = 1; i <= 3000; ++i)
            stroki += QByteArray::number(i) + '\n';
        QTest::newRow("a line per write")
            << QByteArray(R"({"zapustit": ["sh", "-c", "i=1; while [ $i -le 3000 ]; do echo $i; i=$((i+1)); done"]})")
            << true << stroki;
    }
    void ishody()
    {
        QFETCH(QByteArray, pravilo);
        QFETCH(bool, uspekh);
        QFETCH(QByteArray, tekst);
        PodstavnoyAdb adb;
        auto p = nlohmann::json::parse(pravilo.toStdString());
        p["argumenty"] = {"devices"};
        adb.pravilo(p);
        const auto itog = vypolnit_adb({"devices"});
        QCOMPARE(itog.uspekh(), uspekh);
        QCOMPARE(QByteArray::fromStdString(uspekh ? *itog : itog.oshibka()), tekst);
    }

    void argumenty_kak_est()
    {
        PodstavnoyAdb adb;
        adb.pravilo({"**"}, {});
        const std::vector<std::string> argumenty{"shell", "ls -lA '/sdcard/a b'; rm -rf /", "", "$(id)", "Ёж"};
        QVERIFY(vypolnit_adb(argumenty).uspekh());
        QCOMPARE(adb.zhurnal(), std::vector<std::vector<std::string>>{argumenty});
    }

    void bolshoy_vyvod_na_odnom_potoke_data()
    {
        QTest::addColumn<QByteArray>("pravilo");
        QTest::addColumn<bool>("uspekh");
        QTest::newRow("8 MB stdout, silent stderr") << QByteArray(R"({"vyvod_razmer": 8388608})") << true;
        QTest::newRow("8 MB stderr, silent stdout") << QByteArray(R"({"oshibki_razmer": 8388608, "kod": 1})")
                                                    << false;
    }
    void bolshoy_vyvod_na_odnom_potoke()
    {
        QFETCH(QByteArray, pravilo);
        QFETCH(bool, uspekh);
        PodstavnoyAdb adb;
        auto p = nlohmann::json::parse(pravilo.toStdString());
        p["argumenty"] = {"shell", "**"};
        adb.pravilo(p);
        const auto itog = vypolnit_adb({"shell", "ls -lA /"});
        QCOMPARE(itog.uspekh(), uspekh);
        const std::string &tekst = uspekh ? *itog : itog.oshibka();
        QCOMPARE(tekst.size(), size_t(8388608));
        QCOMPARE(tekst.substr(0, 20), std::string("0123456789abcdef0123"));
    }

    // A command that never stops printing is ended at the bound, killed and
    // collected, on either pipe.
    void vyvod_bez_kontsa_data()
    {
        QTest::addColumn<QStringList>("komanda");
        QTest::newRow("stdout") << QStringList{"cat", "/dev/zero"};
        QTest::newRow("stderr") << QStringList{"sh", "-c", "cat /dev/zero >&2"};
        QTest::newRow("both") << QStringList{"sh", "-c", "cat /dev/zero & cat /dev/zero >&2"};
    }
    void vyvod_bez_kontsa()
    {
        QFETCH(QStringList, komanda);
        PodstavnoyAdb adb;
        nlohmann::json p;
        p["argumenty"] = {"shell", "**"};
        for (const auto &k : komanda)
            p["zapustit"].push_back(k.toStdString());
        adb.pravilo(p);
        const auto itog = vypolnit_adb({"shell", "ls -lA /"});
        QVERIFY(!itog.uspekh());
        QCOMPARE(QString::fromStdString(itog.oshibka()), QString("adb выдал больше 256 МБ, команда прервана"));
        QCOMPARE(::waitpid(-1, nullptr, WNOHANG), -1); // no child left, not even a zombie
        QCOMPARE(errno, ECHILD);
    }

    void net_adb()
    {
        const QByteArray stary = qgetenv("PATH");
        qputenv("PATH", QByteArray("/nonexistent"));
        const auto itog = vypolnit_adb({"devices"});
        qputenv("PATH", stary);
        QVERIFY(!itog.uspekh());
        QCOMPARE(QString::fromStdString(itog.oshibka()),
                 QString("adb не запустился: Нет такого файла или папки (2)"));
    }

    // A command that outlives its limit is killed and collected; without a
    // limit a slow command is waited for.
    void srok_data()
    {
        QTest::addColumn<QByteArray>("pravilo");
        QTest::addColumn<int>("srok"); // milliseconds, 0: none
        QTest::addColumn<bool>("uspekh");
        QTest::newRow("never ends") << QByteArray(R"({"vechno": true, "vyvod": "partial\n"})") << 1000 << false;
        QTest::newRow("trickles past its limit")
            << QByteArray(R"({"zapustit": ["sh", "-c", "while :; do printf x; sleep 0.01; done"]})") << 1000 << false;
        QTest::newRow("slower than its limit") << QByteArray(R"({"zaderzhka": 30})") << 1000 << false;
        QTest::newRow("in time") << QByteArray(R"({"vyvod": "ok\n"})") << 20000 << true;
        QTest::newRow("no limit waits") << QByteArray(R"({"zaderzhka": 1.5, "vyvod": "ok\n"})") << 0 << true;
    }
    void srok()
    {
        QFETCH(QByteArray, pravilo);
        QFETCH(int, srok);
        QFETCH(bool, uspekh);
        PodstavnoyAdb adb;
        auto p = nlohmann::json::parse(pravilo.toStdString());
        p["argumenty"] = {"devices"};
        adb.pravilo(p);
        const Srok s = srok > 0 ? Srok(std::chrono::milliseconds(srok)) : BEZ_SROKA;
        const auto itog = vypolnit_adb({"devices"}, s);
        QCOMPARE(itog.uspekh(), uspekh);
        if (uspekh) {
            QCOMPARE(*itog, std::string("ok\n"));
            return;
        }
        QCOMPARE(QString::fromStdString(itog.oshibka()), QString("adb не ответил за 1 с"));
        // Killed and already collected: not even a zombie is left.
        QCOMPARE(deti(), std::vector<std::string>{});
        for (const auto &v : adb.vyzovy()) {
            QCOMPARE(::kill(v.pid, 0), -1);
            QCOMPARE(errno, ESRCH);
        }
    }

    void tekst_sroka()
    {
        QCOMPARE(QString::fromStdString(vorelan::tekst_sroka(SROK_KOMANDY)), QString("adb не ответил за 20 с"));
        QCOMPARE(QString::fromStdString(vorelan::tekst_sroka(std::chrono::milliseconds(1001))),
                 QString("adb не ответил за 2 с"));
    }

    // Every child, whether collected by the runner or by its caller, names
    // the chosen phone in ANDROID_SERIAL, and only that one.
    void seriya_v_okruzhenii_data()
    {
        QTest::addColumn<QString>("vybrana");
        QTest::addColumn<QByteArray>("u_processa"); // ANDROID_SERIAL of this process
        QTest::newRow("chosen") << "192.168.1.37:5555" << QByteArray();
        QTest::newRow("chosen over inherited") << "R58M" << QByteArray("EMULATOR-1");
        QTest::newRow("none chosen removes inherited") << "" << QByteArray("EMULATOR-1");
        QTest::newRow("none at all") << "" << QByteArray();
    }
    void seriya_v_okruzhenii()
    {
        QFETCH(QString, vybrana);
        QFETCH(QByteArray, u_processa);
        PodstavnoyAdb adb;
        adb.pravilo({"**"}, {});
        if (!u_processa.isEmpty())
            qputenv("ANDROID_SERIAL", u_processa);
        vybrat_seriyu(vybrana.toStdString());
        QCOMPARE(QString::fromStdString(vybrannaya_seriya()), vybrana);
        QVERIFY(vypolnit_adb({"shell", "ls -lA /sdcard"}).uspekh());
        auto server = zapustit_adb({"shell", "server"}, Kanal::nol(), Kanal::nol());
        QVERIFY(server);
        const pid_t pid = server->pid();
        const auto status = server->dozhdatsya();
        QVERIFY(status && WIFEXITED(*status) && WEXITSTATUS(*status) == 0);
        vybrat_seriyu({});
        qunsetenv("ANDROID_SERIAL");

        const auto vyzovy = adb.vyzovy();
        QCOMPARE(vyzovy.size(), size_t(2));
        for (const auto &v : vyzovy) {
            QCOMPARE(v.seriya.has_value(), !vybrana.isEmpty());
            if (v.seriya)
                QCOMPARE(QString::fromStdString(*v.seriya), vybrana);
        }
        QCOMPARE(vyzovy[1].pid, pid);
    }

    void kavychki_data()
    {
        QTest::addColumn<QString>("vhod");
        QTest::addColumn<QString>("vyhod");
        QTest::newRow("empty") << "" << "''";
        QTest::newRow("apostrophe") << "it's" << R"('it'\''s')";
        QTest::newRow("shell words") << "/sdcard/a b; $(rm)" << "'/sdcard/a b; $(rm)'";
        QTest::newRow("only quotes") << "''" << R"(''\'''\''')";
    }
    void kavychki()
    {
        QFETCH(QString, vhod);
        QFETCH(QString, vyhod);
        QCOMPARE(QString::fromStdString(v_kavychkah(vhod.toStdString())), vyhod);
    }

    void kavychki_v_nastoyashchem_shelle()
    {
        // What the phone's shell makes of the quoted word is the text itself.
        for (const std::string tekst : {"a'b", "x y  z", "$HOME `id` \\n", "'", "\"; echo '"}) {
            QProcess sh;
            sh.start("sh", {"-c", QString::fromStdString("printf %s " + v_kavychkah(tekst))});
            QVERIFY(sh.waitForFinished());
            QCOMPARE(sh.readAllStandardOutput().toStdString(), tekst);
        }
    }
};

QTEST_GUILESS_MAIN(TstAdb)
#include "tst_adb.moc"
