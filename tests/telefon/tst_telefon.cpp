// Phone discovery, connection and information against the scripted adb,
// and the Telefon object built on them.

#include "faily.h"
#include "naydennye_adresa.h"
#include "perepodklyuchenie.h"
#include "podstavnoy_adb.h"
#include "qr.h"
#include "razbor.h"
#include "servisy.h"
#include "shagi.h"
#include "telefon.h"
#include "testovoe_ozhidanie.h"
#include "vypolnit_adb.h"

#include <QBuffer>
#include <QImage>
#include <QScopeGuard>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>

#include <QRegularExpression>

#include <cmath>
#include <condition_variable>
#include <map>
#include <set>
#include <mutex>

using namespace vorelan;
using namespace vorelan::test;
using json = nlohmann::json;

// Lets QtTest carry the "servisy" column of naydennye_iz_servisov_data in a QVariant, for
// addColumn and QFETCH. The macro specializes a Qt template, so it has to stand at global scope,
// outside the namespaces and above the first use of the type.
Q_DECLARE_METATYPE(std::vector<vorelan::Servis>)

// How long a wait may last on a loaded machine before the test gives up.
constexpr int DOLGO = 60000;

namespace {

// Builds a scripted reply from standard output, standard error and exit status. The defaults make
// O() a command that succeeds and prints nothing, while O("", "error: closed\n", 1) is one that
// fails with a message. Both strings are taken by value and moved in, so temporaries are not
// copied again.
Otvet O(std::string vyvod = {}, std::string oshibki = {}, int kod = 0)
{
    Otvet o;
    o.vyvod = std::move(vyvod);
    o.oshibki = std::move(oshibki);
    o.kod = kod;
    return o;
}

// The first line of "adb devices". The list parser skips the first line whatever it holds, so a
// scripted list without this or some other first line would lose its first phone; rows that don't
// care about the wording use "h\n" instead.
const std::string zagolovok = "List of devices attached\n";

// Turns each argument list into one JSON array, so that a failed QCOMPARE shows the first command
// that differs. The quotes keep the borders between arguments visible: {"pair", "a b"} and
// {"pair", "a", "b"} give different texts, which joining with spaces would hide.
QStringList kak_tekst(const std::vector<std::vector<std::string>> &vyzovy)
{
    QStringList vyhod;
    for (const auto &v : vyzovy)
        vyhod << QString::fromStdString(json(v).dump());
    return vyhod;
}

QStringList zhurnal(const PodstavnoyAdb &adb) { return kak_tekst(adb.zhurnal()); }

// The five reads of a phone after the lists.
std::vector<std::vector<std::string>> chteniya(const std::string &s)
{
    // The order is the order in which a reading must run them, because the tests compare the whole
    // journal. It also fixes the numbers in uznat_pri_sboyah_data: after the two lists the model
    // is command 3, the EMUI version 4, the release 5, the battery 6 and the details 7. A read
    // added or moved here changes those rows too.
    return {{"-s", s, "shell", "getprop", "ro.product.model"},
            {"-s", s, "shell", "getprop", "ro.build.version.emui"},
            {"-s", s, "shell", "getprop", "ro.build.version.release"},
            {"-s", s, "shell", "dumpsys", "battery"},
            {"-s", s, "shell", KOMANDA_PODROBNOSTEY}};
}

// The full journal of one reading: both lists, then the five reads of the chosen phone, 7 commands
// in all. An empty serial stands for "no usable phone", where a reading ends after the 2 lists.
std::vector<std::vector<std::string>> obnovlenie(const std::string &seriya)
{
    std::vector<std::vector<std::string>> v{{"devices"}, {"mdns", "services"}};
    if (!seriya.empty())
        for (auto &c : chteniya(seriya))
            v.push_back(c);
    return v;
}

// Gives t the test clock and waits for its first reading.
bool pervoe_chtenie(Telefon &t, Chasy &chasy)
{
    // The factory goes in before the first reading, so that a reconnection started later takes its
    // pauses from the test and shows up in chasy.sozdany. The factory holds a pointer to chasy, so
    // chasy must still exist whenever t may begin a reconnection.
    t.zadat_ozhidanie(chasy.fabrika());
    t.obnovit();
    // obnovit() makes t busy before it returns, so this wait can't end before the reading has
    // begun. qWaitFor runs the event loop meanwhile, which results from another thread need to
    // reach t. False means the reading did not finish within DOLGO.
    return QTest::qWaitFor([&] { return !t.zanyat(); }, DOLGO);
}

// adb as the watch sees it: "devices" and "track-devices" both follow the
// file the test (or a connect) writes.
void zhivoy_spisok(PodstavnoyAdb &adb, const std::string &ustroystva)
{
    // The text is the bare list, such as "U\tdevice\n", without the header line. The file is
    // written before the rules that read it. The empty mdns reply keeps the found list empty, so
    // tests built on this see phones through the device list alone.
    adb.ustroystva(ustroystva);
    adb.pravilo(json{{"argumenty", {"track-devices"}}, {"slezhenie", true}});
    adb.pravilo(json{{"argumenty", {"devices"}}, {"spisok", true}});
    adb.pravilo({"mdns", "services"}, O());
}

// Counts the calls whose whole argument list equals komanda; one argument more or less and the
// call is not counted. The comparison binds tighter than +=, so each match adds 1.
int skolko(const PodstavnoyAdb &adb, const std::vector<std::string> &komanda)
{
    int n = 0;
    for (const auto &k : adb.zhurnal())
        n += k == komanda;
    return n;
}

// Each start of the watch is one track-devices call, so 2 means that the first child ended and was
// replaced once.
int slezheniy(const PodstavnoyAdb &adb)
{
    int n = 0;
    for (const auto &v : adb.vyzovy())
        n += v.argumenty == std::vector<std::string>{"track-devices"};
    return n;
}

const std::string mdns_34 = "List of discovered mdns services\n"
                            "adb-R58M123-Xy1z\t_adb-tls-connect._tcp\t192.168.1.37:41253\n"
                            "adb-R58M123-Xy1z\t_adb-tls-pairing._tcp\t192.168.1.37:37099\n\n";

} // namespace

// QtTest runs the slots in the order they are declared, and a slot with a "_data" partner once for
// each row. The parsers are fed text directly; the later tests script a PodstavnoyAdb of their own
// and then check both the result and the journal of commands. Among the rules that match a call
// the earlier one wins, and a rule with "raz" steps aside after that many uses, so the order of
// the pravilo() calls is part of each test. In a rule "*" matches one argument and "**" the rest.
class TstTelefon : public QObject {
    Q_OBJECT
private Q_SLOTS:
    // ---- parsers ----

    void spisok_ustroystv_data()
    {
        // The raw bytes of "adb devices" go in; the expected strings pack one phone each, so a row
        // checks the number of phones, their order and both flags in one comparison.
        QTest::addColumn<QByteArray>("vyvod");
        QTest::addColumn<QStringList>("ozhidaetsya"); // serial/wifi/ready
        QTest::newRow("nothing") << QByteArray() << QStringList{};
        QTest::newRow("header only") << QByteArray("List of devices attached\n\n") << QStringList{};
        QTest::newRow("cable and network")
            << QByteArray("List of devices attached\nR58M123\tdevice\n192.168.1.37:5555\tdevice\n\n")
            << QStringList{"R58M123/0/1", "192.168.1.37:5555/1/1"};
        // A colon in the serial makes B:1 a network phone even while it is offline. Only the exact
        // word "device" means ready: "Device" and "devices" stay in the list but are not usable.
        QTest::newRow("other states")
            << QByteArray("List of devices attached\nA\tunauthorized\nB:1\toffline\nC\tDevice\nD\tdevices\n")
            << QStringList{"A/0/0", "B:1/1/0", "C/0/0", "D/0/0"};
        // A line needs a serial and a state, so "lonely" and the blank line are dropped. A space
        // separates the two as well as a tab does.
        QTest::newRow("single word ignored")
            << QByteArray("List of devices attached\nlonely\n  \nX device\n") << QStringList{"X/0/1"};
        // Only the serial is looked at for the network flag: the colons in "usb:1-1" and
        // "product:x" leave R58M a cable phone. The other way round, the service name adb gives a
        // phone it found itself has no colon and still counts as Wi-Fi. The last line must be read
        // without a line end.
        QTest::newRow("long form, CRLF, no final LF")
            << QByteArray("List of devices attached\r\nR58M device usb:1-1 product:x model:SM_A5\r\nadb-R58M-Xy._adb-tls-connect._tcp\tdevice")
            << QStringList{"R58M/0/1", "adb-R58M-Xy._adb-tls-connect._tcp/1/1"};
        // No-break, ideographic and em spaces separate words like ordinary ones. The literal is
        // split before "device" because a hex escape takes every hex digit that follows it, and
        // the "de" would become part of \x80.
        QTest::newRow("unicode spaces") << QByteArray("h\n\xC2\xA0Z\xE3\x80\x80" "device\xE2\x80\x83x\n")
                                        << QStringList{"Z/0/1"};
        QTest::newRow("first line is skipped even when it looks like a device")
            << QByteArray("R58M device\nS device\n") << QStringList{"S/0/1"};
        // The first line after the skipped one is a single word and is dropped. The next has two
        // words, so it is a phone with a strange serial and an unknown state: listed, not ready.
        // Control characters do not count as spaces.
        QTest::newRow("garbage") << QByteArray("\xEF\xBF\xBD\n\x01\x02 \xEF\xBF\xBD\n")
                                 << QStringList{"\x01\x02/0/0"};
    }
    void spisok_ustroystv()
    {
        QFETCH(QByteArray, vyvod);
        QFETCH(QStringList, ozhidaetsya);
        QStringList polucheno;
        // The name needs its namespace here: inside the class the slot of the same name hides the
        // function under test. The same holds for the other slots named after what they test.
        for (const auto &u : vorelan::spisok_ustroystv(vyvod.toStdString()))
            polucheno << QString::fromStdString(u.seriya) + "/" + QString::number(u.po_wifi) + "/" +
                             QString::number(u.gotovo);
        QCOMPARE(polucheno, ozhidaetsya);
    }

    // States adb gives phones it cannot use yet, and what the page says of them.
    void nedostupnye_data()
    {
        // "nomera" holds the serial numbers of phones that are usable already, by whatever route.
        // A network phone is listed under its address, so the list alone can't tell that it is the
        // same phone as an unauthorized one on the cable.
        QTest::addColumn<QByteArray>("vyvod");
        QTest::addColumn<QStringList>("nomera");
        QTest::addColumn<QStringList>("ozhidaetsya");
        // F is ready and therefore missing from the result. The state of D runs over several words
        // and still finds its hint, and a state without a hint of its own, as with E, is shown in
        // quotes under adb's own word.
        QTest::newRow("each state its hint")
            << QByteArray("h\nA\tunauthorized\nB:1\toffline\nC\tauthorizing\n"
                          "D\tno permissions (missing udev rules? user is in the plugdev group); see [http://x]\n"
                          "E\trecovery\nF\tdevice\n")
            << QStringList{}
            << QStringList{"A — разрешите отладку в окне на экране телефона",
                           "B:1 — телефон не отвечает: подключите кабель заново или перезапустите отладку",
                           "C — телефон проверяет ключ компьютера, подождите",
                           "D — нет доступа к USB-устройству: нужно правило udev для телефона (группа plugdev)",
                           "E — состояние «recovery»"};
        QTest::newRow("the same phone usable over Wi-Fi is not listed")
            << QByteArray("h\nR58M\tunauthorized\n10.0.0.5:5555\tdevice\n") << QStringList{"R58M"}
            << QStringList{};
    }
    void nedostupnye()
    {
        QFETCH(QByteArray, vyvod);
        QFETCH(QStringList, nomera);
        QFETCH(QStringList, ozhidaetsya);
        std::vector<std::string> n;
        for (const auto &s : nomera)
            n.push_back(s.toStdString());
        QStringList polucheno;
        for (const auto &u : vorelan::nedostupnye(vorelan::spisok_ustroystv(vyvod.toStdString()), n))
            polucheno << QString::fromStdString(u.seriya + " — " + vorelan::podskazka_sostoyaniya(u));
        QCOMPARE(polucheno, ozhidaetsya);
    }

