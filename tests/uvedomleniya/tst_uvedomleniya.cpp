// Desktop notifications: the rules as tables; then the program's real
// objects (the phone behind the scripted adb, the phone made of files, the
// stand-in mirroring server) reporting their events through a private
// session bus to the stand-in notification service, which logs every call.

#include "ekran.h"
#include "faily.h"
#include "fd.h"
#include "obshchee_translyacii.h"
#include "perepodklyuchenie.h"
#include "podstavnoy_adb.h"
#include "pravila.h"
#include "predel_fayla.h"
#include "telefon.h"
#include "testovoe_ozhidanie.h"
#include "uvedomleniya.h"

#include <QDBusConnection>
#include <QDBusMessage>
#include <QDir>
#include <QFile>
#include <QGuiApplication>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QProcess>
#include <QRegularExpression>
#include <QScopeGuard>
#include <QTemporaryDir>
#include <QTest>
#include <QWindow>

#include <optional>
#include <poll.h>
#include <sys/socket.h>
#include <sys/un.h>
#include <unistd.h>

using namespace vorelan;
using namespace vorelan::test;
using json = nlohmann::json;

// Checks which events become desktop notifications: first as tables fed straight to reshit and
// dlya_razmetki, then end to end through a private bus. A bus test starts a dbus-daemon and
// usually the service process, makes the notifier with the bus address, drives the phone, file or
// screen objects, and reads the service's log back as JSON to compare the calls. The bus must be
// up before the service or a notifier can be given its address. Since the service logs a call
// before answering it, waiting for ozhidaet() to reach zero makes a following count of calls
// final.
Q_DECLARE_METATYPE(vorelan::Sobytie)
Q_DECLARE_METATYPE(vorelan::Deystvie)

namespace {

// How long a wait may last on a loaded machine before the test gives up.
constexpr int DOLGO = 60000;

// A private session bus: dbus-daemon with a configuration of its own in a
// temporary folder, and the stand-in notification service on it when asked.
class Shina {
public:
    // The service is stopped while its bus still stands, then the bus. Waiting after each kill
    // matters because QProcess warns when it is destroyed with its process still running, and a
    // warning fails the test.
    ~Shina()
    {
        ostanovit_sluzhbu();
        demon_.kill();
        demon_.waitForFinished();
    }

    // Empty on success, else what went wrong.
    QString zapustit()
    {
        if (!papka_.isValid())
            return "no temporary folder";
        const QString konfig = papka_.filePath("shina.conf");
        QFile f(konfig);
        if (!f.open(QIODevice::WriteOnly))
            return "shina.conf";
        // The policy lets whoever connects own a name and send to others, so the service can claim
        // its name and the test can call it. The socket lies in the temporary folder, so each
        // Shina has a bus apart from the desktop's own and from other tests.
        f.write(QStringLiteral("<!DOCTYPE busconfig PUBLIC \"-//freedesktop//DTD D-Bus Bus Configuration 1.0//EN\"\n"
                               " \"http://www.freedesktop.org/standards/dbus/1.0/busconfig.dtd\">\n"
                               "<busconfig>\n"
                               "  <type>session</type>\n"
                               "  <listen>unix:path=%1</listen>\n"
                               "  <auth>EXTERNAL</auth>\n"
                               "  <policy context=\"default\">\n"
                               "    <allow send_destination=\"*\" eavesdrop=\"true\"/>\n"
                               "    <allow eavesdrop=\"true\"/>\n"
                               "    <allow own=\"*\"/>\n"
                               "  </policy>\n"
                               "</busconfig>\n")
                    .arg(papka_.filePath("shina"))
                    .toUtf8());
        // Closed before the daemon starts, because QFile buffers what is written and the daemon
        // would otherwise read an empty or cut configuration.
        f.close();
        // Its messages (it cannot raise its descriptor limit here) only
        // in the failure's text.
        demon_.start("dbus-daemon", {"--config-file=" + konfig, "--nofork", "--print-address=1"});
        // With --nofork the daemon stays the direct child of demon_, so the kill in the destructor
        // reaches it and not just a launcher that has already gone.
        if (!demon_.waitForStarted(DOLGO))
            return "dbus-daemon did not start";
        // Output may come in pieces, so this goes on until a whole line is there. waitForReadyRead
        // also returns false when the daemon exits, so a rejected configuration ends the loop with
        // the daemon's own error text.
        while (!demon_.canReadLine())
            if (!demon_.waitForReadyRead(DOLGO))
                return "dbus-daemon printed no address: " + QString::fromUtf8(demon_.readAllStandardError());
        adres_ = QString::fromUtf8(demon_.readLine()).trimmed();
        return {};
    }

    const QString &adres() const { return adres_; }

    // Empty once the service owns its name, else what went wrong.
    QString zapustit_sluzhbu(bool razmetka = false)
    {
        // Each start gets a log of its own (zhurnal1, then zhurnal2), since the service appends.
        // With a shared log the readiness line of an earlier service would pass for that of the
        // new one. The reading methods look only at the latest log.
        zhurnal_ = papka_.filePath(QStringLiteral("zhurnal%1").arg(++sluzhb_));
        QStringList argumenty{adres_, zhurnal_};
        if (razmetka)
            argumenty << "--razmetka";
        sluzhba_.setProcessChannelMode(QProcess::ForwardedErrorChannel);
        sluzhba_.start(PODSTAVNAYA_SLUZHBA, argumenty);
        // The wait ends on the readiness line or on the end of the process, so a service that
        // fails at once does not cost the full minute. Because both end it with true, the
        // readiness line is asked for once more afterwards to tell success from an early exit.
        if (!QTest::qWaitFor([&] { return !zapisi(true).isEmpty() || sluzhba_.state() == QProcess::NotRunning; },
                             DOLGO) ||
            zapisi(true).isEmpty())
            return "the stand-in service did not start";
        return {};
    }

