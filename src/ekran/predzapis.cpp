/*
 * Keeps the newest video key frame and what follows it while no recorder is open, and writes
 * packets straight to the recorder once there is one. The functions change the slot without
 * locking it, so the caller must hold its lock throughout.
 */
#include "predzapis.h"

#include "zapisyvatel.h"

namespace vorelan {

Gotovo zavershit_zapis(SlotZapisi &slot)
{
    // Moved out first, so the slot counts as not recording even if finishing the file fails.
    std::unique_ptr<Zapisyvatel> z = std::move(slot.zapisyvatel);
    if (!z)
        return gotovo();
    return z->zavershit();
}

void novyy_potok_v_slote(SlotZapisi &slot, std::int32_t shirina, std::int32_t vysota)
{
    if (!slot.zapisyvatel) {
        slot.shirina = shirina;
        slot.vysota = vysota;
    }
    slot.predzapis_video.clear();
    slot.predzapis_bayty = 0;
}

std::optional<std::string> video_v_slot(SlotZapisi &slot, Paket &&paket)
{
    if (slot.zapisyvatel) {
        Zapisyvatel &z = *slot.zapisyvatel;
        // The file has to begin with a key frame; pictures before it are skipped and count as
        // success.
        if (!z.nachalo) {
            if (!paket.klyuchevoy)
                return std::nullopt;
            z.nachalo = paket.pts;
        }
        Gotovo g = z.zapisat_paket(Zapisyvatel::VIDEO, paket.bayty.data(), paket.bayty.size(),
                                   paket.pts, paket.klyuchevoy);
        if (g)
            return std::nullopt;
        (void)zavershit_zapis(slot);
        return g.oshibka();
    }

    std::uint64_t bayty;
    if (paket.klyuchevoy) {
        slot.predzapis_video.clear();
        while (!slot.predzapis_zvuk.empty() && slot.predzapis_zvuk.front().pts < paket.pts)
            slot.predzapis_zvuk.pop_front();
        bayty = paket.bayty.size();
    } else {
        // Without a key frame at the front, this picture could not be decoded later.
        if (slot.predzapis_video.empty())
            return std::nullopt;
        bayty = slot.predzapis_bayty + paket.bayty.size();
    }
    slot.predzapis_bayty = bayty;
    // Exactly 67108864 bytes are still kept; one more empties both queues, and collecting resumes
    // at the next key frame.
    if (bayty > PREDEL_PREDZAPISI) {
        slot.predzapis_video.clear();
        slot.predzapis_zvuk.clear();
        slot.predzapis_bayty = 0;
        return std::nullopt;
    }
    slot.predzapis_video.push_back(std::move(paket));
    return std::nullopt;
}

} // namespace vorelan
