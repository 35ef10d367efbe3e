// The Files page as a file manager: free space, rename, move and copy on the
// phone, open on the desktop, installing apps and search. The rules as
// tables; the operations on the phone made of this machine's files, and the
// phone's answers that files cannot give from the scripted adb.

#include "faily.h"
#include "fayly.h"
#include "mesto.h"
#include "perenos.h"
#include "podstavnoy_adb.h"
#include "tekst.h"
#include "vypolnit_adb.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>

#include <sys/statvfs.h>

using namespace vorelan;
using namespace vorelan::test;
using Zhurnal = std::vector<std::vector<std::string>>;

namespace {

QString q(const std::string &s) { return QString::fromStdString(s); }

void dozhdatsya(Faily &f) { QTRY_VERIFY_WITH_TIMEOUT(!f.zanyat(), 30000); }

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

    QString put(const QString &imya = {}) const { return imya.isEmpty() ? dir.path() : dir.path() + "/" + imya; }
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
        return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray("<нет>");
    }
    // The names in a folder below this one, sorted.
    QStringList imena(const QString &podpapka = {}) const
    {
        QStringList v = QDir(put(podpapka)).entryList(QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot);
        v.sort();
        return v;
    }
};

int stroka_s_imenem(Faily &f, const QString &imya)
{
    for (int i = 0; i < f.zapisi()->kolichestvo(); ++i)
        if (f.zapisi()->stroka(i)->imya == imya)
            return i;
    return -1;
}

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
    f.vybrat(stroka_s_imenem(f, imena.value(0)), Qt::NoModifier);
    for (qsizetype i = 1; i < imena.size(); ++i)
        f.vybrat(stroka_s_imenem(f, imena[i]), Qt::ControlModifier);
    QCOMPARE(f.vybrannye().size(), imena.size());
}

QStringList imena_vybrannyh(Faily &f)
{
    QStringList v;
    for (const int i : f.vybrannye())
        v << f.zapisi()->stroka(i)->imya;
    return v;
}

} // namespace

