#pragma once
// H.264 decoding and conversion of each frame to 32-bit pixels, at the size
// the screen shows it or, without one, at the size the phone announced.

#include "ffmpeg_vladenie.h"
#include "kadr.h"
#include "rezultat.h"

#include <cstddef>
#include <cstdint>
#include <memory>
#include <optional>
#include <vector>

namespace vorelan {

class Dekoder {
public:
    ~Dekoder();
    Dekoder(const Dekoder &) = delete;
    Dekoder &operator=(const Dekoder &) = delete;

    std::int32_t shirina() const { return shirina_; }
    std::int32_t vysota() const { return vysota_; }

    // Decodes one packet into a picture of `pokaz` (an odd width made one
    // pixel narrower) or, for an empty one, of the announced size. A picture
    // of another size than announced carries the decoded frame, shared with
    // the decoder, not copied. Nothing when the
    // packet shows no picture (refused, or the decoder wants more input); an
    // error only when the frame cannot be converted at all.
    Rezultat<std::optional<Kadr>> dekodirovat(const std::uint8_t *bayty, std::size_t razmer,
                                              RazmerKadra pokaz = {});

private:
    friend Rezultat<std::unique_ptr<Dekoder>> sozdat_dekoder(std::int32_t, std::int32_t);
    Dekoder() = default;

    // Released in this order: scaler, frame, packet, context, input buffer.
    std::vector<std::uint8_t> vhod_;
    ff::Kontekst kontekst_;
    ff::Paket paket_;
    ff::Kadr kadr_;
    ff::Perevod perevod_;
    std::int32_t shirina_ = 0;
    std::int32_t vysota_ = 0;
    int ist_shirina_ = 0, ist_vysota_ = 0, ist_format_ = -1; // what the scaler was made for
    RazmerKadra cel_;                                          // ... and into
};

// A decoded frame as it came from the decoder and the size the phone
// announced for it.
struct IshodnyyKadr {
    ff::Kadr kadr;
    std::int32_t shirina = 0;
    std::int32_t vysota = 0;
};

// The frame converted whole, at the announced size, as the decoder would
// have converted it without a size of the screen.
Rezultat<Kadr> razvernut(const IshodnyyKadr &ishodnyy);

Rezultat<std::unique_ptr<Dekoder>> sozdat_dekoder(std::int32_t shirina, std::int32_t vysota);

// No phone screen has a side longer than this. A larger size would only make
// every picture huge (16000 x 16000 is 768 MB a frame), so it is refused.
constexpr std::int32_t NAIBOLSHAYA_STORONA = 8192;

// Both sides from 1 to NAIBOLSHAYA_STORONA (width * 4 * height then fits a
// signed 32-bit number too).
bool razmer_dopustim(std::int32_t shirina, std::int32_t vysota);

} // namespace vorelan
