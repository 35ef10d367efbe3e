// Several entries at once and whole folders: the selection rules and the
// delete question as tables, folder downloads against a phone made of real
// files (a tree with awkward names) and against the scripted adb (a slow
// pull to cancel, a pull that breaks off, a copy that comes out short).

#include "faily.h"
#include "operacii.h"
#include "podstavnoy_adb.h"
#include "rabochiy_stol.h"
#include "skachivanie.h"
#include "vydelenie.h"

#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QFileInfo>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>
#include <QTranslator>

#include <algorithm>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

using namespace vorelan;
using namespace vorelan::test;

Q_DECLARE_METATYPE(std::vector<int>)

namespace {

QString q(const std::string &s) { return QString::fromStdString(s); }

// Runs the event loop until f stops being busy, for at most 60 s. The macro returns from the
// function it stands in, so a timeout records the failure and ends this helper, while the calling
// test carries on with its next line.
void dozhdatsya(Faily &f) { QTRY_VERIFY_WITH_TIMEOUT(!f.zanyat(), 60000); }

// Puts the phone made of local files first on PATH while it lives.

// Writes a file of `razmer` bytes that differ from file to file, dated `kogda`.
void zapisat(const QString &put, int razmer, qint64 kogda)
{
    // Opening for writing creates the file but not its parent folders, and the tests pass nested
    // names such as "DCIM/sub/...".
    QDir().mkpath(QFileInfo(put).path());
    QFile f(put);
    QVERIFY(f.open(QIODevice::WriteOnly));
    // Byte i is the low eight bits of i * 31 plus the length of the path: with a path of 20
    // characters the file starts 20, 51, 82.
    QByteArray dannye(razmer, '\0');
    for (int i = 0; i < razmer; ++i)
        dannye[i] = char((i * 31 + put.size()) & 0xFF);
    f.write(dannye);
    // Closed before the date is set: data still buffered would be written on closing and move the
    // modification time to now.
    f.close();
    // The first entry is the access time, the second the modification time. Whole seconds are
    // enough, since opis() compares seconds.
    const timespec t[2] = {{kogda, 0}, {kogda, 0}};
    QCOMPARE(::utimensat(AT_FDCWD, QFile::encodeName(put).constData(), t, 0), 0);
}

// Every file below a folder with its contents and date, relative path first.
QStringList opis(const QString &koren)
{
    // One line for each entry: a file gives "path hash seconds", a folder "path/". Two trees are
    // equal when their lists are, so names, contents, dates and empty folders are compared in one
    // go.
    QStringList vyhod;
    // Hidden entries are included so that a leftover dot file shows up as a difference, and
    // folders are listed themselves, which is what makes an empty one count.
    QDirIterator it(koren, QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot,
                    QDirIterator::Subdirectories);
    while (it.hasNext()) {
        const QString put = it.next();
        const QFileInfo i(put);
        // Relative to the root, so that a tree on the phone and its copy elsewhere give the same
        // lines.
        QString s = QDir(koren).relativeFilePath(put);
        // isFile() and stat() both follow links, so a link to a file is described by its target's
        // contents and date. A copy holding a plain file in the link's place therefore compares
        // equal.
        if (i.isFile()) {
            // An unreadable file replaces the whole list with one line naming it, so a comparison
            // with a readable tree fails and shows the path.
            QFile f(put);
            if (!f.open(QIODevice::ReadOnly))
                return {"unreadable " + put};
            struct stat st;
            ::stat(QFile::encodeName(put).constData(), &st);
            s += " " + QString::number(qHash(f.readAll())) + " " + QString::number(st.st_mtim.tv_sec);
        } else {
            s += "/";
        }
        vyhod << s;
    }
    // The iterator promises no order, so the lines are sorted before they are compared.
    vyhod.sort();
    return vyhod;
}

// Names directly in a folder, hidden ones included, in QDir's default order by name. A folder that
// does not exist gives an empty list too, so a comparison with an empty list means "nothing left
// there", whether or not the folder was made.
QStringList soderzhimoe(const QString &papka)
{
    return QDir(papka).entryList(QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot);
}

// One row of a long listing with fixed owner, group and date: ("-rw-rw----", 10, "z.jpg") gives
// "-rw-rw---- 1 u0_a1 media_rw 10 2024-05-01 10:20 z.jpg". The name goes in last and unchanged, so
// a link is passed as "l -> /x".
std::string stroka_ls(const std::string &prava, std::uint64_t razmer, const std::string &imya)
{
    return prava + " 1 u0_a1 media_rw " + std::to_string(razmer) + " 2024-05-01 10:20 " + imya + "\n";
}

} // namespace

// Qt Test runs initTestCase() first, then each test slot, once for every row where a slot of the
// same name ending in _data exists. The fake phone or adb is a local variable of its test and has
// to exist before the first obnovit(), which already asks for a listing. Expected texts are
// Russian unless a row installs the English translation.
class TstSkachivanie : public QObject {
    Q_OBJECT
private Q_SLOTS:
    // Russian as the program speaks it: the counted texts' word forms come
    // from its translation file.
    void initTestCase() { vorelan::ustanovit_yazyk(*QCoreApplication::instance(), "ru"); }

