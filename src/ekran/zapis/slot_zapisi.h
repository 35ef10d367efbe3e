#pragma once
// The recorder slot of a broadcast: the open recording, or the pre-roll kept
// so that a recording started later begins at the last video key frame.
// Every rule about what enters the recording lives here; the streaming
// threads and the screen item only call these members, with the slot's
// lock held (Translyaciya::s_zapisyu). The slot never finishes a file: a
// recording leaves it through vynut() for the finisher.

#include "paket.h"
#include "rezultat.h"

#include <cstddef>
#include <cstdint>
#include <deque>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace vorelan {

class Zapisyvatel;

constexpr std::uint64_t PREDEL_PREDZAPISI = 67108864; // 64 MiB

// A recording being written: its file, the phone time of its first picture,
// and the pre-roll its start handed over that is not in the file yet.
class OtkrytayaZapis {
public:
    OtkrytayaZapis(std::unique_ptr<Zapisyvatel> zapisyvatel, std::vector<Paket> video, std::deque<Paket> zvuk);
    ~OtkrytayaZapis(); // an unfinished file is closed without its trailer
    OtkrytayaZapis(const OtkrytayaZapis &) = delete;
    OtkrytayaZapis &operator=(const OtkrytayaZapis &) = delete;

    // A live packet, after whatever pre-roll is still waiting. Returns the
    // error of a failed write.
    std::optional<std::string> video(const Paket &paket);
    std::optional<std::string> zvuk(const Paket &paket);
    // The waiting pre-roll, then the trailer.
    Gotovo zavershit();

    bool so_zvukom() const;
    const std::string &put() const;
    std::optional<std::int64_t> nachalo() const { return nachalo_; }
    std::size_t nezapisano() const { return video_.size() + zvuk_.size(); }

private:
    std::optional<std::string> dopisat_predzapis();
    // The first video key frame sets the start; earlier pictures are
    // dropped. Sound before the start is dropped.
    std::optional<std::string> zapisat_video(const Paket &paket);
    std::optional<std::string> zapisat_zvuk(const Paket &paket);
    std::optional<std::string> zapisat(int potok, const Paket &paket);

    std::unique_ptr<Zapisyvatel> zapisyvatel_;
    std::optional<std::int64_t> nachalo_;
    std::vector<Paket> video_;
    std::deque<Paket> zvuk_;
};

// A live write that failed: its error, and the recording, already taken out
// of the slot, to be finished as far as it got.
struct SboyZapisi {
    std::string oshibka;
    std::unique_ptr<OtkrytayaZapis> zapis;
};

class SlotZapisi {
public:
    SlotZapisi();
    ~SlotZapisi(); // an open recording is dropped without its trailer
    SlotZapisi(const SlotZapisi &) = delete;
    SlotZapisi &operator=(const SlotZapisi &) = delete;

    // From the video thread. The stream (re)started with this size: the
    // video pre-roll is dropped; the size is kept for a later recording.
    void novyy_potok(std::int32_t shirina, std::int32_t vysota);
    // Codec configurations, kept for a later recording's header; a running
    // recording keeps the ones it started with.
    void novyy_konfig_video(const std::vector<std::uint8_t> &konfig);
    void novyy_konfig_zvuka(std::vector<std::uint8_t> konfig);

    // A media packet of either stream: into the pre-roll, or into the open
    // recording. A failed write takes the recording out and hands it back
    // with the error; packets go to the pre-roll again.
    std::optional<SboyZapisi> video(Paket &&paket);
    std::optional<SboyZapisi> zvuk(Paket &&paket);

    // From the screen item. Builds the file from the kept configuration and
    // size and hands the pre-roll, from its first key frame on, to the
    // streaming threads: their next packet writes it first, so the GUI
    // thread writes the header only. A slot that already records is left as
    // it is. Returns the file's path, or the reason the start failed (no
    // file is left then).
    Rezultat<std::string> nachat(const std::string &papka, const std::string &imya);
    // Takes the recording out, so that its file can be finished without the
    // slot's lock; from then on packets go to the pre-roll again.
    std::unique_ptr<OtkrytayaZapis> vynut() { return std::move(zapis_); }

    bool zapisyvaet() const { return zapis_ != nullptr; }
    bool zapisyvaet_zvuk() const { return zapis_ && zapis_->so_zvukom(); }
    // The phone time of the recording's first picture, once known.
    std::optional<std::int64_t> nachalo() const { return zapis_ ? zapis_->nachalo() : std::nullopt; }

    const std::vector<Paket> &predzapis_video() const { return predzapis_video_; }
    const std::deque<Paket> &predzapis_zvuk() const { return predzapis_zvuk_; }
    std::uint64_t predzapis_bayty() const { return predzapis_bayty_; }
    const std::optional<std::vector<std::uint8_t>> &konfig_video() const { return konfig_video_; }
    const std::optional<std::vector<std::uint8_t>> &konfig_zvuka() const { return konfig_zvuka_; }
    std::int32_t shirina() const { return shirina_; }
    std::int32_t vysota() const { return vysota_; }
    // The pre-roll a start handed over that is not in the file yet.
    std::size_t nezapisano() const { return zapis_ ? zapis_->nezapisano() : 0; }

private:
    // Counts a kept packet's bytes. Over PREDEL_PREDZAPISI the whole
    // pre-roll, picture and sound, is dropped and true returned: the packet
    // is not kept.
    bool sverh_predela(std::uint64_t bayty);
    std::optional<SboyZapisi> ili_vynut(std::optional<std::string> sboy);

    std::unique_ptr<OtkrytayaZapis> zapis_;
    std::vector<Paket> predzapis_video_;
    std::deque<Paket> predzapis_zvuk_;
    std::optional<std::vector<std::uint8_t>> konfig_video_;
    std::optional<std::vector<std::uint8_t>> konfig_zvuka_;
    std::uint64_t predzapis_bayty_ = 0;
    std::int32_t shirina_ = 0;
    std::int32_t vysota_ = 0;
};

} // namespace vorelan
