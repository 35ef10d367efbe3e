// A broadcast's plain parts: the shared state, the server launch, the stream
// reader with its decoder and pre-roll, the user folders. Broadcasts run
// against the scripted adb and the stand-in mirroring server.

#include "chtenie.h"
#include "dekoder.h"
#include "obshchee_translyacii.h"
#include "fayly.h"
#include "potok_ekrana.h"
#include "translyaciya.h"
#include "zapusk_servera.h"

extern "C" {
#include <libavutil/log.h>
}

#include <QDir>
#include <cstring>
#include <QFile>
#include <QTemporaryDir>
#include <QtTest>

#include <fcntl.h>
#include <pwd.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <unistd.h>

#include <optional>
#include <random>
#include <stdexcept>
#include <thread>

using namespace vorelan;
using namespace vorelan::test;
using namespace std::chrono_literals;

namespace {

// Turns hex text into bytes. QByteArray::fromHex skips characters that are not hex digits, so a
// mistyped row gives a shorter array and not an error; zagolovok checks the length for that
// reason.
std::vector<std::uint8_t> iz_hex(const QString &hex)
{
    const QByteArray b = QByteArray::fromHex(hex.toLatin1());
    return std::vector<std::uint8_t>(b.begin(), b.end());
}

// Two connected stream sockets standing in for the phone's connection: one end goes to the code
// under test, the other is written to or closed by the test. Each end is owned by its Fd, so
// either can be closed early with zakryt or moved out.
struct Para {
    Fd a, b;
    Para()
    {
        int s[2];
        // SOCK_CLOEXEC keeps both ends out of the child processes the tests start. A child holding
        // a copy of b would keep the connection open after b is closed here, and the reader of a
        // would not see the end.
        if (::socketpair(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0, s) != 0)
            throw std::runtime_error("socketpair");
        a = Fd(s[0]);
        b = Fd(s[1]);
    }
};

// Children of this process that ended and were not collected.
int zavershennyh_detey()
{
    int n = 0;
    const QString svoy = QString::number(::getpid());
    // Every folder of /proc is tried, not only the numbered ones. Those without a readable stat
    // file, and processes that vanish between the listing and the open, are skipped below.
    for (const QString &pid : QDir("/proc").entryList(QDir::Dirs | QDir::NoDotAndDotDot)) {
        QFile f("/proc/" + pid + "/stat");
        if (!f.open(QIODevice::ReadOnly))
            continue;
        const QString stat = QString::fromLatin1(f.readAll());
        // The process name stands in parentheses and may itself hold spaces or ')', so the split
        // starts after the last ')'. From "12 (a) b) Z 77 1" the text "Z 77 1" is left, with the
        // state at index 0 and the parent's pid at index 1.
        const QStringList polya = stat.mid(stat.lastIndexOf(')') + 2).split(' ');
        if (polya.size() > 1 && polya[0] == "Z" && polya[1] == svoy)
            ++n;
    }
    return n;
}

// Listing the folder takes a descriptor of its own, which may be counted too. Use the result only
// to compare two counts taken the same way.
int otkrytyh_fd() { return int(QDir("/proc/self/fd").entryList(QDir::NoDotAndDotDot | QDir::AllEntries).size()); }

QColor piksel(const Kadr &k, int x, int y) { return QColor::fromRgb(k.tochka(x, y)); }

// Exact equality is too strict after lossy coding and colour conversion, so each channel may be
// off by up to 16. A red that comes back as (245, 9, 4) passes, while (230, 0, 0) fails because
// 255 - 230 = 25. Alpha is not compared.
bool blizko(QColor a, QColor b)
{
    return std::abs(a.red() - b.red()) <= 16 && std::abs(a.green() - b.green()) <= 16 &&
           std::abs(a.blue() - b.blue()) <= 16;
}

// The stand-in's picture: red, green / blue, white quadrants.
void proverit_chetverti(const Kadr &k)
{
    // The centre of each quadrant is sampled first: for 202x120 these are (50, 30), (151, 30),
    // (50, 90) and (151, 90). A failed check returns only from this helper; the calling test is
    // marked as failed but runs on.
    const int w = k.shirina, h = k.vysota;
    QVERIFY2(blizko(piksel(k, w / 4, h / 4), Qt::red), qPrintable(piksel(k, w / 4, h / 4).name()));
    QVERIFY2(blizko(piksel(k, 3 * w / 4, h / 4), Qt::green), qPrintable(piksel(k, 3 * w / 4, h / 4).name()));
    QVERIFY2(blizko(piksel(k, w / 4, 3 * h / 4), Qt::blue), qPrintable(piksel(k, w / 4, 3 * h / 4).name()));
    QVERIFY2(blizko(piksel(k, 3 * w / 4, 3 * h / 4), Qt::white), qPrintable(piksel(k, 3 * w / 4, 3 * h / 4).name()));
    // the ends of every row are where a row length mistake would show
    for (int y = 2; y < h - 2; ++y) {
        // The five rows around the border between the upper and lower halves are left out, since
        // coding and scaling blend the colours there. With h = 120 these are rows 58 to 62, with h
        // = 31 rows 13 to 17.
        if (y > h / 2 - 3 && y < h / 2 + 3)
            continue;
        const bool verh = y < h / 2;
        QVERIFY2(blizko(piksel(k, 0, y), verh ? Qt::red : Qt::blue), qPrintable(QString::number(y)));
        QVERIFY2(blizko(piksel(k, w - 1, y), verh ? Qt::green : Qt::white), qPrintable(QString::number(y)));
    }
}

// A broadcast on its own thread, reported into `s`.
struct Zapushchennaya {
    // Held by shared_ptr because the broadcast's thread gets its own copy of the pointer, while
    // the tests keep theirs to stop the broadcast or look at its state.
    std::shared_ptr<Translyaciya> t = std::make_shared<Translyaciya>();
    Sobytiya s;
    std::thread potok;
    Zapushchennaya(int razmer = 1920, int bitreyt = 8)
    {
        // Started in the constructor's body, when t and s are already built. The reports go into
        // s, so s has to outlive the thread; the join in the destructor sees to that.
        potok = std::thread(potok_ekrana, razmer, bitreyt, t, s.otchety());
    }
    // The stop must come before the join, or the join could wait for a broadcast that has no end
    // of its own. It also covers a test that returns early from a failed check: destroying a
    // std::thread that is still joinable would terminate the whole program.
    ~Zapushchennaya()
    {
        t->prervat();
        if (potok.joinable())
            potok.join();
    }
    // Waits for the reported end with a time limit, which join does not offer, so a broadcast that
    // does not finish shows up as a failed check in the test.
    bool konec(std::chrono::seconds srok = 30s)
    {
        return s.zhdat([](Sobytiya &e) { return e.konec; }, srok);
    }
};

// An established TCP connection to or from the port, as the kernel lists them.
bool est_soedinenie(int port)
{
    QFile f("/proc/net/tcp");
    if (!f.open(QIODevice::ReadOnly))
        return false;
    // The kernel writes ports as four upper-case hex digits after a colon, so 27183 is searched
    // for as ":6A2F ". The closing space ties the match to the end of the address field; it is
    // added back to the fields below because the split removed it.
    const QString shestn = QString(":%1 ").arg(port, 4, 16, QChar('0')).toUpper();
    for (const QByteArray &stroka : f.readAll().split('\n')) {
        const QStringList polya = QString::fromLatin1(stroka).simplified().split(' ');
        // sl local_address rem_address st ...; 01 is ESTABLISHED
        if (polya.size() > 3 && polya[3] == "01"
            && ((polya[1] + " ").contains(shestn) || (polya[2] + " ").contains(shestn)))
            return true;
    }
    return false;
}

// What a reader reports when the connection ends before it has all its bytes. The tests expect the
// same words whether the far end was closed or prervat broke the wait.
const std::string OKONCHANIE = "поток оборвался: соединение закрылось раньше, чем пришли все данные";

} // namespace

