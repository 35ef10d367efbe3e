// The Files page as a file manager: free space, rename, move and copy on the
// phone, open on the desktop, installing apps and search. The rules as
// tables; the operations on the phone made of this machine's files, and the
// phone's answers that files cannot give from the scripted adb.

#include "faily.h"
#include "fayly.h"
#include "mesto.h"
#include "otkrytie.h"
#include "perenos.h"
#include "poisk.h"
#include "ustanovka.h"
#include "podstavnoy_adb.h"
#include "tekst.h"
#include "vypolnit_adb.h"

#include <QDesktopServices>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>

#include <dirent.h>
#include <fcntl.h>
#include <sys/statvfs.h>
#include <unistd.h>

using namespace vorelan;
using namespace vorelan::test;
using Zhurnal = std::vector<std::vector<std::string>>;

namespace {

// The rules under test work in UTF-8 std::string and the page in QString; fromStdString decodes
// UTF-8, so the Cyrillic names keep their letters on the way into a comparison.
QString q(const std::string &s) { return QString::fromStdString(s); }

// The retrying check runs the event loop while it waits, so the process answers and timers that
// end an operation get through. It gives up after 30 seconds. A failed check marks the test failed
// and returns from this helper; the calling test goes on with its next line.
void dozhdatsya(Faily &f) { QTRY_VERIFY_WITH_TIMEOUT(!f.zanyat(), 30000); }

// Builds a long-listing line with a fixed size of 3 and a fixed date, as the tests that use it
// care about name and type. The type is the first letter of `prava`: "drwxrwx--x" makes a folder,
// "-rw-rw----" a file.
std::string stroka_ls(const std::string &prava, const std::string &imya)
{
    return prava + " 1 u0_a1 media_rw 3 2024-05-01 10:20 " + imya + "\n";
}

// A name of 255 bytes, the most a phone's file system takes.
const QString DLINNOE = QString(127, QChar(0x44F)) + "x";
// Names a shell would take apart unless quoted, each of its own kind.
const QStringList NEUDOBNYE{"a  b", "it's", "say \"hi\"", "$(id)", "-lead", "Ёлка", "a;b", "`x` *", DLINNOE};

// A folder on this machine that the phone made of files shows.
struct Papka {
    QTemporaryDir dir;

    // An empty name means the folder itself, so the same call serves for the root and for entries
    // below it. The name may hold slashes, as in "Папка/в/г".
    QString put(const QString &imya = {}) const { return imya.isEmpty() ? dir.path() : dir.path() + "/" + imya; }
    // Makes the missing parent folders first, so one call with "Папка/в/г" lays out a whole
    // branch. Opening for writing truncates: a second call with the same name replaces the bytes,
    // which the test of opened files uses to change a file on the phone.
    void fayl(const QString &imya, const QByteArray &soderzhimoe)
    {
        QVERIFY(QDir().mkpath(QFileInfo(put(imya)).path()));
        QFile f(put(imya));
        QVERIFY2(f.open(QIODevice::WriteOnly), qPrintable(imya));
        QCOMPARE(f.write(soderzhimoe), qint64(soderzhimoe.size()));
    }
    void papka(const QString &imya) { QVERIFY(QDir().mkpath(put(imya))); }
    QByteArray prochitat(const QString &imya) const
    {
        QFile f(put(imya));
        // An entry that can't be opened reads as a marker instead of empty bytes, so a missing
        // file can't pass for an empty one in a comparison. A folder in the place of a file gives
        // the marker too.
        return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray("<нет>");
    }
    // The names in a folder below this one, sorted.
    QStringList imena(const QString &podpapka = {}) const
    {
        // Hidden and system entries are listed as well: a name with a leading dot or a leftover of
        // an odd kind would otherwise escape the comparisons that demand an exact set of names.
        QStringList v = QDir(put(podpapka)).entryList(QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot);
        // Sorted by character code, the order QStringList::sort also gives the expected lists.
        // Capitals come first, so "It's" stands before "a;b" and Cyrillic after both.
        v.sort();
        return v;
    }
};

// Looks through the rows now shown, so an entry hidden by the filter or by another folder gives
// -1. A row number holds only until the list changes, which is why the tests look the name up
// again instead of keeping the number.
int stroka_s_imenem(Faily &f, const QString &imya)
{
    for (int i = 0; i < f.zapisi()->kolichestvo(); ++i)
        if (f.zapisi()->stroka(i)->imya == imya)
            return i;
    return -1;
}

// The explicit obnovit makes the call useful for the folder already shown too: after a file is
// overwritten, the same path is passed again to get its new size into the list. It returns with
// the listing finished, so a count of the phone's commands taken next leaves this reading out.
void pokazat(Faily &f, const QString &put)
{
    f.setPut(put);
    f.obnovit();
    dozhdatsya(f);
    QCOMPARE(f.oshibka(), QString());
    QCOMPARE(f.put(), put);
}

// Selects the rows of these names, as clicks with Ctrl do.
void vybrat(Faily &f, const QStringList &imena)
{
    // The first click carries no modifier and so replaces whatever was selected before; the later
    // ones add to it. Tests can therefore call this several times in a row without clearing the
    // selection.
    f.vybrat(stroka_s_imenem(f, imena.value(0)), Qt::NoModifier);
    for (qsizetype i = 1; i < imena.size(); ++i)
        f.vybrat(stroka_s_imenem(f, imena[i]), Qt::ControlModifier);
    // Guards the tests themselves: with a misspelt name or a row not shown, the operation after
    // this would run on fewer entries than the table says.
    QCOMPARE(f.vybrannye().size(), imena.size());
}

// Gives names instead of row numbers, since rows shift when a listing is read anew or filtered,
// while the names that ought to stay selected are known beforehand.
QStringList imena_vybrannyh(Faily &f)
{
    QStringList v;
    for (const int i : f.vybrannye())
        v << f.zapisi()->stroka(i)->imya;
    return v;
}

// How the entries travel in the table of transfers. VYREZAT and TASHCHIT take them out of their
// folder, the other two leave them there. The table stores them as int, a type QFETCH knows
// without registering the enum.
enum Perenos { VYREZAT, KOPIROVAT, TASHCHIT, TASHCHIT_S_CTRL };

// Stands for the desktop's default applications: records the file URLs
// it is asked to open.
class Otkryvatel : public QObject {
    Q_OBJECT
public:
    // The handler is registered for the whole process and found by the slot's name, so `otkryt`
    // has to stay a slot taking a single QUrl. It must exist before a file is opened; otherwise
    // the desktop would start a real application.
    Otkryvatel() { QDesktopServices::setUrlHandler("file", this, "otkryt"); }
    ~Otkryvatel() override { QDesktopServices::unsetUrlHandler("file"); }
    // Kept in the order of the requests, repeats included: opening the same copy twice has to give
    // two equal entries.
    QStringList adresa;
public Q_SLOTS:
    // Stored as plain paths, so they can be compared with paths in the cache folder and passed to
    // QFile directly.
    void otkryt(const QUrl &adres) { adresa << adres.toLocalFile(); }
};

// Files 0 to n-1 in a new folder, made without a process per file.
void mnogo_faylov(const QString &papka, int n, const QString &nachalo = "IMG_")
{
    QVERIFY(QDir().mkpath(papka));
    for (int i = 0; i < n; ++i) {
        // Counting from 10000 gives the numbers five digits each without padding, so the names
        // have one length and sort by number. For n = 99 they run from IMG_10000.jpg to
        // IMG_10098.jpg. The files stay empty; the tests need their names and their number.
        const QByteArray put = (papka + "/" + nachalo + QString::number(10000 + i) + ".jpg").toUtf8();
        const int fd = ::open(put.constData(), O_CREAT | O_WRONLY, 0644);
        QVERIFY(fd >= 0);
        ::close(fd);
    }
}

// Whether a process of this machine still has `tekst` in its command line.
bool process_s(const QByteArray &tekst)
{
    // Walks /proc, where a folder with a numeric name is a process. If /proc can't be opened, the
    // loop has nothing to read and the answer is false.
    DIR *d = ::opendir("/proc");
    bool est = false;
    while (const dirent *z = d ? ::readdir(d) : nullptr) {
        QFile f(QStringLiteral("/proc/%1/cmdline").arg(z->d_name));
        // A process may end between the reading of its folder's name and the opening of its
        // command line; the open then fails and the entry is passed over. The arguments are
        // separated by zero bytes, so `tekst` has to lie within a single argument to be found.
        if (z->d_name[0] >= '0' && z->d_name[0] <= '9' && f.open(QIODevice::ReadOnly) && f.readAll().contains(tekst))
            est = true;
    }
    if (d)
        ::closedir(d);
    return est;
}

} // namespace