    void vydelenie_data()
    {
        // Each step: 'k' click, 'c' Ctrl-click, 's' Shift-click, 'x' Ctrl+Shift-click,
        // 'v' down arrow, 'V' Shift+down, 'C' Ctrl+down (focus only), '^' up
        // arrow, 'h' Home, 'e' End, 'p' PageUp, 'n' PageDown (3 rows on
        // screen), ' ' Ctrl+Space, 'a' Ctrl+A; followed by the row for clicks.
        QTest::addColumn<QString>("shagi");
        // Expected rows in ascending order whatever the direction of the selection: "k5s2" expects
        // 2, 3, 4, 5. The current row is a separate column because it need not be selected.
        QTest::addColumn<QList<int>>("stroki");
        QTest::addColumn<int>("tekushchaya");
        QTest::newRow("a click selects one") << "k3" << QList<int>{3} << 3;
        QTest::newRow("another click replaces it") << "k3k5" << QList<int>{5} << 5;
        // The selection goes {1}, {1, 4}, {1, 4, 6}, {1, 6}: the last Ctrl-click takes row 4 out
        // but still leaves it the current row.
        QTest::newRow("ctrl adds and removes") << "k1c4c6c4" << QList<int>{1, 6} << 4;
        QTest::newRow("shift selects from the anchor") << "k2s5" << QList<int>{2, 3, 4, 5} << 5;
        QTest::newRow("shift upwards") << "k5s2" << QList<int>{2, 3, 4, 5} << 2;
        // The first Shift-click selects 2 to 5. The second starts from anchor 2 again and replaces
        // that range with 0 to 2, so rows 3 to 5 drop out.
        QTest::newRow("shift again from the same anchor") << "k2s5s0" << QList<int>{0, 1, 2} << 0;
        // The Ctrl-click makes row 4 the anchor. Shift without Ctrl then replaces the selection,
        // so row 0 is lost; the next case keeps it by holding both keys.
        QTest::newRow("ctrl moves the anchor for shift") << "k0c4s6" << QList<int>{4, 5, 6} << 6;
        QTest::newRow("ctrl+shift adds a range") << "k0c4x6" << QList<int>{0, 4, 5, 6} << 6;
        QTest::newRow("shift with nothing before") << "s3" << QList<int>{3} << 3;
        // The list has 8 rows, so 9 is past its end, and both the selection and the current row
        // stay as they were.
        QTest::newRow("a click outside the list does nothing") << "k2k9" << QList<int>{2} << 2;
        QTest::newRow("arrows move the selection") << "k2vv" << QList<int>{4} << 4;
        QTest::newRow("shift+arrows extend it") << "k2VV" << QList<int>{2, 3, 4} << 4;
        QTest::newRow("arrows stop at the end") << "k6vvv" << QList<int>{7} << 7;
        QTest::newRow("ctrl+arrow moves the focus only") << "k2CC" << QList<int>{2} << 4;
        // The space at the end of the script is a step of its own: it toggles row 4, where the two
        // Ctrl+down steps left the focus.
        QTest::newRow("ctrl+space toggles the focus row") << "k2CC " << QList<int>{2, 4} << 4;
        QTest::newRow("ctrl+a selects all") << "k2a" << QList<int>{0, 1, 2, 3, 4, 5, 6, 7} << 2;
        QTest::newRow("ctrl+click after ctrl+a") << "ac3" << QList<int>{0, 1, 2, 4, 5, 6, 7} << 3;
        // With no current row yet, even the up arrow lands on row 0.
        QTest::newRow("the first arrow takes the first row") << "^" << QList<int>{0} << 0;
        QTest::newRow("up stops at the top") << "k1^^" << QList<int>{0} << 0;
        QTest::newRow("end and home") << "k3eh" << QList<int>{0} << 0;
        // With 3 rows on screen a page moves by 2: from row 1 to row 3, which keeps one row of the
        // old page visible.
        QTest::newRow("a page keeps one row in sight") << "k1n" << QList<int>{3} << 3;
        // Three pages down go 1, 3, 5, 7, and one page up comes back to 5.
        QTest::newRow("pages stop at the ends") << "k1nnnp" << QList<int>{5} << 5;
    }
    void vydelenie()
    {
        QFETCH(QString, shagi);
        QFETCH(QList<int>, stroki);
        QFETCH(int, tekushchaya);
        // Rows are 0 to 7, so each one fits the single digit that a click step carries.
        constexpr int VSEGO = 8;
        Vydelenie v;
        for (qsizetype i = 0; i < shagi.size(); ++i) {
            const char c = shagi[i].toLatin1();
            // Reads the digit after the step's letter and moves i on to it, so the loop does not
            // take the digit for the next step. It may be called once per click step and not at
            // all for keys.
            const auto stroka = [&] { return shagi[++i].digitValue(); };
            switch (c) {
            case 'k': v = shchelchok(v, stroka(), VSEGO, false, false); break;
            case 'c': v = shchelchok(v, stroka(), VSEGO, true, false); break;
            case 's': v = shchelchok(v, stroka(), VSEGO, false, true); break;
            case 'x': v = shchelchok(v, stroka(), VSEGO, true, true); break;
            // Keys work in two stages: kuda_klavisha() works out the target row from the current
            // one, the row count and the 3 visible rows, then peremestit() goes there. The last
            // two flags are Ctrl and Shift, in the same order as for shchelchok().
            case 'v': v = peremestit(v, kuda_klavisha(Klavisha::vniz, v.tekushchaya, VSEGO, 3), VSEGO, false, false); break;
            case 'V': v = peremestit(v, kuda_klavisha(Klavisha::vniz, v.tekushchaya, VSEGO, 3), VSEGO, false, true); break;
            case 'C': v = peremestit(v, kuda_klavisha(Klavisha::vniz, v.tekushchaya, VSEGO, 3), VSEGO, true, false); break;
            case '^': v = peremestit(v, kuda_klavisha(Klavisha::vverh, v.tekushchaya, VSEGO, 3), VSEGO, false, false); break;
            case 'h': v = peremestit(v, kuda_klavisha(Klavisha::nachalo, v.tekushchaya, VSEGO, 3), VSEGO, false, false); break;
            case 'e': v = peremestit(v, kuda_klavisha(Klavisha::konec, v.tekushchaya, VSEGO, 3), VSEGO, false, false); break;
            case 'p': v = peremestit(v, kuda_klavisha(Klavisha::stranica_vverh, v.tekushchaya, VSEGO, 3), VSEGO, false, false); break;
            case 'n': v = peremestit(v, kuda_klavisha(Klavisha::stranica_vniz, v.tekushchaya, VSEGO, 3), VSEGO, false, false); break;
            case ' ': v = pereklyuchit(v, VSEGO); break;
            case 'a': v = vse_stroki(v, VSEGO); break;
            default: QFAIL("unknown step");
            }
        }
        QCOMPARE(QList<int>(v.stroki.begin(), v.stroki.end()), stroki);
        QCOMPARE(v.tekushchaya, tekushchaya);
    }

