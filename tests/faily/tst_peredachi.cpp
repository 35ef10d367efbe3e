// Downloads and sends with progress, cancel, queues and kept dates: the
// progress rules as tables, the transfers against the scripted adb (slow
// transfers of a given size) and against a phone made of real files.

#include "faily.h"
#include "operacii.h"
#include "peredachi.h"
#include "podstavnoy_adb.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

using namespace vorelan;
using namespace vorelan::test;
using Zhurnal = std::vector<std::vector<std::string>>;

namespace {

constexpr std::uint64_t MiB = 1 << 20;
const std::string U1(1, RAZDELITEL);

QString q(const std::string &s) { return QString::fromStdString(s); }

void dozhdatsya(Faily &f) { QTRY_VERIFY_WITH_TIMEOUT(!f.zanyat(), 60000); }

std::string stroka_ls(const std::string &prava, std::uint64_t razmer, const std::string &imya)
{
    return prava + " 1 u0_a1 media_rw " + std::to_string(razmer) + " 2024-05-01 10:20 " + imya + "\n";
}

// A local file of `razmer` bytes (sparse, so large ones cost nothing).
std::string fayl(const QTemporaryDir &papka, const std::string &imya, std::uint64_t razmer)
{
    const std::string put = papka.path().toStdString() + "/" + imya;
    QDir().mkpath(QFileInfo(q(put)).path());
    const int fd = ::open(put.c_str(), O_CREAT | O_WRONLY | O_TRUNC, 0644);
    if (fd >= 0) {
        [[maybe_unused]] const int r = ::ftruncate(fd, off_t(razmer));
        ::close(fd);
    }
    return put;
}

// Everything in a folder, hidden entries included.
QStringList soderzhimoe(const QString &papka)
{
    return QDir(papka).entryList(QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot);
}

QString papka_telefona() { return QStringLiteral(VORELAN_TESTY_FAILY) + "/telefon"; }

// Progress as QML sees it: every value `progress` takes, in order.
struct Zapis {
    QList<int> progress;
    QStringList hod;
    bool peredacha_byla = false;
    explicit Zapis(Faily &f)
    {
        QObject::connect(&f, &Faily::progressChanged, &f, [this, &f] { progress << f.progress(); });
        QObject::connect(&f, &Faily::hodChanged, &f, [this, &f] {
            if (!f.hod().isEmpty())
                hod << f.hod();
        });
        QObject::connect(&f, &Faily::peredachaChanged, &f, [this, &f] { peredacha_byla |= f.peredacha(); });
    }
    // Values before the reset to 0 at the end never go down.
    bool rastet() const
    {
        for (qsizetype i = 1; i + 1 < progress.size(); ++i)
            if (progress[i] < progress[i - 1])
                return false;
        return true;
    }
};

} // namespace