    // May be called again when the process has already gone: kill and waitForFinished then do
    // nothing, so the destructor can follow a test that stopped the service itself.
    void ostanovit_sluzhbu()
    {
        sluzhba_.kill();
        sluzhba_.waitForFinished();
    }

    // The calls of `metod` the service received, in order.
    QList<QJsonObject> vyzovy(const QString &metod) const
    {
        // The log is read afresh on each call, which is what lets the QTRY macros poll this method
        // until the expected number of calls has arrived.
        QList<QJsonObject> v;
        for (const QJsonObject &o : zapisi(false))
            if (o["metod"] == metod)
                v << o;
        return v;
    }
    QList<QJsonObject> notify() const { return vyzovy("Notify"); }
    // Every call but the readiness line.
    QList<QJsonObject> vse() const { return zapisi(false); }

    // The user closes notification `id` on the desktop.
    bool ubrat(uint id) const
    {
        // Opened and closed within the call under a fixed name, so the next call gets a new
        // connection. The call blocks until the service replies, and a reply says only that the
        // request was handled: an id that is not shown is answered too. The program learns of the
        // closing through a signal once its event loop runs, so callers must still wait for that.
        QDBusConnection s = QDBusConnection::connectToBus(adres_, "test");
        auto m = QDBusMessage::createMethodCall("org.freedesktop.Notifications", "/podstavnaya",
                                                "pro.ostrovik.vorelan.Podstavnaya", "Ubrat");
        m << id;
        const bool ok = s.call(m).type() == QDBusMessage::ReplyMessage;
        QDBusConnection::disconnectFromBus("test");
        return ok;
    }

private:
    // Splits the log in two: with true only the readiness line {"gotov":true} comes back, with
    // false only the received calls. A log that does not exist yet gives an empty list, as happens
    // while the service is starting.
    QList<QJsonObject> zapisi(bool gotovnost) const
    {
        QList<QJsonObject> v;
        QFile f(zhurnal_);
        if (!f.open(QIODevice::ReadOnly))
            return v;
        for (const QByteArray &stroka : f.readAll().split('\n')) {
            // The piece after the last newline is empty, and a line still being written by the
            // other process may be cut. Neither parses as JSON, so both give an empty object and
            // are skipped until a later reading.
            const QJsonObject o = QJsonDocument::fromJson(stroka).object();
            if (!o.isEmpty() && o.contains("gotov") == gotovnost)
                v << o;
        }
        return v;
    }

    // Declared first so that it is destroyed last: the folder holds the configuration, the socket
    // and the logs that the two processes use.
    QTemporaryDir papka_;
    QProcess demon_, sluzhba_;
    QString adres_, zhurnal_;
    int sluzhb_ = 0;
};

// A Notify as the program sends it, its id left out.
QJsonObject notify(const QString &zagolovok, const QString &tekst, const QString &kategoriya, qint64 zamenyaet)
{
    // The category key is left out altogether when there is none, as for recordings; an empty
    // value would make the hints differ from the logged ones.
    QJsonObject podskazki{{"desktop-entry", "vorelan"}};
    if (!kategoriya.isEmpty())
        podskazki["category"] = kategoriya;
    return {{"metod", "Notify"},
            {"app_name", "vorelan"},
            {"replaces_id", zamenyaet},
            {"app_icon", "vorelan"},
            {"summary", zagolovok},
            {"body", tekst},
            {"actions", QJsonArray()},
            {"hints", podskazki},
            {"expire_timeout", -1}};
}

// Works on its own copy. The service chooses the id, so it is taken out before comparing with
// notify() and checked separately where it matters.
QJsonObject bez_id(QJsonObject o)
{
    o.remove("id");
    return o;
}

qint64 id(const QJsonObject &o) { return o["id"].toInteger(); }

// The window must be shown before it can be activated, and activation arrives as an event, hence
// the wait. The caller keeps the window alive for as long as it should count as active.
bool aktivirovat(QWindow &okno)
{
    okno.resize(64, 64);
    okno.show();
    okno.requestActivate();
    return QTest::qWaitForWindowActive(&okno);
}

// The user turns to another program: the keyboard leaves every window of
// ours (on this platform by way of a window that takes it and goes).
bool otdat_fokus()
{
    {
        QWindow drugoe;
        if (!aktivirovat(drugoe))
            return false;
    }
    // Asked only after the block has destroyed drugoe, because until then that window itself holds
    // the focus.
    return QTest::qWaitFor([] { return QGuiApplication::focusWindow() == nullptr; }, DOLGO);
}

// Every reconnection's thread has ended and what it posted has run, so
// nothing reaches the phone object after it has gone.
bool otpushcheny(const Chasy &chasy)
{
    // The list in chasy holds one reference to each object, so a count above one means a
    // reconnection still uses it. qWaitFor runs the event loop between checks, which lets the
    // posted calls be delivered.
    return QTest::qWaitFor([&] {
        for (const auto &z : chasy.sozdany)
            if (z.use_count() > 1)
                return false;
        return true;
    }, DOLGO);
}

// The connection's tests: the bus with the service, the notifications, and
// a network phone that adb lists live, answers and connects again, with
// the reconnection pauses under the test's control.
struct SvyazTelefona {
    const std::string seriya = "10.0.0.7:5555";
    // The order of the members is also the order of their lives: telefon is declared last and goes
    // first, while the adb script, the notifications and the bus it depends on still exist. The
    // notifications are optional because they need an address that is known only once the bus
    // runs.
    Shina shina;
    std::optional<Uvedomleniya> uvedomleniya;
    PodstavnoyAdb adb;
    Chasy chasy;
    Telefon telefon;

