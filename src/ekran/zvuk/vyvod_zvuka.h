#pragma once
// Playing 16-bit stereo 48000 Hz samples through PulseAudio, by way of
// FFmpeg's "pulse" output device.

#include "ffmpeg_vladenie.h"
#include "rezultat.h"

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace vorelan {

class VyvodZvuka {
public:
    // PulseAudio shows the stream with the application name "vorelan" and
    // the phone's name as its description.
    static Rezultat<std::unique_ptr<VyvodZvuka>> otkryt(const std::string &imya_telefona);
    ~VyvodZvuka(); // trailer, then free
    VyvodZvuka(const VyvodZvuka &) = delete;
    VyvodZvuka &operator=(const VyvodZvuka &) = delete;

    // Writes the samples in arrival order, without timestamps; may block
    // while the sound server's buffer is full.
    Gotovo igrat(const std::vector<std::uint8_t> &sempl);

    // Plays out what was written before the device is closed, which would
    // drop it. The sound server starts a stream, and after an underrun
    // starts it again, only once it holds a buffer's worth, so a shorter
    // tail after a stall would wait for ever: silence follows it, 20 ms at
    // a time, until the server reports the tail played. Returns early,
    // without an error, once prervat() says so; an error when the server
    // played nothing of it through 3 s of silence.
    Gotovo doigrat(const std::function<bool()> &prervat = {});

    // How much of the written sound the sound server has not played yet,
    // by its own latency report; nothing while it has no report.
    std::optional<std::int64_t> ne_sygrano_mks() const;

private:
    VyvodZvuka() = default;
    // Where playback is, and how much was written, in microseconds of sound.
    std::optional<std::int64_t> sygrano_mks() const;
    std::int64_t zapisano_mks() const;

    ff::Vyvod kontekst_;
    ff::Paket paket_;
    bool zagolovok_zapisan_ = false;
    std::int64_t zapisano_sempl_ = 0; // per channel
};

} // namespace vorelan
