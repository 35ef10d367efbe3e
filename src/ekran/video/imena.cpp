#include "imena.h"

#include "perevod.h"

#include <QCoreApplication>

namespace vorelan {

namespace {

// `shablon` holds the time as %1.
std::string s_vremenem(const QString &shablon, const std::tm &vremya)
{
    // Hyphens instead of colons: the name stays valid on every file system
    // the folder may be on.
    char data[32];
    std::strftime(data, sizeof data, "%Y-%m-%d %H-%M-%S", &vremya);
    return zapolnit(shablon, data);
}

} // namespace

std::string imya_snimka(const std::tm &vremya)
{
    return s_vremenem(QCoreApplication::translate("ekran", "Снимок %1"), vremya);
}

std::string imya_zapisi(const std::tm &vremya)
{
    return s_vremenem(QCoreApplication::translate("ekran", "Запись %1"), vremya);
}

std::tm mestnoe_vremya()
{
    const std::time_t seychas = std::time(nullptr);
    std::tm vremya{};
    localtime_r(&seychas, &vremya);
    return vremya;
}

} // namespace vorelan