    // The start-up reading finds no phone, then the phone comes: empty on
    // success, else what went wrong.
    QString zapustit()
    {
        if (QString o = shina.zapustit(); !o.isEmpty())
            return o;
        if (QString o = shina.zapustit_sluzhbu(); !o.isEmpty())
            return o;
        uvedomleniya.emplace(shina.adres());
        // The list starts without a phone on purpose. A phone found by the very first reading is
        // reported with no earlier state and gives no notification; one that comes after an empty
        // reading is a change and gives "Телефон подключён".
        adb.ustroystva("");
        adb.pravilo(json{{"argumenty", {"track-devices"}}, {"slezhenie", true}});
        adb.pravilo(json{{"argumenty", {"devices"}}, {"spisok", true}});
        adb.pravilo({"mdns", "services"}, {});
        telefon_otvechaet(adb, seriya, {"Pixel", "", "14", "level: 60\n"});
        // Besides printing its answer, this rule puts the phone back into the device list, so a
        // reconnection attempt really brings it back without further help from the test.
        adb.pravilo(json{{"argumenty", {"connect", seriya}}, {"vyvod", "connected to " + seriya + "\n"},
                         {"ustroystva", seriya + "\tdevice\n"}});
        // Set before the first reading, so that a pause in reconnecting comes from chasy and ends
        // when the test says so, not by real time.
        telefon.zadat_ozhidanie(chasy.fabrika());
        telefon.obnovit();
        if (!QTest::qWaitFor([&] { return !telefon.zanyat(); }, DOLGO) || telefon.podklyuchen())
            return "a phone at start";
        // No obnovit follows: the phone object has to notice the changed list by itself, through
        // the track-devices rule.
        adb.ustroystva(seriya + "\tdevice\n");
        if (!QTest::qWaitFor([&] { return telefon.podklyuchen(); }, DOLGO))
            return "the phone was not found";
        return {};
    }
    // The number of calls not yet settled. Valid only once zapustit has made the notifications,
    // since the optional is read unchecked.
    int ozhidaet() { return uvedomleniya->uvedomitel().ozhidaet(); }
};

// Shows the folder `put` of the phone made of files and selects row `imya`.
bool vybrat(Faily &f, const QString &put, const QString &imya)
{
    // The listing comes in asynchronously, so rows are searched only once the page is idle. False
    // means either that the listing did not finish or that no row has this name, and then nothing
    // has been selected.
    f.setPut(put);
    f.obnovit();
    if (!QTest::qWaitFor([&] { return !f.zanyat(); }, DOLGO))
        return false;
    for (int i = 0; i < f.zapisi()->kolichestvo(); ++i)
        if (f.zapisi()->stroka(i)->imya == imya) {
            f.vybrat(i, Qt::NoModifier);
            return true;
        }
    return false;
}

bool zapisat_fayl(const QString &put, const QByteArray &bayty)
{
    // The count is compared as well as the success of the opening, so a partial write is reported
    // as failure.
    QFile f(put);
    return f.open(QIODevice::WriteOnly) && f.write(bayty) == bayty.size();
}

// A listening socket that takes connections and never answers.
class Molchashchaya {
public:
    explicit Molchashchaya(const QString &put) : put_(put.toStdString())
    {
        fd_ = Fd(::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0));
        // The structure is zeroed and at most one byte less than the path field is copied, because
        // std::string::copy adds no terminator: the last byte stays zero.
        sockaddr_un a{};
        a.sun_family = AF_UNIX;
        put_.copy(a.sun_path, sizeof a.sun_path - 1);
        // Once listen succeeds the kernel completes connections by itself, with no accept. A
        // client therefore connects at once and then waits for a first answer that does not come.
        ok_ = fd_.otkryt() && ::bind(fd_.get(), reinterpret_cast<sockaddr *>(&a), sizeof a) == 0 && ::listen(fd_.get(), 4) == 0;
    }
    bool ok() const { return ok_; }
    // Someone connected and waits in the queue.
    bool zhdut() const
    {
        // A listening socket becomes readable when a connection is queued. The zero timeout makes
        // this a plain question, and as nothing accepts the connection the answer stays true until
        // the socket is closed.
        pollfd p{fd_.get(), POLLIN, 0};
        return ::poll(&p, 1, 0) == 1;
    }
    // Closed: the waiting connection is reset.
    void zakryt() { fd_.zakryt(); }

private:
    std::string put_;
    Fd fd_;
    bool ok_ = false;
};

// The state that the scripted phone of SvyazTelefona takes when connected, with the same serial,
// so the tables and the bus tests expect the same texts.
const SostoyanieTelefona PIXEL{true, "10.0.0.7:5555", "Pixel", "Wi-Fi · 10.0.0.7:5555"};
const SostoyanieTelefona NET{};

} // namespace

class TstUvedomleniya : public QObject {
    Q_OBJECT

    QTemporaryDir dom_;

private Q_SLOTS:
    void initTestCase()
    {
        // HOME moves to a temporary folder before any test makes an object, so recordings land
        // there; zapisi expects them under ~/Videos/vorelan. With XDG_CONFIG_HOME unset,
        // configuration paths follow HOME too.
        QVERIFY(dom_.isValid());
        qputenv("HOME", dom_.path().toUtf8());
        qunsetenv("XDG_CONFIG_HOME");
        const QString run = dom_.filePath("run");
        // Qt warns about a runtime directory that others can enter, and warnings fail the tests,
        // so only the owner gets access.
        QVERIFY(QDir().mkpath(run) && QFile::setPermissions(run, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner));
        qputenv("XDG_RUNTIME_DIR", run.toUtf8());
        // The tests for an inactive window do not take the focus away at their start, so they
        // depend on no window having it here.
        QCOMPARE(QGuiApplication::focusWindow(), nullptr);
    }

    // Every message Qt or the program writes is a fault here.
    void init() { QTest::failOnWarning(QRegularExpression(".")); }