// Qt Test runs the private slots in the order they are declared and calls a slot once for each row
// of its _data companion. All of them share one process, and with it the current folder, the
// environment and the descriptor table, so a test that changes any of these has to put it back
// before the next one starts.
class TstTranslyaciya : public QObject {
    Q_OBJECT

    QTemporaryDir rabochaya_;
    // The folder the program was started in. cleanupTestCase returns to it before rabochaya_ is
    // destroyed and its folder removed, so that the process is not left standing in a deleted
    // folder.
    QString bylaya_papka_;

private Q_SLOTS:
    void initTestCase()
    {
        av_log_set_level(AV_LOG_FATAL); // the fuzzing below makes the decoder talk a lot
        // The server file is looked for relative to the working folder.
        bylaya_papka_ = QDir::currentPath();
        QVERIFY(QDir().mkpath(rabochaya_.filePath("deploy")));
        QFile f(rabochaya_.filePath("deploy/scrcpy-server-v4.1"));
        QVERIFY(f.open(QIODevice::WriteOnly));
        // The content does not matter: the push goes to the scripted adb, and the tests look only
        // at the path in the command.
        f.write("dummy");
        f.close();
        // Done last, once the file is in place. From here on the relative path
        // deploy/scrcpy-server-v4.1 resolves for every later test.
        QVERIFY(QDir::setCurrent(rabochaya_.path()));
    }
    void cleanupTestCase() { QDir::setCurrent(bylaya_papka_); }

    void id_seansa_data()
    {
        QTest::addColumn<uint>("pid");
        QTest::addColumn<QString>("tekst");
        QTest::newRow("1") << 1u << "1e3779b1";
        // This row and the zero row fix the padding: the text has eight digits even when the
        // number begins with zeros.
        QTest::newRow("1000") << 1000u << "08b35b68";
        QTest::newRow("0") << 0u << "00000000";
    }
    void id_seansa()
    {
        QFETCH(uint, pid);
        QFETCH(QString, tekst);
        // The qualifier is needed because the slot has the same name as the function it tests;
        // without it the lookup would stop at the class member. The same goes for komanda_servera,
        // razmer_dopustim, imya_telefona and sokratit_put.
        QCOMPARE(QString::fromStdString(id_seansa_tekst(vorelan::id_seansa(pid))), tekst);
    }

    // The bit rate is given in millions: 8 becomes 8000000. Zero and negative rates are raised to
    // 1 and negative sizes become 0, so no minus sign reaches the phone.
    void komanda_servera_data()
    {
        QTest::addColumn<int>("razmer");
        QTest::addColumn<int>("bitreyt");
        QTest::addColumn<QString>("hvost");
        QTest::newRow("obychnaya") << 1920 << 8 << "max_size=1920 video_bit_rate=8000000";
        QTest::newRow("nol") << 0 << 0 << "max_size=0 video_bit_rate=1000000";
        QTest::newRow("otricatelnye") << -5 << -3 << "max_size=0 video_bit_rate=1000000";
        // 5000 million does not fit a 32-bit int, whose largest value is 2147483647, so the
        // multiplication has to be done in a wider type.
        QTest::newRow("bolshoy bitreyt") << 1280 << 5000 << "max_size=1280 video_bit_rate=5000000000";
    }
    void komanda_servera()
    {
        QFETCH(int, razmer);
        QFETCH(int, bitreyt);
        QFETCH(QString, hvost);
        // The command is compared character by character, so any added, dropped or moved option
        // needs a change here. The scid value is the id in its text form, the same one that names
        // the phone's socket in the forward command checked by translyaciya_celikom.
        QCOMPARE(QString::fromStdString(vorelan::komanda_servera(0x1e3779b1, razmer, bitreyt)),
                 "CLASSPATH=/data/local/tmp/vorelan-scrcpy-server.jar app_process / "
                 "com.genymobile.scrcpy.Server 4.1 scid=1e3779b1 log_level=error audio=true "
                 "control=false " + hvost + " cleanup=true tunnel_forward=true");
    }

    void zagolovok_data()
    {
        QTest::addColumn<QString>("hex");
        QTest::addColumn<int>("vid");
        QTest::addColumn<qint64>("a"); // width / size
        QTest::addColumn<qint64>("b"); // height / pts
        QTest::addColumn<bool>("klyuch");
        using V = ZagolovokPaketa::Vid;
        // A header is 12 big-endian bytes. With the top bit set it announces a size: width in
        // bytes 4 to 7, height in bytes 8 to 11. Here 0x438 = 1080 and 0x960 = 2400.
        QTest::newRow("razmer") << "80000000000004380000096" "0" << int(V::razmer) << 1080ll << 2400ll << false;
        // Once the size bit is set, the other 31 bits of the first word are ignored, even those
        // that would otherwise mean a configuration or a key frame.
        QTest::newRow("razmer, lishnie bity") << "ffffffff0000000100000002" << int(V::razmer) << 1ll << 2ll << false;
        QTest::newRow("razmer nol") << "800000000000000000000960" << int(V::neveren) << 0ll << 0ll << false;
        QTest::newRow("razmer otricatelnyy") << "8000000000000438ffffffff" << int(V::neveren) << 0ll << 0ll << false;
        QTest::newRow("konfig") << "400000000000000000000021" << int(V::konfig) << 33ll << 0ll << false;
        // The limit itself is still accepted: 0x01000000 is 16777216 bytes, exactly 16 MiB. The
        // next row is one byte over it and is refused.
        QTest::newRow("konfig 16 MiB") << "400000000000000001000000" << int(V::konfig) << 16777216ll << 0ll << false;
        QTest::newRow("konfig 16 MiB + 1") << "400000000000000001000001" << int(V::neveren) << 0ll << 0ll << false;
        QTest::newRow("media nol") << "000000000000000100000000" << int(V::neveren) << 0ll << 0ll << false;
        // Without the two top bits the packet is media: bit 0x20 of the first byte marks a key
        // frame, the 61 bits below it are the pts, and the last four bytes are the length.
        // 0xbc614e is 12345678 and 0x10 is 16.
        QTest::newRow("media klyuch") << "2000000000bc614e00000010" << int(V::media) << 16ll << 12345678ll << true;
        // The largest pts that fits under the three flag bits, 2^61 - 1. A mask one bit too narrow
        // would cut it, and one too wide would let the key frame flag into the pts of the row
        // above.
        QTest::newRow("media 61 bit") << "1fffffffffffffff00000001" << int(V::media) << 1ll
                                      << qint64((1ull << 61) - 1) << false;
        QTest::newRow("media ogromnyy") << "0000000000000001ffffffff" << int(V::neveren) << 0ll << 0ll << false;
    }
    void zagolovok()
    {
        QFETCH(QString, hex);
        QFETCH(int, vid);
        QFETCH(qint64, a);
        QFETCH(qint64, b);
        QFETCH(bool, klyuch);
        const auto bayty = iz_hex(hex);
        // razobrat_zagolovok gets a bare pointer and cannot know the length, so a row of the wrong
        // size has to be caught before the call.
        QCOMPARE(bayty.size(), std::size_t(12));
        const ZagolovokPaketa z = razobrat_zagolovok(bayty.data());
        QCOMPARE(int(z.vid), vid);
        // Only the fields that belong to the parsed kind are compared. For a refused header the
        // kind alone is checked, and the zeros in its row are fillers; so is the b column of the
        // configuration rows.
        if (z.vid == ZagolovokPaketa::Vid::razmer) {
            QCOMPARE(z.shirina, a);
            QCOMPARE(z.vysota, b);
        } else if (z.vid != ZagolovokPaketa::Vid::neveren) {
            QCOMPARE(qint64(z.razmer), a);
            if (z.vid == ZagolovokPaketa::Vid::media) {
                QCOMPARE(z.pts, b);
                QCOMPARE(z.klyuchevoy, klyuch);
            }
        }
    }

