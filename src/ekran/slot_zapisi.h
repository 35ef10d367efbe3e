#pragma once
// The recorder slot of a broadcast: the open recording, or the pre-roll kept
// so that a recording started later begins at the last video key frame.
// Every rule about what enters the recording lives here; the streaming
// threads and the screen item only call these members, with the slot's
// lock held (Translyaciya::zapis).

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
    // recording. Returns the error of a failed write; the recording has
    // then been finished, and the caller reports the error.
    std::optional<std::string> video(Paket &&paket);
    std::optional<std::string> zvuk(Paket &&paket);

    // From the screen item. Builds the file from the kept configuration and
    // size and hands the pre-roll, from its first key frame on, to the
    // streaming threads: their next packet writes it first, so the GUI
    // thread writes the header only. A slot that already records is left as
    // it is. Returns the file's path, or the reason the start failed (no
    // file is left then).
    Rezultat<std::string> nachat(const std::string &papka, const std::string &imya);
    // Takes the recording out and finishes its file (any pre-roll not yet
    // written, then the trailer). Without a recording: success.
    Gotovo zavershit();

    bool zapisyvaet() const { return zapisyvatel_ != nullptr; }
    bool zapisyvaet_zvuk() const;
    // The phone time of the recording's first picture, once written.
    std::optional<std::int64_t> nachalo() const { return nachalo_; }

    const std::vector<Paket> &predzapis_video() const { return predzapis_video_; }
    const std::deque<Paket> &predzapis_zvuk() const { return predzapis_zvuk_; }
    std::uint64_t predzapis_bayty() const { return predzapis_bayty_; }
    const std::optional<std::vector<std::uint8_t>> &konfig_video() const { return konfig_video_; }
    const std::optional<std::vector<std::uint8_t>> &konfig_zvuka() const { return konfig_zvuka_; }
    std::int32_t shirina() const { return shirina_; }
    std::int32_t vysota() const { return vysota_; }
    // The pre-roll a start handed over that is not in the file yet.
    std::size_t nezapisano() const { return nezapisannoe_video_.size() + nezapisannoe_zvuk_.size(); }

private:
    // Counts a kept packet's bytes. Over PREDEL_PREDZAPISI the whole
    // pre-roll, picture and sound, is dropped and true returned: the packet
    // is not kept.
    bool sverh_predela(std::uint64_t bayty);
    // Writes the pre-roll the start handed over, ahead of any live packet.
    std::optional<std::string> dopisat_predzapis();
    // The first video key frame sets the start; earlier pictures are
    // dropped. Sound before the start is dropped.
    std::optional<std::string> zapisat_video(const Paket &paket);
    std::optional<std::string> zapisat_zvuk(const Paket &paket);
    std::optional<std::string> zapisat(int potok, const Paket &paket);
    std::optional<std::string> ili_zavershit(std::optional<std::string> sboy);

    std::unique_ptr<Zapisyvatel> zapisyvatel_;
    std::optional<std::int64_t> nachalo_;
    std::vector<Paket> predzapis_video_;
    std::deque<Paket> predzapis_zvuk_;
    std::optional<std::vector<std::uint8_t>> konfig_video_;
    std::optional<std::vector<std::uint8_t>> konfig_zvuka_;
    std::uint64_t predzapis_bayty_ = 0;
    std::vector<Paket> nezapisannoe_video_;
    std::deque<Paket> nezapisannoe_zvuk_;
    std::int32_t shirina_ = 0;
    std::int32_t vysota_ = 0;
};

} // namespace vorelan
