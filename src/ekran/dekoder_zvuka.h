#pragma once
// The phone's Opus sound decoded into 16-bit stereo samples at 48000 Hz.

#include "rezultat.h"

#include <cstddef>
#include <cstdint>
#include <memory>
#include <vector>

struct AVCodecContext;
struct AVPacket;
struct AVFrame;
struct SwrContext;

namespace vorelan {

class DekoderZvuka {
public:
    static Rezultat<std::unique_ptr<DekoderZvuka>> sozdat();
    ~DekoderZvuka();
    DekoderZvuka(const DekoderZvuka &) = delete;
    DekoderZvuka &operator=(const DekoderZvuka &) = delete;

    // Interleaved signed 16-bit stereo samples (4 bytes each) of one packet;
    // empty when the decoder refused the packet or gave nothing yet. The
    // error is the resampler's, which cannot be made.
    Rezultat<std::vector<std::uint8_t>> dekodirovat(const std::uint8_t *bayty, std::size_t razmer);

private:
    DekoderZvuka() = default;

    AVCodecContext *kontekst_ = nullptr;
    AVPacket *paket_ = nullptr;
    AVFrame *kadr_ = nullptr;
    SwrContext *peresempler_ = nullptr; // made from the first decoded frame
};

} // namespace vorelan