    // The found list: one row a phone, connection before plain TCP, phones
    // already connected left out.
    void naydennye_iz_servisov_data()
    {
        // A row gives the published services, adb's device list and the serial numbers of
        // connected phones. The result is the name, taken from the host without ".local", and the
        // address with the port to connect to.
        const std::string c(TIP_PODKLYUCHENIYA), p(TIP_SOPRYAZHENIYA), st(TIP_STARYY);
        QTest::addColumn<std::vector<Servis>>("servisy");
        QTest::addColumn<QByteArray>("ustroystva");
        QTest::addColumn<QStringList>("nomera");
        QTest::addColumn<QStringList>("ozhidaetsya"); // name|address
        QTest::newRow("pairing services are not connectable")
            << std::vector<Servis>{{"adb-A-1", p, "x.local", "10.0.0.2", 41000}} << QByteArray("h\n")
            << QStringList{} << QStringList{};
        // Both services carry the same name, and the TLS one replaces the plain one although it
        // comes second in the list: the type decides, not the order. The row shows port 37123 and
        // not 5555.
        QTest::newRow("plain and TLS of one phone: TLS, once")
            << std::vector<Servis>{{"adb-A-1", st, "Android.local", "10.0.0.2", 5555},
                                   {"adb-A-1", c, "Android.local", "10.0.0.2", 37123}}
            << QByteArray("h\n") << QStringList{} << QStringList{"Android|10.0.0.2:37123"};
        // Here the names differ, "adb-A" and "adb-A-1", so they can't be matched as equal text.
        // The shared host still makes them one phone.
        QTest::newRow("plain and TLS of one host, names unlike: TLS, once")
            << std::vector<Servis>{{"adb-A", st, "Android.local", "10.0.0.2", 5555},
                                   {"adb-A-1", c, "Android.local", "10.0.0.2", 37123}}
            << QByteArray("h\n") << QStringList{} << QStringList{"Android|10.0.0.2:37123"};
        QTest::newRow("same serial on two addresses: once")
            << std::vector<Servis>{{"adb-A-1", c, "a.local", "10.0.0.2", 1}, {"adb-A-2", c, "b.local", "10.0.0.3", 2}}
            << QByteArray("h\n") << QStringList{} << QStringList{"a|10.0.0.2:1"};
        // The order of the services is kept, neither sorted by name nor by address, so rows on the
        // page don't change places by themselves.
        QTest::newRow("two phones, in order")
            << std::vector<Servis>{{"adb-B-1", c, "b.local", "10.0.0.3", 2}, {"adb-A-1", c, "a.local", "10.0.0.2", 1}}
            << QByteArray("h\n") << QStringList{} << QStringList{"b|10.0.0.3:2", "a|10.0.0.2:1"};
        // adb already lists a phone at exactly this address and port, so it is left out even
        // though its serial number is not in nomera.
        QTest::newRow("connected at that address")
            << std::vector<Servis>{{"adb-A-1", c, "a.local", "10.0.0.2", 1}} << QByteArray("h\n10.0.0.2:1\tdevice\n")
            << QStringList{} << QStringList{};
        // On the cable the phone is listed as "A", with no address to compare. It is the serial
        // inside "adb-A-1", matched with nomera, that takes it out, and only B remains.
        QTest::newRow("connected by cable: its serial")
            << std::vector<Servis>{{"adb-A-1", c, "a.local", "10.0.0.2", 1}, {"adb-B-1", c, "b.local", "10.0.0.3", 2}}
            << QByteArray("h\nA\tdevice\n") << QStringList{"A"} << QStringList{"b|10.0.0.3:2"};
        // A service whose name does not have adb's form gives no serial, and one without a host
        // gives no name. It can still be connected to, so it is offered with an empty name and its
        // address.
        QTest::newRow("a name that is not adb's")
            << std::vector<Servis>{{"Pixel", st, "", "10.0.0.4", 5555}} << QByteArray("h\n") << QStringList{}
            << QStringList{"|10.0.0.4:5555"};
    }
    void naydennye_iz_servisov()
    {
        QFETCH(std::vector<Servis>, servisy);
        QFETCH(QByteArray, ustroystva);
        QFETCH(QStringList, nomera);
        QFETCH(QStringList, ozhidaetsya);
        std::vector<std::string> n;
        for (const auto &s : nomera)
            n.push_back(s.toStdString());
        QStringList polucheno;
        for (const auto &nd : vorelan::naydennye_iz_servisov(servisy, vorelan::spisok_ustroystv(ustroystva.toStdString()), n))
            polucheno << QString::fromStdString(nd.imya + "|" + nd.adres);
        QCOMPARE(polucheno, ozhidaetsya);
    }

    // Where a paired phone, a QR code's phone and a moved phone are found.
    void poisk_servisov()
    {
        // Three lookups are checked on one list of services: by host for a phone just paired, by
        // exact service name for a QR code, and by old name or host for a phone that changed its
        // port.
        const std::string c(TIP_PODKLYUCHENIYA), p(TIP_SOPRYAZHENIYA);
        const std::vector<Servis> v{{"adb-A-1", p, "a.local", "10.0.0.2", 41000},
                                    {"vorelan-Kod", p, "a.local", "10.0.0.2", 41001},
                                    {"adb-A-1", c, "Android-2.local", "10.0.0.2", 38000},
                                    {"adb-B-1", c, "b.local", "10.0.0.3", 37000}};
        QCOMPARE(servis_podklyucheniya(v, "10.0.0.2")->port, 38000);
        // The host may be given as an address or as the name the phone publishes; both lead to
        // port 38000.
        QCOMPARE(servis_podklyucheniya(v, "Android-2.local")->port, 38000);
        QVERIFY(!servis_podklyucheniya(v, "10.0.0.9"));
        QCOMPARE(servis_sopryazheniya(v, "vorelan-Kod")->port, 41001);
        QVERIFY(!servis_sopryazheniya(v, "vorelan-Dru"));
        // The name exists, but as a connection service. A pairing lookup must not return it, or
        // the pairing would go to the wrong port.
        QVERIFY(!servis_sopryazheniya(v, "adb-B-1"));
        // By its old name first, then by host; never the port it left.
        QCOMPARE(novyy_port(v, "10.0.0.9:5555", "adb-B-1")->port, 37000);
        QCOMPARE(novyy_port(v, "10.0.0.2:37123", "")->port, 38000);
        // The only port this host publishes is 37000, the one the phone was lost at. That is no
        // new place to try, so nothing is found.
        QVERIFY(!novyy_port(v, "10.0.0.3:37000", ""));
        QVERIFY(!novyy_port(v, "10.0.0.7:1", "adb-Z-1"));

        // The serial is what stands between "adb-" and the last dash. Serials may hold dashes
        // themselves: "adb-R58-M1-x" gives "R58-M1", not "R58". An empty serial and a name without
        // the prefix both give an empty string.
        QCOMPARE(seriya_iz_imeni("adb-R58M123-Ab1cD2"), std::string("R58M123"));
        QCOMPARE(seriya_iz_imeni("adb-R58-M1-x"), std::string("R58-M1"));
        QCOMPARE(seriya_iz_imeni("adb--x"), std::string());
        QCOMPARE(seriya_iz_imeni("vorelan-x"), std::string());
        // The host is the address without its port and without the brackets of IPv6. A bare
        // "fe80::1" has several colons and no port, so it comes back whole; cutting at the last
        // colon would damage it.
        QCOMPARE(hozyain_adresa("10.0.0.2:41000"), std::string("10.0.0.2"));
        QCOMPARE(hozyain_adresa("[fe80::1]:5555"), std::string("fe80::1"));
        QCOMPARE(hozyain_adresa("fe80::1"), std::string("fe80::1"));
        QCOMPARE(hozyain_adresa("telefon"), std::string("telefon"));
    }

    // QR codes: random names and passwords of the right form, never the
    // same twice, each character as likely as any other, and a matrix drawn
    // in whole pixels.
    void kod_qr()
    {
        // The form a phone's scanner must recognize: the name is "vorelan-" and 10 characters, the
        // password 12. Letters and digits alone need no escaping in this text, where ";" and ":"
        // are separators.
        static const QRegularExpression vid("^WIFI:T:ADB;S:vorelan-[A-Za-z0-9]{10};P:[A-Za-z0-9]{12};;$");
        std::set<std::string> vidennye;
        std::map<char, int> skolko;
        for (int i = 0; i < 5000; ++i) {
            const auto k = novyy_kod_qr();
            QVERIFY(k);
            const QString tekst = QString::fromStdString(tekst_qr(k->imya, k->parol));
            QVERIFY2(vid.match(tekst).hasMatch(), qPrintable(tekst));
            // Names and passwords share one set, and insert() reports a repeat through its second
            // member. The two kinds can't be mistaken for each other, since a name has 18
            // characters and a password 12.
            QVERIFY(vidennye.insert(k->imya).second);
            QVERIFY(vidennye.insert(k->parol).second);
            // substr(8) drops the fixed "vorelan-", which would spoil the count. What is left is
            // 10 random characters and 12 of the password, 22 a round, or 110,000 in 5000 rounds.
            for (const char c : k->imya.substr(8) + k->parol)
                ++skolko[c];
        }
        // 110,000 draws, about 1774 a character with a spread of 42: within
        // 15 % of that is six spreads, while bytes folded in from above the
        // last multiple of 62 would put A-H about 21 % above it.
        QCOMPARE(skolko.size(), size_t(62));
        const double srednee = 5000.0 * 22 / 62;
        // A character that was never drawn has no entry in the map and would pass unnoticed here;
        // that is why the number of entries is compared with 62 first. With an average of about
        // 1774, the 15 % allow counts from about 1508 to 2040.
        for (const auto &[c, n] : skolko)
            QVERIFY2(std::abs(n - srednee) <= srednee * 0.15, qPrintable(QString("%1: %2").arg(c).arg(n)));

        // The sample is as long as a real code, 48 characters, because the name and the password
        // have fixed lengths. The size checked below is therefore the size of the codes the page
        // shows.
        const auto m = matrica_qr("WIFI:T:ADB;S:vorelan-AbCdEfGhIj;P:0123456789ab;;");
        QVERIFY(m);
        QCOMPARE(m->n, 33); // version 4
        // One entry a module, row after row without padding: 33 × 33 = 1089.
        QCOMPARE(m->moduli.size(), size_t(33 * 33));
        QVERIFY(m->temnyy(0, 0) && m->temnyy(6, 6) && !m->temnyy(7, 7)); // the finder pattern's corner
        // Besides the 33 modules the code needs an empty border of 4 on each side, 41 in all. 246
        // / 41 is exactly 6 pixels a module; at 245 a sixth pixel no longer fits, so the result
        // falls to 5. At 40 not even one pixel fits, and 0 says that nothing can be drawn.
        QCOMPARE(razmer_modulya(33, 246), 6);
        QCOMPARE(razmer_modulya(33, 245), 5);
        QCOMPARE(razmer_modulya(33, 40), 0);
    }

    void naydennye_v_seti_data()
    {
        // This parser reads adb's own search, used where there is no Avahi. It returns bare
        // addresses, with no name or host.
        QTest::addColumn<QByteArray>("vyvod");
        QTest::addColumn<QStringList>("ozhidaetsya");
        QTest::newRow("nothing") << QByteArray() << QStringList{};
        QTest::newRow("adb 34 header only") << QByteArray("List of discovered mdns services\n\n") << QStringList{};
        QTest::newRow("connect kept, pairing skipped")
            << QByteArray::fromStdString(mdns_34) << QStringList{"192.168.1.37:41253"};
        // The parser neither sorts nor removes repeats. It takes a line end of CR LF as well as
        // LF, and a last line with no end at all.
        QTest::newRow("duplicates kept, order kept")
            << QByteArray("x _adb-tls-connect._tcp 10.0.0.2:1\ny _adb-tls-connect._tcp 10.0.0.1:2\r\n"
                          "x _adb-tls-connect._tcp 10.0.0.2:1")
            << QStringList{"10.0.0.2:1", "10.0.0.1:2", "10.0.0.2:1"};
        // The last word of the line is the address, and one without a colon has no port to connect
        // to, so the line is dropped.
        QTest::newRow("last word without colon") << QByteArray("x\t_adb-tls-connect._tcp\t10.0.0.2\n")
                                                 << QStringList{};
        QTest::newRow("case matters") << QByteArray("x _ADB-TLS-CONNECT._tcp 10.0.0.2:1\n") << QStringList{};
        // The service type is looked for anywhere in the line, even inside a word, and the last
        // word is returned whole. A comma is not a space, so the whole text is one word here; the
        // spaces at the end are ignored.
        QTest::newRow("anywhere in the line") << QByteArray("name_adb-tls-connect,[fe80::1]:5555  \n")
                                              << QStringList{"name_adb-tls-connect,[fe80::1]:5555"};
    }
    void naydennye_v_seti()
    {
        QFETCH(QByteArray, vyvod);
        QFETCH(QStringList, ozhidaetsya);
        QStringList polucheno;
        for (const auto &a : vorelan::naydennye_v_seti(vyvod.toStdString()))
            polucheno << QString::fromStdString(a);
        QCOMPARE(polucheno, ozhidaetsya);
    }

    void vybrat_telefon_data()
    {
        // Only ready phones can be chosen; among them a network phone goes before a cable one, and
        // the order of the list decides between equals. An empty "vybran" stands for no choice.
        QTest::addColumn<QByteArray>("vyvod");
        QTest::addColumn<QString>("vybran");
        QTest::newRow("header only") << QByteArray("List of devices attached\n\n") << QString();
        QTest::newRow("none ready") << QByteArray("h\nA unauthorized\nB:5 offline\n") << QString();
        QTest::newRow("network wins over earlier cable") << QByteArray("h\nA device\nB:5 device\n") << "B:5";
        QTest::newRow("first of two network") << QByteArray("h\nB:5 device\nC:5 device\nA device\n") << "B:5";
        QTest::newRow("offline network, ready cable") << QByteArray("h\nB:5 offline\nA device\nZ device\n") << "A";
    }
    void vybrat_telefon()
    {
        QFETCH(QByteArray, vyvod);
        QFETCH(QString, vybran);
        const auto t = vorelan::vybrat_telefon(vorelan::spisok_ustroystv(vyvod.toStdString()));
        QCOMPARE(t ? QString::fromStdString(t->seriya) : QString(), vybran);
        // The line above turns "no phone" into an empty string, so it could not tell that from a
        // phone with an empty serial. This one checks that there really is no value.
        QCOMPARE(t.has_value(), !vybran.isEmpty());
    }

