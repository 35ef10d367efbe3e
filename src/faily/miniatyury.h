#pragma once
// Thumbnails of the images in the shown folder: which files get one, where
// and under which name they are kept, what leaves the cache when it is full,
// the order in which they are fetched, and the making of one thumbnail.

#include "ostanovka.h"
#include "rezultat.h"
#include "fayly.h"

#include <QImage>

#include <cstdint>
#include <optional>
#include <set>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace vorelan {

// Larger images are not fetched whole for a thumbnail: the transfer would
// cost more than the picture is worth. A JPEG's embedded thumbnail is read
// from the file's head whatever its size.
inline constexpr std::uint64_t NAIBOLSHE_DLYA_MINIATYURY = std::uint64_t(20) << 20;
// Bound of all thumbnails kept on disk together.
inline constexpr std::uint64_t PREDEL_KESHA_MINIATYUR = std::uint64_t(50) << 20;
// Longest side of a thumbnail in pixels (the row shows it at a half for
// screens of double density).
inline constexpr int STORONA_MINIATYURY = 64;

// Whether the entry gets a thumbnail: a regular file of known exact size
// whose ending names an image format that is among `formaty` (the lower-case
// names the image reader knows): a JPEG of any size, others up to
// NAIBOLSHE_DLYA_MINIATYURY.
bool nuzhna_miniatyura(std::string_view imya, std::optional<std::uint64_t> bayty, const std::set<std::string> &formaty);

// Whether the name's ending is a JPEG's, whose head may hold a thumbnail.
bool jpeg_po_imeni(std::string_view imya);

// The picture turned as the EXIF orientation (1 to 8) says it is to be shown.
QImage povernut_po_exif(const QImage &kartinka, int orientaciya);

// The cache's file name of a thumbnail: the SHA-256 of
// "serial\npath\nsize\ndate" in hex, and ".png". A changed file (other size
// or date) gets another name, so a stale thumbnail is never shown.
std::string klyuch_miniatyury(const std::string &seriya, const std::string &put, std::uint64_t bayty,
                              const std::string &data);

// The size an image of `shirina` x `vysota` is decoded at: within `storona`
// on its longer side with its proportions, never enlarged, never below 1.
std::pair<int, int> razmer_miniatyury(int shirina, int vysota, int storona);

// The images of one listing waiting for their thumbnails. Only the rows the
// view shows and one screen below them are fetched: those shown first, in row
// order, then the next screen's; the rest wait until they are scrolled to.
class OcheredMiniatyur {
public:
    struct Zadanie {
        int stroka = 0;
        std::string imya;
        std::uint64_t bayty = 0;
        std::string data;

        bool operator==(const Zadanie &) const = default;
    };

    // A new listing: the queue holds these. The rows shown are forgotten
    // for another folder; the same folder read again keeps them (its view
    // may show the same rows and not tell them again).
    void zadat(std::vector<Zadanie> zadaniya, bool drugaya_papka);
    // The rows from `ot` to `do_` (inclusive) are on screen.
    void vidimye(int ot, int do_);
    // Whether the view has told which rows it shows for this folder.
    bool pokazano() const { return pokazano_; }
    // Whether the row is on screen or in the screen below it.
    bool nuzhna(int stroka) const;
    // The next to fetch, taken out of the queue; nothing when no waiting
    // row is needed now.
    std::optional<Zadanie> vzyat();
    // A fetch that was stopped before its end: it waits again.
    void vernut(Zadanie zadanie);
    bool pusto() const { return zadaniya_.empty(); }

private:
    std::vector<Zadanie> zadaniya_; // in row order
    int ot_ = 0;
    int do_ = -1;
    bool pokazano_ = false;
};

// Where a thumbnail is and whether it was already in the cache.
struct Miniatyura {
    std::string put;
    bool iz_kesha = false;
};

// The thumbnail of the phone file `polnyy_put` (`bayty` long) under the name
// `klyuch` in the folder `papka_kesha` (made when missing). From the cache
// when it is there (its time then set to now, so that the images looked at
// stay longest). Otherwise a JPEG's head (GOLOVA_JPEG bytes, through the
// phone's shell) is read for the thumbnail embedded in its EXIF data, shown
// the way the picture's orientation says; only when there is none, and the
// file is at most NAIBOLSHE_DLYA_MINIATYURY, one `adb pull` brings the whole
// file into a hidden temporary file of the cache folder. The picture is
// scaled within STORONA_MINIATYURY and stored as PNG, the temporary file
// removed and the cache trimmed to PREDEL_KESHA_MINIATYUR. A stop ends the
// transfer at once and yields an error. Blocking.
Rezultat<Miniatyura> sdelat_miniatyuru(const std::string &papka_kesha, const std::string &klyuch,
                                       const std::string &polnyy_put, std::uint64_t bayty, Ostanovka &ostanovka);

} // namespace vorelan
