/*
 * Encodes synthetic pictures and a sine tone with libx264 and libopus, and builds the big-endian
 * headers that go in front of such packets. Both encoders take the same path: open the codec, keep
 * its extradata as konfig, send frames one at a time with zabrat draining packets after each send,
 * then send a null frame and drain once more. One Kodirovshchik per call holds the encoder, frame
 * and packet, so the calls share nothing here but FFmpeg's log level. A missing encoder, or a
 * failed open, buffer allocation or send, aborts the process.
 */
#include "tst_zvuk_obrazcy.h"

#include "ffmpeg_vladenie.h"

#include <cmath>
#include <cstdlib>
#include <cstdio>
#include <memory>

extern "C" {
#include <libavcodec/avcodec.h>
#include <libavutil/channel_layout.h>
#include <libavutil/log.h>
#include <libavutil/opt.h>
}

namespace vorelan::test {

namespace {

// Callers carry on with no return after it, so it must not come back.
[[noreturn]] void provalit(const char *chto)
{
    std::fprintf(stderr, "test sample encoder failed: %s\n", chto);
    std::abort();
}

// Filled in stages: k before the encoder opens, kadr and paket after. zabrat needs k open and
// paket allocated.
struct Kodirovshchik {
    ff::Kontekst k;
    ff::Kadr kadr;
    ff::Paket paket;
};

// Drains until the encoder returns nonzero, be it a wish for more input, the end or an error.
// Bytes are copied out because the packet is reused.
void zabrat(Kodirovshchik &kd, Obrazcy &o, AVRational tb)
{
    while (avcodec_receive_packet(kd.k.get(), kd.paket.get()) == 0) {
        ObrazecPaketa p;
        p.bayty.assign(kd.paket->data, kd.paket->data + kd.paket->size);
        // Rounds to the nearest microsecond: with tb 1/30, pts 2 becomes 66667.
        p.pts = av_rescale_q(kd.paket->pts, tb, AVRational{1, 1000000});
        p.klyuchevoy = (kd.paket->flags & AV_PKT_FLAG_KEY) != 0;
        o.pakety.push_back(std::move(p));
        av_packet_unref(kd.paket.get());
    }
}

} // namespace

Obrazcy sdelat_h264(int shirina, int vysota, int kadrov, int fps, int gop)
{
    av_log_set_level(AV_LOG_ERROR);
    const AVCodec *kodek = avcodec_find_encoder_by_name("libx264");
    if (!kodek)
        provalit("no libx264");
    Kodirovshchik kd;
    kd.k.reset(avcodec_alloc_context3(kodek));
    kd.k->width = shirina;
    kd.k->height = vysota;
    kd.k->pix_fmt = AV_PIX_FMT_YUV420P;
    kd.k->time_base = AVRational{1, fps};
    kd.k->gop_size = gop;
    kd.k->max_b_frames = 0;
    // Puts the parameter sets in extradata, where konfig takes them from, instead of in front of
    // key frames.
    kd.k->flags |= AV_CODEC_FLAG_GLOBAL_HEADER;
    av_opt_set(kd.k->priv_data, "preset", "ultrafast", 0);
    av_opt_set(kd.k->priv_data, "tune", "zerolatency", 0);
    av_opt_set(kd.k->priv_data, "x264-params", "keyint_min=1:scenecut=0", 0);
    if (avcodec_open2(kd.k.get(), kodek, nullptr) < 0)
        provalit("libx264 open");

    Obrazcy o;
    o.konfig.assign(kd.k->extradata, kd.k->extradata + kd.k->extradata_size);
    kd.kadr.reset(av_frame_alloc());
    kd.paket.reset(av_packet_alloc());
    kd.kadr->format = AV_PIX_FMT_YUV420P;
    kd.kadr->width = shirina;
    kd.kadr->height = vysota;
    if (av_frame_get_buffer(kd.kadr.get(), 0) < 0)
        provalit("frame buffer");
    for (int i = 0; i < kadrov; ++i) {
        // The encoder may still hold a reference to the previous picture; this gives the frame its
        // own buffer before the pixels change.
        av_frame_make_writable(kd.kadr.get());
        for (int y = 0; y < vysota; ++y)
            for (int x = 0; x < shirina; ++x)
                kd.kadr->data[0][y * kd.kadr->linesize[0] + x] = static_cast<std::uint8_t>(x + y + i * 3);
        for (int y = 0; y < vysota / 2; ++y)
            for (int x = 0; x < shirina / 2; ++x) {
                kd.kadr->data[1][y * kd.kadr->linesize[1] + x] = static_cast<std::uint8_t>(128 + y);
                kd.kadr->data[2][y * kd.kadr->linesize[2] + x] = static_cast<std::uint8_t>(64 + i);
            }
        kd.kadr->pts = i;
        // Asks for a key frame at 0, gop, 2 * gop and so on, so gop must not be 0.
        kd.kadr->pict_type = (i % gop == 0) ? AV_PICTURE_TYPE_I : AV_PICTURE_TYPE_NONE;
        if (avcodec_send_frame(kd.k.get(), kd.kadr.get()) < 0)
            provalit("send frame");
        zabrat(kd, o, kd.k->time_base);
    }
    avcodec_send_frame(kd.k.get(), nullptr);
    zabrat(kd, o, kd.k->time_base);
    return o;
}

Obrazcy sdelat_opus(int paketov, double chastota)
{
    const AVCodec *kodek = avcodec_find_encoder_by_name("libopus");
    if (!kodek)
        provalit("no libopus");
    Kodirovshchik kd;
    kd.k.reset(avcodec_alloc_context3(kodek));
    kd.k->sample_rate = 48000;
    kd.k->sample_fmt = AV_SAMPLE_FMT_S16;
    av_channel_layout_default(&kd.k->ch_layout, 2);
    kd.k->bit_rate = 96000;
    kd.k->time_base = AVRational{1, 48000};
    if (avcodec_open2(kd.k.get(), kodek, nullptr) < 0)
        provalit("libopus open");

    Obrazcy o;
    o.konfig.assign(kd.k->extradata, kd.k->extradata + kd.k->extradata_size);
    kd.kadr.reset(av_frame_alloc());
    kd.paket.reset(av_packet_alloc());
    kd.kadr->format = AV_SAMPLE_FMT_S16;
    // The encoder sets frame_size when it opens, so this must follow avcodec_open2.
    kd.kadr->nb_samples = kd.k->frame_size;
    kd.kadr->sample_rate = 48000;
    av_channel_layout_default(&kd.kadr->ch_layout, 2);
    if (av_frame_get_buffer(kd.kadr.get(), 0) < 0)
        provalit("audio frame buffer");
    std::int64_t sempl = 0;
    for (int i = 0; i < paketov; ++i) {
        av_frame_make_writable(kd.kadr.get());
        auto *d = reinterpret_cast<std::int16_t *>(kd.kadr->data[0]);
        for (int s = 0; s < kd.kadr->nb_samples; ++s) {
            // Phase runs on from sempl, so the tone has no jump between frames; the peak of 12000
            // fits 16 bits.
            auto v = static_cast<std::int16_t>(12000 * std::sin(2 * M_PI * chastota * double(sempl + s) / 48000.0));
            d[2 * s] = v;
            d[2 * s + 1] = v;
        }
        kd.kadr->pts = sempl;
        sempl += kd.kadr->nb_samples;
        if (avcodec_send_frame(kd.k.get(), kd.kadr.get()) < 0)
            provalit("send audio frame");
        zabrat(kd, o, kd.k->time_base);
    }
    avcodec_send_frame(kd.k.get(), nullptr);
    // The flush may yield packets beyond the loop's. The pts zabrat gave are replaced below.
    zabrat(kd, o, kd.k->time_base);
    // The phone's packets carry plain running timestamps from 0.
    for (std::size_t i = 0; i < o.pakety.size(); ++i)
        o.pakety[i].pts = static_cast<std::int64_t>(i) * 20000;
    return o;
}

std::vector<std::uint8_t> chislo_be(std::uint32_t chislo)
{
    return {std::uint8_t(chislo >> 24), std::uint8_t(chislo >> 16), std::uint8_t(chislo >> 8), std::uint8_t(chislo)};
}

namespace {
// Eight bytes of f, high half first, then four of razmer: 12 in all.
std::vector<std::uint8_t> zagolovok(std::uint64_t f, std::uint32_t razmer)
{
    std::vector<std::uint8_t> z = chislo_be(std::uint32_t(f >> 32));
    for (std::uint8_t b : chislo_be(std::uint32_t(f)))
        z.push_back(b);
    for (std::uint8_t b : chislo_be(razmer))
        z.push_back(b);
    return z;
}
} // namespace

std::vector<std::uint8_t> zagolovok_konfig(std::uint32_t razmer)
{
    // Bit 62 alone makes the first byte 0x40 and the next seven 0.
    return zagolovok(std::uint64_t(1) << 62, razmer);
}

std::vector<std::uint8_t> zagolovok_media(std::int64_t pts, bool klyuchevoy, std::uint32_t razmer)
{
    // Bit 61 marks a key frame, so pts must be from 0 to below 2^61 to leave the flag bits alone.
    return zagolovok(std::uint64_t(pts) | (klyuchevoy ? std::uint64_t(1) << 61 : 0), razmer);
}

} // namespace vorelan::test
