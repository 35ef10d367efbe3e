// The screen item: the broadcast's life seen from QML's side, painting and
// snapshots.

#include "dekoder.h"
#include "ekran.h"
#include "imena.h"
#include "tekst.h"
#include "kartinka.h"
#include "obshchee_translyacii.h"
#include "peredacha_kadra.h"
#include "vypolnit_adb.h"
#include "zond.h"

#include <QDir>
#include <QFile>
#include <QPainter>
#include <QQuickWindow>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QtTest>

#include <cstring>

#include <thread>

using namespace vorelan;
using namespace vorelan::test;

namespace {

// Control asks the phone once a broadcast runs, on a thread of its own:
// that question is not one of the broadcast's commands.
bool vopros_upravleniya(const std::vector<std::string> &v)
{
    return v == std::vector<std::string>{"shell", komanda_zonda()};
}

int shell_vyzovov(const PodstavnoyAdb &adb)
{
    int n = 0;
    for (const auto &v : adb.zhurnal())
        n += v[0] == "shell" && !vopros_upravleniya(v);
    return n;
}

bool blizko(QColor a, QColor b)
{
    return std::abs(a.red() - b.red()) <= 16 && std::abs(a.green() - b.green()) <= 16 &&
           std::abs(a.blue() - b.blue()) <= 16;
}

// A 4 by 2 picture: left half red, right half blue.
Kadr kadr_4x2()
{
    Kadr k;
    k.shirina = 4;
    k.vysota = 2;
    k.bufer.reset(static_cast<std::uint8_t *>(std::calloc(k.bayt(), 1)));
    for (int y = 0; y < 2; ++y)
        for (int x = 0; x < 4; ++x) {
            const QRgb t = x < 2 ? qRgb(255, 0, 0) : qRgb(0, 0, 255);
            std::memcpy(k.bufer.get() + (y * 4 + x) * BAYT_NA_TOCHKU, &t, sizeof t);
        }
    return k;
}

// Pictures of the user at `dom` go to ~/Bilder.
void papka_kartinok(const QTemporaryDir &dom)
{
    QDir(dom.filePath("konfig")).removeRecursively();
    QVERIFY(QDir().mkpath(dom.filePath("konfig")));
    QFile ud(dom.filePath("konfig/user-dirs.dirs"));
    QVERIFY(ud.open(QIODevice::WriteOnly));
    ud.write("XDG_PICTURES_DIR=\"$HOME/Bilder\"\n");
    ud.close();
}

// Counts the scene graph's paints of the picture.
class SchyotnyyEkran : public Ekran {
public:
    int risovaniy = 0;
    void paint(QPainter *painter) override
    {
        ++risovaniy;
        Ekran::paint(painter);
    }
};

} // namespace

class TstEkran : public QObject {
    Q_OBJECT

    QTemporaryDir dom_;

private Q_SLOTS:
    void imena_i_chasy_data()
    {
        QTest::addColumn<int>("sekundy");
        QTest::addColumn<QString>("chasy");
        QTest::newRow("start") << 0 << "0:00";
        QTest::newRow("seconds pad") << 7 << "0:07";
        QTest::newRow("last of a minute") << 59 << "0:59";
        QTest::newRow("a minute") << 60 << "1:00";
        QTest::newRow("ten minutes") << 605 << "10:05";
        QTest::newRow("last before an hour") << 3599 << "59:59";
        QTest::newRow("an hour") << 3600 << "1:00:00";
        QTest::newRow("hours pad minutes") << 3661 << "1:01:01";
        QTest::newRow("ten hours") << 36000 << "10:00:00";
        QTest::newRow("clock stepped back") << -3 << "0:00";
    }
    void imena_i_chasy()
    {
        QFETCH(int, sekundy);
        QFETCH(QString, chasy);
        QCOMPARE(QString::fromStdString(vremya_tekstom(sekundy)), chasy);

        std::tm t{};
        t.tm_year = 2026 - 1900;
        t.tm_mon = 0;
        t.tm_mday = 2;
        t.tm_hour = 3;
        t.tm_min = 4;
        t.tm_sec = 5;
        QCOMPARE(QString::fromStdString(imya_snimka(t)), QString("Снимок 2026-01-02 03-04-05"));
        QCOMPARE(QString::fromStdString(imya_zapisi(t)), QString("Запись 2026-01-02 03-04-05"));
    }

