#include "servisy.h"

#include <algorithm>
#include <set>

namespace vorelan {

std::string adres_servisa(const Servis &s) { return s.adres + ":" + std::to_string(s.port); }

std::string seriya_iz_imeni(std::string_view imya)
{
    if (!imya.starts_with("adb-"))
        return {};
    imya.remove_prefix(4);
    const size_t konec = imya.rfind('-');
    if (konec == std::string_view::npos || konec == 0)
        return {};
    return std::string(imya.substr(0, konec));
}

std::string hozyain_adresa(std::string_view adres)
{
    if (adres.starts_with('[')) {
        const size_t konec = adres.find(']');
        if (konec != std::string_view::npos)
            return std::string(adres.substr(1, konec - 1));
    }
    const size_t dvoetochie = adres.rfind(':');
    // More than one colon without brackets: an IPv6 address, no port.
    if (dvoetochie == std::string_view::npos || adres.find(':') != dvoetochie)
        return std::string(adres);
    return std::string(adres.substr(0, dvoetochie));
}

namespace {

bool dlya_podklyucheniya(const Servis &s) { return s.tip == TIP_PODKLYUCHENIYA || s.tip == TIP_STARYY; }

// The host name without the ".local" that every mDNS name ends in.
std::string imya_hozyaina(std::string_view hozyain)
{
    if (hozyain.ends_with('.'))
        hozyain.remove_suffix(1);
    if (hozyain.ends_with(".local"))
        hozyain.remove_suffix(6);
    return std::string(hozyain);
}

} // namespace

std::vector<Naydennyy> naydennye_iz_servisov(const std::vector<Servis> &servisy,
                                             const std::vector<Ustroystvo> &ustroystva,
                                             const std::vector<std::string> &nomera)
{
    std::set<std::string> izvestnye_adresa;
    for (const auto &u : ustroystva)
        izvestnye_adresa.insert(u.seriya);
    const std::set<std::string> izvestnye_nomera(nomera.begin(), nomera.end());

    std::vector<Naydennyy> vyhod;
    std::set<std::string> uzhe; // phones listed: by serial number, else by host
    // Connection services first, so that a phone that publishes both is
    // connected over TLS.
    for (const bool tls : {true, false}) {
        for (const auto &s : servisy) {
            if (!dlya_podklyucheniya(s) || (s.tip == TIP_PODKLYUCHENIYA) != tls)
                continue;
            const std::string adres = adres_servisa(s);
            const std::string nomer = seriya_iz_imeni(s.imya);
            if (izvestnye_adresa.contains(adres) || (!nomer.empty() && izvestnye_nomera.contains(nomer)))
                continue;
            const std::string po_hozyainu = "@" + s.adres;
            if ((!nomer.empty() && uzhe.contains(nomer)) || uzhe.contains(po_hozyainu))
                continue;
            uzhe.insert(po_hozyainu);
            if (!nomer.empty())
                uzhe.insert(nomer);
            vyhod.push_back({imya_hozyaina(s.hozyain), adres});
        }
    }
    return vyhod;
}

std::optional<Servis> servis_podklyucheniya(const std::vector<Servis> &servisy, std::string_view hozyain)
{
    for (const auto &s : servisy)
        if (s.tip == TIP_PODKLYUCHENIYA && (s.adres == hozyain || imya_hozyaina(s.hozyain) == imya_hozyaina(hozyain)))
            return s;
    return std::nullopt;
}

std::optional<Servis> servis_sopryazheniya(const std::vector<Servis> &servisy, std::string_view imya)
{
    for (const auto &s : servisy)
        if (s.tip == TIP_SOPRYAZHENIYA && s.imya == imya)
            return s;
    return std::nullopt;
}

std::optional<Servis> novyy_port(const std::vector<Servis> &servisy, std::string_view staryy, std::string_view imya)
{
    const std::string hozyain = hozyain_adresa(staryy);
    for (const bool po_imeni : {true, false}) {
        for (const auto &s : servisy) {
            if (s.tip != TIP_PODKLYUCHENIYA || adres_servisa(s) == staryy)
                continue;
            if (po_imeni ? (!imya.empty() && s.imya == imya) : s.adres == hozyain)
                return s;
        }
    }
    return std::nullopt;
}


void zapomnit_imena(std::map<std::string, std::string> &imena, const std::vector<Servis> &servisy,
                    std::size_t predel)
{
    // A bound, not a history: what a network announced over days need not
    // all be kept; the phones announcing now are learnt again at once.
    if (imena.size() > predel)
        imena.clear();
    for (const auto &s : servisy)
        if (s.tip == TIP_PODKLYUCHENIYA)
            imena[adres_servisa(s)] = s.imya;
}

} // namespace vorelan
