// Thumbnails of the shown folder's images: the rules (which files, the cache
// name and folder, what the full cache drops, the decoded size, the order of
// fetching) as tables, and the Faily object against the scripted adb with a
// real PNG: fetched once, then from the cache, stopped on leaving the
// folder, paused for the user's own operation, never for a 30 MB image.

#include "exif.h"
#include "faily.h"
#include "foto.h"
#include "miniatyury.h"
#include "podstavnoy_adb.h"
#include "spisok.h"

#include <QBuffer>
#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QImage>
#include <QTemporaryDir>
#include <QTest>

#include <algorithm>
#include <optional>
#include <set>
#include <tuple>

using namespace vorelan;
using namespace vorelan::test;

Q_DECLARE_METATYPE(std::optional<std::uint64_t>)

namespace {

void dozhdatsya(Faily &f) { QTRY_VERIFY_WITH_TIMEOUT(!f.zanyat(), 30000); }

std::string stroka_ls(std::uint64_t razmer, const std::string &imya)
{
    return "-rw-rw---- 1 u0_a1 media_rw " + std::to_string(razmer) + " 2024-05-01 10:20 " + imya + "\n";
}

// The pulls the scripted adb saw, by phone path.
QStringList vytyanutye(const PodstavnoyAdb &adb)
{
    QStringList puti;
    for (const auto &a : adb.zhurnal())
        if (!a.empty() && a[0] == "pull")
            puti << QString::fromStdString(a.size() > 1 ? a[1] : "");
    return puti;
}

// The thumbnail URL of the row showing `imya` ("" for none).
QString miniatyura(Faily &f, const QString &imya)
{
    for (int i = 0; i < f.zapisi()->kolichestvo(); ++i)
        if (f.zapisi()->stroka(i)->imya == imya)
            return f.zapisi()->miniatyura(i);
    return {};
}

// The shown names whose rows have a thumbnail.
QStringList s_miniatyuroy(Faily &f)
{
    QStringList imena;
    for (int i = 0; i < f.zapisi()->kolichestvo(); ++i)
        if (!f.zapisi()->miniatyura(i).isEmpty())
            imena << f.zapisi()->stroka(i)->imya;
    return imena;
}

QStringList soderzhimoe(const QString &papka)
{
    return QDir(papka).entryList(QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot);
}

// A cache of its own, XDG_CACHE_HOME pointing at it while the test lives.
struct SvoyKesh {
    QTemporaryDir dir;
    QByteArray staryy = qgetenv("XDG_CACHE_HOME");
    bool byl = qEnvironmentVariableIsSet("XDG_CACHE_HOME");
    SvoyKesh() { qputenv("XDG_CACHE_HOME", dir.path().toUtf8()); }
    ~SvoyKesh()
    {
        if (byl)
            qputenv("XDG_CACHE_HOME", staryy);
        else
            qunsetenv("XDG_CACHE_HOME");
    }
    QString papka() const { return dir.path() + "/vorelan/miniatyury"; }
};

OcheredMiniatyur::Zadanie zadanie(int stroka) { return {stroka, "f" + std::to_string(stroka) + ".jpg", 1, "d"}; }

} // namespace

class TstMiniatyury : public QObject {
    Q_OBJECT

    QTemporaryDir dir_;
    QString png_;          // a 300 x 200 picture
    std::uint64_t bayty_ = 0;

private Q_SLOTS:
    void initTestCase()
    {
        QVERIFY(dir_.isValid());
        QImage kartinka(300, 200, QImage::Format_RGB32);
        for (int y = 0; y < 200; ++y)
            for (int x = 0; x < 300; ++x)
                kartinka.setPixel(x, y, qRgb(x % 256, y, 128));
        png_ = dir_.path() + "/kartinka.png";
        QVERIFY(kartinka.save(png_, "PNG"));
        bayty_ = std::uint64_t(QFileInfo(png_).size());
    }