    void initTestCase()
    {
        QVERIFY(vorelan::test::rabotat_s_faylom_servera(dom_.path().toStdString()));
        qputenv("HOME", dom_.path().toUtf8());
        qputenv("XDG_CONFIG_HOME", dom_.filePath("konfig").toUtf8());
    }

    // Its QML face is checked with the other types' in tst_obekty.
    void po_umolchaniyu()
    {
        QCOMPARE(Ekran::staticMetaObject.superClass(), &ElementKartinki::staticMetaObject);
        Ekran e;
        QCOMPARE(e.razmer(), 1920);
        QCOMPARE(e.bitreyt(), 8);
    }

    // A restart stops the running broadcast and starts it again with the bit
    // rate chosen meanwhile; with no broadcast running it does nothing.
    void perezapusk()
    {
        PodstavnoyAdb adb;
        pravila_translyacii(adb, {"--razmer", "64x48"});
        Ekran e;
        e.perezapustit();
        QVERIFY(!e.zanyat() && !e.est_translyaciya());
        QCOMPARE(shell_vyzovov(adb), 0);

        e.nachat();
        QTRY_VERIFY_WITH_TIMEOUT(e.idyot(), 30000);
        e.setBitreyt(16);
        e.perezapustit();
        QVERIFY(!e.idyot());
        QVERIFY(e.zanyat());
        QTRY_VERIFY_WITH_TIMEOUT(e.idyot(), 30000);
        QCOMPARE(e.oshibka(), QString());
        QStringList bitreyty;
        for (const auto &v : adb.zhurnal())
            if (v[0] == "shell" && !vopros_upravleniya(v))
                bitreyty << QString::fromStdString(v[1]).section("video_bit_rate=", 1).section(' ', 0, 0);
        QCOMPARE(bitreyty, (QStringList{"8000000", "16000000"}));

        // A plain stop after it ends the broadcast for good.
        e.ostanovit();
        QTRY_VERIFY_WITH_TIMEOUT(!e.zanyat(), 30000);
        QVERIFY(!e.idyot());
        QCOMPARE(shell_vyzovov(adb), 2);
    }

    void nachat_otklonen_do_konca()
    {
        PodstavnoyAdb adb;
        pravila_translyacii(adb, {"--razmer", "64x48", "--kadrov", "3"});
        Ekran e;
        QSignalSpy idyot(&e, &Ekran::idyotChanged);
        e.nachat();
        QVERIFY(e.zanyat());
        QVERIFY(!e.idyot());
        e.nachat(); // starting: ignored
        QTRY_VERIFY_WITH_TIMEOUT(e.idyot(), 30000);
        QVERIFY(!e.zanyat());
        QCOMPARE(e.shirina(), 64);
        QCOMPARE(e.vysota(), 48);
        QTRY_VERIFY_WITH_TIMEOUT(e.kartinka().has_value(), 10000);
        e.nachat(); // running: ignored

        e.ostanovit();
        QVERIFY(e.zanyat());
        QVERIFY(!e.idyot());
        e.nachat(); // stopping, end closure not yet run: ignored
        QVERIFY(e.est_translyaciya());
        QTRY_VERIFY_WITH_TIMEOUT(!e.zanyat(), 30000);
        QVERIFY(!e.est_translyaciya());
        QCOMPARE(e.oshibka(), QString());
        QCOMPARE(shell_vyzovov(adb), 1);
        QCOMPARE(idyot.count(), 2);

        // kept after the end
        QCOMPARE(e.shirina(), 64);
        QVERIFY(e.kartinka().has_value());
        QCOMPARE(e.kartinka()->size(), QSize(64, 48));

        e.nachat();
        QTRY_VERIFY_WITH_TIMEOUT(e.idyot(), 30000);
        QCOMPARE(shell_vyzovov(adb), 2);
        e.ostanovit();
        QTRY_VERIFY_WITH_TIMEOUT(!e.zanyat(), 30000);
        QCOMPARE(e.oshibka(), QString());
    }