    // ---- the rules ----

    void pravila_data()
    {
        using V = KonecPeredachi::Vid;
        using I = KonecZapisi::Ishod;
        QTest::addColumn<Sobytie>("sobytie");
        QTest::addColumn<bool>("aktivno");
        QTest::addColumn<Deystvie>("deystvie");
        const auto svoyo = [](const char *z, const QString &t, const char *k = "") {
            return Deystvie(Pokaz{Mesto::svoyo, z, t, k});
        };
        const auto telefon = [](const char *z, const QString &t, const char *k) {
            return Deystvie(Pokaz{Mesto::telefon, z, t, k});
        };
        // A default-made Deystvie holds the first alternative and stands for doing nothing.
        // Zakrytie is a separate outcome: it asks for the notification at the connection's place
        // to be taken away.
        const Deystvie nichego, zakryt = Zakrytie{Mesto::telefon};
        // The fields in turn are the direction, whether it was cancelled, the error that stopped
        // the whole queue, the closing message, and the failures of single files. The three
        // samples cover a full success, a queue that finished with failures, and one that did not
        // work at all.
        const KonecPeredachi skachano{V::skachivanie, false, std::nullopt, "Скачано в /d: a.jpg", ""};
        const KonecPeredachi s_oshibkoy{V::otpravka, false, std::nullopt, "Отправлено: 2 из 3", "x\ny"};
        const KonecPeredachi ne_vyshlo{V::skachivanie, false, "нет места", "", ""};

        QTest::newRow("downloaded") << Sobytie(skachano) << false
                                    << svoyo("Скачивание завершено", "Скачано в /d: a.jpg", "transfer.complete");
        QTest::newRow("sent") << Sobytie(KonecPeredachi{V::otpravka, false, std::nullopt, "Отправлено: a", ""})
                              << false << svoyo("Отправка завершена", "Отправлено: a", "transfer.complete");
        // The queue ran to its end, so its message comes first and the failures follow on lines of
        // their own: "Отправлено: 2 из 3" and "x\ny" give three lines.
        QTest::newRow("queue with failures")
            << Sobytie(s_oshibkoy) << false
            << svoyo("Отправка завершена с ошибками", "Отправлено: 2 из 3\nx\ny", "transfer.error");
        QTest::newRow("download failed") << Sobytie(ne_vyshlo) << false
                                         << svoyo("Скачивание не удалось", "нет места", "transfer.error");
        QTest::newRow("send failed")
            << Sobytie(KonecPeredachi{V::otpravka, false, "отказ", "", ""}) << false
            << svoyo("Отправка не удалась", "отказ", "transfer.error");
        QTest::newRow("cancelled") << Sobytie(KonecPeredachi{V::skachivanie, true, std::nullopt, "Отменено", ""})
                                   << false << nichego;
        // The end of a transfer seen in an active window gives nothing at all, not a closing,
        // because such notifications do not share a place that could be cleared.
        QTest::newRow("downloaded, window active") << Sobytie(skachano) << true << nichego;
        QTest::newRow("failed, window active") << Sobytie(ne_vyshlo) << true << nichego;

        QTest::newRow("recording saved") << Sobytie(KonecZapisi{I::sohranena, "~/Видео/vorelan", ""}) << false
                                         << svoyo("Запись экрана сохранена", "В папке ~/Видео/vorelan");
        QTest::newRow("recording not saved")
            << Sobytie(KonecZapisi{I::ne_sohranena, "~/v", "нет места"}) << false
            << svoyo("Запись экрана не сохранилась", "нет места");
        QTest::newRow("recording broken off") << Sobytie(KonecZapisi{I::prervana, "~/v", "сбой"}) << false
                                              << svoyo("Запись экрана прервана", "сбой");
        QTest::newRow("recording, window active") << Sobytie(KonecZapisi{I::sohranena, "~/v", ""}) << true << nichego;

        const SostoyanieTelefona kabel{true, "R58M", "Galaxy", "USB"};
        const SostoyanieTelefona bez_imeni{true, "R58M", "", ""};
        const QString opisanie = "Pixel · Wi-Fi · 10.0.0.7:5555";
        QTest::newRow("connected") << Sobytie(SmenaTelefona{NET, PIXEL, ""}) << false
                                   << telefon("Телефон подключён", opisanie, "device.added");
        // No earlier state means the first reading after the start. A phone already there is not
        // news, so this differs from the row above, where the earlier state is known and has no
        // phone.
        QTest::newRow("there at start") << Sobytie(SmenaTelefona{std::nullopt, PIXEL, ""}) << false << nichego;
        QTest::newRow("there at start, window active") << Sobytie(SmenaTelefona{std::nullopt, PIXEL, ""}) << true
                                                       << nichego;
        QTest::newRow("read again") << Sobytie(SmenaTelefona{PIXEL, PIXEL, ""}) << false << nichego;
        QTest::newRow("read again, reconnecting") << Sobytie(SmenaTelefona{PIXEL, PIXEL, PIXEL.seriya}) << false
                                                  << nichego;
        QTest::newRow("no phone either time") << Sobytie(SmenaTelefona{NET, NET, ""}) << false << nichego;
        QTest::newRow("no phone, reconnecting") << Sobytie(SmenaTelefona{NET, NET, PIXEL.seriya}) << false
                                                << nichego;
        QTest::newRow("lost, reconnecting") << Sobytie(SmenaTelefona{PIXEL, NET, PIXEL.seriya}) << false
                                            << telefon("Связь с телефоном потеряна", "Pixel: идёт переподключение",
                                                       "device.removed");
        QTest::newRow("cable phone lost") << Sobytie(SmenaTelefona{kabel, NET, ""}) << false
                                          << telefon("Связь с телефоном потеряна", "Galaxy больше не подключён",
                                                     "device.removed");
        QTest::newRow("lost, another one sought")
            << Sobytie(SmenaTelefona{PIXEL, NET, "10.0.0.8:5555"}) << false
            << telefon("Связь с телефоном потеряна", "Pixel больше не подключён", "device.removed");
        QTest::newRow("back") << Sobytie(SmenaTelefona{NET, PIXEL, PIXEL.seriya}) << false
                              << telefon("Телефон снова подключён", opisanie, "device.added");
        QTest::newRow("another chosen while one is sought")
            << Sobytie(SmenaTelefona{PIXEL, kabel, PIXEL.seriya}) << false
            << telefon("Телефон подключён", "Galaxy · USB", "device.added");
        // Without a name the serial stands in for it, and without a way of connection no separator
        // is added, so the text is just "R58M".
        QTest::newRow("no name, no way") << Sobytie(SmenaTelefona{NET, bez_imeni, ""}) << false
                                         << telefon("Телефон подключён", "R58M", "device.added");
        // With the window active a real change closes what the connection still shows, since that
        // text is now out of date. The last row shows that a reading without a change leaves it
        // alone.
        QTest::newRow("lost, window active") << Sobytie(SmenaTelefona{PIXEL, NET, PIXEL.seriya}) << true << zakryt;
        QTest::newRow("back, window active") << Sobytie(SmenaTelefona{NET, PIXEL, PIXEL.seriya}) << true << zakryt;
        QTest::newRow("read again, window active") << Sobytie(SmenaTelefona{PIXEL, PIXEL, ""}) << true << nichego;
    }
    void pravila()
    {
        QFETCH(Sobytie, sobytie);
        QFETCH(bool, aktivno);
        QFETCH(Deystvie, deystvie);
        const Deystvie d = reshit(sobytie, aktivno);
        // The kinds are compared first, because std::get below would throw if the expected action
        // were not a Pokaz; a failed QCOMPARE leaves the function before that.
        QCOMPARE(d.index(), deystvie.index());
        if (const auto *p = std::get_if<Pokaz>(&d)) {
            const Pokaz &o = std::get<Pokaz>(deystvie);
            QCOMPARE(p->zagolovok, o.zagolovok);
            QCOMPARE(p->tekst, o.tekst);
            QCOMPARE(p->kategoriya, o.kategoriya);
            QCOMPARE(p->mesto, o.mesto);
        }
        // The field comparisons above only give readable failures. This one decides for the whole
        // value, and is the only check of which place a Zakrytie names.
        QVERIFY(d == deystvie);
    }

