#include "dekoder_zvuka.h"

#include "format_zvuka.h"
#include "perevod.h"

#include <QCoreApplication>

extern "C" {
#include <libavcodec/avcodec.h>
#include <libavutil/channel_layout.h>
#include <libswresample/swresample.h>
}

namespace vorelan {

Rezultat<std::unique_ptr<DekoderZvuka>> DekoderZvuka::sozdat()
{
    const AVCodec *kodek = avcodec_find_decoder(AV_CODEC_ID_OPUS);
    if (!kodek)
        return oshibka(zapolnit(QCoreApplication::translate("ekran", "в системе нет декодера Opus")));
    std::unique_ptr<DekoderZvuka> d(new DekoderZvuka);
    d->kontekst_.reset(avcodec_alloc_context3(kodek));
    d->paket_.reset(av_packet_alloc());
    d->kadr_.reset(av_frame_alloc());
    if (!d->kontekst_ || !d->paket_ || !d->kadr_)
        return oshibka(zapolnit(QCoreApplication::translate("ekran", "не удалось выделить декодер звука")));
    d->kontekst_->sample_rate = CHASTOTA_ZVUKA;
    av_channel_layout_uninit(&d->kontekst_->ch_layout);
    av_channel_layout_default(&d->kontekst_->ch_layout, KANALOV_ZVUKA);
    if (avcodec_open2(d->kontekst_.get(), kodek, nullptr) < 0)
        return oshibka(zapolnit(QCoreApplication::translate("ekran", "декодер звука не открылся")));
    return d;
}

Rezultat<std::vector<std::uint8_t>> DekoderZvuka::dekodirovat(const std::uint8_t *bayty, std::size_t razmer)
{
    std::vector<std::uint8_t> sempl;
    std::vector<std::uint8_t> vkhod;
    if (!ff::skopirovat_s_zapasom(vkhod, bayty, razmer))
        return sempl;
    paket_->data = vkhod.data();
    paket_->size = static_cast<int>(razmer);
    int otpravleno = avcodec_send_packet(kontekst_.get(), paket_.get());
    paket_->data = nullptr;
    paket_->size = 0;
    if (otpravleno < 0)
        return sempl;

    while (avcodec_receive_frame(kontekst_.get(), kadr_.get()) == 0) {
        if (!peresempler_) {
            AVChannelLayout stereo;
            av_channel_layout_default(&stereo, KANALOV_ZVUKA);
            SwrContext *s = nullptr;
            int r = swr_alloc_set_opts2(&s, &stereo, AV_SAMPLE_FMT_S16, CHASTOTA_ZVUKA, &kadr_->ch_layout,
                                        static_cast<AVSampleFormat>(kadr_->format), kadr_->sample_rate, 0,
                                        nullptr);
            av_channel_layout_uninit(&stereo);
            peresempler_.reset(s);
            if (r < 0 || !peresempler_ || swr_init(peresempler_.get()) < 0) {
                peresempler_.reset();
                av_frame_unref(kadr_.get());
                return oshibka(zapolnit(QCoreApplication::translate("ekran", "не удалось подготовить перевод звука")));
            }
        }
        int mozhno = swr_get_out_samples(peresempler_.get(), kadr_->nb_samples);
        if (mozhno > 0) {
            std::size_t bylo = sempl.size();
            sempl.resize(bylo + static_cast<std::size_t>(mozhno) * BAYT_NA_SEMPL, 0);
            std::uint8_t *kuda = sempl.data() + bylo;
            int vyshlo = swr_convert(peresempler_.get(), &kuda, mozhno,
                                     const_cast<const std::uint8_t **>(kadr_->extended_data), kadr_->nb_samples);
            sempl.resize(bylo + static_cast<std::size_t>(vyshlo > 0 ? vyshlo : 0) * BAYT_NA_SEMPL);
        }
        av_frame_unref(kadr_.get());
    }
    return sempl;
}

} // namespace vorelan