    void nuzhna_data()
    {
        QTest::addColumn<QString>("imya");
        QTest::addColumn<std::optional<std::uint64_t>>("bayty");
        QTest::addColumn<QString>("formaty");
        QTest::addColumn<bool>("nuzhna");
        using B = std::optional<std::uint64_t>;
        const QString obychnye = "jpeg png gif";
        QTest::newRow("jpg") << "a.jpg" << B(1000) << obychnye << true;
        QTest::newRow("JPEG in capitals") << "A.JPEG" << B(1000) << obychnye << true;
        QTest::newRow("png") << "b.png" << B(1) << obychnye << true;
        QTest::newRow("gif") << "c.gif" << B(5) << obychnye << true;
        QTest::newRow("exactly 20 MB") << "d.jpg" << B(20u << 20) << obychnye << true;
        // A JPEG's head holds its thumbnail: no size is too large.
        QTest::newRow("JPEG of 30 MB") << "e.jpg" << B(30u << 20) << obychnye << true;
        QTest::newRow("PNG, a byte over 20 MB") << "d.png" << B((20u << 20) + 1) << obychnye << false;
        QTest::newRow("size unknown") << "f.jpg" << B() << obychnye << false;
        QTest::newRow("empty file") << "g.jpg" << B(0) << obychnye << false;
        QTest::newRow("webp without its reader") << "h.webp" << B(10) << obychnye << false;
        QTest::newRow("webp with its reader") << "h.webp" << B(10) << "webp" << true;
        QTest::newRow("heic without its reader") << "i.heic" << B(10) << obychnye << false;
        QTest::newRow("heic with its reader") << "i.HEIC" << B(10) << "heic" << true;
        QTest::newRow("not an image") << "j.txt" << B(10) << obychnye << false;
        QTest::newRow("a format read but not thumbnailed") << "k.ico" << B(10) << "ico" << false;
        QTest::newRow("hidden file without ending") << ".png" << B(10) << obychnye << false;
        QTest::newRow("no ending") << "png" << B(10) << obychnye << false;
        QTest::newRow("ending alone after a dot") << "l." << B(10) << obychnye << false;
    }
    void nuzhna()
    {
        QFETCH(QString, imya);
        QFETCH(std::optional<std::uint64_t>, bayty);
        QFETCH(QString, formaty);
        QFETCH(bool, nuzhna);
        std::set<std::string> f;
        for (const QString &s : formaty.split(' '))
            f.insert(s.toStdString());
        QCOMPARE(nuzhna_miniatyura(imya.toStdString(), bayty, f), nuzhna);
    }

    // The thumbnail embedded in a camera's JPEG is found in the head alone,
    // with the picture's orientation.
    void exif_data()
    {
        QTest::addColumn<QByteArray>("golova");
        QTest::addColumn<bool>("est");
        QTest::addColumn<int>("orientaciya");
        const QImage bolshaya = uznavaemaya_kartinka(400, 300), malaya = uznavaemaya_kartinka(160, 120);
        const QByteArray foto = foto_s_exif(bolshaya, malaya, 6);
        QTest::newRow("turned photo") << foto << true << 6;
        QTest::newRow("head of 64 KiB") << foto_s_exif(bolshaya, malaya, 3).left(65536) << true << 3;
        QTest::newRow("no orientation") << foto_s_exif(bolshaya, malaya, 0) << true << 1;
        QTest::newRow("orientation out of range") << foto_s_exif(bolshaya, malaya, 9) << true << 1;
        QTest::newRow("EXIF without a thumbnail") << foto_s_exif(bolshaya, QImage(), 6) << false << 0;
        QByteArray jpeg;
        QBuffer b(&jpeg);
        b.open(QIODevice::WriteOnly);
        bolshaya.save(&b, "JPEG");
        QTest::newRow("no EXIF") << jpeg << false << 0;
        // The APP1 segment's length is in bytes 4 and 5: cut inside it.
        const int konec_exif = 4 + ((uchar(foto[4]) << 8) | uchar(foto[5]));
        QTest::newRow("head cut inside the thumbnail") << foto.left(konec_exif - 100) << false << 0;
        QTest::newRow("not a JPEG") << QByteArray("\x89PNG\r\n\x1a\n") + foto << false << 0;
        QTest::newRow("empty") << QByteArray() << false << 0;
    }
    void exif()
    {
        QFETCH(QByteArray, golova);
        QFETCH(bool, est);
        QFETCH(int, orientaciya);
        const auto m = miniatyura_iz_exif(std::string_view(golova.constData(), size_t(golova.size())));
        QCOMPARE(m.has_value(), est);
        if (!m)
            return;
        QCOMPARE(m->orientaciya, orientaciya);
        QImage k;
        QVERIFY(k.loadFromData(QByteArray::fromStdString(m->jpeg), "JPEG"));
        QCOMPARE(k.size(), QSize(160, 120));
    }