    void adres_iz_marshrutov_data()
    {
        // The address is the word after the first "src" in the output of "ip route".
        QTest::addColumn<QByteArray>("vyvod");
        QTest::addColumn<QString>("adres"); // empty: none
        QTest::newRow("phone table")
            << QByteArray("192.168.1.0/24 dev wlan0 proto kernel scope link src 192.168.1.37 \n") << "192.168.1.37";
        // Words are read straight across line ends: "src" closes the first line and its address
        // opens the second. It also comes before the Wi-Fi address, and the first one found is
        // taken.
        QTest::newRow("first src wins, across lines")
            << QByteArray("10.0.0.0/8 dev rmnet0 src\n10.1.2.3\n192.168.1.0/24 dev wlan0 src 192.168.1.37\n")
            << "10.1.2.3";
        QTest::newRow("no src") << QByteArray("default via 192.168.1.1 dev wlan0\n") << QString();
        // "src" with nothing after it gives no address instead of reading past the end of the
        // text.
        QTest::newRow("src last") << QByteArray("192.168.1.0/24 dev wlan0 src\n") << QString();
        // "src" must be a whole word; words that merely contain it, such as "srcs" and "xsrc", are
        // passed over.
        QTest::newRow("srcs is not src") << QByteArray("a srcs 1.2.3.4 xsrc 5.6.7.8\n") << QString();
        QTest::newRow("empty") << QByteArray() << QString();
    }
    void adres_iz_marshrutov()
    {
        QFETCH(QByteArray, vyvod);
        QFETCH(QString, adres);
        const auto a = vorelan::adres_iz_marshrutov(vyvod.toStdString());
        QCOMPARE(a ? QString::fromStdString(*a) : QString(), adres);
        QCOMPARE(a.has_value(), !adres.isEmpty());
    }

    void uroven_batarei_data()
    {
        // -1 means that no level could be read. A level of 0 is a real reading and must stay apart
        // from it.
        QTest::addColumn<QByteArray>("vyvod");
        QTest::addColumn<int>("uroven");
        QTest::newRow("dumpsys") << QByteArray("Current Battery Service state:\n  AC powered: false\n"
                                               "  status: 2\n  level: 85\n  scale: 100\n")
                                 << 85;
        // A line that starts with "level:" but has no number does not end the search; the next
        // such line is tried.
        QTest::newRow("unreadable then readable") << QByteArray("  level: abc\n  level: 40\n") << 40;
        QTest::newRow("no level line") << QByteArray("  scale: 100\n  voltage: 4012\n") << -1;
        QTest::newRow("nothing") << QByteArray() << -1;
        QTest::newRow("zero, no space, CRLF") << QByteArray("level:0\r\n") << 0;
        QTest::newRow("signs") << QByteArray("level: +7\n") << 7;
        QTest::newRow("negative") << QByteArray("level: -3\n") << -3;
        // The two ends of a 32-bit int are still accepted. The row after the next goes one past
        // the upper end, 2147483648, and must be refused without wrapping round to a negative
        // number.
        QTest::newRow("smallest") << QByteArray("level: -2147483648\n") << int(INT32_MIN);
        QTest::newRow("largest") << QByteArray("level: 2147483647\n") << int(INT32_MAX);
        QTest::newRow("out of range, then ok") << QByteArray("level: 2147483648\nlevel: 99999999999999999999\nlevel: 5")
                                               << 5;
        // The number has to fill the rest of the line: a percent sign, a fraction, a lone sign and
        // an empty value are each refused. With four bad lines and no good one, the level is
        // unknown.
        QTest::newRow("trailing text") << QByteArray("level: 12 %\nlevel: 1.5\nlevel: +\nlevel:\n") << -1;
        // "level:" counts only at the start of a line, after the spaces, and only in small
        // letters. dumpsys prints other lines that contain the word.
        QTest::newRow("must start the line") << QByteArray("  battery level: 30\n Level: 31\n") << -1;
        QTest::newRow("unicode space around") << QByteArray("\xC2\xA0level:\xE2\x80\x83 64\xE3\x80\x80\n") << 64;
    }
    void uroven_batarei()
    {
        QFETCH(QByteArray, vyvod);
        QFETCH(int, uroven);
        QCOMPARE(vorelan::uroven_batarei(vyvod.toStdString()), uroven);
    }

    void metki_data()
    {
        // Four facts about a phone go in, and the three labels of the card come out: its name, how
        // it is connected and its versions.
        QTest::addColumn<QString>("model");
        QTest::addColumn<QString>("seriya");
        QTest::addColumn<QString>("emui");
        QTest::addColumn<QString>("android");
        QTest::addColumn<QString>("imya");
        QTest::addColumn<QString>("sposob");
        QTest::addColumn<QString>("versiya");
        QTest::newRow("android only, cable") << "Pixel 7" << "R58M" << "" << "14" << "Pixel 7" << "USB"
                                             << "Android 14";
        QTest::newRow("emui, network") << "ELS-NX9" << "192.168.1.37:5555" << "EmotionUI_14.2.0" << "12"
                                       << "ELS-NX9" << "Wi-Fi · 192.168.1.37:5555" << "EMUI 14.2.0 · Android 12";
        // Without a model the serial number serves as the name, so the card is never nameless.
        // With no Android version the version label is the EMUI part alone, and no " · " is left
        // hanging after it.
        QTest::newRow("empty model shows the serial") << "" << "R58M" << "EmotionUI_3.1" << "" << "R58M" << "USB"
                                                      << "EMUI 3.1";
        QTest::newRow("every occurrence replaced") << "m" << "s" << "EmotionUI_EmotionUI_x" << "" << "m" << "USB"
                                                   << "EMUI EMUI x";
        QTest::newRow("nothing known") << "m" << "s" << "" << "" << "m" << "USB" << "";
    }
    void metki()
    {
        QFETCH(QString, model);
        QFETCH(QString, seriya);
        QFETCH(QString, emui);
        QFETCH(QString, android);
        QFETCH(QString, imya);
        QFETCH(QString, sposob);
        QFETCH(QString, versiya);
        // The network flag comes from the colon in the row's serial, which is enough for these
        // rows. metka_sposoba is given the finished flag, so the rows don't depend on the parser.
        const Ustroystvo u{seriya.toStdString(), seriya.contains(':'), true, "device"};
        QCOMPARE(QString::fromStdString(metka_imeni(model.toStdString(), u.seriya)), imya);
        QCOMPARE(QString::fromStdString(metka_sposoba(u)), sposob);
        // The version label is built in two steps: metka_obolochki turns "EmotionUI_14.2.0" into
        // "EMUI 14.2.0", and metka_versii joins that with the Android version. Either part may be
        // empty.
        QCOMPARE(QString::fromStdString(
                     metka_versii(metka_obolochki(emui.toStdString()), android.toStdString())),
                 versiya);
    }


    // The facts as phones of several Android versions print them.
    void podrobnosti_data()
    {
        // The input is the output of one shell command that prints several sources, each after a
        // line such as "@@battery". The expected rows are in the order of the Overview, and a fact
        // that can't be read has no row.
        QTest::addColumn<QByteArray>("vyvod");
        QTest::addColumn<QStringList>("stroki");
        // Sizes come in KiB and are divided by 1024 twice: 40366888 used of 115164592 gives 38.5
        // of 109.8, and 3120004 available of 7812340 gives 3.0 of 7.5. Free memory is
        // MemAvailable, not the much smaller MemFree. The temperature is in tenths of a degree, so
        // 284 is 28.4 °C.
        QTest::newRow("Android 14, Wi-Fi") << QByteArray(
            "@@getprop\n[ro.product.manufacturer]: [Google]\n[ro.product.model]: [Pixel 7]\n"
            "[ro.build.version.release]: [14]\n[ro.build.version.security_patch]: [2024-05-05]\n"
            "@@battery\nCurrent Battery Service state:\n  AC powered: false\n  USB powered: true\n"
            "  Wireless powered: false\n  Dock powered: false\n  Max charging current: 500000\n"
            "  Max charging voltage: 5000000\n  Charge counter: 3878000\n  status: 2\n  health: 2\n"
            "  present: true\n  level: 85\n  scale: 100\n  voltage: 4263\n  temperature: 284\n"
            "  technology: Li-ion\n  Charging state: 1\n  Charging policy: 1\n  Capacity level: 3\n"
            "@@df\nFilesystem        1K-blocks     Used Available Use% Mounted on\n"
            "/dev/block/dm-47  115164592 40366888  74666632  36% /data\n"
            "@@meminfo\nMemTotal:        7812340 kB\nMemFree:          401228 kB\nMemAvailable:    3120004 kB\n"
            "Buffers:            4096 kB\n"
            "@@wm\nPhysical size: 1080x2400\nPhysical density: 420\n"
            "@@ip\n32: wlan0    inet 192.168.1.37/24 brd 192.168.1.255 scope global wlan0\\       "
            "valid_lft forever preferred_lft forever\n@@konec\n")
            << QStringList{"Устройство=Google Pixel 7", "Android=14", "Обновление безопасности=2024-05-05",
                           "Хранилище=занято 38.5 ГБ из 109.8 ГБ", "Память=свободно 3.0 ГБ из 7.5 ГБ",
                           "Экран=1080 × 2400, 420 dpi", "Адрес Wi-Fi=192.168.1.37",
                           "Состояние батареи=заряжается, 28.4 °C, исправна"};
        // A maker's own lines in dumpsys, a scaled screen, no Wi-Fi on a
        // cable, CR LF line ends.
        QTest::newRow("Android 9, cable, Samsung") << QByteArray(
            "@@getprop\r\n[ro.product.manufacturer]: [samsung]\r\n[ro.product.model]: [SM-G960F]\r\n"
            "[ro.build.version.release]: [9]\r\n[ro.build.version.security_patch]: [2020-10-01]\r\n"
            "@@battery\r\nCurrent Battery Service state:\r\n  AC powered: false\r\n  USB powered: true\r\n"
            "  status: 5\r\n  health: 2\r\n  present: true\r\n  level: 100\r\n  scale: 100\r\n"
            "  voltage: 4350\r\n  temperature: 301\r\n  technology: Li-ion\r\n  mSecPlugTypeSummary: 2\r\n"
            "  LED Charging: true\r\n  battery type: SDI\r\n"
            "@@df\r\nFilesystem     1K-blocks    Used Available Use% Mounted on\r\n"
            "/dev/block/dm-1  56179236 20051816  36127420  36% /data\r\n"
            "@@meminfo\r\nMemTotal:        3785472 kB\r\nMemAvailable:    1623456 kB\r\n"
            "@@wm\r\nPhysical size: 1440x2960\r\nOverride size: 1080x2220\r\nPhysical density: 640\r\n"
            "Override density: 480\r\n@@ip\r\n@@konec\r\n")
            << QStringList{"Устройство=Samsung SM-G960F", "Android=9", "Обновление безопасности=2020-10-01",
                           "Хранилище=занято 19.1 ГБ из 53.6 ГБ", "Память=свободно 1.5 ГБ из 3.6 ГБ",
                           "Экран=1440 × 2960, 640 dpi", "Состояние батареи=заряжена, 30.1 °C, исправна"};
        // An old kernel without MemAvailable, the old df that prints
        // rounded sizes, no "wm": those rows are left out. The model
        // carries the maker's name already; a cold battery.
        QTest::newRow("Android 7, old tools") << QByteArray(
            "@@getprop\n[ro.product.manufacturer]: [HUAWEI]\n[ro.product.model]: [HUAWEI VNS-L31]\n"
            "[ro.build.version.release]: [7.0]\n[ro.build.version.security_patch]: []\n"
            "@@battery\nCurrent Battery Service state:\n  status: 3\n  health: 7\n  level: 12\n"
            "  temperature: -52\n"
            "@@df\nFilesystem               Size     Used     Free   Blksize\n/data                   25.1G    10.2G    14.9G   4096\n"
            "@@meminfo\nMemTotal:        2914304 kB\nMemFree:          101228 kB\n"
            "@@wm\n@@ip\n40: wlan0    inet 10.0.0.5/8 brd 10.255.255.255 scope global wlan0\n@@konec\n")
            << QStringList{"Устройство=HUAWEI VNS-L31", "Android=7.0", "Адрес Wi-Fi=10.0.0.5",
                           "Состояние батареи=разряжается, -5.2 °C, переохлаждена"};
        // Nothing in sections, or text that is not what a section expects.
        QTest::newRow("empty") << QByteArray("") << QStringList{};
        // The lines are well formed, but no "@@" line comes before them, so they belong to no
        // section and are ignored.
        QTest::newRow("no sections") << QByteArray("[ro.product.model]: [X]\nlevel: 5\nMemTotal: 1 kB\n")
                                     << QStringList{};
        // Each section holds something close to the right form: a property without brackets, a
        // word for the status, a temperature with a point, more space used than there is, a unit
        // other than kB, a screen 0 pixels wide, an IPv6 address. None may turn into a row, and
        // one bad section must not stop the reading of the next.
        QTest::newRow("garbage in sections") << QByteArray(
            "@@getprop\n[ro.product.model]: Pixel\n@@battery\n  status: two\n  temperature: 28.4\n"
            "@@df\nFilesystem 1K-blocks Used\n/dev/x 100 200 0 200% /data\n"
            "@@meminfo\nMemTotal: 7812340 MB\nMemAvailable: 1 kB\n@@wm\nPhysical size: 0x2400\n"
            "@@ip\n3: wlan0 inet fe80::1/64\n@@konec\n")
            << QStringList{};
    }
    void podrobnosti()
    {
        QFETCH(QByteArray, vyvod);
        QFETCH(QStringList, stroki);
        QStringList vyhod;
        // Parsing and wording are tested together: razobrat_podrobnosti picks out the facts and
        // stroki_obzora turns them into rows of the form "name=value".
        for (const auto &r : stroki_obzora(razobrat_podrobnosti(vyvod.toStdString())))
            vyhod << QString::fromStdString(r.nazvanie + "=" + r.znachenie);
        QCOMPARE(vyhod, stroki);
    }