    // Sizes the reader accepts from the phone, in the header and in size changes.
    void razmer_dopustim_data()
    {
        QTest::addColumn<int>("shirina");
        QTest::addColumn<int>("vysota");
        QTest::addColumn<bool>("da");
        QTest::newRow("1x1") << 1 << 1 << true;
        QTest::newRow("1080x2400") << 1080 << 2400 << true;
        QTest::newRow("8192x8192") << 8192 << 8192 << true;
        // 8192 is the largest side accepted. The limit holds for each side by itself: 8193x1 is
        // refused although it has far fewer pixels than the accepted 8192x8192.
        QTest::newRow("8193 wide") << 8193 << 1 << false;
        QTest::newRow("8193 high") << 1 << 8193 << false;
        QTest::newRow("16000x16000") << 16000 << 16000 << false;
        QTest::newRow("0 wide") << 0 << 100 << false;
        QTest::newRow("negative high") << 100 << -1 << false;
        // Multiplying these two sides would overflow an int, so the refusal must not depend on
        // such a product.
        QTest::newRow("largest int") << INT32_MAX << INT32_MAX << false;
    }
    void razmer_dopustim()
    {
        QFETCH(int, shirina);
        QFETCH(int, vysota);
        QFETCH(bool, da);
        QCOMPARE(vorelan::razmer_dopustim(shirina, vysota), da);
    }

    void imya_telefona_data()
    {
        QTest::addColumn<QString>("hex");
        QTest::addColumn<QString>("imya");
        // The name ends at the first zero byte; the ff and 41 after it are leftovers of the field
        // and must not show up.
        QTest::newRow("s nulyami") << "506978656c00ff41" << "Pixel";
        // A name that fills the whole field has no closing zero, so the length of the field has to
        // end it, not a search for the zero.
        QTest::newRow("64 bez nulya") << QString("41").repeated(64) << QString("A").repeated(64);
        // Each byte that cannot be decoded turns into U+FFFD and the rest of the name survives.
        // The last byte, c3, opens a two-byte character that the field cuts off.
        QTest::newRow("nevernyy utf-8") << "5068ff6f6e65c3" << "Ph\uFFFDone\uFFFD";
        QTest::newRow("kirillica") << "d0a2d0b5d0bbd0b5d184d0bed0bd00" << "Телефон";
    }
    void imya_telefona()
    {
        QFETCH(QString, hex);
        QFETCH(QString, imya);
        auto pole = iz_hex(hex);
        QCOMPARE(QString::fromStdString(vorelan::imya_telefona(pole)), imya);
    }

    void prochitat_rovno_oshibki()
    {
        {
            Para p;
            QCOMPARE(::write(p.b.get(), "abc", 3), ssize_t(3));
            // Three of the four wanted bytes are there. Without this close the read would wait for
            // the fourth; with it the incomplete data must come back as an error, not as a short
            // result.
            p.b.zakryt();
            auto r = prochitat_rovno(p.a.get(), 4);
            QVERIFY(!r);
            QCOMPARE(r.oshibka(), OKONCHANIE);
        }
        int truba[2];
        QCOMPARE(::pipe(truba), 0);
        // Both ends of the pipe stay open, so the failure below comes from the kind of descriptor
        // and not from a closed far end. 88 is ENOTSOCK.
        Fd chtenie(truba[0]), zapis(truba[1]);
        auto r = prochitat_rovno(chtenie.get(), 1);
        QVERIFY(!r);
        QCOMPARE(r.oshibka(), std::string("поток оборвался: Это не сокет (88)"));
        Para p;
        QCOMPARE(::write(p.b.get(), "\x12\x34\x56\x78", 4), ssize_t(4));
        // Numbers arrive with the most significant byte first: 12 34 56 78 reads as 0x12345678.
        QCOMPARE(*prochitat_chislo(p.a.get()), 0x12345678u);
    }

    // Ops: "K<pts>[/<bytes>]" key video, "N<pts>[/<bytes>]" other video,
    // "A<pts>" audio through the sound hand-over, "S" stream restart.
    void predzapis_data()
    {
        QTest::addColumn<QString>("shagi");
        QTest::addColumn<QString>("video");
        QTest::addColumn<QString>("zvuk");
        QTest::addColumn<qulonglong>("bayty");
        const qulonglong MiB = 1048576;
        QTest::newRow("ne klyuchevye do pervogo") << "N1 N2" << "" << "" << 0ull;
        QTest::newRow("s klyuchevogo") << "N1 K2 N3 N4" << "2 3 4" << "" << 30ull;
        // A new key frame drops the video before it, since decoding can start afresh from there.
        // Two packets of the default 10 bytes remain, hence 20.
        QTest::newRow("novyy klyuchevoy zamenyaet") << "K1 N2 K3 N4" << "3 4" << "" << 20ull;
        // The sound kept past a key frame still counts towards the bound.
        QTest::newRow("zvuk starshe klyuchevogo") << "K1 A5 A15 A25 K20" << "20" << "25" << 20ull;
        // Sound is dropped from the front only up to the first packet that is not older than the
        // key frame. A5 goes, A30 stops the search, and A15 behind it stays although 15 is less
        // than 20. One video and two sound packets make 30 bytes.
        QTest::newRow("zvuk do pervogo ne menshego") << "K1 A5 A30 A15 K20" << "20" << "30 15" << 30ull;
        QTest::newRow("rovno 64 MiB") << QString("K1/%1").arg(64 * MiB) << "1" << "" << 64 * MiB;
        // 60 MiB and 5 MiB together pass the 64 MiB limit, and then everything goes, the sound
        // too. Dropping only part of it could leave video without the key frame it depends on.
        QTest::newRow("bolshe 64 MiB") << QString("K1/%1 A3 N2/%2").arg(60 * MiB).arg(5 * MiB) << "" << "" << 0ull;
        // After an overflow the slot waits for a key frame as it does at the very start: N3 is
        // ignored and K4 begins a new pre-roll of 10 bytes.
        QTest::newRow("posle perepolneniya pusto") << QString("K1/%1 N2/%2 N3 K4").arg(60 * MiB).arg(5 * MiB)
                                                   << "4" << "" << 10ull;
        QTest::newRow("klyuchevoy bolshe 64 MiB") << QString("K1/%1").arg(64 * MiB + 1) << "" << "" << 0ull;
        QTest::newRow("perezapusk potoka") << "K1 N2 A3 S N4" << "" << "3" << 0ull;
        // The restart removes K1 and N2, since frames of the old stream cannot go on into the new
        // one. K4 then starts the video again and pushes out A3, which is older than it.
        QTest::newRow("perezapusk, potom klyuchevoy") << "K1 N2 A3 S K4 N5" << "4 5" << "" << 20ull;
    }
    void predzapis()
    {
        QFETCH(QString, shagi);
        QFETCH(QString, video);
        QFETCH(QString, zvuk);
        QFETCH(qulonglong, bayty);
        SlotZapisi slot;
        slot.novyy_konfig_zvuka({1});
        for (const QString &shag : shagi.split(' ', Qt::SkipEmptyParts)) {
            if (shag == "S") {
                slot.novyy_potok(640, 480);
                continue;
            }
            // The letter is cut off and the rest split at the slash: "K1/67108864" gives pts 1 and
            // 67108864 bytes, while "N2" has no second part and gets 10 bytes. Only the length
            // counts; the bytes themselves are zeros.
            const QStringList chasti = shag.mid(1).split('/');
            Paket p;
            p.pts = chasti[0].toLongLong();
            p.bayty.resize(chasti.size() > 1 ? chasti[1].toULongLong() : 10);
            if (shag[0] == 'A') {
                QVERIFY(!slot.zvuk(std::move(p)));
                continue;
            }
            p.klyuchevoy = shag[0] == 'K';
            QVERIFY(!slot.video(std::move(p)));
        }
        QStringList v, z;
        for (const Paket &p : slot.predzapis_video())
            v << QString::number(p.pts);
        for (const Paket &p : slot.predzapis_zvuk())
            z << QString::number(p.pts);
        // Joining the pts values checks the order of the packets as well as which ones were kept.
        QCOMPARE(v.join(' '), video);
        QCOMPARE(z.join(' '), zvuk);
        QCOMPARE(qulonglong(slot.predzapis_bayty()), bayty);
    }