    // Every EXIF orientation shown upright: the red quarter of the picture
    // lands in the corner the orientation names.
    void povorot_data()
    {
        QTest::addColumn<int>("orientaciya");
        QTest::addColumn<QSize>("razmer");
        QTest::addColumn<QPoint>("krasnyy");
        QTest::newRow("1 as stored") << 1 << QSize(40, 20) << QPoint(0, 0);
        QTest::newRow("2 mirrored") << 2 << QSize(40, 20) << QPoint(39, 0);
        QTest::newRow("3 turned 180") << 3 << QSize(40, 20) << QPoint(39, 19);
        QTest::newRow("4 flipped") << 4 << QSize(40, 20) << QPoint(0, 19);
        QTest::newRow("5 transposed") << 5 << QSize(20, 40) << QPoint(0, 0);
        QTest::newRow("6 turned 90 clockwise") << 6 << QSize(20, 40) << QPoint(19, 0);
        QTest::newRow("7 transversed") << 7 << QSize(20, 40) << QPoint(19, 39);
        QTest::newRow("8 turned 270 clockwise") << 8 << QSize(20, 40) << QPoint(0, 39);
        QTest::newRow("out of range") << 0 << QSize(40, 20) << QPoint(0, 0);
    }
    void povorot()
    {
        QFETCH(int, orientaciya);
        QFETCH(QSize, razmer);
        QFETCH(QPoint, krasnyy);
        const QImage k = povernut_po_exif(uznavaemaya_kartinka(40, 20), orientaciya);
        QCOMPARE(k.size(), razmer);
        QCOMPARE(QColor(k.pixel(krasnyy)), QColor(255, 0, 0));
        // The opposite corner is not red.
        QVERIFY(QColor(k.pixel(razmer.width() - 1 - krasnyy.x(), razmer.height() - 1 - krasnyy.y())) != QColor(255, 0, 0));
    }