// A test with a _data function beside it runs once per row of that table. The tests build their
// own folders or scripts, so none relies on what an earlier one left. Where a Faily object is
// used, it is declared after the phone it talks to and so is destroyed before it; keep that order
// in new tests. PodstavnoyAdb serves answers written in the test, TelefonIzFaylov runs the
// commands against folders of this machine.
class TstOperacii : public QObject {
    Q_OBJECT
private Q_SLOTS:
    // The output counts blocks of 1024 bytes and the result is in bytes, so expected values are
    // written as blocks times 1024: 115855636 blocks are 118636171264 bytes. A total of 0 stands
    // for a refusal, which the test turns into an expected empty result.
    void df_data()
    {
        QTest::addColumn<QByteArray>("vyvod");
        QTest::addColumn<qulonglong>("vsego"); // 0: nothing read
        QTest::addColumn<qulonglong>("svobodno");
        QTest::newRow("toybox") << QByteArray("Filesystem     1K-blocks     Used Available Use% Mounted on\n"
                                              "/dev/fuse      115855636 54320000  61535636  47% /storage/emulated\n")
                                << 115855636ull * 1024 << 61535636ull * 1024;
        QTest::newRow("the second file system is not this folder's")
            << QByteArray("Filesystem 1K-blocks Used Available Use% Mounted on\n/dev/a 2048 1024 1024  50% /data\n"
                          "/dev/b 4096 0 4096 0% /data/x\n")
            << 2048ull * 1024 << 1024ull * 1024;
        // The mount point is the last column and may hold spaces, so the number of words in a data
        // line isn't fixed. The figures still have to be read: 10 blocks give 10240 bytes.
        QTest::newRow("mount point with spaces") << QByteArray("Filesystem 1K-blocks Used Available Use% Mounted on\n"
                                                               "/dev/x 10 0 10 0% /mnt/a b\n")
                                                 << 10240ull << 10240ull;
        QTest::newRow("header only: the folder is not there")
            << QByteArray("Filesystem     1K-blocks Used Available Use% Mounted on\n") << 0ull << 0ull;
        // The single line counts as the header, which leaves no data line behind it. Nothing is
        // read, although its figures would parse.
        QTest::newRow("a data line without a header is taken for one")
            << QByteArray("/dev/x 10 0 10 0% /\n") << 0ull << 0ull;
        QTest::newRow("not numbers") << QByteArray("Filesystem 1K-blocks Used Available Use% Mounted on\n"
                                                   "/dev/x ten 0 10 0% /\n")
                                     << 0ull << 0ull;
        // The percentage is part of what makes a data line recognisable. Without it the line is
        // refused as a whole, instead of yielding figures from columns that may have shifted.
        QTest::newRow("no percentage") << QByteArray("Filesystem 1K-blocks Used Available Use% Mounted on\n"
                                                     "/dev/x 10 0 10 /\n")
                                       << 0ull << 0ull;
        // The total is 2^64 - 1 blocks, so its size in bytes doesn't fit into 64 bits. It has to
        // stop at the largest value, 18446744073709551615; a plain multiplication would wrap to
        // 18446744073709550592. The free figure, one block, is converted as usual to 1024.
        QTest::newRow("blocks beyond 64 bits of bytes")
            << QByteArray("Filesystem 1K-blocks Used Available Use% Mounted on\n"
                          "/dev/x 18446744073709551615 0 1 0% /\n")
            << 18446744073709551615ull << 1024ull;
        // A carriage return at the end of a line must not spoil the reading: 4 blocks are 4096
        // bytes and 2 are 2048.
        QTest::newRow("CR LF") << QByteArray("Filesystem 1K-blocks Used Available Use% Mounted on\r\n"
                                             "/dev/x 4 2 2 50% /\r\n")
                               << 4096ull << 2048ull;
    }
    void df()
    {
        QFETCH(QByteArray, vyvod);
        QFETCH(qulonglong, vsego);
        QFETCH(qulonglong, svobodno);
        const auto mesto = razobrat_df(vyvod.toStdString());
        // Both directions are checked here: a row with a total of 0 must give no value, and any
        // other row must give one before it is dereferenced.
        QCOMPARE(mesto.has_value(), vsego != 0);
        if (mesto)
            QCOMPARE(*mesto, (Mesto{vsego, svobodno}));
    }

    // The page's line: read after the listing, again after every operation,
    // for the folder shown; nothing while no page shows it, and an empty
    // line when the phone cannot tell.
    void mesto_posle_operaciy()
    {
        PodstavnoyAdb adb;
        // Adds an answer that serves one reading and is then used up. The three answers below
        // differ in their figures, so the text on the page tells which reading it came from.
        // Figures are in blocks of 1024 bytes: 2097152 is 2.0 ГБ, 1048576 is 1.0 ГБ and 1024 is
        // 1.0 МБ.
        const auto df = [&](const std::string &put, const std::string &vsego, const std::string &svobodno) {
            adb.pravilo({{"argumenty", {"shell", "df -k -- " + v_kavychkah(put)}},
                         {"vyvod", "Filesystem 1K-blocks Used Available Use% Mounted on\n/dev/fuse " + vsego +
                                       " 0 " + svobodno + " 50% /storage/emulated\n"},
                         {"raz", 1}});
        };
        // The listings carry no "raz" and so can be asked for again: the folder DCIM is read twice
        // below, once on entering it and once by obnovit.
        adb.pravilo({"shell", "ls -lA '/sdcard'"}, {stroka_ls("drwxrwx--x", "DCIM"), "", 0});
        adb.pravilo({"shell", "ls -lA '/sdcard/DCIM'"}, {"", "", 0});
        adb.pravilo({"shell", "mkdir -p '/sdcard/new'"}, {});
        df("/sdcard", "2097152", "1048576");
        df("/sdcard", "2097152", "1024");
        df("/sdcard/DCIM", "4194304", "2048");
        Faily f;
        f.obnovit();
        dozhdatsya(f);
        // Gives a reading that was queued, if there was one, the chance to start. Without this the
        // empty text below could mean merely that the event loop had not come round to it.
        QCoreApplication::processEvents();
        QCOMPARE(f.mesto(), QString());
        // Counts the commands that begin with "df " in the log; each match adds 1 to the sum as a
        // bool. The log also holds the listings and the mkdir, which must not be counted.
        const auto komandy_df = [&] {
            int n = 0;
            for (const auto &k : adb.zhurnal())
                n += k.size() == 2 && nachinaetsya_s(k[1], "df ");
            return n;
        };
        // A reading made now would take the first answer, and the counts
        // below would be one higher.
        f.setPokazat_mesto(true);
        // The free space is read after the listing, so its text may arrive when dozhdatsya has
        // already returned; hence the retrying comparison here and below.
        QTRY_COMPARE(f.mesto(), QString("Свободно 1.0 ГБ из 2.0 ГБ"));
        f.sozdat_papku("new");
        dozhdatsya(f);
        QTRY_COMPARE(f.mesto(), QString("Свободно 1.0 МБ из 2.0 ГБ"));
        f.otkryt_stroku(0);
        dozhdatsya(f);
        QCOMPARE(f.put(), QString("/sdcard/DCIM"));
        QTRY_COMPARE(f.mesto(), QString("Свободно 2.0 МБ из 4.0 ГБ"));
        // One reading when the page began to show the figure, one after the new folder, one after
        // entering DCIM. The listing made before the page showed it adds none.
        QCOMPARE(komandy_df(), 3);
        // No answer the rules know: nothing is shown rather than another storage's figures.
        f.obnovit();
        dozhdatsya(f);
        // The answer for this folder was used up by the reading before, so this one gets nothing
        // it can parse. The old "2.0 МБ из 4.0 ГБ" has to disappear instead of staying on the
        // page.
        QTRY_COMPARE(f.mesto(), QString());
        QCOMPARE(komandy_df(), 4);
    }

    // The phone's own df (toybox) reads the storage of the folder.
    void mesto_na_telefone()
    {
        QTemporaryDir papka;
        TelefonIzFaylov telefon;
        struct statvfs st;
        // The same file system is measured from this side before the phone is asked, to have a
        // total to compare with.
        QCOMPARE(::statvfs(papka.path().toLocal8Bit().constData(), &st), 0);
        Faily f;
        f.setPut(papka.path());
        f.setPokazat_mesto(true);
        f.obnovit();
        dozhdatsya(f);
        QCOMPARE(f.oshibka(), QString());
        // Waits for some text first; the checks of its wording below are made once and don't
        // retry.
        QTRY_VERIFY(!f.mesto().isEmpty());
        // The free figure moves with whatever else writes to this disk.
        const QString vsego = q(razmer_tekstom(std::uint64_t(st.f_blocks) * st.f_frsize));
        // f_blocks counts units of f_frsize, so their product is the total in bytes. The total is
        // compared exactly, the free part just by the words around it.
        QVERIFY2(f.mesto().startsWith("Свободно ") && f.mesto().endsWith(" из " + vsego), qPrintable(f.mesto()));
    }

