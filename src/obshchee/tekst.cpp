#include "tekst.h"

#include <cstring>
#include <cstdint>

namespace vorelan {

std::string sistemnaya_oshibka(int nomer)
{
    char bufer[256];
    // GNU strerror_r may return a static string instead of filling the buffer.
    const char *opisanie = strerror_r(nomer, bufer, sizeof bufer);
    return std::string(opisanie) + " (" + std::to_string(nomer) + ")";
}

namespace {

constexpr std::string_view zamena = "\xEF\xBF\xBD";

// The code point starting at i: its length in bytes and whether it is valid.
// An invalid one spans its maximal ill-formed subpart (a lead byte and the
// continuation bytes that still fit it), which is replaced as one error.
struct Kusok {
    size_t dlina;
    bool veren;
};

Kusok razobrat(std::string_view s, size_t i)
{
    const auto c = static_cast<uint8_t>(s[i]);
    if (c < 0x80)
        return {1, true};
    size_t n;
    uint8_t nizh = 0x80, verkh = 0xBF;
    if (c >= 0xC2 && c <= 0xDF) {
        n = 2;
    } else if (c >= 0xE0 && c <= 0xEF) {
        n = 3;
        if (c == 0xE0) nizh = 0xA0;
        if (c == 0xED) verkh = 0x9F;
    } else if (c >= 0xF0 && c <= 0xF4) {
        n = 4;
        if (c == 0xF0) nizh = 0x90;
        if (c == 0xF4) verkh = 0x8F;
    } else {
        return {1, false};
    }
    size_t k = 1;
    while (k < n && i + k < s.size()) {
        const auto b = static_cast<uint8_t>(s[i + k]);
        if (k == 1 ? (b < nizh || b > verkh) : (b & 0xC0) != 0x80)
            break;
        ++k;
    }
    return {k, k == n};
}

} // namespace

size_t dlina_probela(std::string_view s, size_t i)
{
    const auto c = static_cast<uint8_t>(s[i]);
    if (c == ' ' || (c >= 0x09 && c <= 0x0D))
        return 1;
    // Every other white space begins with one of these bytes.
    if (c != 0xC2 && c != 0xE1 && c != 0xE2 && c != 0xE3)
        return 0;
    const auto est = [&](std::string_view p) { return s.substr(i, p.size()) == p; };
    static constexpr std::string_view mnogobaytnye[] = {
        "\xC2\x85", "\xC2\xA0", "\xE1\x9A\x80", "\xE2\x80\xA8", "\xE2\x80\xA9",
        "\xE2\x80\xAF", "\xE2\x81\x9F", "\xE3\x80\x80",
    };
    for (auto p : mnogobaytnye)
        if (est(p))
            return p.size();
    // U+2000..U+200A
    if (i + 2 < s.size() && c == 0xE2 && static_cast<uint8_t>(s[i + 1]) == 0x80 &&
        static_cast<uint8_t>(s[i + 2]) >= 0x80 && static_cast<uint8_t>(s[i + 2]) <= 0x8A)
        return 3;
    return 0;
}

std::string ispravit_utf8(std::string_view s)
{
    std::string vyhod;
    vyhod.reserve(s.size());
    size_t i = 0;
    while (i < s.size()) {
        const Kusok k = razobrat(s, i);
        if (k.veren)
            vyhod.append(s.substr(i, k.dlina));
        else
            vyhod.append(zamena);
        i += k.dlina;
    }
    return vyhod;
}

std::string obrezat(std::string_view s)
{
    size_t nachalo = 0;
    while (nachalo < s.size()) {
        const size_t n = dlina_probela(s, nachalo);
        if (n == 0)
            break;
        nachalo += n;
    }
    size_t konec = s.size();
    while (konec > nachalo) {
        // Step back to the start of the last code point.
        size_t k = konec - 1;
        while (k > nachalo && (static_cast<uint8_t>(s[k]) & 0xC0) == 0x80)
            --k;
        if (dlina_probela(s, k) != konec - k)
            break;
        konec = k;
    }
    return std::string(s.substr(nachalo, konec - nachalo));
}

bool nachinaetsya_s(std::string_view tekst, std::string_view nachalo)
{
    return tekst.substr(0, nachalo.size()) == nachalo;
}

} // namespace vorelan
