// Recording from the screen item. Only the refusals that need no recorder
// are here for now.
#include "ekran.h"

namespace vorelan {

void Ekran::zapisat(const QString &)
{
    if (zapisyvaet())
        return;
    setSoobshchenie(QStringLiteral("Запись не начата: трансляция не идёт"));
}

void Ekran::ostanovit_zapis() {}

} // namespace vorelan
