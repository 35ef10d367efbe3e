// Control of the phone from the screen item, in a real (offscreen) window:
// a broadcast from the stand-in mirroring server, and the stand-in phone's
// real shell with its input tools (telefon_vvoda/), which check what reaches
// them as the real tools need it and write it down in the display's
// coordinates, whichever tool carried it.

#include "ekran.h"
#include "komandy.h"
#include "obshchee_translyacii.h"
#include "telefon_vvoda.h"

#include <QQuickItem>
#include <QQuickWindow>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QtTest>

#include <csignal>
#include <dirent.h>
#include <fstream>
#include <iterator>
#include <memory>

using namespace vorelan;
using namespace vorelan::test;

namespace {

const std::string SERIYA = "telefon";

struct Vid {
    Profil profil;
    bool album = false; // the picture is landscape
};

// The phones of the tests: each tool, each rotation the virtual screen must
// turn back.
std::map<QString, Vid> vidy()
{
    Profil a14; // uinput, Android 14's dumpsys
    a14.dumpsys_novyy = true;
    Profil a12 = a14;
    a12.sdk = 31;
    a12.dumpsys_novyy = false;
    a12.povorot = 1;
    Profil a13 = a14;
    a13.sdk = 33;
    a13.povorot = 3;
    Profil a10; // input only, each call slow
    a10.sdk = 29;
    a10.uinput = false;
    a10.zaderzhka_input = 0.2;
    Profil a10_album = a10;
    a10_album.povorot = 1;
    return {{"android14", {a14, false}},
            {"android12_album", {a12, true}},
            {"android13_album270", {a13, true}},
            {"android10", {a10, false}},
            {"android10_album", {a10_album, true}}};
}

// A window with the screen item showing a broadcast from the stand-in
// phone. The item is 300 by 480 (480 by 300 for a landscape picture): the
// picture lies in it with bars of 42 beside it, and one of its pixels is
// five of the phone's display.
class Stend {
public:
    static constexpr QPoint SDVIG{20, 30};

    explicit Stend(const Vid &v, bool s_telefonom = true) : album_(v.album)
    {
        if (s_telefonom)
            telefon_ = std::make_unique<TelefonVvoda>(adb_, SERIYA, v.profil);
        pravila_translyacii(adb_, {"--razmer", album_ ? "240x108" : "108x240", "--kadrov", "3", "--srok", "900"});
        okno.resize(560, 560);
        ekran.setParentItem(okno.contentItem());
        ekran.setPosition(SDVIG);
        ekran.setSize(album_ ? QSizeF(480, 300) : QSizeF(300, 480));
        drugoy.setParentItem(okno.contentItem());
        drugoy.setSize(QSizeF(10, 10));
        ekran.setSeriya(QString::fromStdString(SERIYA));
        okno.show();
        // Every message the item showed: a sound notice may follow one.
        QObject::connect(&ekran, &Ekran::soobshchenieChanged, &ekran, [this] { pokazano << ekran.soobshchenie(); });
    }

    ~Stend()
    {
        ekran.ostanovit();
        (void)QTest::qWaitFor([&] { return !ekran.zanyat(); }, 60000);
    }

    bool nachat()
    {
        if (!port_svoboden())
            return false;
        ekran.nachat();
        return QTest::qWaitFor([&] { return ekran.idyot(); }, 60000);
    }

    // A point of the picture, in its own pixels (216 by 480, or 480 by 216),
    // in the window.
    QPoint tochka(double a, double b) const
    {
        const QPointF v = album_ ? QPointF(a, 42 + b) : QPointF(42 + a, b);
        return (v + SDVIG).toPoint();
    }

