// The shared shape of backend objects: properties, the GUI-thread hand-off
// and the usual operation.

#include "fayly.h"
#include "operaciya.h"
#include "papki.h"
#include "ostanovka.h"
#include "potok_obekta.h"
#include "sroki.h"
#include "svoystva.h"
#include "tekst.h"

#include <QDir>
#include <QFile>
#include <QRegularExpression>
#include <QSignalSpy>
#include <QStringList>
#include <QTemporaryDir>
#include <QTest>

#include <atomic>
#include <cerrno>
#include <condition_variable>
#include <mutex>
#include <pwd.h>
#include <sys/socket.h>
#include <thread>
#include <unistd.h>

using namespace vorelan;

// Checks a QObject built from a property table, and the text, path, file, deadline and stop
// helpers, in one Qt Test class that runs without a GUI. The table below expands inside Probnyy,
// which the first tests use; Zatvor keeps a worker blocked while a test looks at the state in
// between. A worker's result reaches the object through the main thread's event loop, so those
// tests turn the loop before they look. Many later tests are table-driven: a slot ending in _data
// fills rows, and Qt Test runs the slot of the same name once per row. Tests that change HOME or
// XDG_CONFIG_HOME change them for the whole process, so they save the old values first.
#define PROBNYY_SVOYSTVA(X)                        \
    X(bool, zanyat, Zanyat, false, RO)             \
    X(QString, oshibka, Oshibka, {}, RO)           \
    X(QString, soobshchenie, Soobshchenie, {}, RO) \
    X(QStringList, spisok, Spisok, {}, RW)         \
    X(int, chislo, Chislo, 7, RW)

// Each table row gives a type, the getter's name, the capitalised name used in the setter, the
// starting value and whether the property can be written from outside. The order of the rows is
// the order of the methods in the meta-object, so moving one changes the list that
// meta_obekt_po_pravilam expects. The first three rows are the state that obychnaya_operaciya
// changes by itself; the last two stand for an object's own data.
class Probnyy : public QObject {
    Q_OBJECT
    VORELAN_SVOYSTVA(PROBNYY_SVOYSTVA)
public:
    // Does not come from the table, so it shows where a class's own invokable lands among the
    // generated methods.
    Q_INVOKABLE void sdelat() {}
    // A caller on another thread must copy the pointer rather than keep this reference, because
    // the reference dies with the object while the copy can still be asked to post.
    const std::shared_ptr<PotokObekta> &potok() const { return derzhatel_.potok(); }

private:
    // Tied to this object by the pointer it is built with. What potok() shares can outlive the
    // object, and posting through it afterwards gives obekta_net.
    DerzhatelPotoka derzhatel_{this};
};

// Lets a test hold a worker until it says go.
class Zatvor {
public:
    // The flag is set under the mutex, so a waiter cannot check it, miss the notification and then
    // sleep for good. Nothing sets it back, which makes the gate single-use.
    void otkryt()
    {
        std::lock_guard l(m_);
        otkryt_ = true;
        cv_.notify_all();
    }
    // The condition is tested before sleeping and after each wake-up, so a gate opened earlier
    // lets the caller straight through and a spurious wake-up does not.
    void zhdat()
    {
        std::unique_lock l(m_);
        cv_.wait(l, [&] { return otkryt_; });
    }

private:
    std::mutex m_;
    std::condition_variable cv_;
    // Guarded by m_; goes from false to true once.
    bool otkryt_ = false;
};

// Qt Test runs the private slots as tests in the order they are declared. Each test builds its own
// objects, so none relies on what an earlier one left behind.
class TstObshchee : public QObject {
    Q_OBJECT
private Q_SLOTS:
    // Fixes the layout of the generated meta-object by position: counted from the class's own
    // first method, 0 to 4 are the change signals, 5 to 9 the setters and 10 is sdelat.
    void meta_obekt_po_pravilam()
    {
        const QMetaObject &mo = Probnyy::staticMetaObject;
        // Skips the methods inherited from QObject, whose number is not this test's concern.
        const int nachalo = mo.methodOffset();
        // Change signals in property order, then setters, then invokables.
        QStringList imena;
        for (int i = nachalo; i < mo.methodCount(); ++i)
            imena << QString::fromLatin1(mo.method(i).name());
        // The setters of the three RO rows are listed too: C++ code and the meta-object see them,
        // although the property itself refuses a write.
        QCOMPARE(imena, (QStringList{"zanyatChanged", "oshibkaChanged", "soobshchenieChanged",
                                     "spisokChanged", "chisloChanged", "setZanyat", "setOshibka",
                                     "setSoobshchenie", "setSpisok", "setChislo", "sdelat"}));
        // Offset 5 is setZanyat, the first name after the five signals, and offset 10 below is
        // sdelat. A sixth row in the table would move both.
        QCOMPARE(mo.method(nachalo + 5).methodType(), QMetaMethod::Slot);
        QCOMPARE(mo.method(nachalo + 10).methodType(), QMetaMethod::Method);
        const QMetaProperty p = mo.property(mo.indexOfProperty("chislo"));
        QVERIFY(p.isWritable());
        QCOMPARE(p.notifySignal().name(), QByteArray("chisloChanged"));
        // A read-only entry keeps its signal and its setter, but not a write.
        const QMetaProperty z = mo.property(mo.indexOfProperty("zanyat"));
        QVERIFY(!z.isWritable());
        QCOMPARE(z.notifySignal().name(), QByteArray("zanyatChanged"));
        Probnyy o;
        // setProperty returns false for a property without a write function, and the value stays
        // at its start.
        QVERIFY(!o.setProperty("zanyat", true));
        QCOMPARE(o.zanyat(), false);
        // indexOfMethod needs the normalised signature, so the type is written without const or a
        // reference. The parameter's name comes from the macro, as no setter is written by hand
        // here.
        QCOMPARE(mo.method(mo.indexOfMethod("setSpisok(QStringList)")).parameterNames(),
                 QList<QByteArray>{"value"});
    }

    // A setter that signalled on equal values would make bindings run again for nothing, so a
    // write counts only when the new value differs from the stored one.
    void zapis_tolko_pri_izmenenii()
    {
        Probnyy o;
        QCOMPARE(o.chislo(), 7);
        QSignalSpy chislo(&o, &Probnyy::chisloChanged);
        QSignalSpy spisok(&o, &Probnyy::spisokChanged);
        // 7 is the starting value from the table, so even the first write to a new object can be a
        // write without a change.
        o.setChislo(7);
        QCOMPARE(chislo.count(), 0);
        // Two writes of 8 give one signal: 7 to 8 is a change, 8 to 8 is not.
        o.setChislo(8);
        o.setChislo(8);
        QCOMPARE(chislo.count(), 1);
        // Lists compare by content, through QML's property write too.
        o.setSpisok({"a", "b"});
        // The write itself succeeds and returns true; only the signal is left out, since the list
        // equals the one set just before.
        QVERIFY(o.setProperty("spisok", QStringList{"a", "b"}));
        QCOMPARE(spisok.count(), 1);
        o.setSpisok({"a", "c"});
        QCOMPARE(spisok.count(), 2);
    }

