// Downloads and sends with progress, cancel, queues and kept dates: the
// progress rules as tables, the transfers against the scripted adb (slow
// transfers of a given size) and against a phone made of real files.

#include "faily.h"
#include "operacii.h"
#include "peredachi.h"
#include "sboi_peredachi.h"
#include "podstavnoy_adb.h"
#include "tekst.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>

#include <optional>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

using namespace vorelan;
using namespace vorelan::test;
using Zhurnal = std::vector<std::vector<std::string>>;

namespace {

// The shift is done in int and gives 1048576, which is then widened. The 64-bit type matters for
// the products below: 4000 * MiB is 4194304000, too large for a signed 32-bit int.
constexpr std::uint64_t MiB = 1 << 20;

QString q(const std::string &s) { return QString::fromStdString(s); }

// Spins the event loop, so transfers and their signals move on while a test waits here. A timeout
// marks the test as failed but by default returns from this helper only, and the caller's next
// checks still run. The limit has to stay well above the slowest transfer meant to finish, about 3
// s.
void dozhdatsya(Faily &f) { QTRY_VERIFY_WITH_TIMEOUT(!f.zanyat(), 60000); }

// One row as `ls -lA` prints it: rights, link count, owner, group, size, date, name. The name
// comes last and the newline ends the row, so rows can be joined into a longer listing.
std::string stroka_ls(const std::string &prava, std::uint64_t razmer, const std::string &imya)
{
    return prava + " 1 u0_a1 media_rw " + std::to_string(razmer) + " 2024-05-01 10:20 " + imya + "\n";
}

// A local file of `razmer` bytes (sparse, so large ones cost nothing).
std::string fayl(const QTemporaryDir &papka, const std::string &imya, std::uint64_t razmer)
{
    const std::string put = papka.path().toStdString() + "/" + imya;
    // Makes the parent folders first, so a name such as "Папка/vnutri/c.txt" builds its own tree.
    QDir().mkpath(QFileInfo(q(put)).path());
    const int fd = ::open(put.c_str(), O_CREAT | O_WRONLY | O_TRUNC, 0644);
    if (fd >= 0) {
        // Growing an empty file this way leaves a hole that reads as zeros. The result is stored
        // only to quiet the unused-result warning. The path is returned even when the file could
        // not be created.
        [[maybe_unused]] const int r = ::ftruncate(fd, off_t(razmer));
        ::close(fd);
    }
    return put;
}

// Everything in a folder, hidden entries included.
QStringList soderzhimoe(const QString &papka)
{
    // Hidden is needed to see partial copies, whose names start with a dot, and System to see
    // pipes and broken links. A folder that does not exist gives an empty list too, so "nothing
    // left" also holds where Downloads was never made. The default order is by name.
    return QDir(papka).entryList(QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot);
}



// A folder of the test's small file systems (see malye_diski.sh), or
// nothing when the test runs without them.
std::optional<QString> malyy_disk(const char *peremennaya)
{
    // An unset variable and an empty one both count as no disk, and the caller then skips.
    const QString put = qEnvironmentVariable(peremennaya);
    if (put.isEmpty())
        return std::nullopt;
    return put;
}

// Shows the folder `put` of the files stand-in phone and selects its row
// `imya`.
void vybrat_na_telefone(Faily &f, const QString &put, const QString &imya)
{
    // The order matters: the folder is set, then read, and rows exist only once the reading has
    // ended. An error in the listing stops the helper before it looks for a row.
    f.setPut(put);
    f.obnovit();
    dozhdatsya(f);
    QCOMPARE(f.oshibka(), QString());
    for (int i = 0; i < f.zapisi()->kolichestvo(); ++i)
        if (f.zapisi()->stroka(i)->imya == imya) {
            // Selecting goes by row number, so the name is looked up first and no test depends on
            // how the list is sorted.
            f.vybrat(i, Qt::NoModifier);
            return;
        }
    QFAIL(qPrintable("no row " + imya));
}

// Progress as QML sees it: every value `progress` takes, in order.
struct Zapis {
    // In thousandths, so 1000 is 100 %. A transfer that ran to its end leaves 1000 and then 0 as
    // the last two values.
    QList<int> progress;
    // Empty texts are not kept. The line is cleared when a transfer ends, so back() is the last
    // text shown while it was still running.
    QStringList hod;
    // Latched with |=, because the property is false again by the time a test has waited for the
    // end.
    bool peredacha_byla = false;
    // The slots hold this object's address, so it must stay where it was built and not be copied.
    // It records only what happens after construction and so has to be made before the transfer
    // starts, or the first "0 Б" line is lost.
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
        // The bound i + 1 leaves out the last value. For 31, 62, 1000, 0 the pairs 31-62 and
        // 62-1000 are compared and the final 0 is not. Fewer than three values always pass, so
        // callers check separately that progress was made.
        for (qsizetype i = 1; i + 1 < progress.size(); ++i)
            if (progress[i] < progress[i - 1])
                return false;
        return true;
    }
};

} // namespace

