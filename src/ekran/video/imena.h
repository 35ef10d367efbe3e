#pragma once
// The names the Screen page gives its files.

#include <ctime>
#include <string>

namespace vorelan {

// File names without extension for a snapshot or a recording made at a
// local time: "Снимок 2026-12-15 09-05-07", "Запись 2026-12-15 09-05-07".
std::string imya_snimka(const std::tm &vremya);
std::string imya_zapisi(const std::tm &vremya);

// The local time now.
std::tm mestnoe_vremya();

} // namespace vorelan