    // Posts from a second thread and shows that the closure runs later, on the thread that owns
    // the event loop.
    void zamykanie_vypolnyaetsya_v_potoke_gui()
    {
        Probnyy o;
        std::atomic<Qt::HANDLE> gde{nullptr};
        // The thread takes its own copy of the shared pointer while o is alive. Joining before the
        // checks means that the closure is already queued, yet it cannot have run, because the
        // main thread has not turned its event loop since.
        std::thread([potok = o.potok(), &gde] {
            // The template argument names the type the closure receives, so it can call setChislo
            // without a cast. The result tells only that the closure was queued, not that it ran.
            const auto ishod = PotokObekta::v_potok_gui_k<Probnyy>(potok, [&gde](Probnyy &p) {
                gde = QThread::currentThreadId();
                p.setChislo(42);
            });
            QCOMPARE(ishod, PotokObekta::Ishod::postavleno);
        }).join();
        QCOMPARE(o.chislo(), 7); // nothing runs before the event loop does
        // Turns the event loop until the value arrives or the macro's time runs out; the queued
        // closure is called inside this line.
        QTRY_COMPARE(o.chislo(), 42);
        QCOMPARE(gde.load(), QThread::currentThreadId());
    }

    // Covers both ways of being late: the object dies after the closure was queued, and the object
    // is already gone when the closure is posted.
    void zamykanie_dlya_unichtozhennogo_obekta()
    {
        // Made with new so that the test can pick the moment of destruction, between posting and
        // the event loop.
        auto *o = new Probnyy;
        auto potok = o->potok();
        bool vypolneno = false;
        QCOMPARE(PotokObekta::v_potok_gui_k<Probnyy>(potok, [&](Probnyy &) { vypolneno = true; }),
                 PotokObekta::Ishod::postavleno);
        delete o;
        // Must come before the events are processed. It keeps the warning out of the log and also
        // demands it: Qt Test fails the test if the announced message never comes.
        QTest::ignoreMessage(QtWarningMsg,
                             "vorelan: a closure could not be called because its object has been destroyed");
        QCoreApplication::processEvents();
        QVERIFY(!vypolneno);
        // Posting after the object is gone queues nothing.
        QCOMPARE(PotokObekta::v_potok_gui_k<Probnyy>(potok, [&](Probnyy &) { vypolneno = true; }),
                 PotokObekta::Ishod::obekta_net);
        // Turned once more, so that a closure queued by mistake would run and set the flag before
        // the last check.
        QCoreApplication::processEvents();
        QVERIFY(!vypolneno);
    }

    // Starts an operation, holds it in its worker and asks for a second one: the second is
    // refused, runs no work and its result handler is never called.
    void dva_bystryh_vyzova_odin_rabotnik()
    {
        Probnyy o;
        std::atomic<int> rabotnikov{0};
        Zatvor zatvor;
        // Waits at the gate, so the first operation is surely unfinished when the second is asked
        // for; without it a fast worker could be done in between. It refers to the test's locals,
        // which is why the test waits for the end before it returns.
        const auto rabota = [&] {
            ++rabotnikov;
            zatvor.zhdat();
            return Rezultat<int>(5);
        };
        QSignalSpy zanyat(&o, &Probnyy::zanyatChanged);
        // True means started. zanyat is already set when the call returns, with no turn of the
        // event loop, and that is what lets the next call see it.
        QVERIFY(obychnaya_operaciya(o, rabota, [](Probnyy &p, int v) { p.setChislo(v); }));
        QVERIFY(o.zanyat());
        QVERIFY(!obychnaya_operaciya(o, rabota, [](Probnyy &p, int) { p.setChislo(99); }));
        zatvor.otkryt();
        // The result handler has run by the time zanyat falls, so chislo can be read right after
        // this.
        QTRY_VERIFY(!o.zanyat());
        QCOMPARE(rabotnikov.load(), 1);
        // 5 comes from the first call's handler; 99 would mean that the refused call's handler ran
        // as well.
        QCOMPARE(o.chislo(), 5);
        // One signal for false to true at the start and one for true to false at the end. The
        // refused call adds none.
        QCOMPARE(zanyat.count(), 2);
    }

    // The object is given old data first, so the test can tell data left alone from data cleared
    // or replaced.
    void neudacha_menyaet_tolko_zanyat_i_oshibku()
    {
        Probnyy o;
        o.setSoobshchenie("старое");
        o.setSpisok({"x"});
        // The spies are made after the setup writes, so they count only what the operation itself
        // changes.
        QSignalSpy spisok(&o, &Probnyy::spisokChanged);
        QSignalSpy chislo(&o, &Probnyy::chisloChanged);
        // The work returns an error instead of an int, so the handler, which would store the
        // number, must not be called.
        obychnaya_operaciya(
            o, [] { return Rezultat<int>(oshibka("adb: сбой")); },
            [](Probnyy &p, int v) { p.setChislo(v); });
        // Holds as soon as the call returns, before any event is processed: an old message does
        // not stay on show while new work runs.
        QCOMPARE(o.soobshchenie(), QString()); // cleared at the start
        QTRY_VERIFY(!o.zanyat());
        QCOMPARE(o.oshibka(), QString("adb: сбой"));
        QCOMPARE(o.chislo(), 7);
        QCOMPARE(o.spisok(), QStringList{"x"});
        QCOMPARE(spisok.count(), 0);
        QCOMPARE(chislo.count(), 0);
    }

    // Each row gives the raw bytes, the same after repair, and the repaired text without outer
    // white space. EF BF BD is U+FFFD, the replacement character.
    void tekst_data()
    {
        QTest::addColumn<QByteArray>("vhod");
        QTest::addColumn<QByteArray>("utf8");
        QTest::addColumn<QByteArray>("obrezannyy");
        QTest::newRow("ascii") << QByteArray(" ok\n") << QByteArray(" ok\n") << QByteArray("ok");
        QTest::newRow("кириллица") << QByteArray("\tЁж\r\n") << QByteArray("\tЁж\r\n") << QByteArray("Ёж");
        // The literal is split in two because the compiler would otherwise read the b as a further
        // digit of the hexadecimal escape.
        QTest::newRow("lone byte") << QByteArray("a\xff" "b") << QByteArray("a\xEF\xBF\xBD" "b")
                                   << QByteArray("a\xEF\xBF\xBD" "b");
        // D0 opens a two-byte character that never gets its second byte, which gives one
        // replacement.
        QTest::newRow("truncated") << QByteArray("\xD0") << QByteArray("\xEF\xBF\xBD")
                                   << QByteArray("\xEF\xBF\xBD");
        // E2 82 is a correct beginning of a three-byte character, so the two bytes together become
        // one replacement, not two.
        QTest::newRow("truncated 3") << QByteArray("x\xE2\x82") << QByteArray("x\xEF\xBF\xBD")
                                     << QByteArray("x\xEF\xBF\xBD");
        // After ED only 80 to 9F may follow, so A0 does not continue it. No two of these bytes
        // form a correct beginning, and each is replaced alone: three bytes, three replacements.
        QTest::newRow("surrogate") << QByteArray("\xED\xA0\x80") << QByteArray("\xEF\xBF\xBD\xEF\xBF\xBD\xEF\xBF\xBD")
                                   << QByteArray("\xEF\xBF\xBD\xEF\xBF\xBD\xEF\xBF\xBD");
        // C0 can never open a character and AF cannot stand alone, so there are two replacements.
        QTest::newRow("overlong") << QByteArray("\xC0\xAF") << QByteArray("\xEF\xBF\xBD\xEF\xBF\xBD")
                                  << QByteArray("\xEF\xBF\xBD\xEF\xBF\xBD");
        // U+00A0 and U+3000 take two and three bytes, so trimming has to go by whole characters,
        // not by single bytes.
        QTest::newRow("nbsp and ideographic space") << QByteArray("\xC2\xA0x\xE3\x80\x80")
                                                    << QByteArray("\xC2\xA0x\xE3\x80\x80") << QByteArray("x");
        QTest::newRow("only space") << QByteArray(" \n\t ") << QByteArray(" \n\t ") << QByteArray();
    }
    void tekst()
    {
        QFETCH(QByteArray, vhod);
        QFETCH(QByteArray, utf8);
        QFETCH(QByteArray, obrezannyy);
        // Repair comes first and trimming works on its result, so obrezat is given valid UTF-8
        // here.
        const std::string ispravlen = ispravit_utf8(vhod.toStdString());
        QCOMPARE(QByteArray::fromStdString(ispravlen), utf8);
        QCOMPARE(QByteArray::fromStdString(obrezat(ispravlen)), obrezannyy);
    }