    // Runs actions: "press a b", "move a b", "release a b", "tap a b",
    // "dbl a b", "right a b", "middle a b", "wheel a b dx dy" (angle),
    // "fokus" (another item takes the focus), "skryt" and "pokazat" (the
    // item hidden and shown); separated by ";".
    void vypolnit(const QString &deystviya)
    {
        for (const QString &d : deystviya.split(';', Qt::SkipEmptyParts)) {
            const QStringList s = d.split(' ', Qt::SkipEmptyParts);
            const QPoint t = s.size() >= 3 ? tochka(s[1].toDouble(), s[2].toDouble()) : QPoint();
            if (s[0] == "press")
                QTest::mousePress(&okno, Qt::LeftButton, {}, t);
            else if (s[0] == "move")
                QTest::mouseMove(&okno, t);
            else if (s[0] == "release")
                QTest::mouseRelease(&okno, Qt::LeftButton, {}, t);
            else if (s[0] == "tap")
                QTest::mouseClick(&okno, Qt::LeftButton, {}, t);
            else if (s[0] == "dbl")
                QTest::mouseDClick(&okno, Qt::LeftButton, {}, t);
            else if (s[0] == "right")
                QTest::mouseClick(&okno, Qt::RightButton, {}, t);
            else if (s[0] == "middle")
                QTest::mouseClick(&okno, Qt::MiddleButton, {}, t);
            else if (s[0] == "fokus")
                drugoy.forceActiveFocus();
            else if (s[0] == "skryt" || s[0] == "pokazat") // another page shown, and this one again
                ekran.setVisible(s[0] == "pokazat");
            else if (s[0] == "wheel")
                koleso(t, QPoint(s[3].toInt(), s[4].toInt()));
            else
                QFAIL(qPrintable("unknown action " + d));
        }
    }

    void koleso(QPoint t, QPoint ugol)
    {
        QWheelEvent w(t, okno.mapToGlobal(t), QPoint(), ugol, Qt::NoButton, Qt::NoModifier, Qt::NoScrollPhase,
                      false);
        QCoreApplication::sendEvent(&okno, &w);
    }

    void tekst(const QString &t)
    {
        QKeyEvent k(QEvent::KeyPress, Qt::Key_unknown, Qt::NoModifier, t);
        QCoreApplication::sendEvent(&okno, &k);
    }

    PodstavnoyAdb adb_;
    std::unique_ptr<TelefonVvoda> telefon_;
    QQuickWindow okno;
    Ekran ekran;
    QQuickItem drugoy;
    QStringList pokazano;

private:
    bool album_;
};

// The process has ended, its descriptors released: gone, or every thread of
// it a zombie. (A killed process's first thread is a zombie while others
// may still be ending, and the last one releases the descriptors.)
bool zavershilsya(pid_t pid)
{
    const std::string papka = "/proc/" + std::to_string(pid) + "/task";
    DIR *d = ::opendir(papka.c_str());
    if (!d)
        return true;
    bool vse = true;
    while (const dirent *z = ::readdir(d)) {
        if (z->d_name[0] == '.')
            continue;
        std::ifstream f(papka + '/' + z->d_name + "/stat");
        std::string stat((std::istreambuf_iterator<char>(f)), std::istreambuf_iterator<char>());
        const size_t skobka = stat.rfind(')');
        vse = vse && (skobka == std::string::npos || stat.substr(skobka + 2, 1) == "Z");
    }
    ::closedir(d);
    return vse;
}

} // namespace

class TstUpravlenieEkran : public QObject {
    Q_OBJECT

    QTemporaryDir dom_;
    std::unique_ptr<Stend> stend_;
    QString vid_;

    // The broadcast of this phone, running with control working; the one
    // before ended with every contact lifted.
    void stend(const QString &vid)
    {
        if (stend_ && vid_ == vid)
            return;
        zakonchit();
        vid_ = vid;
        stend_ = std::make_unique<Stend>(vidy().at(vid));
        QVERIFY(QTest::qWaitForWindowExposed(&stend_->okno));
        QVERIFY(stend_->nachat());
        QTRY_VERIFY_WITH_TIMEOUT(stend_->ekran.upravlyaet(), 60000);
    }

    void zakonchit()
    {
        if (!stend_)
            return;
        auto s = std::move(stend_);
        s->ekran.ostanovit();
        QTRY_VERIFY_WITH_TIMEOUT(!s->ekran.zanyat(), 60000);
        // uinput ended with its input, nothing down; nothing wrong reached a tool.
        const bool uinput = !s->telefon_->seansy().empty();
        if (uinput)
            QTRY_COMPARE_WITH_TIMEOUT(s->telefon_->sobytiya(true).filter("konec").size(),
                                      qsizetype(s->telefon_->seansy().size()), 30000);
        for (const QString &z : s->telefon_->sobytiya())
            QVERIFY2(!z.startsWith("ne_podnyat") && !z.startsWith("oshibka") && !z.startsWith("komanda"),
                     qPrintable(z));
    }

private Q_SLOTS:
    void initTestCase()
    {
        QVERIFY(rabotat_s_faylom_servera(dom_.path().toStdString()));
        qputenv("HOME", dom_.path().toUtf8());
        qputenv("XDG_CONFIG_HOME", dom_.filePath("konfig").toUtf8());
    }

