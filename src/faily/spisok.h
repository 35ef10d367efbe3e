#pragma once
// Listing one phone folder: the phone's `ls -lA` text turned into entry
// records (which travel to the page as they are: a name is never joined into
// a text and cut out again), the texts a row shows, and the parent rule.

#include "rezultat.h"

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace vorelan {

// One parsed listing line.
struct ElementPapki {
    std::string imya;
    std::string data;
    std::uint64_t bayty = 0;
    bool papka = false;
    // False when the listing text cannot be trusted to carry the name
    // exactly (a line break in it, control characters, undecodable bytes,
    // an ambiguous link arrow, a repeated name): an operation on it could
    // reach another path, so operations refuse it.
    bool tochnoe = true;
    // A regular file whose size field was a valid number: `bayty` is its
    // exact size (a link's is its target's length, a device's none).
    bool razmer_tochnyy = false;
    // The first letter of the permissions: "-" file, "d" folder, "l" link...
    char vid = '-';

    bool operator==(const ElementPapki &) const = default;
};

// An entry found by a search below a folder.
struct Naydennoe {
    std::string papka; // the folder that holds it
    std::string imya;
    bool papka_li = false;
    // False when the search's output could not carry the path exactly.
    bool tochnoe = true;

    bool operator==(const Naydennoe &) const = default;
};

// A successful listing of `put`.
struct SpisokPapki {
    std::string put;
    std::vector<ElementPapki> zapisi; // in display order
    std::string soobshchenie;
    // What went wrong in an operation that still ended in this listing (a
    // file of a queue that could not be sent), one text per line.
    std::string oshibki;
    // The folder was not read again: the rows shown stay, only the message
    // and the errors are new.
    bool prezhnie_stroki = false;
    // Names of the rows to select once the listing is shown (a renamed
    // entry, what was pasted into this folder).
    std::vector<std::string> vydelit;
    // A move or copy that waits for the user's answer to this question
    // (names taken in its target); nothing ran.
    std::string vopros;
    // A file downloaded into the cache, to open on the desktop.
    std::string otkryt;
    // A search's results, in place of the rows.
    std::optional<std::vector<Naydennoe>> naydennye;
};
using ItogFaylov = Rezultat<SpisokPapki>;

// Lists `put` on the phone through `adb shell ls -lA`. Blocking.
ItogFaylov prochitat_papku(const std::string &put, const std::string &soobshchenie);
// The end of a queue of transfers: the folder read again with the queue's
// message, and each failed entry's text added to the listing's own.
ItogFaylov posle_ocheredi(const std::string &put, const std::string &soobshchenie,
                          const std::vector<std::string> &oshibki);

// One line of `ls -l`, or nothing when it is not an entry.
std::optional<ElementPapki> razobrat_stroku(std::string_view stroka);

// The whole `ls -lA` output: entries in display order (folders first, then by
// the full Unicode lower-case form of the name as UTF-8 bytes; stable), with
// `tochnoe` cleared where the surrounding lines make a name doubtful.
std::vector<ElementPapki> razobrat_vyvod(std::string_view vyvod);

// The name as a row shows it: control characters, which would show as
// nothing, become their visible symbols (U+2400 and on, U+2421 for DEL).
std::string imya_dlya_pokaza(std::string_view imya);

// Whether the text holds a control character (below U+0020, or DEL).
bool est_upravlyayushchiy_znak(std::string_view tekst);

// Whether a name or path from the phone's output may not be its real bytes:
// a control character in it (the phone prints them raw or replaced), or
// U+FFFD (bytes that were not UTF-8 were lost on the way).
bool somnitelnye_znaki(std::string_view tekst);

// The full Unicode lower-case form of UTF-8 text (locale independent).
std::string v_nizhniy_registr(std::string_view tekst);

std::string roditel(const std::string &put);

} // namespace vorelan