// Each slot is one test, and a slot ending in _data supplies the rows for the test of the same
// name. Tests that check exact commands use PodstavnoyAdb, with its rules and journal; tests that
// check names, contents and dates on both sides use TelefonIzFaylov.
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
        // 12 / 45 is 0.2666, cut to 266 thousandths and then to 26 %. The 33 MiB left at 3 MiB/s
        // give 11 seconds.
        QTest::newRow("under way") << qulonglong(12 * MiB) << qlonglong(45 * MiB) << double(3 * MiB) << 1 << 1 << 266
                                   << "a.jpg — 12.0 МБ из 45.0 МБ (26 %), 3.0 МБ/с, осталось 0:11";
        // 1536 bytes are 1.5 KiB and show as 2 КБ, since sizes below a megabyte have no decimals.
        // The time left, 1536 / 1024 = 1.5 s, is rounded to 0:02.
        QTest::newRow("in a queue") << qulonglong(1536) << 3072ll << 1024.0 << 2 << 5 << 500
                                    << "2 из 5 · a.jpg — 2 КБ из 3 КБ (50 %), 1 КБ/с, осталось 0:02";
        // 1 / 4000 is a quarter of a thousandth and is cut to 0. The 3999 MiB left at 1 MiB/s take
        // 3999 s, which is 1 h 6 min 39 s, so the hours part appears.
        QTest::newRow("hours left") << qulonglong(MiB) << qlonglong(4000 * MiB) << double(MiB) << 1 << 1 << 0
                                    << "a.jpg — 1.0 МБ из 3.9 ГБ (0 %), 1.0 МБ/с, осталось 1:06:39";
        // With nothing left to copy the speed stays and the time left is dropped.
        QTest::newRow("done") << qulonglong(45 * MiB) << qlonglong(45 * MiB) << double(MiB) << 1 << 1 << 1000
                              << "a.jpg — 45.0 МБ из 45.0 МБ (100 %), 1.0 МБ/с";
        // The share is cut, not rounded, so 100 % cannot appear while a byte is still missing.
        QTest::newRow("one byte short of done") << qulonglong(999) << 1000ll << 0.0 << 1 << 1 << 999
                                                << "a.jpg — 999 Б из 1000 Б (99 %)";
        // Zero of zero has no quotient; an empty file counts as done from the start.
        QTest::newRow("empty file") << 0ull << 0ll << 0.0 << 1 << 1 << 1000 << "a.jpg — 0 Б из 0 Б (100 %)";
        // Without a total there is no share, given as -1, and the text drops the total, the
        // percentage and the time left.
        QTest::newRow("total unknown (a link)") << qulonglong(5 * MiB) << -1ll << double(MiB) << 1 << 1 << -1
                                                << "a.jpg — 5.0 МБ, 1.0 МБ/с";
        // A file can grow while it is copied. The share stops at 1000, but the text still gives
        // the true count: 2000 bytes round to 2 КБ, while 1000 is below 1024 and stays in bytes.
        QTest::newRow("more than the total") << qulonglong(2000) << 1000ll << 0.0 << 1 << 1 << 1000
                                             << "a.jpg — 2 КБ из 1000 Б (100 %)";
        // 2^64 - 1 bytes divided by 2^30 is 17179869184.0 after rounding. ГБ is the largest unit
        // here, so the number simply grows. The total of -2 is negative and counts as unknown,
        // just like -1.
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
        // A negative total leaves the field empty, while 0 is stored as a real total. The two give
        // different results: -1 for unknown and 1000 for an empty file.
        Hod h{"a.jpg", sdelano, std::nullopt, skorost, nomer, iz};
        if (vsego >= 0)
            h.vsego = std::uint64_t(vsego);
        // The qualifier is required: the local variable promille and the slot tekst_hoda hide the
        // functions under test.
        QCOMPARE(vorelan::promille(h), promille);
        QCOMPARE(q(vorelan::tekst_hoda(h)), tekst);
    }

    // Speed over the last three seconds: a stall shows, an old burst fades.
    void skorost()
    {
        vorelan::Skorost s;
        QCOMPARE(s.bayt_v_sekundu(), 0.0);
        s.dobavit(0.0, 0);
        // 100 bytes in 0.1 s would work out at 1000 bytes a second, but 0 is expected until the
        // samples span more time.
        s.dobavit(0.1, 100);
        QCOMPARE(s.bayt_v_sekundu(), 0.0); // too short a span to tell
        s.dobavit(1.0, 1000);
        QCOMPARE(s.bayt_v_sekundu(), 1000.0);
        // The sample at 0.0 is still inside the window, so the result is 10000 bytes over 2 s, not
        // the 9000 of the last second.
        s.dobavit(2.0, 10000);
        QCOMPARE(s.bayt_v_sekundu(), 5000.0);
        // Steps of 0.5 are exact in binary, so the loop does reach 6.0. By then the window starts
        // at 3.0, every sample in it holds 10000, and the jump made at 2.0 no longer counts.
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
        // A link to a file is followed: it is queued under its own name with the target's size, 3
        // bytes.
        QVERIFY(QFile::link(d.path() + "/a.txt", d.path() + "/Папка/ssylka"));
        // A link to a folder appears in neither list below. Its contents are sent once, through
        // the real folder vnutri.
        QVERIFY(QFile::link(d.path() + "/Папка/vnutri", d.path() + "/Папка/na_papku"));
        // A pipe has no contents to send, and opening one for reading would wait for a writer. It
        // must be left out without an error.
        QCOMPARE(::mkfifo((d.path() + "/Папка/truba").toLocal8Bit().constData(), 0600), 0);
        const std::string papka = d.path().toStdString() + "/Папка/"; // a final "/" as some file managers send
        const Ochered o = vorelan::sostavit_ochered({a, papka, "/net/takogo.txt"}, "/sdcard");
        // Parents stand before their children, so the folders can be created in this order. The
        // empty one is listed as well, since no file in the queue would bring it into being.
        QCOMPARE(o.papki, (std::vector<std::string>{"/sdcard/Папка", "/sdcard/Папка/pusto", "/sdcard/Папка/vnutri"}));
        const std::string p = d.path().toStdString() + "/Папка/";
        // Fields: local path, path on the phone, size, and the name shown, which starts at the
        // item the user picked. The final "/" on the folder adds no empty part to any path. A
        // missing file stays in the queue with no size and does not count as an error at this
        // stage.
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
    // A download is written under a hidden name and gets its real one only when complete; an
    // upload goes straight to its final name. This is why the cancelled cases end differently: the
    // download has a local partial to remove, the upload a file on the phone.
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
        // 64 MiB in pieces of 64 KiB are 1024 pieces, about 102 s. That is longer than the 60 s
        // wait, so a cancel that did not work would show as a timeout.
        adb.pravilo({{"argumenty", {skachat ? "pull" : "push", "**"}},
                     {"peredacha", {{"razmer", razmer}, {"kusok", 65536}, {"pauza", 0.1}}}});
        // Rules are tried in order and the first match answers. The catch-all has to stay last, or
        // it would swallow the listing and the transfer.
        adb.pravilo({{"argumenty", {"**"}}});
        Faily f;
        f.obnovit();
        dozhdatsya(f);
        // Made after the first listing and before the transfer, so it holds values of the transfer
        // alone.
        Zapis zapis(f);
        if (skachat) {
            f.vybrat(0, Qt::NoModifier);
            f.skachat_vybrannoe(QUrl::fromLocalFile(zagruzki));
        } else {
            f.otpravit_fayly({QUrl::fromLocalFile(q(mestnyy))});
        }
        // Checked before the event loop runs again: the flag must be set by the call itself.
        QVERIFY(f.peredacha());
        // The partial copy's hidden name, drawn at random: where adb writes.
        std::string chast;
        if (skachat) {
            // Entry 0 is the listing and entry 1 the pull. The random name can be learnt only from
            // the journal, so the test waits until adb has been started.
            QTRY_VERIFY_WITH_TIMEOUT(adb.zhurnal().size() == 2, 60000);
            chast = adb.zhurnal()[1].at(3);
            QVERIFY2(nachinaetsya_s(chast, zagruzki.toStdString() + "/.big.bin.chast-"), chast.c_str());
        }
        if (otmenit) {
            // Cancelling only after some progress makes sure there is partial data to clean up; an
            // earlier cancel could pass with nothing written.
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
        // The option -a keeps the phone file's date on the copy.
        const std::vector<std::string> komanda =
            skachat ? std::vector<std::string>{"pull", "-a", "/sdcard/big.bin", chast}
                    : std::vector<std::string>{"push", mestnyy, "/sdcard/big.bin"};
        const std::vector<std::string> listing{"shell", "ls -lA '/sdcard'"};
        if (otmenit) {
            QCOMPARE(f.soobshchenie(), QString("Отменено"));
            // The listing includes hidden entries, so a forgotten partial copy would show here.
            QCOMPARE(soderzhimoe(zagruzki), QStringList());
            // After a cancelled download adb is not called again. A cancelled upload first deletes
            // the incomplete file from the phone, then reads the folder, so the new listing no
            // longer has it.
            if (skachat)
                QCOMPARE(adb.zhurnal(), (Zhurnal{listing, komanda}));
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
        // Only the transfer command is compared. What follows a successful send is checked in
        // ochered_s_oshibkoy.
        QCOMPARE(adb.zhurnal()[1], komanda);
        if (skachat) {
            QCOMPARE(soderzhimoe(zagruzki), QStringList{"big.bin"});
            QCOMPARE(QFileInfo(zagruzki + "/big.bin").size(), qint64(2 * MiB));
            QCOMPARE(f.soobshchenie(), "Скачано в " + zagruzki + ": big.bin");
        } else {
            QCOMPARE(f.soobshchenie(), QString("Отправлено: big.bin"));
        }
    }

    // What a failed transfer says: the file, the reason in plain words, never
    // adb's progress lines or the hidden name of a partial copy.
    void tekst_sboya_data()
    {
        QTest::addColumn<bool>("skachivanie");
        QTest::addColumn<bool>("papka");
        QTest::addColumn<QString>("slova");
        QTest::addColumn<QString>("prichina");
        QTest::addColumn<QString>("tekst");
        const QString chast = "/home/u/Downloads/.Folder.chast-lFa6bg/Folder";
        // The reason is followed by a progress line, so the last line of the output cannot simply
        // be taken. The sizes come from the fields nuzhno and svobodno.
        QTest::newRow("full disk, folder")
            << true << true
            << "adb: error: cannot write '" + chast + "/p2.bin': No space left on device\n"
                                                      "[  1%] /sdcard/Folder/p1.bin: 4%\n"
            << "" << "Папка «Folder» не скачана (файл «p2.bin»): на диске не хватает места (нужно 12.0 МБ, свободно 1.0 МБ)";
        // The word "remote" puts the lack of space on the phone. No sizes are shown, although the
        // test fills them in for every row, because they describe the local disk.
        QTest::newRow("phone full on a send")
            << false << false << "adb: error: failed to copy 'a.bin' to '/sdcard/a.bin': remote No space left on device\n"
            << "" << "Файл «a.bin» не отправлен: на телефоне не хватает места";
        QTest::newRow("read-only Downloads")
            << true << false << "adb: error: cannot create '/home/u/Downloads/.a.bin.chast-x1y2z3': Read-only file system\n"
            << "" << "Файл «a.bin» не скачан: папка ~/Downloads открыта только для чтения";
        QTest::newRow("no right to write here")
            << true << false << "adb: error: cannot create '/home/u/Downloads/.a.bin.chast-x1y2z3': Permission denied\n"
            << "" << "Файл «a.bin» не скачан: нет права записи в папку ~/Downloads";
        // The same "Permission denied" as in the row above, but on a send it is the phone that
        // refuses, not the local folder.
        QTest::newRow("the phone refuses the folder")
            << false << false << "adb: error: failed to copy 'a.bin' to '/x/a.bin': remote couldn't create file: Permission denied\n"
            << "" << "Файл «a.bin» не отправлен: телефон не дал записать в эту папку";
        QTest::newRow("gone from the phone")
            << true << false << "adb: error: failed to stat remote object '/sdcard/a.bin': No such file or directory\n"
            << "" << "Файл «a.bin» не скачан: файла больше нет на телефоне";
        // Progress lines end in a carriage return, so the text has to be split there as well as at
        // newlines to find the error.
        QTest::newRow("phone gone: adb's whole phrase")
            << true << false << "\r[ 40%] /sdcard/a.bin\rerror: device offline\n"
            << "" << "Файл «a.bin» не скачан: телефон не отвечает";
        QTest::newRow("unknown words: the hidden path becomes the real one")
            << true << true << "adb: error: odd failure in '" + chast + "/x.jpg'\n" << ""
            << "Папка «Folder» не скачана (файл «p2.bin»): odd failure in '/home/u/Downloads/Folder/x.jpg'";
        QTest::newRow("reason known here") << false << false << "" << "adb не запустился: нет"
                                           << "Файл «a.bin» не отправлен: adb не запустился: нет";
        // Progress lines alone count as silence, and a general sentence takes their place.
        QTest::newRow("nothing said") << true << false << "[ 99%] /sdcard/a.bin\n" << ""
                                      << "Файл «a.bin» не скачан: adb завершился с ошибкой";
    }
    void tekst_sboya()
    {
        QFETCH(bool, skachivanie);
        QFETCH(bool, papka);
        QFETCH(QString, slova);
        QFETCH(QString, prichina);
        QFETCH(QString, tekst);
        // The messages shorten the home folder to ~, so HOME is set to a known value. It is put
        // back before the comparison, because a failed QCOMPARE leaves the function at once and
        // the later tests would run with the wrong home.
        const QByteArray dom = qgetenv("HOME");
        qputenv("HOME", "/home/u");
        SboyPeredachi s;
        s.skachivanie = skachivanie;
        s.papka = papka;
        s.imya = papka ? "Folder" : "a.bin";
        // Empty for a single file: the part in brackets appears only when a folder was being
        // copied.
        s.fayl = papka ? "p2.bin" : "";
        s.slova_adb = slova.toStdString();
        s.prichina = prichina.toStdString();
        s.mestnaya_papka = "/home/u/Downloads";
        s.nuzhno = 12 * MiB;
        s.svobodno = MiB;
        // Pairs of hidden path and real path, applied to adb's words that have no plain
        // translation.
        s.zameny = {{"/home/u/Downloads/.Folder.chast-lFa6bg/Folder", "/home/u/Downloads/Folder"}};
        const std::string vyhod = vorelan::tekst_sboya(s);
        qputenv("HOME", dom);
        QCOMPARE(q(vyhod), tekst);
    }

    // The same phone file downloaded three times, changed in between: three
    // files side by side, none written over. A name of 255 bytes gets its
    // number within the limit.
    void bez_zameny()
    {
        QTemporaryDir telefon, dom;
        // Works by being in scope, so it must live as long as transfers run. It is declared before
        // Faily and therefore destroyed after it.
        TelefonIzFaylov na_path;
        const QString zagruzki = dom.path() + "/Downloads";
        Faily f;
        // Each round truncates and rewrites the same phone file. It is closed before the download,
        // so the buffered text is on disk when adb reads it.
        for (const char *versiya : {"v1", "v2", "v3"}) {
            QFile fayl(telefon.path() + "/a.txt");
            QVERIFY(fayl.open(QIODevice::WriteOnly));
            fayl.write(versiya);
            fayl.close();
            vybrat_na_telefone(f, telefon.path(), "a.txt");
            f.skachat_vybrannoe(QUrl::fromLocalFile(zagruzki));
            dozhdatsya(f);
            QCOMPARE(f.oshibka(), QString());
        }
        QCOMPARE(f.soobshchenie(), "Скачано в " + zagruzki + ": a (3).txt");
        QCOMPARE(soderzhimoe(zagruzki), (QStringList{"a (2).txt", "a (3).txt", "a.txt"}));
        // Checks which version each name holds: the names alone would also be right if a later
        // download had replaced an earlier one. The QFile f hides the outer Faily inside this
        // loop.
        for (const auto &[imya, versiya] : {std::pair{"a.txt", "v1"}, {"a (2).txt", "v2"}, {"a (3).txt", "v3"}}) {
            QFile f(zagruzki + "/" + imya);
            QVERIFY(f.open(QIODevice::ReadOnly));
            QCOMPARE(f.readAll(), QByteArray(versiya));
        }

        // 251 + 4 = 255 bytes, the longest name common Linux file systems accept.
        const std::string dlinnoe = std::string(251, 'n') + ".txt";
        QVERIFY(fayl(telefon, dlinnoe, 10).size() > 0);
        for (int raz = 0; raz < 2; ++raz) {
            vybrat_na_telefone(f, telefon.path(), q(dlinnoe));
            f.skachat_vybrannoe(QUrl::fromLocalFile(zagruzki));
            dozhdatsya(f);
            QCOMPARE(f.oshibka(), QString());
        }
        // The number " (2)" takes 4 bytes, so the stem is cut from 251 to 247 and the ending is
        // kept: 247 + 4 + 4 = 255.
        const QString vtoroe = q(std::string(247, 'n') + " (2).txt");
        QCOMPARE(vtoroe.toUtf8().size(), 255);
        QCOMPARE(f.soobshchenie(), "Скачано в " + zagruzki + ": " + vtoroe);
        QVERIFY(QFile::exists(zagruzki + "/" + q(dlinnoe)) && QFile::exists(zagruzki + "/" + vtoroe));
    }

    // A full disk and a read-only one: the file or folder is named, the
    // reason is in plain words with the room needed and free, and nothing
    // of the copy stays.
    void polnyy_disk_data()
    {
        QTest::addColumn<QString>("chto");
        QTest::addColumn<QString>("tekst"); // a regular expression
        QTest::newRow("file") << "a.bin"
                              << "^Файл «a\\.bin» не скачан: на диске не хватает места "
                                 "\\(нужно 2\\.0 МБ, свободно 1\\.0 МБ\\)$";
        // Two files of 600000 bytes make 1200000, or 1.1 МБ. Each would fit alone but not both.
        // The pattern accepts either file's name, or none, since the point of failure may vary.
        QTest::newRow("folder") << "Folder"
                                << "^Папка «Folder» не скачана( \\(файл «p[12]\\.bin»\\))?: на диске не хватает места "
                                   "\\(нужно 1\\.1 МБ, свободно 1\\.0 МБ\\)$";
        // 30 is the system's error number for a read-only file system. Here the failure comes from
        // creating the local file, not from adb's output.
        QTest::newRow("read-only") << "ro"
                                   << "^Файл «a\\.bin» не скачан: не удалось создать файл в папке .*: "
                                      "Файловая система только для чтения \\(30\\)$";
    }
    void polnyy_disk()
    {
        QFETCH(QString, chto);
        QFETCH(QString, tekst);
        const auto disk = malyy_disk(chto == "ro" ? "VORELAN_DISK_CHTENIYA" : "VORELAN_POLNYY_DISK");
        if (!disk)
            QSKIP("needs the small file systems of malye_diski.sh");
        QTemporaryDir telefon;
        fayl(telefon, "a.bin", 2 * MiB);
        fayl(telefon, "Folder/p1.bin", 600000);
        fayl(telefon, "Folder/p2.bin", 600000);
        TelefonIzFaylov na_path;
        Faily f;
        vybrat_na_telefone(f, telefon.path(), chto == "Folder" ? "Folder" : "a.bin");
        f.skachat_vybrannoe(QUrl::fromLocalFile(*disk));
        dozhdatsya(f);
        QVERIFY2(QRegularExpression(tekst).match(f.oshibka()).hasMatch(), qPrintable(f.oshibka()));
        // This needs a disk that was empty at the start. The free space named in the "folder" row
        // also relies on the "file" row having left nothing.
        QCOMPARE(soderzhimoe(*disk), QStringList());
    }

    // Three files, the second refused: the others go, the failure is shown
    // with its name, the count goes with each file's progress.
    void ochered_s_oshibkoy()
    {
        QTemporaryDir dom;
        const std::string a = fayl(dom, "a.txt", 300000), b = fayl(dom, "b.txt", 10), c = fayl(dom, "c.txt", 300000);
        PodstavnoyAdb adb;
        // Stands before the general push rule, so that b.txt alone is refused with exit code 1.
        adb.pravilo({{"argumenty", {"push", b, "*"}},
                     {"oshibki", "adb: error: failed to copy: remote Read-only file system\n"},
                     {"kod", 1}});
        adb.pravilo({{"argumenty", {"push", "**"}},
                     {"peredacha", {{"kusok", 65536}, {"pauza", 0.15}}}});
        adb.pravilo({{"argumenty", {"shell", "ls -lA '/sdcard'"}}, {"vyvod", stroka_ls("-rw-rw----", 300000, "a.txt")}});
        adb.pravilo({{"argumenty", {"**"}}});
        Faily f;
        Zapis zapis(f);
        // The web address is not a local file and is dropped before counting, so the texts say "из
        // 3" and not "из 4".
        f.otpravit_fayly({QUrl::fromLocalFile(q(a)), QUrl::fromLocalFile(q(b)), QUrl("https://example.org/x"),
                          QUrl::fromLocalFile(q(c))});
        dozhdatsya(f);
        // The request that makes Android's media index notice a new file.
        const auto skan = [](const std::string &put) {
            return std::vector<std::string>{
                "shell", "am broadcast -a android.intent.action.MEDIA_SCANNER_SCAN_FILE -d file://'" + put + "'"};
        };
        // Each successful send is followed by its own scan and the refused one is not. The folder
        // is read once, after the whole queue, not after each file.
        QCOMPARE(adb.zhurnal(), (Zhurnal{{"push", a, "/sdcard/a.txt"},
                                         skan("/sdcard/a.txt"),
                                         {"push", b, "/sdcard/b.txt"},
                                         {"push", c, "/sdcard/c.txt"},
                                         skan("/sdcard/c.txt"),
                                         {"shell", "ls -lA '/sdcard'"}}));
        QCOMPARE(f.oshibka(), QString("Файл «b.txt» не отправлен: папка на телефоне открыта только для чтения"));
        QCOMPARE(f.soobshchenie(), QString("Отправлено: 2 из 3"));
        QCOMPARE(f.zapisi()->kolichestvo(), 1); // the listing after the queue is shown
        // 300000 / 1024 = 292.97, shown as 293 КБ.
        QVERIFY(zapis.hod.contains("1 из 3 · a.txt — 0 Б из 293 КБ (0 %)"));
        QVERIFY(zapis.hod.contains("2 из 3 · b.txt — 0 Б из 10 Б (0 %)"));
        QVERIFY(zapis.hod.contains("3 из 3 · c.txt — 0 Б из 293 КБ (0 %)"));
        QVERIFY(std::any_of(zapis.hod.begin(), zapis.hod.end(),
                            [](const QString &t) { return t.startsWith("3 из 3 · c.txt — 293 КБ из 293 КБ (100 %)"); }));
        QVERIFY(zapis.rastet() == false); // each file starts again from 0
    }

    // A download whose size differs from the listing's is an error; the
    // file of that name already in Downloads is kept either way, and a
    // whole download takes the next free name beside it.
    void proverka_razmera_data()
    {
        QTest::addColumn<QString>("prava");
        QTest::addColumn<int>("napisano");
        QTest::addColumn<QString>("oshibka"); // empty: success
        QTest::newRow("short") << "-rw-rw----" << 1000
                               << "Файл «photo.jpg» не скачан: размер скачанного (1000 Б) не совпал с размером "
                                  "на телефоне (1536 Б)";
        QTest::newRow("long") << "-rw-rw----" << 2000
                              << "Файл «photo.jpg» не скачан: размер скачанного (2000 Б) не совпал с размером "
                                 "на телефоне (1536 Б)";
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
        // The older file has 3 bytes, a size no row downloads, so its size alone tells whether it
        // was replaced.
        QFile staryy(zagruzki + "/photo.jpg");
        QVERIFY(staryy.open(QIODevice::WriteOnly));
        staryy.write("old");
        staryy.close();
        PodstavnoyAdb adb;
        adb.pravilo({{"argumenty", {"shell", "ls -lA '/sdcard'"}},
                     {"vyvod", stroka_ls(prava.toStdString(), 1536, "photo.jpg")}});
        // The listing promises 1536 bytes while the pull writes napisano bytes and still reports
        // success. Only the size comparison can notice the difference.
        adb.pravilo({{"argumenty", {"pull", "**"}}, {"peredacha", {{"razmer", napisano}}}});
        Faily f;
        f.obnovit();
        dozhdatsya(f);
        f.vybrat(0, Qt::NoModifier);
        f.skachat_vybrannoe(QUrl::fromLocalFile(zagruzki));
        dozhdatsya(f);
        QCOMPARE(f.oshibka(), oshibka);
        // On an error the new copy is deleted altogether and does not stay under a numbered name.
        const QStringList ozhidaetsya =
            oshibka.isEmpty() ? QStringList{"photo (2).jpg", "photo.jpg"} : QStringList{"photo.jpg"};
        QCOMPARE(soderzhimoe(zagruzki), ozhidaetsya);
        QCOMPARE(QFileInfo(zagruzki + "/photo.jpg").size(), 3);
        if (oshibka.isEmpty()) {
            QCOMPARE(QFileInfo(zagruzki + "/photo (2).jpg").size(), qint64(napisano));
            QCOMPARE(f.soobshchenie(), "Скачано в " + zagruzki + ": photo (2).jpg");
        }
    }

    // Without adb both ways fail with the runner's words and leave nothing.
    void bez_adb()
    {
        QTemporaryDir dom, pusto;
        const std::string mestnyy = fayl(dom, "a.txt", 10);
        PodstavnoyAdb adb;
        adb.pravilo({{"argumenty", {"shell", "ls -lA '/sdcard'"}}, {"vyvod", stroka_ls("-rw-rw----", 10, "a.txt")}});
        Faily f;
        f.obnovit();
        dozhdatsya(f);
        f.vybrat(0, Qt::NoModifier);
        const QByteArray stary = qgetenv("PATH");
        qputenv("PATH", pusto.path().toLocal8Bit());
        f.skachat_vybrannoe(QUrl::fromLocalFile(dom.path() + "/Downloads"));
        dozhdatsya(f);
        // Kept aside because the send that follows sets its own error text.
        const QString skachivanie = f.oshibka();
        f.otpravit_fayly({QUrl::fromLocalFile(q(mestnyy))});
        dozhdatsya(f);
        // Restored before the comparisons, since a failed one returns at once and the tests after
        // it would have no adb.
        qputenv("PATH", stary);
        QCOMPARE(skachivanie, QString("Файл «a.txt» не скачан: adb не запустился: Нет такого файла или папки (2)"));
        QCOMPARE(f.oshibka(), QString("Файл «a.txt» не отправлен: adb не запустился: Нет такого файла или папки (2)"));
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
        // Set after the file is made, because creating and resizing it changes the date. The first
        // element is the access time, the second the modification time.
        QCOMPARE(::utimensat(AT_FDCWD, na_telefone.c_str(), t, 0), 0);
        // The space and the Cyrillic letters in the name also test that paths reach the phone
        // whole.
        const std::string mestnyy = fayl(dom, "Мой файл.bin", 200000);
        timespec m[2] = {{1600000000, 123456789}, {1600000000, 123456789}};
        QCOMPARE(::utimensat(AT_FDCWD, mestnyy.c_str(), m, 0), 0);
        TelefonIzFaylov na_path;
        Faily f;
        f.setPut(telefon.path());
        f.obnovit();
        dozhdatsya(f);
        const QString zagruzki = dom.path() + "/Загрузки";
        f.vybrat(0, Qt::NoModifier);
        f.skachat_vybrannoe(QUrl::fromLocalFile(zagruzki));
        dozhdatsya(f);
        // Goes to the folder shown at the moment, the one given to setPut above.
        f.otpravit_fayly({QUrl::fromLocalFile(q(mestnyy))});
        dozhdatsya(f);
        QCOMPARE(f.oshibka(), QString());
        QCOMPARE(soderzhimoe(zagruzki), QStringList{"foto.jpg"});
        struct stat st;
        QCOMPARE(::stat((zagruzki + "/foto.jpg").toLocal8Bit().constData(), &st), 0);
        QCOMPARE(qint64(st.st_mtim.tv_sec), qint64(1714558800));
        QCOMPARE(qint64(st.st_size), qint64(300000));
        QCOMPARE(::stat((telefon.path() + "/Мой файл.bin").toLocal8Bit().constData(), &st), 0);
        // Compared in whole seconds: adb's file transfer carries no fractions, so the nanoseconds
        // set above are not expected to arrive.
        QCOMPARE(qint64(st.st_mtim.tv_sec), qint64(1600000000));
        QCOMPARE(qint64(st.st_size), qint64(200000));
        QCOMPARE(soderzhimoe(telefon.path()), (QStringList{"foto.jpg", "Мой файл.bin"}));
    }
};

// Runs with an event loop but without a display, which the waits and signals here need. The moc
// file is included because the Q_OBJECT class is declared in this source and not in a header.
QTEST_GUILESS_MAIN(TstPeredachi)
#include "tst_peredachi.moc"
