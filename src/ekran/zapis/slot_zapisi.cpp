#include "slot_zapisi.h"

#include "perevod.h"
#include "zapisyvatel.h"

#include <QCoreApplication>

#include <algorithm>

namespace vorelan {

OtkrytayaZapis::OtkrytayaZapis(std::unique_ptr<Zapisyvatel> zapisyvatel, std::vector<Paket> video,
                               std::deque<Paket> zvuk)
    : zapisyvatel_(std::move(zapisyvatel)), video_(std::move(video)), zvuk_(std::move(zvuk))
{
    // The pre-roll starts at its first key frame.
    auto klyuch = std::find_if(video_.begin(), video_.end(), [](const Paket &pk) { return pk.klyuchevoy; });
    video_.erase(video_.begin(), klyuch);
    if (!video_.empty())
        nachalo_ = video_.front().pts;
}

OtkrytayaZapis::~OtkrytayaZapis() = default;

bool OtkrytayaZapis::so_zvukom() const
{
    return zapisyvatel_->so_zvukom();
}

const std::string &OtkrytayaZapis::put() const
{
    return zapisyvatel_->put();
}

std::optional<std::string> OtkrytayaZapis::zapisat(int potok, const Paket &paket)
{
    Gotovo g = zapisyvatel_->zapisat_paket(potok, paket.bayty.data(), paket.bayty.size(),
                                           paket.pts - nachalo_.value_or(0), paket.klyuchevoy);
    if (g)
        return std::nullopt;
    return g.oshibka();
}

std::optional<std::string> OtkrytayaZapis::zapisat_video(const Paket &paket)
{
    if (!nachalo_) {
        if (!paket.klyuchevoy)
            return std::nullopt;
        nachalo_ = paket.pts;
    }
    return zapisat(Zapisyvatel::VIDEO, paket);
}

// Sound before the first picture is not in the file.
std::optional<std::string> OtkrytayaZapis::zapisat_zvuk(const Paket &paket)
{
    if (!zapisyvatel_->so_zvukom() || !nachalo_ || paket.pts < *nachalo_)
        return std::nullopt;
    return zapisat(Zapisyvatel::ZVUK, paket);
}

std::optional<std::string> OtkrytayaZapis::dopisat_predzapis()
{
    std::vector<Paket> video = std::move(video_);
    std::deque<Paket> zvuk = std::move(zvuk_);
    video_.clear();
    zvuk_.clear();
    std::optional<std::string> sboy;
    for (const Paket &pk : video)
        if (!sboy)
            sboy = zapisat_video(pk);
    for (const Paket &pk : zvuk)
        if (!sboy)
            sboy = zapisat_zvuk(pk);
    return sboy;
}

std::optional<std::string> OtkrytayaZapis::video(const Paket &paket)
{
    if (auto sboy = dopisat_predzapis())
        return sboy;
    return zapisat_video(paket);
}

std::optional<std::string> OtkrytayaZapis::zvuk(const Paket &paket)
{
    if (auto sboy = dopisat_predzapis())
        return sboy;
    return zapisat_zvuk(paket);
}

Gotovo OtkrytayaZapis::zavershit()
{
    std::optional<std::string> sboy = dopisat_predzapis();
    Gotovo konec = zapisyvatel_->zavershit();
    if (sboy)
        return oshibka(*sboy);
    return konec;
}

SlotZapisi::SlotZapisi() = default;
SlotZapisi::~SlotZapisi() = default;

void SlotZapisi::novyy_potok(std::int32_t shirina, std::int32_t vysota)
{
    if (!zapis_) {
        shirina_ = shirina;
        vysota_ = vysota;
    }
    predzapis_video_.clear();
    predzapis_bayty_ = 0;
}

void SlotZapisi::novyy_konfig_video(const std::vector<std::uint8_t> &konfig)
{
    if (!zapis_)
        konfig_video_ = konfig;
}

void SlotZapisi::novyy_konfig_zvuka(std::vector<std::uint8_t> konfig)
{
    if (!zapis_)
        konfig_zvuka_ = std::move(konfig);
}

std::optional<SboyZapisi> SlotZapisi::ili_vynut(std::optional<std::string> sboy)
{
    if (!sboy)
        return std::nullopt;
    return SboyZapisi{std::move(*sboy), vynut()};
}

bool SlotZapisi::sverh_predela(std::uint64_t bayty)
{
    predzapis_bayty_ = bayty;
    if (bayty <= PREDEL_PREDZAPISI)
        return false;
    predzapis_video_.clear();
    predzapis_zvuk_.clear();
    predzapis_bayty_ = 0;
    return true;
}

std::optional<SboyZapisi> SlotZapisi::video(Paket &&paket)
{
    if (zapis_)
        return ili_vynut(zapis_->video(paket));

    std::uint64_t bayty;
    if (paket.klyuchevoy) {
        predzapis_video_.clear();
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

std::optional<SboyZapisi> SlotZapisi::zvuk(Paket &&paket)
{
    if (zapis_)
        return ili_vynut(zapis_->zvuk(paket));
    // Bounded as the picture's side is: a still screen sends one key frame
    // and then sound only.
    if (konfig_zvuka_ && !predzapis_video_.empty() && !sverh_predela(predzapis_bayty_ + paket.bayty.size()))
        predzapis_zvuk_.push_back(std::move(paket));
    return std::nullopt;
}

Rezultat<std::string> SlotZapisi::nachat(const std::string &papka, const std::string &imya)
{
    if (zapis_)
        return zapis_->put();
    if (!konfig_video_)
        return oshibka(zapolnit(QCoreApplication::translate("ekran", "трансляция ещё не прислала первый кадр")));

    ParametryZapisi p;
    p.papka = papka;
    p.imya = imya;
    p.shirina = shirina_;
    p.vysota = vysota_;
    p.konfig_video = *konfig_video_;
    p.konfig_zvuka = konfig_zvuka_;
    auto otkryt = Zapisyvatel::otkryt(p);
    if (!otkryt)
        return oshibka(otkryt.oshibka());

    // The streaming threads write the pre-roll ahead of their next packet.
    zapis_ = std::make_unique<OtkrytayaZapis>(std::move(*otkryt), std::move(predzapis_video_),
                                              std::move(predzapis_zvuk_));
    predzapis_video_.clear();
    predzapis_zvuk_.clear();
    predzapis_bayty_ = 0;
    return zapis_->put();
}

} // namespace vorelan
