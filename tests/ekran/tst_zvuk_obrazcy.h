#pragma once
// Real H.264 and Opus packets made with FFmpeg's encoders at test time, in the
// form the phone sends them: a configuration payload, then media packets with
// pts in microseconds and key flags.

#include <cstdint>
#include <string>
#include <vector>

namespace vorelan::test {

struct ObrazecPaketa {
    std::vector<std::uint8_t> bayty;
    std::int64_t pts = 0;  // microseconds
    bool klyuchevoy = false;
};

struct Obrazcy {
    std::vector<std::uint8_t> konfig;  // H.264: Annex B parameter sets; Opus: OpusHead
    std::vector<ObrazecPaketa> pakety;
};

// libx264, no B-frames, Annex B packets without repeated parameter sets;
// a key frame every `gop` frames; frame i at i * 1000000 / fps.
Obrazcy sdelat_h264(int shirina, int vysota, int kadrov, int fps, int gop);

// libopus at 48000 Hz stereo, 20 ms frames of a sine tone of `chastota` Hz;
// packet i at i * 20000 microseconds.
Obrazcy sdelat_opus(int paketov, double chastota);

// The 12-byte packet headers of the mirroring server's streams.
std::vector<std::uint8_t> zagolovok_konfig(std::uint32_t razmer);
std::vector<std::uint8_t> zagolovok_media(std::int64_t pts, bool klyuchevoy, std::uint32_t razmer);
std::vector<std::uint8_t> chislo_be(std::uint32_t chislo);

} // namespace vorelan::test
