// The backend types as QML sees them: their element names, their properties
// in order, and the calls a page can make, with parameter names. A change
// here changes what the pages may bind to.

#include "ekran.h"
#include "faily.h"
#include "svyaz.h"
#include "telefon.h"
#include "zapomnennyy_vybor.h"

#include <QMetaMethod>
#include <QMetaProperty>
#include <QtTest>

using namespace vorelan;

// Checks backend classes against hand-written lists through their static meta-objects, so no
// backend object is created. For each type tipy_data gives one row, and tipy then runs once per
// row, turning the meta-object's own members into strings that must equal the row's lists in
// content and order. vyzov renders one method for that comparison, and narusheniya returns the
// breaches of the property convention, which must come out empty. The declaration here lets a
// meta-object pointer travel in a test column.
Q_DECLARE_METATYPE(const QMetaObject *)

namespace {

// "imya(Tip imya, …)" for a call a page can make.
QString vyzov(const QMetaMethod &m)
{
    QStringList parametry;
    const auto tipy = m.parameterTypes();
    const auto imena = m.parameterNames();
    // value(i) gives an empty name rather than an out-of-range access. An unnamed int parameter
    // would read "int " with a trailing space, so it cannot match a named one in the lists.
    for (qsizetype i = 0; i < tipy.size(); ++i)
        parametry << QString::fromLatin1(tipy[i] + ' ' + imena.value(i));
    return QString::fromLatin1(m.name()) + '(' + parametry.join(", ") + ')';
}

// Every property but a constant one is declared the one way: a change
// signal named after it and a `set` slot taking its type (writable from
// QML or read-only, as the list below says). What breaks that is returned.
QStringList narusheniya(const QMetaObject &mo, const QMetaProperty &p)
{
    QStringList n;
    const QString imya = QString::fromLatin1(p.name());
    // A constant property never changes, so it needs neither signal nor setter and the checks
    // below are skipped; being writable is its only possible breach.
    if (p.isConstant())
        return p.isWritable() ? QStringList{imya + " is constant but writable"} : n;
    // A property declared without a change signal yields an invalid method with an empty name, so
    // it is reported here too.
    if (QString::fromLatin1(p.notifySignal().name()) != imya + "Changed")
        n << imya + ": no change signal " + imya + "Changed";
    // Only the first letter is raised: a QString property named put needs setPut(QString), and a
    // bool pokazat_mesto needs setPokazat_mesto(bool).
    const QString setter = "set" + imya.left(1).toUpper() + imya.mid(1) + '(' + p.typeName() + ')';
    const int i = mo.indexOfMethod(setter.toLatin1().constData());
    // The lookup gives -1 unless name and parameter type both match. A setter marked Q_INVOKABLE
    // instead of declared as a slot also counts as a breach.
    if (i < 0 || mo.method(i).methodType() != QMetaMethod::Slot)
        n << imya + ": no slot " + setter;
    return n;
}

} // namespace

