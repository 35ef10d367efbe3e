#pragma once
// An MP4 file being written: packets copied into it as they came, never
// re-encoded. It knows streams, headers and packets only; what enters the
// recording and from when is the recorder slot's business.

#include "fayly.h"
#include "ffmpeg_vladenie.h"
#include "rezultat.h"

#include <cstddef>
#include <cstdint>
#include <limits>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace vorelan {

struct ParametryZapisi {
    std::string papka;  // created by the caller
    std::string imya;   // file name without ".mp4"
    std::int32_t shirina = 0;
    std::int32_t vysota = 0;
    std::vector<std::uint8_t> konfig_video;
    std::optional<std::vector<std::uint8_t>> konfig_zvuka; // present: the file gets a sound stream
};

class Zapisyvatel {
public:
    static constexpr int VIDEO = 0;
    static constexpr int ZVUK = 1;

    // Builds the file and writes its header. The name is "imya.mp4", or
    // "imya (2).mp4" and so on when that file already exists, so a second
    // recording started within the same second never replaces the first.
    // On failure nothing is left behind.
    static Rezultat<std::unique_ptr<Zapisyvatel>> otkryt(const ParametryZapisi &p);

    // Dropping an unfinished recorder closes the file without its trailer.
    ~Zapisyvatel();
    Zapisyvatel(const Zapisyvatel &) = delete;
    Zapisyvatel &operator=(const Zapisyvatel &) = delete;

    // `vremya` is microseconds from the file's start; it becomes the
    // stream's time base, forced to be strictly increasing per stream.
    Gotovo zapisat_paket(int nomer_potoka, const std::uint8_t *bayty, std::size_t razmer,
                         std::int64_t vremya, bool klyuchevoy);

    // Trailer, then close. A trailer failure still closes the file.
    Gotovo zavershit();

    bool so_zvukom() const { return so_zvukom_; }
    const std::string &put() const { return put_; }

private:
    Zapisyvatel() = default;
    void zakryt_bez_trailera();

    ff::Vyvod kontekst_;
    std::int64_t poslednie_[2] = {std::numeric_limits<std::int64_t>::min(),
                                  std::numeric_limits<std::int64_t>::min()};
    bool so_zvukom_ = false;
    bool sboy_ = false; // a packet could not be written
    std::string put_;
};

// Length of the file's leading run of whole top-level boxes, leaving out a
// final moof whose mdat did not follow: where a cut-off recording can be
// trimmed to play to its end cleanly.
std::uint64_t dlina_celyh_fragmentov(int fd);
void obrezat_do_celyh_fragmentov(const std::string &put);

} // namespace vorelan