    // The Overview's screenshot: the phone's PNG lands where snapshots go
    // under a free name; anything else is refused without a file.
    void snimok_ekrana()
    {
        // Snapshots go to the user's pictures folder, so the test makes itself a home in a
        // temporary directory, which is removed at the end.
        QTemporaryDir dom;
        const QByteArray staryy_dom = qgetenv("HOME"), staryy_config = qgetenv("XDG_CONFIG_HOME");
        // QVERIFY and QCOMPARE return from the slot when they fail. The guard puts the environment
        // back on that path too; otherwise the tests that follow would run with a home that no
        // longer exists.
        const auto vernut = qScopeGuard([&] {
            qputenv("HOME", staryy_dom);
            qputenv("XDG_CONFIG_HOME", staryy_config);
        });
        qputenv("HOME", QFile::encodeName(dom.path()));
        qputenv("XDG_CONFIG_HOME", QFile::encodeName(dom.filePath(".config")));
        QDir().mkpath(dom.filePath(".config"));
        QFile ud(dom.filePath(".config/user-dirs.dirs"));
        QVERIFY(ud.open(QIODevice::WriteOnly));
        // A folder name other than the usual "Pictures" shows that the path is really read from
        // this file, with $HOME expanded.
        ud.write("XDG_PICTURES_DIR=\"$HOME/Bilder\"\n");
        ud.close();

        QImage obrazec(30, 50, QImage::Format_RGB32);
        obrazec.fill(Qt::blue);
        // One red pixel away from the centre shows whether a saved picture is complete and the
        // right way round; a plain blue one could not.
        obrazec.setPixelColor(3, 4, Qt::red);
        QByteArray png;
        QBuffer b(&png);
        QVERIFY(b.open(QIODevice::WriteOnly) && obrazec.save(&b, "PNG"));

        PodstavnoyAdb adb;
        adb.pravilo({"devices"}, O(zagolovok + "R58M\tdevice\n"));
        adb.pravilo({"mdns", "services"}, O());
        telefon_otvechaet(adb, "R58M", {"Pixel 7", "", "14", "level: 50\n"});
        const std::vector<std::string> screencap{"-s", "R58M", "exec-out", "screencap", "-p"};
        // Four snapshots use up the three rules in turn: two get the picture, the third a line of
        // text, the fourth an error. The picture is given in hex because a JSON string can't hold
        // arbitrary bytes.
        adb.pravilo(json{{"argumenty", screencap}, {"vyvod_hex", png.toHex().toStdString()}, {"raz", 2}});
        // The shell's complaint arrives on standard output with exit status 0, so the status alone
        // doesn't prove that a picture came. The content has to be checked before a file is
        // written.
        adb.pravilo(json{{"argumenty", screencap}, {"vyvod", "/system/bin/sh: screencap: not found\n"}, {"raz", 1}});
        adb.pravilo(json{{"argumenty", screencap}, {"oshibki", "error: device offline\n"}, {"kod", 1}});
        Telefon t;
        Chasy chasy;
        QVERIFY(pervoe_chtenie(t, chasy));
        QVERIFY(t.podklyuchen());

        const QDir papka(dom.filePath("Bilder/vorelan"));
        for (int i = 1; i <= 2; ++i) {
            t.snimok_ekrana();
            QTRY_VERIFY_WITH_TIMEOUT(!t.zanyat(), DOLGO);
            QCOMPARE(t.oshibka(), QString());
            QCOMPARE(t.soobshchenie(), QString("Снимок сохранён в ~/Bilder/vorelan"));
            // Each snapshot must add a file of its own. If the second took the name of the first,
            // it would replace it and the count would stay at 1.
            QCOMPARE(papka.entryList(QDir::Files).size(), i);
        }
        // Taken within a second or two, the second has a free name.
        const QStringList fayly = papka.entryList(QDir::Files, QDir::Name);
        QVERIFY2(fayly[0].startsWith("Снимок ") && fayly[0].endsWith(".png"), qPrintable(fayly.join('|')));
        for (const QString &f : fayly) {
            const QImage sohranen(papka.filePath(f));
            QCOMPARE(sohranen.size(), obrazec.size());
            QCOMPARE(sohranen.pixelColor(3, 4), QColor(Qt::red));
            QCOMPARE(sohranen.pixelColor(20, 40), QColor(Qt::blue));
        }

        t.snimok_ekrana();
        QTRY_VERIFY_WITH_TIMEOUT(!t.zanyat(), DOLGO);
        QCOMPARE(t.oshibka(), QString("Снимок не сделан: телефон прислал не картинку PNG"));
        t.snimok_ekrana();
        QTRY_VERIFY_WITH_TIMEOUT(!t.zanyat(), DOLGO);
        QCOMPARE(t.oshibka(), QString("Снимок не сделан: телефон не отвечает")); // adb's "device offline"
        // Both refusals left the folder as it was: still two files, with no empty or partial one
        // among them.
        QCOMPARE(papka.entryList(QDir::Files).size(), 2);
    }

    // ---- reading the phone ----

    void uznat_komandy_po_poryadku()
    {
        // Both phones are ready and the cable one is listed first, yet the network one is chosen,
        // and each later read must carry its address. One reading is checked from the commands to
        // each field of the result.
        PodstavnoyAdb adb;
        adb.pravilo({"devices"}, O(zagolovok + "R58M123\tdevice\n192.168.1.37:5555\tdevice\n\n"));
        adb.pravilo({"mdns", "services"}, O(mdns_34));
        // The four values are the model, the EMUI version, the Android version and the battery
        // dump. The model has spaces and a CR LF around it, which must not reach the name.
        telefon_otvechaet(adb, "192.168.1.37:5555", {"  ELS-NX9 \r\n", "EmotionUI_14.2.0", "12",
                          "Current Battery Service state:\n  level: 85\n"});
        adb.pravilo({"-s", "192.168.1.37:5555", "shell", KOMANDA_PODROBNOSTEY},
                    O("@@getprop\n[ro.product.manufacturer]: [HUAWEI]\n@@wm\nPhysical size: 1080x2400\n@@konec\n"));
        const Itog itog = uznat_telefon();
        QVERIFY2(itog.uspekh(), itog.uspekh() ? "" : itog.oshibka().c_str());
        QCOMPARE(zhurnal(adb), kak_tekst(obnovlenie("192.168.1.37:5555")));
        QVERIFY(itog->podklyuchen);
        QCOMPARE(itog->imya, std::string("ELS-NX9"));
        QCOMPARE(itog->sposob, std::string("Wi-Fi \u00B7 192.168.1.37:5555"));
        QCOMPARE(itog->versiya, std::string("EMUI 14.2.0 \u00B7 Android 12"));
        QCOMPARE(itog->batareya, 85);
        // Facts may come in parts: a maker without a model makes a device row of its own, and a
        // screen size without a density leaves out the dpi.
        QCOMPARE(itog->podrobnosti, (std::vector<StrokaObzora>{{"Устройство", "HUAWEI"}, {"Экран", "1080 × 2400"}}));
        QCOMPARE(itog->naydennye, std::vector<std::string>{"192.168.1.37:41253"});
        QCOMPARE(itog->seriya, std::string("192.168.1.37:5555"));
    }

    void uznat_bez_telefona()
    {
        // The one phone is unauthorized, so nothing can be read from it. The reading still
        // succeeds, because no usable phone is an ordinary state and not an error, and the found
        // list is filled all the same.
        PodstavnoyAdb adb;
        adb.pravilo({"devices"}, O(zagolovok + "R58M\tunauthorized\n\n"));
        adb.pravilo({"mdns", "services"}, O(mdns_34));
        const Itog itog = uznat_telefon();
        QVERIFY(itog.uspekh());
        QCOMPARE(zhurnal(adb), kak_tekst(obnovlenie("")));
        QVERIFY(!itog->podklyuchen);
        QVERIFY(itog->imya.empty() && itog->sposob.empty() && itog->versiya.empty() && itog->seriya.empty());
        // 0 is the resting value when there is no phone; -1 is kept for a connected phone whose
        // battery can't be read.
        QCOMPARE(itog->batareya, 0);
        QCOMPARE(itog->naydennye, std::vector<std::string>{"192.168.1.37:41253"});
    }

    // Which command fails, and what the reading makes of it.
    void uznat_pri_sboyah_data()
    {
        // A failure has one of two effects. The device list and the properties are needed, so the
        // reading stops there with adb's message; the number of commands shows how far it got. The
        // network search and the battery are not, so all 7 commands run and only that value is
        // missing.
        QTest::addColumn<QByteArray>("sboy");     // JSON argument list of the failing command
        QTest::addColumn<QString>("oshibka");     // empty: the reading succeeds
        QTest::addColumn<int>("komand");          // commands run
        QTest::addColumn<int>("batareya");
        QTest::addColumn<int>("naydeno");
        QTest::newRow("devices") << QByteArray(R"(["devices"])") << "adb: сбой" << 1 << 0 << 0;
        QTest::newRow("mdns only empties the list") << QByteArray(R"(["mdns","services"])") << "" << 7 << 77 << 0;
        QTest::newRow("model") << QByteArray(R"(["-s","R58M","shell","getprop","ro.product.model"])")
                               << "adb: сбой" << 3 << 0 << 0;
        QTest::newRow("emui") << QByteArray(R"(["-s","R58M","shell","getprop","ro.build.version.emui"])")
                              << "adb: сбой" << 4 << 0 << 0;
        QTest::newRow("release") << QByteArray(R"(["-s","R58M","shell","getprop","ro.build.version.release"])")
                                 << "adb: сбой" << 5 << 0 << 0;
        // The failing rule also prints "level: 1", and the result is -1 and not 1: the output of a
        // command that failed is not used.
        QTest::newRow("battery only unknown") << QByteArray(R"(["-s","R58M","shell","dumpsys","battery"])") << ""
                                              << 7 << -1 << 1;
    }
    void uznat_pri_sboyah()
    {
        QFETCH(QByteArray, sboy);
        QFETCH(QString, oshibka);
        QFETCH(int, komand);
        QFETCH(int, batareya);
        QFETCH(int, naydeno);
        PodstavnoyAdb adb;
        // The failing rule comes first so it wins.
        adb.pravilo(json{{"argumenty", json::parse(sboy.toStdString())},
                         {"vyvod", "level: 1\n"},
                         {"oshibki", "  adb: сбой\n"},
                         {"kod", 1}});
        adb.pravilo({"devices"}, O(zagolovok + "R58M\tdevice\n"));
        adb.pravilo({"mdns", "services"}, O(mdns_34));
        telefon_otvechaet(adb, "R58M", {"Pixel", "", "14", "level: 77\n"});
        const Itog itog = uznat_telefon();
        QCOMPARE(int(adb.zhurnal().size()), komand);
        // A failed reading has no value to look into, so the checks end here. In such rows the
        // last two columns are placeholders and are never compared.
        if (!oshibka.isEmpty()) {
            QVERIFY(!itog.uspekh());
            QCOMPARE(QString::fromStdString(itog.oshibka()), oshibka);
            return;
        }
        QVERIFY(itog.uspekh());
        QVERIFY(itog->podklyuchen);
        QCOMPARE(itog->batareya, batareya);
        QCOMPARE(int(itog->naydennye.size()), naydeno);
    }

