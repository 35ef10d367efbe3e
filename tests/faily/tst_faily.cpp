// Phone files: the listing parser, the operations against the scripted adb,
// and real folders with awkward names listed by toybox's ls.

#include "faily.h"
#include "ikonki.h"
#include "operacii.h"
#include "podstavnoy_adb.h"
#include "spisok.h"
#include "tekst.h"
#include "vypolnit_adb.h"
#include "zapisi_papki.h"

#include <QDir>
#include <QFile>
#include <QLocale>
#include <QProcess>
#include <QRegularExpression>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>

#include <algorithm>
#include <clocale>
#include <dirent.h>
#include <fcntl.h>
#include <locale>
#include <sys/stat.h>
#include <sys/sysmacros.h>
#include <unistd.h>

using namespace vorelan;
using namespace vorelan::test;
using Zhurnal = std::vector<std::vector<std::string>>;

namespace {

// An entry's kind, shown name, size text and date, to compare rows whole.
QStringList zapis(const std::string &vid, const std::string &imya, const std::string &razmer, const std::string &data)
{
    return {QString::fromStdString(vid), QString::fromStdString(imya), QString::fromStdString(razmer),
            QString::fromStdString(data)};
}

// Builds one line of ls -l output without its line end, so a caller can add "\n", "\r\n" or
// nothing. The size is passed as text to let a test write what no number could hold. The owner,
// group and date are fixed, and expected rows throughout the tests repeat that date, 2024-05-01
// 10:20.
std::string stroka_ls(const std::string &prava, const std::string &razmer, const std::string &imya)
{
    return prava + " 1 u0_a1 media_rw " + razmer + " 2024-05-01 10:20 " + imya;
}

// "kind|name|size|exact" per entry, to compare whole listings at once.
QStringList opisat(const std::vector<ElementPapki> &elementy)
{
    // The size is left blank for a folder, and the last field is empty when the name is exact. A
    // 7-byte file thus reads "f|a.txt|7 Б|", and a row with a doubtful name ends in NETOCHNOE. The
    // name is the parsed one, not the form made for showing, so control characters are still in
    // it.
    QStringList vyhod;
    for (const auto &e : elementy)
        vyhod << QString::fromStdString(std::string(e.papka ? "d" : "f") + "|" + e.imya + "|" +
                                        (e.papka ? "" : razmer_tekstom(e.bayty)) + "|" +
                                        (e.tochnoe ? "" : "NETOCHNOE"));
    return vyhod;
}

// Decodes UTF-8. A byte that is not valid UTF-8 becomes U+FFFD, so the result must not be used as
// a path for names such as "bad\xff".
QString q(const std::string &s) { return QString::fromStdString(s); }

// The shown rows as kind, name, size and date, read from the model's roles
// the way the page's view reads them.
QList<QStringList> stroki(Faily &f)
{
    ZapisiPapki &m = *f.zapisi();
    // Looks a role number up by its name, the reverse of what roleNames() stores. A misspelt name
    // gives 0, which is Qt::DisplayRole, and not an error.
    const auto rol = [&m](const char *imya) { return m.roleNames().key(imya); };
    QList<QStringList> vyhod;
    for (int i = 0; i < m.rowCount(); ++i) {
        const QModelIndex s = m.index(i);
        vyhod << QStringList{m.data(s, rol("papka")).toBool() ? "d" : "f", m.data(s, rol("imya")).toString(),
                             m.data(s, rol("razmer")).toString(), m.data(s, rol("vremya")).toString()};
    }
    return vyhod;
}

// The first row showing `imya`, or -1.
int stroka_s_imenem(Faily &f, const QString &imya)
{
    // Rows are compared by the stored entry name. When two rows share a name, as the two "n" rows
    // do, the upper one is found.
    for (int i = 0; i < f.zapisi()->kolichestvo(); ++i)
        if (f.zapisi()->stroka(i)->imya == imya)
            return i;
    return -1;
}

// Runs the event loop until the operation has ended, or fails the test after 30 seconds. A failure
// here returns from this helper alone: the calling test goes on to its next line.
void dozhdatsya(Faily &f)
{
    QTRY_VERIFY_WITH_TIMEOUT(!f.zanyat(), 30000);
}


// Sets the entry's access and modification time. AT_SYMLINK_NOFOLLOW makes it act on a link
// itself; without it the link to the missing "cel" would fail, and a link to an existing file
// would keep its own fresh time.
bool postavit_vremya(const std::string &put)
{
    timespec t[2];
    t[0].tv_sec = t[1].tv_sec = 1714558800; // 2024-05-01 10:20 UTC
    t[0].tv_nsec = t[1].tv_nsec = 0;
    return utimensat(AT_FDCWD, put.c_str(), t, AT_SYMLINK_NOFOLLOW) == 0;
}

// A folder the way a phone user might fill it, with every kind of awkward name.
struct NeudobnayaPapka {
    QTemporaryDir dir;
    // Set by napolnit() when the device node could be made, which needs a privilege the test may
    // lack. ozhidaemoe() lists the node only then.
    bool est_ustroystvo = false;

    // Automatic removal is off because the destructor removes the folder with rm instead.
    NeudobnayaPapka() { dir.setAutoRemove(false); }
    // Qt cannot name the entries that are not UTF-8, so rm does the cleaning.
    ~NeudobnayaPapka() { QProcess::execute("rm", {"-rf", dir.path()}); }

    // The path for Qt calls. p() below gives the raw bytes for system calls: through q() the name
    // "bad\xff" would turn into another file's name.
    QString put(const std::string &imya) const { return dir.path() + "/" + q(imya); }
    std::string p(const std::string &imya) const { return dir.path().toStdString() + "/" + imya; }

    // Uses the system calls so that the name's bytes reach the disk unchanged. The default content
    // is one byte, hence the "1 Б" of most expected rows. The checks return from this method
    // alone, which is why the tests ask currentTestFailed() after napolnit().
    void fayl(const std::string &imya, const QByteArray &soderzhimoe = "x")
    {
        const int fd = ::open(p(imya).c_str(), O_CREAT | O_WRONLY | O_TRUNC, 0644);
        QVERIFY2(fd >= 0, imya.c_str());
        QCOMPARE(::write(fd, soderzhimoe.constData(), size_t(soderzhimoe.size())), ssize_t(soderzhimoe.size()));
        ::close(fd);
    }
    // The target is stored as plain text and need not exist. Its length in bytes is the size ls
    // shows for the link: "it's" gives 4, "cel" gives 3.
    void ssylka(const std::string &imya, const std::string &cel)
    {
        QCOMPARE(::symlink(cel.c_str(), p(imya).c_str()), 0);
    }

    // Creates the entries first and sets the times last, because each creation would change the
    // folder's time again. A failed check ends this method early and leaves the folder half
    // filled.
    void napolnit()
    {
        QVERIFY(dir.isValid());
        QVERIFY(QDir(dir.path()).mkdir("ZDir"));
        QVERIFY(QDir(dir.path()).mkdir("Папка"));
        // Several names differ in one detail a careless parser would lose: "a b" and "a  b",
        // "lead" and " lead", "trail" and "trail ". The name "n\nl" prints as two lines, an entry
        // ending in "n" and a bare "l", next to real files called "n" and "l".
        for (const char *imya : {"a  b", "a b", "it's", "say \"hi\"", "$HOME", "a;b", "Ёжик.txt", "ёлка", "яблоко",
                                 "lead", " lead", "trail", "trail ", "l", "x", "n", "n\nl", "bad\xff", "a.txt\x01x"})
            fayl(imya);
        // Its content differs from the other files' single byte, so nastoyashchiy_telefon() can
        // tell that this file, and not "a.txt\x01x", was downloaded, and that the original was
        // left alone.
        fayl("a.txt", "KEEP ME");
        fayl("pusto", {});
        ssylka("ssylka", "it's");
        // ls prints this as "l -> y -> x" with size 1. The size matches the one-byte target "x",
        // so the name is "l -> y". In the next link the size 3 matches "cel" in the same way.
        ssylka("l -> y", "x");
        ssylka("strelka -> v imeni", "cel");
        const int fd = ::open(p("bolshoy.img").c_str(), O_CREAT | O_WRONLY, 0644);
        QVERIFY(fd >= 0);
        // The cast comes before the shift because 2 << 30 does not fit a 32-bit int. The result,
        // 2147483648 bytes, is shown as "2.0 ГБ".
        QCOMPARE(::ftruncate(fd, off_t(2) << 30), 0); // sparse: takes no room
        ::close(fd);
        // For a device ls prints the major and minor numbers, here "1, 3", where a file has its
        // size. Failure is accepted and remembered, not reported as a test failure.
        est_ustroystvo = ::mknod(p("ustroystvo").c_str(), S_IFCHR | 0666, makedev(1, 3)) == 0;
        // Byte names: some of these are not UTF-8.
        DIR *d = ::opendir(dir.path().toLocal8Bit().constData());
        QVERIFY(d);
        // Goes through the folder by bytes and skips "." and "..", since ".." would change the
        // time of the folder that holds this one.
        while (const dirent *z = ::readdir(d)) {
            const std::string imya = z->d_name;
            if (imya != "." && imya != "..")
                QVERIFY2(postavit_vremya(p(imya)), imya.c_str());
        }
        ::closedir(d);
        QVERIFY(postavit_vremya(dir.path().toStdString()));
    }