    void novyy_potok_zadaet_razmer()
    {
        SlotZapisi slot;
        slot.novyy_potok(1080, 2400);
        QCOMPARE(slot.shirina(), 1080);
        QCOMPARE(slot.vysota(), 2400);
    }

    void prervat_budit_chtenie()
    {
        Translyaciya t;
        Para p;
        // Nothing is written to p.b and it stays open during the whole test, so only prervat,
        // through the socket handed over here, can end the read.
        t.zapomnit_soket(p.a.get());
        std::optional<std::string> oshibka;
        std::thread chitatel([&] {
            auto r = prochitat_rovno(p.a.get(), 10);
            oshibka = r ? std::string() : r.oshibka();
        });
        // Gives the thread time to block in the read, which is the state that prervat has to
        // break.
        std::this_thread::sleep_for(100ms);
        QVERIFY(!t.ostanovlena());
        t.prervat();
        t.prervat(); // a second time changes nothing
        chitatel.join();
        QVERIFY(t.ostanovlena());
        // oshibka is written by the reading thread and looked at only after the join, so it needs
        // no lock.
        QCOMPARE(*oshibka, OKONCHANIE);
    }

    // A socket offered after the stop is refused (its caller must not block
    // on it) and left as it is.
    void soket_posle_prervat_ne_zakryt()
    {
        Translyaciya t;
        t.prervat();
        Para p;
        const int bylo = otkrytyh_fd();
        QVERIFY(!t.zapomnit_soket(p.a.get()));
        // Equal counts show that the refused socket left no copy behind.
        QCOMPARE(otkrytyh_fd(), bylo);
        t.prervat();
        // The second prervat must not reach a socket that was refused: a byte still passes from b
        // to a.
        QCOMPARE(::write(p.b.get(), "x", 1), ssize_t(1));
        QVERIFY(prochitat_rovno(p.a.get(), 1));
    }

    void kopii_soketov_zakryvayutsya()
    {
        const int bylo = otkrytyh_fd();
        {
            Translyaciya t;
            Para p;
            QVERIFY(t.zapomnit_soket(p.a.get()));
            QVERIFY(t.zapomnit_soket(p.b.get()));
            // Two descriptors of the pair and one kept copy of each.
            QCOMPARE(otkrytyh_fd(), bylo + 4);
            // The kept copies: the other descriptors open on the same two sockets.
            auto soket = [](int fd) {
                struct stat st {};
                // Descriptors open on the same socket share an inode number, while the two ends of
                // a pair have different ones. That is how a copy is told from an unrelated
                // descriptor.
                return ::fstat(fd, &st) == 0 ? std::optional<ino_t>(st.st_ino) : std::nullopt;
            };
            const auto a = soket(p.a.get()), b = soket(p.b.get());
            QVERIFY(a && b);
            int kopiy = 0;
            for (int fd = 0; fd < 1024; ++fd) {
                if (fd == p.a.get() || fd == p.b.get() || ::fcntl(fd, F_GETFD) < 0)
                    continue;
                if (const auto s = soket(fd); s && (*s == *a || *s == *b)) {
                    // Numbers 0 to 2 are the standard streams. A copy placed there would be taken
                    // for a child's input or output.
                    QVERIFY(fd >= 3);
                    // A plain dup clears the close-on-exec flag, so the copies must be made with
                    // it set. Otherwise every adb process started later would inherit them and
                    // keep the connection open.
                    QVERIFY(::fcntl(fd, F_GETFD) & FD_CLOEXEC);
                    ++kopiy;
                }
            }
            QCOMPARE(kopiy, 2);
        }
        QCOMPARE(otkrytyh_fd(), bylo);
    }

    // A holder that leaves the slot through an exception marks it abandoned:
    // nothing reaches it any more, and a recording's end says so.
    void broshennyy_zamok()
    {
        Translyaciya t;
        QVERIFY(t.s_zapisyu([](SlotZapisi &) {}));
        try {
            t.s_zapisyu([](SlotZapisi &s) {
                (void)s.video(Paket{{1}, 0, true});
                // The exception is not swallowed by s_zapisyu: it reaches the catch below, and the
                // slot is marked on its way out.
                throw std::runtime_error("sboy");
            });
        } catch (const std::runtime_error &) {
        }
        QVERIFY(!t.s_zapisyu([](SlotZapisi &) {}));
        // A visitor without a result makes s_zapisyu return a bool, as in the line above; one with
        // a result makes it return an optional, which is empty when the slot cannot be entered.
        QVERIFY(!t.s_zapisyu([](SlotZapisi &s) { return s.predzapis_video().size(); }).has_value());
        QVERIFY(!t.zapisat_video(Paket{{2}, 1, true}));
        std::optional<Gotovo> itog;
        t.zavershit_zapis([&](Gotovo g) { itog = std::move(g); });
        // Waits until the recordings are dealt with, so that the callback has filled itog before
        // it is read.
        t.dozhdatsya_zapisey();
        // Two levels are checked: the callback was called at all, and what it brought is an error.
        QVERIFY(itog && !*itog);
        QCOMPARE(QString::fromStdString(itog->oshibka()), QString("запись недоступна"));

        // An exception thrown and caught while the lock is held does not count.
        Translyaciya t2;
        t2.s_zapisyu([](SlotZapisi &) {
            try {
                throw std::runtime_error("vnutri");
            } catch (const std::runtime_error &) {
            }
        });
        // An optional holding 0 means that the slot was entered and found empty, which differs
        // from the empty optional of an abandoned one.
        QCOMPARE(t2.s_zapisyu([](SlotZapisi &s) { return s.predzapis_video().size(); }),
                 std::optional<std::size_t>(0));
    }

