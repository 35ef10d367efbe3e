// The Files page as a file manager: free space, rename, move and copy on the
// phone, open on the desktop, installing apps and search. The rules as
// tables; the operations on the phone made of this machine's files, and the
// phone's answers that files cannot give from the scripted adb.

#include "faily.h"
#include "mesto.h"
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
};

QTEST_GUILESS_MAIN(TstOperacii)
#include "tst_operacii.moc"