    // What the parser must make of the folder, in display order.
    QStringList ozhidaemoe() const
    {
        // Folders come first, then files by the bytes of their lower-case names. A space (0x20)
        // goes before "$" (0x24), and that before letters. Cyrillic follows Latin, and "ё" (D1 91)
        // follows "я" (D1 8F), so яблоко stands before Ёжик.txt. Links show the length of their
        // target as size.
        QStringList v{"d|ZDir||", "d|Папка||", "f| lead|1 Б|", "f|$HOME|1 Б|", "f|a  b|1 Б|", "f|a b|1 Б|",
                      "f|a.txt|7 Б|", "f|a.txt\u0001x|1 Б|NETOCHNOE", "f|a;b|1 Б|", "f|bad\uFFFD|1 Б|NETOCHNOE", "f|bolshoy.img|2.0 ГБ|", "f|it's|1 Б|",
                      "f|l|1 Б|", "f|l -> y|1 Б|", "f|lead|1 Б|",
                      // "n" and the first line of "n\nl" cannot be told apart
                      "f|n|1 Б|NETOCHNOE", "f|n|1 Б|NETOCHNOE", "f|pusto|0 Б|", "f|say \"hi\"|1 Б|",
                      "f|ssylka|4 Б|", "f|strelka -> v imeni|3 Б|", "f|trail|1 Б|", "f|trail |1 Б|"};
        // The place matters as the lists are compared in order: "ustroystvo" sorts after "trail "
        // and before "x".
        if (est_ustroystvo)
            v << "f|ustroystvo|0 Б|";
        v << "f|x|1 Б|" << "f|яблоко|1 Б|" << "f|Ёжик.txt|1 Б|" << "f|ёлка|1 Б|";
        return v;
    }
};

QByteArray toybox_ls(const QString &papka)
{
    // TZ is set to UTC for the child process because the files' times were set in UTC; in another
    // zone the listing would not say 10:20. A timeout or a non-zero exit gives an empty array,
    // which the caller checks for.
    QProcess ls;
    auto okruzhenie = QProcessEnvironment::systemEnvironment();
    okruzhenie.insert("TZ", "UTC");
    ls.setProcessEnvironment(okruzhenie);
    ls.start("toybox", {"ls", "-lA", papka});
    if (!ls.waitForFinished(30000) || ls.exitCode() != 0)
        return {};
    return ls.readAllStandardOutput();
}


// The data tables carry these as int, since their columns are declared with that type.
enum Deystvie { OBNOVIT, OTKRYT, NAVERKH, SKACHAT, OTPRAVIT, SOZDAT_PAPKU, UDALIT_FAYL, UDALIT_PAPKU };

// An action as the page starts it: on the entry `a` of the shown folder
// (selected first, as a click does), or with the local path or name `a`;
// `b` is the Downloads folder.
void sdelat(Faily &f, int deystvie, const QString &a, const QString &b)
{
    // These four work on a row, so the row is selected first. The others take a path or a name, or
    // nothing at all, and need no row to be shown.
    if (deystvie == OTKRYT || deystvie == SKACHAT || deystvie == UDALIT_FAYL || deystvie == UDALIT_PAPKU)
        f.vybrat(stroka_s_imenem(f, a), Qt::NoModifier);
    switch (deystvie) {
    case OBNOVIT: f.obnovit(); break;
    case OTKRYT: f.otkryt_stroku(f.tekushchaya()); break;
    case NAVERKH: f.naverkh(); break;
    case SKACHAT: f.skachat_vybrannoe(QUrl::fromLocalFile(b)); break;
    case OTPRAVIT: f.otpravit_fayly({QUrl::fromLocalFile(a)}); break;
    case SOZDAT_PAPKU: f.sozdat_papku(a); break;
    // Both go through the same call. Whether the phone gets "rm -f" or "rm -rf" follows from the
    // kind of the selected row, so the test must show the entry as the right kind beforehand,
    // which pokazat() does.
    case UDALIT_FAYL:
    case UDALIT_PAPKU: f.udalit_vybrannoe(); break;
    }
}

// Shows `put` holding the entry `imya` (a folder when `papka`), as the page
// shows a folder before anything in it can be chosen; the scripted adb then
// forgets its rules and log.
void pokazat(PodstavnoyAdb &adb, Faily &f, const QString &put, const QString &imya, bool papka)
{
    // The reset at the start drops rules left by an earlier step, and the one at the end leaves an
    // empty log, so a test counts only the commands of its own action. Rules for that action must
    // therefore be added after this call.
    adb.sbrosit();
    adb.pravilo({"shell", "ls -lA " + v_kavychkah(put.toStdString())},
                {stroka_ls(papka ? "drwxr-xr-x" : "-rw-r--r--", "3", imya.toStdString()) + "\n", "", 0});
    // Setting the path does not read the folder by itself; obnovit() starts the read.
    f.setPut(put);
    f.obnovit();
    dozhdatsya(f);
    QCOMPARE(f.oshibka(), QString());
    QVERIFY(stroka_s_imenem(f, imya) >= 0);
    adb.sbrosit();
}

// The listing most tests answer with. Its 1536 bytes are shown as "2 КБ", and the "total" line
// gives no row.
const std::string LISTING_SDCARD = "total 8\n" + stroka_ls("-rw-rw----", "1536", "My File.txt") + "\n";

} // namespace

// Qt Test runs each slot once, or once per row of the matching _data slot. Most tests give
// PodstavnoyAdb its rules, drive a Faily object, wait with dozhdatsya(), and then compare the
// shown state and the log of commands. Of several rules that match a command the earlier one
// answers, so narrow rules are added before wide ones.
class TstFaily : public QObject {
    Q_OBJECT
private Q_SLOTS:
    // Its QML face is checked with the other types' in tst_obekty.
    void obekt()
    {
        const QMetaObject &mo = Faily::staticMetaObject;
        // The entries are one model for the object's life.
        const QMetaProperty zapisi = mo.property(mo.indexOfProperty("zapisi"));
        // A view may keep the pointer it read once: changes arrive through the model's own
        // signals, as model_zapisey() checks, and not through a new value of this property.
        QVERIFY(zapisi.isConstant() && !zapisi.isWritable());
        QCOMPARE(zapisi.metaType(), QMetaType::fromType<ZapisiPapki *>());
        Faily f;
        QCOMPARE(f.put(), QString("/sdcard"));
        QVERIFY(!f.zanyat() && f.oshibka().isEmpty() && f.soobshchenie().isEmpty() && f.zapisi()->kolichestvo() == 0);
        QVERIFY(!f.peredacha() && f.progress() == 0 && f.hod().isEmpty());
    }

    // Nothing is read before a phone is chosen. Each newly chosen phone has
    // the shown folder read again, or /sdcard when that folder is not there;
    // one chosen while an operation runs is read after it.
    void novyy_telefon()
    {
        PodstavnoyAdb adb;
        // Answers a single time ("raz"), after which the next rule takes over for the same
        // command. The first phone thus has the DCIM folder and the second one does not.
        adb.pravilo({{"argumenty", {"shell", "ls -lA '/sdcard/DCIM'"}}, {"vyvod", LISTING_SDCARD}, {"raz", 1}});
        adb.pravilo({"shell", "ls -lA '/sdcard/DCIM'"}, {"", "ls: /sdcard/DCIM: No such file or directory\n", 1});
        // The delay keeps the object busy long enough for setSeriya("C") further down to arrive
        // while the read is still running.
        adb.pravilo({{"argumenty", {"shell", "ls -lA '/sdcard'"}}, {"vyvod", LISTING_SDCARD}, {"zaderzhka", 0.3}});
        Faily f;
        f.setPut("/sdcard/DCIM");
        // An empty serial means no phone is chosen, so nothing starts.
        f.setSeriya(QString());
        QVERIFY(!f.zanyat());
        f.setSeriya("A");
        QVERIFY(f.zanyat());
        dozhdatsya(f);
        QCOMPARE(f.put(), QString("/sdcard/DCIM"));
        QCOMPARE(f.zapisi()->kolichestvo(), 1);

        // The read of /sdcard/DCIM fails here and is followed by one of /sdcard. As the fallback
        // succeeds, the first failure is not shown as an error.
        f.setSeriya("B");
        dozhdatsya(f);
        QCOMPARE(f.oshibka(), QString());
        QCOMPARE(f.put(), QString("/sdcard"));
        QCOMPARE(f.zapisi()->kolichestvo(), 1);

        // This read is still running when the phone changes. The change is not lost: another read
        // follows once this one ends.
        f.obnovit();
        f.setSeriya("C");
        dozhdatsya(f);
        // The object may be idle for a moment between the two reads, so the wait also asks for the
        // full number of commands: one for A, two for B, one for obnovit() and one for C, five in
        // all.
        QTRY_VERIFY_WITH_TIMEOUT(!f.zanyat() && adb.zhurnal().size() == 5, 30000);
        // Taking the phone away starts no command either; the log compared below still has five
        // entries.
        f.setSeriya(QString());
        QVERIFY(!f.zanyat());
        QCOMPARE(adb.zhurnal(), (Zhurnal{{"shell", "ls -lA '/sdcard/DCIM'"},
                                         {"shell", "ls -lA '/sdcard/DCIM'"},
                                         {"shell", "ls -lA '/sdcard'"},
                                         {"shell", "ls -lA '/sdcard'"},
                                         {"shell", "ls -lA '/sdcard'"}}));
    }

    // Two calls in a row start one worker; the second is dropped.
    void vtoroy_vyzov_propushchen()
    {
        // The rule takes any command, so a second worker would be answered too and show up in the
        // log. naverkh() would add a listing of '/', and sozdat_papku() a mkdir.
        PodstavnoyAdb adb;
        adb.pravilo({{"argumenty", {"**"}}, {"vyvod", LISTING_SDCARD}, {"zaderzhka", 0.3}});
        Faily f;
        f.obnovit();
        f.naverkh();
        f.sozdat_papku("x");
        dozhdatsya(f);
        QCOMPARE(adb.zhurnal(), (Zhurnal{{"shell", "ls -lA '/sdcard'"}}));
    }