    void sokratit_put_data()
    {
        QTest::addColumn<QString>("home");
        QTest::addColumn<QString>("put");
        QTest::addColumn<QString>("rezultat");
        QTest::newRow("pod domom") << "/home/u" << "/home/u/Videos/vorelan" << "~/Videos/vorelan";
        QTest::newRow("chuzhoy") << "/home/u" << "/data/x" << "/data/x";
        // "/home/user/x" begins with the letters of "/home/u" but does not lie inside it. A bare
        // comparison of beginnings would give "~ser/x", so the match has to end at a slash or at
        // the end of the path.
        QTest::newRow("another home beginning the same") << "/home/u" << "/home/user/x" << "/home/user/x";
        QTest::newRow("home itself") << "/home/u" << "/home/u" << "~";
        // An empty home is the beginning of every path, so it must be treated like a missing one.
        // In the next row "-" stands for HOME not being set.
        QTest::newRow("pustoy home") << "" << "/home/u/x" << "/home/u/x";
        QTest::newRow("net home") << "-" << "/home/u/x" << "/home/u/x";
    }
    void sokratit_put()
    {
        QFETCH(QString, home);
        QFETCH(QString, put);
        QFETCH(QString, rezultat);
        const QByteArray bylo = qgetenv("HOME");
        if (home == "-")
            qunsetenv("HOME");
        else
            qputenv("HOME", home.toUtf8());
        const QString r = QString::fromStdString(vorelan::sokratit_put(put.toStdString()));
        // Restored before the comparison, because a failing QCOMPARE returns at once and would
        // leave the changed HOME to the tests that follow.
        qputenv("HOME", bylo);
        QCOMPARE(r, rezultat);
    }

    void sozdat_vse_papki()
    {
        QTemporaryDir d;
        QVERIFY(vorelan::sozdat_papki(d.filePath("a/b/c").toStdString()));
        QVERIFY(QFileInfo(d.filePath("a/b/c")).isDir());
        // Folders that already exist are a success, so callers may ask for the same path again.
        QVERIFY(vorelan::sozdat_papki(d.filePath("a/b/c").toStdString()));
        QFile f(d.filePath("fayl"));
        QVERIFY(f.open(QIODevice::WriteOnly));
        f.close();
        // A regular file in the middle of the path cannot be entered; the error keeps the system's
        // number, 20 for ENOTDIR.
        auto r = vorelan::sozdat_papki(d.filePath("fayl/x").toStdString());
        QVERIFY(!r);
        QCOMPARE(r.oshibka(), std::string("Это не папка (20)"));
    }

    // The whole road: launch, stream, pictures, stop, tunnel removed.
    void translyaciya_celikom()
    {
        PodstavnoyAdb adb;
        // 202 is not a multiple of 16, the H.264 block size, so rows in the decoder's buffers can
        // be longer than the visible picture. The row-end checks of proverit_chetverti would show
        // such a padded row copied wrongly.
        pravila_translyacii(adb, {"--razmer", "202x120", "--kadrov", "12", "--gop", "6"});
        Zapushchennaya z(1280, 4);
        // The wait also stops at the end of the broadcast, so an early failure is seen at once and
        // not after the time limit. The next line tells the two outcomes apart; other tests here
        // wait in the same way.
        QVERIFY(z.s.zhdat([](Sobytiya &e) { return e.kadrov >= 12 || e.konec; }));
        QVERIFY(!z.s.konec);
        QCOMPARE(z.s.nachala, (std::vector<std::pair<int, int>>{{202, 120}}));
        QCOMPARE(z.s.posledniy.shirina, 202);
        QCOMPARE(z.s.posledniy.vysota, 120);
        proverit_chetverti(z.s.pervye.at(0));
        proverit_chetverti(z.s.posledniy);
        QCOMPARE(z.s.kadrov, 12);

        z.t->prervat();
        QVERIFY(z.konec());
        // The stop breaks the reads much as a lost connection would, yet a broadcast that was
        // asked to stop must end without an error.
        QVERIFY2(!z.s.oshibka, z.s.oshibka ? z.s.oshibka->c_str() : "");
        QVERIFY(z.s.zapis_ok);
        const std::string id = id_seansa_tekst(vorelan::id_seansa(::getpid()));
        const auto zhurnal = adb.zhurnal();
        // Read after the reported end, so the removal of the tunnel is already in the journal.
        // Exactly four commands are expected, in this order: push, forward, shell and forward
        // --remove.
        QCOMPARE(zhurnal.size(), std::size_t(4));
        QCOMPARE(zhurnal[0], (std::vector<std::string>{"push", "deploy/scrcpy-server-v4.1",
                                                       "/data/local/tmp/vorelan-scrcpy-server.jar"}));
        QCOMPARE(zhurnal[1], (std::vector<std::string>{"forward", "tcp:27183", "localabstract:scrcpy_" + id}));
        QCOMPARE(zhurnal[2], (std::vector<std::string>{"shell", vorelan::komanda_servera(vorelan::id_seansa(::getpid()), 1280, 4)}));
        QCOMPARE(zhurnal[3], (std::vector<std::string>{"forward", "--remove", "tcp:27183"}));
        // The expected shell command above is built by komanda_servera itself, so a mistake there
        // would cancel out. Here the numbers are written out: 4 becomes 4000000.
        QVERIFY(QString::fromStdString(zhurnal[2][1]).contains(" max_size=1280 video_bit_rate=4000000 "));
    }

    // The adb process that ran the server does not linger as a finished child.
    void server_sobran()
    {
        {
            PodstavnoyAdb adb;
            pravila_translyacii(adb, {"--kadrov", "2", "--zakryt-posle", "2"});
            Zapushchennaya z;
            QVERIFY(z.konec());
        }
        // The child may be collected a little after the broadcast reports its end, so the count is
        // polled for up to 10 seconds. It covers the whole process: a child left over from an
        // earlier test would fail it too.
        QTRY_COMPARE_WITH_TIMEOUT(zavershennyh_detey(), 0, 10000);
    }

    void razmer_menyaetsya()
    {
        PodstavnoyAdb adb;
        pravila_translyacii(adb, {"--razmer", "64x48", "--smena", "96x64", "--kadrov", "4"});
        Zapushchennaya z;
        // Four pictures in each of the two sizes make eight.
        QVERIFY(z.s.zhdat([](Sobytiya &e) { return e.kadrov >= 8 || e.konec; }));
        // The first size is reported as a start and a later one as a size change, so each list
        // holds one entry.
        QCOMPARE(z.s.nachala, (std::vector<std::pair<int, int>>{{64, 48}}));
        QCOMPARE(z.s.razmery, (std::vector<std::pair<int, int>>{{96, 64}}));
        QCOMPARE(z.s.pervye.size(), std::size_t(2));
        proverit_chetverti(z.s.pervye[0]);
        QCOMPARE(z.s.pervye[1].shirina, 96);
        QCOMPARE(z.s.pervye[1].vysota, 64);
        proverit_chetverti(z.s.pervye[1]);
        z.t->prervat();
        QVERIFY(z.konec());
        QVERIFY(!z.s.oshibka);
    }

    // A frame of another size than announced is scaled to the announced one.
    void kadr_v_obyavlennom_razmere()
    {
        PodstavnoyAdb adb;
        pravila_translyacii(adb, {"--razmer", "64x48", "--obyavit", "130x90", "--kadrov", "3"});
        Zapushchennaya z;
        QVERIFY(z.s.zhdat([](Sobytiya &e) { return e.kadrov >= 3 || e.konec; }));
        QCOMPARE(z.s.posledniy.shirina, 130);
        QCOMPARE(z.s.posledniy.vysota, 90);
        proverit_chetverti(z.s.posledniy);
    }