    // Russian, and English with its translation installed: each language's
    // word forms.
    void vopros_data()
    {
        QTest::addColumn<bool>("angliyskiy");
        QTest::addColumn<int>("skolko");
        QTest::addColumn<bool>("papka");
        QTest::addColumn<QString>("tekst");
        // For a single entry the name and the folder flag choose the text. For several, the count
        // alone does, which is why the rows for 2 and 5 differ in the flag but not in the wording
        // around the number.
        QTest::newRow("one file") << false << 1 << false << "Файл «a.jpg»";
        QTest::newRow("one folder") << false << 1 << true << "Папка «a.jpg» и всё внутри";
        QTest::newRow("2") << false << 2 << false << "Выбрано 2 элемента: удалить их, папки — со всем, что внутри";
        QTest::newRow("5") << false << 5 << true << "Выбрано 5 элементов: удалить их, папки — со всем, что внутри";
        // Russian picks the word form by the last digits: 21 takes the singular, 2 and 1024 the
        // form for 2 to 4, 5 the plural. 11 and 112 take the plural as well, although they end in
        // 1 and 2.
        QTest::newRow("11") << false << 11 << false << "Выбрано 11 элементов: удалить их, папки — со всем, что внутри";
        QTest::newRow("21") << false << 21 << false << "Выбрано 21 элемент: удалить их, папки — со всем, что внутри";
        QTest::newRow("112") << false << 112 << false
                             << "Выбрано 112 элементов: удалить их, папки — со всем, что внутри";
        QTest::newRow("1024") << false << 1024 << false
                              << "Выбрано 1024 элемента: удалить их, папки — со всем, что внутри";
        QTest::newRow("en: one file") << true << 1 << false << "The file “a.jpg”";
        QTest::newRow("en: one folder") << true << 1 << true << "The folder “a.jpg” and everything in it";
        QTest::newRow("en: 2") << true << 2 << false
                               << "2 items selected: delete them, folders with everything in them";
        QTest::newRow("en: 21") << true << 21 << true
                                << "21 items selected: delete them, folders with everything in them";
    }
    void vopros()
    {
        QFETCH(bool, angliyskiy);
        QFETCH(int, skolko);
        QFETCH(bool, papka);
        QFETCH(QString, tekst);
        QTranslator perevod; // removed from the application when it goes
        if (angliyskiy) {
            QVERIFY(perevod.load(":/i18n/vorelan_en.qm"));
            // Qt asks the translator installed last first, so English takes precedence over the
            // Russian set up in initTestCase(). The local object leaves with the row, and the next
            // row is Russian again.
            QVERIFY(QCoreApplication::installTranslator(&perevod));
        }
        QCOMPARE(q(vopros_udaleniya(skolko, "a.jpg", papka)), tekst);
    }

    // A path passes when it is relative and no part between slashes is empty, "." or "..".
    void vnutri_data()
    {
        QTest::addColumn<QString>("put");
        QTest::addColumn<bool>("vnutri");
        QTest::newRow("name") << "a.jpg" << true;
        QTest::newRow("deeper") << "a/b c/d" << true;
        // Dots are refused only as a whole part: "..a" and "b.." are ordinary names.
        QTest::newRow("dots in names") << "..a/b.." << true;
        QTest::newRow("empty") << "" << false;
        QTest::newRow("absolute") << "/etc/passwd" << false;
        QTest::newRow("up") << ".." << false;
        // The first ".." cancels "a", the second would climb above the folder.
        QTest::newRow("up inside") << "a/../../b" << false;
        QTest::newRow("here") << "a/./b" << false;
        QTest::newRow("empty part") << "a//b" << false;
        // A slash at the end leaves an empty last part, the same case as "a//b".
        QTest::newRow("trailing slash") << "a/" << false;
    }
    void vnutri()
    {
        QFETCH(QString, put);
        QFETCH(bool, vnutri);
        QCOMPARE(vnutri_papki(put.toStdString()), vnutri);
    }

