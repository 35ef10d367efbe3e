#pragma once
// Numbers as the phone's streams and MP4 boxes write them.

#include <cstdint>

namespace vorelan {

// A big-endian unsigned 32-bit number.
inline std::uint32_t chislo_be32(const std::uint8_t *p)
{
    return (std::uint32_t(p[0]) << 24) | (std::uint32_t(p[1]) << 16) | (std::uint32_t(p[2]) << 8) |
           std::uint32_t(p[3]);
}

} // namespace vorelan