    void razmetka_data()
    {
        QTest::addColumn<QString>("tekst");
        QTest::addColumn<QString>("vyhod");
        QTest::newRow("plain") << "Скачано: фото.jpg" << "Скачано: фото.jpg";
        QTest::newRow("all three") << "a&b <c>.txt" << "a&amp;b &lt;c&gt;.txt";
        // An ampersand is escaped even where it already begins an entity, so a file really named
        // that way is displayed letter for letter.
        QTest::newRow("an entity already") << "&amp;" << "&amp;amp;";
        QTest::newRow("quotes stay") << "«x» \"y\" 'z'" << "«x» \"y\" 'z'";
        QTest::newRow("empty") << "" << "";
    }
    void razmetka()
    {
        QFETCH(QString, tekst);
        QFETCH(QString, vyhod);
        QCOMPARE(dlya_razmetki(tekst), vyhod);
    }

    // ---- through the bus ----

    // A network phone connected, lost and back while the window is not
    // active: three notifications, each later one in place of the first,
    // and nothing for the readings that changed nothing.
    void telefon_poteryan_i_vernulsya()
    {
        SvyazTelefona c;
        QCOMPARE(c.zapustit(), QString());
        Telefon &t = c.telefon;
        const Shina &shina = c.shina;
        QTRY_COMPARE_WITH_TIMEOUT(shina.notify().size(), 1, DOLGO);
        const QString opisanie = "Pixel · Wi-Fi · 10.0.0.7:5555";
        QCOMPARE(bez_id(shina.notify()[0]), notify("Телефон подключён", opisanie, "device.added", 0));
        // Kept to check that the later notifications name this one in replaces_id, and that the
        // service therefore answers with the same id.
        const qint64 pervoe = id(shina.notify()[0]);

        c.adb.ustroystva("");
        QTRY_COMPARE_WITH_TIMEOUT(shina.notify().size(), 2, DOLGO);
        QCOMPARE(bez_id(shina.notify()[1]),
                 notify("Связь с телефоном потеряна", "Pixel: идёт переподключение", "device.removed", pervoe));
        QCOMPARE(id(shina.notify()[1]), pervoe);
        QVERIFY(t.perepodklyuchenie());
        QCOMPARE(c.chasy.sozdany.size(), size_t(1));

        // Ends the pause before the attempt. The connect rule then puts the phone back into the
        // list, and because its serial is the sought one the text says "снова".
        QVERIFY(c.chasy.sozdany[0]->otpustit(1));
        QTRY_COMPARE_WITH_TIMEOUT(shina.notify().size(), 3, DOLGO);
        QCOMPARE(bez_id(shina.notify()[2]), notify("Телефон снова подключён", opisanie, "device.added", pervoe));
        QTRY_VERIFY_WITH_TIMEOUT(!t.perepodklyuchenie() && !t.zanyat(), DOLGO);
        // A reading more, of the same phone: nothing new.
        t.obnovit();
        QTRY_VERIFY_WITH_TIMEOUT(!t.zanyat(), DOLGO);
        // Waiting for outstanding answers comes before the count, so a surplus notification still
        // on its way could not slip past the check.
        QTRY_COMPARE_WITH_TIMEOUT(c.ozhidaet(), 0, DOLGO);
        QCOMPARE(shina.notify().size(), 3);
        QCOMPARE(shina.vyzovy("CloseNotification").size(), 0);
        QVERIFY(otpushcheny(c.chasy));
    }