    // A tree of three levels with awkward names, downloaded twice: every file
    // identical and dated, the second copy under a free name, the progress
    // counting the whole folder, nothing hidden left behind.
    void papka_celikom()
    {
        QTemporaryDir telefon, dom;
        const QString dcim = telefon.path() + "/DCIM";
        // Spaces, both kinds of quotes, a dollar sign, backticks, a semicolon and a folder called
        // "-rf" would each be split, expanded or read as an option if a name reached the shell
        // unquoted. The leading space would vanish if a listing row were trimmed.
        const QStringList fayly{"IMG 0001.jpg", "it's $HOME; `x` \"q\".png", "Ёлка/Новый год.mp4",
                                "Ёлка/-rf/a b/глубоко.txt", "Ёлка/-rf/a b/пустой", " ведущий пробел"};
        // Five files of 70000 to 74000 bytes and a last one of 0 bytes, dated a minute apart so
        // that mixed-up dates are noticed.
        for (int i = 0; i < fayly.size(); ++i)
            zapisat(dcim + "/" + fayly[i], i == 5 ? 0 : 70000 + i * 1000, 1600000000 + i * 60);
        QVERIFY(QDir().mkpath(dcim + "/Пустая папка"));
        // The first argument is the target, the second the link. The link lies inside DCIM and
        // points to a file there, so it is downloaded with the folder.
        QVERIFY(QFile::link(dcim + "/IMG 0001.jpg", dcim + "/ссылка.jpg"));
        // Lies beside DCIM: it makes the second entry of the listing and must not appear in the
        // download.
        zapisat(telefon.path() + "/snaruzhi.txt", 10, 1600000000);
        TelefonIzFaylov telefon_na_path;
        Faily f;
        f.setPut(telefon.path());
        f.obnovit();
        dozhdatsya(f);
        QCOMPARE(f.oshibka(), QString());
        QCOMPARE(f.zapisi()->kolichestvo(), 2);
        QStringList hod;
        // Empty values are skipped so that hod.last() is the last line with real progress in it.
        connect(&f, &Faily::hodChanged, &f, [&] {
            if (!f.hod().isEmpty())
                hod << f.hod();
        });
        const QString zagruzki = dom.path() + "/Загрузки";
        f.vybrat(0, Qt::NoModifier); // DCIM
        QCOMPARE(f.vybrannye(), QList<int>{0});
        f.skachat_vybrannoe(QUrl::fromLocalFile(zagruzki));
        dozhdatsya(f);
        QCOMPARE(f.oshibka(), QString());
        QCOMPARE(f.soobshchenie(), "Скачано в " + zagruzki + ": DCIM");
        const QStringList ozhidaemoe = opis(dcim);
        QCOMPARE(opis(zagruzki + "/DCIM"), ozhidaemoe);
        // Guards against two empty lists comparing equal. The tree here gives 11 lines: six files,
        // the link and four folders.
        QVERIFY(ozhidaemoe.size() >= 9);
        // The files add up to 360000 bytes and the link's target to another 70000: 430000 / 1024
        // is 419.9, shown as 420 КБ.
        QVERIFY(!hod.isEmpty());
        // Seven files, the link among them; with a link's size unknown, so
        // is the total.
        QVERIFY2(hod.last().startsWith("7 из 7 · DCIM — 420 КБ"), qPrintable(hod.last()));
        // The total of seven has to be there from the first line recorded, not only at the end.
        for (const QString &h : hod)
            QVERIFY2(h.contains(" из 7 · DCIM"), qPrintable(h));

        // Nothing is selected anew: the selection outlives the first download. The name DCIM is
        // taken by now, so the copy gets " (2)" and the first one is left alone.
        f.skachat_vybrannoe(QUrl::fromLocalFile(zagruzki));
        dozhdatsya(f);
        QCOMPARE(f.oshibka(), QString());
        QCOMPARE(f.soobshchenie(), "Скачано в " + zagruzki + ": DCIM (2)");
        QCOMPARE(opis(zagruzki + "/DCIM (2)"), ozhidaemoe);
        QCOMPARE(soderzhimoe(zagruzki), (QStringList{"DCIM", "DCIM (2)"}));
    }