    // Rows for razobrat_stroku(), which reads one line. Seven fields come before the name,
    // separated by runs of white space; after the time exactly one separator is taken and the rest
    // is the name. The last column says whether that name can be relied on to be the file's own.
    void stroka_data()
    {
        QTest::addColumn<QByteArray>("stroka");
        QTest::addColumn<QStringList>("zapis"); // empty: the line is not an entry
        QTest::addColumn<bool>("tochnoe");
        const auto z = zapis;
        QTest::newRow("total") << QByteArray("total 24") << QStringList() << true;
        QTest::newRow("total alone") << QByteArray("total") << QStringList() << true;
        QTest::newRow("empty") << QByteArray("") << QStringList() << true;
        QTest::newRow("spaces") << QByteArray("   \t ") << QStringList() << true;
        QTest::newRow("folder, two spaces after the permissions")
            << QByteArray("drwxrwx--x  4 root sdcard_rw 3488 2024-01-01 12:34 Android")
            << z("d", "Android", "", "2024-01-01 12:34") << true;
        // 1536 / 1024 is 1.5, shown as "2 КБ". Both spaces inside the name must survive, unlike
        // doubled spaces between the fields.
        QTest::newRow("doubled space kept")
            << QByteArray("-rw-rw---- 1 u0_a1 media_rw 1536 2024-05-01 10:20 My  File.txt")
            << z("f", "My  File.txt", "2 КБ", "2024-05-01 10:20") << true;
        // The name of a link ends at the arrow ls adds. The size 21 is the length of
        // "/storage/self/primary".
        QTest::newRow("link")
            << QByteArray("lrwxrwxrwx 1 root root 21 2024-01-01 12:00 sdcard -> /storage/self/primary")
            << z("f", "sdcard", "21 Б", "2024-01-01 12:00") << true;
        // A size of 6 is the length of "b -> c", so the first arrow is the one ls put in.
        QTest::newRow("link target holding an arrow: size picks ls's arrow")
            << QByteArray("lrwxrwxrwx 1 root root 6 2024-01-01 12:00 a -> b -> c")
            << z("f", "a", "6 Б", "2024-01-01 12:00") << true;
        // The same text with size 1 fits the target "c", so the second arrow is the one ls put in
        // and "a -> b" is the name.
        QTest::newRow("link name holding an arrow: size picks ls's arrow")
            << QByteArray("lrwxrwxrwx 1 root root 1 2024-01-01 12:00 a -> b -> c")
            << z("f", "a -> b", "1 Б", "2024-01-01 12:00") << true;
        // The possible targets are 6 and 1 bytes long and neither is 40. The first arrow is then
        // used for showing, and the name is marked doubtful so that no action runs on it.
        QTest::newRow("two arrows, size fits neither")
            << QByteArray("lrwxrwxrwx 1 root root 40 2024-01-01 12:00 a -> b -> c")
            << z("f", "a", "40 Б", "2024-01-01 12:00") << false;
        // The size is 2^64 - 2, so adding even a small length to it would wrap round to a small
        // number and could seem to fit. It must count as fitting neither arrow. Shown in gigabytes
        // it is 2^34.
        QTest::newRow("two arrows, size near the 64-bit limit")
            << QByteArray("lrwxrwxrwx 1 root root 18446744073709551614 2024-01-01 12:00 a -> b -> c")
            << z("f", "a", "17179869184.0 ГБ", "2024-01-01 12:00") << false;
        // The permissions start with "-", so this is no link and the arrow is part of the name.
        QTest::newRow("arrow in a file name is the name")
            << QByteArray("-rw-r--r-- 1 root root 3 2024-01-01 12:00 a -> b")
            << z("f", "a -> b", "3 Б", "2024-01-01 12:00") << true;
        // The message splits into exactly seven words, which leaves nothing for a name. This is
        // how an error text of this kind is kept out of the rows.
        QTest::newRow("too few parts") << QByteArray("ls: /sdcard/x: No such file or directory") << QStringList() << true;
        QTest::newRow("seven parts only") << QByteArray("-rw-r--r-- 1 root root 3 2024-01-01 12:00")
                                          << QStringList() << true;
        // The separator is there but the name after it is empty, which is not an entry either.
        QTest::newRow("seven parts and a space") << QByteArray("-rw-r--r-- 1 root root 3 2024-01-01 12:00 ")
                                                 << QStringList() << true;
        // "10," and "235" are two fields where a file has one. The parser must step over both, or
        // the date would be taken for part of something else; the size becomes 0.
        QTest::newRow("device: major and minor take the size's place")
            << QByteArray("crw-rw-rw- 1 root root 10, 235 2024-01-01 12:00 fuse")
            << z("f", "fuse", "0 Б", "2024-01-01 12:00") << true;
        QTest::newRow("device padded like toybox")
            << QByteArray("crw------- 1 root root  10,   7 2024-01-01 12:00 loop7")
            << z("f", "loop7", "0 Б", "2024-01-01 12:00") << true;
        // Of the two spaces after the time the first is the separator and the second belongs to
        // the name.
        QTest::newRow("leading space kept") << QByteArray("-rw-r--r-- 1 root root 1 2024-01-01 12:00  a")
                                            << z("f", " a", "1 Б", "2024-01-01 12:00") << true;
        QTest::newRow("trailing spaces kept") << QByteArray("-rw-r--r-- 1 root root 1 2024-01-01 12:00 b  ")
                                              << z("f", "b  ", "1 Б", "2024-01-01 12:00") << true;
        // The literal is split in two because "b" is a hexadecimal digit and would otherwise be
        // read as part of the \xA0 escape.
        QTest::newRow("no-break space in the name")
            << QByteArray("-rw-r--r-- 1 root root 1 2024-01-01 12:00 a\xC2\xA0" "b")
            << z("f", "a\xC2\xA0" "b", "1 Б", "2024-01-01 12:00") << true;
        // The separators here are a tab and U+3000, the wide space, written as its three UTF-8
        // bytes.
        QTest::newRow("fields split by other white space")
            << QByteArray("-rw-r--r--\t1\xE3\x80\x80root root 1 2024-01-01 12:00 c")
            << z("f", "c", "1 Б", "2024-01-01 12:00") << true;
        // A single line cannot tell whether the "\r" is a line end or part of the name, so the
        // name is kept with it and marked doubtful. razobrat_vyvod() sees all lines and can
        // decide; vyvod_celikom_data() has both cases.
        QTest::newRow("control character in the name")
            << QByteArray("-rw-r--r-- 1 root root 1 2024-01-01 12:00 c\r")
            << z("f", "c\r", "1 Б", "2024-01-01 12:00") << false;
        // U+FFFD stands where bytes were replaced, so the real name on the phone can no longer be
        // built from it.
        QTest::newRow("bytes lost to U+FFFD")
            << QByteArray("-rw-r--r-- 1 root root 1 2024-01-01 12:00 bad\xEF\xBF\xBD")
            << z("f", "bad\xEF\xBF\xBD", "1 Б", "2024-01-01 12:00") << false;
        // Marked doubtful so that opening or deleting this row cannot reach the parent folder.
        QTest::newRow("dot-dot is never listed by -A")
            << QByteArray("drwxr-xr-x 2 root root 0 2024-01-01 12:00 ..")
            << z("d", "..", "", "2024-01-01 12:00") << false;
        // A leading plus is accepted before digits. A sign with no digits after it, as in the next
        // two rows, gives 0.
        QTest::newRow("size with plus") << QByteArray("-rw-r--r-- 1 r r +1024 2024-01-01 12:00 s")
                                        << z("f", "s", "1 КБ", "2024-01-01 12:00") << true;
        QTest::newRow("size minus") << QByteArray("-rw-r--r-- 1 r r - 2024-01-01 12:00 s")
                                    << z("f", "s", "0 Б", "2024-01-01 12:00") << true;
        QTest::newRow("size plus alone") << QByteArray("-rw-r--r-- 1 r r + 2024-01-01 12:00 s")
                                         << z("f", "s", "0 Б", "2024-01-01 12:00") << true;
        // This is 2^64, one more than fits. The size becomes 0 and does not wrap, and the row
        // itself stays usable. The next row holds 2^64 - 1, the largest size still read.
        QTest::newRow("size overflowing 64 bits")
            << QByteArray("-rw-r--r-- 1 r r 18446744073709551616 2024-01-01 12:00 s")
            << z("f", "s", "0 Б", "2024-01-01 12:00") << true;
        QTest::newRow("largest size") << QByteArray("-rw-r--r-- 1 r r 18446744073709551615 2024-01-01 12:00 s")
                                      << z("f", "s", "17179869184.0 ГБ", "2024-01-01 12:00") << true;
        // 1024 bytes is the last accepted length; the next row has one byte more and is no entry
        // at all.
        QTest::newRow("name of 1024 bytes") << QByteArray("-rw-r--r-- 1 r r 1 2024-01-01 12:00 ") + QByteArray(1024, 'n')
                                            << z("f", std::string(1024, 'n'), "1 Б", "2024-01-01 12:00") << true;
        QTest::newRow("name longer than any file system holds")
            << QByteArray("-rw-r--r-- 1 r r 1 2024-01-01 12:00 ") + QByteArray(1025, 'n') << QStringList() << true;
        // The length limit is for the name alone. The target of 4000 bytes is dropped with its
        // arrow, and 4000 / 1024 = 3.9 is shown as "4 КБ".
        QTest::newRow("long link target is cut off")
            << QByteArray("lrwxrwxrwx 1 r r 4000 2024-01-01 12:00 l -> ") + QByteArray(4000, 't')
            << z("f", "l", "4 КБ", "2024-01-01 12:00") << true;
        // A line with such a field is refused whole, so the oversized text never becomes part of a
        // row.
        QTest::newRow("date field of megabytes")
            << QByteArray("-rw-r--r-- 1 r r 1 ") + QByteArray(100000, '2') + " 12:00 n" << QStringList() << true;
        // A size that is not a number throughout counts as 0, not as the 12 at its start.
        QTest::newRow("size with letters") << QByteArray("-rw-r--r-- 1 r r 12k 2024-01-01 12:00 s")
                                           << z("f", "s", "0 Б", "2024-01-01 12:00") << true;
    }
    void stroka()
    {
        QFETCH(QByteArray, stroka);
        QFETCH(QStringList, zapis);
        QFETCH(bool, tochnoe);
        const auto e = razobrat_stroku(stroka.toStdString());
        // An empty expected list means the line must give no entry, so the two conditions have to
        // agree before any field is looked at.
        QCOMPARE(e.has_value(), !zapis.isEmpty());
        if (e) {
            // The outer parentheses are needed: the commas inside the braces would otherwise split
            // the macro's arguments. The size of a folder is blanked, as in the shown rows.
            QCOMPARE((QStringList{e->papka ? "d" : "f", q(e->imya), e->papka ? "" : q(razmer_tekstom(e->bayty)),
                                  q(e->data)}),
                     zapis);
            QCOMPARE(e->tochnoe, tochnoe);
        }
    }