class TstOperacii : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void df_data()
    {
        QTest::addColumn<QByteArray>("vyvod");
        QTest::addColumn<qulonglong>("vsego"); // 0: nothing read
        QTest::addColumn<qulonglong>("svobodno");
        QTest::newRow("toybox") << QByteArray("Filesystem     1K-blocks     Used Available Use% Mounted on\n"
                                              "/dev/fuse      115855636 54320000  61535636  47% /storage/emulated\n")
                                << 115855636ull * 1024 << 61535636ull * 1024;
        QTest::newRow("a long name on a line of its own")
            << QByteArray("Filesystem 1K-blocks Used Available Use% Mounted on\n/dev/mapper/very-long-name\n"
                          "   2048 1024 1024  50% /data\n")
            << 2048ull * 1024 << 1024ull * 1024;
        QTest::newRow("mount point with spaces") << QByteArray("Filesystem 1K-blocks Used Available Use% Mounted on\n"
                                                               "/dev/x 10 0 10 0% /mnt/a b\n")
                                                 << 10240ull << 10240ull;
        QTest::newRow("header only: the folder is not there")
            << QByteArray("Filesystem     1K-blocks Used Available Use% Mounted on\n") << 0ull << 0ull;
        QTest::newRow("a data line without a header is taken for one")
            << QByteArray("/dev/x 10 0 10 0% /\n") << 0ull << 0ull;
        QTest::newRow("not numbers") << QByteArray("Filesystem 1K-blocks Used Available Use% Mounted on\n"
                                                   "/dev/x ten 0 10 0% /\n")
                                     << 0ull << 0ull;
        QTest::newRow("no percentage") << QByteArray("Filesystem 1K-blocks Used Available Use% Mounted on\n"
                                                     "/dev/x 10 0 10 /\n")
                                       << 0ull << 0ull;
        QTest::newRow("blocks beyond 64 bits of bytes")
            << QByteArray("Filesystem 1K-blocks Used Available Use% Mounted on\n"
                          "/dev/x 18446744073709551615 0 1 0% /\n")
            << 18446744073709551615ull << 1024ull;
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
        const auto df = [&](const std::string &put, const std::string &vsego, const std::string &svobodno) {
            adb.pravilo({{"argumenty", {"shell", "df -k -- " + v_kavychkah(put)}},
                         {"vyvod", "Filesystem 1K-blocks Used Available Use% Mounted on\n/dev/fuse " + vsego +
                                       " 0 " + svobodno + " 50% /storage/emulated\n"},
                         {"raz", 1}});
        };
        adb.pravilo({"shell", "ls -lA '/sdcard'"}, {stroka_ls("drwxrwx--x", "DCIM"), "", 0});
        adb.pravilo({"shell", "ls -lA '/sdcard/DCIM'"}, {"", "", 0});
        adb.pravilo({"shell", "mkdir -p '/sdcard/new'"}, {});
        df("/sdcard", "2097152", "1048576");
        df("/sdcard", "2097152", "1024");
        df("/sdcard/DCIM", "4194304", "2048");
        Faily f;
        f.obnovit();
        dozhdatsya(f);
        QCoreApplication::processEvents();
        QCOMPARE(f.mesto(), QString());
        const auto komandy_df = [&] {
            int n = 0;
            for (const auto &k : adb.zhurnal())
                n += k.size() == 2 && nachinaetsya_s(k[1], "df ");
            return n;
        };
        // A reading made now would take the first answer, and the counts
        // below would be one higher.
        f.setPokazat_mesto(true);
        QTRY_COMPARE(f.mesto(), QString("Свободно 1.0 ГБ из 2.0 ГБ"));
        f.sozdat_papku("new");
        dozhdatsya(f);
        QTRY_COMPARE(f.mesto(), QString("Свободно 1.0 МБ из 2.0 ГБ"));
        f.otkryt_stroku(0);
        dozhdatsya(f);
        QCOMPARE(f.put(), QString("/sdcard/DCIM"));
        QTRY_COMPARE(f.mesto(), QString("Свободно 2.0 МБ из 4.0 ГБ"));
        QCOMPARE(komandy_df(), 3);
        // No answer the rules know: nothing is shown rather than another storage's figures.
        f.obnovit();
        dozhdatsya(f);
        QTRY_COMPARE(f.mesto(), QString());
        QCOMPARE(komandy_df(), 4);
    }

    // The phone's own df (toybox) reads the storage of the folder.
    void mesto_na_telefone()
    {
        QTemporaryDir papka;
        TelefonIzFaylov telefon;
        struct statvfs st;
        QCOMPARE(::statvfs(papka.path().toLocal8Bit().constData(), &st), 0);
        Faily f;
        f.setPut(papka.path());
        f.setPokazat_mesto(true);
        f.obnovit();
        dozhdatsya(f);
        QCOMPARE(f.oshibka(), QString());
        QTRY_VERIFY(!f.mesto().isEmpty());
        // The free figure moves with whatever else writes to this disk.
        const QString vsego = q(razmer_tekstom(std::uint64_t(st.f_blocks) * st.f_frsize));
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
            const QString staroe = NEUDOBNYE[i], novoe = NEUDOBNYE[(i + 1) % NEUDOBNYE.size()] + "2";
            if (novoe.toUtf8().size() <= 255)
                QTest::newRow(qPrintable("to " + novoe.left(12))) << staroe << novoe << QString() << true;
        }
        QTest::newRow("255 bytes") << "x" << DLINNOE << QString() << true;
        QTest::newRow("a folder with what it holds") << "Папка" << "Папка 2" << QString() << true;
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
        p.fayl("b", "B");
        p.fayl("Папка/вложенный", "inside");
        if (staroe != "Папка")
            p.fayl(staroe, "old");
        QTemporaryDir zhurnaly;
        TelefonIzFaylov telefon(zhurnaly.path() + "/telefon.jsonl");
        Faily f;
        pokazat(f, p.put());
        const auto do_ = telefon.zhurnal().size();
        vybrat(f, {staroe});
        QVERIFY(f.nachat_pereimenovanie());
        QCOMPARE(f.pereimenuemaya(), stroka_s_imenem(f, staroe));
        f.pereimenovat(novoe);
        dozhdatsya(f);
        QCOMPARE(f.oshibka(), oshibka);
        QCOMPARE(telefon.zhurnal().size() > do_, na_telefone);
        QCOMPARE(f.pereimenuemaya(), na_telefone ? -1 : stroka_s_imenem(f, staroe));
        if (!oshibka.isEmpty()) {
            QVERIFY(p.imena().contains(staroe));
            QCOMPARE(p.prochitat("b"), QByteArray("B"));
            QCOMPARE(p.prochitat("Папка/вложенный"), QByteArray("inside"));
            return;
        }
        QCOMPARE(f.soobshchenie(), "Переименовано: «" + staroe + "» → «" + novoe + "»");
        QVERIFY(!p.imena().contains(staroe));
        QCOMPARE(p.prochitat(staroe == "Папка" ? novoe + "/вложенный" : novoe),
                 QByteArray(staroe == "Папка" ? "inside" : "old"));
        QCOMPARE(p.prochitat("b"), QByteArray("B"));
        // The renamed row is the one selected.
        QCOMPARE(imena_vybrannyh(f), QStringList{novoe});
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
        f.pereimenovat("a");
        QCOMPARE(f.pereimenuemaya(), -1);
        QVERIFY(f.nachat_pereimenovanie());
        f.otmenit_pereimenovanie();
        QCOMPARE(f.pereimenuemaya(), -1);
        f.pereimenovat("c");
        QVERIFY(!f.zanyat());
        QCOMPARE(telefon.zhurnal().size(), do_);
        QCOMPARE(p.imena(), (QStringList{"a", "b"}));
    }
};

// The tests above, against the rules and the phone.
QTEST_GUILESS_MAIN(TstOperacii)
#include "tst_operacii.moc"