    // A name the listing cannot carry exactly, anywhere in the tree, refuses
    // the folder before anything is copied.
    void netochnoe_imya_v_dereve()
    {
        QTemporaryDir telefon, dom;
        zapisat(telefon.path() + "/DCIM/a.jpg", 100, 1600000000);
        // The line break in the name splits its listing row in two. The row itself ends at "dva",
        // which is why the error names «sub/dva».
        zapisat(telefon.path() + "/DCIM/sub/dva\nstroki.jpg", 100, 1600000000);
        TelefonIzFaylov telefon_na_path;
        Faily f;
        f.setPut(telefon.path());
        f.obnovit();
        dozhdatsya(f);
        f.vybrat(0, Qt::NoModifier);
        const QString zagruzki = dom.path() + "/Загрузки";
        f.skachat_vybrannoe(QUrl::fromLocalFile(zagruzki));
        dozhdatsya(f);
        QVERIFY2(f.oshibka().startsWith("Папка «DCIM» не скачана: имя «sub/dva» нельзя точно "
                                         "прочитать из списка телефона"),
                 qPrintable(f.oshibka()));
        // Holds for a hidden part folder too, since soderzhimoe() lists those.
        QCOMPARE(soderzhimoe(zagruzki), QStringList());
    }

    // Two files and a folder selected with Ctrl and Shift: one queue, one
    // progress line counting all their files.
    void neskolko()
    {
        QTemporaryDir telefon, dom;
        // The listing puts the folder first: row 0 is Музыка, rows 1 to 3 are x, y and z. z.jpg
        // stays unselected, so its 9000 bytes must not show up in the total.
        zapisat(telefon.path() + "/Музыка/a.mp3", 5000, 1600000000);
        zapisat(telefon.path() + "/Музыка/b/c.mp3", 6000, 1600000060);
        zapisat(telefon.path() + "/x.jpg", 7000, 1600000120);
        zapisat(telefon.path() + "/y.jpg", 8000, 1600000180);
        zapisat(telefon.path() + "/z.jpg", 9000, 1600000240);
        TelefonIzFaylov telefon_na_path;
        Faily f;
        f.setPut(telefon.path());
        f.obnovit();
        dozhdatsya(f);
        QCOMPARE(f.zapisi()->kolichestvo(), 4);
        QStringList hod;
        connect(&f, &Faily::hodChanged, &f, [&] {
            if (!f.hod().isEmpty())
                hod << f.hod();
        });
        // Counts changes of the transfer flag: three entries run as one queue must switch it on
        // once and off once, not once per entry.
        QSignalSpy peredacha(&f, &Faily::peredachaChanged);
        f.vybrat(0, Qt::NoModifier);
        f.vybrat(1, Qt::ControlModifier);
        // The Ctrl-click before made row 1 the anchor, so this adds rows 1 to 2 and keeps row 0.
        f.vybrat(2, Qt::ControlModifier | Qt::ShiftModifier);
        QCOMPARE(f.vybrannye(), (QList<int>{0, 1, 2}));
        const QString zagruzki = dom.path() + "/Загрузки";
        f.skachat_vybrannoe(QUrl::fromLocalFile(zagruzki));
        dozhdatsya(f);
        QCOMPARE(f.oshibka(), QString());
        // The message counts the selected entries, three, while the progress lines count files,
        // four, because the folder holds two.
        QCOMPARE(f.soobshchenie(), "Скачано в " + zagruzki + ": 3 из 3");
        QCOMPARE(peredacha.count(), 2); // one line on, once off
        QCOMPARE(soderzhimoe(zagruzki), (QStringList{"x.jpg", "y.jpg", "Музыка"}));
        QCOMPARE(opis(zagruzki + "/Музыка"), opis(telefon.path() + "/Музыка"));
        // Compares the single line of x.jpg, and with it the contents and date of a file
        // downloaded outside a folder.
        QCOMPARE(opis(zagruzki).filter("x.jpg"), opis(telefon.path()).filter("x.jpg"));
        // Every line counts the whole queue, never going back.
        int bylo = 0;
        for (const QString &h : hod) {
            // The number before the first space. Text that is not a number gives 0, which the
            // lower bound of 1 refuses.
            const int nomer = h.section(' ', 0, 0).toInt();
            QVERIFY2(nomer >= std::max(bylo, 1) && h.startsWith(QString::number(nomer) + " из 4 · "), qPrintable(h));
            bylo = nomer;
        }
        QVERIFY2(hod.last().startsWith("4 из 4 · "), qPrintable(hod.last()));
        // 5000 + 6000 + 7000 + 8000 = 26000 bytes, and 26000 / 1024 is 25.4, shown as 25 КБ.
        QVERIFY2(hod.last().contains(" — 25 КБ из 25 КБ (100 %)"), qPrintable(hod.last()));
        // The listing came back the same: the selection stays.
        QCOMPARE(f.vybrannye(), (QList<int>{0, 1, 2}));
    }