class TstObekty : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void tipy_data()
    {
        // The column names and types must match the QFETCH lines in tipy, or the fetch fails at
        // run time.
        QTest::addColumn<const QMetaObject *>("mo");
        QTest::addColumn<QString>("element");
        QTest::addColumn<QStringList>("svoystva");
        QTest::addColumn<QStringList>("vyzovy");

        QTest::newRow("Telefon")
            << &Telefon::staticMetaObject << "Telefon"
            << QStringList{"podklyuchen", "zanyat", "imya", "sposob", "poUsb", "versiya", "batareya",
                           "oshibka", "perepodklyuchenie", "soobshchenie", "poiskVSeti", "seriya", "podrobnosti",
                           "naydennye", "qr"}
            << QStringList{"obnovit()", "sopryach(QString adres, QString kod)", "podklyuchit(QString adres)",
                           "podklyuchit_ili_sopryach(QString adres, QString kod)", "po_kabelyu()",
                           "otklyuchit()", "snimok_ekrana()", "novyy_qr()", "ubrat_qr()"};
        // "anonymous" is what QML_ANONYMOUS records as the element name: pages can use such an
        // object but not create one by name.
        QTest::newRow("QrSopryazhenie")
            << &QrSopryazhenie::staticMetaObject << "anonymous" << QStringList{"tekst", "bezAvahi", "oshibka"}
            << QStringList{};
        QTest::newRow("Faily")
            << &Faily::staticMetaObject << "Faily"
            << QStringList{"put", "zanyat", "oshibka", "soobshchenie", "peredacha", "progress", "hod", "vybrannye",
                           "tekushchaya", "prochitano", "seriya rw", "miniatyura_idet", "mesto", "pokazat_mesto rw",
                           "pereimenuemaya", "v_bufere", "bufer_vyrezan", "vopros_vstavki", "filtr rw", "poisk",
                           "zapisi", "naydennye", "papkaZagruzok"}
            << QStringList{"obnovit()", "otkryt_stroku(int stroka)", "naverkh()", "sozdat_papku(QString imya)",
                           "otpravit_fayly(QList<QUrl> adresa)", "otmenit()", "vybrat(int stroka, int modifikatory)",
                           "vybrat_vse()", "klavisha(int klavisha, int modifikatory, int na_stranice)",
                           "skachat_vybrannoe(QUrl kuda)", "udalit_vybrannoe()", "vopros_udaleniya()",
                           "vidimye_stroki(int ot, int do_)", "nachat_pereimenovanie()", "pereimenovat(QString imya)",
                           "otmenit_pereimenovanie()", "vyrezat()", "kopirovat()", "vstavit()",
                           "peretashchit(int stroka, bool kopirovat)", "tolko_prilozheniya(QList<QUrl> adresa)",
                           "ustanovit_fayly(QList<QUrl> adresa)", "ustanovit_vybrannoe()", "iskat_glubzhe()",
                           "otkryt_naydennoe(int stroka)", "zakryt_poisk()", "otvetit_na_vopros(int otvet)"};
        // moc lists a method with a default argument twice, full form first and then without that
        // argument, so snimok and zapisat each take two entries in that order.
        QTest::newRow("Ekran")
            << &Ekran::staticMetaObject << "Ekran"
            << QStringList{"idyot", "zanyat", "oshibka", "shirina", "vysota", "razmer rw", "bitreyt rw",
                           "zapisyvaet", "soobshchenie", "seriya rw", "perepodklyuchenie rw", "upravlenie rw",
                           "upravlyaet", "chasyZapisi"}
            << QStringList{"nachat()", "ostanovit()", "perezapustit()", "snimok(QString imya)", "snimok()",
                           "zapisat(QString imya)", "zapisat()", "ostanovit_zapis()", "paint(QPainter* painter)",
                           "knopka(Knopka knopka)"};
        QTest::newRow("Svyaz")
            << &Svyaz::staticMetaObject << "Svyaz"
            << QStringList{"ishchem", "sostoyanie", "telefon", "kod", "oshibka", "sopryazhennye"}
            << QStringList{"zapustit()", "podtverdit()", "otklonit()", "zabyt(int nomer)"};
        QTest::newRow("ZapomnennyyVybor")
            << &ZapomnennyyVybor::staticMetaObject << "ZapomnennyyVybor"
            << QStringList{"est_polozhenie rw", "okno_x rw", "okno_y rw", "okno_shirina rw", "okno_vysota rw",
                           "okno_razvernuto rw", "razdel rw", "razmer rw", "bitreyt rw", "upravlenie rw", "yazyk rw",
                           "varianty", "razdely", "razdelSvyazi"}
            << QStringList{};
    }
    void tipy()
    {
        QFETCH(const QMetaObject *, mo);
        QFETCH(QString, element);
        QFETCH(QStringList, svoystva);
        QFETCH(QStringList, vyzovy);

        // Without the class info entry the index is -1 and the value reads as an empty string, so
        // an unregistered type fails here.
        QCOMPARE(QString::fromLatin1(mo->classInfo(mo->indexOfClassInfo("QML.Element")).value()), element);
        QStringList est;
        QStringList oshibki;
        // A page may write only what is marked " rw".
        for (int i = mo->propertyOffset(); i < mo->propertyCount(); ++i) {
            // Counting from propertyOffset leaves out inherited properties such as objectName;
            // only the class's own are compared.
            const QMetaProperty p = mo->property(i);
            est << QString::fromLatin1(p.name()) + (p.isWritable() ? " rw" : "");
            oshibki << narusheniya(*mo, mo->property(i));
        }
        // QCOMPARE leaves the function on failure, so a wrong property list hides the convention
        // and method checks until it is put right.
        QCOMPARE(est, svoystva);
        QCOMPARE(oshibki, QStringList());
        est.clear();
        // Signals and slots are filtered out below, so property setters never appear in the
        // expected calls; only Q_INVOKABLE methods of the class itself do.
        for (int i = mo->methodOffset(); i < mo->methodCount(); ++i)
            if (mo->method(i).methodType() == QMetaMethod::Method)
                est << vyzov(mo->method(i));
        QCOMPARE(est, vyzovy);
    }
};

QTEST_MAIN(TstObekty)
#include "tst_obekty.moc"