    void razmer_data()
    {
        QTest::addColumn<qulonglong>("bayty");
        QTest::addColumn<QString>("tekst");
        // Halves go to the even digit: 2560 is 2.5 KB and gives 2, 3584 is 3.5 KB and gives 4,
        // 1310720 is 1.25 MB and gives 1.2. The unit is chosen before rounding, so 1048575, one
        // byte short of a megabyte, reads "1024 КБ" and not "1.0 МБ".
        const std::pair<qulonglong, const char *> sluchai[] = {
            {0, "0 Б"}, {1023, "1023 Б"}, {1024, "1 КБ"}, {1536, "2 КБ"}, {2560, "2 КБ"}, {3584, "4 КБ"},
            {1048575, "1024 КБ"}, {1048576, "1.0 МБ"}, {1310720, "1.2 МБ"}, {1153433, "1.1 МБ"},
            {1073741823, "1024.0 МБ"}, {1073741824, "1.0 ГБ"}, {2147483648ull, "2.0 ГБ"},
        };
        for (const auto &[b, t] : sluchai)
            QTest::newRow(t) << b << QString::fromUtf8(t);
    }
    void razmer()
    {
        QFETCH(qulonglong, bayty);
        QFETCH(QString, tekst);
        QCOMPARE(q(razmer_tekstom(bayty)), tekst);
    }

    // A desktop whose numbers use a decimal comma changes nothing.
    void razmer_pri_chuzhoy_lokali()
    {
        struct Zapyataya : std::numpunct<char> {
            char do_decimal_point() const override { return ','; }
        };
        // The new locale takes ownership of the facet, so there is no delete. A locale built from
        // a custom facet has no name, and global() then leaves the C library's locale as it was;
        // that one is changed separately below.
        const std::locale staraya = std::locale::global(std::locale(std::locale::classic(), new Zapyataya));
        const QLocale staraya_qt;
        QLocale::setDefault(QLocale(QLocale::Russian, QLocale::Russia));
        // Copied into a string because setlocale() may reuse the buffer it returned at the next
        // call.
        const std::string c_staraya = std::setlocale(LC_ALL, nullptr);
        const bool c_smenena = std::setlocale(LC_ALL, "ru_RU.UTF-8") || std::setlocale(LC_ALL, "de_DE.UTF-8");
        // The text is made while all three locales are changed and compared only after they are
        // restored. A failing comparison returns at once and would otherwise leave the comma
        // locale to the tests that follow.
        const std::string tekst = razmer_tekstom(1310720);
        std::setlocale(LC_ALL, c_staraya.c_str());
        QLocale::setDefault(staraya_qt);
        std::locale::global(staraya);
        QCOMPARE(q(tekst), QString("1.2 МБ"));
        // Without either locale installed the C part was not exercised; the test says so and still
        // counts as passed for the other two.
        if (!c_smenena)
            qInfo("no comma locale installed for the C library; C++ and Qt locales checked");
    }

    void puti_data()
    {
        QTest::addColumn<QString>("put");
        QTest::addColumn<QString>("vverh");
        // The root is its own parent, so going up from it stays there.
        QTest::newRow("root") << "/" << "/";
        QTest::newRow("sdcard") << "/sdcard" << "/";
        QTest::newRow("deeper") << "/sdcard/DCIM" << "/sdcard";
        // The path is cut at its last slash and not tidied first, so a final slash costs one step:
        // "/sdcard/" leads to "/sdcard". In the same way "/a//b" gives "/a/". A path with no
        // slash, or one whose last slash is the first character, gives the root.
        QTest::newRow("final slash") << "/sdcard/" << "/sdcard";
        QTest::newRow("no slash") << "sdcard" << "/";
        QTest::newRow("double slash kept") << "/a//b" << "/a/";
    }
    void puti()
    {
        QFETCH(QString, put);
        QFETCH(QString, vverh);
        QCOMPARE(q(roditel(put.toStdString())), vverh);
    }

    // Rows come as a whole listing in ls order and must leave razobrat_vyvod() in display order:
    // folders first, then by lower-case name compared byte by byte. In the last row "ΟΔΟΣ" lowers
    // to a final sigma (CF 82), which sorts before the plain one (CF 83) of "οδοσ", and "İx"
    // lowers to "i", U+0307 and "x".
    void poryadok_data()
    {
        QTest::addColumn<QByteArray>("vyvod");
        QTest::addColumn<QStringList>("imena");
        const auto f = [](const char *i) { return stroka_ls("-rw-r--r--", "1", i) + "\n"; };
        const auto d = [](const char *i) { return stroka_ls("drwxr-xr-x", "0", i) + "\n"; };
        QTest::newRow("folders first, case ignored")
            << QByteArray::fromStdString(f("Z.txt") + d("b") + f("a.txt") + d("A") + d("c"))
            << QStringList{"A", "b", "c", "a.txt", "Z.txt"};
        // In UTF-8 "е" is D0 B5, "я" is D1 8F and "ё" is D1 91, which gives this order. "ель" goes
        // before "Ель2" because it is its beginning.
        QTest::newRow("Io after ya") << QByteArray::fromStdString(f("Ёж") + f("яма") + f("ель") + f("Ель2"))
                                     << QStringList{"ель", "Ель2", "яма", "Ёж"};
        // "B" and "b" compare as equal, and so do "a" and "A". Each pair keeps the order it came
        // in, which requires a stable sort.
        QTest::newRow("equal lower case keeps ls order")
            << QByteArray::fromStdString(f("B") + f("a") + f("b") + f("A"))
            << QStringList{"a", "A", "B", "b"};
        // U+FF41 starts with byte EF and the emoji with F0, so the emoji is last. Compared as
        // UTF-16 its first unit, D83D, would put it before FF41.
        QTest::newRow("prefix first, bytes not code units")
            << QByteArray::fromStdString(f("ab") + f("a") + f("\xF0\x9F\x98\x80") + f("\xEF\xBD\x81"))
            << QStringList{"a", "ab", "\uFF41", "\U0001F600"};
        // Full mappings: final sigma and dotted I.
        QTest::newRow("full lower-case forms")
            << QByteArray::fromStdString(f("ΟΔΟΣ") + f("οδοσ") + f("İx") + f("i\xCC\x87" "a"))
            << QStringList{"i\u0307a", "İx", "ΟΔΟΣ", "οδοσ"};
    }
    void poryadok()
    {
        QFETCH(QByteArray, vyvod);
        QFETCH(QStringList, imena);
        QStringList poluchennye;
        for (const auto &e : razobrat_vyvod(vyvod.toStdString()))
            poluchennye << q(e.imya);
        QCOMPARE(poluchennye, imena);
    }

    // A download folder comes as a URL: a local one gives its path with the
    // percent-encoding undone, any other is refused before anything runs.
    void mestnyy_put_data()
    {
        QTest::addColumn<QUrl>("adres");
        QTest::addColumn<QString>("put");
        QTest::newRow("plain") << QUrl("file:///home/u/Downloads") << "/home/u/Downloads";
        // %25 is a percent sign, %20 a space, %23 "#", %3F "?" and %D0%81 the letter Ё. Undone
        // once, they give the path; undoing the result again could change a name that holds a real
        // percent sign.
        QTest::newRow("percent, space, hash, question, Ё")
            << QUrl("file:///tmp/100%25%20%23%3F%D0%81") << "/tmp/100% #?Ё";
        QTest::newRow("made from a path") << QUrl::fromLocalFile("/tmp/a b#c%d") << "/tmp/a b#c%d";
        QTest::newRow("web") << QUrl("https://example.org/x") << "";
        // A bare path without the file scheme does not count as local, although it looks like a
        // path on this computer.
        QTest::newRow("no scheme") << QUrl("/tmp/x") << "";
        QTest::newRow("empty") << QUrl() << "";
    }
    void mestnyy_put()
    {
        QFETCH(QUrl, adres);
        QFETCH(QString, put);
        // The namespace is written out because this test method has the same name and would hide
        // the function.
        const auto itog = vorelan::mestnyy_put(adres);
        // An empty expected path marks a refusal, and the message must quote the address as given.
        if (put.isEmpty()) {
            QVERIFY(!itog);
            QCOMPARE(q(itog.oshibka()), "Скачать можно только в папку на этом компьютере, а не в «" +
                                            adres.toDisplayString() + "»");
            return;
        }
        QVERIFY(itog);
        QCOMPARE(q(*itog), put);
    }
    void skachat_ne_v_mestnuyu_papku()
    {
        // The last rule would let a pull succeed. The unchanged number of commands at the end thus
        // shows that the refusal, and not a failing adb, stopped the download.
        PodstavnoyAdb adb;
        adb.pravilo({"shell", "*"}, {LISTING_SDCARD, "", 0});
        adb.pravilo({"**"}, {"", "", 0});
        Faily f;
        f.obnovit();
        dozhdatsya(f);
        const auto vyzovov = adb.zhurnal().size();
        // A refused action must clear the message of the one before it, or the page would show an
        // old success next to the new error.
        f.setSoobshchenie("old message");
        f.vybrat_vse();
        f.skachat_vybrannoe(QUrl("https://example.org/"));
        QVERIFY(!f.zanyat());
        QCOMPARE(f.oshibka(), QString("Скачать можно только в папку на этом компьютере, а не в «https://example.org/»"));
        QCOMPARE(f.soobshchenie(), QString());
        // Cleared so that the second refusal has to set its own text.
        f.setOshibka({});
        f.skachat_vybrannoe(QUrl("sftp://host/tmp"));
        QVERIFY(!f.zanyat());
        QCOMPARE(f.oshibka(), QString("Скачать можно только в папку на этом компьютере, а не в «sftp://host/tmp»"));
        QCOMPARE(adb.zhurnal().size(), vyzovov);
    }