    // Every command of a broadcast, the server's long-lived shell and
    // control's question to the phone included, goes to the phone Telefon
    // chose. The question may come before or after the stop.
    void k_vybrannomu_telefonu()
    {
        PodstavnoyAdb adb;
        pravila_translyacii(adb, {"--razmer", "64x48", "--kadrov", "3"});
        vybrat_seriyu("192.168.1.37:5555");
        Ekran e;
        e.nachat();
        QTRY_VERIFY_WITH_TIMEOUT(e.idyot(), 60000);
        e.ostanovit();
        QTRY_VERIFY_WITH_TIMEOUT(!e.zanyat(), 60000);
        vybrat_seriyu({});
        QCOMPARE(e.oshibka(), QString());
        std::vector<std::string> komandy;
        for (const auto &v : adb.vyzovy()) {
            QCOMPARE(v.seriya.value_or("(none)"), std::string("192.168.1.37:5555"));
            if (vopros_upravleniya(v.argumenty))
                continue;
            komandy.push_back(v.argumenty.at(0) + (v.argumenty.at(1) == "--remove" ? " --remove" : ""));
        }
        QCOMPARE(komandy, (std::vector<std::string>{"push", "forward", "shell", "forward --remove"}));
    }

    void telefon_zakryl_potok()
    {
        PodstavnoyAdb adb;
        pravila_translyacii(adb, {"--razmer", "64x48", "--kadrov", "5", "--zakryt-posle", "4"});
        Ekran e;
        QSignalSpy idyot(&e, &Ekran::idyotChanged);
        e.nachat();
        QTRY_VERIFY_WITH_TIMEOUT(idyot.count() == 2, 30000);
        QTRY_VERIFY_WITH_TIMEOUT(!e.zanyat(), 30000);
        QVERIFY(!e.idyot());
        QCOMPARE(e.oshibka(),
                 QString("поток оборвался: соединение закрылось раньше, чем пришли все данные"));
        QVERIFY(e.kartinka().has_value());
    }

    void sboy_do_nachala()
    {
        PodstavnoyAdb adb;
        pravila_translyacii(adb, {"--kodek-video", "1"});
        Ekran e;
        QSignalSpy idyot(&e, &Ekran::idyotChanged);
        e.nachat();
        QTRY_VERIFY_WITH_TIMEOUT(!e.zanyat(), 30000);
        QCOMPARE(idyot.count(), 0);
        QCOMPARE(e.oshibka(), QString("телефон не смог настроить кодировщик видео"));
        // a new start clears the old error
        adb.sbrosit();
        e.nachat();
        QCOMPARE(e.oshibka(), QString());
        QTRY_VERIFY_WITH_TIMEOUT(!e.zanyat(), 30000);
    }

    void ostanovit_bez_translyacii()
    {
        Ekran e;
        QSignalSpy idyot(&e, &Ekran::idyotChanged), zanyat(&e, &Ekran::zanyatChanged);
        e.ostanovit();
        QCOMPARE(idyot.count(), 0);
        QCOMPARE(zanyat.count(), 0);
    }

    void risovanie()
    {
        Ekran e;
        QImage holst(40, 20, QImage::Format_RGB32);
        holst.fill(Qt::green);
        {
            QPainter p(&holst);
            e.paint(&p); // no picture yet
        }
        QCOMPARE(holst.pixelColor(5, 5), QColor(Qt::green));
        e.ustanovit_kadr(kadr_4x2());
        {
            QPainter p(&holst);
            e.paint(&p); // zero-sized item
        }
        QCOMPARE(holst.pixelColor(5, 5), QColor(Qt::green));
        e.setSize(QSizeF(40, 20));
        {
            QPainter p(&holst);
            e.paint(&p);
        }
        QVERIFY(blizko(holst.pixelColor(5, 5), Qt::red));
        QVERIFY(blizko(holst.pixelColor(35, 15), Qt::blue));
        e.setSize(QSizeF(20, 20)); // stretched, not cropped
        holst.fill(Qt::green);
        {
            QPainter p(&holst);
            e.paint(&p);
        }
        QVERIFY(blizko(holst.pixelColor(15, 10), Qt::blue));
        QCOMPARE(holst.pixelColor(30, 10), QColor(Qt::green));
    }

