#include "spisok.h"

#include "tekst.h"
#include "vypolnit_adb.h"

#include <unicode/bytestream.h>
#include <unicode/casemap.h>

#include <algorithm>
#include <array>
#include <charconv>
#include <numeric>

namespace vorelan {

namespace {

size_t propustit_probely(std::string_view s, size_t i)
{
    while (i < s.size()) {
        const size_t n = dlina_probela(s, i);
        if (n == 0)
            break;
        i += n;
    }
    return i;
}

// Cuts the field that starts at or after `i`; false when the line ends
// before or right after it.
bool otrezat_pole(std::string_view s, size_t &i, std::string_view &pole)
{
    i = propustit_probely(s, i);
    if (i >= s.size())
        return false;
    const size_t nachalo = i;
    while (i < s.size() && dlina_probela(s, i) == 0)
        ++i;
    if (i >= s.size())
        return false;
    pole = s.substr(nachalo, i - nachalo);
    return true;
}

std::optional<std::uint64_t> chislo_bayt(std::string_view pole)
{
    if (!pole.empty() && pole.front() == '+')
        pole.remove_prefix(1);
    if (pole.empty())
        return std::nullopt;
    std::uint64_t znachenie = 0;
    const auto [konec, kod] = std::from_chars(pole.data(), pole.data() + pole.size(), znachenie);
    if (kod != std::errc() || konec != pole.data() + pole.size())
        return std::nullopt;
    return znachenie;
}

// A listed name the listing cannot be trusted with: doubtful characters, or
// "/" (never part of a real name).
bool somnitelnoe_imya(std::string_view imya)
{
    return imya.empty() || imya == "." || imya == ".." || imya.find('/') != std::string_view::npos ||
           somnitelnye_znaki(imya);
}

constexpr std::string_view STRELKA = " -> ";

// A name on the phone's file systems has at most 255 bytes (765 once every
// byte became U+FFFD), and ls prints short dates and times. Longer pieces are
// not entries of a folder, and megabytes of them would stall the window that
// lays them out.
constexpr size_t NAIBOLSHEE_IMYA = 1024;
constexpr size_t NAIBOLSHEE_POLE_DATY = 32;

} // namespace

std::optional<ElementPapki> razobrat_stroku(std::string_view s)
{
    if (nachinaetsya_s(s, "total "))
        return std::nullopt;
    if (propustit_probely(s, 0) >= s.size())
        return std::nullopt;

    std::string_view prava, ssylki, vladelec, gruppa, razmer, data, vremya;
    size_t i = 0;
    if (!otrezat_pole(s, i, prava) || !otrezat_pole(s, i, ssylki) || !otrezat_pole(s, i, vladelec) ||
        !otrezat_pole(s, i, gruppa) || !otrezat_pole(s, i, razmer))
        return std::nullopt;
    // A device prints "major, minor" where the size goes.
    const bool ustroystvo = !prava.empty() && (prava.front() == 'c' || prava.front() == 'b');
    if (ustroystvo && razmer.size() > 1 && razmer.back() == ',') {
        std::string_view minor;
        if (!otrezat_pole(s, i, minor))
            return std::nullopt;
        razmer = {};
    }
    if (!otrezat_pole(s, i, data) || !otrezat_pole(s, i, vremya))
        return std::nullopt;
    if (data.size() > NAIBOLSHEE_POLE_DATY || vremya.size() > NAIBOLSHEE_POLE_DATY)
        return std::nullopt;

    // The phone's ls puts exactly one space between the time and the name,
    // so white space after that belongs to the name, at either end.
    i += dlina_probela(s, i);
    if (i >= s.size())
        return std::nullopt;
    std::string_view chast_imeni = s.substr(i);

    ElementPapki e;
    e.papka = prava.front() == 'd';
    e.vid = prava.front();
    const auto bayty = chislo_bayt(razmer);
    e.bayty = bayty.value_or(0);
    e.razmer_tochnyy = bayty.has_value() && prava.front() == '-';
    e.data.reserve(data.size() + 1 + vremya.size());
    e.data.append(data).append(" ").append(vremya);

    std::string_view imya = chast_imeni;
    if (prava.front() == 'l') {
        const size_t pervaya = chast_imeni.find(STRELKA);
        if (pervaya != std::string_view::npos) {
            imya = chast_imeni.substr(0, pervaya);
            if (chast_imeni.find(STRELKA, pervaya + 1) != std::string_view::npos) {
                // More than one arrow: the size of a link is its target's
                // length in bytes, which tells which arrow is ls's own.
                const std::uint64_t cel = e.bayty;
                const bool pomeshchaetsya = cel <= chast_imeni.size() - STRELKA.size();
                const size_t gde = pomeshchaetsya ? chast_imeni.size() - cel - STRELKA.size() : 0;
                if (pomeshchaetsya && chast_imeni.substr(gde, STRELKA.size()) == STRELKA)
                    imya = chast_imeni.substr(0, gde);
                else
                    e.tochnoe = false;
            }
        }
    }
    if (imya.size() > NAIBOLSHEE_IMYA)
        return std::nullopt;
    e.imya = std::string(imya);
    if (somnitelnoe_imya(e.imya))
        e.tochnoe = false;
    return e;
}

std::vector<ElementPapki> razobrat_vyvod(std::string_view vyvod)
{
    const std::vector<Stroka> stroki = stroki_s_koncami(vyvod);
    size_t s_cr = 0, s_lf = 0;
    for (const Stroka &s : stroki) {
        s_lf += s.s_lf;
        s_cr += s.bez_cr;
    }
    // Every line ending in "\r\n" means a terminal on the phone's side, and
    // its ls then escapes awkward characters with "\". Some lines only: the
    // "\r" of those belongs to their names.
    const bool terminal = s_lf > 0 && s_cr == s_lf;
    const bool smeshannye = s_cr > 0 && s_cr < s_lf;

    std::vector<ElementPapki> elementy;
    elementy.reserve(stroki.size());
    for (const Stroka &stroka : stroki) {
        auto e = razobrat_stroku(stroka.tekst);
        if (!e) {
            // A line that is not an entry after an entry may be the rest of
            // that entry's name, broken by a line break.
            if (!elementy.empty())
                elementy.back().tochnoe = false;
            continue;
        }
        if ((terminal && e->imya.find('\\') != std::string::npos) || (smeshannye && stroka.bez_cr))
            e->tochnoe = false;
        elementy.push_back(std::move(*e));
    }

    std::vector<std::string> klyuchi;
    klyuchi.reserve(elementy.size());
    for (const auto &e : elementy)
        klyuchi.push_back(v_nizhniy_registr(e.imya));
    std::vector<size_t> poryadok(elementy.size());
    std::iota(poryadok.begin(), poryadok.end(), size_t{0});
    // std::string compares as unsigned bytes; equal keys keep ls's order.
    std::stable_sort(poryadok.begin(), poryadok.end(), [&](size_t a, size_t b) { return klyuchi[a] < klyuchi[b]; });

    // One folder cannot hold two entries of the same name: where a name
    // repeats, at least one is a piece of another name, and none can be told
    // apart. Equal names have equal keys, so they sit in one run.
    std::vector<size_t> seriya;
    for (size_t i = 0; i < poryadok.size();) {
        size_t j = i + 1;
        while (j < poryadok.size() && klyuchi[poryadok[j]] == klyuchi[poryadok[i]])
            ++j;
        if (j - i > 1) {
            seriya.assign(poryadok.begin() + std::ptrdiff_t(i), poryadok.begin() + std::ptrdiff_t(j));
            std::sort(seriya.begin(), seriya.end(),
                      [&](size_t a, size_t b) { return elementy[a].imya < elementy[b].imya; });
            for (size_t k = 1; k < seriya.size(); ++k)
                if (elementy[seriya[k]].imya == elementy[seriya[k - 1]].imya)
                    elementy[seriya[k]].tochnoe = elementy[seriya[k - 1]].tochnoe = false;
        }
        i = j;
    }
    std::stable_partition(poryadok.begin(), poryadok.end(), [&](size_t k) { return elementy[k].papka; });

    std::vector<ElementPapki> vyhod;
    vyhod.reserve(elementy.size());
    for (const size_t k : poryadok)
        vyhod.push_back(std::move(elementy[k]));
    return vyhod;
}

std::string imya_dlya_pokaza(std::string_view imya)
{
    std::string s;
    s.reserve(imya.size());
    for (const char c : imya) {
        const auto u = static_cast<unsigned char>(c);
        if (u >= 0x20 && u != 0x7F) {
            s += c;
            continue;
        }
        // U+2400 + u (U+2421 for DEL) in UTF-8: E2 90 80+u.
        const unsigned kod = u == 0x7F ? 0x21 : u;
        s += '\xE2';
        s += '\x90';
        s += char(0x80 + kod);
    }
    return s;
}

namespace {

std::string nizhniy_icu(std::string_view tekst)
{
    std::string s;
    s.reserve(tekst.size());
    icu::StringByteSink<std::string> priemnik(&s);
    UErrorCode kod = U_ZERO_ERROR;
    // "" is the root locale: the same mapping whatever the desktop's locale.
    icu::CaseMap::utf8ToLower("", 0, icu::StringPiece(tekst.data(), static_cast<int32_t>(tekst.size())),
                              priemnik, nullptr, kod);
    if (U_FAILURE(kod))
        return std::string(tekst);
    return s;
}

// Lower-case forms of the code points written in two bytes (Latin, Greek,
// Cyrillic, Hebrew, Arabic...), taken from ICU once. In the root locale only
// the capital sigma depends on the letters around it, so it is left out.
constexpr char32_t SIGMA = 0x3A3;
struct DvuhbaytovyeBukvy {
    std::array<std::string, 0x800> nizhnie;
    DvuhbaytovyeBukvy()
    {
        for (char32_t c = 0x80; c < 0x800; ++c) {
            const char utf8[2] = {char(0xC0 | (c >> 6)), char(0x80 | (c & 0x3F))};
            nizhnie[c] = nizhniy_icu(std::string_view(utf8, 2));
        }
    }
};

} // namespace

bool est_upravlyayushchiy_znak(std::string_view tekst)
{
    return std::any_of(tekst.begin(), tekst.end(), [](char c) {
        const auto u = static_cast<unsigned char>(c);
        return u < 0x20 || u == 0x7F;
    });
}

bool somnitelnye_znaki(std::string_view tekst)
{
    return est_upravlyayushchiy_znak(tekst) || tekst.find("\xEF\xBF\xBD") != std::string_view::npos;
}

std::string v_nizhniy_registr(std::string_view tekst)
{
    static const DvuhbaytovyeBukvy bukvy;
    std::string s;
    s.reserve(tekst.size());
    for (size_t i = 0; i < tekst.size(); ++i) {
        const auto c = static_cast<unsigned char>(tekst[i]);
        if (c < 0x80) {
            s += c >= 'A' && c <= 'Z' ? char(c - 'A' + 'a') : char(c);
            continue;
        }
        // Anything else (three or four bytes, broken sequences, sigma):
        // ICU does the whole text.
        if (c < 0xC2 || c > 0xDF || i + 1 >= tekst.size())
            return nizhniy_icu(tekst);
        const auto c2 = static_cast<unsigned char>(tekst[i + 1]);
        if ((c2 & 0xC0) != 0x80)
            return nizhniy_icu(tekst);
        const char32_t kod = (char32_t(c & 0x1F) << 6) | (c2 & 0x3F);
        if (kod == SIGMA)
            return nizhniy_icu(tekst);
        s += bukvy.nizhnie[kod];
        ++i;
    }
    return s;
}

std::string roditel(const std::string &put)
{
    const size_t gde = put.rfind('/');
    if (gde == std::string::npos || gde == 0)
        return "/";
    return put.substr(0, gde);
}

ItogFaylov prochitat_papku(const std::string &put, const std::string &soobshchenie)
{
    auto vyvod = vypolnit_adb({"shell", "ls -lA " + v_kavychkah(put)});
    if (!vyvod)
        return oshibka(vyvod.oshibka());
    auto elementy = razobrat_vyvod(*vyvod);
    // Given a symbolic link, the phone's ls -l shows the link itself rather
    // than the folder it leads to (/sdcard is one on Android): the only entry
    // then carries the whole path, which no name inside a folder can. A
    // final "/" makes ls list the folder.
    if (elementy.size() == 1 && elementy.front().imya == put && put.find('/') != std::string::npos &&
        put.back() != '/') {
        vyvod = vypolnit_adb({"shell", "ls -lA " + v_kavychkah(put + "/")});
        if (!vyvod)
            return oshibka(vyvod.oshibka());
        elementy = razobrat_vyvod(*vyvod);
    }
    SpisokPapki spisok;
    spisok.put = put;
    spisok.soobshchenie = soobshchenie;
    spisok.zapisi = std::move(elementy);
    return spisok;
}

ItogFaylov posle_ocheredi(const std::string &put, const std::string &soobshchenie,
                          const std::vector<std::string> &oshibki)
{
    auto spisok = prochitat_papku(put, soobshchenie);
    if (!spisok)
        return spisok;
    for (const auto &o : oshibki)
        spisok->oshibki += (spisok->oshibki.empty() ? "" : "\n") + o;
    return spisok;
}

} // namespace vorelan
