// Finding, pairing and following phones on the network through a real
// Avahi: the test runs beside a private avahi-daemon (v_seti_avahi.sh) and
// publishes the phone's services from the phone's side of a veth pair.

#include "naydennye_adresa.h"
#include "obnaruzhenie.h"
#include "podstavnoy_adb.h"
#include "servisy.h"
#include "shagi.h"
#include "telefon.h"

#include <QProcess>
#include <QQmlComponent>
#include <QQmlEngine>
#include <QQuickItem>
#include <QQuickView>
#include <QRegularExpression>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>
#include <QtQml/qqmlextensionplugin.h>

Q_IMPORT_QML_PLUGIN(pro_ostrovik_vorelan_plugin)

using namespace vorelan;
using namespace vorelan::test;
using json = nlohmann::json;

constexpr int DOLGO = 60000;
const std::string TELEFON = "169.254.77.2";
const std::string ZAGOLOVOK = "List of devices attached\n";

namespace {

// The phone's services, published from its side of the network.
class StoronaTelefona {
public:
    StoronaTelefona()
    {
        const QByteArray pid = qgetenv("VORELAN_NS_TELEFONA");
        if (pid.isEmpty())
            return;
        p_.setProcessChannelMode(QProcess::ForwardedErrorChannel);
        p_.start("nsenter", {"--net=/proc/" + QString::fromLatin1(pid) + "/ns/net", "/usr/bin/python3",
                             QStringLiteral(VORELAN_PODSTAVNOY_MDNS)});
        gotov_ = p_.waitForStarted() && dozhdatsya();
    }
    ~StoronaTelefona()
    {
        p_.closeWriteChannel();
        if (!p_.waitForFinished(10000))
            p_.kill();
        p_.waitForFinished();
    }
    bool gotov() const { return gotov_; }
    bool opublikovat(const std::string &imya, std::string_view tip, int port)
    {
        return komanda("+ " + imya + " " + std::string(tip) + " " + std::to_string(port));
    }
    bool ubrat(const std::string &imya, std::string_view tip) { return komanda("- " + imya + " " + std::string(tip)); }

private:
    bool komanda(const std::string &k)
    {
        p_.write(QByteArray::fromStdString(k + "\n"));
        return dozhdatsya();
    }
    bool dozhdatsya()
    {
        while (!p_.canReadLine())
            if (!p_.waitForReadyRead(DOLGO))
                return false;
        return p_.readLine().trimmed() == "gotovo";
    }
    QProcess p_;
    bool gotov_ = false;
};

Otvet O(std::string vyvod = {}, std::string oshibki = {}, int kod = 0)
{
    Otvet o;
    o.vyvod = std::move(vyvod);
    o.oshibki = std::move(oshibki);
    o.kod = kod;
    return o;
}

// adb that lists what the test (or a connect) writes, and a phone behind
// any address it lists.
void zhivoy_adb(PodstavnoyAdb &adb)
{
    adb.ustroystva("");
    adb.pravilo(json{{"argumenty", {"track-devices"}}, {"slezhenie", true}});
    adb.pravilo(json{{"argumenty", {"devices"}}, {"spisok", true}});
    adb.pravilo({"-s", "*", "shell", "getprop", "ro.product.model"}, O("Pixel 7\n"));
    adb.pravilo({"-s", "*", "shell", "getprop", "**"}, O("14\n"));
    adb.pravilo({"-s", "*", "shell", "dumpsys", "battery"}, O("level: 80\n"));
}

// A connect to `adres` that adb accepts (`raz` times), after which adb
// lists the phone there.
void connect_dobavlyaet(PodstavnoyAdb &adb, const std::string &adres, int raz = 1000)
{
    adb.pravilo(json{{"argumenty", {"connect", adres}},
                     {"vyvod", "connected to " + adres + "\n"},
                     {"ustroystva", adres + "\tdevice\n"},
                     {"raz", raz}});
}

int skolko(const PodstavnoyAdb &adb, const std::vector<std::string> &komanda)
{
    int n = 0;
    for (const auto &k : adb.zhurnal())
        n += k == komanda;
    return n;
}

// The QR code's name and password, from its text.
std::pair<std::string, std::string> iz_qr(const QString &tekst)
{
    static const QRegularExpression vid("^WIFI:T:ADB;S:(vorelan-[A-Za-z0-9]{10});P:([A-Za-z0-9]{12});;$");
    const auto m = vid.match(tekst);
    if (!m.hasMatch())
        return {};
    return {m.captured(1).toStdString(), m.captured(2).toStdString()};
}

} // namespace

