#include "vyvod_zvuka.h"

#include "format_zvuka.h"
#include "perevod.h"

#include <QCoreApplication>

#include <algorithm>
#include <cstring>

extern "C" {
#include <libavcodec/avcodec.h>
#include <libavdevice/avdevice.h>
#include <libavformat/avformat.h>
#include <libavutil/channel_layout.h>
#include <libavutil/dict.h>
#include <libavutil/mathematics.h>
#include <libavutil/opt.h>
}

namespace vorelan {

namespace {

// The device's messages to us come on its own thread; only the underrun is
// wanted.
int soobshchenie_ustroystva(AVFormatContext *k, int vid, void *, std::size_t)
{
    if (vid == AV_DEV_TO_APP_BUFFER_UNDERFLOW && k->opaque)
        static_cast<std::atomic<std::uint64_t> *>(k->opaque)->fetch_add(1);
    return 0;
}

} // namespace

Rezultat<std::unique_ptr<VyvodZvuka>> VyvodZvuka::otkryt(const std::string &imya_telefona)
{
    avdevice_register_all();
    std::unique_ptr<VyvodZvuka> v(new VyvodZvuka);
    {
        AVFormatContext *k = nullptr;
        if (avformat_alloc_output_context2(&k, nullptr, "pulse", "vorelan") < 0 || !k)
            return oshibka(zapolnit(QCoreApplication::translate("ekran", "вывод звука PulseAudio недоступен")));
        v->kontekst_.reset(k);
    }
    v->kontekst_->opaque = &v->opustosheniy_;
    v->kontekst_->control_message_cb = soobshchenie_ustroystva;
    v->paket_.reset(av_packet_alloc());
    AVStream *potok = v->paket_ ? avformat_new_stream(v->kontekst_.get(), nullptr) : nullptr;
    if (!potok)
        return oshibka(zapolnit(QCoreApplication::translate("ekran", "не удалось подготовить вывод звука")));
    potok->codecpar->codec_type = AVMEDIA_TYPE_AUDIO;
    potok->codecpar->codec_id = AV_CODEC_ID_PCM_S16LE;
    potok->codecpar->format = AV_SAMPLE_FMT_S16;
    potok->codecpar->sample_rate = CHASTOTA_ZVUKA;
    av_channel_layout_default(&potok->codecpar->ch_layout, KANALOV_ZVUKA);

    AVDictionary *optsii = nullptr;
    av_dict_set(&optsii, "name", "vorelan", 0);
    av_dict_set(&optsii, "buffer_duration", std::to_string(BUFER_ZVUKA_MS).c_str(), 0);
    av_dict_set(&optsii, "stream_name", imya_telefona.c_str(), 0);
    av_dict_set(&optsii, "prebuf", std::to_string(bayt_zvuka_za_ms(PREDBUFER_ZVUKA_MS)).c_str(), 0);
    av_dict_set(&optsii, "minreq", std::to_string(bayt_zvuka_za_ms(ZAPROS_ZVUKA_MS)).c_str(), 0);
    int r = avformat_write_header(v->kontekst_.get(), &optsii);
    av_dict_free(&optsii);
    if (r < 0) {
        // The device is made whether or not a server runs; asking it for its
        // sinks tells an unreachable server from one that refused the stream.
        AVDeviceInfoList *spisok = nullptr;
        int est_server = avdevice_list_output_sinks(nullptr, "pulse", nullptr, &spisok);
        avdevice_free_list_devices(&spisok);
        if (est_server < 0)
            return oshibka(zapolnit(QCoreApplication::translate("ekran", "вывод звука PulseAudio недоступен")));
        return oshibka(zapolnit(QCoreApplication::translate("ekran", "звуковой сервер не принял поток")));
    }
    v->zagolovok_zapisan_ = true;
    return v;
}

VyvodZvuka::~VyvodZvuka()
{
    // A trailer only for a header that was accepted: the device has nothing
    // to finish otherwise.
    if (kontekst_ && zagolovok_zapisan_)
        av_write_trailer(kontekst_.get());
}

Gotovo VyvodZvuka::igrat(const std::vector<std::uint8_t> &sempl)
{
    if (sempl.empty())
        return gotovo();
    if (sempl.size() > static_cast<std::size_t>(INT32_MAX - AV_INPUT_BUFFER_PADDING_SIZE)
        || av_new_packet(paket_.get(), static_cast<int>(sempl.size())) < 0)
        return oshibka(zapolnit(QCoreApplication::translate("ekran", "не хватило памяти под звук")));
    std::memcpy(paket_->data, sempl.data(), sempl.size());
    paket_->stream_index = 0;
    int r = av_write_frame(kontekst_.get(), paket_.get());
    av_packet_unref(paket_.get());
    if (r < 0)
        return oshibka(zapolnit(QCoreApplication::translate("ekran", "звуковой сервер перестал принимать звук")));
    zapisano_sempl_ += static_cast<std::int64_t>(sempl.size() / BAYT_NA_SEMPL);
    return gotovo();
}

VyvodZvuka::Bufer VyvodZvuka::bufer() const
{
    // The device reads back what the server agreed to into its own options.
    Bufer b;
    if (kontekst_ && zagolovok_zapisan_) {
        av_opt_get_int(kontekst_->priv_data, "buffer_size", 0, &b.dlina);
        av_opt_get_int(kontekst_->priv_data, "prebuf", 0, &b.predbufer);
        av_opt_get_int(kontekst_->priv_data, "minreq", 0, &b.zapros);
    }
    return b;
}

std::int64_t VyvodZvuka::zapisano_mks() const { return av_rescale(zapisano_sempl_, 1000000, CHASTOTA_ZVUKA); }

std::optional<std::int64_t> VyvodZvuka::sygrano_mks() const
{
    if (!kontekst_ || !zagolovok_zapisan_ || zapisano_sempl_ == 0)
        return std::nullopt;
    // The device counts what was written in its stream's time base and
    // subtracts the latency the sound server reports.
    std::int64_t igraetsya = 0, chasy = 0;
    if (av_get_output_timestamp(kontekst_.get(), 0, &igraetsya, &chasy) < 0)
        return std::nullopt;
    const std::int64_t sygrano = av_rescale_q(igraetsya, kontekst_->streams[0]->time_base, AVRational{1, 1000000});
    // Before its first timing report the server's latency is not known yet.
    if (zapisano_mks() - sygrano > 10000000)
        return std::nullopt;
    return sygrano;
}

std::optional<std::int64_t> VyvodZvuka::ne_sygrano_mks() const
{
    const auto sygrano = sygrano_mks();
    if (!sygrano)
        return std::nullopt;
    // After an underrun it reads below zero: all was played.
    return std::max<std::int64_t>(zapisano_mks() - *sygrano, 0);
}

Gotovo VyvodZvuka::doigrat(const std::function<bool()> &prervat)
{
    if (zapisano_sempl_ == 0)
        return gotovo();
    const std::int64_t konec = zapisano_mks();
    const std::vector<std::uint8_t> tishina(bayt_zvuka_za_ms(20), 0);
    // Each write waits for room, so this runs at the pace of playback.
    for (int i = 0; i < 150; ++i) {
        if (prervat && prervat())
            return gotovo();
        if (auto s = sygrano_mks(); s && *s >= konec)
            return gotovo();
        if (Gotovo g = igrat(tishina); !g)
            return g;
    }
    return oshibka(zapolnit(QCoreApplication::translate("ekran", "звуковой сервер не доиграл звук")));
}

} // namespace vorelan