    // A folder of 500 camera photos (4 MB each) with 14 rows on screen: the
    // phone is asked only for the heads (64 KiB) of the rows shown and of the
    // screen below; a scroll brings the next rows' heads, and nothing is
    // pulled whole.
    void tolko_vidimye()
    {
        SvoyKesh kesh;
        QTemporaryDir telefon, zhurnaly;
        const QByteArray foto = foto_s_exif(uznavaemaya_kartinka(800, 600), uznavaemaya_kartinka(160, 120), 1);
        for (int i = 0; i < 500; ++i) {
            QFile f(telefon.path() + QString::asprintf("/IMG_%03d.jpg", i));
            QVERIFY(f.open(QIODevice::WriteOnly));
            f.write(foto);
            QVERIFY(f.resize(4 << 20)); // the rest sparse: no room taken
        }
        TelefonIzFaylov na_path(zhurnaly.path() + "/telefon.jsonl");
        Faily f;
        f.setPut(telefon.path());
        f.setSeriya("A");
        dozhdatsya(f);
        QCOMPARE(f.zapisi()->kolichestvo(), 500);
        const auto golovy = [&](int ot, int do_) {
            std::set<std::vector<std::string>> s;
            for (int i = ot; i <= do_; ++i)
                s.insert({"shell", "head -c 65536 '" + telefon.path().toStdString() + QString::asprintf("/IMG_%03d.jpg", i).toStdString() + "'"});
            return s;
        };
        const auto sprosheno = [&] {
            auto z = na_path.zhurnal();
            z.erase(z.begin()); // the listing
            return std::set<std::vector<std::string>>(z.begin(), z.end());
        };

        f.vidimye_stroki(0, 13);
        QTRY_VERIFY_WITH_TIMEOUT(s_miniatyuroy(f).size() == 28 && !f.miniatyura_idet(), 60000);
        QTest::qWait(200);
        QCOMPARE(na_path.zhurnal().size(), size_t(29));
        QCOMPARE(sprosheno(), golovy(0, 27));
        const QImage m(QUrl(miniatyura(f, "IMG_000.jpg")).toLocalFile());
        QCOMPARE(m.size(), QSize(64, 48));
        QCOMPARE(QColor(m.pixel(2, 2)).red() > 200 && QColor(m.pixel(2, 2)).green() < 60, true);

        f.vidimye_stroki(300, 313);
        QTRY_VERIFY_WITH_TIMEOUT(s_miniatyuroy(f).size() == 56 && !f.miniatyura_idet(), 60000);
        QTest::qWait(200);
        auto ozhidaemye = golovy(0, 27);
        ozhidaemye.merge(golovy(300, 327));
        QCOMPARE(sprosheno(), ozhidaemye);
        QCOMPARE(na_path.zhurnal().size(), size_t(57));
    }

    // A photo turned by its EXIF orientation gets an upright thumbnail; a
    // JPEG without an embedded thumbnail is pulled whole after its head.
    void exif_na_telefone()
    {
        SvoyKesh kesh;
        QTemporaryDir telefon, zhurnaly;
        const auto zapisat = [&](const QString &imya, const QByteArray &dannye) {
            QFile f(telefon.path() + "/" + imya);
            QVERIFY(f.open(QIODevice::WriteOnly));
            f.write(dannye);
        };
        zapisat("a_povernutoe.jpg", foto_s_exif(uznavaemaya_kartinka(800, 600), uznavaemaya_kartinka(160, 120), 6));
        QByteArray bez;
        QBuffer b(&bez);
        b.open(QIODevice::WriteOnly);
        uznavaemaya_kartinka(300, 200).save(&b, "JPEG");
        zapisat("b_bez_miniatyury.jpg", bez);
        TelefonIzFaylov na_path(zhurnaly.path() + "/telefon.jsonl");
        Faily f;
        f.setPut(telefon.path());
        f.setSeriya("A");
        dozhdatsya(f);
        f.vidimye_stroki(0, 1);
        QTRY_VERIFY_WITH_TIMEOUT(s_miniatyuroy(f).size() == 2 && !f.miniatyura_idet(), 30000);
        const QImage povernutaya(QUrl(miniatyura(f, "a_povernutoe.jpg")).toLocalFile());
        QCOMPARE(povernutaya.size(), QSize(48, 64));
        QCOMPARE(QColor(povernutaya.pixel(45, 2)).red() > 200 && QColor(povernutaya.pixel(45, 2)).green() < 60, true);
        QCOMPARE(QColor(povernutaya.pixel(2, 2)).red() < 60, true);
        const QImage celaya(QUrl(miniatyura(f, "b_bez_miniatyury.jpg")).toLocalFile());
        QCOMPARE(celaya.size(), QSize(64, 43));
        const std::string p = telefon.path().toStdString();
        auto z = na_path.zhurnal();
        z.erase(z.begin()); // the listing
        QCOMPARE(z.size(), size_t(3));
        QCOMPARE(z[0], (std::vector<std::string>{"shell", "head -c 65536 '" + p + "/a_povernutoe.jpg'"}));
        QCOMPARE(z[1], (std::vector<std::string>{"shell", "head -c 65536 '" + p + "/b_bez_miniatyury.jpg'"}));
        QCOMPARE(z[2].at(0), std::string("pull"));
        QCOMPARE(z[2].at(1), p + "/b_bez_miniatyury.jpg");
    }

