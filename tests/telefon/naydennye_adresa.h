#pragma once
// The addresses and names of the phones the connection page offers to
// connect, in its order, for comparing in one line.

#include "telefon.h"

#include <QStringList>

namespace vorelan::test {

inline QStringList adresa(Telefon &t)
{
    QStringList vyhod;
    for (const auto &s : t.naydennye()->stroki())
        if (s.gotov)
            vyhod << s.adres;
    return vyhod;
}

inline QStringList imena(Telefon &t)
{
    QStringList vyhod;
    for (const auto &s : t.naydennye()->stroki())
        if (s.gotov)
            vyhod << s.imya;
    return vyhod;
}

} // namespace vorelan::test
