#pragma once
// Finding entries by name: the filter that narrows the shown folder as the
// user types, and the bounded search below it with the phone's find.

#include "ostanovka.h"
#include "spisok.h"

#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

namespace vorelan {

// Whether a row whose name in lower case (v_nizhniy_registr) is `klyuch`
// passes the filter `filtr`: it holds the filter's lower-case form
// anywhere. An empty filter passes everything.
bool podhodit_filtru(std::string_view klyuch, std::string_view filtr_nizhniy);

// The most entries a search lists.
inline constexpr std::size_t PREDEL_POISKA = 2000;

// The name pattern for find -iname: the text anywhere in the name; typed
// "*" and "?" stay wildcards, the other pattern characters match themselves.
std::string shablon_poiska(std::string_view tekst);

// The shell command that searches below `koren`: folders, then the rest,
// each list cut at `predel` + 1 lines so that find ends early.
inline constexpr std::string_view ZNAK_FAYLOV = "vorelan-fayly";
std::string komanda_poiska(const std::string &koren, std::string_view tekst, std::size_t predel = PREDEL_POISKA);

struct Poisk {
    std::vector<Naydennoe> naydeno; // by folder, then by name
    bool bolshe = false;            // more than the bound was found
};

// The command's output: one path a line under `koren`; a line that does not
// begin with it is the rest of a name broken by a line break, and makes
// that entry inexact.
Poisk razobrat_poisk(std::string_view vyvod, const std::string &koren, std::size_t predel = PREDEL_POISKA);

// Searches below `koren`; a cancel ends the phone's find. The result keeps
// the shown rows (`tekushchaya`) and carries what was found. Blocking.
ItogFaylov iskat(const std::string &koren, const std::string &tekst, const std::string &tekushchaya,
                 Ostanovka &ostanovka);

} // namespace vorelan