    // Whatever the phone prints ends in a value, not a crash.
    void uznat_pri_musore()
    {
        // Large and malformed output for every kind of reply: megabytes after a valid list, bytes
        // that are not UTF-8, empty properties and a battery dump with no level in it.
        PodstavnoyAdb adb;
        adb.pravilo(json{{"argumenty", {"devices"}}, {"vyvod", zagolovok + "R58M device\n"}, {"vyvod_razmer", 8 << 20}});
        adb.pravilo(json{{"argumenty", {"mdns", "services"}}, {"vyvod_hex", "ff5f6164622d746c732d636f6e6e656374203a fe"}});
        adb.pravilo(json{{"argumenty", {"-s", "R58M", "shell", "getprop", "ro.product.model"}}, {"vyvod_hex", "c0af41ff0a"}});
        // This rule stands after the one for the model, which wins for its own command. The wide
        // rule then answers the other getprop reads with nothing, which leaves the version label
        // empty.
        adb.pravilo({"-s", "R58M", "shell", "getprop", "**"}, O());
        adb.pravilo(json{{"argumenty", {"-s", "R58M", "shell", "dumpsys", "battery"}}, {"vyvod_razmer", 4 << 20}});
        const Itog itog = uznat_telefon();
        QVERIFY(itog.uspekh());
        QVERIFY(itog->podklyuchen);
        // Bytes that are not UTF-8 arrive as U+FFFD, so the name is valid text wherever it is used
        // later, and the line end is trimmed as usual.
        QCOMPARE(itog->imya, std::string("\uFFFD\uFFFDA\uFFFD"));
        QCOMPARE(itog->versiya, std::string());
        QCOMPARE(itog->batareya, -1);
        // The service line is garbage but well formed: its last word has a colon.
        QCOMPARE(itog->naydennye, std::vector<std::string>{":\uFFFD"});
    }

    void ukorotit_data()
    {
        // The limit counts bytes, and the ellipsis, 3 bytes long, is added on top of it. Cut text
        // is therefore at most PREDEL_TEKSTA + 3 bytes, the size ogromnyy_vyvod checks. A cut
        // never falls inside a character, so the result may also be a little shorter.
        QTest::addColumn<QByteArray>("vhod");
        QTest::addColumn<QByteArray>("vyhod");
        const QByteArray rovno(PREDEL_TEKSTA, 'a');
        QTest::newRow("at the limit") << rovno << rovno;
        QTest::newRow("one byte over") << rovno + "b" << rovno + "\xE2\x80\xA6";
        // A two-byte letter across the limit goes whole.
        QTest::newRow("character boundary") << QByteArray(PREDEL_TEKSTA - 1, 'a') + "\xD0\x96zz"
                                            << QByteArray(PREDEL_TEKSTA - 1, 'a') + "\xE2\x80\xA6";
        QTest::newRow("short") << QByteArray("Ёж") << QByteArray("Ёж");
    }
    void ukorotit()
    {
        QFETCH(QByteArray, vhod);
        QFETCH(QByteArray, vyhod);
        QCOMPARE(QByteArray::fromStdString(vorelan::ukorotit(vhod.toStdString())), vyhod);
    }

    // ---- connection steps ----

    void podklyuchit_po_adresu_data()
    {
        // Each reply is a piece of a JSON rule with the output, the error text and the status; the
        // test adds the arguments to it. An empty "oshibka" expects success.
        QTest::addColumn<QByteArray>("otvet");
        QTest::addColumn<QString>("oshibka"); // empty: success
        QTest::newRow("connected") << QByteArray(R"({"vyvod": "connected to 192.168.1.37:41253\n"})") << "";
        QTest::newRow("already") << QByteArray(R"({"vyvod": "already connected to 192.168.1.37:41253\n"})") << "";
        // adb can report a failed connection on standard output with exit status 0, so the text
        // has to be read. The known reason is put into Russian and the quoted address is kept.
        QTest::newRow("refused with status 0 (adb 34)")
            << QByteArray(R"({"vyvod": "failed to connect to '127.0.0.1:5555': Connection refused\n"})")
            << "не удалось подключиться к '127.0.0.1:5555': в соединении отказано";
        // A message that begins with "cannot" is a failure as well, here after a leading space. No
        // translation is known for it, so adb's words are shown trimmed.
        QTest::newRow("cannot") << QByteArray(R"({"vyvod": " cannot resolve host 'x' and port 5555\n"})")
                                << "cannot resolve host 'x' and port 5555";
        // The words that mark a failure are compared in small letters as adb prints them; a
        // capital "Failed" is not one of them.
        QTest::newRow("Failed is not failed") << QByteArray(R"({"vyvod": "Failed? no\n"})") << "";
        QTest::newRow("exit status") << QByteArray(R"({"oshibki": "error: bad port\n", "kod": 1})")
                                     << "error: bad port";
    }
    void podklyuchit_po_adresu()
    {
        QFETCH(QByteArray, otvet);
        QFETCH(QString, oshibka);
        PodstavnoyAdb adb;
        auto p = json::parse(otvet.toStdString());
        p["argumenty"] = {"connect", "*"};
        adb.pravilo(p);
        const Gotovo g = vorelan::podklyuchit_po_adresu("192.168.1.37:41253");
        QCOMPARE(zhurnal(adb), kak_tekst({{"connect", "192.168.1.37:41253"}}));
        QCOMPARE(g.uspekh(), oshibka.isEmpty());
        if (!g)
            QCOMPARE(QString::fromStdString(g.oshibka()), oshibka);
    }

    void sopryach_odnim_argumentom()
    {
        // The address and the code come from text fields. Each must reach adb as one argument,
        // with its spaces and shell characters unchanged, which shows that no shell splits or runs
        // them.
        PodstavnoyAdb adb;
        adb.pravilo({"pair", "**"}, O("", "error: protocol fault (couldn't read status message): Success\n", 1));
        const Gotovo g = sopryach_po_kodu(" 1.2.3.4:5 ; reboot", "12 34$(id)");
        QCOMPARE(zhurnal(adb), kak_tekst({{"pair", " 1.2.3.4:5 ; reboot", "12 34$(id)"}}));
        // The message ends in "Success", but the exit status was 1, and the status is what counts
        // for pairing.
        QCOMPARE(QString::fromStdString(g.oshibka()),
                 QString("error: protocol fault (couldn't read status message): Success"));
        // Clears the rules and the journal together, so that the comparison below sees the second
        // pairing alone.
        adb.sbrosit();
        adb.pravilo({"pair", "**"}, O("Successfully paired to 1.2.3.4:5 [guid=adb-X]\n"));
        QVERIFY(sopryach_po_kodu("1.2.3.4:5", "123456").uspekh());
        QCOMPARE(zhurnal(adb), kak_tekst({{"pair", "1.2.3.4:5", "123456"}}));
    }

    void wifi_po_kabelyu_data()
    {
        // "komand" tells how many of the four steps may run, and "ishod_connect" is what adb
        // prints for the last one. The steps are the list, the switch to TCP, the question for the
        // address and the connection.
        QTest::addColumn<QByteArray>("ustroystva");
        QTest::addColumn<QByteArray>("marshruty");
        QTest::addColumn<QString>("oshibka");
        QTest::addColumn<int>("komand");
        QTest::addColumn<QString>("ishod_connect");
        const QByteArray tablica = "192.168.1.0/24 dev wlan0 proto kernel scope link src 192.168.1.37\n";
        const QString svyazan = "connected to 192.168.1.37:5555\n";
        // The network phone B:5 and the unauthorized U1 are passed over; U2 is the first ready
        // phone on a cable, and the serial in each command must be its own.
        QTest::newRow("switched") << QByteArray("h\nB:5 device\nU1 unauthorized\nU2 device\n") << tablica << ""
                                  << 4 << svyazan;
        // adb 34 refuses with exit status 0; that is still a failure.
        QTest::newRow("connect refused")
            << QByteArray("h\nU2 device\n") << tablica << "не удалось подключиться к '192.168.1.37:5555': в соединении отказано"
            << 4 << "failed to connect to '192.168.1.37:5555': Connection refused\n";
        QTest::newRow("only network phones")
            << QByteArray("h\nB:5 device\nU1 offline\n") << tablica << "телефон по кабелю не найден" << 1 << svyazan;
        // The switch to TCP has already been made when the address turns out to be missing, so 3
        // commands have run. There is nothing to connect to, and the fourth is left out.
        QTest::newRow("no src after tcpip")
            << QByteArray("h\nU2 device\n") << QByteArray("default via 192.168.1.1 dev wlan0\n")
            << "не удалось узнать адрес телефона в сети" << 3 << svyazan;
    }
    void wifi_po_kabelyu()
    {
        QFETCH(QByteArray, ustroystva);
        QFETCH(QByteArray, marshruty);
        QFETCH(QString, oshibka);
        QFETCH(int, komand);
        QFETCH(QString, ishod_connect);
        PodstavnoyAdb adb;
        adb.pravilo({"devices"}, O(ustroystva.toStdString()));
        adb.pravilo({"-s", "U2", "tcpip", "5555"}, O("restarting in TCP mode port: 5555\n"));
        adb.pravilo({"-s", "U2", "shell", "ip", "route"}, O(marshruty.toStdString()));
        adb.pravilo({"connect", "192.168.1.37:5555"}, O(ishod_connect.toStdString()));
        const Gotovo g = vorelan::wifi_po_kabelyu();
        const std::vector<std::vector<std::string>> vse{{"devices"},
                                                        {"-s", "U2", "tcpip", "5555"},
                                                        {"-s", "U2", "shell", "ip", "route"},
                                                        {"connect", "192.168.1.37:5555"}};
        // Compares the journal with the first "komand" entries of the full sequence, so a row also
        // fails when a step runs after the one that should have ended it.
        QCOMPARE(zhurnal(adb), kak_tekst({vse.begin(), vse.begin() + komand}));
        QCOMPARE(g.uspekh(), oshibka.isEmpty());
        if (!g)
            QCOMPARE(QString::fromStdString(g.oshibka()), oshibka);
    }

    void wifi_po_kabelyu_sboi_adb()
    {
        // Each failing command ends the step with its own words.
        for (const std::vector<std::string> &sboy : {std::vector<std::string>{"-s", "U", "tcpip", "5555"},
                                                    {"-s", "U", "shell", "ip", "route"},
                                                    {"connect", "10.0.0.9:5555"}}) {
            PodstavnoyAdb adb;
            // The failing rule goes first. For two of the three commands the wide "-s U **" rule
            // below matches as well and would otherwise answer with success.
            adb.pravilo(sboy, O("", "error: closed\n", 1));
            adb.pravilo({"devices"}, O("h\nU device\n"));
            adb.pravilo({"-s", "U", "**"}, O("src 10.0.0.9\n"));
            const Gotovo g = vorelan::wifi_po_kabelyu();
            QCOMPARE(QString::fromStdString(g.oshibka()), QString("телефон отключился"));
            // The last command in the journal is the one that failed: nothing was run after it.
            QCOMPARE(adb.zhurnal().back(), sboy);
        }
    }

    void otklyuchit_po_serii_data()
    {
        // Only a network phone has a connection that adb can end. For a cable serial or an empty
        // one the step succeeds without running anything.
        QTest::addColumn<QString>("seriya");
        QTest::addColumn<bool>("komanda");
        QTest::newRow("empty") << "" << false;
        QTest::newRow("cable") << "R58M123" << false;
        QTest::newRow("network") << "192.168.1.37:5555" << true;
    }
    void otklyuchit_po_serii()
    {
        QFETCH(QString, seriya);
        QFETCH(bool, komanda);
        PodstavnoyAdb adb;
        // The rule fails each time it is used, so success in the cable and empty rows is possible
        // only if no command ran.
        adb.pravilo({"disconnect", "*"}, O("", "error: no such device '192.168.1.37:5555'\n", 1));
        const Gotovo g = vorelan::otklyuchit_po_serii(seriya.toStdString());
        QCOMPARE(zhurnal(adb), komanda ? kak_tekst({{"disconnect", seriya.toStdString()}}) : QStringList{});
        QCOMPARE(g.uspekh(), !komanda);
        if (komanda)
            QCOMPARE(g.oshibka(), std::string("нет такого телефона '192.168.1.37:5555'"));
    }

    // ---- the Telefon object ----

    // Without a system bus there is no Avahi: adb's own search stands in,
    // and the page says once what is missing.
    void bez_avahi()
    {
        PodstavnoyAdb adb;
        adb.pravilo({"devices"}, O(zagolovok));
        adb.pravilo({"mdns", "services"}, O(mdns_34));
        Telefon t;
        // Counts how often the page's text about the search changes. The second refresh arrives at
        // the same text and must not signal again, so the count stays at 1.
        QSignalSpy tekst(&t, &Telefon::poiskVSetiChanged);
        t.obnovit();
        QTRY_VERIFY_WITH_TIMEOUT(!t.zanyat(), DOLGO);
        QVERIFY(t.poiskVSeti().contains("avahi-daemon"));
        QCOMPARE(adresa(t), QStringList{"192.168.1.37:41253"});
        // adb's own list carries no host name, so the phone is offered with an empty name next to
        // its address.
        QCOMPARE(imena(t), QStringList{""});
        t.obnovit();
        QTRY_VERIFY_WITH_TIMEOUT(!t.zanyat(), DOLGO);
        QCOMPARE(tekst.count(), 1);
        QCOMPARE(zhurnal(adb), kak_tekst({{"devices"}, {"mdns", "services"}, {"devices"}, {"mdns", "services"}}));
        // No QR code that no phone could find: the page is told why.
        t.novyy_qr();
        QVERIFY(t.qr()->tekst().isEmpty());
        QVERIFY(t.qr()->bezAvahi());
        t.ubrat_qr();
        // Leaving the code's page also clears the notice, so that it is not still there when the
        // page is opened the next time.
        QVERIFY(!t.qr()->bezAvahi());
    }

