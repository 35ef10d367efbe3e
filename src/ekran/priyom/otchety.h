#pragma once
// What the streaming threads report to the screen item. Each member posts to
// the GUI thread (the item's implementation does the posting), so any thread
// may call them; an empty member is skipped.

#include "kadr.h"
#include "rezultat.h"

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <utility>

namespace vorelan {

struct Otchety {
    std::function<void(std::int32_t shirina, std::int32_t vysota)> potok_nachalsya;
    std::function<void(std::int32_t shirina, std::int32_t vysota)> novyy_razmer;
    std::function<void(Kadr)> kadr;
    // The size the screen shows pictures at, read for every frame; without
    // it pictures come at the size the phone announced.
    std::shared_ptr<const RazmerPokaza> razmer_pokaza;
    std::function<void(std::string)> zvuk;           // a sound notice
    std::function<void(std::string)> zapis_prervana; // a write into the recording failed
    // Measurements of playback, called on the playback thread itself: the
    // time from a sound packet's arrival to the moment the sound server will
    // have played it, and sound dropped because too much waited.
    std::function<void(std::int64_t mks)> zvuk_sygran;
    std::function<void(std::int64_t mks)> zvuk_sbroshen;
    // Last report of a broadcast: the recording's result and the error, if any.
    std::function<void(Gotovo zapis, std::optional<std::string> oshibka)> konec;
};

// Tells a failed write into the recording, if the write failed.
inline void soobshchit_o_preryvanii(const Otchety &o, std::optional<std::string> oshibka)
{
    if (oshibka && o.zapis_prervana)
        o.zapis_prervana(std::move(*oshibka));
}

} // namespace vorelan
