// Reading the remembered choices: what the settings file holds, against what
// the window gets.

#include "vybor.h"

#include <QTest>

#include <set>

using vorelan::Vybor;
using Zapisi = std::map<std::string, std::string>;
// Checks how stored key/value text becomes a typed set of choices and how it is written back.
// Table rows pair a map of strings with the expected result, and one test body runs the parser on
// each row against a fixed pair of screens. Two further tests check the field table for
// consistency and a write-then-read round trip. The map and the result type are registered as
// metatypes because QFETCH and addColumn carry them through QVariant.
Q_DECLARE_METATYPE(Zapisi)
Q_DECLARE_METATYPE(Vybor)

namespace {
Vybor vybor(bool est_polozhenie, int x, int y, int shirina, int vysota, bool razvernuto, int razdel, int razmer,
            int bitreyt, bool upravlenie = true, int yazyk = 0)
{
    return Vybor{est_polozhenie, x, y, shirina, vysota, razvernuto, razdel, razmer, bitreyt, upravlenie, yazyk};
}
const std::vector<vorelan::Pryamougolnik> EKRANY{{0, 0, 1920, 1050}, {1920, 0, 1280, 1024}};
} // namespace

class TstVybor : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void razobrat_data()
    {
        QTest::addColumn<Zapisi>("zapisi");
        QTest::addColumn<Vybor>("ozhidaemyy");
        const Vybor umolchanie = vybor(false, 0, 0, 1120, 740, false, 3, 1920, 8);
        QTest::newRow("empty file") << Zapisi{} << umolchanie;
        QTest::newRow("everything kept")
            << Zapisi{{"okno/x", "2000"}, {"okno/y", "40"}, {"okno/shirina", "900"}, {"okno/vysota", "600"},
                      {"okno/razvernuto", "1"}, {"razdel", "1"}, {"ekran/razmer", "0"}, {"ekran/bitreyt", "16"},
                      {"ekran/upravlenie", "0"}, {"yazyk", "2"}}
            << vybor(true, 2000, 40, 900, 600, true, 1, 0, 16, false, 2);
        QTest::newRow("not numbers")
            << Zapisi{{"okno/shirina", "900px"}, {"okno/vysota", ""}, {"razdel", " 1"}, {"ekran/razmer", "1e3"},
                      {"ekran/bitreyt", "16.0"}, {"okno/razvernuto", "true"}, {"ekran/upravlenie", "false"},
                      {"yazyk", "en"}}
            << umolchanie;
        QTest::newRow("out of range")
            << Zapisi{{"okno/shirina", "719"}, {"okno/vysota", "99999"}, {"razdel", "4"}, {"ekran/razmer", "720"},
                      {"ekran/bitreyt", "0"}, {"okno/razvernuto", "2"}, {"ekran/upravlenie", "-1"}, {"yazyk", "3"}}
            << umolchanie;
        QTest::newRow("smallest window and first section")
            << Zapisi{{"okno/shirina", "720"}, {"okno/vysota", "480"}, {"razdel", "0"}, {"ekran/razmer", "1280"},
                      {"ekran/bitreyt", "4"}}
            << vybor(false, 0, 0, 720, 480, false, 0, 1280, 4);
        QTest::newRow("too large for int") << Zapisi{{"okno/shirina", "99999999999999999999"}} << umolchanie;
        QTest::newRow("position on no screen") << Zapisi{{"okno/x", "3200"}, {"okno/y", "10"}} << umolchanie;
        QTest::newRow("position left of every screen") << Zapisi{{"okno/x", "-5"}, {"okno/y", "10"}} << umolchanie;
        QTest::newRow("x without y") << Zapisi{{"okno/x", "10"}} << umolchanie;
        QTest::newRow("position on the second screen")
            << Zapisi{{"okno/x", "3199"}, {"okno/y", "1023"}} << vybor(true, 3199, 1023, 1120, 740, false, 3, 1920, 8);
    }
    void razobrat()
    {
        QFETCH(Zapisi, zapisi);
        QFETCH(Vybor, ozhidaemyy);
        const Vybor v = vorelan::razobrat_vybor(zapisi, EKRANY);
        QCOMPARE(v.est_polozhenie, ozhidaemyy.est_polozhenie);
        QCOMPARE(v.okno_x, ozhidaemyy.okno_x);
        QCOMPARE(v.okno_y, ozhidaemyy.okno_y);
        QCOMPARE(v.okno_shirina, ozhidaemyy.okno_shirina);
        QCOMPARE(v.okno_vysota, ozhidaemyy.okno_vysota);
        QCOMPARE(v.okno_razvernuto, ozhidaemyy.okno_razvernuto);
        QCOMPARE(v.razdel, ozhidaemyy.razdel);
        QCOMPARE(v.razmer, ozhidaemyy.razmer);
        QCOMPARE(v.bitreyt, ozhidaemyy.bitreyt);
        QCOMPARE(v.upravlenie, ozhidaemyy.upravlenie);
        QCOMPARE(v.yazyk, ozhidaemyy.yazyk);
    }

    // The one list of fields holds together: each default is a value its own
    // rule accepts (else a fresh start would show an empty choice on the
    // Screen page), and no choice list offers a value twice (the page finds
    // an entry by its value).
    void polya_soglasovany()
    {
        using Vid = vorelan::Pravilo::Vid;
        for (const vorelan::OpisaniePolya &p : vorelan::POLYA_VYBORA) {
            if (p.pravilo.vid == Vid::Priznak || p.pravilo.vid == Vid::Polozhenie)
                continue;
            QVERIFY2(p.pravilo.dopuskaet(p.nach), p.imya);
            std::set<int> znacheniya;
            for (const vorelan::Variant &d : p.pravilo.varianty) {
                // insert().second is false when the value is already in the set, which is how a
                // repeated choice is caught.
                QVERIFY2(znacheniya.insert(d.znachenie).second, p.imya);
                QVERIFY2(*d.tekst, p.imya);
            }
        }
    }

    // What is written reads back the same; an unknown position is not written.
    void tuda_i_obratno()
    {
        const Vybor v = vybor(true, 100, 200, 1000, 700, true, 2, 1280, 4, false, 1);
        const Vybor nazad = vorelan::razobrat_vybor(vorelan::zapisi_vybora(v), EKRANY);
        QCOMPARE(nazad.est_polozhenie, true);
        QCOMPARE(nazad.okno_x, 100);
        QCOMPARE(nazad.okno_y, 200);
        QCOMPARE(nazad.okno_shirina, 1000);
        QCOMPARE(nazad.okno_vysota, 700);
        QCOMPARE(nazad.okno_razvernuto, true);
        QCOMPARE(nazad.razdel, 2);
        QCOMPARE(nazad.razmer, 1280);
        QCOMPARE(nazad.bitreyt, 4);
        QCOMPARE(nazad.upravlenie, false);
        QCOMPARE(nazad.yazyk, 1);
        Vybor bez = v;
        bez.est_polozhenie = false;
        const Zapisi z = vorelan::zapisi_vybora(bez);
        QVERIFY(!z.count("okno/x"));
        QVERIFY(!z.count("okno/y"));
    }

    // The interface's language, from the kept choice, the system's languages
    // (as QLocale lists them) and the translations there are.
    void yazyk_data()
    {
        QTest::addColumn<QString>("vybrannyy");
        QTest::addColumn<QStringList>("sistemnye");
        QTest::addColumn<QStringList>("perevody");
        QTest::addColumn<QString>("yazyk");
        const QStringList en{"en"};
        QTest::newRow("US English") << "" << QStringList{"en-US", "en-Latn-US", "en"} << en << "en";
        QTest::newRow("British, no plain tag") << "" << QStringList{"en-GB", "en-Latn-GB"} << en << "en";
        QTest::newRow("Russian") << "" << QStringList{"ru-RU", "ru-Cyrl-RU", "ru"} << en << "ru";
        QTest::newRow("C locale") << "" << QStringList{"C"} << en << "ru";
        QTest::newRow("no languages") << "" << QStringList{} << en << "ru";
        QTest::newRow("German: no translation") << "" << QStringList{"de-DE", "de-Latn-DE", "de"} << en << "ru";
        QTest::newRow("first one that fits") << "" << QStringList{"de", "en", "ru"} << en << "en";
        QTest::newRow("Russian before English") << "" << QStringList{"ru", "en"} << en << "ru";
        QTest::newRow("kept Russian over English") << "ru" << QStringList{"en-US", "en"} << en << "ru";
        QTest::newRow("kept English over Russian") << "en" << QStringList{"ru-RU", "ru"} << en << "en";
        QTest::newRow("kept, translation missing") << "en" << QStringList{"ru-RU", "ru"} << QStringList{} << "ru";
        QTest::newRow("kept, unknown") << "xx" << QStringList{"en-US"} << en << "en";
        QTest::newRow("tag case and separators") << "" << QStringList{"EN_us"} << en << "en";
        QTest::newRow("a region's own translation") << "" << QStringList{"pt-BR", "pt"} << QStringList{"pt", "pt_br"}
                                                    << "pt_br";
        QTest::newRow("language alone not a prefix") << "" << QStringList{"enx-US"} << en << "ru";
    }
    void yazyk()
    {
        QFETCH(QString, vybrannyy);
        QFETCH(QStringList, sistemnye);
        QFETCH(QStringList, perevody);
        QFETCH(QString, yazyk);
        std::vector<std::string> s, p;
        for (const QString &t : sistemnye)
            s.push_back(t.toStdString());
        for (const QString &t : perevody)
            p.push_back(t.toStdString());
        QCOMPARE(QString::fromStdString(vorelan::yazyk_interfeysa(vybrannyy.toStdString(), s, p)), yazyk);
    }
};

QTEST_APPLESS_MAIN(TstVybor)
#include "tst_vybor.moc"