    // Every system error number reads in Russian, with its number.
    void sistemnaya_oshibka_tekst()
    {
        QCOMPARE(QString::fromStdString(sistemnaya_oshibka(ENOENT)), QString("Нет такого файла или папки (2)"));
        // 98 is Linux's number for this error; the expected text ties the test to that platform.
        QCOMPARE(QString::fromStdString(sistemnaya_oshibka(EADDRINUSE)), QString("Адрес уже используется (98)"));
        QCOMPARE(QString::fromStdString(sistemnaya_oshibka(9999)), QString("системная ошибка (9999)"));
        const QRegularExpression latinica("[A-Za-z]");
        // Linux's own numbers end at 133, so the range also takes in 0 and a few numbers without a
        // name, which must keep the same form.
        for (int nomer = 0; nomer < 140; ++nomer) {
            const QString t = QString::fromStdString(sistemnaya_oshibka(nomer));
            QVERIFY2(!t.contains(latinica), qPrintable(t));
            QVERIFY2(t.endsWith(QString(" (%1)").arg(nomer)), qPrintable(t));
        }
    }

    // The reasons adb, the phone's shell and the TLS library give in
    // English, as the pages show them; unknown texts stay as they are.
    void po_russki_data()
    {
        QTest::addColumn<QString>("vhod");
        QTest::addColumn<QString>("vyhod");
        QTest::newRow("two phones") << "adb: more than one device/emulator" << "подключено больше одного телефона";
        // The long introduction is dropped, so both ways adb reports this read the same on the
        // page.
        QTest::newRow("feature set") << "adb: error: failed to get feature set: more than one device/emulator"
                                     << "подключено больше одного телефона";
        QTest::newRow("no phone") << "adb: no devices/emulators found" << "телефон не найден";
        // Three lines become one sentence: the advice about the server is dropped together with
        // the first line's English.
        QTest::newRow("unauthorized")
            << "adb: device unauthorized.\nThis adb server's $ADB_VENDOR_KEYS is not set\nTry 'adb kill-server' if that seems wrong."
            << "телефон не разрешил отладку с этого компьютера";
        QTest::newRow("offline") << "adb: device offline" << "телефон не отвечает";
        QTest::newRow("authorizing") << "adb: device still authorizing" << "телефон ещё решает, разрешить ли отладку";
        QTest::newRow("dropped") << "error: closed" << "телефон отключился";
        QTest::newRow("pairing code") << "error: incorrect pairing code" << "неверный код сопряжения";
        // The quoted address is copied as it came; only the words around it change.
        QTest::newRow("disconnect") << "error: no such device '10.0.0.2:5555'" << "нет такого телефона '10.0.0.2:5555'";
        QTest::newRow("pair start") << "Failed: Unable to start pairing client." << "не удалось начать сопряжение";
        QTest::newRow("pair code") << "Failed: Wrong password or connection was dropped."
                                   << "неверный код или соединение оборвалось";
        // Translated in two parts: the beginning up to the address, and the reason after the last
        // colon. The address between them keeps its quotes here and has none in the next row.
        QTest::newRow("connect refused") << "failed to connect to '10.0.0.2:5555': Connection refused"
                                         << "не удалось подключиться к '10.0.0.2:5555': в соединении отказано";
        QTest::newRow("connect timeout") << "cannot connect to 10.0.0.2:5555: Connection timed out"
                                         << "не удалось подключиться к 10.0.0.2:5555: время ожидания соединения истекло";
        QTest::newRow("no route") << "failed to connect to 10.0.0.2:5555: No route to host"
                                  << "не удалось подключиться к 10.0.0.2:5555: нет пути до узла";
        QTest::newRow("reset") << "Connection reset by peer" << "соединение сброшено другой стороной";
        QTest::newRow("network") << "Network is unreachable" << "сеть недоступна";
        // The path may hold any letters, here Cyrillic ones, and must come through unchanged
        // between the tool's name and the reason.
        QTest::newRow("ls missing") << "ls: /sdcard/Нет: No such file or directory"
                                    << "ls: /sdcard/Нет: нет такого файла или папки";
        QTest::newRow("rm denied") << "rm: /system/x: Permission denied" << "rm: /system/x: отказано в доступе";
        QTest::newRow("not a folder") << "ls: /sdcard/a.txt: Not a directory" << "ls: /sdcard/a.txt: это не папка";
        QTest::newRow("is a folder") << "cat: /sdcard/DCIM: Is a directory" << "cat: /sdcard/DCIM: это папка";
        QTest::newRow("not empty") << "rmdir: /sdcard/x: Directory not empty" << "rmdir: /sdcard/x: папка не пуста";
        QTest::newRow("exists") << "mkdir: /sdcard/x: File exists" << "mkdir: /sdcard/x: файл уже существует";
        QTest::newRow("full") << "mkdir: /sdcard/x: No space left on device" << "mkdir: /sdcard/x: нет места на устройстве";
        // The word remote before the reason goes away, and so does error after adb; both paths
        // stay as they are.
        QTest::newRow("push") << "adb: error: failed to copy '/tmp/a.txt' to '/sdcard/a.txt': remote Permission denied"
                              << "adb: не удалось скопировать '/tmp/a.txt' в '/sdcard/a.txt': отказано в доступе";
        QTest::newRow("pull") << "adb: error: failed to stat remote object '/sdcard/x': No such file or directory"
                              << "adb: на телефоне не найден объект '/sdcard/x': нет такого файла или папки";
        QTest::newRow("pull missing") << "adb: error: remote object '/sdcard/x' does not exist"
                                      << "adb: объект на телефоне '/sdcard/x' не существует";
        // Three pieces are translated in one message: the copy with its two paths, the step that
        // failed on the phone and the system's reason.
        QTest::newRow("push create")
            << "adb: error: failed to copy '/tmp/a' to '/sdcard/a': remote couldn't create file: Permission denied"
            << "adb: не удалось скопировать '/tmp/a' в '/sdcard/a': не удалось создать файл: отказано в доступе";
        QTest::newRow("push folder") << "adb: error: failed to create directory '/x/y': Read-only file system"
                                     << "adb: не удалось создать папку '/x/y': файловая система только для чтения";
        QTest::newRow("push local") << "adb: error: cannot stat '/tmp/нет': No such file or directory"
                                    << "adb: не удалось открыть '/tmp/нет': нет такого файла или папки";
        QTest::newRow("read-only") << "touch: /x: Read-only file system" << "touch: /x: файловая система только для чтения";
        QTest::newRow("not permitted") << "chmod: /x: Operation not permitted" << "chmod: /x: операция не позволена";
        QTest::newRow("long name") << "mkdir: /sdcard/aaa: File name too long" << "mkdir: /sdcard/aaa: слишком длинное имя файла";
        QTest::newRow("busy") << "Resource temporarily unavailable" << "ресурс временно недоступен";
        QTest::newRow("tls eof") << "unexpected eof while reading" << "соединение оборвалось посреди данных";
        QTest::newRow("tls version") << "wrong version number" << "собеседник говорит не по TLS";
        QTest::newRow("tls http") << "http request" << "собеседник прислал запрос HTTP вместо TLS";
        QTest::newRow("tls cipher") << "no shared cipher" << "нет общего способа шифрования";
        QTest::newRow("tls protocol") << "unsupported protocol" << "версия TLS не поддерживается";
        QTest::newRow("tls no cert") << "peer did not return a certificate" << "телефон не предъявил сертификат";
        QTest::newRow("tls cert unknown") << "sslv3 alert certificate unknown" << "телефон не принял сертификат компьютера";
        QTest::newRow("tls unknown ca") << "tlsv1 alert unknown ca" << "телефон не принял сертификат компьютера";
        QTest::newRow("tls cert required") << "tlsv13 alert certificate required" << "нужен сертификат телефона";
        QTest::newRow("tls record") << "record layer failure" << "сбой уровня записей TLS";
        // This phrase contains the one in the next row. The longer must be matched first, or the
        // words decryption failed or would stay in English before the translated rest.
        QTest::newRow("tls mac") << "decryption failed or bad record mac" << "данные TLS повреждены";
        QTest::newRow("tls bad mac") << "bad record mac" << "данные TLS повреждены";
        QTest::newRow("tls long") << "packet length too long" << "слишком длинная запись TLS";
        // Only whole phrases: a file named after one keeps its name.
        QTest::newRow("inside a word") << "ls: /sdcard/Not a directoryX: Permission denied"
                                       << "ls: /sdcard/Not a directoryX: отказано в доступе";
        QTest::newRow("inside a word, at its start") << "ls: /sdcard/XNot a directory: Permission denied"
                                                     << "ls: /sdcard/XNot a directory: отказано в доступе";
        // A text without a known phrase comes back whole, with its adb prefix.
        QTest::newRow("unknown") << "adb: something new" << "adb: something new";
        QTest::newRow("russian") << "уже по-русски" << "уже по-русски";
    }
    void po_russki()
    {
        QFETCH(QString, vhod);
        QFETCH(QString, vyhod);
        // The prefix is needed because the slot of the same name hides the function inside this
        // class. Other tests below name their functions in full for the same reason.
        QCOMPARE(QString::fromStdString(vorelan::po_russki(vhod.toStdString())), vyhod);
    }

