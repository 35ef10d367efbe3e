// Pairing: identity files, registry, the session's rules, the TLS server with
// a stand-in phone, the announcement and the Svyaz object.

#include "lichnost.h"
#include "podstavnoy_telefon.h"
#include "reestr.h"
#include "seans.h"
#include "server.h"
#include "svyaz.h"

#include <openssl/evp.h>
#include <openssl/x509.h>
#include <openssl/x509v3.h>

#include <QCryptographicHash>
#include <QDir>
#include <QProcess>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>

#include <nlohmann/json.hpp>

#include <arpa/inet.h>
#include <fcntl.h>
#include <csignal>
#include <fstream>
#include <netinet/in.h>
#include <poll.h>
#include <sys/resource.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/time.h>
#include <atomic>
#include <thread>
#include <unistd.h>

using namespace vorelan;
using namespace std::chrono_literals;
using vorelan::test::PodstavnoyTelefon;
using vorelan::test::tcp_k_serveru;

namespace {

std::string prochitat(const std::string &put)
{
    std::ifstream f(put, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(f), {});
}

void zapisat(const std::string &put, const std::string &dannye)
{
    std::ofstream(put, std::ios::binary) << dannye;
}

// The code both sides show, computed here apart from the code under test:
// the first 8 hex digits, upper case, of SHA-256 of "smaller:larger".
std::string ozhidaemyy_kod(const std::string &a, const std::string &b)
{
    const std::string tekst = std::min(a, b) + ":" + std::max(a, b);
    return QCryptographicHash::hash(QByteArray::fromStdString(tekst), QCryptographicHash::Sha256)
        .toHex().left(8).toUpper().toStdString();
}

// True when the peer has closed the connection (or reset it).
bool zakryto(int fd, std::chrono::milliseconds srok = 30s)
{
    pollfd p{fd, POLLIN, 0};
    char c[4096];
    const auto konec = std::chrono::steady_clock::now() + srok;
    do {
        if (::poll(&p, 1, srok.count() == 0 ? 0 : 100) <= 0)
            continue;
        const ssize_t n = ::recv(fd, c, sizeof c, MSG_DONTWAIT);
        if (n == 0 || (n < 0 && errno != EAGAIN && errno != EINTR))
            return true;
    } while (std::chrono::steady_clock::now() < konec);
    return false;
}

// The server thread with its channels; stopped and joined on destruction.
struct Server {
    std::shared_ptr<Kanal<Izveshchenie>> izveshcheniya = std::make_shared<Kanal<Izveshchenie>>();
    std::shared_ptr<Kanal<bool>> resheniya = std::make_shared<Kanal<bool>>();
    std::shared_ptr<Ostanovka> ostanovka = std::make_shared<Ostanovka>();
    const LichnostKompyutera lichnost;
    // Declared last: the thread starts once the members it uses exist.
    std::thread potok;

    Server(LichnostKompyutera l, NastroykiServera n = {})
        : lichnost(std::move(l)), potok(potok_servera, lichnost, izveshcheniya, resheniya, n, ostanovka) {}
    ~Server()
    {
        ostanovka->ostanovit();
        resheniya->zakryt();
        potok.join();
    }
    Izveshchenie sleduyushchee(std::chrono::milliseconds srok = 10s)
    {
        auto i = izveshcheniya->poluchit_do(srok);
        return i ? *i : Izveshchenie{Izveshchenie::Vid::Sostoyanie, "<ничего>", {}, {}, {}};
    }
    // True when nothing arrives within the time.
    bool tiho(std::chrono::milliseconds srok = 300ms) { return !izveshcheniya->poluchit_do(srok); }
};

Izveshchenie sostoyanie(std::string t) { return {Izveshchenie::Vid::Sostoyanie, std::move(t), {}, {}, {}}; }
Izveshchenie oshibka_(std::string t) { return {Izveshchenie::Vid::Oshibka, std::move(t), {}, {}, {}}; }
Izveshchenie vopros(std::string imya, std::string kod) { return {Izveshchenie::Vid::Vopros, std::move(imya), std::move(kod), {}, {}}; }
Izveshchenie sopryazheno(std::string imya) { return {Izveshchenie::Vid::Sopryazheno, std::move(imya), {}, {}, {}}; }
Izveshchenie spisok(std::vector<std::string> imena) { return {Izveshchenie::Vid::Spisok, {}, {}, std::move(imena), {}}; }

const char *opisat(const Izveshchenie &i)
{
    static thread_local std::string s;
    s = std::to_string(static_cast<int>(i.vid)) + " " + i.tekst + " " + i.kod;
    for (auto &x : i.imena)
        s += " [" + x + "]";
    return s.c_str();
}

// The rows behind a list are compared only when the expected notice has them.
#define SRAVNIT_IZV(deystvitelnoe, ozhidaemoe)                                                       \
    do {                                                                                             \
        Izveshchenie d_ = (deystvitelnoe);                                                           \
        const Izveshchenie o_ = (ozhidaemoe);                                                        \
        if (o_.zapisi.empty())                                                                       \
            d_.zapisi.clear();                                                                       \
        if (!(d_ == o_)) {                                                                           \
            std::string t_ = std::string("got: ") + opisat(d_) + "\nexpected: " + opisat(o_);        \
            QFAIL(t_.c_str());                                                                       \
        }                                                                                            \
    } while (0)

// Where every session test starts: this home's identity, and a server on it
// that has said it waits and which phones are paired (the names are kept in
// `spisok`). Null when any of that fails.
std::unique_ptr<Server> zhdushchiy_server(NastroykiServera n = {}, std::vector<std::string> *spisok = nullptr)
{
    auto l = zagruzit_lichnost();
    if (!l)
        return nullptr;
    auto server = std::make_unique<Server>(std::move(*l), n);
    const Izveshchenie pervoe = server->sleduyushchee();
    const Izveshchenie vtoroe = server->sleduyushchee();
    if (!(pervoe == sostoyanie("Ждём телефон")) || vtoroe.vid != Izveshchenie::Vid::Spisok)
        return nullptr;
    if (spisok)
        *spisok = vtoroe.imena;
    return server;
}

// A phone connected through TLS that has read the desktop's identification.
bool voshyol(PodstavnoyTelefon &t)
{
    return t.podklyuchitsya() && t.stroka();
}

} // namespace

class TstSopryazhenie : public QObject {
    Q_OBJECT

    QTemporaryDir dom_;
    std::string papka_;

private Q_SLOTS:
    void initTestCase()
    {
        std::signal(SIGPIPE, SIG_IGN);
        std::signal(SIGXFSZ, SIG_IGN);
    }

    // Every test starts with an empty home.
    void init()
    {
        dom_.~QTemporaryDir();
        new (&dom_) QTemporaryDir();
        QVERIFY(dom_.isValid());
        qputenv("HOME", dom_.path().toUtf8());
        papka_ = dom_.path().toStdString() + "/.config/vorelan";
    }

    // ---- identity ----

    void kod_sverki_v_obe_storony()
    {
        const std::string a(64, 'a'), b(64, 'b');
        QCOMPARE(kod_sverki(a, b), std::string("6173CF9D"));
        QCOMPARE(kod_sverki(b, a), std::string("6173CF9D"));
    }

    void hex_i_otpechatok()
    {
        QCOMPARE(v_hex(std::string("\x00\x0f\xa0\xff", 4)), std::string("000fa0ff"));
        QCOMPARE(otpechatok_der(""),
                 std::string("e3b0c44298fc1c149afbf4c8996fb92427ae41e4649b934ca495991b7852b855"));
    }