    // In a shown window each new frame is painted exactly once, and nothing
    // else repaints the picture. A hidden item paints nothing and draws no
    // frame of the window; shown again, it paints the newest frame once.
    void odin_kadr_odno_risovanie()
    {
        QQuickWindow okno;
        okno.resize(120, 100);
        SchyotnyyEkran e;
        e.setParentItem(okno.contentItem());
        e.setSize(QSizeF(40, 80));
        int kadrov = 0;
        connect(&okno, &QQuickWindow::frameSwapped, &okno, [&] { ++kadrov; });
        okno.show();
        QVERIFY(QTest::qWaitForWindowExposed(&okno));
        QTRY_VERIFY(kadrov > 0);
        QTest::qWait(200);

        for (int i = 1; i <= 3; ++i) {
            const int bylo = e.risovaniy;
            kadrov = 0;
            e.ustanovit_kadr(kadr_4x2());
            QTRY_VERIFY(kadrov > 0);
            QTest::qWait(300);
            QCOMPARE(e.risovaniy, bylo + 1);
        }
        const QImage vid = okno.grabWindow();
        QVERIFY(blizko(vid.pixelColor(10, 40), Qt::red));
        QVERIFY(blizko(vid.pixelColor(30, 40), Qt::blue));

        // Something else in the window changes: a frame without a paint.
        int bylo = e.risovaniy;
        kadrov = 0;
        okno.setColor(Qt::darkGreen);
        QTRY_VERIFY(kadrov > 0);
        QTest::qWait(300);
        QCOMPARE(e.risovaniy, bylo);

        e.setVisible(false);
        QTest::qWait(300);
        kadrov = 0;
        bylo = e.risovaniy;
        e.ustanovit_kadr(kadr_4x2());
        e.ustanovit_kadr(kadr_4x2());
        QTest::qWait(500);
        QCOMPARE(kadrov, 0);
        QCOMPARE(e.risovaniy, bylo);
        e.setVisible(true);
        QTRY_VERIFY(kadrov > 0);
        QTest::qWait(300);
        QCOMPARE(e.risovaniy, bylo + 1);
    }

    // The GUI thread is held up while the video thread converts frames: one
    // frame waits, each newer one replaces it, and when the GUI thread runs
    // again it installs the newest once. The frames that waited are freed
    // as they are replaced, not queued.
    void kadry_zhdut_po_odnomu()
    {
        QObject poluchatel;
        DerzhatelPotoka derzhatel(&poluchatel);
        int ustanovok = 0;
        int posledniy = 0;
        auto peredacha = PeredachaKadrov::sozdat(derzhatel.potok(), [&](QObject &o, Kadr &&k) {
            QCOMPARE(&o, &poluchatel);
            ++ustanovok;
            posledniy = k.shirina;
        });
        auto kadr = [](int nomer) {
            Kadr k = kadr_4x2();
            k.shirina = nomer; // the frame's number, for the check only
            return k;
        };
        std::thread video([&] {
            for (int i = 1; i <= 50; ++i)
                peredacha->peredat(kadr(i));
        });
        video.join();
        QCOMPARE(ustanovok, 0);
        QCoreApplication::processEvents();
        QCOMPARE(ustanovok, 1);
        QCOMPARE(posledniy, 50);
        QCOMPARE(peredacha->zameneno(), std::uint64_t(49));

        // Nothing waits now: the next frame goes through on its own.
        peredacha->peredat(kadr(51));
        QCoreApplication::processEvents();
        QCOMPARE(ustanovok, 2);
        QCOMPARE(posledniy, 51);
        QCOMPARE(peredacha->zameneno(), std::uint64_t(49));
    }

    void kartinka_bez_kopirovaniya()
    {
        Kadr k = kadr_4x2();
        const std::uint8_t *bufer = k.bufer.get();
        const QImage img = v_kartinku(std::move(k));
        QVERIFY(!k.bufer);
        QCOMPARE(img.constBits(), bufer);
        QCOMPARE(img.bytesPerLine(), 16);
        QCOMPARE(img.format(), QImage::Format_RGB32);
        QCOMPARE(img.pixelColor(1, 1), QColor(Qt::red));
        QCOMPARE(img.pixelColor(2, 0), QColor(Qt::blue));
    }

