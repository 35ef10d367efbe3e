// Start-up and exit of the whole program. Each start runs in a child process
// of its own: one process holds one application.

#include "ekran.h"
#include "obshchee_translyacii.h"
#include "otrisovka.h"
#include "podstavnoy_adb.h"
#include "poisk.h"
#include "tst_zvuk_proverka.h"
#include "tst_zvuk_pulse.h"
#include "zapisyvatel.h"
#include "zapusk.h"
#include "zond.h"

#include <QDir>
#include <QElapsedTimer>
#include <QEvent>
#include <QFileInfo>
#include <QGuiApplication>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QProcess>
#include <QQuickItem>
#include <QQuickWindow>
#include <QRegularExpression>
#include <QSGRendererInterface>
#include <QSettings>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>
#include <QWindow>

#include <algorithm>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <fstream>
#include <functional>

namespace {
// The screen page's item, in the window's tree of items.
vorelan::Ekran *najti_ekran(QQuickItem *element)
{
    if (auto *e = qobject_cast<vorelan::Ekran *>(element))
        return e;
    for (QQuickItem *rebenok : element->childItems())
        if (auto *e = najti_ekran(rebenok))
            return e;
    return nullptr;
}

// In a child: prints the platform and whether the first window shown was
// exposed and drew a frame. It watches the window from its show on: a window
// at rest draws once, and that frame may come before any timer fires.
class NablyudatelPervogoKadra : public QObject {
public:
    using QObject::QObject;
    bool eventFilter(QObject *obekt, QEvent *sobytie) override
    {
        if (sobytie->type() != QEvent::Show)
            return false;
        auto *okno = qobject_cast<QQuickWindow *>(obekt);
        if (okno == nullptr)
            return false;
        QCoreApplication::instance()->removeEventFilter(this);
        const auto skazat = [okno](const char *kak) {
            std::printf("%s %s %s\n", qPrintable(QGuiApplication::platformName()),
                        okno->isExposed() ? "exposed" : "hidden", kak);
            std::fflush(stdout);
            QCoreApplication::exit(0);
        };
        connect(okno, &QQuickWindow::frameSwapped, okno, [skazat] { skazat("drawn"); }, Qt::SingleShotConnection);
        QTimer::singleShot(30000, okno, [skazat] { skazat("not drawn"); });
        return false;
    }
};

// In a child: the item named `imya` in the tree of items under `element`.
QQuickItem *najti_element(QQuickItem *element, const QString &imya)
{
    if (element->objectName() == imya)
        return element;
    for (QQuickItem *rebenok : element->childItems())
        if (QQuickItem *e = najti_element(rebenok, imya))
            return e;
    return nullptr;
}

// In a child: the texts a user can see under `element` (shown items only),
// their tooltips and what a screen reader is told of them.
void sobrat_teksty(QQuickItem *element, QStringList &teksty)
{
    if (!element->isVisible())
        return;
    const auto vzyat = [&teksty](const QObject *o, std::initializer_list<const char *> imena) {
        for (const char *imya : imena) {
            const int i = o->metaObject()->indexOfProperty(imya);
            if (i < 0)
                continue;
            const QVariant v = o->metaObject()->property(i).read(o);
            if (v.typeId() == QMetaType::QString && !v.toString().isEmpty())
                teksty << v.toString();
        }
    };
    vzyat(element, {"text", "displayText", "placeholderText"});
    // The attached ToolTip and Accessible objects are the item's children.
    for (const QObject *rebenok : element->children())
        if (!qobject_cast<const QQuickItem *>(rebenok) && QByteArray(rebenok->metaObject()->className()).endsWith("Attached"))
            vzyat(rebenok, {"text", "name", "description"});
    for (QQuickItem *rebenok : element->childItems())
        sobrat_teksty(rebenok, teksty);
}

// In a child: the window's texts, then those of each choice list's popup,
// opened one at a time.
QStringList teksty_okna(QQuickWindow *okno)
{
    QStringList teksty{okno->title()};
    sobrat_teksty(okno->contentItem(), teksty);
    QList<QQuickItem *> spiski;
    const std::function<void(QQuickItem *)> nayti = [&](QQuickItem *e) {
        if (!e->isVisible())
            return;
        if (e->inherits("QQuickComboBox"))
            spiski << e;
        for (QQuickItem *r : e->childItems())
            nayti(r);
    };
    nayti(okno->contentItem());
    for (QQuickItem *spisok : spiski) {
        QObject *popup = spisok->property("popup").value<QObject *>();
        if (!popup)
            continue;
        QMetaObject::invokeMethod(popup, "open");
        if (!QTest::qWaitFor([popup] { return popup->property("opened").toBool(); }, 10000))
            teksty << "(a popup did not open)";
        if (auto *soderzhimoe = popup->property("contentItem").value<QQuickItem *>())
            sobrat_teksty(soderzhimoe, teksty);
        QMetaObject::invokeMethod(popup, "close");
        if (!QTest::qWaitFor([popup] { return !popup->property("visible").toBool(); }, 10000))
            teksty << "(a popup did not close)";
    }
    teksty.removeDuplicates();
    return teksty;
}

using Skazat = std::function<void(const QString &vid, const QStringList &teksty)>;

// In a child: the Files page in the states a user meets with the phone's
// listing of /sdcard (see yazyk_interfeysa), each told as a view of its own:
// rows selected and copied, a drag over a folder row, the delete, new
// folder and paste questions, a failed and a running download, an empty
// filter, a search's results.
void obojti_faily(QQuickWindow *okno, const Skazat &skazat)
{
    QQuickItem *koren = okno->contentItem();
    // The page's own objects (the backend, the dialogs) are its QObject children.
    const std::function<QQuickItem *(QQuickItem *)> stranica = [&](QQuickItem *e) -> QQuickItem * {
        if (QByteArray(e->metaObject()->className()).startsWith("StranicaFaily_QMLTYPE_"))
            return e;
        for (QQuickItem *r : e->childItems())
            if (QQuickItem *s = stranica(r))
                return s;
        return nullptr;
    };
    QQuickItem *faily_stranica = stranica(koren);
    QObject *faily = faily_stranica ? faily_stranica->findChild<QObject *>("faily") : nullptr;
    QQuickItem *spisok = najti_element(koren, "spisok");
    auto *zapisi = faily ? qobject_cast<QAbstractItemModel *>(faily->property("zapisi").value<QObject *>()) : nullptr;
    if (!spisok || !zapisi) {
        skazat("(no Files page)", {});
        return;
    }
    const auto stroka = [zapisi](const QString &imya) {
        for (int i = 0; i < zapisi->rowCount(); ++i)
            if (zapisi->index(i, 0).data().toString() == imya)
                return i;
        return -1;
    };
    const auto svobodny = [faily] { return !faily->property("zanyat").toBool(); };
    const auto vybrat = [faily](int nomer, Qt::KeyboardModifiers s) {
        QMetaObject::invokeMethod(faily, "vybrat", Q_ARG(int, nomer), Q_ARG(int, int(s)));
    };
    // A state that never comes is told as a view of its own.
    const auto dozhdatsya = [&](const QString &chego, const std::function<bool()> &uslovie) {
        if (QTest::qWaitFor(uslovie, 30000))
            return true;
        skazat("(never reached: " + chego + ")", {});
        return false;
    };
    const auto kogda = [&](const QString &vid, const std::function<bool()> &uslovie) {
        if (!dozhdatsya(vid, uslovie))
            return;
        QTest::qWait(50); // the rows and popups laid out
        skazat(vid, teksty_okna(okno));
    };
    const auto otkryt = [&](const char *dialog, const QString &vid) {
        QObject *d = faily_stranica->findChild<QObject *>(dialog);
        kogda(vid, [d] { return d && d->property("opened").toBool(); });
        if (d)
            QMetaObject::invokeMethod(d, "close");
        dozhdatsya(vid + " closed", [d] { return !d || !d->property("visible").toBool(); });
    };
    const auto nazhat = [koren](const char *knopka) {
        if (QQuickItem *k = najti_element(koren, knopka))
            QMetaObject::invokeMethod(k, "clicked");
    };

    QMetaObject::invokeMethod(najti_element(koren, "razdel1"), "clicked");
    dozhdatsya("files: listed", [&] {
        return svobodny() && zapisi->rowCount() == 5 && !faily->property("mesto").toString().isEmpty();
    });
    vybrat(stroka("notes.txt"), Qt::NoModifier);
    vybrat(stroka("app.apk"), Qt::ControlModifier);
    QMetaObject::invokeMethod(faily, "kopirovat");
    kogda("files: copied", [&] { return !faily->property("soobshchenie").toString().isEmpty(); });

    spisok->setProperty("tashchim", true);
    spisok->setProperty("cel", stroka("Music"));
    kogda("files: dragged onto a folder", [] { return true; });
    spisok->setProperty("cel", -1);
    kogda("files: dragged", [] { return true; });
    spisok->setProperty("tashchim", false);

    nazhat("udalit");
    otkryt("dialogUdaleniya", "files: delete question");
    nazhat("papka");
    otkryt("dialogPapki", "files: new folder");
    // Dropped on a folder that has both names already.
    QMetaObject::invokeMethod(faily, "peretashchit", Q_ARG(int, stroka("Music")), Q_ARG(bool, false));
    otkryt("dialogVstavki", "files: paste question");

    dozhdatsya("files: paste answered", svobodny);
    vybrat(stroka("notes.txt"), Qt::NoModifier);
    nazhat("skachat");
    kogda("files: download failed", [&] { return svobodny() && !faily->property("oshibka").toString().isEmpty(); });
    vybrat(stroka("app.apk"), Qt::NoModifier);
    nazhat("skachat");
    kogda("files: downloading", [&] { return !faily->property("hod").toString().isEmpty(); });
    nazhat("otmena");
    kogda("files: download cancelled", svobodny);

    faily->setProperty("filtr", "0000");
    kogda("files: nothing passes the filter", [&] { return zapisi->rowCount() == 0; });
    faily->setProperty("filtr", "txt");
    nazhat("iskat");
    kogda("files: found", [&] { return svobodny() && faily->property("poisk").toBool(); });
    QMetaObject::invokeMethod(faily, "zakryt_poisk");
    faily->setProperty("filtr", QString());
}

// In a child: prints each view's texts as a JSON line {"vid", "teksty"}:
// every section of the side panel, and with a phone the states of the Files
// page and the Screen page while it mirrors too. Then ends.
void pokazat_teksty()
{
    QQuickWindow *okno = nullptr;
    for (QWindow *w : QGuiApplication::topLevelWindows())
        if (auto *o = qobject_cast<QQuickWindow *>(w); o && o->isVisible())
            okno = o;
    const auto skazat = [](const QString &vid, const QStringList &teksty) {
        const QJsonObject stroka{{"vid", vid}, {"teksty", QJsonArray::fromStringList(teksty)}};
        std::printf("%s\n", QJsonDocument(stroka).toJson(QJsonDocument::Compact).constData());
        std::fflush(stdout);
    };
    QObject *telefon = okno ? okno->property("tekushchiyTelefon").value<QObject *>() : nullptr;
    const bool s_telefonom = qgetenv("VORELAN_S_TELEFONOM") == "1";
    // The phone's facts read, or the search over.
    if (!telefon || !QTest::qWaitFor([&] {
            return !telefon->property("zanyat").toBool() &&
                   (!s_telefonom || !telefon->property("podrobnosti").toStringList().isEmpty());
        }, 30000)) {
        skazat("(no window, or the phone never came)", {});
        QCoreApplication::exit(1);
        return;
    }
    for (int i = 0;; ++i) {
        QQuickItem *razdel = najti_element(okno->contentItem(), QStringLiteral("razdel%1").arg(i));
        if (!razdel)
            break;
        QMetaObject::invokeMethod(razdel, "clicked");
        QTest::qWait(50);
        skazat(razdel->property("text").toString(), teksty_okna(okno));
    }
    if (s_telefonom) {
        obojti_faily(okno, skazat);
        QMetaObject::invokeMethod(najti_element(okno->contentItem(), "razdel2"), "clicked");
        auto *e = najti_ekran(okno->contentItem());
        e->nachat();
        if (!QTest::qWaitFor([e] { return e->idyot() && e->kartinka() && e->shirina() > 0; }, 30000))
            skazat("(the mirroring did not start)", {e->oshibka()});
        else
            skazat("mirroring", teksty_okna(okno));
    }
    skazat("Qt", {QCoreApplication::translate("QPlatformTheme", "Cancel"),
                  QCoreApplication::translate("QPlatformTheme", "OK")});
    QCoreApplication::exit(0);
}

// In a child: what to do once the application exists (from VORELAN_DEYSTVIE).
void po_zapusku()
{
    const char *deystvie = std::getenv("VORELAN_DEYSTVIE");
    if (deystvie == nullptr)
        return;
    const QByteArray kak(deystvie);
    if (kak == "zapis") {
        // Start a broadcast on the screen page's item, and once its first
        // picture is shown a recording, as the page's buttons do.
        auto *taymer = new QTimer(QCoreApplication::instance());
        QObject::connect(taymer, &QTimer::timeout, taymer, [taymer] {
            for (QWindow *w : QGuiApplication::topLevelWindows()) {
                auto *okno = qobject_cast<QQuickWindow *>(w);
                auto *e = okno ? najti_ekran(okno->contentItem()) : nullptr;
                if (!e)
                    continue;
                if (!e->est_translyaciya()) {
                    e->nachat();
                } else if (e->idyot() && e->kartinka()) {
                    e->zapisat("signal");
                    std::printf("zapis: %d\n", int(e->zapisyvaet()));
                    std::fflush(stdout);
                    taymer->stop();
                }
                return;
            }
        });
        taymer->start(50);
        return;
    }
    if (kak == "teksty") {
        QTimer::singleShot(0, pokazat_teksty);
        return;
    }
    if (kak == "platforma") {
        QCoreApplication::instance()->installEventFilter(new NablyudatelPervogoKadra(QCoreApplication::instance()));
        return;
    }
    QTimer::singleShot(500, [kak] {
        if (kak == "vyyti_s_kodom_3") {
            QCoreApplication::exit(3);
            return;
        }
        if (kak == "otrisovka") {
            // How the shown window is drawn.
            for (QWindow *w : QGuiApplication::topLevelWindows()) {
                auto *okno = qobject_cast<QQuickWindow *>(w);
                if (okno && okno->isVisible())
                    std::printf("%s\n", okno->rendererInterface()->graphicsApi() == QSGRendererInterface::Software
                                             ? "software"
                                             : "rhi");
            }
            // The picture item in a window of its own, given a frame whose
            // left half is red and right half blue: what the window shows,
            // and the size of the item's texture.
            QQuickWindow okno;
            okno.resize(40, 20);
            auto *e = new vorelan::Ekran(okno.contentItem());
            e->setSize(QSizeF(40, 20));
            okno.show();
            vorelan::Kadr k;
            k.shirina = 4;
            k.vysota = 2;
            k.bufer.reset(static_cast<std::uint8_t *>(std::malloc(k.bayt())));
            for (int i = 0; i < 8; ++i) {
                const QRgb t = i % 4 < 2 ? qRgb(255, 0, 0) : qRgb(0, 0, 255);
                std::memcpy(k.bufer.get() + i * vorelan::BAYT_NA_TOCHKU, &t, sizeof t);
            }
            e->ustanovit_kadr(std::move(k));
            const QImage vid = okno.grabWindow();
            const auto blizko = [](QColor a, QColor b) {
                return std::abs(a.red() - b.red()) <= 16 && std::abs(a.green() - b.green()) <= 16 &&
                       std::abs(a.blue() - b.blue()) <= 16;
            };
            const bool krasnyy_siniy = vid.width() == 40 && blizko(vid.pixelColor(5, 10), Qt::red) &&
                                       blizko(vid.pixelColor(35, 10), Qt::blue);
            std::printf("%s %dx%d\n", krasnyy_siniy ? "red-blue" : "wrong", e->textureSize().width(),
                        e->textureSize().height());
            // Whether an OpenGL driver was loaded into the program.
            QFile karta("/proc/self/maps");
            const bool opengl = karta.open(QIODevice::ReadOnly) && karta.readAll().contains("_dri.so");
            std::printf("opengl driver %s\n", opengl ? "loaded" : "not loaded");
            std::fflush(stdout);
            QCoreApplication::exit(0);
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
namespace {

std::int64_t monotonnoe_ns()
{
    timespec t{};
    clock_gettime(CLOCK_MONOTONIC, &t);
    return std::int64_t(t.tv_sec) * 1000000000 + t.tv_nsec;
}
} // namespace

class TstPrilozhenie : public QObject {
    Q_OBJECT
    vorelan::test::PodstavnoyAdb adb;
    QTemporaryDir dom;
    QString sebya;
    vorelan::test::ServerPulse pulse;

    static constexpr int SHIRINA = 202, VYSOTA = 120;

    // The program with a broadcast from the stand-in phone and a recording
    // running (named "signal"); returns once the recording has a few whole
    // fragments on disk.
    bool s_zapisyu(QProcess &p, const QString &put, const std::string &zhurnal = {})
    {
        adb.sbrosit();
        std::vector<std::string> parametry{"--razmer", std::to_string(SHIRINA) + "x" + std::to_string(VYSOTA),
                                           "--gop", "15", "--fps", "30", "--kadrov", "30", "--povtoryat"};
        if (!zhurnal.empty())
            parametry.insert(parametry.end(), {"--zhurnal", zhurnal});
        // The files page lists the phone's storage at start: not the server.
        adb.pravilo({"shell", "ls -lA '/sdcard'"}, {});
        // Nor is the question control asks the phone: its shell fails, and
        // control stays off while the recording runs.
        adb.pravilo({"shell", vorelan::komanda_zonda()}, {"", "", 1, 0});
        vorelan::test::pravila_translyacii(adb, parametry);
        adb.pravilo({"**"}, {"List of devices attached\n\n", "", 0, 0});
        QDir(dom.path() + "/Videos").removeRecursively();

        QProcessEnvironment sreda = QProcessEnvironment::systemEnvironment();
        sreda.insert("VORELAN_DEYSTVIE", "zapis");
        p.setProcessEnvironment(sreda);
        p.setProcessChannelMode(QProcess::ForwardedErrorChannel);
        p.setProgram(sebya);
        p.setArguments({"-platform", "offscreen"});
        p.start();
        QByteArray vyvod;
        // This process has no event loop: read blocking.
        while (!vyvod.contains('\n') && p.waitForReadyRead(60000))
            vyvod += p.readAllStandardOutput();
        const bool zapis = vyvod == "zapis: 1\n";
        const bool fragmenty = zapis && QTest::qWaitFor([&] {
            int mdat = 0;
            for (const auto &b : vorelan::test::bloki_mp4(put))
                mdat += b.vid == "mdat";
            return mdat >= 3;
        }, 60000);
        if (!fragmenty) {
            qWarning("program said: %s", vyvod.constData());
            p.kill();
            p.waitForFinished(10000);
        }
        return fragmenty;
    }

public:
    explicit TstPrilozhenie(const QString &put) : sebya(put) {}

private:
    // Runs this executable's in-process start-up in a child.
    // `displey`: an X display (":3"), or a Wayland one (its socket's
    // folder and name, "wayland:<folder>/<name>"); empty: offscreen. On
    // Wayland the platform is left to Qt, as on a desktop's session.
    int zapustit(const QByteArray &deystvie, QByteArray *vyvod, const QString &displey = {},
                 QByteArray *oshibki = nullptr)
    {
        QProcess p;
        QProcessEnvironment sreda = QProcessEnvironment::systemEnvironment();
        sreda.insert("VORELAN_DEYSTVIE", QString::fromLatin1(deystvie));
        QStringList argumenty{"-platform", "offscreen"};
        if (displey.startsWith("wayland:")) {
            const QFileInfo soket(displey.mid(8));
            sreda.insert("XDG_RUNTIME_DIR", soket.path());
            sreda.insert("WAYLAND_DISPLAY", soket.fileName());
            sreda.insert("XDG_SESSION_TYPE", "wayland");
            // The headless compositor has no seat, and Qt 6.4's Wayland
            // text input dereferences the missing seat's device when a text
            // field is made; a desktop session always has one. The compose
            // input context stands in for the desktop's (ibus and the like).
            sreda.insert("QT_IM_MODULE", "compose");
            sreda.remove("DISPLAY");
            sreda.remove("QT_QPA_PLATFORM");
            argumenty.clear();
        } else if (!displey.isEmpty()) {
            sreda.insert("DISPLAY", displey);
            argumenty = {"-platform", "xcb"};
        }
        if (!displey.isEmpty()) {
            // On a real display Mesa's driver is loaded (to draw, or to ask
            // which renderer it is), and unloaded at exit it leaves a few
            // allocations behind with no module to name; Wayland's client
            // library keeps the proxies of a process that ends without
            // destroying its objects. The sanitizer's leak check is not for
            // them.
            sreda.insert("ASAN_OPTIONS", sreda.value("ASAN_OPTIONS") + ":detect_leaks=0");
        }
        p.setProcessEnvironment(sreda);
        p.setProcessChannelMode(QProcess::SeparateChannels);
        p.setProgram(sebya);
        p.setArguments(argumenty);
        p.start();
        if (!p.waitForFinished(60000))
            return -1000;
        *vyvod = p.readAllStandardOutput();
        if (oshibki)
            *oshibki = p.readAllStandardError();
        return p.exitStatus() == QProcess::NormalExit ? p.exitCode() : -1;
    }

private Q_SLOTS:
    void initTestCase()
    {
        adb.pravilo({"**"}, {"List of devices attached\n\n", "", 0, 0});
        // The broadcasts the program starts look for the server file from here.
        QVERIFY(vorelan::test::rabotat_s_faylom_servera(dom.path().toStdString()));
        qputenv("HOME", dom.path().toUtf8());
        qputenv("XDG_CONFIG_HOME", (dom.path() + "/.config").toUtf8());
        const QString o = pulse.zapustit();
        QVERIFY2(o.isEmpty(), qPrintable(o));
    }
    void cleanupTestCase() { pulse.ostanovit(); }

    // A signal during a broadcast and a recording ends the program as
    // closing the window does: status 0, the tunnel removed, the file
    // finished with its index and its exact duration.
    void signal_vo_vremya_zapisi_data()
    {
        QTest::addColumn<int>("signal");
        QTest::newRow("SIGTERM") << int(SIGTERM);
        QTest::newRow("SIGINT") << int(SIGINT);
        QTest::newRow("SIGHUP") << int(SIGHUP);
    }
    void signal_vo_vremya_zapisi()
    {
        QFETCH(int, signal);
        const QString put = dom.path() + "/Videos/vorelan/signal.mp4";
        QProcess p;
        QVERIFY(s_zapisyu(p, put));
        QElapsedTimer chasy;
        chasy.start();
        QCOMPARE(::kill(static_cast<pid_t>(p.processId()), signal), 0);
        QVERIFY(p.waitForFinished(60000));
        qInfo("ended %lld ms after the signal", chasy.elapsed());
        QCOMPARE(p.exitStatus(), QProcess::NormalExit);
        QCOMPARE(p.exitCode(), 0);

        QVERIFY(vorelan::test::port_svoboden());
        QCOMPARE(adb.zhurnal().back(), (std::vector<std::string>{"forward", "--remove", "tcp:27183"}));
        QCOMPARE(vorelan::test::bloki_mp4(put).last().vid, QByteArray("mfra"));
        vorelan::test::proverit_zapis(put, SHIRINA, VYSOTA, true);
    }

    // A second signal while the first exit is under way ends the program at
    // once, by a signal. Both are sent back to back: the first one's exit
    // (a file to finish, a tunnel to remove) cannot be over before the second
    // arrives. Which of the two starts the exit is not fixed: two threads may
    // take them at the same moment, so the program ends by either.
    void vtoroy_signal()
    {
        const QString put = dom.path() + "/Videos/vorelan/signal.mp4";
        QProcess p;
        QVERIFY(s_zapisyu(p, put));
        const auto pid = static_cast<pid_t>(p.processId());
        QCOMPARE(::kill(pid, SIGINT), 0);
        QCOMPARE(::kill(pid, SIGTERM), 0);
        QVERIFY(p.waitForFinished(60000));
        QCOMPARE(p.exitStatus(), QProcess::CrashExit);
        QVERIFY2(p.exitCode() == SIGTERM || p.exitCode() == SIGINT, qPrintable(QString::number(p.exitCode())));
        QVERIFY(vorelan::test::port_svoboden());
    }

    // kill -9 during a recording: nothing of the program runs, and the file
    // still opens and decodes up to within 1.5 s of the kill, picture and
    // sound. Measured against the stand-in's own log of what it sent when.
    void kill_9_vo_vremya_zapisi()
    {
        const QString put = dom.path() + "/Videos/vorelan/signal.mp4";
        const std::string zhurnal = (dom.path() + "/zhurnal").toStdString();
        QProcess p;
        QVERIFY(s_zapisyu(p, put, zhurnal));
        const std::int64_t nachalo = monotonnoe_ns();
        QTest::qWait(5000);
        const std::int64_t ubit = monotonnoe_ns();
        QCOMPARE(::kill(static_cast<pid_t>(p.processId()), SIGKILL), 0);
        QVERIFY(p.waitForFinished(60000));
        QCOMPARE(p.exitStatus(), QProcess::CrashExit);
        QVERIFY(vorelan::test::port_svoboden());

        // Pictures the stand-in sent from the recording's start up to 1.5 s
        // before the kill: all of them are in the file.
        const std::int64_t granica = ubit - 1500000000;
        qsizetype otpravleno = 0;
        QVERIFY(QTest::qWaitFor([&] {
            std::ifstream f(zhurnal);
            long long nomer = 0, vremya = 0, poslednee = 0;
            otpravleno = 0;
            while (f >> nomer >> vremya) {
                otpravleno += vremya >= nachalo && vremya <= granica;
                poslednee = vremya;
            }
            return poslednee > granica;
        }, 30000));
        QVERIFY2(otpravleno > 30, qPrintable(QString::number(otpravleno)));

        // A file cut in the middle of a fragment is played up to that one:
        // judge the whole fragments.
        QVERIFY(QFile::copy(put, put + ".celoe.mp4"));
        vorelan::obrezat_do_celyh_fragmentov((put + ".celoe.mp4").toStdString());
        const QJsonObject probe = vorelan::test::ffprobe(put + ".celoe.mp4");
        QCOMPARE(probe.value("streams").toArray().size(), 2);
        const qsizetype v_fayle = vorelan::test::pakety_potoka(probe, 0).size();
        QVERIFY2(v_fayle >= otpravleno, qPrintable(QString("%1 pictures in the file, %2 sent").arg(v_fayle).arg(otpravleno)));
        vorelan::test::proverit_zapis(put + ".celoe.mp4", SHIRINA, VYSOTA, true);
        // The sound goes as far as the picture: the muxer interleaves them by time.
        const QJsonArray pv = vorelan::test::pakety_potoka(probe, 0), pz = vorelan::test::pakety_potoka(probe, 1);
        QVERIFY(!pz.isEmpty());
        const double video_do = pv.last().toObject().value("pts_time").toString().toDouble();
        const double zvuk_do = pz.last().toObject().value("pts_time").toString().toDouble();
        QVERIFY2(zvuk_do >= video_do - 0.5, qPrintable(QString("sound to %1 s, picture to %2 s").arg(zvuk_do).arg(video_do)));
        if (QFileInfo(put).size() == QFileInfo(put + ".celoe.mp4").size())
            QCOMPARE(vorelan::test::oshibki_dekodirovaniya(put), QString());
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

    // The window loads without a warning from any of its documents.
    void zakrytie_okna_daet_kod_0()
    {
        QByteArray vyvod, oshibki;
        QCOMPARE(zapustit("zakryt_okno", &vyvod, {}, &oshibki), 0);
        QCOMPARE(vyvod, QByteArray("okno: vorelan\n"));
        QVERIFY2(!oshibki.contains(".qml:"), oshibki.constData());
    }

    // The window carries the program's icon; the desktop file is named;
    // Qt's own texts are Russian.
    // OpenGL renderers that run on the processor.
    void programmnyy_rasterizator_data()
    {
        QTest::addColumn<QString>("renderer");
        QTest::addColumn<bool>("programmnyy");
        QTest::newRow("llvmpipe") << "llvmpipe (LLVM 15.0.6, 256 bits)" << true;
        QTest::newRow("upper case") << "LLVMPIPE" << true;
        QTest::newRow("softpipe") << "softpipe" << true;
        QTest::newRow("swrast") << "Software Rasterizer" << true;
        QTest::newRow("wsl") << "D3D12 (Microsoft Basic Render Driver)" << true;
        QTest::newRow("intel") << "Mesa Intel(R) UHD Graphics 620 (KBL GT2)" << false;
        QTest::newRow("radeon, built with llvm") << "AMD Radeon RX 6600 (navi23, LLVM 15.0.7, DRM 3.49)" << false;
        QTest::newRow("nvidia") << "NVIDIA GeForce GTX 1060 6GB/PCIe/SSE2" << false;
        QTest::newRow("virgl") << "virgl (Mesa Intel(R) UHD Graphics 620)" << false;
        QTest::newRow("empty") << "" << false;
    }
    void programmnyy_rasterizator()
    {
        QFETCH(QString, renderer);
        QFETCH(bool, programmnyy);
        QCOMPARE(vorelan::programmnyy_rasterizator(renderer.toStdString()), programmnyy);
    }

    // On an X server whose OpenGL is Mesa's llvmpipe the window is drawn by
    // Qt's software renderer, and the OpenGL driver asked on the way is not
    // left in the program; one asked for by name stays. The picture item
    // shows its frame with either: scaled as it is painted (its texture the
    // item's size) by the first, from a texture of the whole frame by OpenGL.
    void otrisovka_pri_programmnom_opengl()
    {
        QProcess xvfb;
        xvfb.setProcessChannelMode(QProcess::SeparateChannels);
        xvfb.start("Xvfb", {"-displayfd", "1", "-nolisten", "tcp", "-screen", "0", "1280x1024x24"});
        QVERIFY(xvfb.waitForStarted(10000));
        QByteArray nomer;
        while (!nomer.contains('\n') && xvfb.waitForReadyRead(30000))
            nomer += xvfb.readAllStandardOutput();
        QVERIFY2(!nomer.trimmed().isEmpty(), "Xvfb gave no display");
        const QString displey = ":" + QString::fromLatin1(nomer.trimmed());
        QByteArray vyvod, oshibki;
        QCOMPARE(zapustit("otrisovka", &vyvod, displey, &oshibki), 0);
        QCOMPARE(vyvod, QByteArray("software\nred-blue -1x-1\nopengl driver not loaded\n"));
        // On X the desktop's key bindings apply: the window's documents
        // load without a warning there too.
        QVERIFY2(!oshibki.contains(".qml:"), oshibki.constData());
        qputenv("QSG_RHI_BACKEND", "opengl");
        QCOMPARE(zapustit("otrisovka", &vyvod, displey), 0);
        qunsetenv("QSG_RHI_BACKEND");
        QCOMPARE(vyvod, QByteArray("rhi\nred-blue 4x2\nopengl driver loaded\n"));
        xvfb.terminate();
        QVERIFY(xvfb.waitForFinished(10000));
    }

    // Under a Wayland session the program is a native Wayland client whose
    // window maps and draws: here under Weston's headless compositor.
    void wayland()
    {
        QTemporaryDir papka; // the runtime folder, the user's alone
        QVERIFY(QFile::setPermissions(papka.path(), QFileDevice::ReadOwner | QFileDevice::WriteOwner |
                                                        QFileDevice::ExeOwner));
        QProcess weston;
        QProcessEnvironment sreda = QProcessEnvironment::systemEnvironment();
        sreda.insert("XDG_RUNTIME_DIR", papka.path());
        weston.setProcessEnvironment(sreda);
        weston.setProcessChannelMode(QProcess::MergedChannels);
        weston.start("weston", {"--backend=headless-backend.so", "--socket=vorelan-proba", "--idle-time=0",
                                "--width=1280", "--height=1024", "--no-config"});
        QVERIFY2(weston.waitForStarted(10000), "weston did not start");
        const QString soket = papka.filePath("vorelan-proba");
        QTRY_VERIFY2_WITH_TIMEOUT(QFileInfo::exists(soket), weston.readAll().constData(), 30000);
        QByteArray vyvod, oshibki;
        QCOMPARE(zapustit("platforma", &vyvod, "wayland:" + soket, &oshibki), 0);
        QVERIFY2(vyvod == "wayland exposed drawn\n", (vyvod + oshibki).constData());
        weston.terminate();
        QVERIFY(weston.waitForFinished(10000));
    }

    void znachok_i_perevody()
    {
        QByteArray vyvod;
        QCOMPARE(zapustit("znachok", &vyvod), 0);
        QCOMPARE(QString::fromUtf8(vyvod), QString("16 22 24 32 48 64 128 256 512|vorelan|Отмена\n"));
    }

    // The language the program speaks: the system's (LANG), Russian where
    // no translation fits, the kept choice over both. Every view's visible
    // texts are in it: no Cyrillic in English (but the Russian language's
    // own name in the language list), no Latin word in Russian but the
    // phone's own names and those the Russian texts keep.
    void yazyk_interfeysa_data()
    {
        QTest::addColumn<QString>("lang");
        QTest::addColumn<int>("vybrannyy"); // the kept "yazyk", -1: none
        QTest::addColumn<bool>("s_telefonom");
        QTest::addColumn<QString>("yazyk");
        QTest::newRow("English, no phone") << "en_US.UTF-8" << -1 << false << "en";
        QTest::newRow("English, a phone") << "en_US.UTF-8" << -1 << true << "en";
        QTest::newRow("Russian, no phone") << "ru_RU.UTF-8" << -1 << false << "ru";
        QTest::newRow("Russian, a phone") << "ru_RU.UTF-8" << -1 << true << "ru";
        QTest::newRow("German: Russian") << "de_DE.UTF-8" << -1 << false << "ru";
        QTest::newRow("English kept under Russian") << "ru_RU.UTF-8" << 2 << false << "en";
        QTest::newRow("Russian kept under English") << "en_US.UTF-8" << 1 << false << "ru";
    }
    void yazyk_interfeysa()
    {
        QFETCH(QString, lang);
        QFETCH(int, vybrannyy);
        QFETCH(bool, s_telefonom);
        QFETCH(QString, yazyk);
        const std::string seriya = "192.168.1.50:5555";
        adb.sbrosit();
        if (s_telefonom) {
            adb.pravilo(nlohmann::json{{"argumenty", {"track-devices"}}, {"slezhenie", true}});
            adb.ustroystva(seriya + "\tdevice\n");
            adb.pravilo({"devices"}, {"List of devices attached\n" + seriya + "\tdevice\n", "", 0, 0});
            adb.pravilo({"mdns", "services"}, {});
            vorelan::test::telefon_otvechaet(
                adb, seriya, {"Pixel 7", "", "14", "  status: 2\n  level: 85\n"},
                "@@getprop\n[ro.product.manufacturer]: [Google]\n[ro.product.model]: [Pixel 7]\n"
                "[ro.build.version.release]: [14]\n[ro.build.version.security_patch]: [2024-05-05]\n"
                "@@battery\n  status: 2\n  health: 2\n  level: 85\n  temperature: 284\n"
                "@@df\nFilesystem 1K-blocks Used Available Use% Mounted on\n"
                "/dev/block/dm-47 115164592 40366888 74666632 36% /data\n"
                "@@meminfo\nMemTotal: 7812340 kB\nMemAvailable: 3120004 kB\n"
                "@@wm\nPhysical size: 1080x2400\nPhysical density: 420\n"
                "@@ip\n32: wlan0    inet 192.168.1.37/24 brd 192.168.1.255 scope global wlan0\n@@konec\n");
            // The Files page's folder: a folder, an app, a note, a name the
            // listing repeats (which no operation may touch), on a storage
            // with its free space; the folder has the note and the app
            // already, the note cannot be read, the app comes slowly, and a
            // search finds two notes.
            const auto ls = [](const std::string &prava, int bayt, const std::string &imya) {
                return prava + " 1 u0_a1 media_rw " + std::to_string(bayt) + " 2024-05-01 10:20 " + imya + "\n";
            };
            adb.pravilo({"shell", "ls -lA '/sdcard'"},
                        {"total 5\n" + ls("drwxrwx--x", 3452, "Music") + ls("-rw-rw----", 20480, "app.apk") +
                             ls("-rw-rw----", 1234, "notes.txt") + ls("-rw-rw----", 10, "dup.txt") +
                             ls("-rw-rw----", 10, "dup.txt"),
                         "", 0, 0});
            adb.pravilo({"shell", "ls -lA '/sdcard/Music'"},
                        {"total 2\n" + ls("-rw-rw----", 20480, "app.apk") + ls("-rw-rw----", 99, "notes.txt"), "",
                         0, 0});
            adb.pravilo({"shell", "df -k -- '/sdcard'"},
                        {"Filesystem 1K-blocks Used Available Use% Mounted on\n"
                         "/dev/fuse 115164592 40366888 74666632 36% /storage/emulated\n",
                         "", 0, 0});
            adb.pravilo({"pull", "-a", "/sdcard/notes.txt", "**"},
                        {"", "adb: error: failed to stat remote object '/sdcard/notes.txt': Permission denied\n", 1,
                         0});
            adb.pravilo({"pull", "-a", "/sdcard/app.apk", "**"}, {"", "", 0, 60});
            adb.pravilo({"shell", vorelan::komanda_poiska("/sdcard", "txt")},
                        {std::string(vorelan::ZNAK_FAYLOV) + "\n/sdcard/notes.txt\n/sdcard/Music/notes.txt\n", "",
                         0, 0});
            adb.pravilo({"shell", vorelan::komanda_zonda()}, {"", "", 1, 0});
            vorelan::test::pravila_translyacii(
                adb, {"--razmer", std::to_string(SHIRINA) + "x" + std::to_string(VYSOTA), "--povtoryat"});
        }
        adb.pravilo({"**"}, {"List of devices attached\n\n", "", 0, 0});
        {
            QSettings vybor(dom.path() + "/.config/vorelan/vybor.ini", QSettings::IniFormat);
            if (vybrannyy >= 0)
                vybor.setValue("yazyk", vybrannyy);
            else
                vybor.remove("yazyk");
        }

        QProcess p;
        QProcessEnvironment sreda = QProcessEnvironment::systemEnvironment();
        for (const char *imya : {"LANGUAGE", "LC_ALL", "LC_MESSAGES"})
            sreda.remove(imya);
        sreda.insert("LANG", lang);
        sreda.insert("VORELAN_DEYSTVIE", "teksty");
        sreda.insert("VORELAN_S_TELEFONOM", s_telefonom ? "1" : "0");
        p.setProcessEnvironment(sreda);
        p.setProcessChannelMode(QProcess::ForwardedErrorChannel);
        p.start(sebya, {"-platform", "offscreen"});
        QVERIFY(p.waitForFinished(120000));
        QCOMPARE(p.exitStatus(), QProcess::NormalExit);
        const QByteArray vyvod = p.readAllStandardOutput();
        QVERIFY2(p.exitCode() == 0, vyvod.constData());

        // The phone's own names, and the names the Russian texts keep as they are.
        const QStringList svoi{"Google", "Pixel", "Android", "vorelan", "Wi-Fi", "QR", "adb", "avahi-daemon",
                               "sudo systemctl enable --now", "dpi", "English", "sdcard", "Music", "app.apk",
                               "notes.txt", "dup.txt", "txt", "Ctrl"};
        const QRegularExpression kirillica(QStringLiteral("[\\x{0400}-\\x{04FF}]"));
        const QRegularExpression latinica(QStringLiteral("[A-Za-z]{2,}"));
        QStringList vidy, ploho;
        for (const QByteArray &stroka : vyvod.split('\n')) {
            if (stroka.isEmpty())
                continue;
            const QJsonObject o = QJsonDocument::fromJson(stroka).object();
            vidy << o.value("vid").toString();
            for (const QJsonValue &t : o.value("teksty").toArray()) {
                QString tekst = t.toString();
                if (yazyk == "en") {
                    if (tekst != "Русский" && tekst.contains(kirillica))
                        ploho << vidy.last() + ": " + tekst;
                } else {
                    for (const QString &s : svoi)
                        tekst.remove(s);
                    if (tekst.contains(latinica))
                        ploho << vidy.last() + ": " + t.toString();
                }
            }
        }
        ploho.removeDuplicates();
        QVERIFY2(ploho.isEmpty(), qPrintable(ploho.join('\n')));
        const QStringList ozhidaemye =
            yazyk == "en" ? QStringList{"Overview", "Files", "Screen", "Pairing"} : QStringList{"Обзор", "Файлы", "Экран", "Сопряжение"};
        QStringList vse = ozhidaemye;
        if (s_telefonom)
            vse << "files: copied" << "files: dragged onto a folder" << "files: dragged" << "files: delete question"
                << "files: new folder" << "files: paste question" << "files: download failed" << "files: downloading"
                << "files: download cancelled" << "files: nothing passes the filter" << "files: found" << "mirroring";
        vse << "Qt";
        QVERIFY2(vidy == vse, qPrintable(vidy.join(" | ")));
    }

    void kod_vyhoda_ot_cikla_sobytiy()
    {
        QByteArray vyvod;
        QCOMPARE(zapustit("vyyti_s_kodom_3", &vyvod), 3);
    }

    // A window that cannot load (here: a Controls style that does not
    // exist) ends the program with an error instead of leaving it running.
    void okno_ne_zagruzilos()
    {
        QProcess p;
        QProcessEnvironment sreda = QProcessEnvironment::systemEnvironment();
        sreda.insert("QT_QUICK_CONTROLS_STYLE", "NetTakogoStilya");
        p.setProcessEnvironment(sreda);
        p.setProgram(QStringLiteral(VORELAN_PROGRAMMA));
        p.setArguments({"-platform", "offscreen"});
        p.start();
        QVERIFY(p.waitForFinished(60000));
        QCOMPARE(p.exitStatus(), QProcess::NormalExit);
        QCOMPARE(p.exitCode(), 1);
        const QString oshibki = QString::fromUtf8(p.readAllStandardError());
        QVERIFY2(oshibki.contains("NetTakogoStilya"), qPrintable(oshibki));
        QVERIFY2(oshibki.contains("vorelan: окно программы не загрузилось"), qPrintable(oshibki));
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