    // The rows differ in how the folder ends, since soedinit must put exactly one slash at the
    // joint.
    void puti_data()
    {
        QTest::addColumn<QString>("put");
        QTest::addColumn<QString>("imya");
        QTest::addColumn<QString>("soedinennyy");
        // The root already ends in a slash, so the result is /data and not //data.
        QTest::newRow("root") << "/" << "data" << "/data";
        QTest::newRow("sdcard") << "/sdcard" << "DCIM" << "/sdcard/DCIM";
        QTest::newRow("deeper") << "/sdcard/DCIM" << "a b" << "/sdcard/DCIM/a b";
        QTest::newRow("final slash") << "/sdcard/" << "x" << "/sdcard/x";
        // Joining is plain text work: the two dots are appended and not resolved.
        QTest::newRow("no slash") << "sdcard" << ".." << "sdcard/..";
        // Only the joint is looked after; a double slash inside the folder's path stays.
        QTest::newRow("double slash kept") << "/a//b" << "c/d" << "/a//b/c/d";
    }
    void puti()
    {
        QFETCH(QString, put);
        QFETCH(QString, imya);
        QFETCH(QString, soedinennyy);
        const std::string polnyy = soedinit(put.toStdString(), imya.toStdString());
        QCOMPARE(QString::fromStdString(polnyy), soedinennyy);
        // The name comes back from the joined path when it holds no "/".
        if (!imya.contains('/'))
            QCOMPARE(QString::fromStdString(vorelan::imya_fayla(polnyy)), imya);
    }

    // The name is what follows the last slash, or the whole text when there is none, so a path
    // with a final slash has an empty name.
    void imya_fayla_data()
    {
        QTest::addColumn<QString>("put");
        QTest::addColumn<QString>("imya");
        QTest::newRow("no slash") << "photo.jpg" << "photo.jpg";
        QTest::newRow("nested") << "/home/u/Загрузки/photo.jpg" << "photo.jpg";
        QTest::newRow("final slash") << "/home/u/" << "";
        QTest::newRow("root") << "/" << "";
        QTest::newRow("empty") << "" << "";
    }
    void imya_fayla()
    {
        QFETCH(QString, put);
        QFETCH(QString, imya);
        QCOMPARE(QString::fromStdString(vorelan::imya_fayla(put.toStdString())), imya);
    }

    // The forms of a free name: the number before the ending, a stem cut
    // at a character's boundary so that long names stay within the limit.
    void imya_s_nomerom_data()
    {
        QTest::addColumn<QString>("imya");
        QTest::addColumn<int>("nomer");
        QTest::addColumn<bool>("rasshirenie");
        QTest::addColumn<int>("predel");
        QTest::addColumn<QString>("forma");
        // Number 1 stands for the name without a number, so a search can begin at 1 and try the
        // wished name first.
        QTest::newRow("first is the name") << "a.txt" << 1 << true << 255 << "a.txt";
        QTest::newRow("second") << "a.txt" << 2 << true << 255 << "a (2).txt";
        // The ending starts at the last dot, so the number lands between tar and gz.
        QTest::newRow("last dot only") << "a.tar.gz" << 3 << true << 255 << "a.tar (3).gz";
        // A dot at the very beginning does not start an ending; the whole name is the stem.
        QTest::newRow("hidden file has no ending") << ".bashrc" << 2 << true << 255 << ".bashrc (2)";
        QTest::newRow("no ending") << "README" << 2 << true << 255 << "README (2)";
        // With rasshirenie false the dot means nothing, and the number goes after the whole name.
        QTest::newRow("folder keeps its dot") << "Camera.v2" << 2 << false << 255 << "Camera.v2 (2)";
        // Of 20 bytes, the number with its space and brackets takes 5 and .jpg takes 4, which
        // leaves 11 for the stem.
        QTest::newRow("long stem shortened") << QString(20, 'x') + ".jpg" << 12 << true << 20
                                             << QString(11, 'x') + " (12).jpg";
        // Two-byte letters with 9 bytes of room: four of them and half of one.
        QTest::newRow("cut between letters") << "ёёёёёёё.png" << 2 << true << 17 << "ёёёё (2).png";
        // The ending alone is longer than the limit, so it is not kept apart: the whole name is
        // cut to 20 - 4 = 16 bytes, the a, the dot and 14 letters, and the number goes last.
        QTest::newRow("ending too long to keep") << "a." + QString(30, 'e') << 2 << true << 20
                                                 << "a." + QString(14, 'e') + " (2)";
    }
    void imya_s_nomerom()
    {
        QFETCH(QString, imya);
        QFETCH(int, nomer);
        QFETCH(bool, rasshirenie);
        QFETCH(int, predel);
        QFETCH(QString, forma);
        const std::string v = vorelan::imya_s_nomerom(imya.toStdString(), nomer, rasshirenie, std::size_t(predel));
        QCOMPARE(QString::fromStdString(v), forma);
        // The limit counts bytes of UTF-8, not letters, which is how size() counts here as well.
        QVERIFY(v.size() <= std::size_t(predel));
        // A cut in the middle of a letter would leave a broken sequence at the end of the stem.
        QVERIFY(verno_utf8(v));
    }

