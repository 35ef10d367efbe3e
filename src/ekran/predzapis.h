#pragma once
// The video side of the recorder slot: the pre-roll kept while nothing is
// recorded, and the hand-over of live packets to an open recording.

#include "translyaciya.h"
#include "rezultat.h"

#include <optional>
#include <string>

namespace vorelan {

constexpr std::uint64_t PREDEL_PREDZAPISI = 67108864; // 64 MiB

// Takes the recorder out of the slot and finishes its file (trailer).
// Without a recorder: success.
Gotovo zavershit_zapis(SlotZapisi &slot);

// A video media packet, with the slot's lock held. Returns the error of a
// failed write (the recording has then been finished); the caller reports it.
std::optional<std::string> video_v_slot(SlotZapisi &slot, Paket &&paket);

// The stream (re)started with this size: the video pre-roll is dropped.
void novyy_potok_v_slote(SlotZapisi &slot, std::int32_t shirina, std::int32_t vysota);

} // namespace vorelan
