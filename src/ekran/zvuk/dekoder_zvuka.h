#pragma once
// The phone's Opus sound decoded into 16-bit stereo samples at 48000 Hz.

#include "ffmpeg_vladenie.h"
#include "rezultat.h"

#include <cstddef>
#include <cstdint>
#include <memory>
#include <vector>

namespace vorelan {

class DekoderZvuka {
public:
    static Rezultat<std::unique_ptr<DekoderZvuka>> sozdat();
    DekoderZvuka(const DekoderZvuka &) = delete;
    DekoderZvuka &operator=(const DekoderZvuka &) = delete;

    // Interleaved signed 16-bit stereo samples (4 bytes each) of one packet;
    // empty when the decoder refused the packet or gave nothing yet. The
    // error is the resampler's, which cannot be made.
    Rezultat<std::vector<std::uint8_t>> dekodirovat(const std::uint8_t *bayty, std::size_t razmer);

private:
    DekoderZvuka() = default;

    // Released in this order: resampler, frame, packet, context.
    ff::Kontekst kontekst_;
    ff::Paket paket_;
    ff::Kadr kadr_;
    ff::Peresempler peresempler_; // made from the first decoded frame
};

} // namespace vorelan
