#pragma once
// One converted picture on its way to the GUI thread: rows of width * 4 bytes,
// top row first, no padding. A pixel is one 32-bit 0xffRRGGBB in the machine's
// byte order, QImage's RGB32: the painter draws it without converting it.

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <memory>

namespace vorelan {

struct OsvoboditBufer {
    void operator()(std::uint8_t *p) const { std::free(p); }
};
using BuferKadra = std::unique_ptr<std::uint8_t, OsvoboditBufer>;

inline constexpr std::size_t BAYT_NA_TOCHKU = 4;

struct Kadr {
    BuferKadra bufer;
    std::int32_t shirina = 0;
    std::int32_t vysota = 0;

    std::size_t bayt() const { return std::size_t(shirina) * BAYT_NA_TOCHKU * std::size_t(vysota); }
    // The pixel at (x, y) as 0xffRRGGBB.
    std::uint32_t tochka(int x, int y) const
    {
        std::uint32_t t;
        std::memcpy(&t, bufer.get() + (std::size_t(y) * std::size_t(shirina) + std::size_t(x)) * BAYT_NA_TOCHKU,
                    sizeof t);
        return t;
    }
};

} // namespace vorelan