    // Pictures come at the size the screen asks for (an odd width one pixel
    // narrower), each with the decoded frame it came from; converted whole,
    // that frame is the very picture the announced size gives. Asked for no
    // size, pictures come at the announced one again, without their frame.
    void kadr_v_razmere_pokaza()
    {
        PodstavnoyAdb adb;
        pravila_translyacii(adb, {"--razmer", "202x120", "--kadrov", "10", "--fps", "30", "--povtoryat"});
        Zapushchennaya z;
        QVERIFY(z.s.zhdat([](Sobytiya &e) { return e.kadrov >= 1 || e.konec; }));
        z.s.pokaz->zadat({51, 31});
        QVERIFY(z.s.zhdat([](Sobytiya &e) { return e.pervye.size() >= 2 || e.konec; }));
        z.s.pokaz->zadat({});
        QVERIFY(z.s.zhdat([](Sobytiya &e) { return e.posledniy.shirina == 202 || e.konec; }));
        z.t->prervat();
        QVERIFY(z.konec());
        QVERIFY(!z.s.oshibka);

        // The references are taken only after the broadcast has ended. While it runs, a new entry
        // could make pervye move its elements and leave them dangling.
        const Kadr &polnyy = z.s.pervye.at(0), &malyy = z.s.pervye.at(1);
        QCOMPARE(polnyy.shirina, 202);
        QVERIFY(!polnyy.ishodnyy);
        QCOMPARE(malyy.shirina, 50);
        QCOMPARE(malyy.vysota, 31);
        proverit_chetverti(malyy);
        QVERIFY(malyy.ishodnyy);
        auto celyy = razvernut(*malyy.ishodnyy);
        QVERIFY(celyy);
        QCOMPARE(celyy->shirina, 202);
        QCOMPARE(celyy->vysota, 120);
        // The stand-in sends the same picture every frame.
        QCOMPARE(std::memcmp(celyy->bufer.get(), polnyy.bufer.get(), polnyy.bayt()), 0);
        QCOMPARE(z.s.posledniy.vysota, 120);
        QVERIFY(!z.s.posledniy.ishodnyy);
    }

    void oshibki_potoka_data()
    {
        QTest::addColumn<QStringList>("parametry");
        QTest::addColumn<QString>("oshibka");
        // Tells whether the start had been reported before the error: false for a bad stream
        // header, true for trouble that comes after it.
        QTest::addColumn<bool>("nachalsya");
        QTest::newRow("video otklyucheno") << QStringList{"--kodek-video", "0"} << "телефон отключил видео" << false;
        QTest::newRow("kodirovshchik") << QStringList{"--kodek-video", "1"}
                                       << "телефон не смог настроить кодировщик видео" << false;
        // The code spells "h265" in ASCII, while the streams built by hand below use "h264".
        QTest::newRow("neizvestnyy") << QStringList{"--kodek-video", "0x68323635"}
                                     << "телефон прислал видео в неизвестном формате" << false;
        QTest::newRow("shirina 0") << QStringList{"--obyavit", "0x48"} << "телефон прислал непонятный заголовок видео" << false;
        QTest::newRow("vysota otricatelnaya") << QStringList{"--obyavit", "64x-1"}
                                              << "телефон прислал непонятный заголовок видео" << false;
        // Each side fits a 32-bit int by itself, but a row of three bytes per pixel does not:
        // 2119003381 * 3 = 6357010143.
        QTest::newRow("razmer ne vlezaet") << QStringList{"--obyavit", "2119003381x1649668533"}
                                           << "телефон прислал непонятный заголовок видео" << false;
        // The smallest square whose bytes no longer fit an int: 26755 * 26755 * 3 = 2147490075,
        // just over 2147483647, while 26754 would still fit.
        QTest::newRow("razmer chut bolshe") << QStringList{"--obyavit", "26755x26755"}
                                           << "телефон прислал непонятный заголовок видео" << false;
        // Each side within 32-bit arithmetic, but every frame would be 768 MB.
        QTest::newRow("16000x16000") << QStringList{"--obyavit", "16000x16000"}
                                     << "телефон прислал непонятный заголовок видео" << false;
        QTest::newRow("shirina 8193") << QStringList{"--obyavit", "8193x64"}
                                      << "телефон прислал непонятный заголовок видео" << false;
        QTest::newRow("vysota 8193") << QStringList{"--obyavit", "64x8193"}
                                     << "телефон прислал непонятный заголовок видео" << false;
        // The size 0x3e80 = 16000 arrives after a valid start. The limit is the same as in the
        // stream header, but the error names the frame's header.
        QTest::newRow("smena na 16000x16000") << QStringList{"--plohoy-zagolovok", "8000000000003e8000003e80"}
                                              << "телефон прислал непонятный заголовок кадра" << true;
        QTest::newRow("paket nulevoy") << QStringList{"--plohoy-zagolovok", "000000000000000000000000"}
                                       << "телефон прислал непонятный заголовок кадра" << true;
        QTest::newRow("paket bolshe 16 MiB") << QStringList{"--plohoy-zagolovok", "400000000000000001000001"}
                                             << "телефон прислал непонятный заголовок кадра" << true;
        QTest::newRow("smena na nol") << QStringList{"--plohoy-zagolovok", "800000000000000000000030"}
                                      << "телефон прислал непонятный заголовок кадра" << true;
        QTest::newRow("zakryl posle 3") << QStringList{"--zakryt-posle", "3"} << QString::fromStdString(OKONCHANIE) << true;
        // Even with no frame sent the start is reported, because it depends on the stream header
        // alone.
        QTest::newRow("zakryl srazu") << QStringList{"--zakryt-posle", "0"} << QString::fromStdString(OKONCHANIE) << true;
    }
    void oshibki_potoka()
    {
        QFETCH(QStringList, parametry);
        QFETCH(QString, oshibka);
        QFETCH(bool, nachalsya);
        PodstavnoyAdb adb;
        std::vector<std::string> p{"--kadrov", "5"};
        for (const QString &s : parametry)
            p.push_back(s.toStdString());
        pravila_translyacii(adb, p);
        Zapushchennaya z;
        // Nobody calls prervat here: the error by itself has to end the broadcast.
        QVERIFY(z.konec());
        QVERIFY(z.s.oshibka);
        QCOMPARE(QString::fromStdString(*z.s.oshibka), oshibka);
        QCOMPARE(!z.s.nachala.empty(), nachalsya);
        // The tunnel is removed after a failure too; otherwise it would stay behind in adb.
        QCOMPARE(adb.zhurnal().back(), (std::vector<std::string>{"forward", "--remove", "tcp:27183"}));
    }

    // Names of 64 bytes without NUL and with broken UTF-8 do not disturb the stream.
    void imena_v_potoke_data()
    {
        QTest::addColumn<QString>("hex");
        QTest::newRow("64 bez nulya") << QString("41").repeated(64);
        QTest::newRow("nevernyy utf-8") << "ff" + QString("c3").repeated(63);
    }
    void imena_v_potoke()
    {
        QFETCH(QString, hex);
        PodstavnoyAdb adb;
        pravila_translyacii(adb, {"--imya-hex", hex.toStdString(), "--kadrov", "3"});
        Zapushchennaya z;
        // The name is a field of fixed length in front of the codec. Taking one byte too few or
        // too many would shift all that follows, so frames arriving at all shows that the whole
        // field was read.
        QVERIFY(z.s.zhdat([](Sobytiya &e) { return e.kadrov >= 3 || e.konec; }));
        QVERIFY(!z.s.konec);
    }

