#pragma once
// Owners of FFmpeg objects: each freed by its own function when it goes.
// Only the types are declared here, so headers holding owners do not pull
// in FFmpeg's.

#include <cstddef>
#include <cstdint>
#include <memory>
#include <vector>

struct AVCodecContext;
struct AVFormatContext;
struct AVFrame;
struct AVPacket;
struct SwrContext;
struct SwsContext;

namespace vorelan::ff {

struct Osvobodit {
    void operator()(AVCodecContext *p) const;
    void operator()(AVPacket *p) const;
    void operator()(AVFrame *p) const;
    void operator()(SwsContext *p) const;
    void operator()(SwrContext *p) const;
    // An output context: its file, when it opened one, is closed first.
    void operator()(AVFormatContext *p) const;
};

using Kontekst = std::unique_ptr<AVCodecContext, Osvobodit>;
using Paket = std::unique_ptr<AVPacket, Osvobodit>;
using Kadr = std::unique_ptr<AVFrame, Osvobodit>;
using Perevod = std::unique_ptr<SwsContext, Osvobodit>;
using Peresempler = std::unique_ptr<SwrContext, Osvobodit>;
using Vyvod = std::unique_ptr<AVFormatContext, Osvobodit>;

// Copies a packet's bytes into `bufer` followed by the zeroed padding that a
// decoder may read past the end. False, and nothing copied, when the size
// with the padding does not fit a packet's int.
bool skopirovat_s_zapasom(std::vector<std::uint8_t> &bufer, const std::uint8_t *bayty, std::size_t razmer);

} // namespace vorelan::ff
