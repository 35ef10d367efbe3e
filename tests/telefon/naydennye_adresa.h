#pragma once
// The addresses and names of the phones the connection page offers to
// connect, in its order, for comparing in one line.

#include "telefon.h"

#include <QStringList>

namespace vorelan::test {

inline QStringList gotovye(Telefon &t, QString NaydennyyTelefon::*pole)
{
    QStringList vyhod;
    for (const auto &s : t.naydennye()->stroki())
        if (s.gotov)
            vyhod << s.*pole;
    return vyhod;
}
inline QStringList adresa(Telefon &t) { return gotovye(t, &NaydennyyTelefon::adres); }
inline QStringList imena(Telefon &t) { return gotovye(t, &NaydennyyTelefon::imya); }

} // namespace vorelan::test
