#pragma once
// File and folder helpers shared by the subsystems.

#include "rezultat.h"

#include <cstddef>
#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <sys/stat.h>
#include <vector>

namespace vorelan {

bool verno_utf8(std::string_view s);

// The user's home folder: HOME when it is set, not empty and valid UTF-8,
// else the home of the password database, else "/tmp" (whose folders the
// pairing refuses unless they are the user's own and private).
std::string domashnyaya_papka();

// The folder's status, or the system's text when it is missing or not a folder.
Rezultat<struct stat> papka_est(const std::string &put);

// Creates the folder with its missing parents (mode 0777 before the umask).
// The error is the system's text for the failure.
Gotovo sozdat_papki(const std::string &put);

// Reads a whole file as valid UTF-8 text; nothing when missing, unreadable or not UTF-8.
std::optional<std::string> prochitat_tekst(const std::string &put);

// Free names for what the program puts among the user's files: "imya.ext",
// then "imya (2).ext", "imya (3).ext" ... up to PREDEL_SVOBODNYH_IMEN. A form
// longer than a name may be has its stem shortened (at a character's
// boundary) so that the number and the ending stay. Without `s_rasshireniem`
// (folders) the whole name is the stem.
inline constexpr int PREDEL_SVOBODNYH_IMEN = 1000;
// The longest name (in bytes) the usual file systems take.
inline constexpr std::size_t NAIBOLSHEE_IMYA_FAYLA = 255;
std::string imya_s_nomerom(std::string_view imya, int nomer, bool s_rasshireniem,
                           std::size_t predel = NAIBOLSHEE_IMYA_FAYLA);

// Claims the first free form of `imya` in `papka`: `zanyat(put)` returns 0
// when it took `put`, EEXIST when something is there, another errno when it
// failed. A name the file system finds too long is tried shorter once. The
// path taken, or the error text.
using ZanyatImya = std::function<int(const std::string &put)>;
Rezultat<std::string> zanyat_svobodnoe_imya(const std::string &papka, const std::string &imya, bool s_rasshireniem,
                                            const ZanyatImya &zanyat);

// Creates an empty file (mode 0666 before the umask) under the first free
// form of `imya`, so that a second file named within the same second never
// replaces the first. Its path, or the error text.
Rezultat<std::string> sozdat_pod_svobodnym_imenem(const std::string &papka, const std::string &imya);

// Moves the file or folder `otkuda` into `papka` under the first free form of
// `imya`, never replacing anything there, even what appears meanwhile. The
// path taken, or the error text.
Rezultat<std::string> perenesti_pod_svobodnym_imenem(const std::string &otkuda, const std::string &papka,
                                                     const std::string &imya, bool s_rasshireniem);

// A regular file of a folder: its name, size and modification time.
struct SvedeniyaFayla {
    std::string imya;
    std::uint64_t bayty = 0;
    std::int64_t vremya_ns = 0;

    bool operator==(const SvedeniyaFayla &) const = default;
};

// The regular files directly in the folder (links are not followed); an
// unreadable folder has none.
std::vector<SvedeniyaFayla> fayly_papki(const std::string &papka);

// The entries to remove from a cache so that the rest fit in `predel` bytes:
// the oldest by modification time first (equal times by name).
std::vector<std::string> lishnie_v_keshe(std::vector<SvedeniyaFayla> fayly, std::uint64_t predel);

// Writes to a temporary file in the same folder and renames it over the old
// one, so a crash or a full disk never leaves a half-written file. With
// tolko_vladelcu the file gets mode 0600 whatever the umask.
Gotovo zapisat_fayl(const std::string &put, std::string_view dannye, bool tolko_vladelcu = false);

// The path of `imya` inside the folder `put`: one "/" between them, none
// added after a final one.
std::string soedinit(const std::string &put, const std::string &imya);

// The path with a leading home folder written as "~", for messages.
std::string sokratit_put(const std::string &put);

// The part of a path after its last "/".
std::string imya_fayla(const std::string &put);

// Bytes an unprivileged user may still write on the file system that holds
// `put`, or nothing when it cannot be asked.
std::optional<std::uint64_t> svobodno_na_diske(const std::string &put);

// Size of a file, or nothing when it cannot be read (not there yet).
std::optional<std::uint64_t> razmer_fayla(const std::string &put);

// Sets the file's modification time to now; false when it is not there.
bool otmetit_vremya(const std::string &put);

// Creates a new empty hidden file "<papka>/.<nachalo>-XXXXXX" (mode 0600)
// and returns its path, or the system's text of the failure.
Rezultat<std::string> sozdat_vremennyy(const std::string &papka, const std::string &nachalo);

// A temporary file or folder that goes with all it holds when its guard goes,
// or earlier by `ubrat`, unless `ostavit` was called.
class VremennyyPut {
public:
    explicit VremennyyPut(std::string put) : put_(std::move(put)) {}
    ~VremennyyPut() { ubrat(); }
    VremennyyPut(const VremennyyPut &) = delete;
    VremennyyPut &operator=(const VremennyyPut &) = delete;

    const std::string &put() const { return put_; }
    void ubrat();
    void ostavit() { put_.clear(); }

private:
    std::string put_;
};

} // namespace vorelan