    void cleanupTestCase() { zakonchit(); }

    // One gesture on the picture and what reached the phone, through uinput
    // (a touch's down, last move and up) or input (one command per gesture),
    // in the display's coordinates.
    void zhesty_data()
    {
        QTest::addColumn<QString>("vid");
        QTest::addColumn<QString>("deystviya");
        QTest::addColumn<QStringList>("ozhidaemo");

        struct Zhest {
            const char *imya;
            const char *deystviya;
            QStringList uinput, input;
        };
        const Zhest portret[] = {
            {"tap", "tap 108 240", {"vniz 540 1200", "vverh 540 1200"}, {"tap 540 1200"}},
            {"corners",
             "tap 0 0; tap 215 479",
             {"vniz 0 0", "vverh 0 0", "vniz 1075 2395", "vverh 1075 2395"},
             {"tap 0 0", "tap 1075 2395"}},
            {"drag",
             "press 20 40; move 60 80; move 100 120; release 100 120",
             {"vniz 100 200", "hod 500 600", "vverh 500 600"},
             {"swipe 100 200 500 600"}},
            {"wheel", "wheel 108 240 0 -120", {"vniz 540 1200", "hod 540 900", "vverh 540 900"},
             {"swipe 540 1200 540 900"}},
            {"right button is Back", "right 108 240", {"keyevent 4"}, {"keyevent 4"}},
            {"middle button is Home", "middle 108 240", {"keyevent 3"}, {"keyevent 3"}},
            {"drag leaving the picture",
             "press 108 240; move 150 300; move 260 300; move 120 120; release 120 120",
             {"vniz 540 1200", "hod 1079 1500", "vverh 1079 1500"},
             {"swipe 540 1200 1079 1500"}},
            {"focus lost mid-drag",
             "press 108 240; move 150 300; fokus; move 160 310; release 160 310",
             {"vniz 540 1200", "hod 750 1500", "vverh 750 1500"},
             {"swipe 540 1200 750 1500"}},
            {"page changed mid-drag",
             "press 108 240; move 150 300; skryt; pokazat; move 160 310; release 160 310",
             {"vniz 540 1200", "hod 750 1500", "vverh 750 1500"},
             {"swipe 540 1200 750 1500"}},
            {"a click on the bars", "tap -30 240; tap 230 100; right 108 240", {"keyevent 4"}, {"keyevent 4"}},
            {"double click", "dbl 108 240", {"vniz 540 1200", "vverh 540 1200", "vniz 540 1200", "vverh 540 1200"},
             {"tap 540 1200", "tap 540 1200"}},
        };
        for (const char *vid : {"android14", "android10"})
            for (const Zhest &z : portret)
                QTest::addRow("%s: %s", vid, z.imya)
                    << vid << z.deystviya << (QString(vid) == "android14" ? z.uinput : z.input);

        const Zhest album[] = {
            {"tap", "tap 100 50", {"vniz 500 250", "vverh 500 250"}, {"tap 500 250"}},
            {"drag",
             "press 100 50; move 200 100; move 300 150; release 300 150",
             {"vniz 500 250", "hod 1500 750", "vverh 1500 750"},
             {"swipe 500 250 1500 750"}},
            {"wheel", "wheel 240 108 0 -120", {"vniz 1200 540", "hod 1200 405", "vverh 1200 405"},
             {"swipe 1200 540 1200 405"}},
        };
        for (const char *vid : {"android12_album", "android13_album270", "android10_album"})
            for (const Zhest &z : album)
                QTest::addRow("%s: %s", vid, z.imya)
                    << vid << z.deystviya << (QString(vid) == "android10_album" ? z.input : z.uinput);
    }
    void zhesty()
    {
        QFETCH(QString, vid);
        QFETCH(QString, deystviya);
        QFETCH(QStringList, ozhidaemo);
        stend(vid);
        if (QTest::currentTestFailed())
            return;
        TelefonVvoda &t = *stend_->telefon_;
        t.ochistit();
        stend_->vypolnit(deystviya);
        QTRY_COMPARE_WITH_TIMEOUT(t.sobytiya(), ozhidaemo, 30000);
        // Nothing more follows.
        QTest::qWait(300);
        QCOMPARE(t.sobytiya(), ozhidaemo);
        QVERIFY(stend_->ekran.upravlyaet());
    }