    void razbor_pem_data()
    {
        QTest::addColumn<QByteArray>("tekst");
        QTest::addColumn<bool>("razobran");
        QTest::addColumn<QByteArray>("bayty");
        QTest::newRow("obychnyy") << QByteArray("-----BEGIN X-----\nTWFu\n-----END X-----\n") << true << QByteArray("Man");
        QTest::newRow("crlf i probely") << QByteArray("-----BEGIN X-----\r\nTW Fu\tTQ==\r\n-----END X-----") << true << QByteArray("ManM");
        QTest::newRow("dva bloka") << QByteArray("-----A\nTWFu\n-----B\n-----C\nTWFu\n") << true << QByteArray("ManMan");
        QTest::newRow("tolko markery") << QByteArray("-----BEGIN PRIVATE KEY-----\n-----END PRIVATE KEY-----\n") << true << QByteArray();
        QTest::newRow("zvezdochka") << QByteArray("-----BEGIN X-----\nTW*u\n-----END X-----\n") << false << QByteArray();
        QTest::newRow("bez proverki dopolneniya") << QByteArray("TWE") << true << QByteArray("Ma");
    }
    void razbor_pem()
    {
        QFETCH(QByteArray, tekst);
        QFETCH(bool, razobran);
        QFETCH(QByteArray, bayty);
        const auto r = razobrat_pem(tekst.toStdString());
        QCOMPARE(r.has_value(), razobran);
        if (r)
            QCOMPARE(QByteArray::fromStdString(*r), bayty);
    }

    void pem_zapis_po_64()
    {
        const std::string der(100, '\x01');
        const std::string pem = v_pem("CERTIFICATE", der);
        QVERIFY(pem.starts_with("-----BEGIN CERTIFICATE-----\n"));
        QVERIFY(pem.ends_with("\n-----END CERTIFICATE-----\n"));
        const auto pervaya = pem.find('\n') + 1;
        QCOMPARE(pem.find('\n', pervaya) - pervaya, size_t{64});
        QCOMPARE(razobrat_pem(pem).value(), der);
    }

    void pervyy_i_vtoroy_zapusk()
    {
        const mode_t staraya = ::umask(0); // the key must stay private even so
        auto l = zagruzit_lichnost();
        ::umask(staraya);
        QVERIFY2(l, l ? "" : l.oshibka().c_str());
        const std::string ustroystvo = prochitat(papka_ + "/ustroystvo");
        QCOMPARE(ustroystvo.size(), size_t{32});
        QVERIFY(ustroystvo.find_first_not_of("0123456789abcdef") == std::string::npos);
        QCOMPARE(l->ustroystvo, ustroystvo);
        QCOMPARE(l->otpechatok, otpechatok_der(l->sertifikat));
        QVERIFY(!l->imya.empty());

        struct stat st{};
        // New folders are private whatever the umask.
        QCOMPARE(::stat(papka_.c_str(), &st), 0);
        QCOMPARE(st.st_mode & 0777, mode_t{0700});
        QCOMPARE(::stat((dom_.path().toStdString() + "/.config").c_str(), &st), 0);
        QCOMPARE(st.st_mode & 0777, mode_t{0700});
        QCOMPARE(::stat((papka_ + "/klyuch.pem").c_str(), &st), 0);
        QCOMPARE(st.st_mode & 0777, mode_t{0600});
        QCOMPARE(::stat((papka_ + "/sertifikat.pem").c_str(), &st), 0);
        QCOMPARE(st.st_mode & 0777, mode_t{0666});
        QVERIFY(prochitat(papka_ + "/klyuch.pem").starts_with("-----BEGIN PRIVATE KEY-----\n"));
        // Nothing but the three files: no temporary left behind.
        QCOMPARE(QDir(QString::fromStdString(papka_)).entryList(QDir::Files | QDir::Hidden).size(), 3);

        auto snova = zagruzit_lichnost();
        QVERIFY(snova);
        QCOMPARE(snova->ustroystvo, l->ustroystvo);
        QCOMPARE(snova->otpechatok, l->otpechatok);
        QCOMPARE(snova->klyuch, l->klyuch);
    }

    void klyuch_138_baytov_i_sertifikat()
    {
        auto l = zagruzit_lichnost();
        QVERIFY(l);
        const std::string &k = l->klyuch;
        QCOMPARE(k.size(), size_t{138});
        const auto b = [&](size_t i, std::string_view ozhid) { return k.substr(i, ozhid.size()) == ozhid; };
        QVERIFY(b(0, "\x30\x81\x87\x02\x01\x00"));
        QVERIFY(b(6, std::string_view("\x30\x13\x06\x07\x2a\x86\x48\xce\x3d\x02\x01\x06\x08\x2a\x86\x48\xce\x3d\x03\x01\x07", 21)));
        QVERIFY(b(27, "\x04\x6d\x30\x6b\x02\x01\x01\x04\x20"));
        QVERIFY(b(68, std::string_view("\xa1\x44\x03\x42\x00\x04", 6)));

        // The document is a key OpenSSL reads, and the certificate's key.
        const auto *p = reinterpret_cast<const unsigned char *>(k.data());
        std::unique_ptr<EVP_PKEY, void (*)(EVP_PKEY *)> klyuch(
            d2i_AutoPrivateKey(nullptr, &p, static_cast<long>(k.size())), EVP_PKEY_free);
        QVERIFY(klyuch);
        const auto *ps = reinterpret_cast<const unsigned char *>(l->sertifikat.data());
        std::unique_ptr<X509, void (*)(X509 *)> x(
            d2i_X509(nullptr, &ps, static_cast<long>(l->sertifikat.size())), X509_free);
        QVERIFY(x);
        QCOMPARE(X509_check_private_key(x.get(), klyuch.get()), 1);
        QCOMPARE(X509_verify(x.get(), klyuch.get()), 1);
        QCOMPARE(X509_get_version(x.get()), long{X509_VERSION_3});
        QCOMPARE(X509_get_signature_nid(x.get()), NID_ecdsa_with_SHA256);
        QCOMPARE(X509_check_host(x.get(), "vorelan", 0, 0, nullptr), 1);
        QCOMPARE(X509_check_ca(x.get()), 0);
        tm nachalo{}, konec{};
        QVERIFY(ASN1_TIME_to_tm(X509_get0_notBefore(x.get()), &nachalo));
        QVERIFY(ASN1_TIME_to_tm(X509_get0_notAfter(x.get()), &konec));
        QCOMPARE(nachalo.tm_year + 1900, 1975);
        QCOMPARE(nachalo.tm_yday + nachalo.tm_hour + nachalo.tm_min + nachalo.tm_sec, 0);
        QCOMPARE(konec.tm_year + 1900, 4096);
        QCOMPARE(konec.tm_yday + konec.tm_hour + konec.tm_min + konec.tm_sec, 0);
    }

    void ustroystvo_kak_v_fayle_i_novyy_klyuch()
    {
        QVERIFY(zagruzit_lichnost());
        const auto staryy = zagruzit_lichnost()->otpechatok;
        zapisat(papka_ + "/ustroystvo", "  abc\n");
        QVERIFY(::unlink((papka_ + "/klyuch.pem").c_str()) == 0);
        // The new certificate replaces the file instead of rewriting it in place.
        const std::string staryy_pem = prochitat(papka_ + "/sertifikat.pem");
        QCOMPARE(::link((papka_ + "/sertifikat.pem").c_str(), (dom_.path().toStdString() + "/ssylka").c_str()), 0);
        auto l = zagruzit_lichnost();
        QVERIFY(l);
        QCOMPARE(l->ustroystvo, std::string("abc"));
        QVERIFY(l->otpechatok != staryy);
        QCOMPARE(otpechatok_der(razobrat_pem(prochitat(papka_ + "/sertifikat.pem")).value()), l->otpechatok);
        QCOMPARE(prochitat(dom_.path().toStdString() + "/ssylka"), staryy_pem);
    }

    void neraz_obrannye_pem()
    {
        QVERIFY(zagruzit_lichnost());
        const std::string klyuch = prochitat(papka_ + "/klyuch.pem");
        zapisat(papka_ + "/klyuch.pem", "-----BEGIN PRIVATE KEY-----\n-----END PRIVATE KEY-----\n");
        auto pustoy = zagruzit_lichnost();
        QVERIFY(pustoy);
        QVERIFY(pustoy->klyuch.empty());
        zapisat(papka_ + "/klyuch.pem", "MII*\n");
        QCOMPARE(zagruzit_lichnost().oshibka(), std::string("ключ не разобран"));
        zapisat(papka_ + "/klyuch.pem", klyuch);
        zapisat(papka_ + "/sertifikat.pem", "-----BEGIN CERTIFICATE-----\nMII*\n-----END CERTIFICATE-----\n");
        QCOMPARE(zagruzit_lichnost().oshibka(), std::string("сертификат не разобран"));
    }