class TstPeredachi : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void tekst_hoda_data()
    {
        QTest::addColumn<qulonglong>("sdelano");
        QTest::addColumn<qlonglong>("vsego"); // -1: unknown
        QTest::addColumn<double>("skorost");
        QTest::addColumn<int>("nomer");
        QTest::addColumn<int>("iz");
        QTest::addColumn<int>("promille");
        QTest::addColumn<QString>("tekst");
        QTest::newRow("start, speed unknown") << 0ull << qlonglong(45 * MiB) << 0.0 << 1 << 1 << 0
                                              << "a.jpg — 0 Б из 45.0 МБ (0 %)";
        QTest::newRow("under way") << qulonglong(12 * MiB) << qlonglong(45 * MiB) << double(3 * MiB) << 1 << 1 << 266
                                   << "a.jpg — 12.0 МБ из 45.0 МБ (26 %), 3.0 МБ/с, осталось 0:11";
        QTest::newRow("in a queue") << qulonglong(1536) << 3072ll << 1024.0 << 2 << 5 << 500
                                    << "2 из 5 · a.jpg — 2 КБ из 3 КБ (50 %), 1 КБ/с, осталось 0:02";
        QTest::newRow("hours left") << qulonglong(MiB) << qlonglong(4000 * MiB) << double(MiB) << 1 << 1 << 0
                                    << "a.jpg — 1.0 МБ из 3.9 ГБ (0 %), 1.0 МБ/с, осталось 1:06:39";
        QTest::newRow("done") << qulonglong(45 * MiB) << qlonglong(45 * MiB) << double(MiB) << 1 << 1 << 1000
                              << "a.jpg — 45.0 МБ из 45.0 МБ (100 %), 1.0 МБ/с";
        QTest::newRow("one byte short of done") << qulonglong(999) << 1000ll << 0.0 << 1 << 1 << 999
                                                << "a.jpg — 999 Б из 1000 Б (99 %)";
        QTest::newRow("empty file") << 0ull << 0ll << 0.0 << 1 << 1 << 1000 << "a.jpg — 0 Б из 0 Б (100 %)";
        QTest::newRow("total unknown (a link)") << qulonglong(5 * MiB) << -1ll << double(MiB) << 1 << 1 << -1
                                                << "a.jpg — 5.0 МБ, 1.0 МБ/с";
        QTest::newRow("more than the total") << qulonglong(2000) << 1000ll << 0.0 << 1 << 1 << 1000
                                             << "a.jpg — 2 КБ из 1000 Б (100 %)";
        QTest::newRow("near the 64-bit limit") << qulonglong(~0ull) << qlonglong(-2) << 0.0 << 1 << 1 << -1
                                               << "a.jpg — 17179869184.0 ГБ";
    }
    void tekst_hoda()
    {
        QFETCH(qulonglong, sdelano);
        QFETCH(qlonglong, vsego);
        QFETCH(double, skorost);
        QFETCH(int, nomer);
        QFETCH(int, iz);
        QFETCH(int, promille);
        QFETCH(QString, tekst);
        Hod h{"a.jpg", sdelano, std::nullopt, skorost, nomer, iz};
        if (vsego >= 0)
            h.vsego = std::uint64_t(vsego);
        QCOMPARE(vorelan::promille(h), promille);
        QCOMPARE(q(vorelan::tekst_hoda(h)), tekst);
    }

    // Speed over the last three seconds: a stall shows, an old burst fades.
    void skorost()
    {
        vorelan::Skorost s;
        QCOMPARE(s.bayt_v_sekundu(), 0.0);
        s.dobavit(0.0, 0);
        s.dobavit(0.1, 100);
        QCOMPARE(s.bayt_v_sekundu(), 0.0); // too short a span to tell
        s.dobavit(1.0, 1000);
        QCOMPARE(s.bayt_v_sekundu(), 1000.0);
        s.dobavit(2.0, 10000);
        QCOMPARE(s.bayt_v_sekundu(), 5000.0);
        for (double t = 2.5; t <= 6.0; t += 0.5)
            s.dobavit(t, 10000); // stalled
        QCOMPARE(s.bayt_v_sekundu(), 0.0);
    }

    // Files, folders and what is left out when building the queue.
    void ochered()
    {
        QTemporaryDir d;
        const std::string a = fayl(d, "a.txt", 3);
        fayl(d, "Папка/b.txt", 5);
        fayl(d, "Папка/vnutri/c.txt", 7);
        QVERIFY(QDir().mkpath(d.path() + "/Папка/pusto"));
        QVERIFY(QFile::link(d.path() + "/a.txt", d.path() + "/Папка/ssylka"));
        QVERIFY(QFile::link(d.path() + "/Папка/vnutri", d.path() + "/Папка/na_papku"));
        QCOMPARE(::mkfifo((d.path() + "/Папка/truba").toLocal8Bit().constData(), 0600), 0);
        const std::string papka = d.path().toStdString() + "/Папка/"; // a final "/" as some file managers send
        const Ochered o = vorelan::sostavit_ochered({a, papka, "/net/takogo.txt"}, "/sdcard");
        QCOMPARE(o.papki, (std::vector<std::string>{"/sdcard/Папка", "/sdcard/Папка/pusto", "/sdcard/Папка/vnutri"}));
        const std::string p = d.path().toStdString() + "/Папка/";
        QCOMPARE(o.fayly, (std::vector<Otpravka>{
                              {a, "/sdcard/a.txt", 3, "a.txt"},
                              {p + "b.txt", "/sdcard/Папка/b.txt", 5, "Папка/b.txt"},
                              {p + "ssylka", "/sdcard/Папка/ssylka", 3, "Папка/ssylka"},
                              {p + "vnutri/c.txt", "/sdcard/Папка/vnutri/c.txt", 7, "Папка/vnutri/c.txt"},
                              {"/net/takogo.txt", "/sdcard/takogo.txt", std::nullopt, "takogo.txt"},
                          }));
        QVERIFY(o.oshibki.empty());
    }

    // Both directions, to the end or cancelled. To the end the progress
    // rises to 100 % (the upload's from how far adb has read the local
    // file) and the file arrives whole; cancelled, nothing is left on either
    // side, the page says "Отменено" and the list is read again.
    void peredacha_data()
    {
        QTest::addColumn<bool>("skachat");
        QTest::addColumn<bool>("otmenit");
        QTest::newRow("download") << true << false;
        QTest::newRow("upload") << false << false;
        QTest::newRow("download cancelled") << true << true;
        QTest::newRow("upload cancelled") << false << true;
    }
    void peredacha()
    {
        QFETCH(bool, skachat);
        QFETCH(bool, otmenit);
        // 2 MiB in 32 pieces a tenth of a second apart: some 3 s. 64 MiB
        // take minutes: that one never ends by itself.
        const std::uint64_t razmer = otmenit ? 64 * MiB : 2 * MiB;
        QTemporaryDir dom;
        const QString zagruzki = dom.path() + "/Downloads";
        const std::string mestnyy = fayl(dom, "big.bin", razmer);
        PodstavnoyAdb adb;
        adb.pravilo({{"argumenty", {"shell", "ls -lA '/sdcard'"}},
                     {"vyvod", stroka_ls("-rw-rw----", razmer, "big.bin")}});
        adb.pravilo({{"argumenty", {skachat ? "pull" : "push", "**"}},
                     {"peredacha", {{"razmer", razmer}, {"kusok", 65536}, {"pauza", 0.1}}}});
        adb.pravilo({{"argumenty", {"**"}}});
        Faily f;
        f.obnovit();
        dozhdatsya(f);
        Zapis zapis(f);
        if (skachat)
            f.skachat("big.bin", QUrl::fromLocalFile(zagruzki));
        else
            f.otpravit(q(mestnyy));
        QVERIFY(f.peredacha());
        const std::string chast = zagruzki.toStdString() + "/.big.bin.chast";
        if (otmenit) {
            QTRY_VERIFY_WITH_TIMEOUT(f.progress() > 0, 60000);
            if (skachat)
                QVERIFY(QFileInfo(q(chast)).size() > 0);
            f.otmenit();
        }
        dozhdatsya(f);
        QCOMPARE(f.oshibka(), QString());
        QVERIFY(zapis.peredacha_byla);
        QVERIFY(!f.peredacha());
        QCOMPARE(f.progress(), 0);
        QCOMPARE(f.hod(), QString());
        QVERIFY2(zapis.rastet(), qPrintable(QString::number(zapis.progress.size())));
        QVERIFY(zapis.hod.front().startsWith("big.bin — 0 Б из "));
        const std::vector<std::string> komanda =
            skachat ? std::vector<std::string>{"pull", "-a", "/sdcard/big.bin", chast}
                    : std::vector<std::string>{"push", mestnyy, "/sdcard/big.bin"};
        const std::vector<std::string> listing{"shell", "ls -lA '/sdcard'"};
        if (otmenit) {
            QCOMPARE(f.soobshchenie(), QString("Отменено"));
            QCOMPARE(soderzhimoe(zagruzki), QStringList());
            if (skachat)
                QCOMPARE(adb.zhurnal(), (Zhurnal{listing, komanda, listing}));
            else
                QCOMPARE(adb.zhurnal(), (Zhurnal{listing, komanda, {"shell", "rm -f '/sdcard/big.bin'"}, listing}));
            // A cancel with nothing running does nothing.
            f.otmenit();
            QVERIFY(!f.zanyat());
            return;
        }
        // Values between the ends, the last before the reset 100 %, then 0.
        QVERIFY(std::any_of(zapis.progress.begin(), zapis.progress.end(), [](int p) { return p > 0 && p < 1000; }));
        QCOMPARE(zapis.progress.size() >= 2 ? zapis.progress[zapis.progress.size() - 2] : -2, 1000);
        QVERIFY(zapis.hod.front().startsWith("big.bin — 0 Б из 2.0 МБ (0 %)"));
        QVERIFY(zapis.hod.back().startsWith("big.bin — 2.0 МБ из 2.0 МБ (100 %)"));
        // Speed and time left once under way.
        QVERIFY(std::any_of(zapis.hod.begin(), zapis.hod.end(), [](const QString &t) { return t.contains("/с, осталось "); }));
        QCOMPARE(adb.zhurnal()[1], komanda);
        if (skachat) {
            QCOMPARE(soderzhimoe(zagruzki), QStringList{"big.bin"});
            QCOMPARE(QFileInfo(zagruzki + "/big.bin").size(), qint64(2 * MiB));
            QCOMPARE(f.soobshchenie(), "Скачано в " + zagruzki + ": big.bin");
        } else {
            QCOMPARE(f.soobshchenie(), QString("Отправлено: big.bin"));
        }
    }

    // Three files, the second refused: the others go, the failure is shown
    // with its name, the count goes with each file's progress.
    void ochered_s_oshibkoy()
    {
        QTemporaryDir dom;
        const std::string a = fayl(dom, "a.txt", 300000), b = fayl(dom, "b.txt", 10), c = fayl(dom, "c.txt", 300000);
        PodstavnoyAdb adb;
        adb.pravilo({{"argumenty", {"push", b, "*"}},
                     {"oshibki", "adb: error: failed to copy: remote Read-only file system\n"},
                     {"kod", 1}});
        adb.pravilo({{"argumenty", {"push", "**"}},
                     {"peredacha", {{"kusok", 65536}, {"pauza", 0.15}}}});
        adb.pravilo({{"argumenty", {"shell", "ls -lA '/sdcard'"}}, {"vyvod", stroka_ls("-rw-rw----", 300000, "a.txt")}});
        adb.pravilo({{"argumenty", {"**"}}});
        Faily f;
        Zapis zapis(f);
        f.otpravit_fayly({QUrl::fromLocalFile(q(a)), QUrl::fromLocalFile(q(b)), QUrl("https://example.org/x"),
                          QUrl::fromLocalFile(q(c))});
        dozhdatsya(f);
        const auto skan = [](const std::string &put) {
            return std::vector<std::string>{
                "shell", "am broadcast -a android.intent.action.MEDIA_SCANNER_SCAN_FILE -d file://'" + put + "'"};
        };
        QCOMPARE(adb.zhurnal(), (Zhurnal{{"push", a, "/sdcard/a.txt"},
                                         skan("/sdcard/a.txt"),
                                         {"push", b, "/sdcard/b.txt"},
                                         {"push", c, "/sdcard/c.txt"},
                                         skan("/sdcard/c.txt"),
                                         {"shell", "ls -lA '/sdcard'"}}));
        QCOMPARE(f.oshibka(), QString("b.txt: adb: не удалось скопировать: файловая система только для чтения"));
        QCOMPARE(f.soobshchenie(), QString("Отправлено: 2 из 3"));
        QCOMPARE(f.zapisi()->kolichestvo(), 1); // the listing after the queue is shown
        QVERIFY(zapis.hod.contains("1 из 3 · a.txt — 0 Б из 293 КБ (0 %)"));
        QVERIFY(zapis.hod.contains("2 из 3 · b.txt — 0 Б из 10 Б (0 %)"));
        QVERIFY(zapis.hod.contains("3 из 3 · c.txt — 0 Б из 293 КБ (0 %)"));
        QVERIFY(std::any_of(zapis.hod.begin(), zapis.hod.end(),
                            [](const QString &t) { return t.startsWith("3 из 3 · c.txt — 293 КБ из 293 КБ (100 %)"); }));
        QVERIFY(zapis.rastet() == false); // each file starts again from 0
    }

    // A download whose size differs from the listing's is an error, and
    // the file of that name already in Downloads is kept.
    void proverka_razmera_data()
    {
        QTest::addColumn<QString>("prava");
        QTest::addColumn<int>("napisano");
        QTest::addColumn<QString>("oshibka"); // empty: success
        QTest::newRow("short") << "-rw-rw----" << 1000
                               << "Размер скачанного файла (1000 Б) не совпал с размером на телефоне (1536 Б): "
                                  "файл не сохранён";
        QTest::newRow("long") << "-rw-rw----" << 2000
                              << "Размер скачанного файла (2000 Б) не совпал с размером на телефоне (1536 Б): "
                                 "файл не сохранён";
        QTest::newRow("equal") << "-rw-rw----" << 1536 << "";
        // A link's size is its target's path length: nothing to compare.
        QTest::newRow("link") << "lrwxrwxrwx" << 2000 << "";
    }
    void proverka_razmera()
    {
        QFETCH(QString, prava);
        QFETCH(int, napisano);
        QFETCH(QString, oshibka);
        QTemporaryDir dom;
        const QString zagruzki = dom.path();
        QFile staryy(zagruzki + "/photo.jpg");
        QVERIFY(staryy.open(QIODevice::WriteOnly));
        staryy.write("old");
        staryy.close();
        PodstavnoyAdb adb;
        adb.pravilo({{"argumenty", {"shell", "ls -lA '/sdcard'"}},
                     {"vyvod", stroka_ls(prava.toStdString(), 1536, "photo.jpg")}});
        adb.pravilo({{"argumenty", {"pull", "**"}}, {"peredacha", {{"razmer", napisano}}}});
        Faily f;
        f.obnovit();
        dozhdatsya(f);
        f.skachat("photo.jpg", QUrl::fromLocalFile(zagruzki));
        dozhdatsya(f);
        QCOMPARE(f.oshibka(), oshibka);
        QCOMPARE(soderzhimoe(zagruzki), QStringList{"photo.jpg"});
        QCOMPARE(QFileInfo(zagruzki + "/photo.jpg").size(), oshibka.isEmpty() ? qint64(napisano) : 3);
    }

    // Without adb both ways fail with the runner's words and leave nothing.
    void bez_adb()
    {
        QTemporaryDir dom, pusto;
        const std::string mestnyy = fayl(dom, "a.txt", 10);
        const QByteArray stary = qgetenv("PATH");
        qputenv("PATH", pusto.path().toLocal8Bit());
        Faily f;
        f.skachat("a.txt", QUrl::fromLocalFile(dom.path() + "/Downloads"));
        dozhdatsya(f);
        const QString skachivanie = f.oshibka();
        f.otpravit_fayly({QUrl::fromLocalFile(q(mestnyy))});
        dozhdatsya(f);
        qputenv("PATH", stary);
        QCOMPARE(skachivanie, QString("adb не запустился: Нет такого файла или папки (2)"));
        QCOMPARE(f.oshibka(), QString("adb не запустился: Нет такого файла или папки (2)"));
        QCOMPARE(soderzhimoe(dom.path() + "/Downloads"), QStringList());
        QVERIFY(!f.peredacha());
    }

    // Real files both ways: the download has the phone file's date, the
    // sent file the desktop file's, and no partial file stays anywhere.
    void daty()
    {
        QTemporaryDir telefon, dom;
        const std::string na_telefone = fayl(telefon, "foto.jpg", 300000);
        timespec t[2] = {{1714558800, 0}, {1714558800, 0}}; // 2024-05-01 10:20 UTC
        QCOMPARE(::utimensat(AT_FDCWD, na_telefone.c_str(), t, 0), 0);
        const std::string mestnyy = fayl(dom, "Мой файл.bin", 200000);
        timespec m[2] = {{1600000000, 123456789}, {1600000000, 123456789}};
        QCOMPARE(::utimensat(AT_FDCWD, mestnyy.c_str(), m, 0), 0);
        const QByteArray stary_path = qgetenv("PATH");
        qputenv("PATH", (papka_telefona() + ":" + QString::fromLocal8Bit(stary_path)).toLocal8Bit());
        Faily f;
        f.setPut(telefon.path());
        f.obnovit();
        dozhdatsya(f);
        const QString zagruzki = dom.path() + "/Загрузки";
        f.skachat("foto.jpg", QUrl::fromLocalFile(zagruzki));
        dozhdatsya(f);
        f.otpravit(q(mestnyy));
        dozhdatsya(f);
        qputenv("PATH", stary_path);
        QCOMPARE(f.oshibka(), QString());
        QCOMPARE(soderzhimoe(zagruzki), QStringList{"foto.jpg"});
        struct stat st;
        QCOMPARE(::stat((zagruzki + "/foto.jpg").toLocal8Bit().constData(), &st), 0);
        QCOMPARE(qint64(st.st_mtim.tv_sec), qint64(1714558800));
        QCOMPARE(qint64(st.st_size), qint64(300000));
        QCOMPARE(::stat((telefon.path() + "/Мой файл.bin").toLocal8Bit().constData(), &st), 0);
        QCOMPARE(qint64(st.st_mtim.tv_sec), qint64(1600000000));
        QCOMPARE(qint64(st.st_size), qint64(200000));
        QCOMPARE(soderzhimoe(telefon.path()), (QStringList{"foto.jpg", "Мой файл.bin"}));
    }
};

QTEST_GUILESS_MAIN(TstPeredachi)
#include "tst_peredachi.moc"
