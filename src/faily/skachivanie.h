#pragma once
// Downloading what is selected in a phone folder: files and whole folders as
// one queue with one progress line. A folder's tree is listed with the folder
// listing's own rules while the queue already downloads; the progress shows
// once every file and byte to come is known, and the result is checked file
// by file. Blocking.

#include "peredachi.h"
#include "spisok.h"

#include "potoki.h"

#include <chrono>
#include <cstdint>
#include <optional>
#include <stop_token>
#include <string>
#include <string_view>
#include <vector>

namespace vorelan {

// One file below a phone folder.
struct FaylDereva {
    std::string put;                    // below the folder, parts joined by "/"
    std::optional<std::uint64_t> bayty; // exact size of a regular file; none for a link

    bool operator==(const FaylDereva &) const = default;
};

// The files of the phone folder `koren` and of every folder below it, in
// listing order, folder by folder. A name the listing cannot carry exactly
// refuses the whole tree (the copy could not be checked, and a name such as
// ".." would lead out of the target). Devices, pipes and sockets are left
// out, as adb leaves them out.
Rezultat<std::vector<FaylDereva>> prochitat_derevo(const std::string &koren, const Ostanovka &ostanovka);

// How long the trees wait for the copy to begin before they are read anyway.
inline constexpr std::chrono::milliseconds ZHDAT_KOPII{1000};

// The trees of several phone folders, read one after another by a thread of
// its own (or, when no thread can be started, by the constructor), so that
// downloads need not wait for the listing's adb round trips. The reading
// begins once the queue's first copy is under way (see nachat), or after
// `ne_dolshe` at the latest: adb lists a folder itself before it copies it,
// and two adb processes starting together slow the start of the copy the user
// waits for, while the trees are needed only by the first progress report.
class ChtenieDerevev {
public:
    using Derevo = Rezultat<std::vector<FaylDereva>>;

    ChtenieDerevev(std::vector<std::string> papki, const Ostanovka &ostanovka,
                   std::chrono::milliseconds ne_dolshe = ZHDAT_KOPII);
    ~ChtenieDerevev();
    ChtenieDerevev(const ChtenieDerevev &) = delete;
    ChtenieDerevev &operator=(const ChtenieDerevev &) = delete;

    // Reading begins now.
    void nachat();
    // Reading begins once `put` exists: the folder adb makes when it begins
    // to write the copy.
    void nachat_kogda_poyavitsya(std::string put);

    // The tree of the folder at `nomer`, or nullptr while it is being read.
    const Derevo *gotovoe(size_t nomer) const;
    // Waits for it, beginning the reading if it had not begun.
    const Derevo &dozhdatsya(size_t nomer);
    bool vse_prochitany() const;

private:
    void dozhdatsya_nachala(std::stop_token stop, const Ostanovka &ostanovka, std::chrono::milliseconds ne_dolshe);
    // Stops early, what is unread staying so, when the owner goes.
    void chitat(std::stop_token stop, const Ostanovka &ostanovka);

    const std::vector<std::string> papki_;
    // Each written once, under the worker's lock; read freely after that.
    std::vector<std::optional<Derevo>> derevya_;
    size_t prochitano_ = 0;
    bool nachato_ = false;
    std::string znak_nachala_;
    mutable Rabotnik rabotnik_; // last: its thread ends before the rest goes
};

// True when the relative path names something inside its folder: not empty,
// not absolute, no empty, "." or ".." part.
bool vnutri_papki(std::string_view otnositelnyy);

// One selected entry of the shown folder.
struct Vybrannoe {
    std::string imya;
    bool papka = false;
    std::optional<std::uint64_t> bayty; // a file's exact size from the listing
};

// Downloads a whole phone folder into `kuda` under the first free form of its
// name, with adb's own recursive pull into a hidden folder that gets the name
// only once every listed file is there with its size. Cancelled or failed,
// nothing of it is left. Its tree is `derevya`' folder at `nomer`, read while
// the pull runs (begun, if not yet, once adb writes the copy's first folder);
// a tree that cannot be read ends the pull and is the error. Progress counts
// the tree's files and bytes, from when the tree is known.
ItogPeredachi skachat_papku(const std::string &polnyy_put, const std::string &kuda, ChtenieDerevev &derevya,
                            size_t nomer, Ostanovka &ostanovka, const Soobshchit &soobshchit);

// Downloads the selected entries of `tekushchaya` into `kuda` one after
// another, each under the first free form of its name. The folder is not read again (a download leaves the phone as it
// was): the result keeps the shown rows and carries the message. One entry
// alone fails with its own error; in a longer queue a failure is noted and
// the queue goes on. A cancel ends the current entry (nothing of it left) and
// the queue.
ItogFaylov skachat_vybrannoe(const std::vector<Vybrannoe> &vybrannoe, const std::string &kuda,
                             const std::string &tekushchaya, Ostanovka &ostanovka, const Soobshchit &soobshchit);

} // namespace vorelan