    // Several entries deleted with one question and one shell command; a new
    // listing clears the selection.
    void udalit_neskolko()
    {
        PodstavnoyAdb adb;
        // A rule pairs the arguments adb is called with and its answer: output, error text and
        // exit code. The rows include a name with an apostrophe and a link whose row also shows
        // its target.
        adb.pravilo({"shell", "ls -lA '/sdcard'"},
                    {"total 3\n" + stroka_ls("drwxrwx--x", 3452, "DCIM") + stroka_ls("-rw-rw----", 10, "it's.jpg") +
                     stroka_ls("lrwxrwxrwx", 10, "l -> /x") + stroka_ls("-rw-rw----", 10, "z.jpg"), "", 0});
        Faily f;
        f.obnovit();
        dozhdatsya(f);
        QCOMPARE(f.zapisi()->kolichestvo(), 4);
        f.vybrat(0, Qt::NoModifier);
        f.vybrat(2, Qt::ShiftModifier);
        QCOMPARE(f.vopros_udaleniya(), "Выбрано 3 элемента: удалить их, папки — со всем, что внутри");
        // Forgets the first listing in both the rules and the journal, so the same ls command can
        // now answer with one entry and the journal begins at the deletion.
        adb.sbrosit();
        // The apostrophe closes the quoted string, is written escaped, and opens it again. The
        // link is removed under its own name, without the " -> /x" of the listing.
        adb.pravilo({"shell", "rm -rf '/sdcard/DCIM' '/sdcard/it'\\''s.jpg' '/sdcard/l'"}, {"", "", 0});
        adb.pravilo({"shell", "ls -lA '/sdcard'"}, {stroka_ls("-rw-rw----", 10, "z.jpg"), "", 0});
        f.udalit_vybrannoe();
        dozhdatsya(f);
        QCOMPARE(f.oshibka(), QString());
        QCOMPARE(f.soobshchenie(), "Удалено: 3 элемента");
        // One rm for the three entries, then one fresh listing, and nothing else.
        QCOMPARE(adb.zhurnal(), (std::vector<std::vector<std::string>>{
                                    {"shell", "rm -rf '/sdcard/DCIM' '/sdcard/it'\\''s.jpg' '/sdcard/l'"},
                                    {"shell", "ls -lA '/sdcard'"}}));
        // Rows are remembered by number, and after the deletion the old numbers would point at
        // other entries. A listing that comes back unchanged keeps the selection, as neskolko()
        // checks.
        QCOMPARE(f.vybrannye(), QList<int>());
        QCOMPARE(f.tekushchaya(), -1);
    }