    void server_ne_srazu_gotov()
    {
        PodstavnoyAdb adb;
        pravila_translyacii(adb, {"--otkazat", "3", "--kadrov", "2"});
        Zapushchennaya z;
        // A launched server may not accept connections yet. The broadcast has to try again until
        // frames come, without reporting the earlier refusals.
        QVERIFY(z.s.zhdat([](Sobytiya &e) { return e.kadrov >= 2 || e.konec; }));
        QVERIFY(!z.s.konec);
        z.t->prervat();
        QVERIFY(z.konec());
        QVERIFY(!z.s.oshibka);
    }

    // A stop while starting ends the broadcast, without an error: while the
    // server is not yet listening, and when it accepts but never sends its
    // first byte (a wait with no end of its own: only the stop ends it).
    void ostanovka_pri_zapuske_data()
    {
        QTest::addColumn<bool>("server_molchit");
        QTest::newRow("server not listening yet") << false;
        QTest::newRow("server silent") << true;
    }
    void ostanovka_pri_zapuske()
    {
        QFETCH(bool, server_molchit);
        PodstavnoyAdb adb;
        if (server_molchit) {
            pravila_translyacii(adb, {"--molchat", "--srok", "600"});
        } else {
            adb.pravilo({"push", "**"}, {});
            adb.pravilo({"forward", "**"}, {});
            // The shell command runs `true`, which exits at once, so nothing ever listens on the
            // port and the broadcast stays in its connection attempts.
            adb.pravilo(nlohmann::json{{"argumenty", {"shell", "*"}}, {"zapustit", {"true"}}});
        }
        Zapushchennaya z;
        // Into the wait: the server launched, and for the silent one its
        // connection made.
        QVERIFY(QTest::qWaitFor([&] {
            for (const auto &k : adb.zhurnal())
                if (!k.empty() && k[0] == "shell")
                    return !server_molchit || est_soedinenie(PORT_SERVERA);
            return false;
        }, 60000));
        // Still running at this point, so the end seen below is the work of the stop.
        QVERIFY(!z.s.konec);
        z.t->prervat();
        QVERIFY(z.konec(60s));
        QVERIFY(!z.s.oshibka);
        QCOMPARE(adb.zhurnal().back(), (std::vector<std::string>{"forward", "--remove", "tcp:27183"}));
    }

    void server_tak_i_ne_otvetil()
    {
        PodstavnoyAdb adb;
        adb.pravilo({"push", "**"}, {});
        adb.pravilo({"forward", "**"}, {});
        adb.pravilo(nlohmann::json{{"argumenty", {"shell", "*"}}, {"zapustit", {"true"}}});
        Zapushchennaya z;
        // The same silent port as in ostanovka_pri_zapuske, but nobody stops the broadcast: the
        // attempts have to run out by themselves. The last refusal, 111 for ECONNREFUSED, becomes
        // part of the error.
        QVERIFY(z.konec(60s));
        QVERIFY(z.s.oshibka);
        QCOMPARE(*z.s.oshibka, std::string("телефон не отдал поток: В соединении отказано (111)"));
        QCOMPARE(adb.zhurnal().back(), (std::vector<std::string>{"forward", "--remove", "tcp:27183"}));
    }

    void adb_otkazal_data()
    {
        QTest::addColumn<QString>("komanda");
        QTest::newRow("push") << "push";
        QTest::newRow("forward") << "forward";
    }
    void adb_otkazal()
    {
        QFETCH(QString, komanda);
        PodstavnoyAdb adb;
        // The failing rule is entered before the catch-all one, which would fit the same command.
        // Of the adb text "adb: error: failed to push" and its line break, "adb: failed to push"
        // is reported.
        adb.pravilo({komanda.toStdString(), "**"}, {"", "adb: error: failed to " + komanda.toStdString() + "\n", 1});
        adb.pravilo({"**"}, {});
        Zapushchennaya z;
        z.t->prervat(); // a stop does not hide the errors of these steps
        QVERIFY(z.konec());
        QVERIFY(z.s.oshibka);
        QCOMPARE(QString::fromStdString(*z.s.oshibka), "adb: failed to " + komanda);
        // After a failed push or forward there is no tunnel to take down, so neither the server's
        // launch nor a removal may follow.
        for (const auto &vyzov : adb.zhurnal())
            QVERIFY(vyzov[0] != "shell" && !(vyzov.size() > 1 && vyzov[1] == "--remove"));
    }

    void fayl_servera_po_poryadku()
    {
        // Relies on initTestCase having made the folder with deploy/ the current one; the path is
        // returned relative, just as it then appears in the push command.
        const auto est = fayl_servera();
        QVERIFY(est);
        QCOMPARE(QString::fromStdString(*est), QString("deploy/scrcpy-server-v4.1"));
    }

    // Without a server file the broadcast ends before any adb command, with
    // a text naming the file and both places it was looked for.
    void bez_fayla_servera()
    {
        // With an installed file the search would succeed even from an empty folder, and there
        // would be no error to check.
        if (QFileInfo::exists("/usr/share/vorelan/scrcpy-server"))
            QSKIP("a server file is installed on this machine");
        PodstavnoyAdb adb;
        adb.pravilo({"**"}, {});
        QTemporaryDir pustaya;
        QVERIFY(QDir::setCurrent(pustaya.path()));
        const auto net = fayl_servera();
        std::optional<std::string> oshibka;
        {
            Zapushchennaya z;
            // The result is kept and checked only after the folder is put back, since a failing
            // QVERIFY would return with the wrong current folder. The folder cannot go back any
            // earlier either: the broadcast looks for the file on its own thread.
            const bool konec = z.konec();
            QDir::setCurrent(rabochaya_.path());
            QVERIFY(konec);
            oshibka = z.s.oshibka;
        }
        QVERIFY(!net);
        const std::string tekst = "нет файла сервера трансляции (scrcpy-server версии 4.1): программа ищет его в "
                                  "/usr/share/vorelan/scrcpy-server и в " +
                                  QDir(pustaya.path()).canonicalPath().toStdString() + "/deploy/scrcpy-server-v4.1";
        QCOMPARE(QString::fromStdString(net.oshibka()), QString::fromStdString(tekst));
        QVERIFY(oshibka);
        QCOMPARE(QString::fromStdString(*oshibka), QString::fromStdString(tekst));
        QVERIFY(adb.zhurnal().empty());
    }