    // Text reaches the phone's shell only as one quoted word: it is typed as
    // it is, and nothing in it runs. Beyond ASCII it is refused with a word
    // to type it on the phone, and nothing is sent.
    void tekst_data()
    {
        QTest::addColumn<QString>("tekst");
        QTest::addColumn<bool>("otkaz");
        QTest::newRow("words") << "hello world" << false;
        QTest::newRow("quotes and rm") << "'; rm -rf /sdcard; '" << false;
        QTest::newRow("command substitution") << "$(reboot)" << false;
        QTest::newRow("backquotes") << "`reboot` && reboot | rm x" << false;
        QTest::newRow("percent s") << "100%sure %s %%s" << false;
        QTest::newRow("double quotes, backslash") << "say \"hi\" \\n it's" << false;
        QTest::newRow("a leading dash") << "-x --help" << false;
        QTest::newRow("every printable ASCII")
            << QString::fromLatin1(" !\"#$%&'()*+,-./0123456789:;<=>?@ABCDEFGHIJKLMNOPQRSTUVWXYZ[\\]^_`"
                                   "abcdefghijklmnopqrstuvwxyz{|}~")
            << false;
        QTest::newRow("emoji") << QString::fromUtf8("ok \xF0\x9F\x98\x80") << true;
        QTest::newRow("cyrillic") << QString::fromUtf8("привет") << true;
    }
    void tekst()
    {
        QFETCH(QString, tekst);
        QFETCH(bool, otkaz);
        stend("android14");
        if (QTest::currentTestFailed())
            return;
        TelefonVvoda &t = *stend_->telefon_;
        stend_->ekran.forceActiveFocus();
        t.ochistit();
        stend_->ekran.setSoobshchenie({});
        stend_->tekst(tekst);
        if (otkaz) {
            QCOMPARE(stend_->ekran.soobshchenie(), QString::fromUtf8(TEKST_NE_ASCII));
            stend_->tekst("ok");
        }
        const QString ozhidaemo = otkaz ? "ok" : tekst;
        QTRY_COMPARE_WITH_TIMEOUT(t.nabrano(), ozhidaemo, 30000);
        QTest::qWait(300);
        QCOMPARE(t.nabrano(), ozhidaemo);
        // Only text reached the phone: no other command ran.
        for (const QString &z : t.sobytiya())
            QVERIFY2(z.startsWith("text "), qPrintable(z));
    }

    // Keys while the picture has the focus; the page's buttons; nothing from
    // keys with Ctrl or while another item has the focus.
    void klavishi_data()
    {
        QTest::addColumn<QString>("vid");
        QTest::newRow("uinput's phone") << "android14";
        QTest::newRow("input's phone") << "android10";
    }
    void klavishi()
    {
        QFETCH(QString, vid);
        stend(vid);
        if (QTest::currentTestFailed())
            return;
        Stend &s = *stend_;
        TelefonVvoda &t = *s.telefon_;
        s.okno.requestActivate();
        QTRY_VERIFY(s.okno.isActive());
        t.ochistit();
        s.ekran.forceActiveFocus();
        for (Qt::Key k : {Qt::Key_Return, Qt::Key_Backspace, Qt::Key_Delete, Qt::Key_Tab, Qt::Key_Escape, Qt::Key_Up,
                          Qt::Key_Down, Qt::Key_Left, Qt::Key_Right, Qt::Key_Home, Qt::Key_End, Qt::Key_PageUp,
                          Qt::Key_PageDown})
            QTest::keyClick(&s.okno, k);
        QTest::keyClick(&s.okno, Qt::Key_R, Qt::ControlModifier);
        for (char c : {'a', ' ', 'b'})
            QTest::keyClick(&s.okno, c);
        for (Ekran::Knopka k : {Ekran::Nazad, Ekran::Domoy, Ekran::Nedavnie, Ekran::Pitanie, Ekran::Gromche,
                                Ekran::Tishe})
            s.ekran.knopka(k);
        s.drugoy.forceActiveFocus();
        QTest::keyClick(&s.okno, 'z');
        QTest::keyClick(&s.okno, Qt::Key_Return);
        s.ekran.knopka(Ekran::Nazad); // the buttons need no focus

        QStringList ozhidaemo;
        for (int k : {66, 67, 112, 61, 4, 19, 20, 21, 22, 122, 123, 92, 93})
            ozhidaemo << QString("keyevent %1").arg(k);
        QTRY_COMPARE_WITH_TIMEOUT(t.sobytiya().filter("keyevent").size(), ozhidaemo.size() + 7, 30000);
        ozhidaemo << "keyevent 4" << "keyevent 3" << "keyevent 187" << "keyevent 26" << "keyevent 24"
                  << "keyevent 25" << "keyevent 4";
        QCOMPARE(t.sobytiya().filter("keyevent"), ozhidaemo);
        QCOMPARE(t.nabrano(), QString("a b"));
    }