    void obnovit_pri_starte()
    {
        PodstavnoyAdb adb;
        adb.pravilo({"devices"}, O(zagolovok + "R58M\tdevice\n"));
        // The network search fails here, but the phone itself can be read. The page shows no error
        // and just has nothing in the found list.
        adb.pravilo({"mdns", "services"}, O("", "mdns daemon unavailable\n", 1));
        telefon_otvechaet(adb, "R58M", {"Pixel 7", "", "14", "level: 0\n"});
        Telefon t;
        QCOMPARE(t.batareya(), 0);
        t.obnovit();
        // The busy flag is up before obnovit() returns. The waits for !zanyat() in this class
        // depend on it: if it came later, they could pass before any work had begun.
        QVERIFY(t.zanyat());
        QTRY_VERIFY_WITH_TIMEOUT(!t.zanyat(), DOLGO);
        QCOMPARE(t.oshibka(), QString());
        QVERIFY(t.podklyuchen());
        QCOMPARE(t.imya(), QString("Pixel 7"));
        QCOMPARE(t.sposob(), QString("USB"));
        QVERIFY(t.poUsb());
        QCOMPARE(t.versiya(), QString("Android 14"));
        // The level 0 was read from the phone and must be shown as it is, not taken for unknown.
        QCOMPARE(t.batareya(), 0);
        QCOMPARE(adresa(t), QStringList{});
        QCOMPARE(zhurnal(adb), kak_tekst(obnovlenie("R58M")));
    }

    void bez_izmeneniy_bez_signalov()
    {
        PodstavnoyAdb adb;
        adb.pravilo({"devices"}, O(zagolovok + "10.0.0.5:5555\tdevice\n"));
        adb.pravilo({"mdns", "services"}, O(mdns_34));
        telefon_otvechaet(adb, "10.0.0.5:5555", {"P", "EmotionUI_3", "9", ""});
        Telefon t;
        t.obnovit();
        QTRY_VERIFY_WITH_TIMEOUT(!t.zanyat(), DOLGO);
        QCOMPARE(t.batareya(), -1);
        QCOMPARE(adresa(t), QStringList{"192.168.1.37:41253"});
        // Puts an old message in place, so that the first operation below has something to clear:
        // that is the single 1 in its list of signals.
        t.setOshibka("старая ошибка");

        // Change signals per property, in property order, during one operation.
        const auto signaly = [&](auto operaciya) {
            // Goes through the properties the class itself declares, in their order, and skips
            // those of QObject. A new property with a change signal therefore adds an entry, and
            // both expected lists must grow with it.
            const QMetaObject &mo = Telefon::staticMetaObject;
            std::vector<std::unique_ptr<QSignalSpy>> spy;
            for (int i = mo.propertyOffset(); i < mo.propertyCount(); ++i)
                if (mo.property(i).hasNotifySignal())
                    spy.push_back(std::make_unique<QSignalSpy>(&t, mo.property(i).notifySignal()));
            spy.push_back(std::make_unique<QSignalSpy>(t.naydennye(), &NaydennyeTelefony::izmenilis));
            operaciya();
            // QTRY_VERIFY holds a plain "return;", which does not compile in a lambda that returns
            // a QStringList. A small lambda of its own, returning nothing, gives it a place to
            // return from.
            [&] { QTRY_VERIFY_WITH_TIMEOUT(!t.zanyat(), DOLGO); }();
            QStringList vyhod;
            for (const auto &s : spy)
                vyhod << QString::number(s->count());
            return vyhod;
        };
        // podklyuchen zanyat imya sposob poUsb versiya batareya oshibka
        // perepodklyuchenie soobshchenie poiskVSeti seriya podrobnosti, and
        // the found list
        adb.pravilo({"connect", "*"}, O("already connected to 10.0.0.5:5555\n"));
        // Busy goes on and off, which makes 2, and the old message is cleared, which makes 1. The
        // reading that follows the connection finds the same phone, so no other property may
        // signal and the page has nothing to redraw.
        QCOMPARE(signaly([&] { t.podklyuchit("10.0.0.5:5555"); }),
                 (QStringList{"0", "2", "0", "0", "0", "0", "0", "1", "0", "0", "0", "0", "0", "0"}));
        QCOMPARE(t.oshibka(), QString());
        QCOMPARE(signaly([&] { t.obnovit(); }),
                 (QStringList{"0", "2", "0", "0", "0", "0", "0", "0", "0", "0", "0", "0", "0", "0"}));
        QVERIFY(!t.poUsb());
        QVERIFY(t.podklyuchen());
        QCOMPARE(t.imya(), QString("P"));
    }

    void podklyuchit_otkaz()
    {
        PodstavnoyAdb adb;
        adb.pravilo({"connect", "*"}, O("failed to connect to '10.9.9.9:1': Connection refused\n"));
        Telefon t;
        // Sets the card by hand instead of reading a phone. What is checked is that a refused
        // connection leaves it alone: no reading follows, so "connect" is the one command in the
        // journal.
        t.setPodklyuchen(true);
        t.setImya("Старый");
        t.podklyuchit("10.9.9.9:1");
        QTRY_VERIFY_WITH_TIMEOUT(!t.zanyat(), DOLGO);
        QCOMPARE(t.oshibka(), QString("не удалось подключиться к '10.9.9.9:1': в соединении отказано"));
        QVERIFY(t.podklyuchen());
        QCOMPARE(t.imya(), QString("Старый"));
        QCOMPARE(zhurnal(adb), kak_tekst({{"connect", "10.9.9.9:1"}}));
    }

    void sopryach_zatem_uznat()
    {
        // Successful pairing is followed by a new reading, which shows the phone's address in the
        // found list. Pairing alone does not connect, so the card stays empty.
        PodstavnoyAdb adb;
        adb.pravilo({"pair", "10.0.0.5:37099", "482913"}, O("Successfully paired\n"));
        adb.pravilo({"devices"}, O(zagolovok));
        adb.pravilo({"mdns", "services"}, O(mdns_34));
        Telefon t;
        t.sopryach("10.0.0.5:37099", "482913");
        QTRY_VERIFY_WITH_TIMEOUT(!t.zanyat(), DOLGO);
        QCOMPARE(t.oshibka(), QString());
        QVERIFY(!t.podklyuchen());
        QCOMPARE(adresa(t), QStringList{"192.168.1.37:41253"});
        QCOMPARE(zhurnal(adb), kak_tekst({{"pair", "10.0.0.5:37099", "482913"}, {"devices"}, {"mdns", "services"}}));

        adb.sbrosit();
        adb.pravilo({"pair", "**"}, O("", "error: incorrect pairing code\n", 1));
        t.sopryach("10.0.0.5:37099", "000000");
        QTRY_VERIFY_WITH_TIMEOUT(!t.zanyat(), DOLGO);
        QCOMPARE(t.oshibka(), QString("неверный код сопряжения"));
        // After a refused code nothing has changed on the phone, so no reading follows: the pair
        // command is the only one.
        QCOMPARE(adb.zhurnal().size(), size_t(1));
    }

    void po_kabelyu_zatem_uznat()
    {
        PodstavnoyAdb adb;
        // The first "devices" belongs to the step itself and shows the cable phone alone. This
        // rule is then used up, and the reading after the connection gets the longer list from the
        // rule below.
        adb.pravilo(json{{"argumenty", {"devices"}}, {"vyvod", zagolovok + "U\tdevice\n"}, {"raz", 1}});
        adb.pravilo({"-s", "U", "tcpip", "5555"}, O());
        adb.pravilo({"-s", "U", "shell", "ip", "route"}, O("10.0.0.0/24 dev wlan0 src 10.0.0.7\n"));
        adb.pravilo({"connect", "10.0.0.7:5555"}, O("connected to 10.0.0.7:5555\n"));
        adb.pravilo({"devices"}, O(zagolovok + "U\tdevice\n10.0.0.7:5555\tdevice\n"));
        adb.pravilo({"mdns", "services"}, O());
        telefon_otvechaet(adb, "10.0.0.7:5555", {"P", "", "13", "level: 50\n"});
        Telefon t;
        t.po_kabelyu();
        QTRY_VERIFY_WITH_TIMEOUT(!t.zanyat(), DOLGO);
        QCOMPARE(t.oshibka(), QString());
        QCOMPARE(t.sposob(), QString("Wi-Fi · 10.0.0.7:5555"));
        QCOMPARE(t.batareya(), 50);
        // The step's four commands and then a full reading of the phone at its new address; the
        // network phone is preferred although the cable one is still listed.
        auto ozhidaetsya = kak_tekst({{"devices"},
                                      {"-s", "U", "tcpip", "5555"},
                                      {"-s", "U", "shell", "ip", "route"},
                                      {"connect", "10.0.0.7:5555"}});
        ozhidaetsya << kak_tekst(obnovlenie("10.0.0.7:5555"));
        QCOMPARE(zhurnal(adb), ozhidaetsya);
    }

    void otklyuchit_setevoy_i_kabel_ostaetsya()
    {
        PodstavnoyAdb adb;
        // The reading at the start sees both phones and takes the network one. The serial kept
        // from it is what otklyuchit() later passes to "adb disconnect".
        adb.pravilo(json{{"argumenty", {"devices"}}, {"vyvod", zagolovok + "U\tdevice\n10.0.0.7:5555\tdevice\n"}, {"raz", 1}});
        adb.pravilo({"devices"}, O(zagolovok + "U\tdevice\n"));
        adb.pravilo({"mdns", "services"}, O());
        adb.pravilo({"disconnect", "10.0.0.7:5555"}, O("disconnected 10.0.0.7:5555\n"));
        telefon_otvechaet(adb, "10.0.0.7:5555", {"P", "", "13", "level: 50\n"});
        telefon_otvechaet(adb, "U", {"P", "", "13", "level: 51\n"});
        Telefon t;
        t.obnovit();
        QTRY_VERIFY_WITH_TIMEOUT(!t.zanyat(), DOLGO);
        QVERIFY(t.podklyuchen());
        adb.sbrosit();
        adb.pravilo({"devices"}, O(zagolovok + "U\tdevice\n"));
        adb.pravilo({"mdns", "services"}, O());
        adb.pravilo({"disconnect", "10.0.0.7:5555"}, O("disconnected 10.0.0.7:5555\n"));
        telefon_otvechaet(adb, "U", {"P", "", "13", "level: 51\n"});
        t.otklyuchit();
        // The card is emptied at once, before adb has answered. The phone left on the cable
        // appears only with the reading that follows.
        QVERIFY(!t.podklyuchen());
        QTRY_VERIFY_WITH_TIMEOUT(!t.zanyat(), DOLGO);
        QVERIFY(t.podklyuchen());
        QCOMPARE(t.sposob(), QString("USB"));
        QCOMPARE(t.batareya(), 51);
        auto ozhidaetsya = kak_tekst({{"disconnect", "10.0.0.7:5555"}});
        ozhidaetsya << kak_tekst(obnovlenie("U"));
        QCOMPARE(zhurnal(adb), ozhidaetsya);

        // A cable phone needs no disconnection; it is found again.
        adb.sbrosit();
        adb.pravilo({"devices"}, O(zagolovok + "U\tdevice\n"));
        adb.pravilo({"mdns", "services"}, O());
        telefon_otvechaet(adb, "U", {"P", "", "13", "level: 51\n"});
        QSignalSpy podklyuchen(&t, &Telefon::podklyuchenChanged);
        t.otklyuchit();
        QTRY_VERIFY_WITH_TIMEOUT(!t.zanyat(), DOLGO);
        // The card goes empty and then fills again with the same cable phone: two changes. The
        // journal holds the reading alone, without a disconnect.
        QCOMPARE(podklyuchen.count(), 2);
        QVERIFY(t.podklyuchen());
        QCOMPARE(zhurnal(adb), kak_tekst(obnovlenie("U")));
    }

    void otklyuchit_poka_zanyat()
    {
        PodstavnoyAdb adb;
        // The delay holds the first reading open for 0.7 s, so that the calls below arrive while t
        // is busy.
        adb.pravilo(json{{"argumenty", {"devices"}}, {"vyvod", zagolovok + "1.2.3.4:5\tdevice\n"}, {"zaderzhka", 0.7}});
        adb.pravilo({"mdns", "services"}, O());
        telefon_otvechaet(adb, "1.2.3.4:5", {"P", "", "13", "level: 9\n"});
        Telefon t;
        t.setPodklyuchen(true);
        t.obnovit();
        // While t is busy this only empties the card. No disconnect is sent, as the journal shows,
        // and the reading under way goes on and fills the card again when it ends.
        t.otklyuchit();
        QVERIFY(!t.podklyuchen());
        QVERIFY(t.zanyat());
        // Dropped while busy, like any second call.
        t.podklyuchit("9.9.9.9:9");
        QTRY_VERIFY_WITH_TIMEOUT(!t.zanyat(), DOLGO);
        QVERIFY(t.podklyuchen());
        QCOMPARE(zhurnal(adb), kak_tekst(obnovlenie("1.2.3.4:5")));
    }