    // Configuration packets precede the next frame (only the last one), the
    // pre-roll gets what was decoded, and a size change to the same size
    // keeps the decoder but empties the video pre-roll.
    void konfig_i_predzapis_v_potoke_data()
    {
        QTest::addColumn<QString>("potok"); // hex after the 80-byte start
        QTest::addColumn<QString>("predzapis"); // "pts:hex" entries
        QTest::addColumn<QString>("konfig");
        QTest::addColumn<int>("novyh_razmerov");
        // Each packet is a 12-byte header followed by its data. The last digit of the header is
        // split off to show the length: 2 bytes for aaaa here, 3 for bbbbbb below.
        const QString kA = "40000000000000000000000" "2" "aaaa";
        const QString kB = "40000000000000000000000" "3" "bbbbbb";
        const QString m100 = "20000000000000640000000" "2" "cccc";       // key, pts 100
        const QString m200 = "00000000000000c80000000" "1" "dd";         // pts 200
        const QString m300 = "000000000000012c0000000" "1" "ee";         // pts 300
        const QString m400 = "20000000000001900000000" "1" "ff";         // key, pts 400
        const QString tot = "800000000000004000000030";                  // 64x48 again
        const QString drugoy = "800000000000005000000030";               // 80x48
        // The second configuration replaces the first before any frame has used it, so frame 100
        // becomes bbbbbb + cccc and nothing of aaaa remains.
        QTest::newRow("dva konfiga") << kA + kB + m100 + m200 << "100:bbbbbbcccc 200:dd" << "bbbbbb" << 0;
        // A configuration goes in front of one frame only: bbbbbb joins frame 100 and aaaa joins
        // frame 200, while frame 300 stays plain. The slot remembers the last one, aaaa.
        QTest::newRow("konfig ispolzovan odin raz") << kB + m100 + kA + m200 + m300
                                                    << "100:bbbbbbcccc 200:aaaadd 300:ee" << "aaaa" << 0;
        // The repeated size empties the video, so frame 300, not a key frame, is dropped and the
        // pre-roll starts again at 400. That frame has no prefix, because bbbbbb was already used
        // for frame 100.
        QTest::newRow("tot zhe razmer") << kB + m100 + m200 + tot + m300 + m400 << "400:ff" << "bbbbbb" << 0;
        QTest::newRow("novyy razmer") << kB + m100 + drugoy + m200 << "" << "bbbbbb" << 1;
    }
    void konfig_i_predzapis_v_potoke()
    {
        QFETCH(QString, potok);
        QFETCH(QString, predzapis);
        QFETCH(QString, konfig);
        QFETCH(int, novyh_razmerov);
        std::vector<std::uint8_t> dannye(64, 'x');
        // After the 64-byte name come 16 bytes: "h264", four zero bytes, width 0x40 = 64 and
        // height 0x30 = 48. The row's packets follow from byte 80.
        for (std::uint8_t b : iz_hex("68323634000000000000004000000030" + potok))
            dannye.push_back(b);
        Para video, zvuk;
        // The sound connection is already closed at its far end. That must not end the video,
        // which still runs through all of its packets.
        zvuk.b.zakryt();
        // The whole stream is small enough for the socket's buffer, so it can be written before
        // anyone reads and needs no thread of its own.
        QCOMPARE(::write(video.b.get(), dannye.data(), dannye.size()), ssize_t(dannye.size()));
        video.b.zakryt();
        auto t = std::make_shared<Translyaciya>();
        Sobytiya s;
        // Runs on the test's own thread, without adb, and returns when the video ends. The packet
        // data are not real H.264; the expected result shows that a frame the decoder cannot use
        // does not end the broadcast.
        auto oshibka = vesti_translyaciyu(Soedinenie{std::move(video.a), std::move(zvuk.a)}, t, s.otchety());
        QCOMPARE(*oshibka, OKONCHANIE);
        QCOMPARE(s.nachala.size(), std::size_t(1));
        QCOMPARE(int(s.razmery.size()), novyh_razmerov);
        // A check that fails inside the lambda returns only from the lambda. The failure is still
        // recorded, while the outer QVERIFY tells only whether the slot could be entered.
        QVERIFY(t->s_zapisyu([&](SlotZapisi &slot) {
            QStringList est;
            for (const Paket &p : slot.predzapis_video())
                est << QString::number(p.pts) + ":" +
                           QString::fromLatin1(QByteArray(reinterpret_cast<const char *>(p.bayty.data()),
                                                          qsizetype(p.bayty.size())).toHex());
            QCOMPARE(est.join(' '), predzapis);
            QVERIFY(slot.konfig_video());
            QCOMPARE(QString::fromLatin1(QByteArray(reinterpret_cast<const char *>(slot.konfig_video()->data()),
                                                    qsizetype(slot.konfig_video()->size())).toHex()), konfig);
        }));
    }

    // No byte sequence after a valid start may crash, hang or end without one
    // of the worded errors.
    void sluchaynye_bayty()
    {
        const QStringList dopustimye{"поток оборвался: ", "телефон прислал непонятный заголовок кадра",
                                     "телефон прислал непонятный заголовок видео", "телефон отключил видео",
                                     "телефон не смог настроить кодировщик видео",
                                     "телефон прислал видео в неизвестном формате", "декодер не открылся",
                                     "не удалось подготовить перевод кадра"};
        // A fixed seed gives the same bytes on every run, so a failing round can be repeated.
        std::mt19937 gen(20261212);
        for (int i = 0; i < 300; ++i) {
            std::vector<std::uint8_t> dannye;
            dannye.reserve(64 + 16 + 4000);
            dannye.assign(64, 'x');
            // Two rounds in three get a valid codec and size and reach the packet reader; in the
            // others random bytes take the place of the stream header.
            const bool pravilnoe_nachalo = i % 3 != 0;
            if (pravilnoe_nachalo) {
                for (std::uint8_t b : {0x68, 0x32, 0x36, 0x34, 0, 0, 0, 0, 0, 0, 0, 64, 0, 0, 0, 48})
                    dannye.push_back(b);
            }
            const std::size_t dlina = gen() % 4000;
            for (std::size_t k = 0; k < dlina; ++k)
                dannye.push_back(std::uint8_t(gen()));
            // Some packets get plausible headers so that the decoder sees them.
            if (pravilnoe_nachalo && i % 2 == 0 && dannye.size() > 100) {
                // The header fills bytes 80 to 91, so the data begin at 92 and the packet reaches
                // exactly to the end: 1092 bytes in all give n = 1000. The size check above keeps
                // n at 9 or more, so the subtraction cannot wrap.
                const std::uint32_t n = std::uint32_t(dannye.size() - 92);
                // The mask 0x3f clears the size and configuration bits, which makes it a media
                // packet. The key frame bit and the top of the pts stay random.
                const std::uint8_t z[] = {std::uint8_t(gen() & 0x3f), 0, 0, 0, 0, 0, 0, 0,
                                          std::uint8_t(n >> 24), std::uint8_t(n >> 16), std::uint8_t(n >> 8), std::uint8_t(n)};
                std::copy(std::begin(z), std::end(z), dannye.begin() + 80);
            }
            Para video, zvuk;
            zvuk.b.zakryt();
            std::thread pisatel([&] {
                (void)!::write(video.b.get(), dannye.data(), dannye.size());
                // Closing after the write gives the reader its end; without it a read for missing
                // bytes would wait forever.
                video.b.zakryt();
            });
            auto t = std::make_shared<Translyaciya>();
            Sobytiya s;
            auto oshibka = vesti_translyaciyu(Soedinenie{std::move(video.a), std::move(zvuk.a)}, t, s.otchety());
            // Joined before the checks: a failing QVERIFY returns from the test, and a thread
            // still joinable at that point would terminate the program.
            pisatel.join();
            QVERIFY(oshibka);
            bool izvestnaya = false;
            // Only the beginnings are compared, because the text about a broken stream goes on
            // with its cause.
            for (const QString &d : dopustimye)
                izvestnaya = izvestnaya || QString::fromStdString(*oshibka).startsWith(d);
            QVERIFY2(izvestnaya, oshibka->c_str());
        }
    }
};

// This main creates an application object without a GUI, so the tests run without a display. The
// include below it is needed because a class with Q_OBJECT is defined in a .cpp file, and its
// generated code has to be compiled along with it.
QTEST_GUILESS_MAIN(TstTranslyaciya)
#include "tst_translyaciya.moc"