    void snimok()
    {
        papka_kartinok(dom_);
        if (QTest::currentTestFailed())
            return;

        Ekran e;
        e.snimok("Снимок 1");
        QCOMPARE(e.soobshchenie(), QString("Снимок не сделан: трансляция не идёт"));

        PodstavnoyAdb adb;
        pravila_translyacii(adb, {"--razmer", "202x120", "--kadrov", "2"});
        e.nachat();
        QTRY_VERIFY_WITH_TIMEOUT(e.kartinka().has_value(), 30000);
        e.ostanovit();
        QTRY_VERIFY_WITH_TIMEOUT(!e.zanyat(), 30000);

        // after the end the last picture is still saved
        e.snimok("Снимок 2026-12-12 10-00-00");
        QTRY_COMPARE_WITH_TIMEOUT(e.soobshchenie(), QString("Снимок сохранён в ~/Bilder/vorelan"), 30000);
        QImage sohranen(dom_.filePath("Bilder/vorelan/Снимок 2026-12-12 10-00-00.png"));
        QVERIFY(!sohranen.isNull());
        QCOMPARE(sohranen.size(), QSize(202, 120));
        const QImage &k = *e.kartinka();
        for (int y = 0; y < 120; y += 7)
            for (int x = 0; x < 202; x += 5)
                QCOMPARE(sohranen.pixelColor(x, y), k.pixelColor(x, y));
        QVERIFY(blizko(sohranen.pixelColor(50, 30), Qt::red));
        QVERIFY(blizko(sohranen.pixelColor(150, 90), Qt::white));

        // Without a name, the file is named for the time it was taken.
        const QDateTime do_snimka = QDateTime::currentDateTime().addSecs(-1);
        e.snimok();
        QTRY_COMPARE_WITH_TIMEOUT(e.soobshchenie(), QString("Снимок сохранён в ~/Bilder/vorelan"), 30000);
        const QStringList novye = QDir(dom_.filePath("Bilder/vorelan"))
                                      .entryList({"*.png"}, QDir::Files)
                                      .filter(QRegularExpression("^Снимок (?!2026-12-12 10-00-00)"));
        QCOMPARE(novye.size(), 1);
        const QDateTime kogda = QDateTime::fromString(novye[0].mid(7, 19), "yyyy-MM-dd hh-mm-ss");
        QVERIFY2(kogda >= do_snimka.addMSecs(-do_snimka.time().msec()) && kogda <= QDateTime::currentDateTime(),
                 qPrintable(novye[0]));

        e.snimok("a/b");
        QTRY_COMPARE_WITH_TIMEOUT(e.soobshchenie(), QString("Снимок не сохранён в ~/Bilder/vorelan/a/b.png"), 30000);

        QVERIFY(QDir(dom_.filePath("Bilder")).removeRecursively());
        QFile meshaet(dom_.filePath("Bilder"));
        QVERIFY(meshaet.open(QIODevice::WriteOnly));
        meshaet.close();
        e.snimok("x");
        QTRY_COMPARE_WITH_TIMEOUT(e.soobshchenie(), QString("Снимок не сохранён: Это не папка (20)"), 30000);
        QFile::remove(dom_.filePath("Bilder"));
    }

    // The size a picture is converted to so that the software renderer
    // paints it as it is: the item's, rounded as the renderer rounds it.
    void razmer_na_ekrane_data()
    {
        QTest::addColumn<double>("shirina");
        QTest::addColumn<double>("vysota");
        QTest::addColumn<double>("plotnost");
        QTest::addColumn<int>("w");
        QTest::addColumn<int>("h");
        QTest::newRow("whole") << 400.0 << 890.0 << 1.0 << 400 << 890;
        QTest::newRow("halves round up") << 433.5 << 962.4 << 1.0 << 434 << 962;
        QTest::newRow("ratio after rounding") << 100.4 << 200.6 << 1.5 << 150 << 302;
        QTest::newRow("ratio 2") << 81.0 << 180.0 << 2.0 << 162 << 360;
        QTest::newRow("rounds to nothing") << 0.4 << 100.0 << 1.0 << 0 << 0;
        QTest::newRow("empty") << 0.0 << 0.0 << 1.0 << 0 << 0;
        QTest::newRow("negative") << -20.0 << 100.0 << 1.0 << 0 << 0;
        QTest::newRow("not a number") << qQNaN() << 100.0 << 1.0 << 0 << 0;
        QTest::newRow("infinite") << qInf() << 100.0 << 1.0 << 0 << 0;
        QTest::newRow("beyond any picture") << 1e12 << 5000.0 << 2.0 << NAIBOLSHAYA_STORONA << NAIBOLSHAYA_STORONA;
    }
    void razmer_na_ekrane()
    {
        QFETCH(double, shirina);
        QFETCH(double, vysota);
        QFETCH(double, plotnost);
        QFETCH(int, w);
        QFETCH(int, h);
        const RazmerKadra r = vorelan::razmer_na_ekrane(shirina, vysota, plotnost);
        QCOMPARE(r.shirina, w);
        QCOMPARE(r.vysota, h);
    }