    // A slow folder pull cancelled, a pull that breaks off, a copy missing a
    // file, a tree that cannot be listed while the pull still runs: nothing
    // of the folder stays, the error names the file or the listing's fault.
    // A pull done before its tree is listed waits for it and is checked; the
    // folder is not listed again after the download.
    void otmena_i_sboi_data()
    {
        // The case picks the scripts below. The second column is the start of the expected error,
        // empty for the two cases that end without one.
        QTest::addColumn<QString>("sluchay");
        QTest::addColumn<QString>("oshibka");
        QTest::newRow("cancel") << "otmena" << QString();
        QTest::newRow("pull breaks off")
            << "obryv"
            << "Папка «DCIM» не скачана (файл «b.jpg»): не удалось скопировать '/sdcard/DCIM/b.jpg'";
        QTest::newRow("a file is missing") << "nedostacha" << "Папка «DCIM» не скачана (файл «a.jpg»): adb его не записал";
        QTest::newRow("a file stops short")
            << "korotkiy"
            << "Папка «DCIM» не скачана (файл «b.jpg»): размер скачанного (50 Б) не совпал с размером на телефоне (200 Б)";
        // adb answers "Permission denied", and the user sees the reason in Russian.
        QTest::newRow("the tree cannot be listed")
            << "bez_dereva" << "Папка «DCIM» не скачана: ls: /sdcard/DCIM: отказано в доступе";
        QTest::newRow("the pull ends before the listing") << "gotovo" << QString();
    }
    void otmena_i_sboi()
    {
        QFETCH(QString, sluchay);
        QFETCH(QString, oshibka);
        PodstavnoyAdb adb;
        QTemporaryDir dom;
        const QString zagruzki = dom.path() + "/Загрузки";
        adb.pravilo({"shell", "ls -lA '/sdcard'"}, {"total 1\n" + stroka_ls("drwxrwx--x", 3452, "DCIM"), "", 0});
        const std::string derevo = stroka_ls("-rw-rw----", 100, "a.jpg") + stroka_ls("-rw-rw----", 200, "b.jpg");
        if (sluchay == "bez_dereva")
            adb.pravilo({"shell", "ls -lA '/sdcard/DCIM'"}, {"", "ls: /sdcard/DCIM: Permission denied\n", 1});
        else if (sluchay == "gotovo")
            adb.pravilo(nlohmann::json{{"argumenty", {"shell", "ls -lA '/sdcard/DCIM'"}},
                                       {"zapustit", {"sh", "-c", "sleep 1; printf '%s' \"$0\"", derevo}}});
        else
            adb.pravilo({"shell", "ls -lA '/sdcard/DCIM'"}, {derevo, "", 0});
        // The pull makes the folder in its target (the one hidden folder in
        // Downloads) with a.jpg complete and b.jpg partial, as adb does when
        // on b.jpg, then waits, ends, or fails.
        const std::string skript = "d=\"$(echo \"$1\"/.DCIM.chast-*)/DCIM\"; mkdir -p \"$d\"; "
                                   "head -c 100 /dev/zero > \"$d/a.jpg\"; head -c 50 /dev/zero > \"$d/b.jpg\"; ";
        // What the pull does after a.jpg has its 100 bytes and b.jpg 50 of 200. The exec puts
        // sleep in the shell's own process, so ending that process leaves no sleeping child
        // behind. Two cases exit with 0 and a wrong copy, which only a check against the tree can
        // notice. In the last case the copy is complete at once, while the listing still needs a
        // second.
        std::string konec;
        if (sluchay == "otmena" || sluchay == "bez_dereva")
            konec = "exec sleep 60";
        else if (sluchay == "obryv")
            konec = "sleep 1.5; echo \"adb: error: failed to copy '/sdcard/DCIM/b.jpg'\" >&2; exit 1";
        else if (sluchay == "nedostacha")
            konec = "rm \"$d/a.jpg\"; head -c 200 /dev/zero > \"$d/b.jpg\"; exit 0";
        else if (sluchay == "korotkiy")
            konec = "exit 0";
        else
            konec = "head -c 200 /dev/zero > \"$d/b.jpg\"; exit 0";
        // The "*" stands for the target folder, whose name is made up during the download. After
        // the script, "sh" becomes $0 and the downloads folder $1.
        adb.pravilo(nlohmann::json{{"argumenty", {"pull", "-a", "/sdcard/DCIM", "*"}},
                                   {"zapustit", {"sh", "-c", skript + konec, "sh", zagruzki.toStdString()}}});
        Faily f;
        f.obnovit();
        dozhdatsya(f);
        f.vybrat(0, Qt::NoModifier);
        f.skachat_vybrannoe(QUrl::fromLocalFile(zagruzki));
        QVERIFY(f.peredacha());
        if (sluchay == "otmena") {
            // 100 bytes of a.jpg and 50 of b.jpg make 150 of 300. Waiting for this line means the
            // tree is listed and the copy is in the middle of a file when the cancel comes.
            QTRY_VERIFY_WITH_TIMEOUT(f.hod().startsWith("2 из 2 · DCIM/b.jpg — 150 Б из 300 Б"), 20000);
            f.otmenit();
        }
        // A pull of a tree that cannot be listed is ended well before its 60 s.
        QTRY_VERIFY_WITH_TIMEOUT(!f.zanyat(), 30000);
        QVERIFY(!f.peredacha());
        if (sluchay == "otmena") {
            QCOMPARE(f.soobshchenie(), "Отменено");
            QCOMPARE(f.oshibka(), QString());
        } else if (sluchay == "gotovo") {
            QCOMPARE(f.oshibka(), QString());
            QCOMPARE(f.soobshchenie(), "Скачано в " + zagruzki + ": DCIM");
            QCOMPARE(soderzhimoe(zagruzki + "/DCIM"), (QStringList{"a.jpg", "b.jpg"}));
            QCOMPARE(QFileInfo(zagruzki + "/DCIM/b.jpg").size(), 200);
            // The pull and the listing of the tree overlap, so their order in the journal is not
            // fixed. Sorting puts "pull" before "shell", and the target folder's name is then
            // taken from the first entry for the comparison.
            auto zhurnal = adb.zhurnal();
            std::sort(zhurnal.begin(), zhurnal.end());
            QVERIFY(!zhurnal.empty() && zhurnal[0].size() == 4);
            QVERIFY(QString::fromStdString(zhurnal[0].back()).startsWith(zagruzki + "/.DCIM.chast-"));
            // Three commands in all: '/sdcard' appears once, from obnovit(), so the download did
            // not list it again.
            QCOMPARE(zhurnal, (std::vector<std::vector<std::string>>{
                                  {"pull", "-a", "/sdcard/DCIM", zhurnal[0].back()},
                                  {"shell", "ls -lA '/sdcard'"},
                                  {"shell", "ls -lA '/sdcard/DCIM'"}}));
            QCOMPARE(f.zapisi()->kolichestvo(), 1);
            QCOMPARE(f.vybrannye(), QList<int>{0});
            QCOMPARE(soderzhimoe(zagruzki), QStringList{"DCIM"});
            return;
        } else {
            QVERIFY2(f.oshibka().startsWith(oshibka), qPrintable(f.oshibka()));
        }
        // Neither the folder nor its hidden part folder may remain after a cancel or a failure.
        QCOMPARE(soderzhimoe(zagruzki), QStringList());
    }