    // The control process killed in the middle of a drag: the contact went
    // with it (the phone drops a removed device's touches), the rest of the
    // drag goes nowhere or, for input, with the next start, and the next
    // gesture works on a new process; nothing is left down.
    void ubit_posredi_zhesta_data()
    {
        QTest::addColumn<QString>("vid");
        QTest::newRow("uinput") << "android14";
        QTest::newRow("input") << "android10";
    }
    void ubit_posredi_zhesta()
    {
        QFETCH(QString, vid);
        stend(vid);
        if (QTest::currentTestFailed())
            return;
        Stend &s = *stend_;
        TelefonVvoda &t = *s.telefon_;
        const bool uinput = vid == "android14";
        t.ochistit();
        const std::string komanda = uinput ? "uinput -" : "sh";
        auto processy = [&] {
            std::vector<pid_t> p;
            for (const auto &v : s.adb_.vyzovy())
                if (v.argumenty.size() == 5 && v.argumenty[2] == "shell" && v.argumenty[4] == komanda)
                    p.push_back(v.pid);
            return p;
        };
        QCOMPARE(processy().size(), size_t(1));

        s.vypolnit("press 108 240; move 150 300");
        if (uinput)
            QTRY_COMPARE_WITH_TIMEOUT(t.sobytiya(), (QStringList{"vniz 540 1200", "hod 750 1500"}), 30000);
        const pid_t ubityy = processy().front();
        QCOMPARE(::kill(ubityy, SIGKILL), 0);
        // Gone, its descriptors closed, before anything else happens.
        QTRY_VERIFY_WITH_TIMEOUT(zavershilsya(ubityy), 30000);

        if (uinput)
            QTRY_COMPARE_WITH_TIMEOUT(t.sobytiya(true).filter("konec").size(), qsizetype(1), 30000);
        s.vypolnit("move 160 310; release 160 310; tap 108 240");

        if (uinput) {
            QTRY_COMPARE_WITH_TIMEOUT(t.seansy().size(), size_t(2), 30000);
            const long long pervyy = t.seansy()[0], vtoroy = t.seansy()[1];
            QCOMPARE(t.sobytiya(true, pervyy),
                     (QStringList{"vniz 540 1200", "hod 750 1500", "ne_podnyat 750 1500", "konec"}));
            QTRY_COMPARE_WITH_TIMEOUT(t.sobytiya(true, vtoroy),
                                      (QStringList{"register", "vniz 540 1200", "vverh 540 1200"}), 30000);
        } else {
            QTRY_COMPARE_WITH_TIMEOUT(t.sobytiya(), (QStringList{"swipe 540 1200 800 1550", "tap 540 1200"}), 30000);
        }
        QCOMPARE(processy().size(), size_t(2));
        for (const QString &z : t.sobytiya())
            QVERIFY2(!z.startsWith("oshibka"), qPrintable(z));
        t.ochistit(); // the contact the kill took is not a fault of the program
    }