    // The search for a free name ends: taken names up to the bound give a
    // clear error, a refusal other than "taken" ends it at once, and a name
    // too long for the file system is tried shorter.
    void svobodnoe_imya_ogranicheno()
    {
        int popytok = 0;
        // The callback receives a full path, tries to take it and returns 0 or an errno value.
        // EEXIST sends the search on to the next number.
        const auto vse_zanyaty = vorelan::zanyat_svobodnoe_imya("/d", "a.txt", true, [&](const std::string &) {
            ++popytok;
            return EEXIST;
        });
        QVERIFY(!vse_zanyaty);
        // One try per number, counting the plain name as number 1, so the last name tried carries
        // the bound itself, the 1000 in the message below.
        QCOMPARE(popytok, PREDEL_SVOBODNYH_IMEN);
        QCOMPARE(QString::fromStdString(vse_zanyaty.oshibka()),
                 QString("В папке /d заняты все имена от «a.txt» до «a (1000).txt»"));

        popytok = 0;
        const auto zapreshcheno = vorelan::zanyat_svobodnoe_imya("/d", "a.txt", true, [&](const std::string &) {
            ++popytok;
            return EACCES;
        });
        // Another number would not help against a denied folder, so the first such answer is final
        // and its reason goes into the error.
        QCOMPARE(popytok, 1);
        QCOMPARE(QString::fromStdString(zapreshcheno.oshibka()),
                 "не удалось сохранить /d/a.txt: " + QString::fromStdString(sistemnaya_oshibka(EACCES)));

        const std::string dlinnoe = std::string(200, 'n') + ".jpg";
        std::vector<std::size_t> dliny;
        const auto korotkoe = vorelan::zanyat_svobodnoe_imya("/d", dlinnoe, true, [&](const std::string &put) {
            // Takes off the 3 bytes of "/d/", which leaves the length of the name alone.
            dliny.push_back(put.size() - 3);
            // Plays a file system whose names end at 143 bytes. The first try has 200 + 4 = 204
            // bytes and is refused; the second has 143 and is taken.
            return put.size() - 3 > 143 ? ENAMETOOLONG : 0;
        });
        QVERIFY(korotkoe);
        QCOMPARE(dliny, (std::vector<std::size_t>{204, 143}));
        // The shortened name loses bytes from its stem and keeps .jpg. On success the value is the
        // full path that was taken.
        QVERIFY(nachinaetsya_s(*korotkoe, "/d/nnn") && korotkoe->ends_with(".jpg"));
        // When even the 143-byte form is refused for its length, the search stops and the error
        // names that short form, not the 300 letters asked for.
        QCOMPARE(vorelan::zanyat_svobodnoe_imya("/d", std::string(300, 'n'), true, [](const std::string &) {
                     return ENAMETOOLONG;
                 }).oshibka(),
                 "не удалось сохранить /d/" + std::string(143, 'n') + ": " + sistemnaya_oshibka(ENAMETOOLONG));
    }

    // Moving under a free name never replaces what is there: not a file,
    // not an empty folder (which a plain rename would replace), and a
    // file and a folder each take the next number.
    void perenesti_ne_zamenyaya()
    {
        QTemporaryDir papka;
        const std::string p = papka.path().toStdString();
        QVERIFY(zapisat_fayl(p + "/a.txt", "mine").uspekh());
        QVERIFY(QDir(papka.path()).mkdir("DCIM"));
        QVERIFY(QDir(papka.path()).mkdir(".tmp"));
        // The same source path is written anew each time, because the move before took the file
        // away. The wished name is taken by the file holding mine, so the two go to numbers 2 and
        // 3.
        for (const char *soderzhimoe : {"one", "two"}) {
            QVERIFY(zapisat_fayl(p + "/.tmp/chast", soderzhimoe).uspekh());
            QVERIFY(vorelan::perenesti_pod_svobodnym_imenem(p + "/.tmp/chast", p, "a.txt", true));
        }
        // A folder with something in it, so that the check at the end can tell a moved folder from
        // a newly made empty one.
        QVERIFY(QDir(papka.path() + "/.tmp").mkdir("DCIM"));
        QVERIFY(zapisat_fayl(p + "/.tmp/DCIM/x.jpg", "x").uspekh());
        // The result is the path finally used, which the caller cannot know beforehand.
        const auto papka_itog = vorelan::perenesti_pod_svobodnym_imenem(p + "/.tmp/DCIM", p, "DCIM", false);
        QVERIFY(papka_itog);
        QCOMPARE(QString::fromStdString(*papka_itog), papka.path() + "/DCIM (2)");
        // .tmp does not appear because hidden entries are left out unless asked for. The numbered
        // names sort before a.txt, as a space comes before a dot.
        QCOMPARE(QDir(papka.path()).entryList(QDir::AllEntries | QDir::NoDotAndDotDot),
                 (QStringList{"a (2).txt", "a (3).txt", "a.txt", "DCIM", "DCIM (2)"}));
        QCOMPARE(*prochitat_tekst(p + "/a.txt"), std::string("mine"));
        QCOMPARE(*prochitat_tekst(p + "/a (2).txt"), std::string("one"));
        QCOMPARE(*prochitat_tekst(p + "/a (3).txt"), std::string("two"));
        // The old folder is still empty: the new one was neither put in its place nor poured into
        // it.
        QVERIFY(QDir(papka.path() + "/DCIM").isEmpty());
        QVERIFY(QFile::exists(papka.path() + "/DCIM (2)/x.jpg"));
    }

    // A file's size as it is now; nothing for what is not there.
    void razmer_fayla()
    {
        QTemporaryDir papka;
        QVERIFY(papka.isValid());
        const std::string put = papka.filePath("f").toStdString();
        // The path does not exist yet, so there is no value, which differs from the value 0 of an
        // empty file below.
        QVERIFY(!vorelan::razmer_fayla(put));
        QVERIFY(zapisat_fayl(put, std::string(12345, 'x')).uspekh());
        QCOMPARE(vorelan::razmer_fayla(put), std::optional<std::uint64_t>(12345));
        QVERIFY(zapisat_fayl(put, "").uspekh());
        QCOMPARE(vorelan::razmer_fayla(put), std::optional<std::uint64_t>(0));
        // A path that goes through a regular file as if it were a folder gives no value either.
        QCOMPARE(vorelan::razmer_fayla(papka.path().toStdString() + "/f/nested"), std::nullopt);
    }

