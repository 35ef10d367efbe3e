#include "kartinka.h"

#include "fayly.h"
#include "imena.h"
#include "papki.h"

#include <QCoreApplication>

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

QString snyat_v_papku(const QImage &kartinka, const std::string &papka, const std::string &imya)
{
    const auto oshibka = sohranit_snimok(kartinka, papka, imya.empty() ? imya_snimka(mestnoe_vremya()) : imya);
    if (!oshibka)
        return QCoreApplication::translate("ekran", "Снимок сохранён в %1")
            .arg(QString::fromStdString(sokratit_put(papka)));
    if (oshibka->papka)
        return QCoreApplication::translate("ekran", "Снимок не сохранён: %1")
            .arg(QString::fromStdString(oshibka->tekst));
    return QCoreApplication::translate("ekran", "Снимок не сохранён в %1")
        .arg(QString::fromStdString(sokratit_put(oshibka->tekst)));
}

} // namespace vorelan