    // The kind comes from the part after the last dot, with letter case ignored, and a folder is a
    // folder whatever its name ends in. "backup.tar.gz" is judged by "gz". A name whose dot is
    // first, last or absent falls to "drugoe", as does an unknown ending.
    void ikonki_data()
    {
        QTest::addColumn<QString>("imya");
        QTest::addColumn<bool>("papka");
        QTest::addColumn<QString>("ikonka");
        QTest::addColumn<QString>("vid");
        QTest::newRow("folder") << "DCIM" << true << "folder" << "papka";
        QTest::newRow("folder named like a photo") << "a.jpg" << true << "folder" << "papka";
        QTest::newRow("photo") << "IMG_0001.jpg" << false << "image-x-generic" << "izobrazhenie";
        QTest::newRow("upper-case ending") << "IMG_0001.HEIC" << false << "image-x-generic" << "izobrazhenie";
        QTest::newRow("webp") << "Ёлка.webp" << false << "image-x-generic" << "izobrazhenie";
        QTest::newRow("video") << "VID 1.mp4" << false << "video-x-generic" << "video";
        QTest::newRow("audio") << "песня.Opus" << false << "audio-x-generic" << "zvuk";
        QTest::newRow("archive") << "backup.tar.gz" << false << "package-x-generic" << "arhiv";
        QTest::newRow("app") << "app.apk" << false << "package-x-generic" << "arhiv";
        QTest::newRow("document") << "Договор.pdf" << false << "x-office-document" << "dokument";
        QTest::newRow("text") << "notes.txt" << false << "x-office-document" << "dokument";
        QTest::newRow("no ending") << "README" << false << "text-x-generic" << "drugoe";
        QTest::newRow("hidden file") << ".nomedia" << false << "text-x-generic" << "drugoe";
        QTest::newRow("dot at the end") << "a." << false << "text-x-generic" << "drugoe";
        QTest::newRow("unknown ending") << "a.bin" << false << "text-x-generic" << "drugoe";
        QTest::newRow("ending only in the middle") << "jpg.backup" << false << "text-x-generic" << "drugoe";
    }
    void ikonki()
    {
        QFETCH(QString, imya);
        QFETCH(bool, papka);
        QFETCH(QString, ikonka);
        QFETCH(QString, vid);
        const VidFayla v = vid_fayla(imya.toStdString(), papka);
        // Converted with an explicit length, so no terminating zero is relied on.
        QCOMPARE(QString::fromLatin1(v.ikonka.data(), qsizetype(v.ikonka.size())), ikonka);
        QCOMPARE(QString::fromLatin1(v.vid.data(), qsizetype(v.vid.size())), vid);
        // The model's row gives the same kind; the icon when the theme has it.
        ZapisiPapki m;
        // Another entry is put before the tested one, so a model that answered from row 0 whatever
        // the index would be caught.
        ElementPapki pered, element;
        pered.imya = "before";
        element.imya = imya.toStdString();
        element.papka = papka;
        QVERIFY(m.zadat({zapis_iz(pered), zapis_iz(element)}));
        QCOMPARE(m.data(m.index(1), ZapisiPapki::Vid).toString(), vid);
        // The icon depends on the theme installed where the test runs, so an empty value is
        // accepted, but not a different icon.
        const QString est = m.data(m.index(1), ZapisiPapki::Ikonka).toString();
        QVERIFY2(est == ikonka || est.isEmpty(), qPrintable(est));
    }

    // The listing reaches the view as rows in display order, each field a
    // role by its name; the same listing again leaves the rows alone, and
    // another replaces them in one reset.
    void model_zapisey()
    {
        PodstavnoyAdb adb;
        // The phone's order is zebra.jpg, DCIM, Альфа.txt. The model must show the folder first,
        // then the Latin name, then the Cyrillic one.
        adb.pravilo({{"argumenty", {"shell", "ls -lA '/sdcard'"}},
                     {"vyvod", "total 8\n" + stroka_ls("-rw-rw----", "2048", "zebra.jpg") + "\n" +
                                   stroka_ls("drwxrwx--x", "3452", "DCIM") + "\n" +
                                   stroka_ls("-rw-rw----", "5", "Альфа.txt") + "\n"},
});
        adb.pravilo({"shell", "ls -lA '/sdcard/DCIM'"}, {"total 0\n", "", 0});
        Faily f;
        ZapisiPapki &m = *f.zapisi();
        // roleNames() is a hash without a fixed order, so the names are sorted before comparing.
        QList<QByteArray> roli = m.roleNames().values();
        std::sort(roli.begin(), roli.end());
        QCOMPARE(roli, (QList<QByteArray>{"ikonka", "imya", "miniatyura", "papka", "razmer", "tochnoe", "vid", "vremya"}));
        // Attached before the first read, so the counts below cover the life of the model from its
        // empty state.
        QSignalSpy sbrosy(&m, &QAbstractItemModel::modelReset);
        QSignalSpy kolichestvo(&m, &ZapisiPapki::kolichestvoChanged);
        f.obnovit();
        dozhdatsya(f);
        QCOMPARE(m.rowCount(), 3);
        QCOMPARE(m.kolichestvo(), 3);
        const auto rol = [&m](const char *imya) { return m.roleNames().key(imya); };
        const auto stroka = [&](int i) {
            const QModelIndex s = m.index(i);
            return QVariantList{m.data(s, rol("papka")), m.data(s, rol("imya")), m.data(s, rol("razmer")),
                                m.data(s, rol("vremya")), m.data(s, rol("vid"))};
        };
        // ls reports 3452 bytes for the folder itself; the row leaves the size empty.
        QCOMPARE(stroka(0), (QVariantList{true, "DCIM", "", "2024-05-01 10:20", "papka"}));
        QCOMPARE(stroka(1), (QVariantList{false, "zebra.jpg", "2 КБ", "2024-05-01 10:20", "izobrazhenie"}));
        QCOMPARE(stroka(2), (QVariantList{false, "Альфа.txt", "5 Б", "2024-05-01 10:20", "dokument"}));
        // One past the last row: the model gives an invalid value, not a leftover one.
        QVERIFY(!m.data(m.index(3), rol("imya")).isValid());
        QCOMPARE(sbrosy.size(), 1);
        QCOMPARE(kolichestvo.size(), 1);

        // Reading the same listing again must not reset the model, because a reset would drop the
        // user's selection. Both the reset count and the selected row are checked.
        f.vybrat(1, Qt::NoModifier);
        f.obnovit();
        dozhdatsya(f);
        QCOMPARE(sbrosy.size(), 1);
        QCOMPARE(f.vybrannye(), QList<int>{1});
        // There are three rows, so row 3 does not exist. The call returns false and starts no
        // command.
        QVERIFY(!f.otkryt_stroku(3));
        QVERIFY(!f.zanyat());

        QVERIFY(f.otkryt_stroku(0));
        dozhdatsya(f);
        QCOMPARE(f.put(), QString("/sdcard/DCIM"));
        QCOMPARE(sbrosy.size(), 2);
        QCOMPARE(kolichestvo.size(), 2);
        QCOMPARE(m.rowCount(), 0);
        // The rows the selection pointed at are gone, so it must be empty after another folder is
        // shown.
        QVERIFY(f.vybrannye().isEmpty());
    }

    // Letters written in two bytes are lowered from a table; a text that
    // also holds a three-byte character goes to ICU whole. Both agree on
    // every such letter, between others and at the end of a word.
    void nizhniy_registr_kak_v_icu()
    {
        // The euro sign takes three bytes in UTF-8 and so sends the whole text the other way. It
        // has no lower case, and cutting it off leaves the part that must match the table's
        // result.
        QCOMPARE(q(v_nizhniy_registr("ЁЛКА Σ ΟΔΟΣ İx")), q(v_nizhniy_registr("ЁЛКА Σ ΟΔΟΣ İx€")).chopped(1));
        QCOMPARE(q(v_nizhniy_registr("ΟΔΟΣ")), QString("οδος"));
        // These are all the code points UTF-8 writes in two bytes. For U+0451 the next line gives
        // 0xC0 | 0x11 = D1 and 0x80 | 0x11 = 91.
        for (char32_t c = 0x80; c < 0x800; ++c) {
            const std::string bukva{char(0xC0 | (c >> 6)), char(0x80 | (c & 0x3F))};
            // The three places matter for letters whose lower case depends on their neighbours: a
            // capital sigma becomes "σ" before a letter and "ς" at the end of a word.
            for (const std::string &slovo : {"A" + bukva + "b", "A" + bukva, bukva}) {
                const std::string tablica = v_nizhniy_registr(slovo);
                const std::string icu = v_nizhniy_registr(slovo + "€");
                // The euro sign follows the word without being a letter, so the end of the word
                // stays where it was. On failure the code point is printed in hexadecimal.
                QVERIFY2(tablica + "€" == icu, qPrintable(QString::number(uint(c), 16)));
            }
        }
    }

    void vyvod_celikom_data()
    {
        QTest::addColumn<QByteArray>("vyvod");
        QTest::addColumn<QStringList>("opisanie");
        const auto f = [](const char *i) { return stroka_ls("-rw-r--r--", "1", i); };
        // Every line ends in "\r\n", so the "\r" is a line end and no part of the names, which
        // stay exact.
        QTest::newRow("CRLF like LF")
            << QByteArray::fromStdString("total 3\r\n" + f("b") + "\r\n" + f("a") + "\r\n")
            << QStringList{"f|a|1 Б|", "f|b|1 Б|"};
        QTest::newRow("last line without newline")
            << QByteArray::fromStdString(f("b") + "\n" + f("a"))
            << QStringList{"f|a|1 Б|", "f|b|1 Б|"};
        // "rest" is not an entry, so it must be the remainder of the name before it. The row for
        // "n" is kept but marked doubtful; "a" and "z" are not affected.
        QTest::newRow("line break in a name: the entry before the broken line is doubtful")
            << QByteArray::fromStdString(f("a") + "\n" + f("n") + "\nrest\n" + f("z") + "\n")
            << QStringList{"f|a|1 Б|", "f|n|1 Б|NETOCHNOE", "f|z|1 Б|"};
        // An empty line after an entry may be the end of a name closing with a line break, so it
        // casts the same doubt.
        QTest::newRow("empty line inside")
            << QByteArray::fromStdString(f("n") + "\n\n" + f("z") + "\n")
            << QStringList{"f|n|1 Б|NETOCHNOE", "f|z|1 Б|"};
        // A file name may hold a line break followed by text that looks like an entry. Which of
        // two equal names is real cannot be told, so both are marked.
        QTest::newRow("a name forging a line: the repeated name is refused")
            << QByteArray::fromStdString(f("x") + "\n" + f("important") + "\n" + f("important") + "\n")
            << QStringList{"f|important|1 Б|NETOCHNOE", "f|important|1 Б|NETOCHNOE", "f|x|1 Б|"};
        // With "\r\n" throughout, the output is treated as coming from a terminal, where ls writes
        // special characters with a backslash. The backslash may then not be in the real name. In
        // the next row the plain line ends make it an ordinary character.
        QTest::newRow("terminal escapes names with backslashes")
            << QByteArray::fromStdString(f("a\\ b") + "\r\n" + f("c") + "\r\n")
            << QStringList{"f|a\\ b|1 Б|NETOCHNOE", "f|c|1 Б|"};
        QTest::newRow("backslash without a terminal is a name")
            << QByteArray::fromStdString(f("a\\ b") + "\n")
            << QStringList{"f|a\\ b|1 Б|"};
        // The other line ends in plain "\n", so this "\r" is not a line end but may belong to the
        // name, which makes it doubtful.
        QTest::newRow("carriage return ending one name among LF lines")
            << QByteArray::fromStdString(f("c") + "\r\n" + f("d") + "\n")
            << QStringList{"f|c|1 Б|NETOCHNOE", "f|d|1 Б|"};
        QTest::newRow("nothing parses") << QByteArray("ls: cannot open\nPermission denied\n") << QStringList{};
    }
    void vyvod_celikom()
    {
        QFETCH(QByteArray, vyvod);
        QFETCH(QStringList, opisanie);
        QCOMPARE(opisat(razobrat_vyvod(vyvod.toStdString())), opisanie);
    }

