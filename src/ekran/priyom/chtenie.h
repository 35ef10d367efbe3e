#pragma once
// Reading the mirroring server's streams: exact reads and the packet header.

#include "bayty.h"
#include "rezultat.h"

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

namespace vorelan {

constexpr std::uint32_t KODEK_H264 = 0x68323634; // "h264"
constexpr std::uint32_t KODEK_OPUS = 0x6f707573; // "opus"
constexpr std::uint32_t NAIBOLSHIY_PAKET = 16777216;

// Exactly n bytes from the socket, or "поток оборвался: " and the reason.
Rezultat<std::vector<std::uint8_t>> prochitat_rovno(int fd, std::size_t n);
// A big-endian unsigned 32-bit number.
Rezultat<std::uint32_t> prochitat_chislo(int fd);

// The phone's name: the bytes before the first NUL, invalid UTF-8 replaced.
std::string imya_telefona(const std::vector<std::uint8_t> &pole);

struct ZagolovokPaketa {
    enum class Vid { razmer, konfig, media, neveren };
    Vid vid = Vid::neveren;
    std::int32_t shirina = 0, vysota = 0; // razmer
    std::uint32_t razmer = 0;             // konfig, media: payload bytes
    std::int64_t pts = 0;                 // media
    bool klyuchevoy = false;              // media
};

ZagolovokPaketa razobrat_zagolovok(const std::uint8_t *p);

} // namespace vorelan
