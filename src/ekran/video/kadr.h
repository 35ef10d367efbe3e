#pragma once
// One converted picture on its way to the GUI thread: rows of width * 4 bytes,
// top row first, no padding. A pixel is one 32-bit 0xffRRGGBB in the machine's
// byte order, QImage's RGB32: the painter draws it without converting it.

#include <atomic>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <memory>

namespace vorelan {

struct IshodnyyKadr; // dekoder.h

struct OsvoboditBufer {
    void operator()(std::uint8_t *p) const { std::free(p); }
};
using BuferKadra = std::unique_ptr<std::uint8_t, OsvoboditBufer>;

inline constexpr std::size_t BAYT_NA_TOCHKU = 4;

struct Kadr {
    BuferKadra bufer;
    std::int32_t shirina = 0;
    std::int32_t vysota = 0;
    // A picture converted at another size than the phone's keeps the decoded
    // frame it came from, for a whole-size copy when one is wanted.
    std::shared_ptr<const IshodnyyKadr> ishodnyy;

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

// A picture size; an empty one means the size the phone announced.
struct RazmerKadra {
    std::int32_t shirina = 0;
    std::int32_t vysota = 0;
    bool pust() const { return shirina <= 0 || vysota <= 0; }
    bool operator==(const RazmerKadra &) const = default;
};

// The size the screen shows pictures at, written by the GUI thread and read
// by the video thread for every frame it converts.
class RazmerPokaza {
public:
    void zadat(RazmerKadra r)
    {
        r = r.pust() ? RazmerKadra{} : r;
        z_.store((std::uint64_t(std::uint32_t(r.shirina)) << 32) | std::uint32_t(r.vysota), std::memory_order_relaxed);
    }
    RazmerKadra vzyat() const
    {
        const std::uint64_t z = z_.load(std::memory_order_relaxed);
        return {std::int32_t(z >> 32), std::int32_t(z & 0xffffffffu)};
    }

private:
    std::atomic<std::uint64_t> z_{0};
};

} // namespace vorelan
