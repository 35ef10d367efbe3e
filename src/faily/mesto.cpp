#include "mesto.h"

#include "tekst.h"
#include "vypolnit_adb.h"

#include <QCoreApplication>

#include <charconv>
#include <limits>
#include <utility>
#include <vector>

namespace vorelan {

namespace {

std::optional<std::uint64_t> chislo(std::string_view s)
{
    std::uint64_t n = 0;
    const auto [konec, kod] = std::from_chars(s.data(), s.data() + s.size(), n);
    if (kod != std::errc() || konec != s.data() + s.size())
        return std::nullopt;
    return n;
}

std::uint64_t v_bayty(std::uint64_t blokov)
{
    constexpr std::uint64_t MAKS = std::numeric_limits<std::uint64_t>::max() / 1024;
    return blokov > MAKS ? std::numeric_limits<std::uint64_t>::max() : blokov * 1024;
}

} // namespace

std::optional<Mesto> razobrat_df(std::string_view vyvod)
{
    // The words of every line but the header, in a row: a wrapped line
    // then reads as if it were one.
    std::vector<std::string_view> vse;
    bool zagolovok = true;
    for (const std::string_view stroka : stroki(vyvod)) {
        if (std::exchange(zagolovok, false))
            continue;
        for (const std::string_view s : slova(stroka))
            vse.push_back(s);
    }
    for (size_t i = 3; i < vse.size(); ++i) {
        const std::string_view procent = vse[i];
        if (procent.size() < 2 || procent.back() != '%' || !chislo(procent.substr(0, procent.size() - 1)))
            continue;
        const auto vsego = chislo(vse[i - 3]), zanyato = chislo(vse[i - 2]), svobodno = chislo(vse[i - 1]);
        if (vsego && zanyato && svobodno)
            return Mesto{v_bayty(*vsego), v_bayty(*svobodno)};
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
