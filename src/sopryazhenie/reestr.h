#pragma once
// The registry of paired phones, kept in "sopryazhennye.json".

#include "rezultat.h"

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

// Nothing to do (nullopt), the new list of names, or an error text.
Rezultat<std::optional<std::vector<std::string>>> udalit_po_nomeru(int nomer);

} // namespace vorelan
