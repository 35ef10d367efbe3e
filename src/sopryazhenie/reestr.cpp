#include "reestr.h"

#include "lichnost.h"

#include <nlohmann/json.hpp>

namespace vorelan {

std::string v_json_stroku(std::string_view tekst)
{
    static constexpr char cifry[] = "0123456789abcdef";
    std::string v = "\"";
    for (char c : tekst) {
        const auto u = static_cast<unsigned char>(c);
        switch (c) {
        case '"': v += "\\\""; break;
        case '\\': v += "\\\\"; break;
        case '\b': v += "\\b"; break;
        case '\t': v += "\\t"; break;
        case '\n': v += "\\n"; break;
        case '\f': v += "\\f"; break;
        case '\r': v += "\\r"; break;
        default:
            if (u < 0x20) {
                v += "\\u00";
                v += cifry[u >> 4];
                v += cifry[u & 15];
            } else {
                v += c;
            }
        }
    }
    v += '"';
    return v;
}

Reestr razobrat_reestr(std::string_view tekst)
{
    Reestr r;
    const auto dok = nlohmann::json::parse(tekst, nullptr, false);
    if (dok.is_discarded() || !dok.is_array())
        return r;
    for (const auto &e : dok) {
        if (!e.is_object())
            continue;
        const auto u = e.find("ustroystvo");
        const auto o = e.find("otpechatok");
        if (u == e.end() || !u->is_string() || u->get_ref<const std::string &>().empty())
            continue;
        if (o == e.end() || !o->is_string() || o->get_ref<const std::string &>().empty())
            continue;
        Sopryazhennyy s;
        s.ustroystvo = u->get<std::string>();
        s.otpechatok = o->get<std::string>();
        const auto i = e.find("imya");
        s.imya = (i != e.end() && i->is_string()) ? i->get<std::string>() : s.ustroystvo;
        r[s.ustroystvo] = std::move(s);
    }
    return r;
}

std::string tekst_reestra(const Reestr &reestr)
{
    std::string t = "[";
    for (const auto &[kluch, s] : reestr) {
        if (t.size() > 1)
            t += ',';
        t += "{\"imya\":" + v_json_stroku(s.imya) + ",\"otpechatok\":" + v_json_stroku(s.otpechatok) +
             ",\"ustroystvo\":" + v_json_stroku(s.ustroystvo) + "}";
    }
    t += ']';
    return t;
}

namespace {
std::string put_reestra() { return papka_nastroek() + "/sopryazhennye.json"; }
} // namespace

Reestr prochitat_reestr()
{
    const auto t = prochitat_tekst(put_reestra());
    return t ? razobrat_reestr(*t) : Reestr{};
}

Gotovo zapisat_reestr(const Reestr &reestr)
{
    if (auto g = sozdat_papki(papka_nastroek()); !g)
        return g;
    return zapisat_fayl(put_reestra(), tekst_reestra(reestr));
}

std::vector<std::string> imena_reestra(const Reestr &reestr)
{
    std::vector<std::string> imena;
    for (const auto &[kluch, s] : reestr)
        imena.push_back(s.imya);
    return imena;
}

Rezultat<std::optional<std::vector<std::string>>> udalit_po_nomeru(int nomer)
{
    Reestr r = prochitat_reestr();
    const size_t poziciya = nomer < 0 ? 0 : static_cast<size_t>(nomer);
    if (poziciya >= r.size())
        return std::optional<std::vector<std::string>>{};
    r.erase(std::next(r.begin(), static_cast<std::ptrdiff_t>(poziciya)));
    if (auto g = zapisat_reestr(r); !g)
        return oshibka(g.oshibka());
    return std::optional<std::vector<std::string>>{imena_reestra(r)};
}

} // namespace vorelan
