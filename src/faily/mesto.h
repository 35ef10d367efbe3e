#pragma once
// The free and total space of the phone storage that holds a folder, read
// from the phone's `df -k`.

#include "rezultat.h"

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace vorelan {

struct Mesto {
    std::uint64_t vsego = 0;    // bytes
    std::uint64_t svobodno = 0; // bytes an app may still write

    bool operator==(const Mesto &) const = default;
};

// The first file system line of `df -k` output after its header (see
// stroka_df); nothing when there is none.
std::optional<Mesto> razobrat_df(std::string_view vyvod);

// "Свободно 12.3 ГБ из 64.0 ГБ".
std::string tekst_mesta(const Mesto &mesto);

// Asks the phone for the storage of `put`. Blocking.
Rezultat<Mesto> prochitat_mesto(const std::string &put);

} // namespace vorelan