    // F2 and a typed name: any name a shell would misread reaches exactly
    // the entry and its new name; what cannot be a name is refused before
    // anything runs (the editor stays for the fix); a taken name is kept.
    void pereimenovanie_data()
    {
        QTest::addColumn<QString>("staroe");
        QTest::addColumn<QString>("novoe");
        QTest::addColumn<QString>("oshibka"); // empty: renamed
        QTest::addColumn<bool>("na_telefone"); // the phone was asked
        for (qsizetype i = 0; i < NEUDOBNYE.size(); ++i) {
            // Pairs a name with the next one of the list plus a "2": "a  b" becomes "it's2", and
            // the last wraps round to "a  b2". So the awkward names are tried on both sides of the
            // command. The longest name plus "2" has 256 bytes, one too many, and the size check
            // leaves that pair out; its own row follows the loop.
            const QString staroe = NEUDOBNYE[i], novoe = NEUDOBNYE[(i + 1) % NEUDOBNYE.size()] + "2";
            if (novoe.toUtf8().size() <= 255)
                QTest::newRow(qPrintable("to " + novoe.left(12))) << staroe << novoe << QString() << true;
        }
        QTest::newRow("255 bytes") << "x" << DLINNOE << QString() << true;
        QTest::newRow("a folder with what it holds") << "Папка" << "Папка 2" << QString() << true;
        // Whether a name is taken is for the phone to tell, so this row and the next expect a
        // command. The rows after them break a rule on the form of a name and expect none.
        QTest::newRow("taken") << "x" << "b"
                               << "В папке уже есть «b»: имя не изменено" << true;
        QTest::newRow("taken by a folder") << "x" << "Папка"
                                           << "В папке уже есть «Папка»: имя не изменено" << true;
        const QString pustoe = "Имя не может быть пустым";
        QTest::newRow("empty") << "x" << "" << pustoe << false;
        QTest::newRow("dot") << "x" << "." << "Имена «.» и «..» значат саму папку и папку над ней: дать их нельзя"
                             << false;
        QTest::newRow("dot dot") << "x" << ".."
                                 << "Имена «.» и «..» значат саму папку и папку над ней: дать их нельзя" << false;
        QTest::newRow("slash") << "x" << "../x"
                               << "В имени не может быть знака «/»: он разделяет папки" << false;
        QTest::newRow("line break") << "x" << "a\nb"
                                    << "В имени не может быть управляющих знаков, таких как перевод строки" << false;
        // The limit is in bytes, not letters: 127 Cyrillic letters of two bytes each, "x" and "y"
        // make 256 bytes in 129 characters.
        QTest::newRow("256 bytes") << "x" << DLINNOE + "y"
                                   << "Имя длиннее 255 байт: столько файловая система не примет" << false;
    }
    void pereimenovanie()
    {
        QFETCH(QString, staroe);
        QFETCH(QString, novoe);
        QFETCH(QString, oshibka);
        QFETCH(bool, na_telefone);
        Papka p;
        // These two exist in every row. They are the taken names where the table wants one, and
        // otherwise bystanders whose bytes must come through unchanged.
        p.fayl("b", "B");
        p.fayl("Папка/вложенный", "inside");
        // "Папка" already stands there as a folder; making a file of that name would fail.
        if (staroe != "Папка")
            p.fayl(staroe, "old");
        QTemporaryDir zhurnaly;
        TelefonIzFaylov telefon(zhurnaly.path() + "/telefon.jsonl");
        Faily f;
        pokazat(f, p.put());
        // Taken after the listing, which is in the log itself. What is added from here on comes
        // from the renaming.
        const auto do_ = telefon.zhurnal().size();
        vybrat(f, {staroe});
        QVERIFY(f.nachat_pereimenovanie());
        QCOMPARE(f.pereimenuemaya(), stroka_s_imenem(f, staroe));
        f.pereimenovat(novoe);
        dozhdatsya(f);
        QCOMPARE(f.oshibka(), oshibka);
        QCOMPARE(telefon.zhurnal().size() > do_, na_telefone);
        // -1 means that no editor is open. A name refused for its form leaves the editor on the
        // old row; once the phone has been asked the editor is closed, even when the answer is
        // that the name is taken.
        QCOMPARE(f.pereimenuemaya(), na_telefone ? -1 : stroka_s_imenem(f, staroe));
        if (!oshibka.isEmpty()) {
            QVERIFY(p.imena().contains(staroe));
            QCOMPARE(p.prochitat("b"), QByteArray("B"));
            QCOMPARE(p.prochitat("Папка/вложенный"), QByteArray("inside"));
            return;
        }
        QCOMPARE(f.soobshchenie(), "Переименовано: «" + staroe + "» → «" + novoe + "»");
        QVERIFY(!p.imena().contains(staroe));
        // For the folder, a file inside it is read under the new name, which shows that the tree
        // went along and not just that a folder of that name exists.
        QCOMPARE(p.prochitat(staroe == "Папка" ? novoe + "/вложенный" : novoe),
                 QByteArray(staroe == "Папка" ? "inside" : "old"));
        QCOMPARE(p.prochitat("b"), QByteArray("B"));
        // The renamed row is the one selected.
        QCOMPARE(imena_vybrannyh(f), QStringList{novoe});
    }

    // Where each entry goes: taken names (whatever their case) skipped or
    // given the next free number, folders numbered without an ending, and
    // no number given twice.
    void plan_data()
    {
        QTest::addColumn<QStringList>("imena");   // the set; a final "/" marks a folder
        QTest::addColumn<QStringList>("v_celi");  // what the target holds
        QTest::addColumn<int>("reshenie");
        QTest::addColumn<QStringList>("kuda");    // names taken in the target, in the set's order
        QTest::addColumn<QStringList>("zanyatye");
        const int P = int(Stolknovenie::propustit), O = int(Stolknovenie::oba);
        // The final "/" is a mark of this table alone. It is taken off before the plan is made and
        // the expected names don't carry it.
        QTest::newRow("nothing taken") << QStringList{"a.jpg", "Б/"} << QStringList{"c"} << P
                                       << QStringList{"a.jpg", "Б"} << QStringList{};
        // Upper and lower case count as the same name, so "A.jpg" meets "a.JPG". The taken name is
        // reported as the set spells it.
        QTest::newRow("skip, case ignored") << QStringList{"A.jpg", "b"} << QStringList{"a.JPG"} << P
                                            << QStringList{"b"} << QStringList{"A.jpg"};
        // The number goes before the ending of a file but after the whole name of a folder.
        // ".bashrc" has nothing before its dot, so it has no ending and becomes ".bashrc (2)".
        // Case is ignored for Cyrillic too: "Фото" meets "фото".
        QTest::newRow("keep both") << QStringList{"a.jpg", "Фото/", ".bashrc"} << QStringList{"a.jpg", "фото", ".bashrc"} << O
                                   << QStringList{"a (2).jpg", "Фото (2)", ".bashrc (2)"}
                                   << QStringList{"a.jpg", "Фото", ".bashrc"};
        // Numbers are looked up without regard to case as well: "a (2).jpg" and "A (3).JPG" are
        // both in use, so the next one is 4.
        QTest::newRow("the next free number") << QStringList{"a.jpg"} << QStringList{"a.jpg", "a (2).jpg", "A (3).JPG"} << O
                                              << QStringList{"a (4).jpg"} << QStringList{"a.jpg"};
        // The number 2 is free in the target but belongs to another entry of the same set. The two
        // must end up as 2 and 3, or one would land on the other. "a.jpg" alone is reported as
        // taken.
        QTest::newRow("a number the set brings itself") << QStringList{"a.jpg", "a (2).jpg"} << QStringList{"a.jpg"} << O
                                                        << QStringList{"a (2).jpg", "a (3).jpg"} << QStringList{"a.jpg"};
    }
    void plan()
    {
        QFETCH(QStringList, imena);
        QFETCH(QStringList, v_celi);
        QFETCH(int, reshenie);
        QFETCH(QStringList, kuda);
        QFETCH(QStringList, zanyatye);
        Nabor nabor{"/sdcard/a", {}, true};
        for (QString i : imena) {
            // Read before remove('/') strips the mark from the name. The loop works on a copy of
            // the string for that reason.
            const bool papka = i.endsWith('/');
            nabor.zapisi.push_back({i.remove('/').toStdString(), papka});
        }
        std::vector<std::string> cel;
        for (const auto &i : v_celi)
            cel.push_back(i.toStdString());
        const PlanVstavki plan = sostavit_plan(nabor, "/sdcard/b", cel, Stolknovenie(reshenie));
        QStringList poluchennye, zanyatye_v_plane;
        for (const Punkt &p : plan.punkty) {
            // The folder is checked before it is cut off: "/sdcard/b/" has ten characters, which
            // is the count given to substr below.
            QVERIFY(nachinaetsya_s(p.otkuda, "/sdcard/a/") && nachinaetsya_s(p.kuda, "/sdcard/b/"));
            poluchennye << q(p.kuda.substr(10));
        }
        // Both sides are sorted, so the plan may list its steps in any order. The taken names are
        // compared as they come, since they reach the user's question.
        poluchennye.sort();
        kuda.sort();
        QCOMPARE(poluchennye, kuda);
        for (const auto &z : plan.zanyatye)
            zanyatye_v_plane << q(z);
        QCOMPARE(zanyatye_v_plane, zanyatye);
    }

