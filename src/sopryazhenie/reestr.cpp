/*
 * Keeps the paired phones as JSON text on disk and as a map keyed by device id in memory.
 * razobrat_reestr and tekst_reestra convert between the two; prochitat_reestr and zapisat_reestr
 * add the file. Changes such as udalit_telefon go through izmenit_reestr, which reads, alters and
 * writes under one lock, so a map a caller holds is a snapshot that may be behind the file.
 */
#include "reestr.h"

#include "lichnost.h"

#include "fd.h"
#include "papki.h"
#include "tekst.h"

#include <cerrno>
#include <fcntl.h>
#include <sys/file.h>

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
    // The false turns exceptions off: broken text comes back as a discarded value and yields an
    // empty registry.
    const auto dok = nlohmann::json::parse(tekst, nullptr, false);
    if (dok.is_discarded() || !dok.is_array())
        return r;
    for (const auto &e : dok) {
        // A row that does not fit is skipped by itself; the others still count.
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
        // std::move is only a cast, so the key is read from s before the assignment moves its
        // strings away. Of two rows with the same device id the later one stays.
        r[s.ustroystvo] = std::move(s);
    }
    return r;
}

std::string tekst_reestra(const Reestr &reestr)
{
    std::string t = "[";
    for (const auto &[kluch, s] : reestr) {
        // Longer than the opening bracket means a row has already been written.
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
    // A file that is missing or cannot be read counts as no paired phones.
    const auto t = prochitat_tekst(put_reestra());
    return t ? razobrat_reestr(*t) : Reestr{};
}

Gotovo zapisat_reestr(const Reestr &reestr)
{
    if (auto g = prigotovit_papku_nastroek(); !g)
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

std::vector<Sopryazhennyy> zapisi_reestra(const Reestr &reestr)
{
    std::vector<Sopryazhennyy> zapisi;
    for (const auto &[kluch, s] : reestr)
        zapisi.push_back(s);
    return zapisi;
}

Rezultat<Reestr> izmenit_reestr(const std::function<bool(Reestr &)> &izmenenie)
{
    if (auto g = prigotovit_papku_nastroek(); !g)
        return oshibka(g.oshibka());
    // flock excludes other open descriptions of the file too, so it orders
    // the threads of this process as well as other processes.
    Fd zamok(::open((papka_nastroek() + "/sopryazhennye.lock").c_str(),
                    O_RDWR | O_CREAT | O_CLOEXEC | O_NOFOLLOW, 0600));
    if (!zamok.otkryt())
        return oshibka(sistemnaya_oshibka(errno));
    while (::flock(zamok.get(), LOCK_EX) != 0) {
        if (errno != EINTR)
            return oshibka(sistemnaya_oshibka(errno));
    }
    // Read only once the lock is held: an earlier copy could miss the previous holder's change,
    // and writing it back would undo that change.
    Reestr r = prochitat_reestr();
    if (izmenenie(r))
        if (auto g = zapisat_reestr(r); !g)
            return oshibka(g.oshibka());
    return r; // the lock goes with the descriptor
}

Rezultat<std::optional<Reestr>> udalit_telefon(const Sopryazhennyy &telefon)
{
    bool udalen = false;
    auto r = izmenit_reestr([&](Reestr &r) {
        const auto i = r.find(telefon.ustroystvo);
        // The id alone is not enough: a phone removed and paired anew with another certificate
        // since the list was shown has to stay.
        udalen = i != r.end() && i->second.otpechatok == telefon.otpechatok;
        if (udalen)
            r.erase(i);
        return udalen;
    });
    if (!r)
        return oshibka(r.oshibka());
    // The change returned false in this case, so the file was not rewritten.
    if (!udalen)
        return std::optional<Reestr>{};
    return std::optional<Reestr>{std::move(*r)};
}

} // namespace vorelan
