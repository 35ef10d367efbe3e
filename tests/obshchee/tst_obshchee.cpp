// The shared shape of backend objects: properties, the GUI-thread hand-off
// and the usual operation.

#include "operaciya.h"
#include "ostanovka.h"
#include "potok_obekta.h"
#include "svoystva.h"
#include "tekst.h"

#include <QSignalSpy>
#include <QStringList>
#include <QTest>

#include <atomic>
#include <cerrno>
#include <condition_variable>
#include <mutex>
#include <sys/socket.h>
#include <thread>
#include <unistd.h>

using namespace vorelan;

#define PROBNYY_SVOYSTVA(X)                      \
    X(bool, zanyat, Zanyat, false)               \
    X(QString, oshibka, Oshibka, {})             \
    X(QString, soobshchenie, Soobshchenie, {})   \
    X(QStringList, spisok, Spisok, {})           \
    X(int, chislo, Chislo, 7)

class Probnyy : public QObject {
    Q_OBJECT
    VORELAN_SVOYSTVA(PROBNYY_SVOYSTVA)
public:
    Q_INVOKABLE void sdelat() {}
    const std::shared_ptr<PotokObekta> &potok() const { return derzhatel_.potok(); }

private:
    DerzhatelPotoka derzhatel_{this};
};

// Lets a test hold a worker until it says go.
class Zatvor {
public:
    void otkryt()
    {
        std::lock_guard l(m_);
        otkryt_ = true;
        cv_.notify_all();
    }
    void zhdat()
    {
        std::unique_lock l(m_);
        cv_.wait(l, [&] { return otkryt_; });
    }

private:
    std::mutex m_;
    std::condition_variable cv_;
    bool otkryt_ = false;
};

