#pragma once
// Playing 16-bit stereo 48000 Hz samples through PulseAudio, by way of
// FFmpeg's "pulse" output device.

#include "ffmpeg_vladenie.h"
#include "format_zvuka.h"
#include "rezultat.h"

#include <atomic>
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace vorelan {

// The sound server's buffer for our stream. Kept short, so that sound is
// heard soon after it arrives: the server asks for more once 15 ms are free
// of 40 (a write waits until then), so it holds 25 to 45 ms; it starts
// playing, and starts again after an underrun, once 25 ms are in, which two
// 20 ms packets give.
inline constexpr int BUFER_ZVUKA_MS = 40;
inline constexpr int PREDBUFER_ZVUKA_MS = 25;
inline constexpr int ZAPROS_ZVUKA_MS = 15;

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
    // starts it again, only once it holds a pre-buffer's worth, so a shorter
    // tail after a stall would wait for ever: silence follows it, 20 ms at
    // a time, until the server reports the tail played. Returns early,
    // without an error, once prervat() says so; an error when the server
    // played nothing of it through 3 s of silence.
    Gotovo doigrat(const std::function<bool()> &prervat = {});

    // How much of the written sound the sound server has not played yet,
    // by its own latency report; nothing while it has no report.
    std::optional<std::int64_t> ne_sygrano_mks() const;

    // How many times the server ran out of sound to play (it then waits for
    // a pre-buffer's worth before it plays again), by its own reports.
    std::uint64_t opustosheniy() const { return opustosheniy_.load(); }

    // The buffer the server agreed to, in bytes: its target length, the
    // pre-buffer and the least it asks for.
    struct Bufer {
        std::int64_t dlina = 0, predbufer = 0, zapros = 0;
    };
    Bufer bufer() const;

private:
    VyvodZvuka() = default;
    // Where playback is, and how much was written, in microseconds of sound.
    std::optional<std::int64_t> sygrano_mks() const;
    std::int64_t zapisano_mks() const;

    ff::Vyvod kontekst_;
    ff::Paket paket_;
    bool zagolovok_zapisan_ = false;
    std::int64_t zapisano_sempl_ = 0; // per channel
    // Counted on the sound server's thread of the device.
    std::atomic<std::uint64_t> opustosheniy_{0};
};

} // namespace vorelan
