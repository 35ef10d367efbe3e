#pragma once
// One media packet as the phone sent it; handed from the streaming threads to
// the recorder.

#include <cstdint>
#include <vector>

namespace vorelan {

struct Paket {
    std::vector<std::uint8_t> bayty;
    std::int64_t pts = 0; // microseconds, the phone's clock
    bool klyuchevoy = false;
};

} // namespace vorelan
