#pragma once
// Text helpers shared by the subsystems: plain functions over UTF-8 strings.

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace vorelan {

// "<description> (<errno>)", the form of every system error text, in the
// interface's language; a number without a description of its own is
// "системная ошибка (<errno>)".
std::string sistemnaya_oshibka(int nomer);

// A reason that the tools and libraries give in English (adb and the
// phone's shell, the TLS library), in the interface's words when it is a
// known one (the Russian texts, or their translation); any other text comes
// back as it is. Exact phrases are replaced wherever they
// stand, so "ls: /x: No such file or directory" keeps its path.
std::string po_russki(std::string_view prichina);

// Replaces every invalid UTF-8 sequence by U+FFFD.
std::string ispravit_utf8(std::string_view bayty);

// The same for a byte of 0x80 or more at position i.
size_t dlina_probela_vne_ascii(std::string_view tekst, size_t i);

// Length in bytes of the Unicode white-space character encoded at position i
// of valid UTF-8, or 0 when there is none. ASCII is answered inline: parsing
// a long listing asks it of every byte.
inline size_t dlina_probela(std::string_view tekst, size_t i)
{
    const auto c = static_cast<unsigned char>(tekst[i]);
    if (c < 0x80)
        return c == ' ' || (c >= 0x09 && c <= 0x0D) ? 1 : 0;
    return dlina_probela_vne_ascii(tekst, i);
}

// Trims Unicode white space from both ends of valid UTF-8.
std::string obrezat(std::string_view tekst);

bool nachinaetsya_s(std::string_view tekst, std::string_view nachalo);

// Lines cut at LF; a CR before the LF goes with it; a final line without LF
// counts, an empty rest after the last LF does not.
std::vector<std::string_view> stroki(std::string_view tekst);
// The same lines, each with how it ended.
struct Stroka {
    std::string_view tekst;
    bool s_lf = false; // ended by LF, not by the end of the text
    bool bez_cr = false; // a CR before that LF was removed
};
std::vector<Stroka> stroki_s_koncami(std::string_view tekst);

// Lines of a stream that arrives in pieces: `dobavit` what was read, then
// `vzyat` each whole line (cut at LF, without it) as soon as it is in.
class PriemStrok {
public:
    void dobavit(std::string_view kusok) { bufer_.append(kusok); }
    std::optional<std::string> vzyat();
    // What came after the last LF: the stream's last line when it ended
    // without one.
    std::string ostatok() { return std::exchange(bufer_, {}); }
    size_t ne_vzyato() const { return bufer_.size(); }

private:
    std::string bufer_;
    size_t prosmotreno_ = 0; // no LF before this
};

// Pieces between runs of Unicode white space.
std::vector<std::string_view> slova(std::string_view tekst);

// A decimal 32-bit integer: optional sign, digits, nothing else.
std::optional<std::int32_t> celoe_32(std::string_view tekst);

// A count that fits 64 bits: digits, nothing else.
std::optional<std::uint64_t> chislo_64(std::string_view tekst);

// One file system line of the phone's `df -k`: its size, the bytes used and
// the bytes an app may still write, from the three counts of 1024-byte
// blocks before the use percentage (the mount point after it may hold
// spaces). Nothing for the header or any other line.
struct StrokaDf {
    std::uint64_t vsego = 0;
    std::uint64_t zanyato = 0;
    std::uint64_t svobodno = 0;

    bool operator==(const StrokaDf &) const = default;
};
std::optional<StrokaDf> stroka_df(std::string_view stroka);

// Seconds, rounded up, as "0:04", "12:30" or "1:02:03".
std::string vremya_tekstom(double sekund);

// "0 Б", "2 КБ", "1.2 МБ", "1.0 ГБ": fixed decimals, "." always.
std::string razmer_tekstom(std::uint64_t bayty);

} // namespace vorelan
