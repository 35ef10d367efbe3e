#include "zapomnennyy_vybor.h"

#include "fayly.h"
#include "vybor.h"

#include <QGuiApplication>
#include <QScreen>
#include <QSettings>

namespace vorelan {

ZapomnennyyVybor::ZapomnennyyVybor(QObject *roditel)
    : QObject(roditel),
      fayl_(std::make_unique<QSettings>(QString::fromStdString(papka_nastroek() + "/vybor.ini"),
                                        QSettings::IniFormat))
{
    // An unreadable or damaged file reads as empty: every value keeps its default.
    std::map<std::string, std::string> zapisi;
    for (const QString &k : fayl_->allKeys())
        if (!k.isEmpty())
            zapisi[k.toStdString()] = fayl_->value(k).toString().toStdString();
    std::vector<Pryamougolnik> ekrany;
    for (const QScreen *e : QGuiApplication::screens()) {
        const QRect r = e->availableGeometry();
        ekrany.push_back({r.x(), r.y(), r.width(), r.height()});
    }
    const Vybor v = razobrat_vybor(zapisi, ekrany);
    setEst_polozhenie(v.est_polozhenie);
    setOkno_x(v.okno_x);
    setOkno_y(v.okno_y);
    setOkno_shirina(v.okno_shirina);
    setOkno_vysota(v.okno_vysota);
    setOkno_razvernuto(v.okno_razvernuto);
    setRazdel(v.razdel);
    setRazmer(v.razmer);
    setBitreyt(v.bitreyt);

    // A position written from QML is a known position from then on.
    connect(this, &ZapomnennyyVybor::okno_xChanged, this, [this] { setEst_polozhenie(true); });
    connect(this, &ZapomnennyyVybor::okno_yChanged, this, [this] { setEst_polozhenie(true); });
#define VORELAN_SOHRANYAT_(T, imya, Imya, nach) \
    connect(this, &ZapomnennyyVybor::imya##Changed, this, &ZapomnennyyVybor::sohranit);
    ZAPOMNENNYY_VYBOR_SVOYSTVA(VORELAN_SOHRANYAT_)
#undef VORELAN_SOHRANYAT_
}

ZapomnennyyVybor::~ZapomnennyyVybor() = default; // QSettings writes what is pending

void ZapomnennyyVybor::sohranit()
{
    // QSettings writes later, from the event loop or when it goes; the folder
    // must be there by then.
    if (!papka_est_)
        papka_est_ = sozdat_papki(papka_nastroek()).uspekh();
    if (!papka_est_)
        return;
    Vybor v;
    v.est_polozhenie = est_polozhenie();
    v.okno_x = okno_x();
    v.okno_y = okno_y();
    v.okno_shirina = okno_shirina();
    v.okno_vysota = okno_vysota();
    v.okno_razvernuto = okno_razvernuto();
    v.razdel = razdel();
    v.razmer = razmer();
    v.bitreyt = bitreyt();
    for (const auto &[k, z] : zapisi_vybora(v))
        fayl_->setValue(QString::fromStdString(k), QString::fromStdString(z));
}

} // namespace vorelan