    // Cut and paste, copy and paste, and a drag onto a folder row (with
    // Ctrl: a copy), on the phone made of files: every name reaches its
    // own entry, bytes and folders arrive whole, a taken name is asked
    // about once, and nothing goes into itself.
    void perenos_data()
    {
        QTest::addColumn<int>("kak");
        QTest::addColumn<QStringList>("imena");   // in the shown folder; "Папка" holds a tree
        QTest::addColumn<QString>("cel");         // the target below the shown folder; "" the shown one
        QTest::addColumn<QStringList>("v_celi");  // files the target holds before, with "old" in them
        // The answers in use are 0, paste nothing; 1, leave out the taken entries; 2, keep both
        // under a new number.
        QTest::addColumn<int>("otvet");           // to the question; -1: none asked
        QTest::addColumn<QStringList>("posle");   // the target's names after
        QTest::addColumn<QString>("itog");        // the message, or "!" and the error
        // With more than one entry the message gives their number, here the nine awkward names; a
        // single entry is given by its name, as in the row below.
        QTest::newRow("cut, awkward names") << int(VYREZAT) << NEUDOBNYE << "cel" << QStringList{} << -1
                                           << NEUDOBNYE << "Перемещено: 9";
        QTest::newRow("copy a tree") << int(KOPIROVAT) << QStringList{"Папка"} << "cel" << QStringList{} << -1
                                     << QStringList{"Папка"} << "Скопировано: Папка";
        QTest::newRow("drag") << int(TASHCHIT) << QStringList{"$(id)", "Папка"} << "cel" << QStringList{} << -1
                              << QStringList{"$(id)", "Папка"} << "Перемещено: 2";
        QTest::newRow("drag with Ctrl") << int(TASHCHIT_S_CTRL) << QStringList{"-lead"} << "cel" << QStringList{}
                                        << -1 << QStringList{"-lead"} << "Скопировано: -lead";
        // "It's" and "it's" are two names to the disk of this machine, yet they count as a clash.
        // One entry stays behind, so the message names the one that moved and counts the other.
        QTest::newRow("taken, skipped") << int(VYREZAT) << QStringList{"a;b", "it's"} << "cel" << QStringList{"It's"}
                                        << 1 << QStringList{"It's", "a;b"} << "Перемещено: a;b; пропущено: 1";
        // The target's "Папка" is a plain file holding "old", so this row also covers a folder
        // that meets a file of the same name. The folder arrives as "Папка (2)".
        QTest::newRow("taken, both kept") << int(KOPIROVAT) << QStringList{"it's", "Папка"} << "cel"
                                          << QStringList{"it's", "Папка"} << 2
                                          << QStringList{"Папка", "Папка (2)", "it's", "it's (2)"} << "Скопировано: 2";
        QTest::newRow("taken, dragged, both kept") << int(TASHCHIT) << QStringList{"Ёлка"} << "cel" << QStringList{"ёлка"}
                                                   << 2 << QStringList{"ёлка", "Ёлка (2)"} << "Перемещено: Ёлка (2)";
        QTest::newRow("taken, not pasted") << int(VYREZAT) << QStringList{"it's"} << "cel" << QStringList{"it's"} << 0
                                           << QStringList{"it's"} << "";
        // An empty `cel` is the folder shown itself, so a copy meets its own original and the
        // question comes up. The list of names after stays empty, as the test compares names just
        // for a folder below.
        QTest::newRow("copied into its own folder: both kept") << int(KOPIROVAT) << QStringList{"a  b"} << ""
                                                               << QStringList{} << 2 << QStringList{} << "Скопировано: a  b (2)";
        // A cut entry is already where it would go. That is answered with a message, without the
        // question a copy would raise.
        QTest::newRow("cut and pasted where it is") << int(VYREZAT) << QStringList{"a  b"} << "" << QStringList{} << -1
                                                    << QStringList{} << "Уже в этой папке";
        // The names after are what "Папка" held from the start: the refusal must leave the tree
        // untouched.
        QTest::newRow("a folder into itself") << int(VYREZAT) << QStringList{"Папка"} << "Папка" << QStringList{} << -1
                                              << QStringList{"в", "файл"} << "!Папку «Папка» нельзя поместить в саму себя";
        QTest::newRow("a folder into its own subfolder") << int(KOPIROVAT) << QStringList{"Папка"} << "Папка/в"
                                                         << QStringList{} << -1 << QStringList{"г"}
                                                         << "!Папку «Папка» нельзя поместить в саму себя";
    }
    void perenos()
    {
        QFETCH(int, kak);
        QFETCH(QStringList, imena);
        QFETCH(QString, cel);
        QFETCH(QStringList, v_celi);
        QFETCH(int, otvet);
        QFETCH(QStringList, posle);
        QFETCH(QString, itog);
        Papka p;
        // Each file holds its own name as its bytes, so two entries that changed places would be
        // noticed. "Папка" is made as a tree just below.
        for (const QString &i : imena)
            if (i != "Папка")
                p.fayl(i, i.toUtf8());
        p.fayl("Папка/в/г", "tree");
        p.fayl("Папка/файл", "file");
        p.papka("cel");
        for (const QString &i : v_celi)
            p.fayl("cel/" + i, "old");
        const QString put_celi = cel.isEmpty() ? p.put() : p.put(cel);
        // Kept to show, while the question is still open, that the target has not been touched.
        QStringList bylo_v_celi = p.imena(cel);
        TelefonIzFaylov telefon;
        Faily f;
        pokazat(f, p.put());
        vybrat(f, imena);
        if (kak == VYREZAT || kak == KOPIROVAT) {
            // Neither call runs anything on the phone's side of the table: the entries are
            // remembered, and the two checks after it look at their number and at whether they
            // were cut.
            kak == VYREZAT ? f.vyrezat() : f.kopirovat();
            QCOMPARE(f.v_bufere(), int(imena.size()));
            QCOMPARE(f.bufer_vyrezan(), kak == VYREZAT);
            if (!cel.isEmpty())
                pokazat(f, put_celi);
            f.vstavit();
        } else {
            // A drag names the target by its row and doesn't leave the folder shown, whereas a
            // paste first has to go into the target. So the table's drags use a target that lies
            // directly in this folder.
            f.peretashchit(stroka_s_imenem(f, cel), kak == TASHCHIT_S_CTRL);
        }
        dozhdatsya(f);
        // A paste that waits for an answer doesn't count as busy, or dozhdatsya above would not
        // return. The text of the question is what tells the two states apart.
        QCOMPARE(f.vopros_vstavki().isEmpty(), otvet < 0);
        if (otvet >= 0) {
            QVERIFY2(f.vopros_vstavki().startsWith("В папке «" + QFileInfo(put_celi).fileName() + "» уже есть «"),
                     qPrintable(f.vopros_vstavki()));
            QCOMPARE(p.imena(cel), bylo_v_celi); // nothing ran yet
            f.otvetit_na_vopros(otvet);
            dozhdatsya(f);
            QCOMPARE(f.vopros_vstavki(), QString());
        }
        if (itog.startsWith('!')) {
            QCOMPARE(f.oshibka(), itog.mid(1));
        } else {
            QCOMPARE(f.oshibka(), QString());
            QCOMPARE(f.soobshchenie(), itog);
        }
        if (!cel.isEmpty()) {
            QStringList ozhidaemye = posle;
            ozhidaemye.sort();
            QCOMPARE(p.imena(cel), ozhidaemye);
        }
        const bool peremeshcheno = kak == VYREZAT || kak == TASHCHIT;
        for (const QString &i : imena) {
            // Every entry that went anywhere holds its own bytes there.
            QString gde;
            // Finds the name under which this entry arrived: its own or a numbered one, leaving
            // out what the target held before. With "Ёлка" dragged onto "ёлка" it is "Ёлка (2)".
            // For "it's" skipped because of "It's" nothing matches and `gde` stays empty, which
            // means that it did not go.
            for (const QString &n : posle)
                if (!v_celi.contains(n) && (n == i || n.startsWith(i + " (")))
                    gde = cel + "/" + n;
            if (cel.isEmpty() && itog.startsWith("Скопировано"))
                gde = i + " (2)";
            const bool ushlo = !gde.isEmpty() && !itog.startsWith('!');
            if (ushlo)
                QCOMPARE(p.prochitat(i == "Папка" ? gde + "/в/г" : gde), QByteArray(i == "Папка" ? "tree" : i.toUtf8()));
            // The source has to be gone exactly when the entry both arrived and was moved. Copies,
            // skipped entries, refusals and a paste left unanswered keep it.
            QCOMPARE(p.imena().contains(i), !(ushlo && peremeshcheno));
        }
        for (const QString &i : v_celi)
            QCOMPARE(p.prochitat("cel/" + i), QByteArray("old"));
        // A pasted entry in the folder shown is selected; a cut is pasted once.
        if (cel.isEmpty() && itog.startsWith("Скопировано"))
            QCOMPARE(imena_vybrannyh(f), QStringList{itog.mid(13)});
        // Leaves out the cuts that moved nothing: refused, declined with 0, or pasted in place. A
        // cut with a skipped entry does count as pasted, so the buffer is empty afterwards
        // although "it's" stayed behind.
        if (kak == VYREZAT && !itog.startsWith('!') && otvet != 0 && !cel.isEmpty())
            QCOMPARE(f.v_bufere(), 0);
    }

    // A path through a link to the same folder is caught on the phone, by
    // the resolved paths, before anything is copied.
    void v_sebya_cherez_ssylku()
    {
        Papka p;
        p.fayl("Папка/в/г", "tree");
        // The link lies inside the folder and points back to it. The target ".../ssylka/Папка/в"
        // therefore doesn't begin with the path of "Папка", and comparing the two strings would
        // find nothing wrong; on the disk it is the same tree.
        QVERIFY(QFile::link(p.put(), p.put("ssylka")));
        TelefonIzFaylov telefon;
        Faily f;
        pokazat(f, p.put());
        vybrat(f, {"Папка"});
        f.kopirovat();
        pokazat(f, p.put("ssylka/Папка/в"));
        f.vstavit();
        dozhdatsya(f);
        QCOMPARE(f.oshibka(), QString("Папку «Папка» нельзя поместить в саму себя"));
        // Still the one file from the start, so the refusal came before a copy had begun to fill
        // the folder.
        QCOMPARE(p.imena("Папка/в"), QStringList{"г"});
    }

