/*
 * Runs `df -k` on the phone for one path, takes the first line stroka_df accepts and words its two
 * sizes for the page. Output without such a line becomes an error that carries the whole text, so
 * df's own words stay readable.
 */
#include "mesto.h"

#include "tekst.h"
#include "vypolnit_adb.h"

#include <QCoreApplication>

#include <utility>

namespace vorelan {

std::optional<Mesto> razobrat_df(std::string_view vyvod)
{
    bool zagolovok = true;
    for (const std::string_view stroka : stroki(vyvod)) {
        // exchange clears the flag on the first pass: just line one is skipped, whatever it holds.
        if (std::exchange(zagolovok, false))
            continue;
        if (const auto df = stroka_df(stroka))
            return Mesto{df->vsego, df->svobodno};
    }
    return std::nullopt;
}

std::string tekst_mesta(const Mesto &mesto)
{
    return QCoreApplication::translate("faily", "Свободно %1 из %2")
        .arg(QString::fromStdString(razmer_tekstom(mesto.svobodno)),
             QString::fromStdString(razmer_tekstom(mesto.vsego)))
        .toStdString();
}

Rezultat<Mesto> prochitat_mesto(const std::string &put)
{
    auto vyvod = vypolnit_adb({"shell", "df -k -- " + v_kavychkah(put)});
    if (!vyvod)
        return oshibka(vyvod.oshibka());
    if (auto mesto = razobrat_df(*vyvod))
        return *mesto;
    return oshibka("df: " + *vyvod);
}

} // namespace vorelan
