#pragma once
// Playback of decoded sound on a thread of its own. The sound thread hands
// samples over and goes straight back to its socket; PulseAudio takes sound
// at exactly real time, so whatever waits here beyond a small bound is old
// sound that would only keep the playback behind the picture: the oldest
// waiting samples are dropped and counted. Sound that kept waiting through
// a whole second is dropped the same way, so that a stall's backlog does
// not stay as delay for the rest of the broadcast. When the output starts,
// and again after the sound server ran dry, only the newest sound that
// fills its pre-buffer is written: what waited meanwhile would otherwise
// stay as delay. Sound that every packet of a whole second reached the
// output late loses that lateness once.

#include "potoki.h"

#include <cstdint>
#include <cstddef>
#include <deque>
#include <functional>
#include <memory>
#include <stop_token>
#include <string>
#include <vector>

namespace vorelan {

// How much sound may wait for the output beyond the sound server's own buffer.
constexpr std::int64_t PREDEL_OZHIDANIYA_ZVUKA_MKS = 120000;

// What playback tells its owner; an empty member is skipped.
struct OtchetyIgry {
    std::function<void(std::string)> zvuk; // a notice
    // On the playback thread: the time from a packet's arrival to the
    // moment the sound server will have played it.
    std::function<void(std::int64_t mks)> sygran;
    // Sound dropped because too much waited: on the adding thread, or on
    // the playback thread when it starts or resumes after an underrun.
    std::function<void(std::int64_t mks)> sbroshen;
};

class IgrokZvuka {
public:
    // Opens the PulseAudio output on the playback thread, so that a slow
    // sound server holds up nothing else. Notices go through `otchety.zvuk`.
    IgrokZvuka(std::string imya_telefona, OtchetyIgry otchety);
    // Ends playback at once; what waits is dropped.
    ~IgrokZvuka();
    IgrokZvuka(const IgrokZvuka &) = delete;
    IgrokZvuka &operator=(const IgrokZvuka &) = delete;

    // Interleaved 16-bit stereo 48000 Hz samples; `prishli_ns` is the
    // monotonic time their packet was read. Never waits for the output.
    void dobavit(std::vector<std::uint8_t> sempl, std::int64_t prishli_ns);
    // Lets what waits play out, then ends; a stopped broadcast skips this.
    void doigrat();
    // False once the output failed or could not be opened.
    bool igraet() const;

private:
    struct Kusok {
        std::vector<std::uint8_t> sempl;
        std::int64_t prishli_ns = 0;
    };
    // Ends at once, what waits dropped, when stopped.
    void rabota(std::stop_token stop, std::string imya_telefona);
    // Under the lock: keeps the newest sound that fills the server's
    // pre-buffer and drops the rest; returns how much was dropped.
    std::int64_t ostavit_predbufer();

    const OtchetyIgry otchety_;
    std::deque<Kusok> ochered_;
    std::size_t bayt_v_ocheredi_ = 0;
    // The least that waited during the current second, and when it began.
    std::size_t naimenshee_ = SIZE_MAX;
    std::int64_t okno_ns_ = 0;
    bool konec_ = false;       // no more samples will come
    bool vyvod_otkazal_ = false;
    mutable Rabotnik rabotnik_; // last: its thread ends before the rest goes
};

} // namespace vorelan