    void vremya_data()
    {
        QTest::addColumn<double>("sekund");
        QTest::addColumn<QString>("tekst");
        QTest::newRow("zero") << 0.0 << "0:00";
        // Rounding down would show 0:00 while there is still time left.
        QTest::newRow("a fraction rounds up") << 0.2 << "0:01";
        QTest::newRow("minute") << 60.0 << "1:00";
        QTest::newRow("under an hour") << 3599.0 << "59:59";
        QTest::newRow("hour") << 3600.0 << "1:00:00";
        // 90061 = 25 * 3600 + 61, so 25 hours, 1 minute and 1 second: hours go on past 24 and do
        // not turn into days.
        QTest::newRow("days as hours") << 90061.0 << "25:01:01";
        // Below zero is shown as zero, so no minus sign reaches the text.
        QTest::newRow("negative") << -5.0 << "0:00";
    }
    void vremya()
    {
        QFETCH(double, sekund);
        QFETCH(QString, tekst);
        QCOMPARE(QString::fromStdString(vorelan::vremya_tekstom(sekund)), tekst);
    }

    // An LF ends a line rather than separating two, which decides how empty lines and the end of
    // the text are counted.
    void stroki_data()
    {
        QTest::addColumn<QByteArray>("tekst");
        QTest::addColumn<QList<QByteArray>>("stroki");
        QTest::newRow("empty") << QByteArray() << QList<QByteArray>{};
        QTest::newRow("one, no LF") << QByteArray("a") << QList<QByteArray>{"a"};
        QTest::newRow("final LF adds nothing") << QByteArray("a\nb\n") << QList<QByteArray>{"a", "b"};
        QTest::newRow("CR LF") << QByteArray("a\r\nb\r\n") << QList<QByteArray>{"a", "b"};
        // A CR is dropped only as part of CR LF. The one in the middle stays, and so does the one
        // at the very end, as no LF follows it.
        QTest::newRow("lone CR kept") << QByteArray("a\rb\nc\r") << QList<QByteArray>{"a\rb", "c\r"};
        // Four LFs end four lines: two empty ones, the a, and one more empty one. Nothing is added
        // after the last.
        QTest::newRow("empty lines kept") << QByteArray("\n\na\n\n") << QList<QByteArray>{"", "", "a", ""};
    }
    void stroki()
    {
        QFETCH(QByteArray, tekst);
        QFETCH(QList<QByteArray>, stroki);
        QList<QByteArray> vyhod;
        for (std::string_view s : vorelan::stroki(std::string_view(tekst.constData(), size_t(tekst.size()))))
            vyhod.append(QByteArray(s.data(), qsizetype(s.size())));
        QCOMPARE(vyhod, stroki);
    }

    // Lines of a stream are the same however its bytes were cut into reads.
    void priem_strok_data()
    {
        QTest::addColumn<QByteArray>("tekst");
        QTest::addColumn<QList<QByteArray>>("stroki");
        QTest::addColumn<QByteArray>("ostatok");
        QTest::newRow("empty") << QByteArray() << QList<QByteArray>{} << QByteArray();
        QTest::newRow("no LF") << QByteArray("abc") << QList<QByteArray>{} << QByteArray("abc");
        QTest::newRow("lines and a rest") << QByteArray("ab\ncd\nef") << QList<QByteArray>{"ab", "cd"}
                                          << QByteArray("ef");
        // Unlike stroki(), this receiver leaves the CR of a CR LF in the line.
        QTest::newRow("empty lines, CR kept") << QByteArray("\n\na\r\n") << QList<QByteArray>{"", "", "a\r"}
                                              << QByteArray();
    }
    void priem_strok()
    {
        QFETCH(QByteArray, tekst);
        QFETCH(QList<QByteArray>, stroki);
        QFETCH(QByteArray, ostatok);
        // Runs the same text with every read size from 1 byte up to the whole of it. The lower
        // bound of 1 lets the empty text take one turn too. For "ab\ncd\nef" and 4 bytes, the
        // reads are "ab\nc" and "d\nef".
        for (qsizetype kusok = 1; kusok <= std::max<qsizetype>(1, tekst.size()); ++kusok) {
            vorelan::PriemStrok priem;
            QList<QByteArray> vyhod;
            for (qsizetype i = 0; i < tekst.size(); i += kusok) {
                // The last read may be shorter than kusok, so its length is limited to what
                // remains.
                priem.dobavit(std::string_view(tekst.constData() + i, size_t(std::min(kusok, tekst.size() - i))));
                // One read may finish several lines or none, so lines are taken until there is no
                // complete one left. The begun line stays inside until later bytes end it.
                while (auto s = priem.vzyat())
                    vyhod.append(QByteArray::fromStdString(*s));
            }
            QCOMPARE(vyhod, stroki);
            QCOMPARE(priem.ne_vzyato(), size_t(ostatok.size()));
            // Taking the rest also empties the receiver, as the next check shows.
            QCOMPARE(QByteArray::fromStdString(priem.ostatok()), ostatok);
            QCOMPARE(priem.ne_vzyato(), size_t(0));
        }
    }

    // Words are what lies between runs of white space, so no empty word comes from space at the
    // ends or from several spaces in a row.
    void slova_data()
    {
        QTest::addColumn<QByteArray>("tekst");
        QTest::addColumn<QList<QByteArray>>("slova");
        QTest::newRow("empty") << QByteArray() << QList<QByteArray>{};
        QTest::newRow("only space") << QByteArray(" \t\n ") << QList<QByteArray>{};
        QTest::newRow("runs of space") << QByteArray("  a \t b\n") << QList<QByteArray>{"a", "b"};
        // The no-break space and the ideographic space, two and three bytes long, part words just
        // as an ordinary space does.
        QTest::newRow("unicode space") << QByteArray("Ёж\xC2\xA0ok\xE3\x80\x80x") << QList<QByteArray>{"Ёж", "ok", "x"};
        QTest::newRow("no space") << QByteArray("abc") << QList<QByteArray>{"abc"};
    }
    void slova()
    {
        QFETCH(QByteArray, tekst);
        QFETCH(QList<QByteArray>, slova);
        QList<QByteArray> vyhod;
        for (std::string_view s : vorelan::slova(std::string_view(tekst.constData(), size_t(tekst.size()))))
            vyhod.append(QByteArray(s.data(), qsizetype(s.size())));
        QCOMPARE(vyhod, slova);
    }

    // The whole text must be one decimal number with at most one sign, and the number must fit 32
    // bits; otherwise there is no value.
    void celoe_32_data()
    {
        QTest::addColumn<QByteArray>("tekst");
        QTest::addColumn<bool>("est");
        QTest::addColumn<int>("chislo");
        QTest::newRow("zero") << QByteArray("0") << true << 0;
        QTest::newRow("plus") << QByteArray("+42") << true << 42;
        QTest::newRow("minus") << QByteArray("-7") << true << -7;
        QTest::newRow("largest") << QByteArray("2147483647") << true << 2147483647;
        // Written as a subtraction because 2147483648 does not fit an int, so the minus could not
        // be put before it directly.
        QTest::newRow("smallest") << QByteArray("-2147483648") << true << int(-2147483647 - 1);
        QTest::newRow("one too large") << QByteArray("2147483648") << false << 0;
        QTest::newRow("one too small") << QByteArray("-2147483649") << false << 0;
        // Far beyond 64 bits as well, so a check made after reading into a wider integer would not
        // be enough.
        QTest::newRow("many digits") << QByteArray("99999999999999999999999") << false << 0;
        QTest::newRow("empty") << QByteArray() << false << 0;
        QTest::newRow("sign alone") << QByteArray("-") << false << 0;
        QTest::newRow("space") << QByteArray(" 1") << false << 0;
        QTest::newRow("trailing text") << QByteArray("12%") << false << 0;
        QTest::newRow("two signs") << QByteArray("--1") << false << 0;
    }
    void celoe_32()
    {
        QFETCH(QByteArray, tekst);
        QFETCH(bool, est);
        QFETCH(int, chislo);
        const auto v = vorelan::celoe_32(std::string_view(tekst.constData(), size_t(tekst.size())));
        QCOMPARE(v.has_value(), est);
        // Read only when there is a value: in the rows without one, the number 0 is just a filler.
        if (est)
            QCOMPARE(*v, chislo);
    }

