#include "otobrazhenie.h"

#include <algorithm>
#include <cmath>

namespace vorelan {

namespace {

struct Ramka {
    double x, y, w, h;
};

std::optional<Ramka> ramka_kartinki(double shirina, double vysota, int shirina_kartinki, int vysota_kartinki)
{
    if (!(shirina > 0) || !(vysota > 0) || shirina_kartinki <= 0 || vysota_kartinki <= 0)
        return std::nullopt;
    const double masshtab = std::min(shirina / shirina_kartinki, vysota / vysota_kartinki);
    const double w = shirina_kartinki * masshtab, h = vysota_kartinki * masshtab;
    return Ramka{(shirina - w) / 2, (vysota - h) / 2, w, h};
}

// The pixel of a share along a side of `n` pixels.
int piksel(double dolya, int n)
{
    return std::clamp(static_cast<int>(std::floor(dolya * n)), 0, n - 1);
}

} // namespace

std::optional<Tochka> v_kartinke(Tochka t, double shirina, double vysota, int shirina_kartinki, int vysota_kartinki)
{
    const auto r = ramka_kartinki(shirina, vysota, shirina_kartinki, vysota_kartinki);
    if (!r)
        return std::nullopt;
    // Half a pixel of the item either side still counts as the picture's
    // edge: the item's size and the picture's place are rounded.
    constexpr double DOPUSK = 0.5;
    if (!(t.x >= r->x - DOPUSK && t.x <= r->x + r->w + DOPUSK && t.y >= r->y - DOPUSK &&
          t.y <= r->y + r->h + DOPUSK))
        return std::nullopt;
    return Tochka{std::clamp((t.x - r->x) / r->w, 0.0, 1.0), std::clamp((t.y - r->y) / r->h, 0.0, 1.0)};
}

std::optional<Tochka> na_krayu(Tochka t, double shirina, double vysota, int shirina_kartinki, int vysota_kartinki)
{
    const auto r = ramka_kartinki(shirina, vysota, shirina_kartinki, vysota_kartinki);
    if (!r)
        return std::nullopt;
    const auto dolya = [](double v) { return std::isnan(v) ? 0.0 : std::clamp(v, 0.0, 1.0); };
    return Tochka{dolya((t.x - r->x) / r->w), dolya((t.y - r->y) / r->h)};
}

TochkaTelefona na_displee(Tochka t, const Zond &z)
{
    const RazmerEkrana d = z.displey();
    return {piksel(t.x, d.shirina), piksel(t.y, d.vysota)};
}

TochkaTelefona na_paneli(Tochka t, const Zond &z)
{
    // The display's pixel turned back to the natural orientation, in the
    // override's pixels when the display is overridden...
    const TochkaTelefona p = na_displee(t, z);
    const RazmerEkrana e = z.zamena.value_or(z.panel);
    TochkaTelefona n;
    switch (z.povorot & 3) {
    case 1: n = {e.shirina - 1 - p.y, p.x}; break;
    case 2: n = {e.shirina - 1 - p.x, e.vysota - 1 - p.y}; break;
    case 3: n = {p.y, e.vysota - 1 - p.x}; break;
    default: n = p; break;
    }
    if (e == z.panel)
        return n;
    // ...then scaled to the panel, from pixel centre to pixel.
    return {piksel((n.x + 0.5) / e.shirina, z.panel.shirina), piksel((n.y + 0.5) / e.vysota, z.panel.vysota)};
}

} // namespace vorelan