    // Where Qt's software renderer draws the window, the frames come at
    // the size the item is painted at (an odd width one pixel narrower,
    // stretched by the painter) and are painted pixel for pixel; a resized
    // item gets frames of its new size; a snapshot still has the phone's
    // whole picture.
    void programmnaya_otrisovka()
    {
        papka_kartinok(dom_);
        if (QTest::currentTestFailed())
            return;
        const QSGRendererInterface::GraphicsApi bylo = QQuickWindow::graphicsApi();
        QQuickWindow::setGraphicsApi(QSGRendererInterface::Software);
        struct Vernut {
            QSGRendererInterface::GraphicsApi api;
            ~Vernut() { QQuickWindow::setGraphicsApi(api); }
        } vernut{bylo};
        PodstavnoyAdb adb;
        pravila_translyacii(adb, {"--razmer", "202x120", "--kadrov", "10", "--fps", "30", "--povtoryat"});
        QQuickWindow okno;
        okno.resize(200, 150);
        Ekran e;
        e.setParentItem(okno.contentItem());
        e.setPosition(QPointF(10, 20));
        e.setSize(QSizeF(101.4, 60.6));
        okno.show();
        QVERIFY(QTest::qWaitForWindowExposed(&okno));
        QCOMPARE(okno.rendererInterface()->graphicsApi(), QSGRendererInterface::Software);
        QCOMPARE(e.razmer_pokaza(), (RazmerKadra{101, 61}));

        e.nachat();
        QTRY_VERIFY_WITH_TIMEOUT(e.kartinka() && e.kartinka()->size() == QSize(100, 61), 30000);
        QTRY_VERIFY(blizko(okno.grabWindow().pixelColor(10 + 100, 20 + 15), Qt::green));
        e.setSize(QSizeF(60, 36));
        QCOMPARE(e.razmer_pokaza(), (RazmerKadra{60, 36}));
        QTRY_VERIFY_WITH_TIMEOUT(e.kartinka()->size() == QSize(60, 36), 30000);
        e.snimok("Весь кадр");
        QTRY_COMPARE_WITH_TIMEOUT(e.soobshchenie(), QString("Снимок сохранён в ~/Bilder/vorelan"), 30000);
        e.ostanovit();
        QTRY_VERIFY_WITH_TIMEOUT(!e.zanyat(), 30000);

        const QImage vid = okno.grabWindow().convertToFormat(QImage::Format_RGB32);
        QCOMPARE(vid.copy(10, 20, 60, 36), e.kartinka()->convertToFormat(QImage::Format_RGB32));
        QVERIFY(blizko(vid.pixelColor(10 + 15, 20 + 9), Qt::red));
        QVERIFY(blizko(vid.pixelColor(10 + 45, 20 + 27), Qt::white));

        QImage snimok(dom_.filePath("Bilder/vorelan/Весь кадр.png"));
        QCOMPARE(snimok.size(), QSize(202, 120));
        QVERIFY(blizko(snimok.pixelColor(50, 30), Qt::red));
        QVERIFY(blizko(snimok.pixelColor(150, 30), Qt::green));
        QVERIFY(blizko(snimok.pixelColor(50, 90), Qt::blue));
        QVERIFY(blizko(snimok.pixelColor(150, 90), Qt::white));
        QVERIFY(QDir(dom_.filePath("Bilder")).removeRecursively());
    }

    void zapis_prervana()
    {
        Ekran e;
        e.setZapisyvaet(true);
        e.zapis_prervana("запись в файл не удалась");
        QVERIFY(!e.zapisyvaet());
        QCOMPARE(e.soobshchenie(), QString("Запись прервана: запись в файл не удалась"));
    }
};

QTEST_MAIN(TstEkran)
#include "tst_ekran.moc"