    // The SHA-256 of "serial\npath\nsize\ndate" (checked with sha256sum), and
    // a change of any one part gives another name.
    void klyuch()
    {
        QCOMPARE(klyuch_miniatyury("A", "/sdcard/DCIM/a.png", 1234, "2024-05-01 10:20"),
                 std::string("60d5a2b55c7a788e4044cc01da72d65426325f30e6019a46190322bb2942fb38.png"));
        const std::set<std::string> klyuchi{
            klyuch_miniatyury("A", "/sdcard/DCIM/a.png", 1234, "2024-05-01 10:20"),
            klyuch_miniatyury("B", "/sdcard/DCIM/a.png", 1234, "2024-05-01 10:20"),
            klyuch_miniatyury("A", "/sdcard/DCIM/b.png", 1234, "2024-05-01 10:20"),
            klyuch_miniatyury("A", "/sdcard/DCIM/a.png", 1235, "2024-05-01 10:20"),
            klyuch_miniatyury("A", "/sdcard/DCIM/a.png", 1234, "2024-05-01 10:21"),
            // The line breaks keep the parts apart.
            klyuch_miniatyury("A\n/sdcard", "/DCIM/a.png", 1234, "2024-05-01 10:20"),
        };
        QCOMPARE(klyuchi.size(), size_t(6));
    }

    void lishnie_data()
    {
        // Files "name:bytes:time"; the names removed, in order.
        QTest::addColumn<QString>("fayly");
        QTest::addColumn<int>("predel");
        QTest::addColumn<QString>("lishnie");
        QTest::newRow("within the bound") << "a:10:1 b:10:2" << 20 << "";
        QTest::newRow("oldest goes first") << "a:10:3 b:10:1 c:10:2" << 25 << "b";
        QTest::newRow("as many as needed") << "a:10:3 b:10:1 c:10:2" << 10 << "b c";
        QTest::newRow("one large old file") << "a:5:3 b:30:1 c:5:2" << 15 << "b";
        QTest::newRow("equal times by name") << "b:10:1 a:10:1 c:10:2" << 15 << "a b";
        QTest::newRow("bound of nothing") << "a:1:1 b:1:2" << 0 << "a b";
        QTest::newRow("empty cache") << "" << 0 << "";
    }
    void lishnie()
    {
        QFETCH(QString, fayly);
        QFETCH(int, predel);
        QFETCH(QString, lishnie);
        std::vector<SvedeniyaFayla> svedeniya;
        for (const QString &f : fayly.split(' ', Qt::SkipEmptyParts)) {
            const QStringList p = f.split(':');
            svedeniya.push_back({p[0].toStdString(), p[1].toULongLong(), p[2].toLongLong()});
        }
        QStringList vyhod;
        for (const auto &imya : lishnie_v_keshe(svedeniya, std::uint64_t(predel)))
            vyhod << q(imya);
        QCOMPARE(vyhod.join(' '), lishnie);
    }

