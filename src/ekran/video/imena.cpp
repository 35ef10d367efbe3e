#include "imena.h"


namespace vorelan {

namespace {

std::string s_vremenem(const char *nachalo, const std::tm &vremya)
{
    // Hyphens instead of colons: the name stays valid on every file system
    // the folder may be on.
    char data[32];
    std::strftime(data, sizeof data, "%Y-%m-%d %H-%M-%S", &vremya);
    return std::string(nachalo) + ' ' + data;
}

} // namespace

std::string imya_snimka(const std::tm &vremya) { return s_vremenem("Снимок", vremya); }

std::string imya_zapisi(const std::tm &vremya) { return s_vremenem("Запись", vremya); }

std::tm mestnoe_vremya()
{
    const std::time_t seychas = std::time(nullptr);
    std::tm vremya{};
    localtime_r(&seychas, &vremya);
    return vremya;
}

} // namespace vorelan