    // The phone's own ls on real files with awkward names.
    void nastoyashchiy_ls()
    {
        NeudobnayaPapka papka;
        papka.napolnit();
        // A failed check inside napolnit() returned from that method alone. Without this line the
        // test would go on with a half-filled folder.
        if (QTest::currentTestFailed())
            return;
        const QByteArray vyvod = toybox_ls(papka.dir.path());
        QVERIFY(!vyvod.isEmpty());
        // Bytes that are not UTF-8 are replaced before parsing, which is what marks the name
        // "bad\xff" as doubtful.
        const auto elementy = razobrat_vyvod(ispravit_utf8(vyvod.toStdString()));
        QCOMPARE(opisat(elementy), papka.ozhidaemoe());
        for (const auto &e : elementy)
            QCOMPARE(q(e.data), QString("2024-05-01 10:20"));
        if (!papka.est_ustroystvo)
            qInfo("device node not created here (no CAP_MKNOD); the rest checked");
    }

    // The expected commands are written as JSON, in the order they must run. Shell commands carry
    // the path in single quotes, with a quote inside it written as '\''. Arguments of pull and
    // push go to adb as they are, without quoting.
    void operacii_data()
    {
        QTest::addColumn<int>("deystvie");
        QTest::addColumn<QString>("put");
        QTest::addColumn<QString>("a");
        QTest::addColumn<QString>("b");
        QTest::addColumn<QString>("zhurnal"); // JSON list of argument lists
        QTest::addColumn<QString>("listing");
        QTest::addColumn<QString>("soobshchenie");
        QTest::newRow("obnovit") << int(OBNOVIT) << "/sdcard" << "" << ""
                                 << R"([["shell","ls -lA '/sdcard'"]])" << "/sdcard" << "";
        QTest::newRow("otkryt") << int(OTKRYT) << "/sdcard" << "it's" << ""
                                << R"([["shell","ls -lA '/sdcard/it'\\''s'"]])" << "/sdcard/it's" << "";
        QTest::newRow("naverkh") << int(NAVERKH) << "/sdcard" << "" << ""
                                 << R"([["shell","ls -lA '/'"]])" << "/" << "";
        // The folder made lies deeper, but the folder read again is the shown one.
        QTest::newRow("mkdir nested") << int(SOZDAT_PAPKU) << "/sdcard" << "a/b" << ""
                                      << R"([["shell","mkdir -p '/sdcard/a/b'"],["shell","ls -lA '/sdcard'"]])"
                                      << "/sdcard" << "";
        QTest::newRow("rm -rf quoted") << int(UDALIT_PAPKU) << "/sdcard" << "it's" << ""
                                       << R"([["shell","rm -rf '/sdcard/it'\\''s'"],["shell","ls -lA '/sdcard'"]])"
                                       << "/sdcard" << "Удалено: it's";
        // Inside single quotes the shell leaves $( ), backquotes and semicolons alone. In the root
        // the path has one slash, not two.
        QTest::newRow("rm -f with shell characters") << int(UDALIT_FAYL) << "/" << "$(id); `x` \"q\"" << ""
            << R"([["shell","rm -f '/$(id); `x` \"q\"'"],["shell","ls -lA '/'"]])" << "/" << "Удалено: $(id); `x` \"q\"";
        // KUDA stands for a Downloads folder in a temporary home.
        // A download leaves the phone as it was: the folder is not read again.
        QTest::newRow("pull unquoted") << int(SKACHAT) << "/sdcard/DCIM" << "photo 'x'.jpg" << "KUDA"
            << R"([["pull","-a","/sdcard/DCIM/photo 'x'.jpg","KUDA/.photo 'x'.jpg.chast"]])"
            << "/sdcard/DCIM" << "Скачано в KUDA: photo 'x'.jpg";
        QTest::newRow("push, scan failing, listing") << int(OTPRAVIT) << "/" << "/home/u/My File's;$x.jpg" << ""
            << R"([["push","/home/u/My File's;$x.jpg","/My File's;$x.jpg"],)"
               R"(["shell","am broadcast -a android.intent.action.MEDIA_SCANNER_SCAN_FILE -d file://'/My File'\\''s;$x.jpg'"],)"
               R"(["shell","ls -lA '/'"]])"
            << "/" << "Отправлено: My File's;$x.jpg";
    }
    void operacii()
    {
        QFETCH(int, deystvie);
        QFETCH(QString, put);
        QFETCH(QString, a);
        QFETCH(QString, b);
        QFETCH(QString, zhurnal);
        QFETCH(QString, listing);
        QFETCH(QString, soobshchenie);
        QTemporaryDir dom;
        // The folder does not exist yet, so the download also has to create it.
        const QString kuda = dom.path() + "/Downloads";
        b.replace("KUDA", kuda);
        zhurnal.replace("KUDA", kuda);
        soobshchenie.replace("KUDA", kuda);
        PodstavnoyAdb adb;
        Faily f;
        // These actions need their row on the page first. The last argument makes it a folder for
        // opening and for UDALIT_PAPKU, and a file otherwise.
        if (deystvie == OTKRYT || deystvie == SKACHAT || deystvie == UDALIT_FAYL || deystvie == UDALIT_PAPKU)
            pokazat(adb, f, put, a, deystvie != SKACHAT && deystvie != UDALIT_FAYL);
        f.setPut(put);
        // Kept for the download, after which the rows must be the same as before.
        const QList<QStringList> pokazannye = stroki(f);
        // The media scan fails loudly; everything else answers.
        adb.pravilo({{"argumenty", {"shell", "am broadcast -a android.intent.action.MEDIA_SCANNER_SCAN_FILE -d "
                                             "file://'/My File'\\''s;$x.jpg'"}},
                     {"oshibki", "Error: activity manager has died\n"}, {"kod", 255}});
        adb.pravilo({"shell", "*"}, {LISTING_SDCARD, "", 0});
        // The transferred size 3 is the size pokazat() gave the entry in its listing.
        adb.pravilo({{"argumenty", {"pull", "**"}}, {"peredacha", {{"razmer", 3}}}, {"vyvod", "ignored output\n"}});
        adb.pravilo({"**"}, {"ignored output\n", "", 0});
        // Old texts are set before the spy is made, so the spy counts only what the action itself
        // changes.
        f.setOshibka("old error");
        f.setSoobshchenie("old message");
        QSignalSpy soobshcheniya(&f, &Faily::soobshchenieChanged);
        sdelat(f, deystvie, a, b);
        // Checked before the event loop runs: the object is busy and the old texts are gone as
        // soon as the call returns.
        QVERIFY(f.zanyat());
        QVERIFY(f.oshibka().isEmpty());
        QVERIFY(f.soobshchenie().isEmpty());
        dozhdatsya(f);
        // The partial copy's name ends in six random characters.
        const QString vyzovy = q(nlohmann::json(adb.zhurnal()).dump())
                                   .replace(QRegularExpression("\\.chast-[A-Za-z0-9]{6}\""), ".chast\"");
        // The expected JSON is parsed and written out again, so its spacing cannot make the
        // comparison fail.
        QCOMPARE(vyzovy, QString::fromStdString(nlohmann::json::parse(zhurnal.toStdString()).dump()));
        QCOMPARE(f.oshibka(), QString());
        QCOMPARE(f.put(), listing);
        QCOMPARE(stroki(f), deystvie == SKACHAT
                                ? pokazannye
                                : QList<QStringList>{zapis("f", "My File.txt", "2 КБ", "2024-05-01 10:20")});
        QCOMPARE(f.soobshchenie(), soobshchenie);
        // One change clears the old message at the start; a second one comes if the action ends
        // with a message of its own.
        QCOMPARE(soobshcheniya.count(), soobshchenie.isEmpty() ? 1 : 2);
    }
    // Each row gives the answers of adb, the number of commands that may run and the text to show.
    // The number proves that a failed step stops those after it: one for a failed rm or push, two
    // where mkdir worked and the listing after it failed.
    void oshibki_data()
    {
        QTest::addColumn<int>("deystvie");
        QTest::addColumn<QString>("a");
        QTest::addColumn<QByteArray>("pravila"); // JSON list of rules
        QTest::addColumn<int>("vyzovov");
        QTest::addColumn<QString>("oshibka");
        QTest::newRow("folder missing")
            << int(OTKRYT) << "nope"
            << QByteArray(R"([{"argumenty": ["shell", "**"], "oshibki": "ls: /sdcard/nope: No such file or directory\n", "kod": 1}])")
            << 1 << "ls: /sdcard/nope: нет такого файла или папки";
        // The reason is printed on standard output here, with spaces round it. It must be found
        // there, trimmed and put into Russian like one from the error output.
        QTest::newRow("permission denied, error on standard output")
            << int(OBNOVIT) << ""
            << QByteArray(R"([{"argumenty": ["shell", "**"], "vyvod": "  ls: /sdcard: Permission denied \n", "kod": 1}])")
            << 1 << "ls: /sdcard: отказано в доступе";
        QTest::newRow("rm fails: no listing")
            << int(UDALIT_FAYL) << "x"
            << QByteArray(R"([{"argumenty": ["shell", "rm -f '/sdcard/x'"], "oshibki": "rm: /sdcard/x: Read-only file system\n", "kod": 1}])")
            << 1 << "rm: /sdcard/x: файловая система только для чтения";
        // The telling part is that the error of the listing is shown even though the folder was
        // made.
        QTest::newRow("done, but the listing after it fails")
            << int(SOZDAT_PAPKU) << "new"
            << QByteArray(R"([{"argumenty": ["shell", "mkdir -p '/sdcard/new'"]}, {"argumenty": ["shell", "**"], "oshibki": "error: device offline\n", "kod": 1}])")
            << 2 << "телефон не отвечает";
        QTest::newRow("push fails: no scan, no listing")
            << int(OTPRAVIT) << "/tmp/a.txt"
            << QByteArray(R"([{"argumenty": ["push", "**"], "oshibki": "adb: error: failed to copy '/tmp/a.txt' to '/sdcard/a.txt': remote Permission denied\n", "kod": 1}])")
            << 1 << "Файл «a.txt» не отправлен: телефон не дал записать в эту папку";
        QTest::newRow("pull fails: the reason in plain words")
            << int(SKACHAT) << "x"
            << QByteArray(R"([{"argumenty": ["pull", "**"], "oshibki": "adb: error: failed to stat remote object '/sdcard/x': No such file or directory\n", "kod": 1}])")
            << 1 << "Файл «x» не скачан: файла больше нет на телефоне";
    }
    void oshibki()
    {
        QFETCH(int, deystvie);
        QFETCH(QString, a);
        QFETCH(QByteArray, pravila);
        QFETCH(int, vyzovov);
        QFETCH(QString, oshibka);
        PodstavnoyAdb adb;
        Faily f;
        // A refresh has no entry to act on, so any name will do to fill the page. The entry is a
        // folder only when it is about to be opened.
        pokazat(adb, f, "/sdcard", a.isEmpty() ? "My File.txt" : a, deystvie == OTKRYT);
        const QList<QStringList> zapisi = stroki(f);
        QCOMPARE(zapisi.size(), 1);
        // Added after pokazat(), which empties the rules.
        for (const auto &p : nlohmann::json::parse(pravila.toStdString()))
            adb.pravilo(p);
        f.setSoobshchenie("before");
        sdelat(f, deystvie, a, "/tmp");
        dozhdatsya(f);
        QCOMPARE(f.oshibka(), oshibka);
        QCOMPARE(int(adb.zhurnal().size()), vyzovov);
        // After a failed open the page still shows the old folder and its rows, so path and rows
        // stay in step.
        QCOMPARE(f.put(), QString("/sdcard"));
        QCOMPARE(stroki(f), zapisi);
        QCOMPARE(f.soobshchenie(), QString());
        // The next call clears the error when it starts.
        adb.pravilo({"shell", "*"}, {LISTING_SDCARD, "", 0});
        f.obnovit();
        // Checked before waiting, as the clearing belongs to the start of the call and not to its
        // result.
        QCOMPARE(f.oshibka(), QString());
        dozhdatsya(f);
    }