    void razmer_data()
    {
        QTest::addColumn<int>("shirina");
        QTest::addColumn<int>("vysota");
        QTest::addColumn<int>("w");
        QTest::addColumn<int>("h");
        QTest::newRow("wide") << 300 << 200 << 64 << 43;
        QTest::newRow("tall") << 200 << 300 << 43 << 64;
        QTest::newRow("square") << 4000 << 4000 << 64 << 64;
        QTest::newRow("small is not enlarged") << 40 << 30 << 40 << 30;
        QTest::newRow("a thin strip keeps a pixel") << 10000 << 10 << 64 << 1;
        QTest::newRow("a panorama beyond int times the side") << 2000000000 << 1000000000 << 64 << 32;
        QTest::newRow("no size") << 0 << 10 << 0 << 0;
    }
    void razmer()
    {
        QFETCH(int, shirina);
        QFETCH(int, vysota);
        QFETCH(int, w);
        QFETCH(int, h);
        QCOMPARE(razmer_miniatyury(shirina, vysota, 64), std::make_pair(w, h));
    }

    void ochered_data()
    {
        // Rows queued 1 3 5 7 9. Steps: "v<a>-<b>" rows shown, "z" take one,
        // "r" put the last taken back, "n"/"s" the list read anew for
        // another/the same folder with the rows 2 4 6 queued.
        QTest::addColumn<QString>("shagi");
        QTest::addColumn<QString>("vzyatye");
        QTest::addColumn<bool>("pokazano");
        QTest::newRow("nothing shown yet: nothing") << "z z" << "- -" << false;
        QTest::newRow("shown rows, then the screen below") << "v5-7 z z z z" << "5 7 9 -" << true;
        QTest::newRow("rows above the screen wait") << "v5-6 z z z" << "5 7 -" << true;
        QTest::newRow("a scroll changes the order") << "v5-7 z v9-9 z z" << "5 9 -" << true;
        QTest::newRow("a stopped one comes again") << "v3-5 z r z z" << "3 3 5" << true;
        QTest::newRow("another folder forgets the rows") << "v5-7 n z" << "-" << false;
        QTest::newRow("the same folder keeps them") << "v5-7 s z" << "6" << true;
    }
    void ochered()
    {
        QFETCH(QString, shagi);
        QFETCH(QString, vzyatye);
        QFETCH(bool, pokazano);
        OcheredMiniatyur o;
        o.zadat({zadanie(5), zadanie(1), zadanie(9), zadanie(3), zadanie(7)}, true);
        QStringList vyhod;
        std::optional<OcheredMiniatyur::Zadanie> posledneye;
        for (const QString &shag : shagi.split(' ')) {
            if (shag.startsWith('v')) {
                const QStringList p = shag.mid(1).split('-');
                o.vidimye(p[0].toInt(), p[1].toInt());
            } else if (shag == "z") {
                posledneye = o.vzyat();
                vyhod << (posledneye ? QString::number(posledneye->stroka) : "-");
                if (posledneye)
                    QCOMPARE(posledneye->imya, zadanie(posledneye->stroka).imya);
            } else if (shag == "r") {
                o.vernut(*posledneye);
            } else {
                o.zadat({zadanie(6), zadanie(2), zadanie(4)}, shag == "n");
            }
        }
        QCOMPARE(vyhod.join(' '), vzyatye);
        QCOMPARE(o.pokazano(), pokazano);
    }

