#pragma once
// The one sound format of the phone's stream, from the decoder to the
// speakers and into recordings: Opus frames of 20 ms at 48000 Hz, two
// channels, decoded to interleaved signed 16-bit samples.

#include <cstddef>

namespace vorelan {

inline constexpr int CHASTOTA_ZVUKA = 48000;
inline constexpr int KANALOV_ZVUKA = 2;
inline constexpr int SEMPLOV_V_KADRE_OPUS = 960; // 20 ms
// One sample of every channel.
inline constexpr std::size_t BAYT_NA_SEMPL = KANALOV_ZVUKA * sizeof(short);
inline constexpr std::size_t BAYT_V_SEKUNDE = std::size_t(CHASTOTA_ZVUKA) * BAYT_NA_SEMPL;
// Whole samples: 48 of them a millisecond.
inline constexpr std::size_t bayt_zvuka_za_ms(int ms) { return std::size_t(ms) * BAYT_V_SEKUNDE / 1000; }

} // namespace vorelan
