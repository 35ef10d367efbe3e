#pragma once
// Moving files between the desktop and the phone with progress: the
// progress figures and their text, the local signs of how far adb has got,
// the queue of files to send, and one download or upload with cancel.

#include "peredacha_adb.h"

#include <cstdint>
#include <deque>
#include <functional>
#include <optional>
#include <string>
#include <sys/types.h>
#include <utility>
#include <vector>

namespace vorelan {

// How far one transfer has got.
struct Hod {
    std::string imya;                    // the file being moved, as the user knows it
    std::uint64_t sdelano = 0;           // bytes
    std::optional<std::uint64_t> vsego;  // bytes; unknown for a link's target
    double skorost = 0;                  // bytes per second; 0 while not yet known
    int nomer = 1;                       // place in the queue, from 1
    int iz = 1;                          // length of the queue

    bool operator==(const Hod &) const = default;
};

// "2 из 5 · photo.jpg — 12.3 МБ из 45.0 МБ (27 %), 8.1 МБ/с, осталось 0:04".
// The count only for a queue of more than one; speed and time left once the
// speed is known; time left only with a known total.
std::string tekst_hoda(const Hod &hod);

// Done share in tenths of a percent, 0 to 1000 (an empty file is done at
// once); -1 when the total is unknown.
int promille(const Hod &hod);

// Speed over the last seconds, from samples of the bytes done.
class Skorost {
public:
    void dobavit(double sekundy, std::uint64_t bayty);
    double bayt_v_sekundu() const; // 0 until the samples span a fifth of a second

private:
    std::deque<std::pair<double, std::uint64_t>> tochki_;
};

// How far a process has read a local file: the offset of the descriptor it
// holds open on that file, from /proc. The descriptor found is remembered.
class ChtenieProcessa {
public:
    explicit ChtenieProcessa(const std::string &put); // any path to the file
    std::optional<std::uint64_t> prochitano(pid_t pid);

private:
    std::optional<std::uint64_t> poziciya(pid_t pid, int fd) const;
    bool ukazyvaet(pid_t pid, int fd) const;
    std::string put_;
    int fd_ = -1;
};

// One file to send: local path, phone path, size when it could be read, and
// the name shown (the path below a dropped folder's parent).
struct Otpravka {
    std::string otkuda;
    std::string kuda;
    std::optional<std::uint64_t> bayty;
    std::string imya;

    bool operator==(const Otpravka &) const = default;
};

struct Ochered {
    std::vector<std::string> papki;  // phone folders to make, parents first
    std::vector<Otpravka> fayly;     // in sending order
    std::vector<std::string> oshibki; // what could not be read, one text each
};

// The queue for local files and folders sent into the phone folder
// `tekushchaya`: a folder brings all it holds (subfolders, empty ones too,
// as phone folders; regular files, links to files followed; links to
// folders and special files left out). A path that is not a folder is one
// file, even when it cannot be read: adb then tells why.
Ochered sostavit_ochered(const std::vector<std::string> &puti, const std::string &tekushchaya);

using Soobshchit = std::function<void(const Hod &)>;

// Every how often a transfer reports its progress.
inline constexpr std::chrono::milliseconds SHAG_HODA{250};

struct ItogPeredachi {
    enum Konec { gotovo, oshibka, otmeneno } konec = gotovo;
    std::string tekst; // the error text, naming the file and the reason
    std::string imya;  // a download's name in its folder, once done
};

// The hidden name a download has until it is complete, before the random
// ending that keeps it apart from any file the user has.
std::string imya_chasti(const std::string &imya);

// A free hidden path in `papka` for the partial copy of `imya`: nothing is
// there, and the name is drawn at random. The path, or the system's text.
Rezultat<std::string> put_chasti(const std::string &papka, const std::string &imya);

// Downloads the phone file `polnyy_put` into the local folder `papka` with
// its phone modification time. It is written under a hidden partial name and
// takes the first free form of `imya` ("imya (2).ext" ...) only when
// complete and, when `bayty` is known, of that size: nothing the folder
// holds is replaced. Failed or cancelled, nothing is left.
ItogPeredachi skachat_fayl(const std::string &polnyy_put, const std::string &papka, const std::string &imya,
                           std::optional<std::uint64_t> bayty, Ostanovka &ostanovka, const Soobshchit &soobshchit,
                           int nomer = 1, int iz = 1);

// How a queue of transfers ended.
struct ItogOcheredi {
    int sdelano = 0;
    bool otmeneno = false;
    std::vector<std::string> oshibki; // each failure's text, in order
    std::string imya;                 // the name the last done transfer took
};

// Runs the transfers of a queue one after another: `odin(i)` for each
// i < vsego, then `posle(i, its outcome)`. A failure is noted and the queue
// goes on; a cancel, or the stop, ends it.
ItogOcheredi vypolnit_ochered(std::size_t vsego, const Ostanovka &ostanovka,
                              const std::function<ItogPeredachi(std::size_t)> &odin,
                              const std::function<void(std::size_t, const ItogPeredachi &)> &posle = {});

// Runs an adb transfer that reads the local file `put` (push, install),
// reporting through `soobshchit` how far it has read it (within hod.vsego
// when known) and how fast.
IshodPeredachi peredat_chitaya(const std::vector<std::string> &argumenty, const std::string &put, Hod &hod,
                               Ostanovka &ostanovka, const Soobshchit &soobshchit);

// Sends one file (adb keeps its modification time). When cancelled, the
// partial file on the phone is removed.
ItogPeredachi otpravit_fayl(const Otpravka &otpravka, Ostanovka &ostanovka, const Soobshchit &soobshchit,
                            int nomer = 1, int iz = 1);

} // namespace vorelan
