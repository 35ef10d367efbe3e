#include "kartinka.h"

#include "dekoder.h"
#include "fayly.h"
#include "imena.h"
#include "papki.h"
#include "perevod.h"

#include <QCoreApplication>

#include <algorithm>
#include <cmath>
#include <unistd.h>

namespace vorelan {

namespace {
void osvobodit(void *bufer) { std::free(bufer); }
} // namespace

QImage v_kartinku(Kadr &&kadr)
{
    std::uint8_t *dannye = kadr.bufer.get();
    QImage k(dannye, kadr.shirina, kadr.vysota, qsizetype(kadr.shirina * BAYT_NA_TOCHKU), QImage::Format_RGB32,
             osvobodit, dannye);
    if (k.isNull())
        return k; // the buffer stays with the Kadr and goes with it
    (void)kadr.bufer.release();
    return k;
}

std::optional<OshibkaSnimka> sohranit_snimok(const QImage &kartinka, const std::string &papka,
                                             const std::string &imya)
{
    if (Gotovo r = sozdat_papki(papka); !r)
        return OshibkaSnimka{true, r.oshibka()};
    // A second snapshot within the same second gets "imya (2).png", not the first one's file.
    const auto svobodnoe = sozdat_pod_svobodnym_imenem(papka, imya + ".png");
    if (!svobodnoe)
        return OshibkaSnimka{false, soedinit(papka, imya + ".png")};
    if (kartinka.save(QString::fromStdString(*svobodnoe), "PNG", -1))
        return std::nullopt;
    ::unlink(svobodnoe->c_str());
    return OshibkaSnimka{false, *svobodnoe};
}

namespace {
QString ne_sohranen(const std::string &prichina)
{
    return QCoreApplication::translate("ekran", "Снимок не сохранён: %1").arg(QString::fromStdString(prichina));
}
} // namespace

QString snyat_v_papku(const QImage &kartinka, const std::string &papka, const std::string &imya)
{
    const auto oshibka = sohranit_snimok(kartinka, papka, imya.empty() ? imya_snimka(mestnoe_vremya()) : imya);
    if (!oshibka)
        return QCoreApplication::translate("ekran", "Снимок сохранён в %1")
            .arg(QString::fromStdString(sokratit_put(papka)));
    if (oshibka->papka)
        return ne_sohranen(oshibka->tekst);
    return QCoreApplication::translate("ekran", "Снимок не сохранён в %1")
        .arg(QString::fromStdString(sokratit_put(oshibka->tekst)));
}

QString snyat_v_papku(const IshodnyyKadr &ishodnyy, const std::string &papka, const std::string &imya)
{
    auto celyy = razvernut(ishodnyy);
    if (!celyy)
        return ne_sohranen(celyy.oshibka());
    const QImage kartinka = v_kartinku(std::move(*celyy));
    if (kartinka.isNull())
        return ne_sohranen(zapolnit(QCoreApplication::translate("ekran", "не хватило памяти под кадр")));
    return snyat_v_papku(kartinka, papka, imya);
}

RazmerKadra razmer_na_ekrane(double shirina, double vysota, double plotnost)
{
    // Nothing larger than the largest picture is of use; a size that is not
    // a number is none.
    const auto v_predelah = [](double x, double do_) { return std::isfinite(x) && x > 0 ? std::min(x, do_) : 0.0; };
    constexpr double PREDEL = NAIBOLSHAYA_STORONA;
    // As the item sizes its texture: the size rounded, then times the ratio, rounded.
    const QSize s = QSize(qRound(v_predelah(shirina, PREDEL)), qRound(v_predelah(vysota, PREDEL))) *
                    v_predelah(plotnost, 16);
    if (s.width() <= 0 || s.height() <= 0)
        return {};
    return {std::min<std::int32_t>(s.width(), NAIBOLSHAYA_STORONA), std::min<std::int32_t>(s.height(), NAIBOLSHAYA_STORONA)};
}

} // namespace vorelan