    // An image gets its thumbnail from one pull once the view has told its
    // rows; a 30 MB PNG and a text file get none. The new thumbnail keeps
    // the cache within 50 MB: of two older files of 30 MB and 25 MB the
    // older goes. A second object finds it in the cache without a transfer.
    void miniatyura_i_kesh()
    {
        SvoyKesh kesh;
        PodstavnoyAdb adb;
        QVERIFY(QDir().mkpath(kesh.papka()));
        const QDateTime seychas = QDateTime::currentDateTime();
        for (const auto &[imya, mb, chasov] : {std::tuple{"staryy.png", 30, 2}, std::tuple{"novyy.png", 25, 1}}) {
            QFile f(kesh.papka() + "/" + imya);
            QVERIFY(f.open(QIODevice::WriteOnly));
            QVERIFY(f.resize(qint64(mb) << 20)); // sparse: no disk space taken
            QVERIFY(f.setFileTime(seychas.addSecs(-3600 * chasov), QFileDevice::FileModificationTime));
        }
        const auto pravila = [&] {
            adb.pravilo({{"argumenty", {"shell", "ls -lA '/sdcard/DCIM'"}},
                         {"vyvod", "total 9\n" + stroka_ls(30u << 20, "bolshoe.png") + stroka_ls(bayty_, "a.png") +
                                       stroka_ls(10, "zametka.txt")}});
            adb.pravilo({{"argumenty", {"pull", "**"}}, {"peredacha", {{"iz", png_.toStdString()}}}});
        };
        pravila();
        QString adres;
        {
            Faily f;
            f.setPut("/sdcard/DCIM");
            f.setSeriya("A");
            dozhdatsya(f);
            QCOMPARE(f.zapisi()->kolichestvo(), 3);
            // Nothing before the view shows the list.
            QVERIFY(!f.miniatyura_idet());
            QVERIFY(vytyanutye(adb).isEmpty());

            f.vidimye_stroki(0, 2);
            QVERIFY(f.miniatyura_idet());
            QTRY_VERIFY_WITH_TIMEOUT(!f.miniatyura_idet(), 30000);
            QCOMPARE(s_miniatyuroy(f), QStringList{"a.png"});
            QCOMPARE(vytyanutye(adb), QStringList{"/sdcard/DCIM/a.png"});
            adres = miniatyura(f, "a.png");
            const QString data = f.zapisi()->stroka(0)->vremya;
            QCOMPARE(QUrl(adres).toLocalFile(),
                     kesh.papka() + "/" + q(klyuch_miniatyury("A", "/sdcard/DCIM/a.png", bayty_, data.toStdString())));
            // The pulled copy is gone, and so is the oldest file.
            QCOMPARE(soderzhimoe(kesh.papka()), (QStringList{QUrl(adres).fileName(), "novyy.png"}));
            const QImage m(QUrl(adres).toLocalFile());
            QCOMPARE(m.size(), QSize(64, 43));
            QCOMPARE(QColor(m.pixel(32, 21)).blue(), 128);
        }

        adb.sbrosit();
        pravila();
        Faily f;
        f.setPut("/sdcard/DCIM");
        f.setSeriya("A");
        dozhdatsya(f);
        f.vidimye_stroki(0, 2);
        QTRY_VERIFY_WITH_TIMEOUT(!f.miniatyura_idet(), 30000);
        QCOMPARE(miniatyura(f, "a.png"), adres);
        QCOMPARE(vytyanutye(adb), QStringList());
        QCOMPARE(adb.zhurnal().size(), size_t(1)); // the listing alone
    }

    // Leaving the folder, or the phone going, ends the running pull at once
    // (it would take a minute) and nothing more is fetched; no temporary
    // file stays.
    void ukhod_iz_papki_data()
    {
        QTest::addColumn<bool>("naverkh");
        QTest::newRow("up to the parent folder") << true;
        QTest::newRow("no phone chosen any more") << false;
    }
    void ukhod_iz_papki()
    {
        QFETCH(bool, naverkh);
        SvoyKesh kesh;
        PodstavnoyAdb adb;
        adb.pravilo({{"argumenty", {"shell", "ls -lA '/sdcard/DCIM'"}},
                     {"vyvod", stroka_ls(bayty_, "a.png") + stroka_ls(bayty_, "b.png") + stroka_ls(bayty_, "c.png")}});
        adb.pravilo({{"argumenty", {"shell", "ls -lA '/sdcard'"}},
                     {"vyvod", "drwxrwx--x 2 u0_a1 media_rw 4096 2024-05-01 10:20 DCIM\n"}});
        adb.pravilo({{"argumenty", {"pull", "**"}}, {"zaderzhka", 60}, {"peredacha", {{"iz", png_.toStdString()}}}});
        Faily f;
        f.setPut("/sdcard/DCIM");
        f.setSeriya("A");
        dozhdatsya(f);
        f.vidimye_stroki(1, 1);
        QTRY_VERIFY_WITH_TIMEOUT(vytyanutye(adb) == QStringList{"/sdcard/DCIM/b.png"}, 30000);
        if (naverkh) {
            f.naverkh();
            dozhdatsya(f);
            QCOMPARE(f.put(), QString("/sdcard"));
        } else {
            f.setSeriya(QString());
        }
        QTRY_VERIFY_WITH_TIMEOUT(!f.miniatyura_idet(), 10000);
        QVERIFY(deti().empty());
        QCOMPARE(vytyanutye(adb), QStringList{"/sdcard/DCIM/b.png"});
        QVERIFY(s_miniatyuroy(f).isEmpty());
        QCOMPARE(soderzhimoe(kesh.papka()), QStringList());
    }

