#pragma once
// One converted picture on its way to the GUI thread: rows of width * 3 bytes
// (red, green, blue), top row first, no padding.

#include <cstdint>
#include <cstdlib>
#include <memory>

namespace vorelan {

struct OsvoboditBufer {
    void operator()(std::uint8_t *p) const { std::free(p); }
};
using BuferKadra = std::unique_ptr<std::uint8_t, OsvoboditBufer>;

struct Kadr {
    BuferKadra bufer;
    std::int32_t shirina = 0;
    std::int32_t vysota = 0;
};

} // namespace vorelan
