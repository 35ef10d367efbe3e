/*
 * Decides what enters a recording. While none is open, pictures from the latest key frame and the
 * sound beside them collect in the pre-roll. A start moves them to the unwritten lists, and the
 * next packet of either stream, or the finish, writes those out first. The start time is shared by
 * both streams: it is subtracted from each written packet and decides which sound is too early.
 * Nothing here locks, so calls must be serialised by the caller.
 */
#include "slot_zapisi.h"

#include "zapisyvatel.h"

#include <algorithm>

namespace vorelan {

// Defined here and not in the header, because unique_ptr needs the complete Zapisyvatel to destroy
// it.
SlotZapisi::SlotZapisi() = default;
SlotZapisi::~SlotZapisi() = default;

bool SlotZapisi::zapisyvaet_zvuk() const
{
    return zapisyvatel_ && zapisyvatel_->so_zvukom();
}

void SlotZapisi::novyy_potok(std::int32_t shirina, std::int32_t vysota)
{
    if (!zapisyvatel_) {
        shirina_ = shirina;
        vysota_ = vysota;
    }
    predzapis_video_.clear();
    // Zero is right even if sound is still queued: nothing is added until a key frame arrives, and
    // that recounts the remaining sound.
    predzapis_bayty_ = 0;
}

void SlotZapisi::novyy_konfig_video(const std::vector<std::uint8_t> &konfig)
{
    if (!zapisyvatel_)
        konfig_video_ = konfig;
}

void SlotZapisi::novyy_konfig_zvuka(std::vector<std::uint8_t> konfig)
{
    if (!zapisyvatel_)
        konfig_zvuka_ = std::move(konfig);
}

std::optional<std::string> SlotZapisi::zapisat(int potok, const Paket &paket)
{
    // File times count from the first picture: with a start of 5000000, a packet at 5033000 is
    // written at 33000. Both callers make sure the start is set, so the fallback of 0 is not
    // reached.
    Gotovo g = zapisyvatel_->zapisat_paket(potok, paket.bayty.data(), paket.bayty.size(),
                                           paket.pts - nachalo_.value_or(0), paket.klyuchevoy);
    if (g)
        return std::nullopt;
    return g.oshibka();
}

// A live write that failed finishes the file, as far as it got; the caller
// reports the error.
std::optional<std::string> SlotZapisi::ili_zavershit(std::optional<std::string> sboy)
{
    // Finishing tries the unwritten pre-roll again, but dopisat_predzapis has emptied those lists
    // by now, so the failed write is not repeated.
    if (sboy)
        (void)zavershit();
    return sboy;
}

std::optional<std::string> SlotZapisi::zapisat_video(const Paket &paket)
{
    if (!nachalo_) {
        if (!paket.klyuchevoy)
            return std::nullopt;
        nachalo_ = paket.pts;
    }
    return zapisat(Zapisyvatel::VIDEO, paket);
}

// Sound before the first picture is not in the file.
std::optional<std::string> SlotZapisi::zapisat_zvuk(const Paket &paket)
{
    // Sound at exactly the start time is kept: with a start of 1000, a packet at 999 is dropped
    // and one at 1000 written.
    if (!zapisyvatel_->so_zvukom() || !nachalo_ || paket.pts < *nachalo_)
        return std::nullopt;
    return zapisat(Zapisyvatel::ZVUK, paket);
}

bool SlotZapisi::sverh_predela(std::uint64_t bayty)
{
    predzapis_bayty_ = bayty;
    if (bayty <= PREDEL_PREDZAPISI)
        return false;
    // With the pictures gone, both streams keep nothing until the next key frame, so the pre-roll
    // never starts in mid-sequence.
    predzapis_video_.clear();
    predzapis_zvuk_.clear();
    predzapis_bayty_ = 0;
    return true;
}

std::optional<std::string> SlotZapisi::dopisat_predzapis()
{
    // The lists are emptied before anything is written, so each packet is tried at most once.
    // After the first failure the rest is discarded.
    std::vector<Paket> video = std::move(nezapisannoe_video_);
    std::deque<Paket> zvuk = std::move(nezapisannoe_zvuk_);
    nezapisannoe_video_.clear();
    nezapisannoe_zvuk_.clear();
    std::optional<std::string> sboy;
    for (const Paket &pk : video)
        if (!sboy)
            sboy = zapisat_video(pk);
    for (const Paket &pk : zvuk)
        if (!sboy)
            sboy = zapisat_zvuk(pk);
    return sboy;
}

std::optional<std::string> SlotZapisi::video(Paket &&paket)
{
    if (zapisyvatel_) {
        if (auto sboy = dopisat_predzapis())
            return ili_zavershit(std::move(sboy));
        return ili_zavershit(zapisat_video(paket));
    }

    std::uint64_t bayty;
    if (paket.klyuchevoy) {
        predzapis_video_.clear();
        // Stops at the first sound packet that is not older: with a key frame at 100 and sound at
        // 90, 100 and 110, only 90 goes.
        while (!predzapis_zvuk_.empty() && predzapis_zvuk_.front().pts < paket.pts)
            predzapis_zvuk_.pop_front();
        // The sound kept from this key frame on still counts.
        bayty = paket.bayty.size();
        for (const Paket &z : predzapis_zvuk_)
            bayty += z.bayty.size();
    } else {
        if (predzapis_video_.empty())
            return std::nullopt;
        bayty = predzapis_bayty_ + paket.bayty.size();
    }
    if (!sverh_predela(bayty))
        predzapis_video_.push_back(std::move(paket));
    return std::nullopt;
}

// Pre-roll sound is kept only with a known configuration and a key frame to go with it. The size
// check stands last in the condition because it changes the byte count, which must not happen for
// a packet that is refused anyway.
std::optional<std::string> SlotZapisi::zvuk(Paket &&paket)
{
    if (zapisyvatel_) {
        if (auto sboy = dopisat_predzapis())
            return ili_zavershit(std::move(sboy));
        return ili_zavershit(zapisat_zvuk(paket));
    }
    // Bounded as the picture's side is: a still screen sends one key frame
    // and then sound only.
    if (konfig_zvuka_ && !predzapis_video_.empty() && !sverh_predela(predzapis_bayty_ + paket.bayty.size()))
        predzapis_zvuk_.push_back(std::move(paket));
    return std::nullopt;
}

Rezultat<std::string> SlotZapisi::nachat(const std::string &papka, const std::string &imya)
{
    if (zapisyvatel_)
        return zapisyvatel_->put();
    if (!konfig_video_)
        return oshibka("трансляция ещё не прислала первый кадр");

    ParametryZapisi p;
    p.papka = papka;
    p.imya = imya;
    p.shirina = shirina_;
    p.vysota = vysota_;
    p.konfig_video = *konfig_video_;
    p.konfig_zvuka = konfig_zvuka_;
    // A failed open returns before the slot is changed, so the pre-roll survives for another
    // attempt.
    auto otkryt = Zapisyvatel::otkryt(p);
    if (!otkryt)
        return oshibka(otkryt.oshibka());

    zapisyvatel_ = std::move(*otkryt);
    nachalo_.reset();
    // The pre-roll starts at its first key frame; the streaming threads
    // write it (dopisat_predzapis).
    std::vector<Paket> video = std::move(predzapis_video_);
    predzapis_video_.clear();
    auto klyuch = std::find_if(video.begin(), video.end(), [](const Paket &pk) { return pk.klyuchevoy; });
    video.erase(video.begin(), klyuch);
    // Setting the start now lets sound be filtered even before the pictures are written. With an
    // empty pre-roll it stays unset until a live key frame.
    if (!video.empty())
        nachalo_ = video.front().pts;
    nezapisannoe_video_ = std::move(video);
    nezapisannoe_zvuk_ = std::move(predzapis_zvuk_);
    predzapis_zvuk_.clear();
    predzapis_bayty_ = 0;
    return zapisyvatel_->put();
}

Gotovo SlotZapisi::zavershit()
{
    std::optional<std::string> sboy;
    // Must come before the recorder is moved out, as the writes go through the member.
    if (zapisyvatel_)
        sboy = dopisat_predzapis();
    std::unique_ptr<Zapisyvatel> z = std::move(zapisyvatel_);
    nachalo_.reset();
    if (!z)
        return gotovo();
    // The file is closed even if the pre-roll failed; that earlier error is then the one returned.
    Gotovo konec = z->zavershit();
    if (sboy)
        return oshibka(*sboy);
    return konec;
}

} // namespace vorelan