    // The user's own operation stops a running pull at once (it would take
    // a minute): no thumbnail transfer runs beside the slow listing. The
    // image is fetched again once the listing is over.
    void pauza_dlya_operacii()
    {
        SvoyKesh kesh;
        PodstavnoyAdb adb;
        const std::string listing = stroka_ls(bayty_, "a.png");
        adb.pravilo({{"argumenty", {"shell", "ls -lA '/sdcard/DCIM'"}}, {"raz", 1}, {"vyvod", listing}});
        adb.pravilo({{"argumenty", {"shell", "ls -lA '/sdcard/DCIM'"}}, {"zaderzhka", 15}, {"vyvod", listing}});
        adb.pravilo({{"argumenty", {"pull", "**"}},
                     {"raz", 1},
                     {"zaderzhka", 60},
                     {"peredacha", {{"iz", png_.toStdString()}}}});
        adb.pravilo({{"argumenty", {"pull", "**"}}, {"peredacha", {{"iz", png_.toStdString()}}}});
        Faily f;
        f.setPut("/sdcard/DCIM");
        f.setSeriya("A");
        dozhdatsya(f);
        f.vidimye_stroki(0, 0);
        // The call's pid is in its own log, written after the command log.
        std::string pid;
        QTRY_VERIFY_WITH_TIMEOUT(
            [&] {
                for (const auto &v : adb.vyzovy())
                    if (v.argumenty.at(0) == "pull")
                        pid = std::to_string(v.pid);
                return !pid.empty();
            }(),
            30000);
        QCOMPARE(vytyanutye(adb).size(), 1);
        const auto zhiv = [&pid] {
            const auto d = deti();
            return std::find(d.begin(), d.end(), pid) != d.end();
        };
        QVERIFY(zhiv());

        f.obnovit();
        QTRY_VERIFY_WITH_TIMEOUT(!f.miniatyura_idet() && !zhiv(), 10000);
        QVERIFY(f.zanyat()); // the listing is still running
        QCOMPARE(vytyanutye(adb).size(), 1);
        dozhdatsya(f);
        QTRY_VERIFY_WITH_TIMEOUT(!miniatyura(f, "a.png").isEmpty() && !f.miniatyura_idet(), 30000);
        QStringList komandy;
        for (const auto &a : adb.zhurnal())
            komandy << q(a.at(0) + " " + a.at(1));
        QCOMPARE(komandy, (QStringList{"shell ls -lA '/sdcard/DCIM'", "pull /sdcard/DCIM/a.png",
                                       "shell ls -lA '/sdcard/DCIM'", "pull /sdcard/DCIM/a.png"}));
        QCOMPARE(soderzhimoe(kesh.papka()).size(), 1);
    }

private:
    static QString q(const std::string &s) { return QString::fromStdString(s); }
};

QTEST_MAIN(TstMiniatyury)
#include "tst_miniatyury.moc"
