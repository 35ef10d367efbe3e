#pragma once
// Opening a phone file on the desktop: it is downloaded into a folder of its
// own in a private cache (named by the phone, path, size and date, so a file
// that changed on the phone is fetched anew), kept there read-only so that
// nobody takes it for the phone's copy, and the cache kept within its bound,
// the files opened longest ago going first.

#include "ostanovka.h"
#include "peredachi.h"
#include "rezultat.h"

#include <cstdint>
#include <optional>
#include <string>

namespace vorelan {

// Bound of all the files kept for opening together. The file just opened
// stays whatever its size.
inline constexpr std::uint64_t PREDEL_KESHA_OTKRYTYH = std::uint64_t(2) << 30;

// The cache folder's name for one phone file: hexadecimal SHA-256 of
// "serial\npath\nsize\ndate", cut to 32 digits.
std::string klyuch_otkrytogo(const std::string &seriya, const std::string &put, std::optional<std::uint64_t> bayty,
                             const std::string &data);

// The copy of the phone file `polnyy_put` (named `imya`, `bayty` long when
// known) in `kesh`/`klyuch`, downloaded unless a copy of that size is
// already there; its folder's time is set to now either way. Its path, or
// the error text (a cancel: tekst_otmeny()). Blocking.
Rezultat<std::string> kopiya_dlya_otkrytiya(const std::string &kesh, const std::string &klyuch,
                                            const std::string &polnyy_put, const std::string &imya,
                                            std::optional<std::uint64_t> bayty, std::uint64_t predel,
                                            Ostanovka &ostanovka, const Soobshchit &soobshchit);

} // namespace vorelan
