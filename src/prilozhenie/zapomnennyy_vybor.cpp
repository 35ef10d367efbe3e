#include "zapomnennyy_vybor.h"

#include "fayly.h"
#include "papki.h"
#include "vybor.h"

#include <QCoreApplication>
#include <QGuiApplication>
#include <QScreen>
#include <QSettings>

namespace vorelan {

namespace {

std::unique_ptr<QSettings> fayl_vybora()
{
    return std::make_unique<QSettings>(QString::fromStdString(papka_nastroek() + "/vybor.ini"), QSettings::IniFormat);
}

Vybor razobrat_fayl(QSettings &fayl)
{
    // An unreadable or damaged file reads as empty: every value keeps its default.
    std::map<std::string, std::string> zapisi;
    for (const QString &k : fayl.allKeys())
        if (!k.isEmpty())
            zapisi[k.toStdString()] = fayl.value(k).toString().toStdString();
    std::vector<Pryamougolnik> ekrany;
    for (const QScreen *e : QGuiApplication::screens()) {
        const QRect r = e->availableGeometry();
        ekrany.push_back({r.x(), r.y(), r.width(), r.height()});
    }
    return razobrat_vybor(zapisi, ekrany);
}

} // namespace

Vybor prochitat_vybor() { return razobrat_fayl(*fayl_vybora()); }

ZapomnennyyVybor::ZapomnennyyVybor(QObject *roditel) : QObject(roditel), fayl_(fayl_vybora())
{
    const Vybor v = razobrat_fayl(*fayl_);
#define VORELAN_VZYAT_(T, imya, Imya, nach, dostup, klyuch, pravilo) set##Imya(v.imya);
    VORELAN_VYBOR_POLYA(VORELAN_VZYAT_)
#undef VORELAN_VZYAT_

    // A position written from QML is a known position from then on.
    connect(this, &ZapomnennyyVybor::okno_xChanged, this, [this] { setEst_polozhenie(true); });
    connect(this, &ZapomnennyyVybor::okno_yChanged, this, [this] { setEst_polozhenie(true); });
#define VORELAN_SOHRANYAT_(T, imya, Imya, nach, dostup, klyuch, pravilo) \
    connect(this, &ZapomnennyyVybor::imya##Changed, this, &ZapomnennyyVybor::sohranit);
    VORELAN_VYBOR_POLYA(VORELAN_SOHRANYAT_)
#undef VORELAN_SOHRANYAT_
}

ZapomnennyyVybor::~ZapomnennyyVybor() = default; // QSettings writes what is pending

QVariantMap ZapomnennyyVybor::varianty() const
{
    QVariantMap vse;
    for (const OpisaniePolya &p : POLYA_VYBORA) {
        if (p.pravilo.vid != Pravilo::Vid::Varianty)
            continue;
        QVariantList spisok;
        for (const Variant &d : p.pravilo.varianty)
            spisok.append(QVariantMap{{QStringLiteral("tekst"), QCoreApplication::translate("prilozhenie", d.tekst)},
                                      {QStringLiteral("znachenie"), d.znachenie}});
        vse.insert(QString::fromLatin1(p.imya), spisok);
    }
    return vse;
}

QVariantList ZapomnennyyVybor::razdely() const
{
    QVariantList vse;
    for (const Razdel &r : RAZDELY)
        vse.append(QVariantMap{{QStringLiteral("nazvanie"), QCoreApplication::translate("prilozhenie", r.nazvanie)},
                               {QStringLiteral("znachok"), QString::fromLatin1(r.znachok)},
                               {QStringLiteral("bezTelefona"), r.bez_telefona}});
    return vse;
}

void ZapomnennyyVybor::sohranit()
{
    // QSettings writes later, from the event loop or when it goes; the folder
    // must be there by then.
    if (!papka_est_)
        papka_est_ = sozdat_papki(papka_nastroek()).uspekh();
    if (!papka_est_)
        return;
    Vybor v;
#define VORELAN_OTDAT_(T, imya, Imya, nach, dostup, klyuch, pravilo) v.imya = imya();
    VORELAN_VYBOR_POLYA(VORELAN_OTDAT_)
#undef VORELAN_OTDAT_
    for (const auto &[k, z] : zapisi_vybora(v))
        fayl_->setValue(QString::fromStdString(k), QString::fromStdString(z));
}

} // namespace vorelan