    // While the window is active nothing is shown, and the connection's
    // notification still shown is taken away once it is no longer so; with
    // the window left, the next change is shown anew.
    void okno_aktivno()
    {
        SvyazTelefona c;
        QCOMPARE(c.zapustit(), QString());
        Telefon &t = c.telefon;
        const Shina &shina = c.shina;
        QTRY_COMPARE_WITH_TIMEOUT(shina.notify().size(), 1, DOLGO);
        const qint64 pervoe = id(shina.notify()[0]);
        // The first notification must be answered before the window takes over, so that its id is
        // known and the later closing can be matched to it.
        QTRY_COMPARE_WITH_TIMEOUT(c.ozhidaet(), 0, DOLGO);

        QWindow okno;
        QVERIFY(aktivirovat(okno));
        c.adb.ustroystva("");
        QTRY_COMPARE_WITH_TIMEOUT(shina.vyzovy("CloseNotification").size(), 1, DOLGO);
        QCOMPARE(id(shina.vyzovy("CloseNotification")[0]), pervoe);
        QTRY_VERIFY_WITH_TIMEOUT(t.perepodklyuchenie() && !t.zanyat(), DOLGO);
        QVERIFY(c.chasy.sozdany.at(0)->otpustit(1));
        QTRY_VERIFY_WITH_TIMEOUT(t.podklyuchen() && !t.perepodklyuchenie() && !t.zanyat(), DOLGO);
        QTRY_COMPARE_WITH_TIMEOUT(c.ozhidaet(), 0, DOLGO);
        // The return of the phone in an active window asks for a closing too, but nothing is shown
        // any more, so the service still has seen one CloseNotification.
        QCOMPARE(shina.notify().size(), 1);
        QCOMPARE(shina.vyzovy("CloseNotification").size(), 1);

        QVERIFY(otdat_fokus());
        c.adb.ustroystva("");
        QTRY_COMPARE_WITH_TIMEOUT(shina.notify().size(), 2, DOLGO);
        // Replaces nothing, since the earlier notification was closed while the window was active;
        // the service accordingly gives a new id.
        QCOMPARE(bez_id(shina.notify()[1]),
                 notify("Связь с телефоном потеряна", "Pixel: идёт переподключение", "device.removed", 0));
        QVERIFY(id(shina.notify()[1]) != pervoe);
        // The user lets it go: no notification of that.
        QTRY_VERIFY_WITH_TIMEOUT(t.perepodklyuchenie() && !t.zanyat(), DOLGO);
        // Called only once the reconnection is waiting in its pause. Ending it goes from no phone
        // to no phone, which the rules leave unreported. The pause was not released by the test,
        // so otpushcheny also checks that letting go ends the waiting thread.
        t.otklyuchit();
        QTRY_VERIFY_WITH_TIMEOUT(!t.zanyat(), DOLGO);
        QVERIFY(otpushcheny(c.chasy));
        QTRY_COMPARE_WITH_TIMEOUT(c.ozhidaet(), 0, DOLGO);
        QCOMPARE(shina.notify().size(), 2);
    }

    // Downloads and sends of the Files page, to a service that reads
    // markup: nothing while the window is active or for a cancelled queue;
    // otherwise one notification each, the names escaped.
    void peredachi()
    {
        Shina shina;
        QCOMPARE(shina.zapustit(), QString());
        QCOMPARE(shina.zapustit_sluzhbu(true), QString());
        Uvedomleniya u(shina.adres());
        QTemporaryDir telefon, mestnaya;
        const QString imya = "a&b <1>.txt";
        QVERIFY(zapisat_fayl(telefon.filePath(imya), "x"));
        QVERIFY(zapisat_fayl(telefon.filePath("c.txt"), "c"));
        {
            QFile bolshoy(telefon.filePath("bolshoy.bin"));
            // 256 << 20 is 268435456 bytes. The size is there so that the download is still
            // running when skachat cancels it right after starting; resizing sets the length
            // without writing the content.
            QVERIFY(bolshoy.open(QIODevice::WriteOnly) && bolshoy.resize(256 << 20));
        }
        const QString otpravka = mestnaya.filePath("otpravka.txt");
        QVERIFY(zapisat_fayl(otpravka, "o"));
        const QString zagruzki = mestnaya.filePath("Downloads");
        TelefonIzFaylov na_path;
        Faily f;
        // Returns once the page is idle again, whatever the outcome, so true does not mean that
        // the download succeeded. The cancelling follows at once, before the event loop runs.
        const auto skachat = [&](const QString &chto, bool otmenit = false) {
            if (!vybrat(f, telefon.path(), chto))
                return false;
            f.skachat_vybrannoe(QUrl::fromLocalFile(zagruzki));
            if (otmenit)
                f.otmenit();
            return QTest::qWaitFor([&] { return !f.zanyat(); }, DOLGO);
        };

        QWindow okno;
        QVERIFY(aktivirovat(okno));
        QVERIFY(skachat(imya));
        // The page itself does report the result; it is only the desktop notification that an
        // active window holds back.
        QCOMPARE(f.soobshchenie(), "Скачано в " + zagruzki + ": " + imya);
        QTRY_COMPARE_WITH_TIMEOUT(u.uvedomitel().ozhidaet(), 0, DOLGO);
        QCOMPARE(shina.notify().size(), 0);

        QVERIFY(otdat_fokus());
        QVERIFY(skachat("bolshoy.bin", true));
        QVERIFY(skachat(imya));
        // The cancelled download came first, so if it had been reported it would be the entry at
        // index 0 and the comparison below would fail.
        QTRY_COMPARE_WITH_TIMEOUT(shina.notify().size(), 1, DOLGO);
        // The same file was already downloaded while the window was active, so this copy is named
        // "a&b <1> (2).txt". As the service reads markup, its name arrives as "a&amp;b &lt;1&gt;
        // (2).txt".
        QCOMPARE(bez_id(shina.notify()[0]),
                 notify("Скачивание завершено", dlya_razmetki("Скачано в " + zagruzki + ": a&b <1> (2).txt"),
                        "transfer.complete", 0));

        f.otpravit_fayly({QUrl::fromLocalFile(otpravka)});
        QTRY_COMPARE_WITH_TIMEOUT(shina.notify().size(), 2, DOLGO);
        QCOMPARE(bez_id(shina.notify()[1]), notify("Отправка завершена", "Отправлено: otpravka.txt",
                                                   "transfer.complete", 0));
        // The notification can be logged before the page has finished with the queue, and the next
        // step needs an idle page.
        QTRY_VERIFY_WITH_TIMEOUT(!f.zanyat(), DOLGO);

        // Gone from the phone after it was listed.
        QVERIFY(vybrat(f, telefon.path(), "c.txt"));
        QVERIFY(QFile::remove(telefon.filePath("c.txt")));
        f.skachat_vybrannoe(QUrl::fromLocalFile(zagruzki));
        QTRY_VERIFY_WITH_TIMEOUT(!f.zanyat(), DOLGO);
        QVERIFY(!f.oshibka().isEmpty());
        QTRY_COMPARE_WITH_TIMEOUT(shina.notify().size(), 3, DOLGO);
        // The expected text is taken from the page's own error, so the test checks that both say
        // the same without fixing the wording.
        QCOMPARE(bez_id(shina.notify()[2]),
                 notify("Скачивание не удалось", dlya_razmetki(f.oshibka()), "transfer.error", 0));
        QTRY_COMPARE_WITH_TIMEOUT(u.uvedomitel().ozhidaet(), 0, DOLGO);
        QCOMPARE(shina.notify().size(), 3);
    }