    // A folder of 10,000 files moves with one command, and the listing
    // after it shows it in its new place.
    void desyat_tysyach()
    {
        Papka p;
        mnogo_faylov(p.put("Большая"), 10000);
        p.papka("cel");
        QTemporaryDir zhurnaly;
        TelefonIzFaylov telefon(zhurnaly.path() + "/telefon.jsonl");
        Faily f;
        pokazat(f, p.put());
        vybrat(f, {"Большая"});
        f.vyrezat();
        pokazat(f, p.put("cel"));
        // Taken after both listings, so the number compared below covers the paste alone.
        const auto do_ = telefon.zhurnal().size();
        f.vstavit();
        dozhdatsya(f);
        QCOMPARE(f.oshibka(), QString());
        QCOMPARE(f.soobshchenie(), QString("Перемещено: Большая"));
        const auto zhurnal = telefon.zhurnal();
        QCOMPARE(zhurnal.size() - do_, size_t(3)); // the target read, the move, the listing
        // One command for the folder as a whole: the number of files in it must not show up in the
        // number of commands. The search looks within the text, as the move may stand among other
        // words of the same shell line.
        QCOMPARE(std::count_if(zhurnal.begin() + std::ptrdiff_t(do_), zhurnal.end(),
                               [](const auto &k) { return k.at(1).find("mv -n -- ") != std::string::npos; }),
                 1);
        // The target was empty, so the moved folder is its first and sole row.
        QCOMPARE(stroka_s_imenem(f, "Большая"), 0);
        QCOMPARE(imena_vybrannyh(f), QStringList{"Большая"});
        QCOMPARE(p.imena("cel/Большая").size(), 10000);
        QVERIFY(!QFileInfo::exists(p.put("Большая")));
    }

    // A long copy shows the copies' size read on the phone against the
    // sources'; a cancel ends it and removes what it had made.
    void kopiya_s_hodom_i_otmena()
    {
        PodstavnoyAdb adb;
        // The scripted answers are matched in the order they were added, so the exact commands
        // stand before the "*" ones that would take anything.
        adb.pravilo({"shell", "ls -lA '/sdcard'"}, {stroka_ls("drwxrwx--x", "Папка") + stroka_ls("drwxrwx--x", "cel"), "", 0});
        adb.pravilo({"shell", "ls -lA '/sdcard/cel'"}, {"", "", 0});
        adb.pravilo({"shell", "du -sk -- '/sdcard/Папка' 2>/dev/null; exit 0"}, {"4096\t/sdcard/Папка\n", "", 0});
        // The sources measure 4096 blocks and the copy 1024, a quarter. This answer serves a
        // single reading.
        adb.pravilo({{"argumenty", {"shell", "du -sk -- '/sdcard/cel/Папка' 2>/dev/null; exit 0"}},
                     {"vyvod", "1024\t/sdcard/cel/Папка\n"}, {"raz", 1}});
        // The first command without an answer of its own is the copy. Its delay of 1.8 seconds
        // leaves time for the size of the copy to be read and shown. The "*" rule after it never
        // ends and is meant for the second copy; the last one answers what remains, such as the
        // removal.
        adb.pravilo({{"argumenty", {"shell", "*"}}, {"zaderzhka", 1.8}, {"raz", 1}});
        adb.pravilo({{"argumenty", {"shell", "*"}}, {"vechno", true}, {"raz", 1}});
        adb.pravilo({"shell", "*"}, {});
        Faily f;
        pokazat(f, "/sdcard");
        QSignalSpy hod(&f, &Faily::progressChanged);
        vybrat(f, {"Папка"});
        f.peretashchit(stroka_s_imenem(f, "cel"), true);
        QVERIFY(f.peredacha());
        QCOMPARE(f.hod(), QString("Копирование…"));
        // -1 stands for progress not yet known: at this point neither size has come back from the
        // phone.
        QCOMPARE(f.progress(), -1);
        // Progress is counted in thousandths: 1024 of 4096 blocks is 250, which the text shows as
        // 25 %.
        QTRY_COMPARE_WITH_TIMEOUT(f.progress(), 250, 10000);
        QVERIFY2(f.hod().startsWith("Папка — 1.0 МБ из 4.0 МБ (25 %)"), qPrintable(f.hod()));
        dozhdatsya(f);
        QCOMPARE(f.oshibka(), QString());
        QCOMPARE(f.soobshchenie(), QString("Скопировано: Папка"));
        QVERIFY(!f.peredacha());

        // Again, and stopped while the phone copies.
        f.peretashchit(stroka_s_imenem(f, "cel"), true);
        // Counts the copy commands by how their shell text begins. The first copy stays in the
        // log, so the second one is under way when the count reaches 2.
        const auto kopiy = [&] {
            const auto zhurnal = adb.zhurnal();
            return std::count_if(zhurnal.begin(), zhurnal.end(),
                                 [](const auto &k) { return k.size() == 2 && nachinaetsya_s(k[1], "vorelan_k()"); });
        };
        // The cancel has to meet a copy that the phone has already begun. Sent earlier, it could
        // end the operation with nothing made and so nothing to remove.
        QTRY_COMPARE(kopiy(), 2);
        f.otmenit();
        dozhdatsya(f);
        QCOMPARE(f.soobshchenie(), QString("Отменено"));
        const auto zhurnal = adb.zhurnal();
        // The removal names the copy in the target, not the source. It is looked up anywhere in
        // the log, as the listing may follow it.
        QVERIFY(std::find(zhurnal.begin(), zhurnal.end(),
                          std::vector<std::string>{"shell", "rm -rf -- '/sdcard/cel/Папка'"}) != zhurnal.end());
    }

    // On the phone: the cancel reaches the copy itself, not only adb, and
    // the partial copy goes.
    void otmena_na_telefone()
    {
        // Prefers the folder kept in memory where it can be written to; otherwise the empty
        // template leaves the choice of the place to QTemporaryDir.
        QTemporaryDir dir(QFileInfo("/dev/shm").isWritable() ? "/dev/shm/vorelan-XXXXXX" : QString());
        const QString bolshoy = dir.path() + "/ist/bolshoy.img";
        QVERIFY(QDir().mkpath(dir.path() + "/ist") && QDir().mkpath(dir.path() + "/cel"));
        {
            // The cast comes before the shift because 4 << 30 is 4294967296, more than an int
            // holds. The block around it closes the file before the phone gets to read it.
            QFile f(bolshoy);
            QVERIFY(f.open(QIODevice::WriteOnly) && f.resize(qint64(4) << 30)); // sparse: takes no room
        }
        TelefonIzFaylov telefon;
        Faily f;
        pokazat(f, dir.path() + "/ist");
        vybrat(f, {"bolshoy.img"});
        f.kopirovat();
        pokazat(f, dir.path() + "/cel");
        f.vstavit();
        // Waits until the copy exists under its name, so there is a partial file for the cancel to
        // remove.
        QTRY_VERIFY_WITH_TIMEOUT(QFileInfo::exists(dir.path() + "/cel/bolshoy.img"), 30000);
        f.otmenit();
        dozhdatsya(f);
        QCOMPARE(f.soobshchenie(), QString("Отменено"));
        // The copying process may outlive the adb call for a moment, hence the retry. The path of
        // the target folder with its slash is what is sought in the command lines. The file is
        // checked after this, when no process is left that could still be writing it.
        QTRY_VERIFY(!process_s((dir.path() + "/cel/").toUtf8()));
        QVERIFY(!QFileInfo::exists(dir.path() + "/cel/bolshoy.img"));
    }

    // A file opened from the list: its bytes reach a folder of the cache
    // and the desktop is asked to open exactly that copy; opened again
    // unchanged it comes from the cache, changed on the phone it is
    // fetched anew.
    void otkrytie()
    {
        Papka p;
        // Spaces, quotes, "$(...)" and Cyrillic in one name: it has to pass through the phone's
        // shell and come back as the name of the local copy.
        const QString imya = "отчёт $(id) 'в' -1.pdf";
        p.fayl(imya, "PDF one");
        QTemporaryDir kesh;
        // Moves the cache into a folder of this test, which lets the path of the copy be checked
        // below. The variable belongs to the whole process and is removed at the end of the test.
        qputenv("XDG_CACHE_HOME", kesh.path().toUtf8());
        QTemporaryDir zhurnaly;
        TelefonIzFaylov telefon(zhurnaly.path() + "/telefon.jsonl");
        // Has to be in place before the first file is opened, since from then on "file" addresses
        // come to it and not to the desktop.
        Otkryvatel otkryvatel;
        Faily f;
        pokazat(f, p.put());
        QVERIFY(f.otkryt_stroku(stroka_s_imenem(f, imya)));
        dozhdatsya(f);
        QCOMPARE(f.oshibka(), QString());
        QCOMPARE(f.soobshchenie(), "Открыто: " + imya);
        QCOMPARE(otkryvatel.adresa.size(), 1);
        const QString kopiya = otkryvatel.adresa[0];
        // The copy keeps the file's own name as its last part, and what tells copies apart is in
        // the folders above it.
        QVERIFY2(kopiya.startsWith(kesh.path() + "/vorelan/otkrytye/") && kopiya.endsWith("/" + imya), qPrintable(kopiya));
        QFile fayl(kopiya);
        QVERIFY(fayl.open(QIODevice::ReadOnly));
        QCOMPARE(fayl.readAll(), QByteArray("PDF one"));
        // The copy is left without write permission for its owner.
        QVERIFY(!(QFileInfo(kopiya).permissions() & QFileDevice::WriteOwner));

        const auto do_ = telefon.zhurnal().size();
        f.otkryt_stroku(stroka_s_imenem(f, imya));
        dozhdatsya(f);
        QCOMPARE(otkryvatel.adresa, (QStringList{kopiya, kopiya}));
        // Not a single command is sent the second time, so the decision rests on what the list
        // already holds about the file. That is why the changed file below is listed anew before
        // it is opened.
        QCOMPARE(telefon.zhurnal().size(), do_);

        // The new text has 15 bytes against 7. A listing gives the time to the minute, so a
        // rewrite this soon may show the same date, and the size is what tells the two apart.
        p.fayl(imya, "PDF two, longer");
        pokazat(f, p.put());
        f.otkryt_stroku(stroka_s_imenem(f, imya));
        dozhdatsya(f);
        QCOMPARE(otkryvatel.adresa.size(), 3);
        QFile novyy(otkryvatel.adresa[2]);
        QVERIFY(novyy.open(QIODevice::ReadOnly));
        QCOMPARE(novyy.readAll(), QByteArray("PDF two, longer"));
        qunsetenv("XDG_CACHE_HOME");
    }