class TstObshchee : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void meta_obekt_po_pravilam()
    {
        const QMetaObject &mo = Probnyy::staticMetaObject;
        const int nachalo = mo.methodOffset();
        // Change signals in property order, then setters, then invokables.
        QStringList imena;
        for (int i = nachalo; i < mo.methodCount(); ++i)
            imena << QString::fromLatin1(mo.method(i).name());
        QCOMPARE(imena, (QStringList{"zanyatChanged", "oshibkaChanged", "soobshchenieChanged",
                                     "spisokChanged", "chisloChanged", "setZanyat", "setOshibka",
                                     "setSoobshchenie", "setSpisok", "setChislo", "sdelat"}));
        QCOMPARE(mo.method(nachalo + 5).methodType(), QMetaMethod::Slot);
        QCOMPARE(mo.method(nachalo + 10).methodType(), QMetaMethod::Method);
        const QMetaProperty p = mo.property(mo.indexOfProperty("chislo"));
        QVERIFY(p.isWritable());
        QCOMPARE(p.notifySignal().name(), QByteArray("chisloChanged"));
        QCOMPARE(mo.method(mo.indexOfMethod("setSpisok(QStringList)")).parameterNames(),
                 QList<QByteArray>{"value"});
    }

    void zapis_tolko_pri_izmenenii()
    {
        Probnyy o;
        QCOMPARE(o.chislo(), 7);
        QSignalSpy chislo(&o, &Probnyy::chisloChanged);
        QSignalSpy spisok(&o, &Probnyy::spisokChanged);
        o.setChislo(7);
        QCOMPARE(chislo.count(), 0);
        o.setChislo(8);
        o.setChislo(8);
        QCOMPARE(chislo.count(), 1);
        // Lists compare by content, through QML's property write too.
        o.setSpisok({"a", "b"});
        QVERIFY(o.setProperty("spisok", QStringList{"a", "b"}));
        QCOMPARE(spisok.count(), 1);
        o.setSpisok({"a", "c"});
        QCOMPARE(spisok.count(), 2);
    }

    void zamykanie_vypolnyaetsya_v_potoke_gui()
    {
        Probnyy o;
        std::atomic<Qt::HANDLE> gde{nullptr};
        std::thread([potok = o.potok(), &gde] {
            const auto ishod = PotokObekta::v_potok_gui_k<Probnyy>(potok, [&gde](Probnyy &p) {
                gde = QThread::currentThreadId();
                p.setChislo(42);
            });
            QCOMPARE(ishod, PotokObekta::Ishod::postavleno);
        }).join();
        QCOMPARE(o.chislo(), 7); // nothing runs before the event loop does
        QTRY_COMPARE(o.chislo(), 42);
        QCOMPARE(gde.load(), QThread::currentThreadId());
    }

    void zamykanie_dlya_unichtozhennogo_obekta()
    {
        auto *o = new Probnyy;
        auto potok = o->potok();
        bool vypolneno = false;
        QCOMPARE(PotokObekta::v_potok_gui_k<Probnyy>(potok, [&](Probnyy &) { vypolneno = true; }),
                 PotokObekta::Ishod::postavleno);
        delete o;
        QTest::ignoreMessage(QtWarningMsg,
                             "vorelan: a closure could not be called because its object has been destroyed");
        QCoreApplication::processEvents();
        QVERIFY(!vypolneno);
        // Posting after the object is gone queues nothing.
        QCOMPARE(PotokObekta::v_potok_gui_k<Probnyy>(potok, [&](Probnyy &) { vypolneno = true; }),
                 PotokObekta::Ishod::obekta_net);
        QCoreApplication::processEvents();
        QVERIFY(!vypolneno);
    }

    void dva_bystryh_vyzova_odin_rabotnik()
    {
        Probnyy o;
        std::atomic<int> rabotnikov{0};
        Zatvor zatvor;
        const auto rabota = [&] {
            ++rabotnikov;
            zatvor.zhdat();
            return Rezultat<int>(5);
        };
        QSignalSpy zanyat(&o, &Probnyy::zanyatChanged);
        QVERIFY(obychnaya_operaciya(o, rabota, [](Probnyy &p, int v) { p.setChislo(v); }));
        QVERIFY(o.zanyat());
        QVERIFY(!obychnaya_operaciya(o, rabota, [](Probnyy &p, int) { p.setChislo(99); }));
        zatvor.otkryt();
        QTRY_VERIFY(!o.zanyat());
        QCOMPARE(rabotnikov.load(), 1);
        QCOMPARE(o.chislo(), 5);
        QCOMPARE(zanyat.count(), 2);
    }

    void neudacha_menyaet_tolko_zanyat_i_oshibku()
    {
        Probnyy o;
        o.setSoobshchenie("старое");
        o.setSpisok({"x"});
        QSignalSpy spisok(&o, &Probnyy::spisokChanged);
        QSignalSpy chislo(&o, &Probnyy::chisloChanged);
        obychnaya_operaciya(
            o, [] { return Rezultat<int>(oshibka("adb: сбой")); },
            [](Probnyy &p, int v) { p.setChislo(v); });
        QCOMPARE(o.soobshchenie(), QString()); // cleared at the start
        QTRY_VERIFY(!o.zanyat());
        QCOMPARE(o.oshibka(), QString("adb: сбой"));
        QCOMPARE(o.chislo(), 7);
        QCOMPARE(o.spisok(), QStringList{"x"});
        QCOMPARE(spisok.count(), 0);
        QCOMPARE(chislo.count(), 0);
    }

    void tekst_data()
    {
        QTest::addColumn<QByteArray>("vhod");
        QTest::addColumn<QByteArray>("utf8");
        QTest::addColumn<QByteArray>("obrezannyy");
        QTest::newRow("ascii") << QByteArray(" ok\n") << QByteArray(" ok\n") << QByteArray("ok");
        QTest::newRow("кириллица") << QByteArray("\tЁж\r\n") << QByteArray("\tЁж\r\n") << QByteArray("Ёж");
        QTest::newRow("lone byte") << QByteArray("a\xff" "b") << QByteArray("a\xEF\xBF\xBD" "b")
                                   << QByteArray("a\xEF\xBF\xBD" "b");
        QTest::newRow("truncated") << QByteArray("\xD0") << QByteArray("\xEF\xBF\xBD")
                                   << QByteArray("\xEF\xBF\xBD");
        QTest::newRow("truncated 3") << QByteArray("x\xE2\x82") << QByteArray("x\xEF\xBF\xBD")
                                     << QByteArray("x\xEF\xBF\xBD");
        QTest::newRow("surrogate") << QByteArray("\xED\xA0\x80") << QByteArray("\xEF\xBF\xBD\xEF\xBF\xBD\xEF\xBF\xBD")
                                   << QByteArray("\xEF\xBF\xBD\xEF\xBF\xBD\xEF\xBF\xBD");
        QTest::newRow("overlong") << QByteArray("\xC0\xAF") << QByteArray("\xEF\xBF\xBD\xEF\xBF\xBD")
                                  << QByteArray("\xEF\xBF\xBD\xEF\xBF\xBD");
        QTest::newRow("nbsp and ideographic space") << QByteArray("\xC2\xA0x\xE3\x80\x80")
                                                    << QByteArray("\xC2\xA0x\xE3\x80\x80") << QByteArray("x");
        QTest::newRow("only space") << QByteArray(" \n\t ") << QByteArray(" \n\t ") << QByteArray();
    }
    void tekst()
    {
        QFETCH(QByteArray, vhod);
        QFETCH(QByteArray, utf8);
        QFETCH(QByteArray, obrezannyy);
        const std::string ispravlen = ispravit_utf8(vhod.toStdString());
        QCOMPARE(QByteArray::fromStdString(ispravlen), utf8);
        QCOMPARE(QByteArray::fromStdString(obrezat(ispravlen)), obrezannyy);
    }

    void sistemnaya_oshibka_tekst()
    {
        QCOMPARE(QString::fromStdString(sistemnaya_oshibka(ENOENT)), QString("No such file or directory (2)"));
    }

    // A stop ends a blocked receive on a listed socket and a long wait, at
    // once: neither has an end of its own here. Afterwards no socket is
    // listed and every wait returns at once.
    void ostanovka_budit_vsekh()
    {
        Ostanovka o;
        int para[2];
        QCOMPARE(::socketpair(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0, para), 0);
        QVERIFY(o.zaregistrirovat(para[0]));
        std::atomic<ssize_t> prochitano{1};
        std::atomic<bool> dozhdalsya{false};
        std::thread chitatel([&] {
            char c;
            prochitano = ::recv(para[0], &c, 1, 0);
        });
        std::thread spyashchiy([&] { dozhdalsya = o.zhdat(std::chrono::hours(1)); });
        QVERIFY(!o.ostanovleno());
        o.ostanovit();
        chitatel.join();
        spyashchiy.join();
        QCOMPARE(prochitano.load(), ssize_t(0));
        QVERIFY(dozhdalsya);
        QVERIFY(o.ostanovleno());
        QVERIFY(!o.zaregistrirovat(para[1]));
        QVERIFY(o.zhdat(std::chrono::hours(1)));
        o.ostanovit(); // a second time changes nothing
        ::close(para[0]);
        ::close(para[1]);
    }
};

QTEST_GUILESS_MAIN(TstObshchee)
#include "tst_obshchee.moc"