    // The picture turned (a new size): the rotation is read again before the
    // next touch maps.
    void povorot()
    {
        stend("android14");
        if (QTest::currentTestFailed())
            return;
        Stend &s = *stend_;
        TelefonVvoda &t = *s.telefon_;
        Profil p = vidy().at("android14").profil;
        p.povorot = 1;
        t.profil(p);
        t.ochistit();
        s.ekran.setSize(QSizeF(480, 300));
        s.ekran.setShirina(240);
        s.ekran.setVysota(108);
        // A picture pixel (100, 50) is (500, 250) of the turned display.
        QTest::mouseClick(&s.okno, Qt::LeftButton, {}, (QPointF(100, 42 + 50) + Stend::SDVIG).toPoint());
        QTRY_COMPARE_WITH_TIMEOUT(t.sobytiya(), (QStringList{"vniz 500 250", "vverh 500 250"}), 30000);
        p.povorot = 0;
        t.profil(p);
        s.ekran.setSize(QSizeF(300, 480));
        s.ekran.setShirina(108);
        s.ekran.setVysota(240);
        t.ochistit();
        s.vypolnit("tap 108 240");
        QTRY_COMPARE_WITH_TIMEOUT(t.sobytiya(), (QStringList{"vniz 540 1200", "vverh 540 1200"}), 30000);
    }

    // The switch: off ends the channel and the phone gets nothing; on again
    // asks the phone anew and works.
    void vyklyuchatel()
    {
        stend("android14");
        if (QTest::currentTestFailed())
            return;
        Stend &s = *stend_;
        TelefonVvoda &t = *s.telefon_;
        s.ekran.setUpravlenie(false);
        QVERIFY(!s.ekran.upravlyaet());
        QTRY_COMPARE_WITH_TIMEOUT(t.sobytiya(true).filter("konec").size(), qsizetype(t.seansy().size()), 30000);
        t.ochistit();
        s.vypolnit("tap 108 240; right 108 240");
        QTest::qWait(500);
        QCOMPARE(t.sobytiya(true), QStringList());
        s.ekran.setUpravlenie(true);
        QTRY_VERIFY_WITH_TIMEOUT(s.ekran.upravlyaet(), 60000);
        s.vypolnit("tap 108 240");
        QTRY_COMPARE_WITH_TIMEOUT(t.sobytiya(), (QStringList{"vniz 540 1200", "vverh 540 1200"}), 30000);
    }

    // Where control cannot work the picture still runs, control is off and
    // the message line says why; a virtual screen the phone never lists
    // leaves input to do the work.
    void nedostupno_data()
    {
        QTest::addColumn<int>("sluchay");
        QTest::addColumn<QString>("soobshchenie");
        QTest::newRow("the phone refuses input") << 0 << "Управление телефоном недоступно: телефон не принимает ввод";
        QTest::newRow("no tools") << 1 << "Управление телефоном недоступно: на телефоне нет ни uinput, ни input";
        QTest::newRow("the probe fails") << 2 << "Управление телефоном недоступно: podstavnoy adb: no rule for";
        QTest::newRow("uinput never listed") << 3 << "";
    }
    void nedostupno()
    {
        QFETCH(int, sluchay);
        QFETCH(QString, soobshchenie);
        zakonchit();
        Vid v = vidy().at(sluchay == 3 ? "android14" : "android10");
        v.profil.otkaz_input = sluchay == 0;
        v.profil.input = sluchay != 1;
        v.profil.uinput_ne_poyavlyaetsya = sluchay == 3;
        Stend s(v, sluchay != 2);
        QVERIFY(QTest::qWaitForWindowExposed(&s.okno));
        QVERIFY(s.nachat());
        if (sluchay == 0) {
            QTRY_VERIFY_WITH_TIMEOUT(s.ekran.upravlyaet(), 60000);
            s.vypolnit("tap 108 240");
        }
        if (sluchay == 3) {
            QTRY_VERIFY_WITH_TIMEOUT(s.ekran.upravlyaet(), 60000);
            s.vypolnit("tap 108 240");
            QTRY_COMPARE_WITH_TIMEOUT(s.telefon_->sobytiya(), QStringList{"tap 540 1200"}, 30000);
            return;
        }
        QTRY_VERIFY_WITH_TIMEOUT(
            std::any_of(s.pokazano.begin(), s.pokazano.end(), [&](const QString &m) { return m.startsWith(soobshchenie); }),
            60000);
        QVERIFY(!s.ekran.upravlyaet());
        QVERIFY(s.ekran.idyot());
        // The picture's clicks go nowhere now.
        const int bylo = s.telefon_ ? int(s.telefon_->zhurnal().size()) : 0;
        s.vypolnit("tap 108 240");
        QTest::qWait(300);
        QCOMPARE(s.telefon_ ? int(s.telefon_->zhurnal().size()) : 0, bylo);
    }
};

QTEST_MAIN(TstUpravlenieEkran)
#include "tst_upravlenie_ekran.moc"