    // The cache keeps within its bound, the copies opened longest ago
    // leaving first; the one just opened stays even when larger.
    void kesh_otkrytyh()
    {
        Papka p;
        for (const char *i : {"a", "b", "c"})
            p.fayl(i, QByteArray(4000, *i));
        p.fayl("big", QByteArray(12000, 'x'));
        QTemporaryDir kesh;
        TelefonIzFaylov telefon;
        Ostanovka ostanovka;
        const Soobshchit nichego = [](const Hod &) {};
        const auto otkryt = [&](const char *imya, std::uint64_t bayty) {
            // Calls the cache directly, without a page. The key becomes the name of the copy's
            // folder, "ka" for "a", and the bound is 10000 bytes: two files of 4000 fit, a third
            // makes 12000 and one has to go.
            const auto put = kopiya_dlya_otkrytiya(kesh.path().toStdString(), std::string("k") + imya,
                                                   p.put(imya).toStdString(), imya, bayty, 10000, ostanovka, nichego);
            QVERIFY2(put, put ? "" : put.oshibka().c_str());
        };
        const auto v_keshe = [&] { return QDir(kesh.path()).entryList(QDir::Dirs | QDir::NoDotAndDotDot, QDir::Name); };
        otkryt("a", 4000);
        otkryt("b", 4000);
        QCOMPARE(v_keshe(), (QStringList{"ka", "kb"}));
        // Looked at again, "a" is the newest.
        const auto ranshe = [&](const char *papka, int sekund) {
            // Sets both the access and the modification time back by so many seconds, so the test
            // needn't wait for the clock to make the copies differ in age.
            timespec t[2] = {{::time(nullptr) - sekund, 0}, {::time(nullptr) - sekund, 0}};
            QCOMPARE(::utimensat(AT_FDCWD, (kesh.path() + "/" + papka).toUtf8().constData(), t, 0), 0);
        };
        ranshe("kb", 60);
        // Now "a" is the older of the two. Opening it again must renew its time; without that the
        // next copy would push out "ka" instead of "kb".
        ranshe("ka", 120);
        otkryt("a", 4000);
        otkryt("c", 4000);
        QCOMPARE(v_keshe(), (QStringList{"ka", "kc"}));
        // At 12000 bytes this copy exceeds the bound alone. The others leave, 8000 bytes of them,
        // and the new one stays because it is about to be opened.
        otkryt("big", 12000);
        QCOMPARE(v_keshe(), QStringList{"kbig"});
    }

    // adb install answered with success and with the installer's failures
    // (as adb 34 reports them, and as older phones print them after a
    // good end): the page's line says it in Russian.
    void ustanovka_data()
    {
        QTest::addColumn<QByteArray>("vyvod");
        QTest::addColumn<QByteArray>("oshibki");
        QTest::addColumn<int>("kod");
        QTest::addColumn<QString>("soobshchenie");
        QTest::addColumn<QString>("oshibka");
        const QString ne = "Приложение «app (1).apk» не установлено: ";
        QTest::newRow("success") << QByteArray("Performing Streamed Install\nSuccess\n") << QByteArray() << 0
                                 << "Приложение установлено: app (1).apk" << "";
        QTest::newRow("downgrade")
            << QByteArray("Performing Streamed Install\n")
            << QByteArray("adb: failed to install app.apk: Failure [INSTALL_FAILED_VERSION_DOWNGRADE: Downgrade "
                          "detected: Update version code 1 is older than current 2]\n")
            << 1 << "" << ne + "на телефоне уже стоит более новая версия этого приложения";
        // The exit code is 0 and the failure is in the normal output, so success can't be read
        // from the code alone.
        QTest::newRow("older phone: failure after a good end")
            << QByteArray("\tpkg: /data/local/tmp/app.apk\nFailure [INSTALL_FAILED_OLDER_SDK]\n") << QByteArray() << 0
            << "" << ne + "приложению нужна более новая версия Android";
        QTest::newRow("signed otherwise")
            << QByteArray() << QByteArray("adb: failed to install app.apk: Failure [INSTALL_FAILED_UPDATE_INCOMPATIBLE: "
                                          "Package x signatures do not match previously installed version; ignoring!]\n")
            << 1 << "" << ne + "на телефоне стоит это же приложение с другой подписью: удалите его и установите снова";
        QTest::newRow("not allowed over debugging")
            << QByteArray() << QByteArray("adb: failed to install app.apk: Failure [INSTALL_FAILED_USER_RESTRICTED: Install canceled by user]\n")
            << 1 << "" << ne + "телефон запрещает ставить приложения через отладку: разрешите это в настройках для разработчиков";
        // A code without a sentence of its own is shown as the installer gave it, so the user
        // still has something to go by.
        QTest::newRow("unknown code") << QByteArray() << QByteArray("adb: failed to install app.apk: Failure [INSTALL_FAILED_NEW_THING: x]\n")
                                      << 1 << "" << ne + "установщик телефона ответил INSTALL_FAILED_NEW_THING";
        // Here adb itself failed and there is no "Failure [...]" to take a code from; the reason
        // has to come from adb's own message.
        QTest::newRow("no phone") << QByteArray() << QByteArray("adb: no devices/emulators found\n") << 1 << ""
                                  << ne + "телефон не найден";
        // Every code the installer is documented to give has a sentence of its own.
        for (const char *k : {"INSTALL_FAILED_ALREADY_EXISTS", "INSTALL_FAILED_INVALID_APK", "INSTALL_FAILED_INVALID_URI",
                              "INSTALL_FAILED_INSUFFICIENT_STORAGE", "INSTALL_FAILED_DUPLICATE_PACKAGE",
                              "INSTALL_FAILED_NO_SHARED_USER", "INSTALL_FAILED_SHARED_USER_INCOMPATIBLE",
                              "INSTALL_FAILED_MISSING_SHARED_LIBRARY", "INSTALL_FAILED_REPLACE_COULDNT_DELETE",
                              "INSTALL_FAILED_DEXOPT", "INSTALL_FAILED_CONFLICTING_PROVIDER", "INSTALL_FAILED_NEWER_SDK",
                              "INSTALL_FAILED_TEST_ONLY", "INSTALL_FAILED_CPU_ABI_INCOMPATIBLE",
                              "INSTALL_FAILED_NO_MATCHING_ABIS", "INSTALL_FAILED_MISSING_FEATURE",
                              "INSTALL_FAILED_CONTAINER_ERROR", "INSTALL_FAILED_INVALID_INSTALL_LOCATION",
                              "INSTALL_FAILED_MEDIA_UNAVAILABLE", "INSTALL_FAILED_VERIFICATION_TIMEOUT",
                              "INSTALL_FAILED_VERIFICATION_FAILURE", "INSTALL_FAILED_PACKAGE_CHANGED",
                              "INSTALL_FAILED_UID_CHANGED", "INSTALL_FAILED_PERMISSION_MODEL_DOWNGRADE",
                              "INSTALL_FAILED_ABORTED", "INSTALL_FAILED_INTERNAL_ERROR",
                              "INSTALL_FAILED_DEPRECATED_SDK_VERSION", "INSTALL_FAILED_SESSION_INVALID",
                              "INSTALL_PARSE_FAILED_NOT_APK", "INSTALL_PARSE_FAILED_BAD_MANIFEST",
                              "INSTALL_PARSE_FAILED_MANIFEST_MALFORMED", "INSTALL_PARSE_FAILED_MANIFEST_EMPTY",
                              "INSTALL_PARSE_FAILED_BAD_PACKAGE_NAME", "INSTALL_PARSE_FAILED_NO_CERTIFICATES",
                              "INSTALL_PARSE_FAILED_INCONSISTENT_CERTIFICATES",
                              "INSTALL_PARSE_FAILED_CERTIFICATE_ENCODING",
                              "INSTALL_PARSE_FAILED_UNEXPECTED_EXCEPTION"})
            QTest::newRow(k) << QByteArray() << "adb: failed to install app.apk: Failure [" + QByteArray(k) + ": details]\n"
                             << 1 << "" << "*";
    }
    void ustanovka()
    {
        QFETCH(QByteArray, vyvod);
        QFETCH(QByteArray, oshibki);
        QFETCH(int, kod);
        QFETCH(QString, soobshchenie);
        QFETCH(QString, oshibka);
        QTemporaryDir mestnaya;
        const QString apk = mestnaya.path() + "/app (1).apk";
        Papka{}.fayl(apk, {});
        // Opening for writing creates an empty file, and the temporary object closes it at once.
        // The scripted adb answers by the arguments, so the content doesn't matter.
        QFile(apk).open(QIODevice::WriteOnly);
        PodstavnoyAdb adb;
        // The path is an argument of its own and passes through no shell here, so its space and
        // brackets stay unquoted.
        adb.pravilo({"install", "-r", apk.toStdString()},
                    {vyvod.toStdString(), oshibki.toStdString(), kod});
        Faily f;
        QVERIFY(f.tolko_prilozheniya({QUrl::fromLocalFile(apk)}));
        f.ustanovit_fayly({QUrl::fromLocalFile(apk)});
        QVERIFY(f.peredacha());
        dozhdatsya(f);
        // The whole log is the install: it was neither tried twice nor followed by a listing.
        QCOMPARE(adb.zhurnal(), (Zhurnal{{"install", "-r", apk.toStdString()}}));
        QCOMPARE(f.soobshchenie(), soobshchenie);
        // "*" in the table stands for any wording and leads to the check of its form below; the
        // other rows give the exact text.
        if (oshibka != "*") {
            QCOMPARE(f.oshibka(), oshibka);
            return;
        }
        // In plain words: Russian, and not the code itself.
        const QString prichina = f.oshibka().section(": ", 1);
        // The reason is what follows the first ": ", after the words naming the file. It has to
        // begin with a small Russian letter; "ё" is listed apart because it lies outside the range
        // from "а" to "я".
        QVERIFY2(prichina.contains(QRegularExpression("^[а-яё]")) && !prichina.contains("INSTALL"), qPrintable(f.oshibka()));
    }