    // /sdcard on a phone is a symbolic link, and ls -l shows a link given
    // on its command line as the link.
    void papka_za_ssylkoy()
    {
        PodstavnoyAdb adb;
        // The single row is a link whose name is the path that was asked for, not an entry inside
        // it. That is the sign to ask again with a final slash, which makes ls follow the link.
        adb.pravilo({"shell", "ls -lA '/sdcard'"},
                    {"lrwxrwxrwx 1 root root 21 2024-01-01 12:00 /sdcard -> /storage/self/primary\n", "", 0});
        adb.pravilo({"shell", "ls -lA '/sdcard/'"}, {LISTING_SDCARD, "", 0});
        Faily f;
        f.obnovit();
        dozhdatsya(f);
        QCOMPARE(adb.zhurnal(), (Zhurnal{{"shell", "ls -lA '/sdcard'"}, {"shell", "ls -lA '/sdcard/'"}}));
        // The slash is used for the command alone; the shown path does not gain it.
        QCOMPARE(f.put(), QString("/sdcard"));
        QCOMPARE(stroki(f), QList<QStringList>{zapis("f", "My File.txt", "2 КБ", "2024-05-01 10:20")});
        // A folder holding one entry of its own name is listed once.
        adb.sbrosit();
        // Here the one row also has the name asked for, but it is a plain file and no link. A
        // second listing would be wrong, so one command is expected.
        adb.pravilo({"shell", "ls -lA 'sdcard'"}, {stroka_ls("-rw-r--r--", "1", "sdcard") + "\n", "", 0});
        f.setPut("sdcard");
        f.obnovit();
        dozhdatsya(f);
        QCOMPARE(adb.zhurnal().size(), size_t(1));
        QCOMPARE(f.zapisi()->kolichestvo(), 1);
    }

    void bez_adb()
    {
        QTemporaryDir pusto;
        const QByteArray stary = qgetenv("PATH");
        // PATH points at an empty folder, so no adb can be found, neither a scripted one nor an
        // installed one. It is restored before the comparisons because a failing one returns at
        // once.
        qputenv("PATH", pusto.path().toLocal8Bit());
        Faily f;
        f.obnovit();
        dozhdatsya(f);
        qputenv("PATH", stary);
        QCOMPARE(f.oshibka(), QString("adb не запустился: Нет такого файла или папки (2)"));
        QVERIFY(f.zapisi()->kolichestvo() == 0);
    }

    // Whatever the phone prints ends in entries or an error.
    void plohoy_vyvod_data()
    {
        QTest::addColumn<QByteArray>("pravilo");
        QTest::addColumn<int>("zapisey");
        QTest::newRow("8 MB without a line end") << QByteArray(R"({"vyvod_razmer": 8000000})") << 0;
        QTest::newRow("binary junk") << QByteArray(R"({"vyvod_hex": "00ff0a0d0a2d72772d2020200a000000c0800a"})") << 0;
        QTest::newRow("8 MB of error") << QByteArray(R"({"oshibki_razmer": 8000000, "kod": 1})") << 0;
        std::string mnogo;
        // Every seventh entry, starting with the first, is a folder, so the sort has to split a
        // large list as well as order it. The names all differ, so none is taken for a repeat.
        for (int i = 0; i < 100000; ++i)
            mnogo += stroka_ls(i % 7 ? "-rw-r--r--" : "drwxr-xr-x", std::to_string(i * 977), "file " + std::to_string(i)) + "\n";
        QTest::newRow("100000 entries, 6 MB")
            << QByteArray::fromStdString(nlohmann::json{{"vyvod", mnogo}}.dump()) << 100000;
    }
    void plohoy_vyvod()
    {
        QFETCH(QByteArray, pravilo);
        QFETCH(int, zapisey);
        PodstavnoyAdb adb;
        auto p = nlohmann::json::parse(pravilo.toStdString());
        // The table's rows leave the command out; it is added here and takes any shell command.
        p["argumenty"] = {"shell", "**"};
        adb.pravilo(p);
        Faily f;
        f.obnovit();
        dozhdatsya(f);
        QCOMPARE(f.zapisi()->kolichestvo(), zapisey);
        // The error text arrives whole, neither cut nor dropped for its size.
        if (p.value("kod", 0) != 0)
            QCOMPARE(f.oshibka().size(), 8000000);
        else
            QCOMPARE(f.oshibka(), QString());
    }

    // Rows whose names the listing cannot carry exactly are refused before
    // any command runs, whatever their names show; the exact rows beside
    // them still work.
    void netochnye_otkazany_data()
    {
        QTest::addColumn<int>("deystvie");
        QTest::addColumn<QString>("imya");
        QTest::addColumn<QString>("tochnoe"); // an exact row for the same action
        QTest::addColumn<int>("vyzovov");     // its commands
        // The expected number is for the exact row: a deletion is followed by a listing and makes
        // two commands, while a download and an opening make one each.
        QTest::newRow("delete the half of a broken name") << int(UDALIT_FAYL) << "n" << "ok" << 2;
        QTest::newRow("download it") << int(SKACHAT) << "n" << "ok" << 1;
        QTest::newRow("open it") << int(OTKRYT) << "n" << "okd" << 1;
        QTest::newRow("lost bytes") << int(UDALIT_FAYL) << "bad\uFFFD" << "ok" << 2;
        QTest::newRow("control character: shown, never cut") << int(UDALIT_FAYL) << "a.txt\u2401x" << "a.txt" << 2;
        QTest::newRow("control character, download") << int(SKACHAT) << "a.txt\u2401x" << "a.txt" << 1;
    }
    void netochnye_otkazany()
    {
        QFETCH(int, deystvie);
        QFETCH(QString, imya);
        QFETCH(QString, tochnoe);
        QFETCH(int, vyzovov);
        PodstavnoyAdb adb;
        // Gives six rows. "l" alone is no entry and makes the "n" before it doubtful. "bad" and
        // the name with \x01 are doubtful by themselves, while "a.txt", "ok" and "okd" are exact.
        const std::string listing = stroka_ls("drwxr-xr-x", "1", "n") + "\nl\n" +
                                    stroka_ls("-rw-r--r--", "1", "bad\xff") + "\n" +
                                    stroka_ls("-rw-r--r--", "1", "a.txt") + "\n" +
                                    stroka_ls("-rw-r--r--", "1", std::string("a.txt\x01x")) + "\n" +
                                    stroka_ls("-rw-r--r--", "1", "ok") + "\n" +
                                    stroka_ls("drwxr-xr-x", "1", "okd") + "\n";
        // The listing is passed as hexadecimal because JSON text cannot carry the byte \xff.
        const nlohmann::json pravilo{{"argumenty", {"**"}},
                                     {"vyvod_hex", QByteArray::fromStdString(listing).toHex().toStdString()}};
        const nlohmann::json skachivanie{{"argumenty", {"pull", "**"}}, {"peredacha", {{"razmer", 1}}}};
        QTemporaryDir zagruzki;
        adb.pravilo(skachivanie);
        adb.pravilo(pravilo);
        Faily f;
        f.obnovit();
        dozhdatsya(f);
        QCOMPARE(f.zapisi()->kolichestvo(), 6);
        // Empties the log of the first read; it drops the rules too, so both are added again. The
        // pull rule goes first, as the other one would take pull as well.
        adb.sbrosit();
        adb.pravilo(skachivanie);
        adb.pravilo(pravilo);
        f.setSoobshchenie("before");
        sdelat(f, deystvie, imya, zagruzki.path());
        // The refusal happens within the call: no worker is started at all.
        QVERIFY(!f.zanyat());
        QCOMPARE(f.oshibka(), QString("Имя «%1» нельзя точно прочитать из списка телефона (перевод строки, "
                                      "управляющий знак, неверный UTF-8, « -> » в имени ссылки или повтор имени): "
                                      "действие отменено, чтобы не задеть другой файл").arg(imya));
        QCOMPARE(f.soobshchenie(), QString());
        // Gives a command started by mistake time to reach the log before the log is found empty.
        QTest::qWait(50);
        QVERIFY(adb.zhurnal().empty());
        // The exact row beside it: its own path, nothing else.
        sdelat(f, deystvie, tochnoe, zagruzki.path());
        dozhdatsya(f);
        QCOMPARE(f.oshibka(), QString());
        const auto zhurnal = adb.zhurnal();
        QCOMPARE(int(zhurnal.size()), vyzovov);
        const std::string put = "/sdcard/" + tochnoe.toStdString();
        // The path stands at index 2 for a pull, after "pull" and "-a", and goes unquoted. A shell
        // command is one string at index 1 with the path quoted.
        QVERIFY(deystvie == SKACHAT   ? zhurnal[0].at(2) == put
                : deystvie == OTKRYT ? zhurnal[0].at(1) == "ls -lA " + v_kavychkah(put)
                                     : zhurnal[0].at(1) == "rm -f " + v_kavychkah(put));
    }

