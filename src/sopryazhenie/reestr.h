#pragma once
// The registry of paired phones, kept in "sopryazhennye.json".

#include "rezultat.h"

#include <functional>
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace vorelan {

struct Sopryazhennyy {
    std::string ustroystvo;
    std::string imya;
    std::string otpechatok;
    bool operator==(const Sopryazhennyy &) const = default;
};

// Ordered by device id byte by byte (std::string compares as unsigned char).
using Reestr = std::map<std::string, Sopryazhennyy>;

// A JSON string literal: quotes, backslash and control characters escaped,
// everything else (non-ASCII and "/" included) as is.
std::string v_json_stroku(std::string_view tekst);

// The lenient reading of a registry text and the exact compact writing.
Reestr razobrat_reestr(std::string_view tekst);
std::string tekst_reestra(const Reestr &reestr);

Reestr prochitat_reestr();
Gotovo zapisat_reestr(const Reestr &reestr);
std::vector<std::string> imena_reestra(const Reestr &reestr);
std::vector<Sopryazhennyy> zapisi_reestra(const Reestr &reestr);

// Reads the file anew, applies the change and writes the result when the
// change says so (returns true), all under a lock file in the configuration
// folder: two writers (a session storing a phone, the user forgetting one,
// another instance) never lose each other's change. Gives the registry as
// it is afterwards.
Rezultat<Reestr> izmenit_reestr(const std::function<bool(Reestr &)> &izmenenie);

// Removes the phone with this device id if it still has this fingerprint:
// the row the user saw, even when the list changed meanwhile. Nothing to do
// (nullopt), the registry afterwards, or an error text.
Rezultat<std::optional<Reestr>> udalit_telefon(const Sopryazhennyy &telefon);

} // namespace vorelan