    // An .apk already on the phone goes to its package manager; only a
    // drop of nothing but local .apk files counts as apps to install.
    void ustanovka_s_telefona()
    {
        PodstavnoyAdb adb;
        adb.pravilo({"shell", "ls -lA '/sdcard'"}, {stroka_ls("-rw-rw----", "it's.APK") + stroka_ls("-rw-rw----", "a.txt"), "", 0});
        // This path does go through the phone's shell. The apostrophe in the name ends the quoted
        // part, is added escaped, and a new quoted part begins: 'it'\''s.APK'.
        adb.pravilo({"shell", "pm install -r '/sdcard/it'\\''s.APK'"}, {"Success\n", "", 0});
        Faily f;
        pokazat(f, "/sdcard");
        vybrat(f, {"a.txt"});
        // The refusal comes as the return value, by the name's ending; the capital ".APK" of the
        // next file is accepted.
        QVERIFY(!f.ustanovit_vybrannoe());
        vybrat(f, {"it's.APK"});
        QVERIFY(f.ustanovit_vybrannoe());
        dozhdatsya(f);
        QCOMPARE(f.oshibka(), QString());
        QCOMPARE(f.soobshchenie(), QString("Приложение установлено: it's.APK"));
        QCOMPARE(adb.zhurnal().back(), (std::vector<std::string>{"shell", "pm install -r '/sdcard/it'\\''s.APK'"}));

        const auto f_ = [](const char *p) { return QUrl::fromLocalFile(p); };
        QVERIFY(f.tolko_prilozheniya({f_("/a/x.apk"), f_("/b/Y.APK")}));
        // A drop of no files is refused too, although "each one is an app" would hold for an empty
        // list.
        QVERIFY(!f.tolko_prilozheniya({}));
        QVERIFY(!f.tolko_prilozheniya({f_("/a/x.apk"), f_("/a/x.txt")}));
        // ".apk" alone is a hidden file without an ending, not an app.
        QVERIFY(!f.tolko_prilozheniya({f_("/a/.apk")}));
        QVERIFY(!f.tolko_prilozheniya({QUrl("https://example.org/x.apk")}));
    }

    // The filter narrows the shown folder as it is typed, ignoring case in
    // every script, keeps what stays selected, and goes with the folder.
    void filtr()
    {
        PodstavnoyAdb adb;
        adb.pravilo({"shell", "ls -lA '/sdcard'"},
                    {stroka_ls("drwxrwx--x", "DCIM") + stroka_ls("-rw-rw----", "IMG_1.jpg") +
                         stroka_ls("-rw-rw----", "img_2.JPG") + stroka_ls("-rw-rw----", "Ёлка.png") +
                         stroka_ls("-rw-rw----", "ёжик") + stroka_ls("-rw-rw----", "a b"),
                     "", 0});
        adb.pravilo({"shell", "ls -lA '/sdcard/DCIM'"}, {stroka_ls("-rw-rw----", "x"), "", 0});
        Faily f;
        pokazat(f, "/sdcard");
        const auto pokazano = [&] {
            QStringList v;
            for (int i = 0; i < f.zapisi()->kolichestvo(); ++i)
                v << f.zapisi()->stroka(i)->imya;
            return v;
        };
        // The text is sought as it stands: "*" finds nothing here, unlike in the deeper search,
        // where it is a wildcard. The expected order is the list's own: the folder first, then the
        // names without regard to case, so "a b" comes before "IMG_1.jpg" and "ёжик" before
        // "Ёлка.png".
        const struct {
            const char *filtr;
            QStringList vidno;
        } sluchai[] = {
            {"img", {"IMG_1.jpg", "img_2.JPG"}}, {"IMG_", {"IMG_1.jpg", "img_2.JPG"}}, {".JPG", {"IMG_1.jpg", "img_2.JPG"}},
            {"ёл", {"Ёлка.png"}},                {"Ё", {"ёжик", "Ёлка.png"}},          {" ", {"a b"}},
            {"*", {}},                           {"", {"DCIM", "a b", "IMG_1.jpg", "img_2.JPG", "ёжик", "Ёлка.png"}},
        };
        for (const auto &sl : sluchai) {
            f.setFiltr(QString::fromUtf8(sl.filtr));
            QCOMPARE(pokazano(), sl.vidno);
        }
        vybrat(f, {"img_2.JPG", "a b"});
        f.setFiltr("IMG");
        // "a b" is hidden by the filter and leaves the selection with it. Clearing the filter
        // below shows the row again but doesn't select it, so an operation can't reach an entry
        // the user had lost sight of.
        QCOMPARE(imena_vybrannyh(f), QStringList{"img_2.JPG"});
        f.setFiltr("");
        QCOMPARE(imena_vybrannyh(f), QStringList{"img_2.JPG"});
        // The same folder read again keeps the filter and narrows the new
        // listing, which clearing then shows whole; another folder clears it.
        f.setFiltr("d");
        // Drops the earlier answers, so that the same command can bring a different listing. Both
        // folders need their answers again after this.
        adb.sbrosit();
        adb.pravilo({"shell", "ls -lA '/sdcard'"},
                    {stroka_ls("drwxrwx--x", "DCIM") + stroka_ls("-rw-rw----", "dd") + stroka_ls("-rw-rw----", "e"), "",
                     0});
        adb.pravilo({"shell", "ls -lA '/sdcard/DCIM'"}, {stroka_ls("-rw-rw----", "x"), "", 0});
        f.obnovit();
        dozhdatsya(f);
        // The listing now has three entries and the filter "d" still applies: "e" is read but not
        // shown until the filter is cleared.
        QCOMPARE(pokazano(), (QStringList{"DCIM", "dd"}));
        f.setFiltr("");
        QCOMPARE(pokazano(), (QStringList{"DCIM", "dd", "e"}));
        f.setFiltr("D");
        QCOMPARE(pokazano(), (QStringList{"DCIM", "dd"}));
        f.otkryt_stroku(0);
        dozhdatsya(f);
        QCOMPARE(f.filtr(), QString());
        QCOMPARE(pokazano(), QStringList{"x"});
    }

    // A text without wildcards is wrapped in "*" to match anywhere in a name; one that has "*" or
    // "?" is taken as the whole pattern. So "IMG_*.jpg" has to match from the first letter to the
    // last.
    void shablon_data()
    {
        QTest::addColumn<QString>("tekst");
        QTest::addColumn<QString>("shablon");
        QTest::newRow("anywhere in the name") << "отпуск" << "*отпуск*";
        QTest::newRow("own wildcards") << "IMG_*.jpg" << "IMG_*.jpg";
        QTest::newRow("one character") << "a?c" << "a?c";
        // Brackets would form a set of characters in a pattern, and "[2024]" would match a single
        // digit. The backslash makes them plain characters; it is doubled here by C++ alone.
        QTest::newRow("brackets match themselves") << "[2024]" << "*\\[2024\\]*";
        QTest::newRow("a backslash matches itself") << "a\\b" << "*a\\\\b*";
        QTest::newRow("quotes are for the shell's quoting") << "it's $(id)" << "*it's $(id)*";
    }
    void shablon()
    {
        QFETCH(QString, tekst);
        QFETCH(QString, shablon);
        QCOMPARE(q(shablon_poiska(tekst.toStdString())), shablon);
    }