    // A configuration folder that another account owns or may write into is
    // refused before anything is read from it or written into it.
    void chuzhaya_papka_data()
    {
        QTest::addColumn<QString>("chto"); // which folder
        QTest::addColumn<int>("rezhim");
        QTest::addColumn<int>("vladelec"); // -1: ours
        QTest::newRow("vorelan 0777") << "vorelan" << 0777 << -1;
        QTest::newRow("vorelan 0720") << "vorelan" << 0720 << -1;
        QTest::newRow("vorelan 0702") << "vorelan" << 0702 << -1;
        QTest::newRow("vorelan chuzhaya") << "vorelan" << 0700 << 65534;
        QTest::newRow(".config 0777") << ".config" << 0777 << -1;
        QTest::newRow(".config chuzhaya") << ".config" << 0755 << 65534;
    }
    void chuzhaya_papka()
    {
        QFETCH(QString, chto);
        QFETCH(int, rezhim);
        QFETCH(int, vladelec);
        if (vladelec >= 0 && ::geteuid() != 0)
            QSKIP("giving a folder away needs root");
        const std::string config = dom_.path().toStdString() + "/.config";
        QCOMPARE(::mkdir(config.c_str(), 0700), 0);
        QCOMPARE(::mkdir(papka_.c_str(), 0700), 0);
        // Another account's registry, prepared for us.
        zapisat(papka_ + "/sopryazhennye.json", R"([{"ustroystvo":"u","otpechatok":"f"}])");
        const std::string put = chto == "vorelan" ? papka_ : config;
        QCOMPARE(::chmod(put.c_str(), static_cast<mode_t>(rezhim)), 0);
        if (vladelec >= 0)
            QCOMPARE(::chown(put.c_str(), static_cast<uid_t>(vladelec), static_cast<gid_t>(vladelec)), 0);
        const std::string tekst = "папка " + put + " чужая или открыта другим на запись: сопряжение выключено";
        const auto lichnost = zagruzit_lichnost();
        QVERIFY(!lichnost);
        QCOMPARE(lichnost.oshibka(), tekst);
        QCOMPARE(QDir(QString::fromStdString(papka_)).entryList(QDir::Files).size(), 1); // nothing written
        const auto zapisan = zapisat_reestr({});
        QVERIFY(!zapisan);
        QCOMPARE(zapisan.oshibka(), tekst);
        const auto izmenen = izmenit_reestr([](Reestr &) { return true; });
        QVERIFY(!izmenen);
        QCOMPARE(izmenen.oshibka(), tekst);
        Svyaz s;
        s.zapustit();
        QVERIFY(!s.ishchem());
        QCOMPARE(s.oshibka(), QString::fromStdString(tekst));
        QCOMPARE(prochitat(papka_ + "/sopryazhennye.json"), std::string(R"([{"ustroystvo":"u","otpechatok":"f"}])"));
    }

    void papka_ne_sozdaetsya()
    {
        zapisat(dom_.path().toStdString() + "/.config", "file");
        QCOMPARE(zagruzit_lichnost().oshibka(), std::string("Это не папка (20)"));
    }

    // ---- registry ----

    void chtenie_reestra_data()
    {
        QTest::addColumn<QByteArray>("tekst");
        QTest::addColumn<QByteArray>("zapis");
        QTest::newRow("povtor") << QByteArray(R"([{"ustroystvo":"a","otpechatok":"f"},{"imya":"N","otpechatok":"g","ustroystvo":"a"}])")
                                << QByteArray(R"([{"imya":"N","otpechatok":"g","ustroystvo":"a"}])");
        QTest::newRow("bez imeni") << QByteArray(R"( [{"otpechatok":"f","ustroystvo":"u","x":1}] )")
                                   << QByteArray(R"([{"imya":"u","otpechatok":"f","ustroystvo":"u"}])");
        QTest::newRow("imya ne stroka") << QByteArray(R"([{"imya":5,"otpechatok":"f","ustroystvo":"u"}])")
                                        << QByteArray(R"([{"imya":"u","otpechatok":"f","ustroystvo":"u"}])");
        QTest::newRow("pustoe imya") << QByteArray(R"([{"imya":"","otpechatok":"f","ustroystvo":"u"}])")
                                     << QByteArray(R"([{"imya":"","otpechatok":"f","ustroystvo":"u"}])");
        QTest::newRow("plokhie elementy") << QByteArray(R"([1,"s",null,[],{"ustroystvo":"","otpechatok":"f"},{"ustroystvo":"u","otpechatok":""},{"ustroystvo":3,"otpechatok":"f"},{"ustroystvo":"u"},{"imya":"B","otpechatok":"f","ustroystvo":"b"},{"imya":"A","otpechatok":"f","ustroystvo":"a"}])")
                                          << QByteArray(R"([{"imya":"A","otpechatok":"f","ustroystvo":"a"},{"imya":"B","otpechatok":"f","ustroystvo":"b"}])");
        QTest::newRow("obekt") << QByteArray(R"({"ustroystvo":"u","otpechatok":"f"})") << QByteArray("[]");
        QTest::newRow("musor posle") << QByteArray(R"([{"ustroystvo":"u","otpechatok":"f"}] x)") << QByteArray("[]");
        QTest::newRow("ne utf8") << QByteArray("[{\"ustroystvo\":\"u\xff\",\"otpechatok\":\"f\"}]") << QByteArray("[]");
        QTest::newRow("pusto") << QByteArray("") << QByteArray("[]");
    }
    void chtenie_reestra()
    {
        QFETCH(QByteArray, tekst);
        QFETCH(QByteArray, zapis);
        QVERIFY(sozdat_papki(papka_));
        zapisat(papka_ + "/sopryazhennye.json", tekst.toStdString());
        const Reestr r = prochitat_reestr();
        QVERIFY(zapisat_reestr(r));
        QCOMPARE(QByteArray::fromStdString(prochitat(papka_ + "/sopryazhennye.json")), zapis);
    }

    void zapis_reestra_ekraniruet()
    {
        Reestr r;
        r["b"] = {"b", std::string("q\"\\/\b\t\n\f\r\x01\x1f\x7f ж", 15), "f"};
        r["a"] = {"a", "", "g"};
        QVERIFY(zapisat_reestr(r));
        QCOMPARE(prochitat(papka_ + "/sopryazhennye.json"),
                 std::string("[{\"imya\":\"\",\"otpechatok\":\"g\",\"ustroystvo\":\"a\"},"
                             "{\"imya\":\"q\\\"\\\\/\\b\\t\\n\\f\\r\\u0001\\u001f\x7f ж"
                             "\",\"otpechatok\":\"f\",\"ustroystvo\":\"b\"}]"));
        QCOMPARE(prochitat_reestr(), r);
        QCOMPARE(imena_reestra(r).front(), std::string());
    }

    // "Отключить" removes the phone of the row the page showed, even when the
    // file changed after the list was shown.
    void zabyt_pokazannyy_data()
    {
        QTest::addColumn<int>("nomer");
        QTest::addColumn<int>("izmenenie"); // 0 none, 1 a phone added before it, 2 its certificate changed
        QTest::addColumn<QStringList>("ostalis");
        QTest::newRow("pervyy") << 0 << 0 << QStringList{"B"};
        QTest::newRow("otricatelnyy") << -1 << 0 << QStringList{"B"};
        QTest::newRow("za koncom") << 2 << 0 << QStringList{"A", "B"};
        QTest::newRow("dobavlen ranshe") << 0 << 1 << QStringList{"Новый", "B"};
        QTest::newRow("vtoroy, dobavlen ranshe") << 1 << 1 << QStringList{"Новый", "A"};
        QTest::newRow("drugoy sertifikat") << 0 << 2 << QStringList{"A", "B"};
    }
    void zabyt_pokazannyy()
    {
        QFETCH(int, nomer);
        QFETCH(int, izmenenie);
        QFETCH(QStringList, ostalis);
        Reestr r;
        r["a"] = {"a", "A", "f"};
        r["b"] = {"b", "B", "f"};
        QVERIFY(zapisat_reestr(r));
        Svyaz s;
        s.primenit(spisok_reestra(prochitat_reestr()));
        QCOMPARE(s.sopryazhennye(), (QStringList{"A", "B"}));
        if (izmenenie == 1)
            r["0"] = {"0", "Новый", "g"}; // sorts first, shifting every row
        if (izmenenie == 2)
            r["a"].otpechatok = "g";
        QVERIFY(zapisat_reestr(r));
        s.zabyt(nomer);
        QCOMPARE(s.sopryazhennye(), ostalis);
        QStringList v_fayle;
        for (const auto &i : imena_reestra(prochitat_reestr()))
            v_fayle << QString::fromStdString(i);
        QCOMPARE(v_fayle, ostalis);
        QCOMPARE(s.oshibka(), QString());
    }