    // A recording saved, and one whose writing breaks off.
    void zapisi()
    {
        Shina shina;
        QCOMPARE(shina.zapustit(), QString());
        QCOMPARE(shina.zapustit_sluzhbu(), QString());
        Uvedomleniya u(shina.adres());
        QTemporaryDir rabochaya;
        const QString byla = QDir::currentPath();
        // Declared after rabochaya, so it runs earlier on leaving: the working directory is put
        // back before the temporary folder is deleted, also when a check fails halfway.
        const auto vernut = qScopeGuard([&] { QDir::setCurrent(byla); });
        QVERIFY(rabotat_s_faylom_servera(rabochaya.path().toStdString()));
        PodstavnoyAdb adb;
        pravila_translyacii(adb, {"--razmer", "202x120", "--gop", "15", "--fps", "30", "--kadrov", "30", "--povtoryat"});
        Ekran e;
        e.nachat();
        QTRY_VERIFY_WITH_TIMEOUT(e.idyot() && e.kartinka(), DOLGO);

        e.zapisat("z");
        QVERIFY(e.zapisyvaet());
        const qint64 klyuch = e.kartinka()->cacheKey();
        // A changed cache key means a new picture has arrived since recording began. Without this
        // wait the recording could be stopped before any frame reached it.
        QTRY_VERIFY_WITH_TIMEOUT(e.kartinka()->cacheKey() != klyuch, DOLGO);
        e.ostanovit_zapis();
        QTRY_COMPARE_WITH_TIMEOUT(shina.notify().size(), 1, DOLGO);
        QCOMPARE(e.soobshchenie(), QString("Запись сохранена в ~/Videos/vorelan"));
        QCOMPARE(bez_id(shina.notify()[0]), notify("Запись экрана сохранена", "В папке ~/Videos/vorelan", {}, 0));

        // A limit on file size makes the writing fail partway, which ends the recording from
        // within and not by a call from the test.
        PredelFayla predel(8192);
        QVERIFY(predel.ustanovlen());
        e.zapisat("predel");
        // The result is only stored here, so that the limit is lifted before a failed check can
        // leave the function with it still in force.
        const bool prervana = QTest::qWaitFor([&] { return !e.zapisyvaet(); }, DOLGO);
        QVERIFY(predel.snyat());
        QVERIFY(prervana);
        QTRY_COMPARE_WITH_TIMEOUT(shina.notify().size(), 2, DOLGO);
        QCOMPARE(bez_id(shina.notify()[1]), notify("Запись экрана прервана", "запись в файл не удалась", {}, 0));

        e.ostanovit();
        QTRY_VERIFY_WITH_TIMEOUT(!e.est_translyaciya(), DOLGO);
        QVERIFY(port_svoboden());
        QTRY_COMPARE_WITH_TIMEOUT(u.uvedomitel().ozhidaet(), 0, DOLGO);
        QCOMPARE(shina.notify().size(), 2);
    }