    // A phone made of real files: every exact name reaches exactly its own
    // file, and the doubtful ones touch nothing.
    void nastoyashchiy_telefon()
    {
        NeudobnayaPapka papka;
        papka.napolnit();
        if (QTest::currentTestFailed())
            return;
        QTemporaryDir zagruzki;
        TelefonIzFaylov na_path;
        // The files' times were set in UTC, so the listing must be printed in the same zone.
        qputenv("TZ", "UTC");
        // Reached through a symbolic link, as /sdcard is on a phone.
        QTemporaryDir ssylki;
        const QString ssylka = ssylki.path() + "/sdcard";
        QVERIFY(QFile::link(papka.dir.path(), ssylka));
        Faily f;
        f.setPut(ssylka);
        f.obnovit();
        dozhdatsya(f);
        QCOMPARE(f.oshibka(), QString());
        QCOMPARE(f.zapisi()->kolichestvo(), papka.ozhidaemoe().size());
        QCOMPARE(f.put(), ssylka);

        // lstat() judges the entry itself. With stat() a link to a missing target would seem not
        // to exist.
        const auto est = [&](const std::string &imya) {
            struct stat st;
            return ::lstat(papka.p(imya).c_str(), &st) == 0;
        };
        const std::vector<std::string> vse{"a  b", "a b", "it's", "say \"hi\"", "$HOME", "a;b", "Ёжик.txt", "ёлка",
                                           "яблоко", "lead", " lead", "trail", "trail ", "l", "x", "n", "n\nl",
                                           "bad\xff", "pusto", "ssylka", "l -> y", "strelka -> v imeni", "bolshoy.img",
                                           "a.txt", "a.txt\x01x"};
        // The names that should still be on disk. udalit() takes one out after each accepted
        // deletion and then compares the whole set with the folder.
        auto ostalos = vse;
        // Selects the row showing `imya` as a click does.
        const auto vybrat = [&](const QString &imya) {
            const int stroka = stroka_s_imenem(f, imya);
            QVERIFY2(stroka >= 0, qPrintable(imya));
            f.vybrat(stroka, Qt::NoModifier);
        };
        // Takes the real name in bytes and finds the row by the name made for showing, which
        // differs where there are control characters. After every attempt all files are checked,
        // not just the chosen one, so a deletion that hit a neighbour is noticed at once. With
        // `ozhidaetsya` false the refusal must leave everything in place.
        const auto udalit = [&](const std::string &imya, bool ozhidaetsya) {
            vybrat(q(imya_dlya_pokaza(imya)));
            f.udalit_vybrannoe();
            dozhdatsya(f);
            if (ozhidaetsya) {
                QCOMPARE(f.oshibka(), QString());
                QCOMPARE(f.soobshchenie(), "Удалено: " + q(imya));
                std::erase(ostalos, imya);
            } else {
                QVERIFY(f.oshibka().startsWith("Имя «"));
            }
            for (const auto &i : vse)
                QVERIFY2(est(i) == (std::find(ostalos.begin(), ostalos.end(), i) != ostalos.end()), i.c_str());
        };
        const auto skachat = [&](const QString &imya, const QString &kuda) {
            vybrat(imya);
            f.skachat_vybrannoe(QUrl::fromLocalFile(kuda));
            dozhdatsya(f);
        };

        skachat(" lead", zagruzki.path());
        QCOMPARE(f.oshibka(), QString());
        // Two spaces stand after the colon: one from the message and one that starts the file's
        // name.
        QCOMPARE(f.soobshchenie(), "Скачано в " + zagruzki.path() + ":  lead");
        QVERIFY(QFile::exists(zagruzki.path() + "/ lead"));
        QVERIFY(!QFile::exists(zagruzki.path() + "/lead"));

        // The name that holds a control character after another file's name
        // is refused; that other file is neither taken for it nor touched.
        skachat("a.txt\u2401x", zagruzki.path());
        QVERIFY(f.oshibka().startsWith("Имя «a.txt\u2401x»"));
        QVERIFY(!QFile::exists(zagruzki.path() + "/a.txt"));
        udalit("a.txt\x01x", false);
        skachat("a.txt", zagruzki.path());
        QCOMPARE(f.oshibka(), QString());
        QFile skachannyy(zagruzki.path() + "/a.txt");
        QVERIFY(skachannyy.open(QIODevice::ReadOnly));
        QCOMPARE(skachannyy.readAll(), QByteArray("KEEP ME"));
        // The original on the phone is read as well, since a download must leave it as it was.
        QFile ostavshiysya(papka.put("a.txt"));
        QVERIFY(ostavshiysya.open(QIODevice::ReadOnly));
        QCOMPARE(ostavshiysya.readAll(), QByteArray("KEEP ME"));

        // A Downloads folder that does not exist yet is made, not written over.
        const QString novaya = zagruzki.path() + "/Загрузки";
        skachat("a b", novaya);
        QCOMPARE(f.oshibka(), QString());
        QVERIFY(QFile::exists(novaya + "/a b"));
        // A plain file stands where the folder should be. The download must fail with the system's
        // "not a directory" error, 20, and the file must keep its length of 0.
        QFile pomekha(zagruzki.path() + "/fayl");
        QVERIFY(pomekha.open(QIODevice::WriteOnly));
        pomekha.close();
        skachat("a b", pomekha.fileName());
        QCOMPARE(f.oshibka(), "не удалось создать папку " + pomekha.fileName() + ": Это не папка (20)");
        QCOMPARE(pomekha.size(), 0);

        udalit(" lead", true);
        udalit("trail ", true);
        udalit("l -> y", true);
        QVERIFY(est("x")); // the link went, not its target
        udalit("strelka -> v imeni", true);
        udalit("it's", true);
        udalit("$HOME", true);
        udalit("say \"hi\"", true);
        udalit("a;b", true);
        udalit("a  b", true);
        udalit("Ёжик.txt", true);
        // Both "n" and "n\nl" are shown as "n", so deleting either row is refused and both files
        // stay.
        udalit("n", false);
        udalit("bad\xEF\xBF\xBD", false);
        udalit("bolshoy.img", true);

        // Folders: a nested one made in one step, then removed with what is inside.
        f.sozdat_papku("новая/вложенная");
        dozhdatsya(f);
        QCOMPARE(f.oshibka(), QString());
        QVERIFY(QFileInfo(papka.put("новая/вложенная")).isDir());
        // The folder was made just now, so its row must carry the present date and not the one
        // given to the prepared files.
        QVERIFY(!stroki(f).contains(zapis("d", "новая", "", "2024-05-01 10:20")));
        vybrat("новая");
        f.udalit_vybrannoe();
        dozhdatsya(f);
        QCOMPARE(f.soobshchenie(), QString("Удалено: новая"));
        QVERIFY(!QFileInfo::exists(papka.put("новая")));

        // Sending a file whose name the shell would love to read: the scan
        // fails here (no am) and is ignored.
        QTemporaryDir mestnaya;
        // The name holds single quotes, a semicolon and a command substitution. It must arrive as
        // plain text, both in the folder and in the shown row.
        const QString otkuda = mestnaya.path() + "/say 'hi'; $(id).txt";
        QFile fayl(otkuda);
        QVERIFY(fayl.open(QIODevice::WriteOnly));
        fayl.write("data");
        fayl.close();
        f.otpravit_fayly({QUrl::fromLocalFile(otkuda)});
        dozhdatsya(f);
        QCOMPARE(f.oshibka(), QString());
        QCOMPARE(f.soobshchenie(), QString("Отправлено: say 'hi'; $(id).txt"));
        QVERIFY(QFile::exists(papka.put("say 'hi'; $(id).txt")));
        QVERIFY(stroka_s_imenem(f, "say 'hi'; $(id).txt") >= 0);
    }
};

// Runs the tests with a QCoreApplication: there is an event loop, which the waiting needs, but no
// display is required.
QTEST_GUILESS_MAIN(TstFaily)
#include "tst_faily.moc"