    // Without a usable HOME the home comes from the password database, never
    // from a folder every account shares.
    void papka_bez_home()
    {
        const passwd *zapis = ::getpwuid(::geteuid());
        QVERIFY(zapis && zapis->pw_dir && *zapis->pw_dir);
        // Copied at once, because getpwuid returns storage that a later lookup may overwrite, and
        // papka_nastroek has to find the home by itself below.
        std::string iz_bazy = zapis->pw_dir;
        // back() needs a text that is not empty, which the check above ensures.
        if (iz_bazy.back() != '/')
            iz_bazy += '/';
        iz_bazy += ".config/vorelan";
        const QByteArray dom = qgetenv("HOME"), konfig = qgetenv("XDG_CONFIG_HOME");
        // Kept apart from the value, since qgetenv returns an empty array both for an unset
        // variable and for an empty one.
        const bool byl_konfig = qEnvironmentVariableIsSet("XDG_CONFIG_HOME");
        // Removed so that the home alone decides the result.
        qunsetenv("XDG_CONFIG_HOME");
        qunsetenv("HOME");
        QCOMPARE(papka_nastroek(), iz_bazy);
        // An empty HOME counts like a missing one; taken as it is, it would give /.config/vorelan.
        qputenv("HOME", "");
        QCOMPARE(papka_nastroek(), iz_bazy);
        // A home that is not valid UTF-8 is not used either, and the database's folder takes its
        // place.
        qputenv("HOME", "/home/\xff");
        QCOMPARE(papka_nastroek(), iz_bazy);
        // A final slash must not be doubled, so both spellings of the same home give the same
        // path.
        qputenv("HOME", "/home/x/");
        QCOMPARE(papka_nastroek(), std::string("/home/x/.config/vorelan"));
        qputenv("HOME", "/home/x");
        QCOMPARE(papka_nastroek(), std::string("/home/x/.config/vorelan"));
        qputenv("HOME", dom);
        if (byl_konfig)
            qputenv("XDG_CONFIG_HOME", konfig);
    }

    // Every folder the program uses, from one environment: the base
    // directories (absolute values only), the user-dirs file's folders (an
    // absolute value or one under $HOME that is not the home; the first such
    // line; comments and spaces allowed), and an older configuration folder
    // kept while the new one is not there.
    void papki_data()
    {
        QTest::addColumn<QString>("konfig"); // XDG_CONFIG_HOME, "-" unset
        QTest::addColumn<QString>("kesh");   // XDG_CACHE_HOME, "-" unset
        QTest::addColumn<QString>("user_dirs"); // "-" none
        QTest::addColumn<QString>("est");    // folders that exist, by "|"
        QTest::addColumn<QStringList>("papki"); // configuration, cache, pictures, videos, downloads
        // What comes out when nothing usable is set: the fixed names under /home/u. Rows whose
        // settings are all ignored expect exactly this list.
        const QStringList obychnye{"/home/u/.config/vorelan", "/home/u/.cache/vorelan", "/home/u/Pictures",
                                   "/home/u/Videos", "/home/u/Downloads"};
        QTest::newRow("nothing set") << "-" << "-" << "-" << "" << obychnye;
        QTest::newRow("relative and empty values ignored") << "konfig" << "" << "-" << "" << obychnye;
        QTest::newRow("base directories")
            << "/x/konfig" << "/x/kesh" << "-" << ""
            << QStringList{"/x/konfig/vorelan", "/x/kesh/vorelan", "/home/u/Pictures", "/home/u/Videos",
                           "/home/u/Downloads"};
        // The new folder is not in the list of existing ones and the older one is, so the older is
        // used in spite of XDG_CONFIG_HOME.
        QTest::newRow("the older folder kept") << "/x/konfig" << "-" << "-" << "/home/u/.config/vorelan"
                                               << QStringList{"/home/u/.config/vorelan", "/home/u/.cache/vorelan",
                                                              "/home/u/Pictures", "/home/u/Videos", "/home/u/Downloads"};
        QTest::newRow("the new folder wins once made")
            << "/x/konfig" << "-" << "-" << "/home/u/.config/vorelan|/x/konfig/vorelan"
            << QStringList{"/x/konfig/vorelan", "/home/u/.cache/vorelan", "/home/u/Pictures", "/home/u/Videos",
                           "/home/u/Downloads"};
        const QString chuzhie = "/home/u/.config/vorelan|/home/u/.cache/vorelan|/home/u/Pictures|/home/u/Videos";
        // A value may stand in quotes or without them, and $HOME becomes the home given in the
        // test's own record.
        QTest::newRow("user-dirs")
            << "-" << "-"
            << "XDG_PICTURES_DIR=\"$HOME/Bilder\"\nXDG_VIDEOS_DIR=/data/video\nXDG_DOWNLOAD_DIR=\"$HOME/Загрузки\"\n"
            << "" << QStringList{"/home/u/.config/vorelan", "/home/u/.cache/vorelan", "/home/u/Bilder", "/data/video",
                                 "/home/u/Загрузки"};
        // The commented line is skipped, and the spaces and CRs around the second are ignored. For
        // videos rel is relative and so passed over, /a is taken and /b comes too late. Downloads
        // has no line and keeps its default.
        QTest::newRow("comments, spaces, CR, the first usable line")
            << "-" << "-"
            << "# XDG_PICTURES_DIR=\"$HOME/Net\"\r\n  XDG_PICTURES_DIR   =  \"$HOME/Kartinki\"  \r\n"
               "XDG_VIDEOS_DIR=rel\nXDG_VIDEOS_DIR=/a\nXDG_VIDEOS_DIR=/b\n"
            << chuzhie << QStringList{"/home/u/.config/vorelan", "/home/u/.cache/vorelan", "/home/u/Kartinki", "/a",
                                      "/home/u/Downloads"};
        // Not one line is usable: the home itself, an empty value, a relative one and a key in
        // small letters, which is not the same key. All three folders fall back to their defaults.
        QTest::newRow("the home itself, empty, relative, other keys")
            << "-" << "-"
            << "XDG_PICTURES_DIR=\"$HOME/\"\nXDG_VIDEOS_DIR=\"\"\nXDG_DOWNLOAD_DIR=Downloads2\nxdg_pictures_dir=/x\n"
            << "" << obychnye;
    }
    void papki()
    {
        QFETCH(QString, konfig);
        QFETCH(QString, kesh);
        QFETCH(QString, user_dirs);
        QFETCH(QString, est);
        QFETCH(QStringList, papki);
        // The environment is handed over as a value, so these rows leave the process's real
        // variables and folders alone.
        Okruzhenie o;
        o.dom = "/home/u";
        if (konfig != "-")
            o.xdg_config_home = konfig.toStdString();
        if (kesh != "-")
            o.xdg_cache_home = kesh.toStdString();
        if (user_dirs != "-")
            o.user_dirs = user_dirs.toStdString();
        // Empty parts are dropped, so an empty column means no existing folders rather than one
        // with an empty name.
        const QStringList sushchestvuyut = est.split('|', Qt::SkipEmptyParts);
        const auto q = [](const std::string &s) { return QString::fromStdString(s); };
        // Only the configuration folder asks which folders exist, through the lambda; the cache
        // and the user's folders follow from the environment alone.
        QCOMPARE((QStringList{q(vorelan::papka_nastroek(o, [&](const std::string &p) { return sushchestvuyut.contains(q(p)); })),
                              q(vorelan::papka_kesha(o)), q(papka_polzovatelya(o, PapkaPolzovatelya::kartinki)),
                              q(papka_polzovatelya(o, PapkaPolzovatelya::video)),
                              q(papka_polzovatelya(o, PapkaPolzovatelya::zagruzki))}),
                 papki);
    }