    void oshibka_ochishchaetsya_pri_starte()
    {
        PodstavnoyAdb adb;
        adb.pravilo(json{{"argumenty", {"devices"}}, {"zaderzhka", 0.3}, {"oshibki", "boom\n"}, {"kod", 1}});
        Telefon t;
        t.setOshibka("прошлая");
        // The old message must be gone as soon as the operation starts; the new one comes with its
        // result, trimmed of the line end. The delay keeps the two moments apart.
        t.obnovit();
        QCOMPARE(t.oshibka(), QString());
        QTRY_COMPARE_WITH_TIMEOUT(t.oshibka(), QString("boom"), DOLGO);
    }

    // Megabytes from adb reach the window cut short, never whole.
    void ogromnyy_vyvod()
    {
        PodstavnoyAdb adb;
        // 8 MiB on standard error, all of it in the failure message. The length is checked in
        // bytes of UTF-8: the limit and the 3 bytes of the ellipsis.
        adb.pravilo(json{{"argumenty", {"devices"}}, {"oshibki_razmer", 8 << 20}, {"kod", 1}});
        Telefon t;
        t.obnovit();
        QTRY_VERIFY_WITH_TIMEOUT(!t.zanyat(), DOLGO);
        QCOMPARE(t.oshibka().toUtf8().size(), qsizetype(PREDEL_TEKSTA + 3));
        QVERIFY(t.oshibka().startsWith("0123456789abcdef0123"));

        std::string mnogo;
        for (int i = 0; i < 200000; ++i)
            mnogo += "x\t_adb-tls-connect._tcp\t10.0.0." + std::to_string(i % 250) + ":5555\n";
        adb.sbrosit();
        adb.pravilo(json{{"argumenty", {"devices"}}, {"vyvod", zagolovok + "U device\n"}});
        adb.pravilo(json{{"argumenty", {"mdns", "services"}}, {"vyvod", mnogo}});
        // The model is printed as "M" and 8 MiB more, so the name is cut by the same rule as the
        // messages. The first letter shows that the start of the text was kept.
        adb.pravilo(json{{"argumenty", {"-s", "U", "shell", "getprop", "ro.product.model"}},
                         {"vyvod", "M"}, {"vyvod_razmer", 8 << 20}});
        adb.pravilo({"-s", "U", "**"}, O());
        t.obnovit();
        QTRY_VERIFY_WITH_TIMEOUT(!t.zanyat(), DOLGO);
        QCOMPARE(t.oshibka(), QString());
        QCOMPARE(adresa(t).size(), qsizetype(PREDEL_NAYDENNYH));
        QCOMPARE(adresa(t).first(), QString("10.0.0.0:5555"));
        QCOMPARE(t.imya().toUtf8().size(), qsizetype(PREDEL_TEKSTA + 3));
        QVERIFY(t.imya().startsWith("M0123456789abcdef"));
    }

    // ---- the live watch and reconnection ----

    void setevaya_seriya_data()
    {
        // A network serial is either an address with a port or the name of a connection service,
        // with or without the final dot. Pairing services and emulators have serials that look
        // similar and are not network phones.
        QTest::addColumn<QString>("seriya");
        QTest::addColumn<bool>("setevaya");
        QTest::newRow("address and port") << "192.168.1.37:5555" << true;
        QTest::newRow("usb serial") << "R58M123" << false;
        QTest::newRow("found by adb on the network") << "adb-R58M123-Xy1z._adb-tls-connect._tcp" << true;
        QTest::newRow("same, with the final dot") << "adb-R58M123-Xy1z._adb-tls-connect._tcp." << true;
        QTest::newRow("pairing service is no connection") << "adb-R58M123-Xy1z._adb-tls-pairing._tcp" << false;
        QTest::newRow("emulator") << "emulator-5554" << false;
        QTest::newRow("empty") << "" << false;
    }
    void setevaya_seriya()
    {
        QFETCH(QString, seriya);
        QFETCH(bool, setevaya);
        QCOMPARE(vorelan::setevaya_seriya(seriya.toStdString()), setevaya);
        // Label and disconnection follow the same rule.
        const auto spisok = vorelan::spisok_ustroystv("h\n" + seriya.toStdString() + " device\n");
        // An empty serial leaves a line of one word, which the parser drops. The list is then
        // empty and at(0) would throw, so that row skips the label.
        if (!seriya.isEmpty())
            QCOMPARE(QString::fromStdString(metka_sposoba(spisok.at(0))),
                     setevaya ? "Wi-Fi · " + seriya : QString("USB"));
        // Disconnecting is tried for each serial as well: a network phone gets one command, any
        // other none. If the label and this step used different rules, a phone shown as Wi-Fi
        // could not be disconnected.
        PodstavnoyAdb adb;
        adb.pravilo({"disconnect", "*"}, O("disconnected\n"));
        QVERIFY(vorelan::otklyuchit_po_serii(seriya.toStdString()).uspekh());
        QCOMPARE(zhurnal(adb), setevaya ? kak_tekst({{"disconnect", seriya.toStdString()}}) : QStringList{});
    }

    void soobshcheniya_slezheniya_data()
    {
        // The watch sends each list as four hex digits for its length and then that many bytes.
        // "dlina" is the number of bytes in complete messages; what follows them is the start of
        // the next one and must be kept until more arrives.
        QTest::addColumn<QByteArray>("potok");
        QTest::addColumn<bool>("tselyy");       // in adb's form
        QTest::addColumn<QStringList>("spiski");
        QTest::addColumn<int>("dlina");
        QTest::newRow("nothing yet") << QByteArray() << true << QStringList{} << 0;
        QTest::newRow("part of a length") << QByteArray("000") << true << QStringList{} << 0;
        QTest::newRow("empty list") << QByteArray("0000") << true << QStringList{""} << 4;
        // 000c is 12, the length of "R58M\tdevice\n"; with the 4 digits in front of it that makes
        // 16 bytes used.
        QTest::newRow("one device") << QByteArray("000cR58M\tdevice\n") << true << QStringList{"R58M\tdevice\n"}
                                    << 16;
        // 16 bytes for the first message and 4 for the empty list make 20. The remaining "001" is
        // not yet a whole length, so it is left for later.
        QTest::newRow("two, and the start of a third")
            << QByteArray("000cR58M\tdevice\n0000001") << true << QStringList{"R58M\tdevice\n", ""} << 20;
        // 12 bytes are announced and 4 have come. Nothing is used, not even the length, so the
        // message can be read again from its start when the rest is there.
        QTest::newRow("body not complete") << QByteArray("000cR58M") << true << QStringList{} << 0;
        QTest::newRow("capital hex") << QByteArray("000BB:5\toffline") << true << QStringList{"B:5\toffline"}
                                     << 15;
        QTest::newRow("not adb's stream") << QByteArray("List of devices attached\n") << false << QStringList{}
                                          << 0;
        // A length is judged only when all four of its digits have come. "zz" can't become a valid
        // one, but for now the stream counts as unfinished, and the message before it is
        // delivered.
        QTest::newRow("broken after a message") << QByteArray("0000zz") << true << QStringList{""} << 4;
        // Now the four digits are complete and are not a number. The whole stream is refused, the
        // empty list in front of it included.
        QTest::newRow("broken length") << QByteArray("0000zzzz") << false << QStringList{} << 0;
    }
    void soobshcheniya_slezheniya()
    {
        QFETCH(QByteArray, potok);
        QFETCH(bool, tselyy);
        QFETCH(QStringList, spiski);
        QFETCH(int, dlina);
        const auto r = vorelan::soobshcheniya_slezheniya(potok.toStdString());
        QCOMPARE(r.has_value(), tselyy);
        if (!r)
            return;
        QStringList polucheno;
        for (const auto &s : r->spiski)
            polucheno << QString::fromStdString(s);
        QCOMPARE(polucheno, spiski);
        QCOMPARE(int(r->dlina), dlina);
    }

    void nuzhno_perechitat_data()
    {
        // Decides from a list sent by the watch whether the phone has to be read again. That is
        // needed when the chosen phone is no longer usable, or when none is chosen and one has
        // become usable.
        QTest::addColumn<QString>("vybrannaya");
        QTest::addColumn<QByteArray>("spisok");
        QTest::addColumn<bool>("nuzhno");
        QTest::newRow("chosen still there") << "B:5" << QByteArray("U\tdevice\nB:5\tdevice\n") << false;
        QTest::newRow("chosen gone") << "B:5" << QByteArray("U\tdevice\n") << true;
        QTest::newRow("chosen offline") << "B:5" << QByteArray("B:5\toffline\n") << true;
        // A new network phone would win if the choice were made afresh, but the chosen cable phone
        // still works. The card must not jump to another phone in the middle of the user's work.
        QTest::newRow("another appears beside the chosen") << "U" << QByteArray("U\tdevice\nB:5\tdevice\n")
                                                            << false;
        QTest::newRow("none chosen, none usable") << "" << QByteArray("U\tunauthorized\n") << false;
        QTest::newRow("none chosen, empty") << "" << QByteArray() << false;
        QTest::newRow("none chosen, one appears") << "" << QByteArray("U\tdevice\n") << true;
    }
    void nuzhno_perechitat()
    {
        QFETCH(QString, vybrannaya);
        QFETCH(QByteArray, spisok);
        QFETCH(bool, nuzhno);
        // Lists from the watch have no header line. spisok_ustroystv would skip their first phone,
        // so the function that reads from the first line is used.
        QCOMPARE(vorelan::nuzhno_perechitat(vybrannaya.toStdString(), ustroystva_bez_zagolovka(spisok.toStdString())),
                 nuzhno);
    }

    // With adb refusing every time, attempts go on with growing pauses until
    // the pauses make ten minutes, then stop.
    void perepodklyuchenie_sdaetsya()
    {
        PodstavnoyAdb adb;
        adb.pravilo({"connect", "10.0.0.7:5555"}, O("failed to connect to '10.0.0.7:5555': No route to host\n"));
        // With true each pause is recorded and ends at once, so ten minutes of attempts pass
        // without waiting. perepodklyuchat runs on the test's own thread and returns when it gives
        // up.
        TestovoeOzhidanie chasy(true);
        int udalos = 0;
        perepodklyuchat("10.0.0.7:5555", chasy, [&] { ++udalos; });
        std::vector<int> ozhidaetsya{1, 2, 4, 8, 16};
        ozhidaetsya.resize(24, 30); // 31 s, then 19 times 30 s: 601 s
        QCOMPARE(chasy.pauzy(), ozhidaetsya);
        // One attempt follows each pause. The first five pauses make 31 s; with 18 of 30 s the sum
        // is 571 and below ten minutes, and the 19th brings it to 601 and ends the series at 24.
        QCOMPARE(skolko(adb, {"connect", "10.0.0.7:5555"}), 24);
        QCOMPARE(udalos, 0);
    }

    // The chosen network phone leaves: the card follows without a click and
    // takes the cable phone; adb accepting the old address again brings the
    // network phone back, the preferred one.
    void ushedshiy_zamechen_i_vzyat_ostavshiysya()
    {
        PodstavnoyAdb adb;
        zhivoy_spisok(adb, "U\tdevice\nB:5\tdevice\n");
        telefon_otvechaet(adb, "U", {"Kabel", "", "13", "level: 40\n"});
        telefon_otvechaet(adb, "B:5", {"Set", "", "14", "level: 60\n"});
        // A successful connect also writes the list, with B:5 in it again. The watch learns of the
        // phone's return from that list, as it would from adb.
        adb.pravilo(json{{"argumenty", {"connect", "B:5"}}, {"vyvod", "connected to B:5\n"},
                         {"ustroystva", "U\tdevice\nB:5\tdevice\n"}});
        Chasy chasy;
        Telefon t;
        QVERIFY(pervoe_chtenie(t, chasy));
        QCOMPARE(t.imya(), QString("Set"));
        // The chosen serial is kept outside the Telefon object and read through a free function,
        // so that other parts can send their commands to the same phone. It has to follow each
        // change of the card.
        QCOMPARE(vybrannaya_seriya(), std::string("B:5"));

        adb.ustroystva("U\tdevice\n");
        QTRY_COMPARE_WITH_TIMEOUT(t.imya(), QString("Kabel"), DOLGO);
        QTRY_VERIFY_WITH_TIMEOUT(!t.zanyat(), DOLGO);
        QVERIFY(t.podklyuchen());
        QCOMPARE(t.sposob(), QString("USB"));
        QCOMPARE(t.oshibka(), QString());
        QCOMPARE(vybrannaya_seriya(), std::string("U"));
        // The cable phone fills the card, but the lost network phone is still sought. One clock
        // was made, so there is one reconnection, waiting in its first pause.
        QVERIFY(t.perepodklyuchenie());
        QCOMPARE(chasy.sozdany.size(), size_t(1));

        // Waits for the first pause to begin and lets it end. Until this line no connect can run,
        // so the checks of the cable phone above can't be overtaken by the return of the other.
        QVERIFY(chasy.sozdany[0]->otpustit(1));
        QTRY_COMPARE_WITH_TIMEOUT(t.imya(), QString("Set"), DOLGO);
        QTRY_VERIFY_WITH_TIMEOUT(!t.perepodklyuchenie(), DOLGO);
        QTRY_VERIFY_WITH_TIMEOUT(!t.zanyat(), DOLGO);
        QCOMPARE(vybrannaya_seriya(), std::string("B:5"));
        QVERIFY(chasy.sozdany[0]->ostanovleno());
        QCOMPARE(skolko(adb, {"connect", "B:5"}), 1);
    }