    // The trees wait for the copy to begin: nothing is listed until adb's
    // folder appears or something begins them; the longest wait and a stop
    // end the wait too, a stop without a listing.
    void nachalo_chteniya_data()
    {
        QTest::addColumn<QString>("sposob");
        QTest::newRow("adb's folder appears") << "papka";
        QTest::newRow("begun") << "nachat";
        QTest::newRow("waited for") << "dozhdatsya";
        QTest::newRow("the longest wait passes") << "srok";
        QTest::newRow("stopped") << "ostanovka";
    }
    void nachalo_chteniya()
    {
        using namespace std::chrono_literals;
        QFETCH(QString, sposob);
        PodstavnoyAdb adb;
        adb.pravilo({"shell", "ls -lA '/sdcard/DCIM'"}, {"total 1\n" + stroka_ls("-rw-rw----", 100, "a.jpg"), "", 0});
        QTemporaryDir dom;
        const QString znak = dom.path() + "/DCIM";
        Ostanovka ostanovka;
        // The longest wait is 300 ms where it is what is being tested. In the other cases it is
        // 600 s, so it cannot be the reason the reading begins.
        ChtenieDerevev derevya({"/sdcard/DCIM"}, ostanovka, sposob == "srok" ? 300ms : 600s);
        derevya.nachat_kogda_poyavitsya(znak.toStdString());
        // Left out for "srok", whose 300 ms would run out within this pause. For the rest, 400 ms
        // without a result or an adb call shows that the reading really waits.
        if (sposob != "srok") {
            QTest::qWait(400);
            QVERIFY(!derevya.gotovoe(0));
            QVERIFY(adb.zhurnal().empty());
        }
        if (sposob == "papka")
            QVERIFY(QDir().mkpath(znak));
        else if (sposob == "nachat")
            derevya.nachat();
        else if (sposob == "ostanovka")
            ostanovka.ostanovit();
        // gotovoe() gives null until the tree has a result, so it is polled while events run.
        // dozhdatsya() begins the reading itself and returns when the result is there.
        const ChtenieDerevev::Derevo *d = nullptr;
        if (sposob == "dozhdatsya")
            d = &derevya.dozhdatsya(0);
        else
            QTRY_VERIFY_WITH_TIMEOUT((d = derevya.gotovoe(0)) != nullptr, 30000);
        QVERIFY(derevya.vse_prochitany());
        // A stop also counts as a finished reading, but one that holds the cancel text instead of
        // files, and adb is not called at all.
        if (sposob == "ostanovka") {
            QVERIFY(!*d);
            QCOMPARE(q(d->oshibka()), q(tekst_otmeny()));
            QVERIFY(adb.zhurnal().empty());
        } else {
            if (!*d)
                QFAIL(qPrintable(q(d->oshibka())));
            // The first star follows the pointer, the second takes the file list out of the
            // result.
            QCOMPARE(**d, (std::vector<FaylDereva>{{"a.jpg", 100}}));
            QCOMPARE(adb.zhurnal(), (std::vector<std::vector<std::string>>{{"shell", "ls -lA '/sdcard/DCIM'"}}));
        }
    }

    // A folder download lists the tree once adb writes the copy, and while
    // adb still copies: the listing fails if the copy's folder is missing,
    // and the pull writes only after a pause and fails unless the listing
    // is made before it ends.
    void derevo_vo_vremya_kopii()
    {
        using namespace std::chrono_literals;
        // The two scripts wait on each other, so the test passes only if the listing runs between
        // the start and the end of the pull.
        PodstavnoyAdb adb;
        QTemporaryDir dom, metki;
        // The marker lives in a folder of its own, so that the downloads folder can be checked for
        // holding DCIM alone.
        const QString zagruzki = dom.path(), metka = metki.path() + "/spisok";
        const std::string derevo = stroka_ls("-rw-rw----", 100, "a.jpg") + stroka_ls("-rw-rw----", 200, "b.jpg");
        // Here $0 is the listing to print, $1 the downloads folder and $2 the marker. The marker
        // is made once the copy's folder has been found, which tells the pull it may end.
        adb.pravilo(nlohmann::json{
            {"argumenty", {"shell", "ls -lA '/sdcard/DCIM'"}},
            {"zapustit",
             {"sh", "-c",
              "ls -d \"$1\"/.DCIM.chast-*/DCIM >/dev/null 2>&1 || { echo 'ls: no copy yet' >&2; exit 1; }; "
              ": > \"$2\"; printf '%s' \"$0\"",
              derevo, zagruzki.toStdString(), metka.toStdString()}}});
        // After writing both files the pull looks for the marker up to 600 times, 0.05 s apart:
        // about 30 s, then it fails. A listing held back until the pull ends would therefore fail
        // the download.
        adb.pravilo(nlohmann::json{
            {"argumenty", {"pull", "-a", "/sdcard/DCIM", "*"}},
            {"zapustit",
             {"sh", "-c",
              "sleep 0.3; d=\"$(echo \"$1\"/.DCIM.chast-*)/DCIM\"; mkdir -p \"$d\"; "
              "head -c 100 /dev/zero > \"$d/a.jpg\"; head -c 200 /dev/zero > \"$d/b.jpg\"; i=0; "
              "while [ ! -e \"$2\" ]; do i=$((i+1)); [ $i -gt 600 ] && exit 1; sleep 0.05; done",
              "sh", zagruzki.toStdString(), metka.toStdString()}}});
        Ostanovka ostanovka;
        // The 600 s limit is far beyond the pull's 30 s, so the appearance of the folder has to be
        // what starts the listing.
        ChtenieDerevev derevya({"/sdcard/DCIM"}, ostanovka, 600s);
        // Calls the download directly, without Faily. The 0 picks the first tree of derevya, and
        // the progress goes to an empty callback.
        const auto itog =
            skachat_papku("/sdcard/DCIM", zagruzki.toStdString(), derevya, 0, ostanovka, [](const Hod &) {});
        QVERIFY2(itog.konec == ItogPeredachi::gotovo, qPrintable(q(itog.tekst)));
        QCOMPARE(q(itog.imya), "DCIM");
        QCOMPARE(soderzhimoe(zagruzki), QStringList{"DCIM"});
        QCOMPARE(QFileInfo(zagruzki + "/DCIM/b.jpg").size(), 200);
    }
};

// Runs the tests under a QCoreApplication, so no display is needed. The moc file is included below
// because a class with Q_OBJECT is defined in this source file and not in a header.
QTEST_GUILESS_MAIN(TstSkachivanie)
#include "tst_skachivanie.moc"