    // What find printed, one path a line: folders before the marker, the
    // rest after it; a broken name marks its entry; the bound holds.
    void razbor_poiska()
    {
        // The fourth path contains a line break, "/sdcard/n" and then "l". The second half doesn't
        // begin like a path under the searched folder, so it belongs to the line before it.
        const std::string vyvod = "/sdcard/DCIM\n/sdcard/a/Фото\n" + std::string(ZNAK_FAYLOV) +
                                  "\n/sdcard/a/x.jpg\n/sdcard/n\nl\n/sdcard/b.txt\n";
        const Poisk p = razobrat_poisk(vyvod, "/sdcard");
        // Sorted by folder and then by name without regard to case, which mixes files and folders:
        // "b.txt", "DCIM", "n". The last field is false for the entry whose name was broken, as
        // "n" is not its full name.
        const std::vector<Naydennoe> ozhidaemye{{"/sdcard", "b.txt", false, true},
                                                {"/sdcard", "DCIM", true, true},
                                                {"/sdcard", "n", false, false},
                                                {"/sdcard/a", "x.jpg", false, true},
                                                {"/sdcard/a", "Фото", true, true}};
        QVERIFY(p.naydeno == ozhidaemye);
        QVERIFY(!p.bolshe);
        // For a search from the root the folder has to stay "/" and not become empty, and the
        // names lose just that one slash.
        const Poisk koren = razobrat_poisk("/etc\n" + std::string(ZNAK_FAYLOV) + "\n/a b\n", "/");
        QVERIFY((koren.naydeno == std::vector<Naydennoe>{{"/", "a b", false, true}, {"/", "etc", true, true}}));
        // Three lines against a bound of 2: two are kept, and `bolshe` says that there was more.
        const Poisk mnogo = razobrat_poisk("/s/1\n/s/2\n/s/3\n", "/s", 2);
        QCOMPARE(mnogo.naydeno.size(), size_t(2));
        QVERIFY(mnogo.bolshe);
    }

    // A result in words for a screen reader: its name and folder stay as
    // they are whatever placeholders they hold.
    void opisanie_naydennogo()
    {
        NaydennyeZapisi model;
        // The names hold "%1" and "%2" on purpose. Filling a text in with one value after another
        // would take the "%2" of the name "a%2b" for a place to fill and put the folder inside the
        // name.
        model.zadat({{"/sdcard/%1", "a%2b", false, true}, {"/x %2", "D%1", true, true}});
        const auto opisanie = [&](int i) { return model.data(model.index(i), NaydennyeZapisi::Opisanie).toString(); };
        QCOMPARE(opisanie(0), QString("Файл a%2b в /sdcard/%1"));
        QCOMPARE(opisanie(1), QString("Папка D%1 в /x %2"));
    }

    // "Искать глубже" over a tree of 10,000 entries on the phone made of
    // files: the quoted pattern finds exactly its names, case ignored;
    // the bound of 2,000 holds; a result opens its folder with it selected.
    void poisk_v_dereve()
    {
        Papka p;
        // 100 folders of 99 files make 9900 files; with the folders and the two special files the
        // tree comes to about 10,000 entries. The same names, up to IMG_10098.jpg, repeat in each
        // folder.
        for (int i = 0; i < 100; ++i)
            mnogo_faylov(p.put(QStringLiteral("Дерево/%1").arg(i)), 99);
        p.fayl("Дерево/7/it's $(id) [1].jpg", "x");
        p.fayl("Дерево/42/Отпуск/IT'S $(ID) [1].JPG", "x");
        TelefonIzFaylov telefon;
        Faily f;
        pokazat(f, p.put());
        // The searched text is the filter's: there is no separate field, so it is set first. The
        // operation counts as begun as soon as the call returns.
        const auto iskat = [&](const QString &tekst) {
            f.setFiltr(tekst);
            f.iskat_glubzhe();
            QVERIFY(f.peredacha());
            dozhdatsya(f);
            QCOMPARE(f.oshibka(), QString());
        };
        const auto naydeno = [&] {
            QStringList v;
            for (int i = 0; i < f.naydennye()->kolichestvo(); ++i) {
                const Naydennoe *n = f.naydennye()->stroka(i);
                // Cuts off the temporary folder, whose name differs from run to run. "|" parts the
                // folder from the name, and a final "/" marks a found folder.
                v << q(n->papka.substr(p.put().size()) + "|" + n->imya + (n->papka_li ? "/" : ""));
            }
            return v;
        };
        iskat("it's $(id) [1]");
        QVERIFY(f.poisk());
        QCOMPARE(naydeno(), (QStringList{"/Дерево/42/Отпуск|IT'S $(ID) [1].JPG", "/Дерево/7|it's $(id) [1].jpg"}));
        QCOMPARE(f.soobshchenie(), QString("По «it's $(id) [1]» найдено: 2"));
        iskat("*_10098.JPG");
        // One file per folder ends in _10098, so 100 results show that all the numbered folders
        // were visited and that ".JPG" matches ".jpg".
        QCOMPARE(naydeno().size(), 100);
        iskat("отпуск");
        // Whether "отпуск" finds "Отпуск" depends on the toybox of this machine, so both outcomes
        // pass. If it is found, it is alone: a name is compared by itself, and the file inside
        // that folder doesn't match by its path.
        if (naydeno().isEmpty())
            qInfo("this toybox folds Latin letters only");
        else
            QCOMPARE(naydeno(), QStringList{"/Дерево/42|Отпуск/"});
        iskat("img");
        // All 9900 pictures match, but 2000 are kept. The message says so and gives no total,
        // which isn't known.
        QCOMPARE(naydeno().size(), 2000);
        QCOMPARE(f.soobshchenie(), QString("По «img» найдено больше 2000: показаны первые 2000, уточните запрос"));
        iskat("нет такого");
        QCOMPARE(naydeno(), QStringList{});
        QCOMPARE(f.soobshchenie(), QString("Ничего не найдено по «нет такого»"));

        iskat("[1].jpg");
        // The search has the same two results in the same order as the first one, so number 1 is
        // the file in "Дерево/7".
        f.otkryt_naydennoe(1);
        dozhdatsya(f);
        QCOMPARE(f.put(), p.put("Дерево/7"));
        // Going to a result ends the search: its list is emptied and the page shows an ordinary
        // folder again.
        QVERIFY(!f.poisk());
        QCOMPARE(f.naydennye()->kolichestvo(), 0);
        QCOMPARE(imena_vybrannyh(f), QStringList{"it's $(id) [1].jpg"});
        QCOMPARE(f.tekushchaya(), stroka_s_imenem(f, "it's $(id) [1].jpg"));
    }

    // A search that the phone takes long over ends at once when cancelled.
    void poisk_otmena()
    {
        PodstavnoyAdb adb;
        adb.pravilo({"shell", "ls -lA '/sdcard'"}, {stroka_ls("-rw-rw----", "a"), "", 0});
        // Takes any command but the listing above and doesn't answer it, so the search can end by
        // the cancel alone.
        adb.pravilo({{"argumenty", {"shell", "*"}}, {"vechno", true}});
        Faily f;
        pokazat(f, "/sdcard");
        f.setFiltr("a");
        f.iskat_glubzhe();
        // Shown at once, before the phone has the command.
        QCOMPARE(f.hod(), QString("Поиск «a» в /sdcard…"));
        // The log holds the listing and then the search. Waiting for the second makes sure that
        // the cancel meets a running command.
        QTRY_COMPARE(adb.zhurnal().size(), size_t(2));
        QCOMPARE(adb.zhurnal()[1][1], komanda_poiska("/sdcard", "a"));
        f.otmenit();
        dozhdatsya(f);
        QCOMPARE(f.soobshchenie(), QString("Отменено"));
        QVERIFY(!f.poisk());
    }

    // The same name again, or Escape, closes the editor and asks nothing;
    // F2 with no row or two rows selected opens none.
    void pereimenovanie_bez_izmeneniy()
    {
        Papka p;
        p.fayl("a", "A");
        p.fayl("b", "B");
        QTemporaryDir zhurnaly;
        TelefonIzFaylov telefon(zhurnaly.path() + "/telefon.jsonl");
        Faily f;
        pokazat(f, p.put());
        const auto do_ = telefon.zhurnal().size();
        QVERIFY(!f.nachat_pereimenovanie());
        vybrat(f, {"a", "b"});
        QVERIFY(!f.nachat_pereimenovanie());
        QCOMPARE(f.pereimenuemaya(), -1);
        vybrat(f, {"a"});
        QVERIFY(f.nachat_pereimenovanie());
        // The editor closes without a message to the phone. Asking would find the name taken, by
        // the entry itself.
        f.pereimenovat("a");
        QCOMPARE(f.pereimenuemaya(), -1);
        QVERIFY(f.nachat_pereimenovanie());
        f.otmenit_pereimenovanie();
        QCOMPARE(f.pereimenuemaya(), -1);
        // No editor is open at this point, so a name that arrives late has no row to go to and
        // must start nothing.
        f.pereimenovat("c");
        QVERIFY(!f.zanyat());
        // Compared with the number taken after the listing: the whole sequence has not sent a
        // single command.
        QCOMPARE(telefon.zhurnal().size(), do_);
        QCOMPARE(p.imena(), (QStringList{"a", "b"}));
    }
};

// The tests above, against the rules and the phone.
QTEST_GUILESS_MAIN(TstOperacii)
#include "tst_operacii.moc"