    // adb refuses three times, then connects: pauses of 1, 2, 4 and 8 s of
    // the test's clock, and the phone is shown again.
    void perepodklyuchenie_s_pauzami()
    {
        const std::string s = "10.0.0.7:5555";
        PodstavnoyAdb adb;
        zhivoy_spisok(adb, s + "\tdevice\n");
        telefon_otvechaet(adb, s, {"P", "", "14", "level: 60\n"});
        // The first three attempts use up this rule, and the fourth falls to the next one, which
        // accepts and lists the phone again.
        adb.pravilo(json{{"argumenty", {"connect", s}}, {"vyvod", "failed to connect to '" + s + "'\n"}, {"raz", 3}});
        adb.pravilo(json{{"argumenty", {"connect", s}}, {"vyvod", "connected to " + s + "\n"},
                         {"ustroystva", s + "\tdevice\n"}});
        Chasy chasy;
        Telefon t;
        QVERIFY(pervoe_chtenie(t, chasy));
        QVERIFY(t.podklyuchen());

        adb.ustroystva("");
        QTRY_VERIFY_WITH_TIMEOUT(!t.podklyuchen(), DOLGO);
        QVERIFY(t.perepodklyuchenie());
        QTRY_VERIFY_WITH_TIMEOUT(!t.zanyat(), DOLGO);
        // With no phone left the chosen serial is empty too, so that no command goes to an address
        // that has gone.
        QCOMPARE(vybrannaya_seriya(), std::string());
        QCOMPARE(chasy.sozdany.size(), size_t(1));
        auto &ch = *chasy.sozdany[0];
        // Lets the pauses end one at a time and waits for the attempt after each before the next.
        // The fourth attempt connects; its effect is awaited below through the card instead of the
        // count.
        for (size_t n = 1; n <= 4; ++n) {
            QVERIFY(ch.otpustit(n));
            if (n < 4)
                QTRY_COMPARE_WITH_TIMEOUT(skolko(adb, {"connect", s}), int(n), DOLGO);
        }
        QTRY_VERIFY_WITH_TIMEOUT(t.podklyuchen(), DOLGO);
        QTRY_VERIFY_WITH_TIMEOUT(!t.perepodklyuchenie(), DOLGO);
        QTRY_VERIFY_WITH_TIMEOUT(!t.zanyat(), DOLGO);
        QCOMPARE(t.sposob(), QString::fromStdString("Wi-Fi · " + s));
        QCOMPARE(skolko(adb, {"connect", s}), 4);
        // A fifth pause may have begun before the stop; it never ended.
        const auto pauzy = ch.pauzy();
        QCOMPARE(std::vector<int>(pauzy.begin(), pauzy.begin() + 4), (std::vector<int>{1, 2, 4, 8}));
        QVERIFY(pauzy.size() <= 5);
        QVERIFY(ch.ostanovleno());
    }

    // "Отключить" or another connection ends a reconnection; a phone the
    // user disconnected is never sought.
    void perepodklyuchenie_ostanovleno()
    {
        // Two ways to end a reconnection by hand: 0 disconnects, 1 connects to another address.
        // The second one is refused by adb, and the old reconnection is over all the same.
        for (int deystvie = 0; deystvie < 2; ++deystvie) {
            PodstavnoyAdb adb;
            zhivoy_spisok(adb, "B:5\tdevice\n");
            telefon_otvechaet(adb, "B:5", {"Set", "", "14", "level: 60\n"});
            adb.pravilo({"connect", "C:5"}, O("failed to connect to 'C:5'\n"));
            Chasy chasy;
            Telefon t;
            QVERIFY(pervoe_chtenie(t, chasy));
            adb.ustroystva("");
            QTRY_VERIFY_WITH_TIMEOUT(t.perepodklyuchenie(), DOLGO);
            QTRY_VERIFY_WITH_TIMEOUT(!t.zanyat(), DOLGO);
            if (deystvie == 0)
                t.otklyuchit();
            else
                t.podklyuchit("C:5");
            // Checked without a wait: both calls must end the reconnection before they return.
            // Otherwise the lost phone could come back after the user had decided otherwise.
            QVERIFY(!t.perepodklyuchenie());
            QVERIFY(chasy.sozdany[0]->ostanovleno());
            QTRY_VERIFY_WITH_TIMEOUT(!t.zanyat(), DOLGO);
            QCOMPARE(skolko(adb, {"connect", "B:5"}), 0);
        }

        // The second part: the phone is disconnected while it is connected. The disconnect rule
        // empties the list, so the watch reports B:5 gone just as it does when a phone leaves by
        // itself, and the two must be told apart.
        PodstavnoyAdb adb;
        zhivoy_spisok(adb, "B:5\tdevice\n");
        telefon_otvechaet(adb, "B:5", {"Set", "", "14", "level: 60\n"});
        telefon_otvechaet(adb, "U", {"Kabel", "", "13", "level: 40\n"});
        adb.pravilo(json{{"argumenty", {"disconnect", "B:5"}}, {"vyvod", "disconnected B:5\n"},
                         {"ustroystva", ""}});
        Chasy chasy;
        Telefon t;
        QVERIFY(pervoe_chtenie(t, chasy));
        t.otklyuchit();
        QTRY_VERIFY_WITH_TIMEOUT(!t.zanyat(), DOLGO);
        QVERIFY(!t.podklyuchen());
        // A cable phone arriving later is read after the list without B:5.
        adb.ustroystva("U\tdevice\n");
        QTRY_COMPARE_WITH_TIMEOUT(t.imya(), QString("Kabel"), DOLGO);
        QVERIFY(!t.perepodklyuchenie());
        // A reconnection would have asked the factory for a clock. None was made, so none was
        // begun, not even for a moment between the checks.
        QCOMPARE(chasy.sozdany.size(), size_t(0));
    }

    // A track-devices child that ends is started again, and the watch ends
    // its child with the object.
    void slezhenie_perezapuskaetsya()
    {
        PodstavnoyAdb adb;
        // The first watch sends one empty list and ends. This rule must stand before those of
        // zhivoy_spisok, whose endless track-devices would answer first otherwise.
        adb.pravilo(json{{"argumenty", {"track-devices"}}, {"vyvod", "0000"}, {"raz", 1}});
        zhivoy_spisok(adb, "");
        telefon_otvechaet(adb, "U", {"Kabel", "", "13", "level: 40\n"});
        {
            // The inner block ends the object's life before the last two checks, which look at
            // what it leaves behind.
            Telefon t;
            t.obnovit();
            QTRY_VERIFY_WITH_TIMEOUT(!t.zanyat(), DOLGO);
            QVERIFY(!t.podklyuchen());
            // The second watch is the one that sees the phone arrive.
            QTRY_VERIFY_WITH_TIMEOUT(slezheniy(adb) == 2, DOLGO);
            adb.ustroystva("U\tdevice\n");
            QTRY_VERIFY_WITH_TIMEOUT(t.podklyuchen(), DOLGO);
            QCOMPARE(t.imya(), QString("Kabel"));
        }
        // Still 2: the end of the second child, stopped together with the object, was not taken
        // for a fault that calls for a third.
        QCOMPARE(slezheniy(adb), 2);
        QCOMPARE(deti(), std::vector<std::string>{});
    }

    // Two phones listed: every Files command goes to the one Telefon chose,
    // while adb without a serial would refuse.
    void faily_k_vybrannomu()
    {
        PodstavnoyAdb adb;
        zhivoy_spisok(adb, "U\tdevice\nB:5\tdevice\n");
        telefon_otvechaet(adb, "B:5", {"Set", "", "14", "level: 60\n"});
        // The exact rule for the folder's listing goes before the general "shell" rule below,
        // which would answer with an empty list. Its two lines give the rows chosen later: 0 is
        // the folder, 1 the file.
        adb.pravilo(json{{"argumenty", {"shell", "ls -lA '/sdcard'"}},
                         {"seriya", "B:5"},
                         {"vyvod", "drwxrwx--x 2 u0_a1 media_rw 3452 2024-05-01 10:20 novaya\n"
                                   "-rw-rw---- 1 u0_a1 media_rw 0 2024-05-01 10:20 a.txt\n"}});
        for (const char *komanda : {"shell", "push", "pull"}) {
            // Two rules for each kind of command: with the serial B:5 it succeeds; any other call
            // falls to the second and gets adb's refusal. A command that forgot the serial would
            // therefore show up as an error in faily.
            json k_vybrannomu{{"argumenty", {komanda, "**"}}, {"seriya", "B:5"}, {"vyvod", ""}};
            if (std::string(komanda) == "pull")
                k_vybrannomu["peredacha"] = json{{"razmer", 0}}; // writes the file, as adb does
            adb.pravilo(k_vybrannomu);
            adb.pravilo(json{{"argumenty", {komanda, "**"}},
                             {"oshibki", "adb: error: failed to get feature set: more than one device/emulator\n"},
                             {"kod", 1}});
        }
        // The reading comes first, because it sets the chosen serial. Faily is never given this
        // object; it finds the phone through that shared choice.
        Telefon t;
        t.obnovit();
        QTRY_VERIFY_WITH_TIMEOUT(!t.zanyat(), DOLGO);
        QCOMPARE(t.imya(), QString("Set"));

        QTemporaryDir papka;
        const QString fayl = papka.filePath("a.txt");
        QFile f(fayl);
        QVERIFY(f.open(QIODevice::WriteOnly));
        f.close();
        Faily faily;
        // The first action loads the listing, and the selections by row number in the third and
        // fourth depend on it. Each action must be finished before the next one starts, so the
        // loop below waits after each.
        const std::vector<std::function<void()>> deystviya{
            [&] { faily.obnovit(); },
            [&] { faily.sozdat_papku("novaya"); },
            [&] {
                faily.vybrat(0, Qt::NoModifier); // novaya
                faily.udalit_vybrannoe();
            },
            [&] {
                faily.vybrat(1, Qt::NoModifier); // a.txt
                faily.skachat_vybrannoe(QUrl::fromLocalFile(papka.filePath("zagruzki")));
            },
            [&] { faily.otpravit_fayly({QUrl::fromLocalFile(fayl)}); }};
        for (const auto &d : deystviya) {
            d();
            QTRY_VERIFY_WITH_TIMEOUT(!faily.zanyat(), DOLGO);
            QCOMPARE(faily.oshibka(), QString());
        }
        int komand = 0;
        for (const auto &v : adb.vyzovy()) {
            const std::string &k = v.argumenty.at(0);
            if (k != "shell" && k != "push" && k != "pull")
                continue;
            ++komand;
            // vyzovy() keeps the serial apart from the arguments. A call without one is compared
            // as "(none)", which makes a failure readable and spares an access to an empty value.
            QCOMPARE(v.seriya.value_or("(none)"), std::string("B:5"));
        }
        // listing; mkdir, listing; rm, listing; pull; push, scan, listing
        QCOMPARE(komand, 9);
    }

    // A command that hangs ends the operation after the time limit.
    void zavisshaya_komanda()
    {
        PodstavnoyAdb adb;
        adb.pravilo(json{{"argumenty", {"devices"}}, {"vechno", true}});
        Telefon t;
        t.obnovit();
        // The limit for one command is 20 s, as the message says. The wait is longer than DOLGO,
        // so a loaded machine has room to stop the command and report it.
        QTRY_VERIFY_WITH_TIMEOUT(!t.zanyat(), 120000);
        QCOMPARE(t.oshibka(), QString("adb не ответил за 20 с"));
    }

    void net_adb()
    {
        const QByteArray stary = qgetenv("PATH");
        // With a PATH that leads nowhere adb can't be started at all. That is another failure than
        // a command that ran and failed, and the message names the system's reason and its number.
        qputenv("PATH", QByteArray("/nonexistent"));
        {
            // Gone before PATH leads to an adb again, watch included.
            Telefon t;
            t.obnovit();
            QTRY_VERIFY_WITH_TIMEOUT(!t.zanyat(), DOLGO);
            QCOMPARE(t.oshibka(), QString("adb не запустился: Нет такого файла или папки (2)"));
            QVERIFY(!t.podklyuchen());
        }
        qputenv("PATH", stary);
    }
};

// These tests open no window, so an application object without a GUI is enough. It still provides
// the event loop that the signals, the waits and the results of the background work need, and the
// test runs on a machine without a display.
QTEST_GUILESS_MAIN(TstTelefon)
#include "tst_telefon.moc"