    // Two writers at once lose nothing: each change is made on the file as
    // the other left it.
    void zapisi_odnovremenno()
    {
        constexpr int N = 40;
        std::atomic<int> neudach{0};
        const auto pisat = [&neudach](char bukva) {
            for (int i = 0; i < N; ++i) {
                const std::string id = bukva + std::to_string(i);
                if (!izmenit_reestr([&](Reestr &r) {
                        r[id] = {id, id, "f"};
                        return true;
                    }))
                    ++neudach;
            }
        };
        QVERIFY(zapisat_reestr({}));
        // A writer in another process (another instance) takes the same lock.
        QProcess p;
        p.start("bash", {"-c", QString(R"(for i in $(seq 0 %1); do flock "$0/sopryazhennye.lock" python3 -c '
import json, sys
put = sys.argv[1] + "/sopryazhennye.json"
r = json.load(open(put))
r.append({"imya": sys.argv[2], "otpechatok": "f", "ustroystvo": sys.argv[2]})
open(put + ".t", "w").write(json.dumps(r))
import os; os.rename(put + ".t", put)' "$0" c$i || exit 1; done)").arg(N - 1),
                         QString::fromStdString(papka_)});
        QVERIFY(p.waitForStarted());
        std::thread a(pisat, 'a'), b(pisat, 'b');
        a.join();
        b.join();
        QVERIFY(p.waitForFinished(120000));
        QCOMPARE(p.exitCode(), 0);
        QCOMPARE(neudach.load(), 0);
        const Reestr r = prochitat_reestr();
        QCOMPARE(r.size(), size_t{3 * N});
        QVERIFY(r.count("a0") && r.count("b" + std::to_string(N - 1)) && r.count("c7"));
    }

    // A write that fails half way (here: the file size limit) leaves the old
    // file whole, and a successful one replaces the file rather than
    // rewriting it in place.
    void zapis_cherez_vremennyy_fayl()
    {
        Reestr r;
        r["a"] = {"a", "A", "f"};
        QVERIFY(zapisat_reestr(r));
        const std::string put = papka_ + "/sopryazhennye.json";
        const std::string staroe = prochitat(put);
        QCOMPARE(::link(put.c_str(), (papka_ + "/ssylka").c_str()), 0);

        Reestr bolshoy = r;
        bolshoy["b"] = {"b", std::string(100000, 'x'), "f"};
        rlimit staryy{};
        ::getrlimit(RLIMIT_FSIZE, &staryy);
        rlimit malo = staryy;
        malo.rlim_cur = 4096;
        ::setrlimit(RLIMIT_FSIZE, &malo);
        const auto g = zapisat_reestr(bolshoy);
        ::setrlimit(RLIMIT_FSIZE, &staryy);
        QVERIFY(!g);
        QCOMPARE(g.oshibka(), std::string("Файл слишком велик (27)"));
        QCOMPARE(prochitat(put), staroe);

        r["c"] = {"c", "C", "f"};
        QVERIFY(zapisat_reestr(r));
        QCOMPARE(prochitat(papka_ + "/ssylka"), staroe);
        QCOMPARE(prochitat_reestr(), r);
        QCOMPARE(QDir(QString::fromStdString(papka_)).entryList(QDir::Files | QDir::Hidden).size(), 2);
    }

    // ---- session rules ----

    void opoznanie_data()
    {
        QTest::addColumn<QByteArray>("stroka");
        QTest::addColumn<QString>("otkaz");
        const QByteArray f(64, 'b');
        const auto s = [&](const char *shablon) { return QByteArray(shablon).replace("F", f); };
        QTest::newRow("ne json") << QByteArray("hello") << "опознание не разобрано";
        QTest::newRow("ne obekt") << QByteArray("[1]") << "опознание не разобрано";
        QTest::newRow("reshenie") << QByteArray(R"({"reshenie":"da"})") << "опознание не разобрано";
        QTest::newRow("bez porta") << s(R"({"ustroystvo":"u","otpechatok":"F","versiya":1,"vid":"telefon"})") << "опознание не разобрано";
        QTest::newRow("port 0") << s(R"({"port":0,"ustroystvo":"u","otpechatok":"F","versiya":1,"vid":"telefon"})") << "опознание не разобрано";
        QTest::newRow("port 65536") << s(R"({"port":65536,"ustroystvo":"u","otpechatok":"F","versiya":1,"vid":"telefon"})") << "опознание не разобрано";
        QTest::newRow("port -1") << s(R"({"port":-1,"ustroystvo":"u","otpechatok":"F","versiya":1,"vid":"telefon"})") << "опознание не разобрано";
        QTest::newRow("port 1.0") << s(R"({"port":1.0,"ustroystvo":"u","otpechatok":"F","versiya":1,"vid":"telefon"})") << "опознание не разобрано";
        QTest::newRow("port stroka") << s(R"({"port":"1","ustroystvo":"u","otpechatok":"F","versiya":1,"vid":"telefon"})") << "опознание не разобрано";
        QTest::newRow("pustoe ustroystvo") << s(R"({"port":1,"ustroystvo":"","otpechatok":"F","versiya":1,"vid":"telefon"})") << "опознание не разобрано";
        QTest::newRow("bez otpechatka") << s(R"({"port":1,"ustroystvo":"u","versiya":1,"vid":"telefon"})") << "опознание не разобрано";
        QTest::newRow("vid prezhde versii") << s(R"({"port":65535,"ustroystvo":"u","otpechatok":"F","versiya":2,"vid":"kompyuter"})") << "это не телефон";
        QTest::newRow("bez vida") << s(R"({"port":1,"ustroystvo":"u","otpechatok":"F","versiya":1})") << "это не телефон";
        QTest::newRow("versiya 1.0") << s(R"({"port":1,"ustroystvo":"u","otpechatok":"F","versiya":1.0,"vid":"telefon"})") << "разные версии протокола";
        QTest::newRow("versiya 2") << s(R"({"port":1,"ustroystvo":"u","otpechatok":"F","versiya":2,"vid":"telefon"})") << "разные версии протокола";
        QTest::newRow("versiya ogromnaya") << s(R"({"port":1,"ustroystvo":"u","otpechatok":"F","versiya":18446744073709551615,"vid":"telefon"})") << "разные версии протокола";
        QTest::newRow("bolshie bukvy") << QByteArray(R"({"port":1,"ustroystvo":"u","otpechatok":")" + QByteArray(64, 'B') + R"(","versiya":1,"vid":"telefon"})") << "отпечаток в опознании не совпал с сертификатом";
        QTest::newRow("znakomyy s drugim") << s(R"({"port":1,"ustroystvo":"drugoy","otpechatok":"F","versiya":1,"vid":"telefon"})") << "устройство знакомо, но сертификат другой";
        QTest::newRow("znakomyy") << s(R"({"port":1,"ustroystvo":"znakomyy","otpechatok":"F","versiya":1,"vid":"telefon"})") << "";
        QTest::newRow("novyy") << s(R"({"port":1,"ustroystvo":"novyy","otpechatok":"F","versiya":1,"vid":"telefon","lishnee":[]})") << "";
    }
    void opoznanie()
    {
        QFETCH(QByteArray, stroka);
        QFETCH(QString, otkaz);
        Seans s;
        s.svoyo_opoznanie.otpechatok = std::string(64, 'a');
        s.otpechatok_telefona = std::string(64, 'b');
        s.reestr["znakomyy"] = {"znakomyy", "Z", std::string(64, 'b')};
        s.reestr["drugoy"] = {"drugoy", "D", std::string(64, 'c')};
        const auto shagi = obrabotat_stroku(s, stroka.toStdString());
        QCOMPARE(shagi.size(), size_t{1});
        if (!otkaz.isEmpty()) {
            QCOMPARE(shagi[0].vid, Shag::Vid::Zavershit);
            QCOMPARE(QString::fromStdString(shagi[0].tekst), otkaz);
            QVERIFY(s.okoncheno);
            QVERIFY(obrabotat_stroku(s, R"({"reshenie":"da"})").empty());
        } else if (QTest::currentDataTag() == QByteArray("znakomyy")) {
            QCOMPARE(shagi[0].vid, Shag::Vid::Otpravit);
            QCOMPARE(shagi[0].tekst, std::string(RESHENIE_DA));
        } else {
            QCOMPARE(shagi[0].vid, Shag::Vid::Sprosit);
            QCOMPARE(shagi[0].tekst, std::string("6173CF9D"));
        }
    }

    void svoyo_opoznanie_tekst()
    {
        const LichnostKompyutera l{"id", "stol \"1\"", "ff", {}, {}};
        QCOMPARE(tekst_opoznaniya(svoyo_opoznanie(l)),
                 std::string("{\"imya\":\"stol \\\"1\\\"\",\"otpechatok\":\"ff\",\"port\":27185,\"ustroystvo\":\"id\",\"versiya\":1,\"vid\":\"kompyuter\"}"));
    }

    // ---- the TLS server and the stand-in phone ----

    void novyy_telefon_potom_znakomyy()
    {
        std::vector<std::string> sopryazhennye{"<не прочитано>"};
        auto server = zhdushchiy_server({}, &sopryazhennye);
        QVERIFY(server);
        QCOMPARE(sopryazhennye, std::vector<std::string>{});

        PodstavnoyTelefon t;
        QVERIFY(t.podklyuchitsya());
        const auto pervaya = t.stroka();
        QVERIFY(pervaya);
        QCOMPARE(*pervaya, tekst_opoznaniya(svoyo_opoznanie(server->lichnost)));
        // A CR LF ending and blanks around the JSON are accepted.
        QVERIFY(t.otpravit("  " + t.opoznanie("tel-1", "Пиксель").insert(t.opoznanie("tel-1", "Пиксель").size() - 1, "\r")));
        const std::string kod = ozhidaemyy_kod(server->lichnost.otpechatok, t.otpechatok());
        SRAVNIT_IZV(server->sleduyushchee(), vopros("Пиксель", kod));
        server->resheniya->otpravit(true);
        QCOMPARE(t.stroka().value_or("<ничего>"), std::string(RESHENIE_DA));
        QVERIFY(prochitat_reestr().empty());
        QVERIFY(t.otpravit("{\"reshenie\":\"da\"}\n"));
        SRAVNIT_IZV(server->sleduyushchee(), sopryazheno("Пиксель"));
        SRAVNIT_IZV(server->sleduyushchee(), spisok({"Пиксель"}));
        QCOMPARE(prochitat_reestr().at("tel-1"), (Sopryazhennyy{"tel-1", "Пиксель", t.otpechatok()}));
        // Lines after the outcome are read and ignored; a clean close is quiet.
        QVERIFY(t.otpravit("{\"reshenie\":\"net\"}\n"));
        t.zakryt_chisto();
        QVERIFY(server->tiho());

        // Known now: no code, the desktop's yes comes at once.
        QVERIFY(voshyol(t));
        QVERIFY(t.otpravit(t.opoznanie("tel-1", "Пиксель 2")));
        QCOMPARE(t.stroka().value_or("<ничего>"), std::string(RESHENIE_DA));
        QVERIFY(t.otpravit("{\"reshenie\":\"da\"}\n"));
        SRAVNIT_IZV(server->sleduyushchee(), sopryazheno("Пиксель 2"));
        SRAVNIT_IZV(server->sleduyushchee(), spisok({"Пиксель 2"}));
        t.zakryt_chisto();
        QVERIFY(server->tiho());
    }

    void da_telefona_ranshe_polzovatelya()
    {
        auto server = zhdushchiy_server();
        QVERIFY(server);
        PodstavnoyTelefon t;
        QVERIFY(voshyol(t));
        QVERIFY(t.otpravit(t.opoznanie("u", "T") + "{\"reshenie\":\"da\"}\n"));
        QCOMPARE(server->sleduyushchee().vid, Izveshchenie::Vid::Vopros);
        QVERIFY(server->tiho()); // the early yes waits for the user's
        QVERIFY(prochitat_reestr().empty());
        server->resheniya->otpravit(true);
        QCOMPARE(t.stroka().value_or("<ничего>"), std::string(RESHENIE_DA));
        SRAVNIT_IZV(server->sleduyushchee(), sopryazheno("T"));
        SRAVNIT_IZV(server->sleduyushchee(), spisok({"T"}));
        // The phone goes away without close_notify after being stored.
        t.oborvat();
        const auto obryv = server->sleduyushchee();
        QCOMPARE(obryv.vid, Izveshchenie::Vid::Oshibka);
        QCOMPARE(obryv.tekst, std::string("соединение оборвалось посреди данных"));
        SRAVNIT_IZV(server->sleduyushchee(), sostoyanie("Ждём телефон"));
        QCOMPARE(prochitat_reestr().size(), size_t{1});
    }

    void otkaz_data()
    {
        QTest::addColumn<int>("kto"); // 0 the desktop user, 1 the phone, 2 nobody in time
        QTest::addColumn<QString>("tekst");
        QTest::newRow("kompyuter") << 0 << "отказано на компьютере";
        QTest::newRow("telefon") << 1 << "собеседник отказал";
        QTest::newRow("vremya") << 2 << "отказано на компьютере";
        QTest::newRow("staroe reshenie") << 3 << "отказано на компьютере";
    }
    void otkaz()
    {
        QFETCH(int, kto);
        QFETCH(QString, tekst);
        NastroykiServera n;
        // Short only where the wait is meant to run out.
        n.ozhidanie_resheniya = kto >= 2 ? 400ms : 20000ms;
        auto server = zhdushchiy_server(n);
        QVERIFY(server);
        // A yes left over from an earlier question must not answer this one.
        if (kto == 3)
            server->resheniya->otpravit(true);
        PodstavnoyTelefon t;
        QVERIFY(voshyol(t));
        QVERIFY(t.otpravit(t.opoznanie("u", "T")));
        if (kto == 1)
            QVERIFY(t.otpravit("{\"reshenie\":\"net\"}\n"));
        QCOMPARE(server->sleduyushchee().vid, Izveshchenie::Vid::Vopros);
        if (kto == 0)
            server->resheniya->otpravit(false);
        if (kto == 1)
            server->resheniya->otpravit(true);
        if (kto == 1)
            QCOMPARE(t.stroka().value_or("<ничего>"), std::string(RESHENIE_DA));
        else
            QCOMPARE(t.stroka().value_or("<ничего>"), std::string(RESHENIE_NET));
        SRAVNIT_IZV(server->sleduyushchee(), oshibka_(tekst.toStdString()));
        QVERIFY(t.zakryto_sobesednikom());
        QVERIFY(server->tiho());
        QVERIFY(prochitat_reestr().empty());
    }

    void plokhie_stroki_data()
    {
        QTest::addColumn<QByteArray>("bayty");
        QTest::addColumn<QString>("tekst");
        QTest::newRow("ne utf8") << QByteArray("{\"a\":\"\xc3\x28\"}\n") << "телефон прислал строку не в UTF-8";
        QTest::newRow("megabayt") << QByteArray(1 << 20, 'x') << "строка от телефона длиннее 65536 байт";
        QTest::newRow("vlozhennost") << QByteArray(60000, '[') + "\n" << "опознание не разобрано";
        QTest::newRow("musor") << QByteArray("\x01\x02\x03\n") << "опознание не разобрано";
    }
    void plokhie_stroki()
    {
        QFETCH(QByteArray, bayty);
        QFETCH(QString, tekst);
        auto server = zhdushchiy_server();
        QVERIFY(server);
        PodstavnoyTelefon t;
        QVERIFY(voshyol(t));
        // The desktop stops reading a too long line and closes, so the
        // rest of a megabyte may not get through.
        const bool otpravleno = t.otpravit(bayty.toStdString());
        if (size_t(bayty.size()) <= NAIBOLSHAYA_STROKA)
            QVERIFY(otpravleno);
        SRAVNIT_IZV(server->sleduyushchee(), oshibka_(tekst.toStdString()));
        if (tekst != "опознание не разобрано")
            SRAVNIT_IZV(server->sleduyushchee(), sostoyanie("Ждём телефон"));
        QVERIFY(t.zakryto_sobesednikom());
        QVERIFY(prochitat_reestr().empty());
        // The server serves the next phone.
        QVERIFY(voshyol(t));
    }

    void bez_sertifikata_data()
    {
        QTest::addColumn<QStringList>("argumenty");
        QTest::newRow("bez sertifikata") << QStringList{"-tls1_3"};
        QTest::newRow("tls 1.2") << QStringList{"-tls1_2", "-cert", "CERT", "-key", "KEY"};
    }
    void bez_sertifikata()
    {
        QFETCH(QStringList, argumenty);
        auto server = zhdushchiy_server();
        QVERIFY(server);
        PodstavnoyTelefon t;
        const QString cert = dom_.filePath("t.crt"), key = dom_.filePath("t.key");
        zapisat(cert.toStdString(), t.sertifikat_pem());
        zapisat(key.toStdString(), t.klyuch_pem());
        argumenty.replaceInStrings("CERT", cert).replaceInStrings("KEY", key);
        QProcess p;
        p.start("openssl", QStringList{"s_client", "-connect", "127.0.0.1:27185"} + argumenty);
        QVERIFY(p.waitForStarted());
        SRAVNIT_IZV(server->sleduyushchee(), oshibka_("телефон не предъявил сертификат"));
        SRAVNIT_IZV(server->sleduyushchee(), sostoyanie("Ждём телефон"));
        p.closeWriteChannel();
        QVERIFY(p.waitForFinished(10000));
        QVERIFY(!p.readAllStandardOutput().contains("reshenie"));
    }

    void ne_tls_i_molchanie()
    {
        NastroykiServera n;
        n.srok_rukopozhatiya = 500ms;
        auto server = zhdushchiy_server(n);
        QVERIFY(server);
        const int musor = tcp_k_serveru();
        QVERIFY(musor >= 0);
        QVERIFY(::write(musor, "GET / HTTP/1.0\r\n\r\n", 18) == 18);
        SRAVNIT_IZV(server->sleduyushchee(), oshibka_("телефон не предъявил сертификат"));
        SRAVNIT_IZV(server->sleduyushchee(), sostoyanie("Ждём телефон"));
        ::close(musor);
        const int molchit = tcp_k_serveru();
        QVERIFY(molchit >= 0);
        SRAVNIT_IZV(server->sleduyushchee(), oshibka_("телефон не предъявил сертификат"));
        SRAVNIT_IZV(server->sleduyushchee(), sostoyanie("Ждём телефон"));
        ::close(molchit);
    }

    // The limits the program's own pairing service runs with: a client that
    // has not proved who it is holds a connection for seconds, not minutes,
    // and one address cannot take every connection.
    void nastroyki_programmy()
    {
        const auto ms = [](std::chrono::steady_clock::duration d) {
            return qint64(std::chrono::duration_cast<std::chrono::milliseconds>(d).count());
        };
        const NastroykiServera n;
        QCOMPARE(ms(n.srok_rukopozhatiya), qint64(10000));
        QCOMPARE(ms(n.srok_opoznaniya), qint64(10000));
        QCOMPARE(n.naibolshe_soedineniy, size_t(64));
        QCOMPARE(n.naibolshe_s_adresa, size_t(8));
    }

    // Before its identification a phone has one deadline for the whole line;
    // after it, each receive waits up to the receive time-out.
    void taymauty_data()
    {
        QTest::addColumn<bool>("znakomyy");
        QTest::addColumn<QString>("tekst");
        QTest::newRow("bez opoznaniya") << false << "телефон не прислал опознание вовремя";
        QTest::newRow("posle soglasiya") << true << "Ресурс временно недоступен (11)";
    }
    void taymauty()
    {
        QFETCH(bool, znakomyy);
        QFETCH(QString, tekst);
        PodstavnoyTelefon t;
        if (znakomyy)
            QVERIFY(zapisat_reestr({{"u", {"u", "T", t.otpechatok()}}}));
        NastroykiServera n;
        n.srok_opoznaniya = znakomyy ? 20s : 500ms;
        n.taymaut_priyoma = znakomyy ? 500ms : 20s;
        auto server = zhdushchiy_server(n);
        QVERIFY(server);
        QVERIFY(voshyol(t));
        if (znakomyy) {
            QVERIFY(t.otpravit(t.opoznanie("u", "T")));
            QCOMPARE(t.stroka().value_or("<ничего>"), std::string(RESHENIE_DA));
        }
        SRAVNIT_IZV(server->sleduyushchee(), oshibka_(tekst.toStdString()));
        SRAVNIT_IZV(server->sleduyushchee(), sostoyanie("Ждём телефон"));
        QVERIFY(t.zakryto_sobesednikom());
    }

    // Clients that never finish the handshake or the identification, whether
    // silent, trickling a byte at a time or many at once, are dropped at
    // their deadlines or pushed out by newcomers, and a paired phone that
    // comes after them is served. With deadlines far away, only pushing out
    // lets the phone in: the oldest unfinished client of all when every
    // connection is taken, the oldest of one address when it has its fill.
    void plokhie_klienty_data()
    {
        QTest::addColumn<QString>("kak");
        QTest::addColumn<int>("skolko");
        QTest::addColumn<QString>("tekst");
        QTest::addColumn<bool>("dolgo");    // deadlines of 300 s
        QTest::addColumn<bool>("adresa");   // each from an address of its own
        QTest::addColumn<int>("naibolshe"); // connections at once
        QTest::addColumn<int>("ostayutsya"); // the newest bad ones left open once the phone is in
        const QString net_sertifikata = "телефон не предъявил сертификат";
        QTest::newRow("molchit") << "molchit" << 1 << net_sertifikata << false << false << 4 << 0;
        QTest::newRow("rukopozhatie po baytu") << "po baytu" << 1 << net_sertifikata << false << false << 4 << 0;
        QTest::newRow("opoznanie po baytu") << "opoznanie po baytu" << 1 << "телефон не прислал опознание вовремя"
                                            << false << false << 4 << 0;
        QTest::newRow("potok molchashchikh") << "molchit" << 40 << net_sertifikata << false << false << 4 << 0;
        QTest::newRow("potok po baytu") << "po baytu" << 12 << net_sertifikata << false << false << 4 << 0;
        QTest::newRow("vse zanyaty, odin adres") << "molchit" << 40 << net_sertifikata << true << false << 4 << 3;
        QTest::newRow("vse zanyaty, raznye adresa") << "molchit" << 40 << net_sertifikata << true << true << 4 << 3;
        QTest::newRow("predel adresa") << "molchit" << 40 << net_sertifikata << true << false << 64 << 7;
    }
    void plokhie_klienty()
    {
        QFETCH(QString, kak);
        QFETCH(int, skolko);
        QFETCH(QString, tekst);
        QFETCH(bool, dolgo);
        QFETCH(bool, adresa);
        QFETCH(int, naibolshe);
        QFETCH(int, ostayutsya);
        PodstavnoyTelefon svoy;
        QVERIFY(zapisat_reestr({{"svoy", {"svoy", "Свой", svoy.otpechatok()}}}));
        NastroykiServera n;
        n.srok_rukopozhatiya = dolgo ? 300s : 1s;
        n.srok_opoznaniya = dolgo ? 300s : 1s;
        n.naibolshe_soedineniy = static_cast<size_t>(naibolshe);
        auto server = zhdushchiy_server(n);
        QVERIFY(server);

        std::vector<int> soketi;
        std::vector<std::thread> potoki;
        std::vector<std::unique_ptr<PodstavnoyTelefon>> chuzhie;
        std::atomic<int> zakryty{0};
        for (int i = 0; i < skolko; ++i) {
            if (kak == "opoznanie po baytu") {
                // Through the handshake with a certificate of its own, then
                // the identification line in one-byte records.
                auto &t = *chuzhie.emplace_back(std::make_unique<PodstavnoyTelefon>());
                QVERIFY(voshyol(t));
                potoki.emplace_back([&t, &zakryty] {
                    const std::string stroka = t.opoznanie("chuzhoy", "Чужой");
                    for (size_t k = 0; k < 2000; ++k) {
                        // A failed send is the desktop's close as well.
                        if (!t.otpravit(std::string(1, stroka[k % (stroka.size() - 1)])) ||
                            (k % 10 == 9 && t.zakryto_sobesednikom(1ms))) {
                            ++zakryty;
                            return;
                        }
                        std::this_thread::sleep_for(20ms);
                    }
                });
                continue;
            }
            const int fd = tcp_k_serveru(adresa ? static_cast<std::uint32_t>(i + 1) : 0);
            QVERIFY(fd >= 0);
            soketi.push_back(fd);
            if (kak == "po baytu") {
                // A TLS record header announcing 16 KiB, then its body one
                // byte at a time: never a whole ClientHello.
                potoki.emplace_back([fd, &zakryty] {
                    const unsigned char zagolovok[] = {0x16, 0x03, 0x01, 0x40, 0x00, 0x01};
                    for (size_t k = 0; k < 5000; ++k) {
                        const unsigned char b = k < sizeof zagolovok ? zagolovok[k] : 0;
                        if (::send(fd, &b, 1, MSG_NOSIGNAL) != 1 || zakryto(fd, 0ms)) {
                            ++zakryty;
                            return;
                        }
                        std::this_thread::sleep_for(20ms);
                    }
                });
            }
        }
        // The phone of this desktop, behind all of them in the backlog.
        QVERIFY(svoy.podklyuchitsya());
        QVERIFY(svoy.stroka(30s));
        QVERIFY(svoy.otpravit(svoy.opoznanie("svoy", "Свой")));
        QCOMPARE(svoy.stroka().value_or("<ничего>"), std::string(RESHENIE_DA));
        QVERIFY(svoy.otpravit("{\"reshenie\":\"da\"}\n"));
        svoy.zakryt_chisto();

        for (auto &p : potoki)
            p.join();
        for (size_t i = 0; i < soketi.size(); ++i) {
            if (kak == "molchit" && i + static_cast<size_t>(ostayutsya) < soketi.size())
                QVERIFY2(zakryto(soketi[i]), qPrintable(QString::number(i)));
            else if (kak == "molchit")
                QVERIFY2(!zakryto(soketi[i], 0ms), qPrintable(QString::number(i)));
            ::close(soketi[i]);
        }
        if (kak != "molchit")
            QCOMPARE(zakryty.load(), skolko);
        // Every bad client is reported; the phone's pairing among them.
        int oshibok = 0;
        bool sopryazhen = false;
        while (auto i = server->izveshcheniya->poluchit_do(2s)) {
            if (i->vid == Izveshchenie::Vid::Oshibka) {
                QCOMPARE(i->tekst, tekst.toStdString());
                ++oshibok;
            }
            sopryazhen = sopryazhen || (i->vid == Izveshchenie::Vid::Sopryazheno && i->tekst == "Свой");
            if (oshibok == skolko && sopryazhen)
                break;
        }
        QCOMPARE(oshibok, skolko);
        QVERIFY(sopryazhen);
    }

    // A phone counts as identified once its identification is accepted:
    // while it waits for the user's answer, silent clients coming one after
    // another, with the bound of two taken, push out each other and never
    // the phone.
    void opoznannyy_ne_vytesnyaetsya()
    {
        NastroykiServera n;
        n.srok_rukopozhatiya = 300s; // only pushing out closes the silent ones
        n.naibolshe_soedineniy = 2;
        auto server = zhdushchiy_server(n);
        QVERIFY(server);
        PodstavnoyTelefon t;
        QVERIFY(voshyol(t));
        QVERIFY(t.otpravit(t.opoznanie("u", "T")));
        QCOMPARE(server->sleduyushchee().vid, Izveshchenie::Vid::Vopros);

        std::vector<int> molchat;
        for (int i = 0; i < 3; ++i) {
            molchat.push_back(tcp_k_serveru());
            QVERIFY(molchat.back() >= 0);
        }
        // The first one is gone: the bound was full and a newcomer made room.
        QVERIFY(zakryto(molchat[0]));
        server->resheniya->otpravit(true);
        QCOMPARE(t.stroka().value_or("<ничего>"), std::string(RESHENIE_DA));
        QVERIFY(t.otpravit("{\"reshenie\":\"da\"}\n"));
        SRAVNIT_IZV(server->sleduyushchee(), sopryazheno("T"));
        SRAVNIT_IZV(server->sleduyushchee(), spisok({"T"}));
        QVERIFY(zakryto(molchat[1]));
        QVERIFY(!zakryto(molchat[2], 0ms));
        for (const int fd : molchat)
            ::close(fd);
    }

    // While the user compares one phone's code, a paired phone is served
    // without disturbing the question, a second new phone is refused at once,
    // and the question's answer still goes to the first phone.
    void vopros_ne_derzhit_drugikh()
    {
        PodstavnoyTelefon novyy, svoy, eshchyo;
        QVERIFY(zapisat_reestr({{"svoy", {"svoy", "Свой", svoy.otpechatok()}}}));
        auto server = zhdushchiy_server();
        QVERIFY(server);

        QVERIFY(voshyol(novyy));
        QVERIFY(novyy.otpravit(novyy.opoznanie("novyy", "Новый")));
        SRAVNIT_IZV(server->sleduyushchee(), vopros("Новый", ozhidaemyy_kod(server->lichnost.otpechatok, novyy.otpechatok())));

        QVERIFY(voshyol(svoy));
        QVERIFY(svoy.otpravit(svoy.opoznanie("svoy", "Свой 2")));
        QCOMPARE(svoy.stroka().value_or("<ничего>"), std::string(RESHENIE_DA));
        QVERIFY(svoy.otpravit("{\"reshenie\":\"da\"}\n"));
        // Only the list changes on the page: the code stays shown.
        const Izveshchenie s = server->sleduyushchee();
        QCOMPARE(s.vid, Izveshchenie::Vid::Spisok);
        QCOMPARE(s.imena, std::vector<std::string>{"Свой 2"});
        QCOMPARE(s.zapisi, (std::vector<Sopryazhennyy>{{"svoy", "Свой 2", svoy.otpechatok()}}));
        svoy.oborvat(); // its unclean end is not shown either

        QVERIFY(voshyol(eshchyo));
        QVERIFY(eshchyo.otpravit(eshchyo.opoznanie("eshchyo", "Ещё")));
        QCOMPARE(eshchyo.stroka().value_or("<ничего>"), std::string(RESHENIE_NET));
        QVERIFY(eshchyo.zakryto_sobesednikom());
        QVERIFY(server->tiho());

        server->resheniya->otpravit(true);
        QCOMPARE(novyy.stroka().value_or("<ничего>"), std::string(RESHENIE_DA));
        QVERIFY(novyy.otpravit("{\"reshenie\":\"da\"}\n"));
        SRAVNIT_IZV(server->sleduyushchee(), sopryazheno("Новый"));
        SRAVNIT_IZV(server->sleduyushchee(), spisok({"Новый", "Свой 2"}));
        novyy.oborvat();
        SRAVNIT_IZV(server->sleduyushchee(), oshibka_("соединение оборвалось посреди данных"));
        SRAVNIT_IZV(server->sleduyushchee(), sostoyanie("Ждём телефон"));
        // Free again: the next new phone gets its question.
        QVERIFY(voshyol(eshchyo));
        QVERIFY(eshchyo.otpravit(eshchyo.opoznanie("eshchyo", "Ещё")));
        QCOMPARE(server->sleduyushchee().vid, Izveshchenie::Vid::Vopros);
    }

    // Out of descriptors, accept fails at once every time: the server waits
    // between tries instead of spinning, and serves the phone once it can.
    void accept_bez_deskriptorov()
    {
        PodstavnoyTelefon svoy;
        QVERIFY(zapisat_reestr({{"svoy", {"svoy", "Свой", svoy.otpechatok()}}}));
        auto server = zhdushchiy_server();
        QVERIFY(server);
        const int fd = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
        QVERIFY(fd >= 0);
        rlimit staryy{};
        QCOMPARE(::getrlimit(RLIMIT_NOFILE, &staryy), 0);
        // No descriptor above the ones open now can be made.
        int naibolshiy = fd;
        for (int i = 0; i < 4096; ++i)
            if (::fcntl(i, F_GETFD) != -1)
                naibolshiy = std::max(naibolshiy, i);
        rlimit tesno = staryy;
        tesno.rlim_cur = static_cast<rlim_t>(naibolshiy + 1);
        QCOMPARE(::setrlimit(RLIMIT_NOFILE, &tesno), 0);
        sockaddr_in a{};
        a.sin_family = AF_INET;
        a.sin_port = htons(PORT_SOPRYAZHENIYA);
        a.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        QCOMPARE(::connect(fd, reinterpret_cast<sockaddr *>(&a), sizeof a), 0);

        // A spinning accept loop takes a whole core; count this process's
        // processor time against the time that passes.
        const auto cpu = [] {
            rusage r{};
            ::getrusage(RUSAGE_SELF, &r);
            return std::chrono::seconds(r.ru_utime.tv_sec + r.ru_stime.tv_sec) +
                   std::chrono::microseconds(r.ru_utime.tv_usec + r.ru_stime.tv_usec);
        };
        const auto cpu0 = cpu();
        const auto t0 = std::chrono::steady_clock::now();
        std::this_thread::sleep_for(1500ms);
        const auto potracheno = cpu() - cpu0;
        const auto proshlo = std::chrono::steady_clock::now() - t0;
        QCOMPARE(::setrlimit(RLIMIT_NOFILE, &staryy), 0);
        QVERIFY2(potracheno * 10 < proshlo,
                 QByteArray::number(qint64(std::chrono::duration_cast<std::chrono::milliseconds>(potracheno).count())));
        ::close(fd);
        // The waiting connection was taken once descriptors were there again.
        SRAVNIT_IZV(server->sleduyushchee(), oshibka_("телефон не предъявил сертификат"));
        SRAVNIT_IZV(server->sleduyushchee(), sostoyanie("Ждём телефон"));
        QVERIFY(voshyol(svoy));
    }

    void port_zanyat()
    {
        auto l = zagruzit_lichnost();
        QVERIFY(l);
        Server pervyy(*l);
        SRAVNIT_IZV(pervyy.sleduyushchee(), sostoyanie("Ждём телефон"));
        Server vtoroy(*l);
        SRAVNIT_IZV(vtoroy.sleduyushchee(), oshibka_("порт 27185: Адрес уже используется (98)"));
        QVERIFY(!vtoroy.izveshcheniya->poluchit()); // its thread has ended
    }

    void klyuch_ne_prinyat()
    {
        auto l = zagruzit_lichnost();
        QVERIFY(l);
        l->klyuch.clear();
        Server server(*l);
        SRAVNIT_IZV(server.sleduyushchee(), oshibka_("ключ не принят: неизвестный или неверный формат ключа"));
        QVERIFY(!server.izveshcheniya->poluchit());
    }

    // ---- announcement ----

    void obyavlenie()
    {
        const int fd = ::socket(AF_INET, SOCK_DGRAM | SOCK_CLOEXEC, 0);
        sockaddr_in a{};
        a.sin_family = AF_INET;
        a.sin_port = htons(PORT_OBYAVLENIYA);
        a.sin_addr.s_addr = htonl(INADDR_ANY);
        QCOMPARE(::bind(fd, reinterpret_cast<sockaddr *>(&a), sizeof a), 0);
        timeval tv{5, 0};
        ::setsockopt(fd, SOL_SOCKET, SO_RCVTIMEO, &tv, sizeof tv);

        const LichnostKompyutera l{"0123", "stol", std::string(64, 'e'), {}, {}};
        auto ostanovka = std::make_shared<Ostanovka>();
        std::thread potok(potok_obyavleniya, l, ostanovka);
        char bufer[2048];
        const ssize_t n = ::recv(fd, bufer, sizeof bufer, 0);
        ostanovka->ostanovit();
        potok.join();
        ::close(fd);
        QVERIFY(n > 0);
        const std::string d(bufer, static_cast<size_t>(n));
        QVERIFY(d.back() != '\n');
        const auto j = nlohmann::json::parse(d, nullptr, false);
        QVERIFY(!j.is_discarded());
        QCOMPARE(j.at("port").get<int>(), 27185);
        QCOMPARE(d, tekst_opoznaniya(svoyo_opoznanie(l)));
    }

    // ---- the Svyaz object ----

    void svyaz_ot_nachala_do_konca()
    {
        PodstavnoyTelefon t;
        Svyaz s;
        QSignalSpy ishchem(&s, &Svyaz::ishchemChanged);
        s.zapustit();
        QVERIFY(s.ishchem());
        QCOMPARE(s.oshibka(), QString());
        QTRY_COMPARE_WITH_TIMEOUT(s.sostoyanie(), QString("Ждём телефон"), 60000);
        s.zapustit(); // already running: nothing new starts
        QCOMPARE(ishchem.count(), 1);

        QVERIFY(voshyol(t));
        QVERIFY(t.otpravit(t.opoznanie("tel", "Мой")));
        const auto lichnost = zagruzit_lichnost();
        QTRY_COMPARE_WITH_TIMEOUT(s.kod(), QString::fromStdString(ozhidaemyy_kod(lichnost->otpechatok, t.otpechatok())), 60000);
        QCOMPARE(s.telefon(), QString("Мой"));
        QCOMPARE(s.sostoyanie(), QString("Сверьте код"));
        s.podtverdit();
        QCOMPARE(s.kod(), QString());
        QCOMPARE(s.sostoyanie(), QString("Сверьте код"));
        QCOMPARE(t.stroka().value_or("<ничего>"), std::string(RESHENIE_DA));
        QVERIFY(t.otpravit("{\"reshenie\":\"da\"}\n"));
        QTRY_COMPARE_WITH_TIMEOUT(s.sostoyanie(), QString("Сопряжено"), 60000);
        QCOMPARE(s.sopryazhennye(), QStringList{"Мой"});
        t.zakryt_chisto();

        // Forgotten, the phone needs the code again; "Не мой" refuses it.
        s.zabyt(0);
        QCOMPARE(s.sopryazhennye(), QStringList());
        QVERIFY(prochitat_reestr().empty());
        QVERIFY(voshyol(t));
        QVERIFY(t.otpravit(t.opoznanie("tel", "Мой")));
        QTRY_VERIFY_WITH_TIMEOUT(!s.kod().isEmpty(), 60000);
        s.otklonit();
        QCOMPARE(s.sostoyanie(), QString("Ждём телефон"));
        QCOMPARE(t.stroka().value_or("<ничего>"), std::string(RESHENIE_NET));
        QTRY_COMPARE_WITH_TIMEOUT(s.oshibka(), QString("отказано на компьютере"), 60000);
        QVERIFY(prochitat_reestr().empty());
    }

    // A second instance: its server cannot open the port, the rest runs.
    void svyaz_vtoroy_ekzemplyar()
    {
        Svyaz pervyy, vtoroy;
        pervyy.zapustit();
        QTRY_COMPARE_WITH_TIMEOUT(pervyy.sostoyanie(), QString("Ждём телефон"), 60000);
        vtoroy.zapustit();
        QVERIFY(vtoroy.ishchem());
        QTRY_COMPARE_WITH_TIMEOUT(vtoroy.oshibka(), QString("порт 27185: Адрес уже используется (98)"), 60000);
        QCOMPARE(vtoroy.sostoyanie(), QString("Ищем телефон"));
        QCOMPARE(pervyy.oshibka(), QString());
    }

    void svyaz_bez_lichnosti()
    {
        zapisat(dom_.path().toStdString() + "/.config", "file");
        Svyaz s;
        s.zapustit();
        QCOMPARE(s.oshibka(), QString("Это не папка (20)"));
        QVERIFY(!s.ishchem());
        QCOMPARE(s.sostoyanie(), QString());
        ::unlink((dom_.path().toStdString() + "/.config").c_str());
        s.zapustit();
        QVERIFY(s.ishchem());
        QCOMPARE(s.oshibka(), QString());
    }
};

QTEST_GUILESS_MAIN(TstSopryazhenie)
#include "tst_sopryazhenie.moc"