    // The connection's place: a newer notification sent while the one it
    // replaces is unanswered waits for its id; one the user closed is not
    // replaced; a close waits for the id too, and nothing is asked to close
    // where nothing is shown.
    void zamena()
    {
        Shina shina;
        QCOMPARE(shina.zapustit(), QString());
        QCOMPARE(shina.zapustit_sluzhbu(), QString());
        // The notifier is used directly, without the rules, so the test decides exactly which
        // actions follow each other.
        Uvedomitel u(shina.adres());
        const auto pokaz = [](const char *z) { return Pokaz{Mesto::telefon, z, z, {}}; };
        u.vypolnit(pokaz("a"));
        // The event loop does not run between the two calls, so "b" is asked for while "a" has no
        // id yet. The log must still show "b" replacing the id given to "a", which proves that it
        // was held back.
        u.vypolnit(pokaz("b"));
        QTRY_COMPARE_WITH_TIMEOUT(u.ozhidaet(), 0, DOLGO);
        auto n = shina.notify();
        QCOMPARE(n.size(), 2);
        QCOMPARE(bez_id(n[0]), notify("a", "a", {}, 0));
        QCOMPARE(bez_id(n[1]), notify("b", "b", {}, id(n[0])));
        QCOMPARE(id(n[1]), id(n[0]));
        QCOMPARE(u.pokazano(Mesto::telefon), uint(id(n[0])));

        QVERIFY(shina.ubrat(uint(id(n[0]))));
        QTRY_COMPARE_WITH_TIMEOUT(u.pokazano(Mesto::telefon), 0u, DOLGO);
        // Nothing is shown now, so this must start no call: the count is compared at once, without
        // waiting, and has to be zero already.
        u.vypolnit(Zakrytie{Mesto::telefon});
        QCOMPARE(u.ozhidaet(), 0);
        u.vypolnit(pokaz("c"));
        // Asked while "c" is unanswered. The closing can be sent only when the id is known, and
        // must then carry that of "c", not the old one.
        u.vypolnit(Zakrytie{Mesto::telefon});
        QTRY_COMPARE_WITH_TIMEOUT(u.ozhidaet(), 0, DOLGO);
        n = shina.notify();
        QCOMPARE(n.size(), 3);
        QCOMPARE(bez_id(n[2]), notify("c", "c", {}, 0));
        QCOMPARE(shina.vyzovy("CloseNotification").size(), 1);
        QCOMPARE(id(shina.vyzovy("CloseNotification")[0]), id(n[2]));
        QCOMPARE(u.pokazano(Mesto::telefon), 0u);
        // Their own place is never replaced.
        u.vypolnit(Pokaz{Mesto::svoyo, "d", "d", {}});
        u.vypolnit(Pokaz{Mesto::svoyo, "e", "e", {}});
        QTRY_COMPARE_WITH_TIMEOUT(shina.notify().size(), 5, DOLGO);
        QCOMPARE(shina.notify()[4]["replaces_id"].toInteger(), 0);
        // Five Notify calls (a to e), one CloseNotification and one GetCapabilities make seven, so
        // the abilities are asked once and not before each notification.
        QCOMPARE(shina.vse().size(), 7); // and the one question of the service's abilities
        QCOMPARE(shina.vyzovy("GetCapabilities").size(), 1);
    }

    // A bus without the service: nothing shown, no message (see init),
    // nothing left waiting; a service that comes later shows only what comes after it.
    void bez_sluzhby()
    {
        Shina shina;
        QCOMPARE(shina.zapustit(), QString());
        Uvedomleniya u(shina.adres());
        // Waiting for zero shows that the event is given up when no service is there. Had it been
        // kept, it would turn up in the log after the service starts below.
        uvedomit(SmenaTelefona{NET, PIXEL, ""});
        QTRY_COMPARE_WITH_TIMEOUT(u.uvedomitel().ozhidaet(), 0, DOLGO);

        QCOMPARE(shina.zapustit_sluzhbu(), QString());
        uvedomit(SmenaTelefona{PIXEL, NET, ""});
        QTRY_COMPARE_WITH_TIMEOUT(shina.notify().size(), 1, DOLGO);
        // The first entry is the loss, not the earlier connection, so nothing from before the
        // service came was sent late.
        QCOMPARE(shina.notify()[0]["summary"], QString("Связь с телефоном потеряна"));
        QTRY_COMPARE_WITH_TIMEOUT(u.uvedomitel().ozhidaet(), 0, DOLGO);
        QCOMPARE(shina.notify().size(), 1);

        // The service goes: what follows is dropped, without a message.
        shina.ostanovit_sluzhbu();
        uvedomit(SmenaTelefona{NET, PIXEL, ""});
        QTRY_COMPARE_WITH_TIMEOUT(u.uvedomitel().ozhidaet(), 0, DOLGO);
    }

    // No bus at all, or one that never answers: the GUI thread goes on at
    // once, nothing is kept, no message.
    void bez_shiny()
    {
        {
            Uvedomleniya u("unix:path=/nonexistent/vorelan/shina");
            uvedomit(KonecZapisi{KonecZapisi::Ishod::sohranena, "~/v", ""});
            QTRY_COMPARE_WITH_TIMEOUT(u.uvedomitel().ozhidaet(), 0, DOLGO);
            uvedomit(KonecZapisi{KonecZapisi::Ishod::sohranena, "~/v", ""});
            // The failure to join is known by now, so a further event is dropped within the call
            // itself and no wait is needed.
            QCOMPARE(u.uvedomitel().ozhidaet(), 0);
        }
        QTemporaryDir papka;
        Molchashchaya shina(papka.filePath("shina"));
        QVERIFY(shina.ok());
        Uvedomleniya u("unix:path=" + papka.filePath("shina"));
        // Makes sure the notifier has reached the socket, so the next event meets a connection
        // that is under way and not one that has not begun.
        QTRY_VERIFY_WITH_TIMEOUT(shina.zhdut(), DOLGO);
        uvedomit(KonecZapisi{KonecZapisi::Ishod::sohranena, "~/v", ""});
        // Still joining: the bus keeps its own thread waiting, not this one.
        QCOMPARE(u.uvedomitel().ozhidaet(), 1);
        // Resetting the connection makes the attempt fail, and the one event kept for it must then
        // be dropped.
        shina.zakryt();
        QTRY_COMPARE_WITH_TIMEOUT(u.uvedomitel().ozhidaet(), 0, DOLGO);
    }
};

// Creates the application object before the first test function runs, which is what allows
// initTestCase to ask for the focus window and the tests to open windows.
QTEST_MAIN(TstUvedomleniya)
#include "tst_uvedomleniya.moc"
