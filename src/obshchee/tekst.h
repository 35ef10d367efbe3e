#pragma once
// Text helpers shared by the subsystems: plain functions over UTF-8 strings.

#include <string>
#include <string_view>

namespace vorelan {

// "<C library description> (<errno>)", the form of every system error text.
std::string sistemnaya_oshibka(int nomer);

// Replaces every invalid UTF-8 sequence by U+FFFD.
std::string ispravit_utf8(std::string_view bayty);

// Length in bytes of the Unicode white-space character encoded at position i
// of valid UTF-8, or 0 when there is none.
size_t dlina_probela(std::string_view tekst, size_t i);

// Trims Unicode white space from both ends of valid UTF-8.
std::string obrezat(std::string_view tekst);

bool nachinaetsya_s(std::string_view tekst, std::string_view nachalo);

} // namespace vorelan
