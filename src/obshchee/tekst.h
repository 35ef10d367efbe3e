#pragma once
// Text helpers shared by the subsystems: plain functions over UTF-8 strings.

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace vorelan {

// "<description in Russian> (<errno>)", the form of every system error text;
// a number without a description of its own is "системная ошибка (<errno>)".
std::string sistemnaya_oshibka(int nomer);

// A reason that the tools and libraries give in English (adb and the
// phone's shell, the TLS library), in Russian when it is a known one; any
// other text comes back as it is. Exact phrases are replaced wherever they
// stand, so "ls: /x: No such file or directory" keeps its path.
std::string po_russki(std::string_view prichina);

// Replaces every invalid UTF-8 sequence by U+FFFD.
std::string ispravit_utf8(std::string_view bayty);

// Length in bytes of the Unicode white-space character encoded at position i
// of valid UTF-8, or 0 when there is none.
size_t dlina_probela(std::string_view tekst, size_t i);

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