    // The live folders read this process's environment and the user-dirs
    // file where XDG_CONFIG_HOME puts it; one that is not UTF-8 is ignored.
    void papki_okruzheniya()
    {
        QTemporaryDir dom, konfig;
        const QByteArray staryy_dom = qgetenv("HOME"), staryy_konfig = qgetenv("XDG_CONFIG_HOME");
        const bool byl_konfig = qEnvironmentVariableIsSet("XDG_CONFIG_HOME");
        qputenv("HOME", dom.path().toUtf8());
        qputenv("XDG_CONFIG_HOME", konfig.path().toUtf8());
        // The file lies directly in the folder XDG_CONFIG_HOME names, not in the program's own
        // subfolder.
        QVERIFY(zapisat_fayl(konfig.filePath("user-dirs.dirs").toStdString(),
                             "XDG_PICTURES_DIR=\"$HOME/Фото\"\nXDG_DOWNLOAD_DIR=/z\n")
                    .uspekh());
        // Everything is read while the changed variables are in force; the comparisons wait until
        // the old ones are back, because a failing QCOMPARE leaves the function at once.
        const std::string snimki = papka_snimkov(), zapisi = papka_zapisey(), zagruzki = papka_zagruzok(),
                          nastroyki = vorelan::papka_nastroek();
        // The first line would be usable by itself, but the stray byte after it makes the whole
        // file count for nothing, so pictures return to the default below.
        QVERIFY(zapisat_fayl(konfig.filePath("user-dirs.dirs").toStdString(), "XDG_PICTURES_DIR=/ok\n\xff\n").uspekh());
        const std::string ne_utf8 = papka_snimkov();
        qputenv("HOME", staryy_dom);
        if (byl_konfig)
            qputenv("XDG_CONFIG_HOME", staryy_konfig);
        else
            qunsetenv("XDG_CONFIG_HOME");
        QCOMPARE(QString::fromStdString(snimki), dom.path() + "/Фото/vorelan");
        // The file has no line for videos, so the default under the new home is used, with the
        // program's subfolder added.
        QCOMPARE(QString::fromStdString(zapisi), dom.path() + "/Videos/vorelan");
        // Downloads go straight into the user's folder, without a subfolder of the program.
        QCOMPARE(zagruzki, std::string("/z"));
        QCOMPARE(QString::fromStdString(nastroyki), konfig.path() + "/vorelan");
        QCOMPARE(QString::fromStdString(ne_utf8), dom.path() + "/Pictures/vorelan");
    }

    // Time left for poll() is rounded up and never below zero; a back-off
    // doubles up to its bound.
    void sroki()
    {
        using namespace std::chrono;
        // One fixed moment is passed as the present, so the results are exact and do not depend on
        // how fast the test runs.
        const auto t = steady_clock::now();
        // 1073741824 ms, a bit over twelve days: a bound too large to matter for the short spans.
        const int bez = 1 << 30;
        QCOMPARE(ms_do(t - seconds(1), bez, t), 0);
        QCOMPARE(ms_do(t, bez, t), 0);
        // 300 microseconds rounded down would be 0, and poll() would return at once, again and
        // again, until the time had really come.
        QCOMPARE(ms_do(t + microseconds(300), bez, t), 1);
        // 1500.3 ms becomes 1501, the next whole millisecond.
        QCOMPARE(ms_do(t + microseconds(1500300), bez, t), 1501);
        QCOMPARE(ms_do(t + hours(24 * 365), 60000, t), 60000);
        // A hundred years is about 3.15 million million ms, far more than an int holds, so the
        // bound has to be applied before the value is narrowed.
        QCOMPARE(ms_do(t + hours(24 * 365 * 100), bez, t), bez);
        // Without a time given, the time is now.
        QVERIFY(ms_do(steady_clock::now() + seconds(10)) > 9000);
        QCOMPARE(udvoit(milliseconds(10), milliseconds(1000)), milliseconds(20));
        // Twice 600 is 1200, which is cut to the bound of 1000. A delay already at its bound stays
        // there, as the next line shows.
        QCOMPARE(udvoit(milliseconds(600), milliseconds(1000)), milliseconds(1000));
        QCOMPARE(udvoit(seconds(30), seconds(30)), seconds(30));
    }

    // A stop ends a blocked receive on a listed socket and a long wait, at
    // once: neither has an end of its own here. Afterwards no socket is
    // listed and every wait returns at once.
    void ostanovka_budit_vsekh()
    {
        Ostanovka o;
        int para[2];
        // Both ends stay open and nobody writes, so a receive on the first one would block for
        // good without the stop.
        QCOMPARE(::socketpair(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0, para), 0);
        QVERIFY(o.zaregistrirovat(para[0]));
        // Starts at 1, so that a 0 can only come from recv, where it means the end of the stream.
        std::atomic<ssize_t> prochitano{1};
        std::atomic<bool> dozhdalsya{false};
        std::thread chitatel([&] {
            char c;
            prochitano = ::recv(para[0], &c, 1, 0);
        });
        std::thread spyashchiy([&] { dozhdalsya = o.zhdat(std::chrono::hours(1)); });
        QVERIFY(!o.ostanovleno());
        // The threads may not have reached their waits yet. Either order must end the same way: a
        // receive begun after the stop gets 0 as well, and a wait begun after it returns at once.
        o.ostanovit();
        // Both threads are joined before the results are read and before the descriptors are
        // closed, so no thread still uses a number that the system could give out again.
        chitatel.join();
        spyashchiy.join();
        QCOMPARE(prochitano.load(), ssize_t(0));
        QVERIFY(dozhdalsya);
        QVERIFY(o.ostanovleno());
        // After the stop a socket is refused; accepted, it could block its user with no later stop
        // to wake it.
        QVERIFY(!o.zaregistrirovat(para[1]));
        // True tells that the wait ended through the stop and not because the hour had passed.
        QVERIFY(o.zhdat(std::chrono::hours(1)));
        o.ostanovit(); // a second time changes nothing
        ::close(para[0]);
        ::close(para[1]);
    }
};

// Makes a QCoreApplication without a GUI, whose event loop the posted closures need. The include
// after it brings in moc's output, required because the Q_OBJECT classes are declared in this
// source and not in a header.
QTEST_GUILESS_MAIN(TstObshchee)
#include "tst_obshchee.moc"