class TstObnaruzhenie : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void initTestCase()
    {
        if (qEnvironmentVariableIsEmpty("VORELAN_NS_TELEFONA"))
            QFAIL("run inside tests/telefon/v_seti_avahi.sh");
    }

    // The list follows what the phone publishes, with no request.
    void servis_poyavlyaetsya_i_ischezaet()
    {
        StoronaTelefona storona;
        QVERIFY(storona.gotov());
        std::mutex m;
        std::vector<std::vector<Servis>> soobshcheniya;
        auto poisk = Obnaruzhenie::zapustit([&](std::vector<Servis> s, bool) {
            std::lock_guard l(m);
            soobshcheniya.push_back(std::move(s));
        });
        QVERIFY2(poisk, poisk ? "" : poisk.oshibka().c_str());
        QTRY_VERIFY_WITH_TIMEOUT((*poisk)->rabotaet(), DOLGO);

        QVERIFY(storona.opublikovat("adb-R58M123-Ab1cD2", TIP_PODKLYUCHENIYA, 37123));
        QVERIFY(storona.opublikovat("adb-R58M123-Ab1cD2", TIP_SOPRYAZHENIYA, 41000));
        const Servis ozhidaetsya{"adb-R58M123-Ab1cD2", std::string(TIP_PODKLYUCHENIYA), "Android-2.local", TELEFON,
                                 37123};
        const auto est = [&](const Servis &s) {
            const auto v = (*poisk)->spisok();
            return std::find(v.begin(), v.end(), s) != v.end();
        };
        QTRY_VERIFY_WITH_TIMEOUT(est(ozhidaetsya), DOLGO);
        QTRY_COMPARE_WITH_TIMEOUT((*poisk)->spisok().size(), size_t(2), DOLGO);

        QVERIFY(storona.ubrat("adb-R58M123-Ab1cD2", TIP_PODKLYUCHENIYA));
        QTRY_VERIFY_WITH_TIMEOUT(!est(ozhidaetsya), DOLGO);
        QCOMPARE((*poisk)->spisok().size(), size_t(1));
        QCOMPARE((*poisk)->spisok()[0].tip, std::string(TIP_SOPRYAZHENIYA));
        std::lock_guard l(m);
        QVERIFY(soobshcheniya.size() >= 3);
    }

    // The connection page's list: the phone by name and address, once,
    // gone when it withdraws; "Искать в сети" does not ask adb.
    void telefon_vidit_zhivoy_spisok()
    {
        StoronaTelefona storona;
        QVERIFY(storona.gotov());
        PodstavnoyAdb adb;
        zhivoy_adb(adb);
        Telefon t;
        t.obnovit();
        QTRY_VERIFY_WITH_TIMEOUT(!t.zanyat(), DOLGO);
        QTRY_COMPARE_WITH_TIMEOUT(t.poiskVSeti(), QString(), DOLGO);

        QElapsedTimer chasy;
        chasy.start();
        QVERIFY(storona.opublikovat("adb-R58M123-Ab1cD2", TIP_PODKLYUCHENIYA, 37123));
        QVERIFY(storona.opublikovat("adb-R58M123-Ab1cD2", TIP_STARYY, 5555));
        QTRY_COMPARE_WITH_TIMEOUT(adresa(t), QStringList{"169.254.77.2:37123"}, DOLGO);
        qInfo("listed %lld ms after the phone began to publish", qint64(chasy.elapsed()));
        QCOMPARE(imena(t), QStringList{"Android-2"});

        t.obnovit();
        QTRY_VERIFY_WITH_TIMEOUT(!t.zanyat(), DOLGO);
        QCOMPARE(skolko(adb, {"mdns", "services"}), 0);
        QCOMPARE(adresa(t), QStringList{"169.254.77.2:37123"});

        QVERIFY(storona.ubrat("adb-R58M123-Ab1cD2", TIP_PODKLYUCHENIYA));
        QTRY_COMPARE_WITH_TIMEOUT(adresa(t), QStringList{"169.254.77.2:5555"}, DOLGO);
        QVERIFY(storona.ubrat("adb-R58M123-Ab1cD2", TIP_STARYY));
        QTRY_COMPARE_WITH_TIMEOUT(adresa(t), QStringList{}, DOLGO);
    }

    // Pairing by code connects through the port the phone publishes.
    void sopryazhenie_po_kodu_podklyuchaet()
    {
        StoronaTelefona storona;
        QVERIFY(storona.gotov());
        PodstavnoyAdb adb;
        zhivoy_adb(adb);
        adb.pravilo({"pair", "169.254.77.2:41000", "482913"}, O("Successfully paired to 169.254.77.2:41000\n"));
        connect_dobavlyaet(adb, "169.254.77.2:37123");
        Telefon t;
        t.obnovit();
        QTRY_VERIFY_WITH_TIMEOUT(!t.zanyat(), DOLGO);
        QTRY_COMPARE_WITH_TIMEOUT(t.poiskVSeti(), QString(), DOLGO);

        t.sopryach("169.254.77.2:41000", "482913");
        // The phone shows its connection service only after pairing.
        QTRY_COMPARE_WITH_TIMEOUT(skolko(adb, {"pair", "169.254.77.2:41000", "482913"}), 1, DOLGO);
        QVERIFY(storona.opublikovat("adb-R58M123-Ab1cD2", TIP_PODKLYUCHENIYA, 37123));
        QTRY_VERIFY_WITH_TIMEOUT(!t.zanyat(), DOLGO);
        QCOMPARE(t.oshibka(), QString());
        QVERIFY(t.podklyuchen());
        QCOMPARE(t.sposob(), QString("Wi-Fi · 169.254.77.2:37123"));
        QCOMPARE(skolko(adb, {"connect", "169.254.77.2:37123"}), 1);
        // Connected, it is no longer offered in the found list.
        QCOMPARE(adresa(t), QStringList{});
    }

    // No connection service on that host (one where nothing was ever
    // published): the host is kept, the port asked for.
    void sopryazhenie_bez_porta()
    {
        PodstavnoyAdb adb;
        zhivoy_adb(adb);
        adb.pravilo({"pair", "169.254.77.9:41000", "482913"}, O("Successfully paired to 169.254.77.9:41000\n"));
        auto poisk = Obnaruzhenie::zapustit({});
        QVERIFY(poisk);
        QTRY_VERIFY_WITH_TIMEOUT((*poisk)->rabotaet(), DOLGO);
        const Itog itog =
            sopryach_i_podklyuchit("169.254.77.9:41000", "482913", *poisk, std::chrono::milliseconds(500));
        QVERIFY2(itog, itog ? "" : itog.oshibka().c_str());
        QVERIFY(!itog->podklyuchen);
        QCOMPARE(itog->sopryazhen_bez_porta, std::string("169.254.77.9"));
        QCOMPARE(skolko(adb, {"pair", "169.254.77.9:41000", "482913"}), 1);
        for (const auto &k : adb.zhurnal())
            QVERIFY(k.front() != "connect");
    }

    // The QR code: its text, what the page draws, the phone that answers
    // it, and the codes that follow.
    void sopryazhenie_po_qr()
    {
        StoronaTelefona storona;
        QVERIFY(storona.gotov());
        PodstavnoyAdb adb;
        zhivoy_adb(adb);
        connect_dobavlyaet(adb, "169.254.77.2:37123");
        Telefon t;
        t.obnovit();
        QTRY_VERIFY_WITH_TIMEOUT(!t.zanyat(), DOLGO);

        QQmlEngine dvizhok;
        dvizhok.addImportPath(QStringLiteral("qrc:/qt/qml"));
        QQmlComponent komponent(&dvizhok);
        komponent.setData("import QtQuick\nimport pro.ostrovik.vorelan\n"
                          "Item { width: 888; height: 740\n"
                          "  required property Telefon t\n"
                          "  NetTelefona { anchors.fill: parent; telefon: t } }",
                          QUrl("qrc:/test.qml"));
        QVERIFY2(komponent.isReady(), qPrintable(komponent.errorString()));
        QQuickView okno;
        std::unique_ptr<QObject> koren(komponent.createWithInitialProperties({{"t", QVariant::fromValue(&t)}}));
        QVERIFY2(koren, qPrintable(komponent.errorString()));
        auto *stranica = qobject_cast<QQuickItem *>(koren.get());
        stranica->setParentItem(okno.contentItem());
        okno.resize(888, 740);
        okno.show();
        QVERIFY(QTest::qWaitForWindowExposed(&okno));

        // Shown at once, and it is the code the page draws.
        QTRY_VERIFY_WITH_TIMEOUT(!t.qr()->tekst().isEmpty(), DOLGO);
        QVERIFY(!t.qr()->bezAvahi());
        auto [imya, parol] = iz_qr(t.qr()->tekst());
        QVERIFY2(!imya.empty(), qPrintable(t.qr()->tekst()));
        QTemporaryDir papka;
        const QString snimok = papka.filePath("okno.png");
        QTRY_VERIFY_WITH_TIMEOUT(okno.grabWindow().save(snimok), DOLGO);
        QProcess zbar;
        zbar.start("zbarimg", {"--raw", "-q", snimok});
        QVERIFY(zbar.waitForFinished(DOLGO));
        QCOMPARE(QString::fromUtf8(zbar.readAllStandardOutput()).trimmed(), t.qr()->tekst());

        // A pairing service of another name is not ours: it stays on the
        // network, and only the code's own service below is paired with.
        auto nablyudatel = Obnaruzhenie::zapustit({});
        QVERIFY(nablyudatel);
        QVERIFY(storona.opublikovat("vorelan-chuzhoyKod", TIP_SOPRYAZHENIYA, 40001));
        QTRY_VERIFY_WITH_TIMEOUT(servis_sopryazheniya((*nablyudatel)->spisok(), "vorelan-chuzhoyKod"), DOLGO);

        // A wrong password: a message, and a new code.
        adb.pravilo({"pair", "169.254.77.2:40002", "**"},
                    O("", "Failed: Wrong password or connection was dropped.\n", 1));
        QVERIFY(storona.opublikovat(imya, TIP_SOPRYAZHENIYA, 40002));
        QTRY_COMPARE_WITH_TIMEOUT(skolko(adb, {"pair", "169.254.77.2:40002", parol}), 1, DOLGO);
        QCOMPARE(skolko(adb, {"pair", "169.254.77.2:40001", parol}), 0);
        QTRY_VERIFY_WITH_TIMEOUT(!t.oshibka().isEmpty(), DOLGO);
        QVERIFY(t.oshibka().startsWith("Сопряжение по QR-коду не удалось"));
        QTRY_VERIFY_WITH_TIMEOUT(!t.qr()->tekst().isEmpty() && iz_qr(t.qr()->tekst()).first != imya, DOLGO);
        QVERIFY(storona.ubrat(imya, TIP_SOPRYAZHENIYA));

        // The phone that scanned the new code is paired and connected.
        std::tie(imya, parol) = iz_qr(t.qr()->tekst());
        adb.pravilo({"pair", "169.254.77.2:40003", parol}, O("Successfully paired to 169.254.77.2:40003\n"));
        QVERIFY(storona.opublikovat("adb-R58M123-Ab1cD2", TIP_PODKLYUCHENIYA, 37123));
        QVERIFY(storona.opublikovat(imya, TIP_SOPRYAZHENIYA, 40003));
        QTRY_COMPARE_WITH_TIMEOUT(skolko(adb, {"pair", "169.254.77.2:40003", parol}), 1, DOLGO);
        QTRY_VERIFY_WITH_TIMEOUT(t.podklyuchen(), DOLGO);
        QCOMPARE(skolko(adb, {"connect", "169.254.77.2:37123"}), 1);
        QCOMPARE(t.oshibka(), QString());
        QTRY_VERIFY_WITH_TIMEOUT(iz_qr(t.qr()->tekst()).first != imya, DOLGO);
    }

    // A phone that comes back on another port is connected there.
    void novyy_port_posle_ukhoda()
    {
        StoronaTelefona storona;
        QVERIFY(storona.gotov());
        PodstavnoyAdb adb;
        zhivoy_adb(adb);
        connect_dobavlyaet(adb, "169.254.77.2:37123", 1);
        adb.pravilo({"connect", "169.254.77.2:37123"}, O("failed to connect to 169.254.77.2:37123\n"));
        connect_dobavlyaet(adb, "169.254.77.2:38000");
        QVERIFY(storona.opublikovat("adb-R58M123-Ab1cD2", TIP_PODKLYUCHENIYA, 37123));
        Telefon t;
        t.obnovit();
        QTRY_VERIFY_WITH_TIMEOUT(!t.zanyat(), DOLGO);
        QTRY_COMPARE_WITH_TIMEOUT(adresa(t), QStringList{"169.254.77.2:37123"}, DOLGO);
        t.podklyuchit("169.254.77.2:37123");
        QTRY_VERIFY_WITH_TIMEOUT(t.podklyuchen() && !t.zanyat(), DOLGO);

        // Wireless debugging off and on: the phone leaves, then returns elsewhere.
        QVERIFY(storona.ubrat("adb-R58M123-Ab1cD2", TIP_PODKLYUCHENIYA));
        adb.ustroystva("");
        QTRY_VERIFY_WITH_TIMEOUT(t.perepodklyuchenie(), DOLGO);
        QElapsedTimer chasy;
        chasy.start();
        QVERIFY(storona.opublikovat("adb-R58M123-Ab1cD2", TIP_PODKLYUCHENIYA, 38000));
        QTRY_VERIFY_WITH_TIMEOUT(t.podklyuchen() && t.sposob() == "Wi-Fi · 169.254.77.2:38000", DOLGO);
        qInfo("back on the new port after %lld ms", qint64(chasy.elapsed()));
        QCOMPARE(skolko(adb, {"connect", "169.254.77.2:38000"}), 1);
        QVERIFY(!t.perepodklyuchenie());
    }
};

QTEST_MAIN(TstObnaruzhenie)
#include "tst_obnaruzhenie.moc"
